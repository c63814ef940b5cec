/*
 * Asks for the folder and file name of a backup and returns them as one checked path. The
 * constructor fills the fields from `extra` and fits texts and controls to the mode; OKBUTTON then
 * tests the entries in a fixed order, from empty fields to the question about replacing, and the
 * first test that fails puts the focus on a field and keeps the dialog open. LOKPRESSED, CPATH and
 * CFILENAME are set only once all tests have passed. SETFROMONLINEUPDATE has to be called before
 * OK is pressed, as it changes which tests run and whether the folder is stored.
 */
#include "maintenance/BackupFolderDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/EditionFunctions.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/NameAtPath.h"
#include "core/TextFunctions.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "gsync/GoogleSyncUsers.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/VeltoZip.h"
#include "sql/BackupFolder.h"

QString backupFileNameCharacters()
{
    // Serves both VALIDATEFILENAME and backupNameOfDatabase, so a proposed name passes the test of
    // a typed one. Accented Greek letters, the final sigma and the blank are not in it: "Βάση 1"
    // becomes "Β_ση_1" as a proposal.
    return QString::fromUtf8("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρστυφχψω") +
           QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-.");
}

DDGETBACKUPPATH::DDGETBACKUPPATH(QWidget* owner, const QVariantList& extra) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("DDGetBackupPath"));
    using DialogResource::control;
    m_folder = control<QLineEdit>(this, QStringLiteral("FOLDER"));
    m_file = control<QLineEdit>(this, QStringLiteral("FILE"));
    m_cloud = control<QCheckBox>(this, QStringLiteral("CHECKCLOUD"));
    auto* clear = control<QPushButton>(this, QStringLiteral("CLEARBUTTON"));
    if (const auto icon = createIcon(QStringLiteral("CANCELICON")))
        clear->setIcon(icon->icon);
    clear->setToolTip(greekOrEnglish(QString::fromUtf8("Καθαρισμός του φακέλου"), QStringLiteral("Clear the folder")));
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DDGETBACKUPPATH::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &DDGETBACKUPPATH::CANCELBUTTON);
    connect(clear, &QPushButton::clicked, this, &DDGETBACKUPPATH::CLEARBUTTON);

    // value() gives an invalid QVariant for a missing entry, which reads as an empty text or
    // false, so the dialog opens with a short or empty `extra` too.
    m_folder->setText(extra.value(0).toString());
    m_file->setText(extra.value(1).toString());
    LFROMUPDATE = extra.value(2).toBool();
    // The proposed name gets its ".Bak" before the user sees it; an empty one stays empty.
    VALIDATEFILENAMEEXTENSIONAUTO();

    const QString english =
        QStringLiteral("The software will create a file containing a database backup. Please type the ") + CR +
        QStringLiteral("folder where the file is to be saved. ");
    // The update text speaks of the folder alone, because the file name is disabled further down
    // in that mode.
    const QString greek =
        LFROMUPDATE ? QString::fromUtf8("Το πρόγραμμα θα κάνει backup της βάσης δεδομένων. Εισάγετε παρακάτω ") + CR +
                          QString::fromUtf8("τον φάκελο όπου θα αποθηκευτεί. ")
                    : QString::fromUtf8("Το πρόγραμμα θα κάνει backup της βάσης δεδομένων. Εισάγετε παρακάτω ") + CR +
                          QString::fromUtf8("το όνομα του αρχείου που θα δημιουργηθεί, όπως και τον φάκελο ") + CR +
                          QString::fromUtf8("όπου θα αποθηκευτεί.");
    const QString disclaimer =
        QString::fromUtf8("Η σύσταση προϊόντων, μεθόδων και διαδικασιών για τη λήψη αντιγράφων ασφαλείας ") + CR +
        QString::fromUtf8("των δεδομένων δεν συνεπάγεται σε καμία περίπτωση αποδοχή ευθύνης για απώλεια ") + CR +
        QString::fromUtf8("δεδομένων του πελάτη. Ο πελάτης είναι αποκλειστικά υπεύθυνος για τη λήψη ") + CR +
        QString::fromUtf8("αντιγράφων ασφαλείας, καθώς και για τον έλεγχο και την τήρηση των σχετικών ") + CR +
        QString::fromUtf8("διαδικασιών.");
    // A backup without an archive password gets no zip: said before it runs.
    const QString noPassword =
        LFROMUPDATE || !archivePassword().isEmpty()
            ? QString()
            : CR + CR +
                  greekOrEnglish(QString::fromUtf8("Δεν έχει οριστεί κωδικός για τα zip των backup: θα γίνει μόνο "
                                                   "το αρχείο .Bak, χωρίς zip. "),
                                 QStringLiteral("No password is set for the backup zips: only the .Bak file will be "
                                                "written, without a zip. ")) +
                  archivePasswordHint();
    auto* message = control<QLabel>(this, QStringLiteral("MESSAGE"));
    message->setText(messageTextForScreen(greekOrEnglish(greek, english) + noPassword + CR + CR + disclaimer));
    // Comes after setText, since the length of the text depends on the language, the mode and the
    // password note.
    DialogResource::growToText(this, message);
    setWindowTitle(greekOrEnglish(QString::fromUtf8("Διαδικασία λήψης backup"),
                                  QStringLiteral("Caption: Database backup procedure")));
    control<QLabel>(this, QStringLiteral("TXTFOLDER"))
        ->setText(greekOrEnglish(QString::fromUtf8("Φάκελος"), QStringLiteral("Folder")));
    auto* fileLabel = control<QLabel>(this, QStringLiteral("TXTFILE"));
    fileLabel->setText(greekOrEnglish(QString::fromUtf8("Ονομα Αρχείου"), QStringLiteral("File Name")));
    if (LFROMUPDATE) {
        fileLabel->setEnabled(false);
        m_file->setEnabled(false);
    }
    // Taken once at opening: the account looked up below and the test in CLOUDCLICK both go by
    // this user, even if the global changes later.
    NUSERORDOCTORID = GNCURRENTUSERID;
    // The cloud copy exists only in the editions with Google support, not in this one.
    const bool cloud = googlesync::driveBackupSupported();
    // Without Google support the account is not looked up and CGOOGLESYNCUSERACCOUNT stays empty.
    if (cloud)
        CGOOGLESYNCUSERACCOUNT = VELTOGOOGLESYNC_GETUSERACCOUNT(NUSERORDOCTORID).trimmed();
    m_cloud->setVisible(cloud);
    // clicked, unlike toggled, is not sent for setChecked(), so CLOUDCLICK can take the tick back
    // without calling itself again.
    connect(m_cloud, &QCheckBox::clicked, this, &DDGETBACKUPPATH::CLOUDCLICK);
    control<QPushButton>(this, QStringLiteral("OKBUTTON"))->setFocus();
}

