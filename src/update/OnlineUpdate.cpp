/*
 * Runs the part of the online update that the user's own program performs, plus the hand-over
 * arguments, log and notices that go with it. SETUP comes first, since it sets the paths, builds
 * and server data that later calls read. ATTEMPT then looks for a build on the server and asks the
 * user, ATTEMPT_RUN_FROM_DIALOG copies the program folder, and RUNEXEWITHPARAMETERS starts that
 * copy, whose PARAMS_ANALYZE reads the arguments back. Log lines gather in CUPDATELOGTEXT until
 * LOGFILE_UPDATE appends them to the file. LUSERBREAK, set by the copying, decides how both the
 * log and the closing notice are worded.
 */
#include "update/OnlineUpdate.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTime>
#include <unistd.h>
#include <pwd.h>

#include "controls/ProgressWindow.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/InternetAccess.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/RegistrySettings.h"
#include "core/RuntimeDefaults.h"
#include "core/SystemFunctions.h"
#include "dialogs/ProgressBars.h"
#include "platform/settings/AppPaths.h"
#include "update/OnlineUpdateDialog.h"
#include "update/UpdatePackage.h"
#include "update/UpdateTexts.h"
#include "update/VeltoFtp.h"

namespace {

// Shows a notice and drops the answer; icon and button codes are plain Latin-1 literals so that
// callers can pass short strings such as "*" or "!".
void updBox(const QString& title, const QString& text, const char* icon, const char* buttons = "O",
            int defaultButton = 1) {
    MSGBOX(title, text, QString::fromLatin1(icon), QString::fromLatin1(buttons), defaultButton, true);
}

// True for a yes. Both callers pass 2 as the default button, the N of "YN", so agreeing to an
// update takes a deliberate choice.
bool updQuestion(const QString& title, const QString& text, const char* icon, int defaultButton) {
    return MSGBOX(title, text, QString::fromLatin1(icon), QStringLiteral("YN"), defaultButton, true).toBool();
}

} // namespace

// The folder gets its closing "/" here because the rest of the class joins file names to it
// directly. The application object must exist first: Qt cannot give the program path without it,
// and the constructor's default argument calls this.
UpdateProgram UpdateProgram::running() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return {program.absolutePath() + QLatin1Char('/'), program.fileName()};
}

// The text is cut at a fixed place, not at the points: in "3.01.0115" the first five characters
// "3.01." are skipped and "0115" gives 115. This relies on a one-digit and a two-digit number in
// front. A text that is too short, or has no number there, gives 0.
int buildOfVersion(const QString& versionText) {
    return versionText.mid(5).trimmed().toInt();
}

