/*
 * Lets the user pick a recently saved file from the configured folder and records its path in the
 * table Special. The constructor reads and checks the folder; EXECUTE then reports a folder
 * problem, or runs the selection and, if a file was chosen, the insert. The selection walks the
 * directory under a progress window that can be cancelled, collects matching files in `m_files`
 * and shows them in a chooser. LFILEFOUND, LFILESELECTED and CSELECTEDFILE carry the outcome from
 * one step to the next.
 */
#include "printing/grabber/DocGrabber.h"

#include <QTime>

#include "core/AppSettings.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/ProgressSteps.h"
#include "core/RegistrySettings.h"
#include "dialogs/ProgressWindow.h"
#include "documents/LastSavedDialog.h"
#include "grid/ArrayServer.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"

namespace {

constexpr int kEditionWithGrabber = 7;
const QString kQuote = QStringLiteral("\"");
const QString kTwoLines = QStringLiteral("\r\n\r\n");

// The listing's progress through the progress window.
class GrabProgress : public ProgressSteps {
public:
    explicit GrabProgress(VELTOPROGRESSWINDOW& window) : m_window(window) {}
    void setTotalSteps(qint64 total) override { m_window.NTOTAL = qint32(total); }
    void showBarAndCancel() override
    {
        m_window.SHOWBAR();
        m_window.SHOWBUTTON();
    }
    void advance() override { m_window.ADVANCE(); }

private:
    VELTOPROGRESSWINDOW& m_window;
};

// The order of these fields is the order of the values in SELECTFILELASTSAVED's Append call;
// change both together. FTime has room for "hh:mm".
QList<ArrayField> fileListStructure()
{
    return {{QStringLiteral("FName"), QLatin1Char('C'), 250, 0},
            {QStringLiteral("FFile"), QLatin1Char('C'), 250, 0},
            {QStringLiteral("FPath"), QLatin1Char('C'), 250, 0},
            {QStringLiteral("FDate"), QLatin1Char('D'), 8, 0},
            {QStringLiteral("FTime"), QLatin1Char('C'), 5, 0}};
}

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
    // Existence is tested once, here, and EXECUTE relies on the stored answer.
    if (!CFOLDER.isEmpty())
        LFOLDEREXISTS = VELTODIREXISTS(CFOLDER);
}

// Defined here, where VELTOARRAYSERVER is a complete type, because the unique_ptr `m_files` needs
// that to delete it.
VELTODOCGRABBER::~VELTODOCGRABBER() = default;

// The result is true only when a file was chosen and its row was inserted. Cancelling, finding no
// files and a folder problem all give false.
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
    return LFILESELECTED && INSERTNEWRECORD();
}

// Builds the file list and runs the chooser. NMINUTES 0 lists files of any age; another value
// keeps only today's files saved within that many minutes.
void VELTODOCGRABBER::SELECTFILELASTSAVED()
{
    const QString folder = CFOLDER.trimmed();
    const QString minutes = QString::number(NMINUTES).trimmed();
    // The results of an earlier run are cleared first, so leaving early cannot pass on an old
    // choice.
    LFILEFOUND = false;
    LFILESELECTED = false;
    CSELECTEDFILE.clear();
    m_files = std::make_unique<VELTOARRAYSERVER>(fileListStructure());

    auto progress = std::make_unique<VELTOPROGRESSWINDOW>(AppShellWindow);
    progress->SETTEXT(AppEnglish ? QStringLiteral("Please wait...") : QStringLiteral("Παρακαλώ περιμένετε..."));
    progress->SHOWBUTTON();
    progress->SHOW();
    GrabProgress steps(*progress);

    // Date and time come from a single reading, so they belong together even around midnight. A
    // valid `now` replaces the system clock.
    const QDateTime moment = now.isValid() ? now : QDateTime::currentDateTime();
    const QDate today = moment.date();
    const QTime clock = moment.time();
    const DirectoryEntries entries = VELTODIRECTORYLOAD(folder, CEXTENSION, true, &steps);
    // The loader may have been cancelled through the same window, in which case its entries are
    // not used.
    bool walked = progress->jobContinues();
    if (walked) {
        if (NMINUTES == 0) {
            progress->NTOTAL = qint32(entries.size());
            progress->SHOWBAR();
            progress->SHOWBUTTON();
        }
        for (const DirectoryEntry& entry : entries) {
            const QString name = entry.name.trimmed();
            const QString time = entry.time.left(5);
            // A "~" anywhere in the entry's name leaves the file out, not only one at the start.
            if (name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('~')))
                continue;
            if (NMINUTES == 0) {
                if (!progress->jobContinues())
                    break;
                progress->ADVANCE();
            } else {
                // Leaving the loop here counts on entries arriving newest first. In another order,
                // recent files after an old one would be missed.
                if (entry.date < today)
                    break; // every further file is older
                if (entry.date > today)
                    continue;
                // At 14:10:30 with NMINUTES 5, a file saved at 14:05 is 330 seconds old, counts as
                // 5 minutes and stays; one from 14:04 is 390 seconds old, counts as 6 and ends the
                // loop. A time that cannot be parsed starts at -1 and becomes 86399 seconds, so it
                // fails the test as well.
                const QTime saved = QTime::fromString(time, QStringLiteral("hh:mm"));
                int elapsed = saved.isValid() ? saved.secsTo(QTime(clock.hour(), clock.minute(), clock.second())) : -1;
                if (elapsed < 0)
                    elapsed += 24 * 3600; // saved "later" than now: the day before
                if (!(elapsed / 3600 == 0 && (elapsed % 3600) / 60 <= NMINUTES))
                    break;
            }
            m_files->Append({name, VELTOEXTRACTFILENAME(name), VELTOEXTRACTPATHNAME(name), entry.date, time});
            LFILEFOUND = true;
        }
    }
    // The cancel state must be read while the window still exists. After a cancel the method
    // returns without a message, even if some files were already collected.
    const bool continues = progress->jobContinues();
    progress->ENDWINDOW();
    progress.reset();
    if (!continues)
        return;
    if (!LFILEFOUND) {
        SHOWMESSAGE_NOFILESFOUND();
        return;
    }
    // The chooser gets a plain pointer to the list. `m_files` keeps ownership and must stay filled
    // until runModal returns.
    VELTODOCLASTSAVED chooser(AppShellWindow, {QVariant::fromValue(m_files.get()), folder, CEXTENSION, minutes});
    runModal(chooser);
    if (chooser.LOKPRESSED) {
        CSELECTEDFILE = chooser.CSELECTEDFILE;
        LFILESELECTED = true;
    }
}