QString DDGETBACKUPPATH::FOLDER() const
{
    return m_folder->text();
}

QString DDGETBACKUPPATH::FILE() const
{
    return m_file->text();
}

// isHidden() is true only for a box hidden by itself, as the constructor does without Google
// support. isVisible() would also be false for every child of a closed dialog and so lose the
// user's tick.
bool DDGETBACKUPPATH::CHECKCLOUD() const
{
    // Read after the dialog has closed, when nothing of it is visible.
    return !m_cloud->isHidden() && m_cloud->isChecked();
}

void DDGETBACKUPPATH::CLOUDCLICK(bool ticked)
{
    if (!ticked)
        return;
    // The missing doctor is the more exact reason and is tested first, but only in this one
    // edition; elsewhere user 0 goes on to the account test like anyone else.
    if (NUSERORDOCTORID == 0 && AppSettings.applicationId == edition::kGeneral7) {
        m_cloud->setChecked(false);
        SHOWMESSAGE_NODEFAULTDOCTOR();
    } else if (CGOOGLESYNCUSERACCOUNT.isEmpty()) {
        m_cloud->setChecked(false);
        VELTOSHOWMESSAGENOGOOGLESYNCACCOUNT();
    }
}

void DDGETBACKUPPATH::SHOWMESSAGE_NODEFAULTDOCTOR()
{
    MSGBOX(QString::fromUtf8("Προσοχή"),
           QString::fromUtf8("Η δυνατότητα \"Cloud Backup\" δεν μπορεί να επιλεχθεί. "
                             "Δεν έγινε επιλογή Ιατρού κατά την είσοδο στο πρόγραμμα. "
                             "Για το λόγο αυτό, δεν υπάρχει διαθέσιμος λογαριασμός Google, "
                             "ο οποίος απαιτείται για αυτή τη δυνατότητα."),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

// Differs from LFROMUPDATE, which comes in through `extra` and allows an empty file name. Here the
// name is fixed but still required: OKBUTTON skips the ending and character tests, as the user
// cannot edit it, and stores the accepted folder at once.
void DDGETBACKUPPATH::SETFROMONLINEUPDATE()
{
    LCALLEDFROMONLINEUPDATE = true;
    m_file->setReadOnly(true);
    m_folder->setFocus();
}

void DDGETBACKUPPATH::VALIDATEFILENAMEEXTENSIONAUTO()
{
    QString name = m_file->text().trimmed();
    // The ending is compared without regard to case, so "a.bak" stays as typed. Another ending is
    // kept and extended, not exchanged: "a.zip" becomes "a.zip.Bak".
    if (!name.isEmpty() && VELTOGETFILEEXTENSION(name).toUpper() != QLatin1String("BAK"))
        name += QStringLiteral(".Bak");
    m_file->setText(name);
}

bool DDGETBACKUPPATH::VALIDATEFILENAME()
{
    // The characters are tested on the name without its ending; a name with nothing before the
    // ending is refused with the same message.
    const QString base = VELTOEXTRACTFILENAMENOEXTENSION(m_file->text().trimmed());
    if (!base.isEmpty() && VELTOVALIDATECHARACTERS(base, backupFileNameCharacters()))
        return true;
    MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")),
           greekOrEnglish(QString::fromUtf8("Υπάρχουν ανεπίτρεπτοι χαρακτήρες στο όνομα του αρχείου") + CR + CR +
                              QString::fromUtf8("Οι επιτρεπόμενοι χαρακτήρες είναι :") + CR +
                              QString::fromUtf8("1. Kεφαλαία και πεζά Ελληνικά και Αγγλικά γράμματα") + CR +
                              QString::fromUtf8("2. Αριθμητικά ψηφία") + CR +
                              QString::fromUtf8("3. Τα σύμβολα \"_\", \"-\" και \".\""),
                          QStringLiteral("There are invalid characters in the file name") + CR + CR +
                              QStringLiteral("The allowed characters are :") + CR +
                              QStringLiteral("1. Upper and lower Greek and English letters ") + CR +
                              QStringLiteral("2. Number digits") + CR +
                              QStringLiteral("3. The symbols \"_\", \"-\" and \".\"")),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return false;
}

void DDGETBACKUPPATH::OKBUTTON()
{
    const bool folderEmpty = m_folder->text().trimmed().isEmpty();
    const bool fileEmpty = m_file->text().trimmed().isEmpty();
    // An empty file name passes only in update mode. With both fields empty the focus goes to the
    // folder, and no message is shown.
    if (folderEmpty || (!LFROMUPDATE && fileEmpty)) {
        (folderEmpty ? m_folder : m_file)->setFocus();
        return;
    }
    // The ending is added first, so VALIDATEFILENAME sees the name that will be used.
    if (!LCALLEDFROMONLINEUPDATE) {
        VALIDATEFILENAMEEXTENSIONAUTO();
        if (!VALIDATEFILENAME()) {
            m_file->setFocus();
            return;
        }
    }
    QString error;
    // Comes back with a closing "/", so `full` below needs no separator: "/srv/b/" and "x.Bak"
    // give "/srv/b/x.Bak".
    const QString folder = canonicalWritableFolder(m_folder->text(), &error);
    if (folder.isEmpty()) {
        MSGBOX(cautionHeading(), error, QStringLiteral("!"), QStringLiteral("O"), 1, true);
        m_folder->setFocus();
        return;
    }
    // Read only now, because VALIDATEFILENAMEEXTENSIONAUTO may have changed the field.
    const QString fileName = m_file->text().trimmed();
    const QString full = folder + fileName;
    // Only the user's own backup is replaced: a link (even one that leads
    // nowhere), a folder or another user's file holds the name.
    for (const QString& name : {full, backupZipName(full)}) {
        // With an empty name `full` is the folder itself, which must not count as a stranger. The
        // zip's name is tested as well, since the zip is published over whatever holds it.
        const QString stranger = fileName.isEmpty() ? QString() : strangerAtName(nameAtPath(name));
        if (stranger.isEmpty())
            continue;
        MSGBOX(cautionHeading(),
               GLT({QString::fromUtf8("Το αρχείο ") + name + QLatin1Char(' ') + stranger +
                        QString::fromUtf8(": το backup δεν γράφεται στη θέση του. Δώστε άλλο όνομα."),
                    QStringLiteral("The file ") + name + QLatin1Char(' ') + stranger +
                        QStringLiteral(": the backup is not written in its place. Give another name."),
                    QStringLiteral("Dosya ") + name + QLatin1Char(' ') + stranger}),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        m_file->setFocus();
        return;
    }
    // Strangers are ruled out by now, so one question covers the backup, its zip or both.
    if (!fileName.isEmpty() && (!nameIsFree(full) || !nameIsFree(backupZipName(full)))) {
        const bool replace =
            MSGBOX(cautionHeading(),
                   greekOrEnglish(QString::fromUtf8("Υπάρχει ήδη backup με το όνομα ") + fileName +
                                      QString::fromUtf8(" (ή το zip του) στον φάκελο ") + folder + CR +
                                      QString::fromUtf8("Θέλετε να αντικατασταθεί;"),
                                  QStringLiteral("A backup named ") + fileName +
                                      QStringLiteral(" (or its zip) exists already in the folder ") + folder + CR +
                                      QStringLiteral("Do you want to replace it?")),
                   QStringLiteral("?"), QStringLiteral("YN"), 2, true)
                .toBool();
        if (!replace) {
            m_file->setFocus();
            return;
        }
    }
    LOKPRESSED = true;
    CPATH = folder;
    // The field is set to the canonical form too, so FOLDER() and CPATH agree after closing.
    m_folder->setText(folder);
    // The folder is this workstation's own setting, never the shared database's.
    if (m_cleared && !LCALLEDFROMONLINEUPDATE)
        backupfolder::store(QString());
    // The online update stores the accepted folder even after Clear. An ordinary backup stores
    // none here: DLGSQLBACKUP::RUNBUTTON does that once the backup has succeeded.
    if (LCALLEDFROMONLINEUPDATE)
        backupfolder::store(CPATH);
    // In update mode with an empty name this is the folder alone, with its closing "/".
    CFILENAME = CPATH + fileName;
    accept();
}

void DDGETBACKUPPATH::CANCELBUTTON()
{
    LOKPRESSED = false;
    CPATH.clear();
    reject();
}

void DDGETBACKUPPATH::CLEARBUTTON()
{
    // The stored folder is forgotten only when the dialog is confirmed.
    m_cleared = true;
    // OKBUTTON does not accept an empty folder, so the user has to enter one before the forgetting
    // takes effect.
    m_folder->clear();
    m_folder->setFocus();
}

TOLVARIN_REGISTER_CLASS(DDGETBACKUPPATH, QDialog, QWidget)