// Asks the system for the account of the effective user id; the USER variable, which anyone can
// set, serves only when that account has no entry.
QString GETREGISTRYUSERNAME() {
    if (const passwd* entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

// Nothing is looked up here beyond the program's own place; the object is of use only after SETUP.
VELTOONLINEUPDATE::VELTOONLINEUPDATE(UpdateProgram program)
    : CPROGRAMFOLDER(program.folder), CEXEFILENAME(program.fileName) {}

// Takes down a wait window that is still open, so that it does not outlive the update. The body
// stands here and not in the header because destroying OFTP needs the full VELTOFTP type, which
// the header only declares.
VELTOONLINEUPDATE::~VELTOONLINEUPDATE() {
    closeWait();
}

// In the copy this must run before PARAMS_ANALYZE: it resets both builds, which the arguments then
// replace, and it sets the archive prefix from which the download name is made.
void VELTOONLINEUPDATE::SETUP(int applicationId, bool editionFlagOne, bool editionFlagTwo) {
    LUSERBREAK = false;
    // CVELTOFOLDER already ends in "/", so the name of a copy folder can be added to this path as
    // it is.
    CVELTOFOLDERPATH = AppPaths::tempDir() + QLatin1Char('/') + CVELTOFOLDER;
    CSQLBACKUPFILE.clear();
    // The log is the user's own: a private file of the data folder.
    CUPDATELOGFILE = AppPaths::dataDir() + QStringLiteral("/VeltoUpdateLog.txt");
    NVERSION_CURRENT = buildOfVersion(AppSettings.programVersion);
    CVERSION_CURRENT = QString::number(NVERSION_CURRENT);
    // 0 means that no build is known yet; ATTEMPT_CHECKFORUPDATE or PARAMS_ANALYZE fills it in.
    NVERSION_UPDATE = 0;
    CVERSION_UPDATE.clear();
    NAPPLICATIONID = applicationId;
    LISDOMERIKO = editionFlagOne;
    LISQUORIAN = editionFlagTwo;
    FTP_SETUP();
}

// Fills the server fields from the program's connection data. The password goes into a private
// member, apart from the public fields.
void VELTOONLINEUPDATE::FTP_GETCONNECTINFO() {
    QString host;
    int mode = 0;
    VELTOOURFTPCONNECTIONINFO(host, CFTPUSERNAME, m_password, NFTPPORT, mode);
    // The host may name its port ("host:2121").
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    // Exactly one colon is required, and not at the start, so an IPv6 address with its several
    // colons is left whole. For "host:2121" the colon is at 4, the port becomes 2121 and the host
    // "host".
    if (colon > 0 && host.indexOf(QLatin1Char(':')) == colon) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        // Only 1 to 65535 is taken as a port; otherwise the host text stays uncut and the port
        // from the connection data stands.
        if (ok && port > 0 && port <= 65535) {
            NFTPPORT = port;
            host = host.left(colon);
        }
    }
    CFTPADDRESS = host.trimmed();
    LFTPACTIVEMODE = mode != 0;
    CFTPFOLDER = QStringLiteral("/Download/");
}

// Sets the two ends of an archive name; the build number goes between them, both in the search
// pattern and in the download name.
void VELTOONLINEUPDATE::FTP_SETUP() {
    FTP_GETCONNECTINFO();
    CFTPFILEEXTENSION = QStringLiteral(".Zip");
    // This edition has no prefix of its own; an installation may be given one.
    CFTPFILEPREFIX = VELTOGETSTRREGISTRYVALUE(QString::fromLatin1(UPDATE_FILE_PREFIX_VALUE)).trimmed();
    // The prefix comes from a setting and becomes part of a server path and a file name, so it is
    // tested first. The added "0" stands for the build number, so that an empty prefix is tested
    // as a name too. A refused prefix is dropped and the search goes on without one.
    if (!updatepackage::safeName(CFTPFILEPREFIX + QStringLiteral("0")))
        CFTPFILEPREFIX.clear();
}

// Each call makes a new connection object, which replaces the former one. A failure is reported to
// the user here, so callers need not show a message of their own. OFTP stays set even then, which
// lets FTP_DISCONNECT run on either outcome.
bool VELTOONLINEUPDATE::FTP_CONNECT() {
    OFTP = std::make_unique<VELTOFTP>(GOMAINWINDOW, NFTPPORT, true,
                                      ODIALOG ? ODIALOG->ODCPROGRESSBARINFO : nullptr);
    const bool connected = OFTP->FTPCONNECT(CFTPADDRESS, CFTPUSERNAME, m_password, LFTPACTIVEMODE);
    if (!connected)
        updBox(updateCaution(),
               updateText("Η σύνδεση με τον Ftp server της Velto απέτυχε", "Connection with Velto ftp server failed") +
                   kUpdateCrLf + OFTP->GETERRORINFO(),
               "*");
    return connected;
}

// With no connection object there is nothing to close, and that counts as success.
bool VELTOONLINEUPDATE::FTP_DISCONNECT() {
    return OFTP ? OFTP->FTPDISCONNECT() : true;
}

// May be called at any time and repeatedly: the pointer is cleared after the first call. As a
// QPointer it also turns null by itself if the window has been deleted meanwhile.
void VELTOONLINEUPDATE::closeWait() {
    if (OWAIT) {
        OWAIT->ENDWINDOW();
        OWAIT = nullptr;
    }
}

// --- command line -------------------------------------------------------------

void VELTOONLINEUPDATE::PARAMS_GET(const QStringList& arguments) {
    // The list is what PARAMS_ANALYZE reads. The joined text can no longer tell a space inside a
    // folder name from one between two arguments, so it must not be parsed.
    CARGUMENTS = arguments;
    CCOMMANDLINESTRING = arguments.join(QLatin1Char(' ')).trimmed();
}

// Turns the arguments into the builds and folders of the detect stage. Some fields are already set
// when a check fails, so after false none of them may be used.
bool VELTOONLINEUPDATE::PARAMS_ANALYZE() {
    // {"/UPDATE", old build, new build, program folder}, each as given.
    const int at = int(CARGUMENTS.indexOf(QRegularExpression(QStringLiteral("^/UPDATE$"),
                                                              QRegularExpression::CaseInsensitiveOption)));
    // The word may stand anywhere in the list, in any case, but must be a whole argument. With it
    // at index 1 the list needs five entries, as the folder is then at index 4.
    if (at < 0 || CARGUMENTS.size() < at + 4)
        return false;
    bool currentOk = false;
    bool updateOk = false;
    NVERSION_CURRENT = CARGUMENTS.at(at + 1).toInt(&currentOk);
    NVERSION_UPDATE = CARGUMENTS.at(at + 2).toInt(&updateOk);
    CVERSION_CURRENT = QString::number(NVERSION_CURRENT);
    CVERSION_UPDATE = QString::number(NVERSION_UPDATE);
    // cleanPath drops a closing "/", which the names below need: "/opt/app/" becomes "/opt/app",
    // and the staging folder "/opt/app_Updating/" then lies beside it and not inside it.
    QString folder = QDir::cleanPath(CARGUMENTS.at(at + 3));
    // The root is refused because it has no place beside it for the staging and old folders. A
    // relative path is refused because its meaning would hang on the working directory of this
    // process.
    if (!currentOk || !updateOk || NVERSION_CURRENT < 0 || NVERSION_UPDATE < 0 || !QDir::isAbsolutePath(folder) ||
        folder == QLatin1String("/") || !QFileInfo(folder).isDir())
        return false;
    CWORKINGFOLDER = folder + QLatin1Char('/');
    CWORKINGFOLDER_UPDATING = folder + QStringLiteral("_Updating/");
    CWORKINGFOLDER_OLD = folder + QStringLiteral("_OLD/");
    // This process is the copy, so its own folder is the update folder that the first process had
    // created.
    CUPDATEFOLDERPATH = CPROGRAMFOLDER;
    // With an empty prefix and build 118 this gives "118.Zip".
    CDOWNLOADPROGRAMFILE = CFTPFILEPREFIX + CVERSION_UPDATE + CFTPFILEEXTENSION;
    // The copy must not be the program folder it replaces.
    return QDir(CUPDATEFOLDERPATH).canonicalPath() != QDir(CWORKINGFOLDER).canonicalPath();
}

// Needs the folder that COPYTOUPDATEFOLDER_CREATE made and the build found on the server. The
// builds travel as bare numbers, as PARAMS_ANALYZE expects, and CPROGRAMFOLDER tells the copy
// which folder to update. The start is detached so that the copy lives on when this program quits.
bool VELTOONLINEUPDATE::RUNEXEWITHPARAMETERS() {
    const QStringList arguments{QStringLiteral("/UPDATE"), CVERSION_CURRENT, CVERSION_UPDATE, CPROGRAMFOLDER};
    if (QProcess::startDetached(CUPDATEFOLDERPATH + CEXEFILENAME, arguments, CUPDATEFOLDERPATH))
        return true;
    updBox(updateCaution(),
           updateText("Η επανεκκίνηση της εφαρμογής για την αναβάθμιση απέτυχε: ",
                   "The restart of the application for the upgrade failed: ") +
               CUPDATEFOLDERPATH + CEXEFILENAME + kUpdateCrLf + kUpdateCrLf +
               updateText("Μπορείτε να συνεχίσετε την εκτέλεση του προγράμματος.", "You can continue running the program."),
           "*");
    return false;
}

// --- attempt stage ---------------------------------------------------------------

bool VELTOONLINEUPDATE::ATTEMPT() {
    CUPDATELOGTEXT.clear();
    OWAIT = new VELTOPROGRESSWINDOW(nullptr);
    OWAIT->setAttribute(Qt::WA_DeleteOnClose);
    OWAIT->SETTEXT(updateText("Γίνεται έλεγχος διαθέσιμης αναβάθμισης. Παρακαλώ, περιμένετε...",
                           "Checking for available update. Please, wait..."));
    OWAIT->SHOW(3);
    QString kept;
    bool result = ATTEMPT_CHECKFORINTERNET();
    if (!result) {
        closeWait();
        // Kept for the end of the method. The other failures leave this empty, since they show
        // their own message or are the user's own refusal.
        kept = updateText("Δεν έχετε πρόσβαση στο internet", "There is no access to internet");
    }
    if (result)
        result = ATTEMPT_CHECKFORUPDATE();
    closeWait();
    if (result) {
        result = ATTEMPT_VERIFY();
        if (result) {
            // Equal builds mean a reinstallation, for which no database backup is taken and no
            // scripts run, so the dialog does not offer those steps.
            if (AppSettings.sqlStorage && NVERSION_UPDATE == NVERSION_CURRENT && ODIALOG)
                ODIALOG->HIDESQLBACKUPANDSCRIPTS();
            if (ODIALOG)
                ODIALOG->SHOW(3);
        } else if (ODIALOG) {
            ODIALOG->ENDWINDOW();
            ODIALOG = nullptr;
        }
    }
    if (!result && !kept.isEmpty())
        updBox(updateCaution(), kept, "!");
    return result;
}

// The step states used throughout are 0 for started, 1 for done and 2 for failed; without a
// dialog, report does nothing.
bool VELTOONLINEUPDATE::ATTEMPT_CHECKFORINTERNET() {
    report(&DLGONLINEUPDATE::UPDATE_STEP_INTERNET_CHECK, 0);
    const bool result = VELTOISINTERNETACCESSEXIST();
    report(&DLGONLINEUPDATE::UPDATE_STEP_INTERNET_CHECK, result ? 1 : 2);
    return result;
}

// True when a newer build was found, or when the user wants the same one again. NVERSION_UPDATE
// then holds the build that the later steps use.
bool VELTOONLINEUPDATE::ATTEMPT_CHECKFORUPDATE() {
    report(&DLGONLINEUPDATE::UPDATE_STEP_FTP_CONNECT_CHECK, 0);
    const bool connected = FTP_CONNECT();
    report(&DLGONLINEUPDATE::UPDATE_STEP_FTP_CONNECT_CHECK, connected ? 1 : 2);
    bool result = false;
    if (connected) {
        report(&DLGONLINEUPDATE::UPDATE_STEP_CHECK_FOR_UPDATE, 0);
        const QList<FtpEntry> listing =
            OFTP->FTPGETFILESLIST(CFTPFOLDER + CFTPFILEPREFIX + QLatin1Char('*') + CFTPFILEEXTENSION);
        // The error is looked at before the list, so that a broken connection is not reported as a
        // server without archives.
        if (OFTP->Error == 0) {
            const std::optional<updatepackage::Choice> pick =
                updatepackage::chooseArchive(listing, CFTPFILEPREFIX, CFTPFILEEXTENSION);
            closeWait();
            if (!pick) {
                updBox(updateCaution(),
                       updateText("Δεν υπάρχει on-line αρχείο της μορφής ", "There is no on-line file formatted like ") +
                           CFTPFILEPREFIX + QStringLiteral("xxx") + CFTPFILEEXTENSION + QLatin1Char(' ') +
                           updateText("και δεν μπορείτε να αναβαθμίσετε.", "and you cannot update.") + kUpdateCrLf +
                           kUpdateCrLf +
                           updateText("Παρακαλούμε, επικοινωνήστε με την VELTO.", "Please, contact VELTO."),
                       "*");
            } else {
                NVERSION_UPDATE = pick->build;
                CVERSION_UPDATE = QString::number(NVERSION_UPDATE);
                // With build 115 installed, 118 on the server gives true at once, 115 leads to the
                // question about reinstalling, and 112 only to a notice that the program is up to
                // date.
                result = NVERSION_UPDATE > NVERSION_CURRENT;
                if (!result) {
                    QString text = updateText("Είστε ήδη αναβαθμισμένοι στην τρέχουσα έκδοση ",
                                           "You are already updated to the current version ") +
                                   CVERSION_CURRENT + QLatin1Char('.');
                    if (NVERSION_UPDATE == NVERSION_CURRENT) {
                        text += kUpdateCrLf + kUpdateCrLf +
                                updateText("Θέλετε να επανεγκαταστήσετε την τρέχουσα έκδοση ;",
                                        "Do you wish to reinstall the current version ?");
                        if (AppSettings.sqlStorage)
                            text += kUpdateCrLf +
                                    updateText("( Εχετε υπ' όψιν σας πως δεν θα γίνει λήψη SQL backup και δεν θα "
                                            "τρέξουν SQL scripts )",
                                            "( Have in mind then no SQL backup will be taken and no SQL scripts "
                                            "will run )");
                        result = updQuestion(updateInformation(), text, "?", 2);
                    } else {
                        updBox(updateInformation(), text, "i");
                    }
                }
            }
            report(&DLGONLINEUPDATE::UPDATE_STEP_CHECK_FOR_UPDATE, result ? 1 : 2);
        } else {
            closeWait();
            QString text = updateText("Παρουσιάστηκε πρόβλημα με τη σύνδεση, κατά τον έλεγχο για διαθέσιμη αναβάθμιση.",
                                   "An error occured to the connection, during checking for available update.");
            const QString error = OFTP->GETERRORINFO();
            if (!error.isEmpty())
                text += kUpdateCrLf + kUpdateCrLf + error;
            updBox(updateCaution(), text, "*");
        }
    }
    // Reached on every path, a failed connection included, so no session stays open while the user
    // reads the confirmation that follows.
    FTP_DISCONNECT();
    closeWait();
    return result;
}

// The last question before anything is written to disk. The log's heading is added only after a
// yes, so a refused update leaves no trace in the log.
bool VELTOONLINEUPDATE::ATTEMPT_VERIFY() {
    const QString date = formatAppDate(AppSettings.versionDate);
    const QString text =
        updateText("Υπάρχει διαθέσιμη αναβάθμιση ", "There is available update ") +
        updateText("από την έκδοση ", "from version ") + CVERSION_CURRENT + QStringLiteral(" ( ") + date +
        QStringLiteral(" ) ") + updateText("στην έκδοση ", "to version ") + CVERSION_UPDATE + QLatin1Char('.') +
        kUpdateCrLf + kUpdateCrLf + updateText("στην υπάρχουσα εγκατάσταση.", "in the existing installation.") + kUpdateCrLf +
        kUpdateCrLf +
        updateText("Επίσης, βεβαιωθείτε ότι κανένας άλλος χρήστης δεν χρησιμοποιεί την εφαρμογή. ",
                "Also, make sure that no other user is using the application. ") +
        updateText("Αν υπάρχουν άλλοι χρήστες που χρησιμοποιούν την εφαρμογή, πρέπει να αποθηκεύσουν ",
                "If there are other users using the application, they must save ") +
        updateText("την εργασία τους και να τερματήσουν την εκτέλεση της εφαρμογής ΠΡΙΝ προχωρήσετε!",
                "their work and stop running the application BEFORE proceeding!") +
        kUpdateCrLf + kUpdateCrLf;
    const bool answer = updQuestion(updateInformation(), text, "?", 2);
    if (answer) {
        const QString line(50, QLatin1Char('-'));
        log(line);
        log(QStringLiteral("Update from Ver ") + CVERSION_CURRENT + QStringLiteral(" to Ver ") + CVERSION_UPDATE);
        log(line);
        log(QStringLiteral("Current Version : ") + AppSettings.programVersion + QStringLiteral(" ( ") + date +
            QStringLiteral(" )"));
        log(QStringLiteral("Update Date/Time : ") + formatAppDate(practiceNow().date()) + QStringLiteral(", ") +
            practiceNow().toString(QStringLiteral("hh:mm:ss")));
        log(QStringLiteral("Workstation : ") + GETREGISTRYCOMPUTERNAME());
        log(QStringLiteral("Windows User :") + GETREGISTRYUSERNAME());
    }
    return answer;
}

// Makes the copy and logs the outcome, but does not start it: RUNEXEWITHPARAMETERS is a separate
// call, to be made only after true. On failure the user is told and the dialog is closed and
// forgotten.
bool VELTOONLINEUPDATE::ATTEMPT_RUN_FROM_DIALOG() {
    const bool result = COPYTOUPDATEFOLDER_EXECUTE();
    // Not final: after a good copy the log gets no closing line, because the update goes on in the
    // other process. A failure ends it here and is logged as such.
    LOGFILE_UPDATE(false, result);
    if (result) {
        if (ODIALOG && ODIALOG->ODCGIF)
            ODIALOG->GIF_STOP();
        ATTEMPT_SHOW_RESTART_MESSAGE();
        VELTOEXECWHILEEVENT();
    } else {
        NOTIFY_USER(false);
        if (ODIALOG)
            ODIALOG->ENDWINDOW();
        ODIALOG = nullptr;
    }
    return result;
}

void VELTOONLINEUPDATE::ATTEMPT_SHOW_RESTART_MESSAGE() {
    updBox(updateCaution(),
           updateText("Θα γίνει επανεκκίνηση της εφαρμογής για τις ανάγκες της αναβάθμισης.",
                   "There will be a restart of the application for the purpose of upgrading.") +
               kUpdateCrLf + kUpdateCrLf + updateText("Πατήστε ΟΚ και περιμένετε.", "Press ΟΚ and wait."),
           "!");
}

bool VELTOONLINEUPDATE::COPYTOUPDATEFOLDER_EXECUTE() {
    report(&DLGONLINEUPDATE::UPDATE_STEP_COPY_FILES, 0);
    // The order matters: the first call makes the folder and sets CUPDATEFOLDERPATH, and the
    // second is skipped when that fails.
    const bool result = COPYTOUPDATEFOLDER_CREATE() && COPYTOUPDATEFOLDER_COPYFILES();
    report(&DLGONLINEUPDATE::UPDATE_STEP_COPY_FILES, result ? 1 : 2);
    return result;
}

void VELTOONLINEUPDATE::COPYTOUPDATEFOLDER_GETFOLDERNAMES() {
    // A "/" in the date would split the name into nested folders, and mkdir makes only one level.
    const QString date = formatAppDate(practiceNow().date()).replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString time = practiceNow().toString(QStringLiteral("hhmmss"));
    CUPDATEFOLDER = QStringLiteral("VARUDOZE_") + CVERSION_CURRENT + QStringLiteral("_DATE_") + date +
                    QStringLiteral("_TIME_") + time;
    // The time down to the second keeps the copies of separate attempts apart.
    CUPDATEFOLDERPATH = CVELTOFOLDERPATH + CUPDATEFOLDER + QLatin1Char('/');
}

bool VELTOONLINEUPDATE::COPYTOUPDATEFOLDER_CREATE() {
    COPYTOUPDATEFOLDER_GETFOLDERNAMES();
    // The temporary root lies in the user's private folder and is private too.
    bool ok = AppPaths::ensurePrivateDir(CVELTOFOLDERPATH);
    if (ok) {
        // mkdir fails when the folder exists already, so the files go into a new, empty folder and
        // never among those of an earlier attempt.
        ok = QDir().mkdir(CUPDATEFOLDERPATH);
        if (ok)
            QFile::setPermissions(CUPDATEFOLDERPATH,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    if (!ok)
        updBox(updateCaution(),
               updateText("Η δημιουργία του folder ", "Failed to create folder ") + CUPDATEFOLDERPATH +
                   (GLFORCEENGLISH ? QString() : QStringLiteral(" απέτυχε")),
               "*");
    return ok;
}

bool VELTOONLINEUPDATE::COPYTOUPDATEFOLDER_COPYFILES() {
    // Takes the files that lie directly in the program folder, hidden ones included; subfolders
    // are not entered.
    const QFileInfoList files = QDir(CPROGRAMFOLDER).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    // A folder without files counts as a failure, as there would be no program to start from the
    // copy.
    bool result = !files.isEmpty();
    if (result) {
        VELTOPROGRESSBAR* bar = ODIALOG ? ODIALOG->ODCPROGRESSBARINFO : nullptr;
        if (bar) {
            bar->RESET();
            bar->NTOTAL = qint32(files.size());
        }
        if (ODIALOG)
            ODIALOG->SHOWHIDEPROGRESS(true);
        // GLCONTINUE is a flag shared with the rest of the program, raised here so that an earlier
        // cancel does not stop this run at its first file.
        GLCONTINUE = true;
        for (const QFileInfo& file : files) {
            if (!GLCONTINUE) {
                result = false;
                break;
            }
            if (bar)
                bar->ADVANCEBAR();
            // Lets waiting window events run between files. Without it the bar would not be
            // redrawn and a cancel could not come through; a cancel made here takes effect at the
            // next file.
            VELTOEXECWHILEEVENT();
            if (!QFile::copy(file.absoluteFilePath(), CUPDATEFOLDERPATH + file.fileName())) {
                result = false;
                break;
            }
        }
    }
    // Read after the loop, so a cancel that arrives with the last file still counts, even though
    // all files were copied. The flag is then raised again for its other users.
    LUSERBREAK = !GLCONTINUE;
    GLCONTINUE = true;
    if (ODIALOG)
        ODIALOG->SHOWHIDEPROGRESS(false);
    if (LUSERBREAK) {
        updBox(updateCaution(),
               updateText("Η αντιγραφή των αρχείων στο προσωρινό folder ",
                       "Copying the files to the temporary folder ") +
                   CUPDATEFOLDERPATH + QLatin1Char(' ') +
                   updateText("διακόπηκε από τον χρήστη", "interrupted by the user"),
               "*");
        log(QStringLiteral("File copying interrupted by the user : ") + CUPDATEFOLDERPATH + QLatin1Char(' '));
        return false;
    }
    log((result ? QStringLiteral("Files copied to : ") : QStringLiteral("Files FAILED to copy to : ")) +
        CUPDATEFOLDERPATH);
    if (!result)
        updBox(updateCaution(),
               updateText("Η αντιγραφή των αρχείων στο προσωρινό folder ",
                       "Failed to copy the files to the temporary folder ") +
                   CUPDATEFOLDERPATH + (GLFORCEENGLISH ? QString() : QStringLiteral(" απέτυχε")),
               "*");
    return result;
}

// --- log and closing notice ---------------------------------------------------------

void VELTOONLINEUPDATE::log(const QString& line) {
    // Only collects the line in memory; nothing reaches the file before LOGFILE_UPDATE.
    CUPDATELOGTEXT += line + kUpdateCrLf;
}

// Makes sure the log can be written and leaves it closed again: the QFile closes at the end of
// this method, and LOGFILE_UPDATE opens its own.
bool VELTOONLINEUPDATE::LOGFILE_OPEN() {
    // Noted before the file is created, because the error message below says "open" or "create"
    // according to it.
    const bool exists = QFileInfo::exists(CUPDATELOGFILE);
    const bool ok = AppPaths::ensurePrivateDir(QFileInfo(CUPDATELOGFILE).absolutePath()) &&
                    (exists || AppPaths::preparePrivateFile(CUPDATELOGFILE));
    QFile file(CUPDATELOGFILE);
    if (!ok || !file.open(QIODevice::Append)) {
        updBox(updateCaution(),
               updateText("Το αρχείο Update Log ", "Update Log File ") + CUPDATELOGFILE +
                   updateText(" απέτυχε να ", " failed to ") +
                   (exists ? updateText("ανοίξει", "open") : updateText("δημιουργηθεί", "create")),
               "*");
        return false;
    }
    // Applied to an existing log as well, so that one with wider access is narrowed to its owner.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Nothing is left to close, since each QFile closes itself when it goes out of scope.
bool VELTOONLINEUPDATE::LOGFILE_CLOSE() {
    return true;
}

// Appends the collected lines, with a closing line when the update ends here: for a final call or
// a failure. An interruption by the user outranks the success value in a final call.
bool VELTOONLINEUPDATE::LOGFILE_UPDATE(bool final, bool success) {
    bool result = false;
    if (LOGFILE_OPEN()) {
        if (final)
            log(LUSERBREAK ? QStringLiteral("Update procedure INTERRUPTED by the user")
                           : success ? QStringLiteral("Update procedure completed SUCCESSFULLY")
                                     : QStringLiteral("Update procedure FAILED"));
        else if (!success)
            log(QStringLiteral("Update procedure FAILED"));
        if (final || !success)
            CUPDATELOGTEXT += kUpdateCrLf + kUpdateCrLf;
        QFile file(CUPDATELOGFILE);
        if (file.open(QIODevice::Append)) {
            const QByteArray bytes = CUPDATELOGTEXT.toUtf8();
            // True only if every byte was written and there was something to write; the comparison
            // is in bytes, as a Greek letter takes two in UTF-8.
            result = file.write(bytes) == bytes.size() && !bytes.isEmpty();
        }
    }
    LOGFILE_CLOSE();
    return result;
}

// Builds one notice from the outcome, tested in the order interrupted, successful, failed, and
// then adds what the stage calls for.
void VELTOONLINEUPDATE::NOTIFY_USER(bool success) {
    const QString from = updateText("από την έκδοση ", "from version ") + CVERSION_CURRENT + QLatin1Char(' ') +
                         updateText("στην έκδοση ", "to version ") + CVERSION_UPDATE;
    QString title;
    QString text;
    const char* icon = "*";
    if (LUSERBREAK) {
        text = updateText("Η αναβάθμιση του προγράμματος ", "The program was updated ") + from + QLatin1Char(' ') +
               updateText("διακόπηκε από τον χρήστη.", "interrupted by the user.");
        title = updateCaution();
        icon = "!";
        // Once LROLLBACKPOINT is set, the user is not told to carry on with the program; the
        // advice on restoring takes the place of this sentence. Before that, LDETECT chooses
        // between restarting and simply continuing.
        if (!LROLLBACKPOINT)
            text += kUpdateCrLf + kUpdateCrLf +
                    (LDETECT ? updateText("Μπορείτε να επαναεκκινήστε το πρόγραμμα.", "You can restart the program.")
                             : updateText("Μπορείτε να συνεχίσετε την εκτέλεση του προγράμματος.",
                                       "You can continue running the program."));
    } else if (success) {
        text = updateText("Η εφαρμογή αναβαθμίστηκε ", "The program was updated ") + from + QLatin1Char(' ') +
               updateText("επιτυχώς.\r\n", "successfully.\r\n") + kUpdateCrLf +
               updateText("Μπορείτε να επαναεκκινήστε το πρόγραμμα.", "You can restart the program.");
        title = updateInformation();
        icon = "i";
    } else {
        text = updateText("Υπήρξε πρόβλημα. Η εφαρμογή απέτυχε να αναβαθμιστεί ",
                       "A problem occurred. The program failed to update ") +
               from + QLatin1Char('.');
        title = updateCaution();
        icon = "*";
    }
    // Also replaces the milder "!" of an interruption with "*", because the user now has something
    // to put right.
    if (LROLLBACKPOINT && (LUSERBREAK || !success)) {
        text += kUpdateCrLf + kUpdateCrLf +
                updateText("Θα πρέπει να φροντίσετε για την αποκατάσταση (restore) της προυπάρχουσας έκδοσης "
                        "καθώς και της βάσης δεδομένων. Επικοινωνήστε με τον υπεύθυνο του δικτύου σας "
                        "ή την VELTO για το θέμα αυτό.",
                        "Care should be taken to restore the previous version and the database. "
                        "Please contact your network operator or VELTO for this matter.");
        icon = "*";
    }
    if (LDETECT)
        text += kUpdateCrLf + kUpdateCrLf +
                updateText("Για λεπτομέρειες, δείτε το αρχείο Update Log : ", "For details, open the Update Log file : ") +
                CUPDATELOGFILE + kUpdateCrLf + kUpdateCrLf +
                updateText("Η εφαρμογή αναβάθμισης θα τερματιστεί.", "The update application will terminate.");
    updBox(title, text, icon);
}