// Another edition gets false and no row is written. The values must follow the column order of the
// statement, and SpDate takes the date given to the constructor, not the file's own date.
bool VELTODOCGRABBER::INSERTNEWRECORD()
{
    if (AppSettings.applicationId != kEditionWithGrabber)
        return false;
    // The whole path is stored: a path cut short would point at another file.
    const QStringList values{ASSQLSTRING(NMASTERID), ASSQLSTRING(CSELECTEDFILE), ASSQLSTRING(DDATE),
                             ASSQLSTRING(0),         ASSQLSTRING(AppCurrentUserId), ASSQLSTRING(QString())};
    return VELTOSQLSTATEMENT(QStringLiteral("INSERT INTO Special ( ACode1, SpDocFile, SpDate, SpCateg, SpDoctor, "
                                            "SpComm ) VALUES ( ") +
                             values.join(QStringLiteral(", ")) + QStringLiteral(" )"));
}

void VELTODOCGRABBER::SHOWMESSAGE_FOLDERNOTEXIST()
{
    MSGBOX(AppEnglish ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
           AppEnglish ? QStringLiteral("The Grab Folder ") + kQuote + CFOLDER + kQuote +
                            QStringLiteral(" does not exist.") + kTwoLines +
                            QStringLiteral("The procedure can not continue.")
                      : QStringLiteral("Το Grab Folder ") + kQuote + CFOLDER + kQuote + QStringLiteral(" δεν βρέθηκε.") +
                            kTwoLines + QStringLiteral("Η διαδικασία δεν μπορεί να συνεχιστεί."),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

void VELTODOCGRABBER::SHOWMESSAGE_FOLDERNOTDEFINED()
{
    MSGBOX(AppEnglish ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
           AppEnglish ? QStringLiteral("The Grab Folder is not defined. You can define the Grab Folder from ") +
                            kQuote + QStringLiteral("GENERAL SETTINGS > DOCUMENTS SETTINGS AND TOOLS") + kQuote +
                            QStringLiteral(".") + kTwoLines + QStringLiteral("The procedure can not continue.")
                      : QStringLiteral("Δεν έχει οριστεί το Grab Folder. Μπορείτε να ορίσετε το Grab Folder από τις ") +
                            kQuote + QStringLiteral("ΓΕΝΙΚΕΣ ΡΥΘΜΙΣΕΙΣ > ΠΑΡΑΜΕΤΡΟΙ ΚΑΙ ΕΡΓΑΛΕΙΑ ΕΓΓΡΑΦΩΝ") +
                            kQuote + QStringLiteral(".") + kTwoLines +
                            QStringLiteral("Η διαδικασία δεν μπορεί να συνεχιστεί."),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

// Reached only after a walk that was not cancelled, so an empty list here means that no file
// passed the filters. The quoted folder and type are built once, for use in both languages.
void VELTODOCGRABBER::SHOWMESSAGE_NOFILESFOUND()
{
    const QString n = QString::number(NMINUTES);
    const QString f = kQuote + CFOLDER + kQuote;
    const QString e = kQuote + CEXTENSION + kQuote;
    MSGBOX(AppEnglish ? QStringLiteral("Information") : QStringLiteral("Πληροφορία"),
           AppEnglish ? QStringLiteral("With this option, you can instantly insert the files of the type ") + e +
                            QStringLiteral(" that were created in the folder ") + f + QStringLiteral(" the last ") + n +
                            QStringLiteral(" minutes.") + kTwoLines + QStringLiteral("There were no files in folder ") +
                            f + QStringLiteral(". ")
                      : QStringLiteral("Με τη δυνατότητα αυτή, μπορείτε να εισάγετε άμεσα τα αρχεία με τύπο ") + e +
                            QStringLiteral(" που έχουν δημιουργηθεί στο folder ") + f + QStringLiteral(" τα τελευταία ") +
                            n + QStringLiteral(" λεπτά.") + kTwoLines + QStringLiteral("Δεν βρέθηκαν αρχεία στο folder ") +
                            f + QStringLiteral(". "),
           QStringLiteral("i"), QStringLiteral("O"), 1, true);
}
