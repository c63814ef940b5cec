/*
 * Runs a chain in which each link can stop the rest: the folder must be set and exist, the listing
 * must find files, the user must pick one, and only then is the row inserted. The constructor
 * reads and tests the folder once, and EXECUTE relies on those stored results. CEXTENSION,
 * NMINUTES and now are public inputs of the search, so a caller changes them before EXECUTE. The
 * pick is left in CSELECTEDFILE, which INSERTNEWRECORD then reads.
 */
#include "documents/DocGrabber.h"

#include <QTime>

#include "controls/ProgressWindow.h"
#include "core/AppSettings.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/ProgressSteps.h"
#include "core/RegistrySettings.h"
#include "documents/LastSavedDialog.h"
#include "documents/RecentFiles.h"
#include "grid/ArrayServer.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"

namespace {

// INSERTNEWRECORD writes a row only when AppSettings.applicationId equals this; otherwise it
// returns false without a message.
constexpr int kEditionWithGrabber = 7;
const QString kQuote = QStringLiteral("\"");
const QString kTwoLines = QStringLiteral("\r\n\r\n");

} // namespace

QString VELTODOCGRABBER::grabFolderSetting()
{
    return QStringLiteral("GrabFolder");
}

VELTODOCGRABBER::VELTODOCGRABBER(QWidget* owner, int masterId, const QDate& date)
    : OOWNER(owner), NMASTERID(masterId), DDATE(date)
{
    // The list names are the folder text followed by the path below it, so the
    // folder keeps one final separator.
    CFOLDER = VELTOADDBACKSLASHTOPATHNAME(VELTOGETSTRREGISTRYVALUE(grabFolderSetting()).trimmed());
    // For an empty folder the flag stays false. EXECUTE tests emptiness first, so the user is told
    // that the folder is not defined rather than missing.
    if (!CFOLDER.isEmpty())
        LFOLDEREXISTS = VELTODIREXISTS(CFOLDER);
}

VELTODOCGRABBER::~VELTODOCGRABBER() = default;

bool VELTODOCGRABBER::EXECUTE()
{
    if (CFOLDER.isEmpty()) {
        SHOWMESSAGE_FOLDERNOTDEFINED();
        return false;
    }
    if (!LFOLDEREXISTS) {
        SHOWMESSAGE_FOLDERNOTEXIST();
        return false;
    }
    SELECTFILELASTSAVED();
    // Without a pick the insert is not tried, so false covers a cancelled choice as well as a
    // failed insert.
    return LFILESELECTED && INSERTNEWRECORD();
}

void VELTODOCGRABBER::SELECTFILELASTSAVED()
{
    const QString folder = CFOLDER.trimmed();
    const QString minutes = QString::number(NMINUTES).trimmed();
    // Reset first, so a second run that ends early cannot leave the earlier pick behind for the
    // insert.
    LFILEFOUND = false;
    LFILESELECTED = false;
    CSELECTEDFILE.clear();
    RecentFilesSearch search;
    search.folder = folder;
    search.mask = CEXTENSION;
    search.minutes = NMINUTES;
    search.now = now;
    m_files = searchRecentFiles(search, GOMAINWINDOW);
    // A null list ends without a message; a list with no records is a finished search and is
    // reported below.
    if (!m_files)
        return; // the listing was cancelled
    LFILEFOUND = m_files->LastRec() > 0;
    if (!LFILEFOUND) {
        SHOWMESSAGE_NOFILESFOUND();
        return;
    }
    // The chooser receives a plain pointer to the list: m_files keeps ownership and must not be
    // replaced while the dialog runs. The next search replaces it, so a pointer from fileList() is
    // good only until then.
    VELTODOCLASTSAVED chooser(GOMAINWINDOW, {QVariant::fromValue(m_files.get()), folder, CEXTENSION, minutes});
    runModal(chooser);
    if (chooser.LOKPRESSED) {
        CSELECTEDFILE = chooser.CSELECTEDFILE;
        LFILESELECTED = true;
    }
}

bool VELTODOCGRABBER::INSERTNEWRECORD()
{
    if (AppSettings.applicationId != kEditionWithGrabber)
        return false;
    // The whole path is stored: a path cut short would point at another file.
    const QStringList values{ASSQLSTRING(NMASTERID), ASSQLSTRING(CSELECTEDFILE), ASSQLSTRING(DDATE),
                             ASSQLSTRING(0),         ASSQLSTRING(GNCURRENTUSERID), ASSQLSTRING(QString())};
    // Columns and values pair up by position: the master id goes to ACode1, the path to SpDocFile,
    // the date to SpDate, 0 to SpCateg, the current user's id to SpDoctor and an empty text to
    // SpComm. A change to one list needs the same change in the other. The values become part of
    // the statement text, so each passes through ASSQLSTRING first.
    return VELTOSQLSTATEMENT(QStringLiteral("INSERT INTO Special ( ACode1, SpDocFile, SpDate, SpCateg, SpDoctor, "
                                            "SpComm ) VALUES ( ") +
                             values.join(QStringLiteral(", ")) + QStringLiteral(" )"));
}

void VELTODOCGRABBER::SHOWMESSAGE_FOLDERNOTEXIST()
{
    MSGBOX(GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
           GLFORCEENGLISH ? QStringLiteral("The Grab Folder ") + kQuote + CFOLDER + kQuote +
                            QStringLiteral(" does not exist.") + kTwoLines +
                            QStringLiteral("The procedure can not continue.")
                      : QStringLiteral("Το Grab Folder ") + kQuote + CFOLDER + kQuote + QStringLiteral(" δεν βρέθηκε.") +
                            kTwoLines + QStringLiteral("Η διαδικασία δεν μπορεί να συνεχιστεί."),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

void VELTODOCGRABBER::SHOWMESSAGE_FOLDERNOTDEFINED()
{
    MSGBOX(GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
           GLFORCEENGLISH ? QStringLiteral("The Grab Folder is not defined. You can define the Grab Folder from ") +
                            kQuote + QStringLiteral("GENERAL SETTINGS > DOCUMENTS SETTINGS AND TOOLS") + kQuote +
                            QStringLiteral(".") + kTwoLines + QStringLiteral("The procedure can not continue.")
                      : QStringLiteral("Δεν έχει οριστεί το Grab Folder. Μπορείτε να ορίσετε το Grab Folder από τις ") +
                            kQuote + QStringLiteral("ΓΕΝΙΚΕΣ ΡΥΘΜΙΣΕΙΣ > ΠΑΡΑΜΕΤΡΟΙ ΚΑΙ ΕΡΓΑΛΕΙΑ ΕΓΓΡΑΦΩΝ") +
                            kQuote + QStringLiteral(".") + kTwoLines +
                            QStringLiteral("Η διαδικασία δεν μπορεί να συνεχιστεί."),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

void VELTODOCGRABBER::SHOWMESSAGE_NOFILESFOUND()
{
    // The text quotes the limits the search used: with the defaults, the mask "*.jpg" and 10
    // minutes.
    const QString n = QString::number(NMINUTES);
    const QString f = kQuote + CFOLDER + kQuote;
    const QString e = kQuote + CEXTENSION + kQuote;
    MSGBOX(GLFORCEENGLISH ? QStringLiteral("Information") : QStringLiteral("Πληροφορία"),
           GLFORCEENGLISH ? QStringLiteral("With this option, you can instantly insert the files of the type ") + e +
                            QStringLiteral(" that were created in the folder ") + f + QStringLiteral(" the last ") + n +
                            QStringLiteral(" minutes.") + kTwoLines + QStringLiteral("There were no files in folder ") +
                            f + QStringLiteral(". ")
                      : QStringLiteral("Με τη δυνατότητα αυτή, μπορείτε να εισάγετε άμεσα τα αρχεία με τύπο ") + e +
                            QStringLiteral(" που έχουν δημιουργηθεί στο folder ") + f + QStringLiteral(" τα τελευταία ") +
                            n + QStringLiteral(" λεπτά.") + kTwoLines + QStringLiteral("Δεν βρέθηκαν αρχεία στο folder ") +
                            f + QStringLiteral(". "),
           QStringLiteral("i"), QStringLiteral("O"), 1, true);
}
