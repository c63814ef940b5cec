// The detect stage of the online update: the run in the restarted copy.
#include "update/OnlineUpdate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <sqlext.h>

#include "core/ApplicationControl.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/SystemFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/RegistrySettings.h"
#include "core/StepWatch.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/BackupFolderDialog.h"
#include "core/ModalRunner.h"
#include "platform/files/FolderSwap.h"
#include "platform/files/RemoveTree.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/BackupFolder.h"
#include "sql/BackupJournal.h"
#include "sql/SchemaScripts.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlMaintenance.h"
#include "sql/SqlStartup.h"
#include "update/OnlineUpdateDialog.h"
#include "update/UpdatePackage.h"
#include "update/UpdateTexts.h"
#include "update/VeltoFtp.h"

namespace {

// Shows a box with the single button O; an empty title falls back to updateCaution(), so most
// callers pass only the text and the icon.
void detectBox(const QString& text, const char* icon, const QString& title = QString()) {
    MSGBOX(title.isEmpty() ? updateCaution() : title, text, QString::fromLatin1(icon), QStringLiteral("O"), 1, true);
}

// A short write counts as failure: the number of bytes taken must equal the size of the whole
// array. Truncate drops the content of an older file of the same name.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Removes one trailing slash at most, so "D:/App/" gives "D:/App" and "D:/App" comes back
// unchanged. The folder members are joined directly with file names and so end in a slash, while
// the calls that rename, exchange or remove work on the bare folder name.
QString withoutSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

} // namespace

// Chooses between an update run and an ordinary start by looking for /UPDATE, in any letter case,
// among the arguments. The result is true on every path, so it tells nothing about whether the
// update succeeded. CARGUMENTS must be filled before this call; the dialog does it through
// PARAMS_GET.
bool VELTOONLINEUPDATE::DETECT() {
    LUPDATEMODE = CARGUMENTS.contains(QStringLiteral("/UPDATE"), Qt::CaseInsensitive);
    if (LUPDATEMODE && !PARAMS_ANALYZE()) {
        detectBox(updateText("Οι παράμετροι της αναβάθμισης δεν είναι έγκυρες: ",
                             "The update parameters are not valid: ") +
                      CCOMMANDLINESTRING,
                  "*");
        // Clearing the flag sends the invalid parameters down the same path as a start without
        // /UPDATE: the window ends and ODIALOG is dropped.
        LUPDATEMODE = false;
    }
    if (LUPDATEMODE) {
        // With equal version numbers DETECT_UPDATE skips both the backup and the scripts, so their
        // two rows would never move and are hidden before the window shows.
        if (AppSettings.sqlStorage && NVERSION_UPDATE == NVERSION_CURRENT && ODIALOG)
            ODIALOG->HIDESQLBACKUPANDSCRIPTS();
        // SHOW runs the window modally and queues a click on its run button, so
        // DETECT_RUN_FROM_DIALOG does the whole update inside this call.
        if (ODIALOG)
            ODIALOG->SHOW(3);
    } else {
        if (ODIALOG)
            ODIALOG->ENDWINDOW();
        ODIALOG = nullptr;
    }
    return true;
}

// Wraps DETECT_UPDATE for the dialog's run button. AppOnlineUpdate is true only while the steps
// run and is cleared on success and failure alike. The log is written before the user is notified,
// and the application is told to quit last, whatever the result.
bool VELTOONLINEUPDATE::DETECT_RUN_FROM_DIALOG() {
    AppOnlineUpdate = true;
    const bool result = DETECT_UPDATE();
    AppOnlineUpdate = false;
    LOGFILE_UPDATE(true, result);
    if (ODIALOG)
        ODIALOG->GIF_STOP();
    NOTIFY_USER(result);
    if (ODIALOG)
        ODIALOG->ENDWINDOW();
    // The steps test ODIALOG before each direct use, so clearing it here keeps later calls away
    // from the ended window.
    ODIALOG = nullptr;
    VELTOAPPLQUIT();
    return result;
}

// Only asks the question and turns the answer into a bool; no member changes, so the caller has to
// act on the result.
bool VELTOONLINEUPDATE::DETECT_VERIFY() {
    return MSGBOX(updateText("Πληροφορία", "Information"),
                  updateText("Θα γίνει αναβάθμιση ", "There will be an update ") +
                      updateText("από την έκδοση ", "from version ") + CVERSION_CURRENT + QLatin1Char(' ') +
                      updateText("στην έκδοση ", "to version ") + CVERSION_UPDATE + kUpdateCrLf + kUpdateCrLf +
                      updateText("Θέλετε να συνεχίσετε ;", "Do you wish to continue ?"),
                  QStringLiteral("?"), QStringLiteral("YN"), 2, true)
        .toBool();
}

// Runs the stages as a chain in which ok gates each next one. Everything is downloaded, verified
// and unpacked beside the program first, and the program folder itself is replaced only by
// DETECT_SWAP at the very end. A failure before that point leaves the program folder as it was.
// The lock object is local, so it is held through the swap until the method returns.
bool VELTOONLINEUPDATE::DETECT_UPDATE() {
    CUPDATELOGTEXT.clear();
    // While the run lasts no program of this computer may start from, or
    // still run from, the program folder (each holds a shared lock on its
    // program file).
    std::unique_ptr<folderswap::ExclusiveLock> inUse;
    bool ok = true;
    for (;;) {
        inUse = std::make_unique<folderswap::ExclusiveLock>(CWORKINGFOLDER + CEXEFILENAME);
        if (inUse->taken())
            break;
        if (ODIALOG)
            ODIALOG->GIF_STOP();
        // Set before the user answers. When a retry gets the lock, the next download() sets the
        // flag anew from GLCONTINUE.
        LUSERBREAK = true;
        const bool retry =
            MSGBOX(updateCaution(),
                   updateText("Η μετονομασία του folder της εφαρμογής ", "Renaming the application folder ") +
                       updateText("από ", "from ") + CWORKINGFOLDER + updateText(" σε ", " to ") +
                       CWORKINGFOLDER_UPDATING + QLatin1Char(' ') + updateText("απέτυχε ", "failed ") +
                       updateText("και κατά πάσα πιθανότητα, αυτό οφείλεται στο γεγονός ",
                                  "and probably, this is due to the fact ") +
                       updateText("ότι αλλοι χρήστες χρησιμοποιούν την εφαρμογή. ",
                                  "that other users using the application. ") +
                       kUpdateCrLf + kUpdateCrLf +
                       updateText("Θέλετε να ξαναπροσπαθήσετε ;", "Do you wish to retry ?"),
                   QStringLiteral("*"), QStringLiteral("YN"), 2, true)
                .toBool();
        if (!retry) {
            log(QStringLiteral("Renaming the application folder FAILED"));
            ok = false;
            break;
        }
    }
    // The animation was stopped before each question box, so it has to be started again once the
    // lock is taken.
    if (ok && ODIALOG)
        ODIALOG->GIF_START();
    // A staging folder left by a run that was stopped is gone first.
    if (ok)
        dropStaging();
    if (ok)
        ok = DETECT_PROGRAM_DOWNLOAD();
    if (ok)
        ok = DETECT_PROGRAM_EXTRACTFILES();
    if (ok) {
        // The comparison reads the installer version out of the staged folder, so it can only come
        // after the program archive has been unpacked there.
        if (DETECT_INSTALLER_MUST_UPDATE()) {
            ok = DETECT_INSTALLER_DOWNLOAD();
            if (ok)
                ok = DETECT_INSTALLER_EXTRACTFILES();
        } else if (ODIALOG) {
            // The second argument marks the installer as up to date: both rows turn to done and
            // name the installed version instead of a file.
            ODIALOG->UPDATE_STEP_INSTALLER_DOWNLOAD(1, true);
            ODIALOG->UPDATE_STEP_INSTALLER_EXTRACT(1, true);
        }
    }
    // The database is backed up before any script; the new build is seen by
    // nobody before its scripts have run.
    const bool schema = AppSettings.sqlStorage && NVERSION_UPDATE != NVERSION_CURRENT;
    // The flag schema is true only with SQL storage and a changed version number. Installing the
    // same version again, for example 120 over 120, therefore replaces the program files without a
    // backup and without scripts.
    if (ok && schema)
        ok = DETECT_BACKUPDATABASE();
    if (ok && schema) {
        if (ODIALOG) {
            ODIALOG->GIF_STOP();
            ODIALOG->UPDATE_STEP_SCRIPTS(0);
        }
        ok = DETECT_SCRIPTS_RUNAUTOUPDATE();
        // The states passed to the step rows are -1 for not started, 0 for running, 1 for done and
        // 2 for failed.
        report(&DLGONLINEUPDATE::UPDATE_STEP_SCRIPTS, ok ? 1 : 2);
    }
    if (ok)
        ok = DETECT_SWAP();
    // Only a failed run removes the staging folder. After a swap that name may still hold the
    // previous build, when renaming it to the old folder did not work, and removing it would lose
    // that build.
    if (!ok)
        dropStaging();
    return ok;
}

// The test keeps an unset folder name from reaching removeTree.
void VELTOONLINEUPDATE::dropStaging() {
    if (!CWORKINGFOLDER_UPDATING.isEmpty())
        filetree::removeTree(withoutSlash(CWORKINGFOLDER_UPDATING));
}

// Shared by download(), when the manifest is refused before the archive is fetched, and by
// verifyAndUnpack(), when the files on the disk do not pass. It shows the box and writes the log
// line, so callers only have to return failure.
void VELTOONLINEUPDATE::refuseSigned(const QString& path, bool installer, const QString& reason) {
    detectBox((installer ? updateText("Το άνοιγμα του installer zip αρχείου ", "Opening installer zip file ")
                         : updateText("Το άνοιγμα του update zip αρχείου ", "Opening update zip file ")) +
                  path + updateText(" απέτυχε", " failed") + kUpdateCrLf + kUpdateCrLf +
                  updateText("Το αρχείο δεν φέρει έγκυρη υπογραφή του κατασκευαστή ή έχει αλλοιωθεί: ",
                             "The file does not carry a valid signature of the maker or has been altered: ") +
                  reason,
              "*", updateText("Προσοχή", "Warning"));
    log((installer ? QStringLiteral("Verifying installer zip file ") : QStringLiteral("Verifying update zip file ")) +
        path + QStringLiteral(" FAILED: ") + reason);
}

// Fetches one archive with its manifest and signature into the update folder. The caller must have
// connected OFTP already and disconnects it afterwards. A build of -1 is passed for the installer,
// which has no program version number to compare. The two strings error and refusal keep a failed
// transfer apart from a manifest that did not pass, because each gets its own message.
bool VELTOONLINEUPDATE::download(const QString& file, int build, bool installer) {
    // The signed manifest first: only a manifest the maker signed for this
    // archive lets the archive come, and no more of it than the manifest's size.
    const QString archive = CUPDATEFOLDERPATH + file;
    const QString manifestName = file + QLatin1String(updatepackage::kManifestSuffix);
    const QString signatureName = file + QLatin1String(updatepackage::kSignatureSuffix);
    // Copies from an earlier run go first, so the callers' later test that the file exists can
    // only be met by a file fetched now.
    for (const QString& name : {file, manifestName, signatureName})
        QFile::remove(CUPDATEFOLDERPATH + name);
    bool result = true;
    QString error;
    QString refusal;
    if (ODIALOG)
        ODIALOG->SHOWHIDEPROGRESS(true);
    QByteArray manifest;
    QByteArray signature;
    // The manifest and the signature arrive before anything has been verified, so their size is
    // held to a fixed limit of their own.
    OFTP->maxDownloadBytes = updatepackage::kMaxManifestBytes;
    result = OFTP->FTPDOWNLOADFILE_TOVARIABLE(manifestName, CFTPFOLDER, manifest) &&
             OFTP->FTPDOWNLOADFILE_TOVARIABLE(signatureName, CFTPFOLDER, signature);
    if (!result) {
        error = OFTP->GETERRORINFO();
    } else {
        const QByteArray key = VELTOGETSTRREGISTRYVALUE(QString::fromLatin1(UPDATE_PUBLIC_KEY_VALUE)).toUtf8();
        const std::optional<updatepackage::Manifest> checked =
            updatepackage::verifyManifest(manifest, signature, key, file, build, &refusal);
        result = checked.has_value();
        if (result) {
            // From here the limit is the size stated in the verified manifest: if it says 5000000,
            // the transfer may bring no more than 5000000 bytes.
            OFTP->maxDownloadBytes = checked->size;
            // The archive comes first, and the two small files are written beside it only when it
            // has arrived. verifyAndUnpack() reads them back from the disk, so a failure to write
            // either one fails the whole download.
            result = OFTP->FTPDOWNLOADFILE(file, CFTPFOLDER, CUPDATEFOLDERPATH) &&
                     writeFile(CUPDATEFOLDERPATH + manifestName, manifest) &&
                     writeFile(CUPDATEFOLDERPATH + signatureName, signature);
            if (!result)
                error = OFTP->GETERRORINFO();
        }
    }
    // OFTP outlives this call, so the limit of this archive is taken off before another transfer
    // uses the same object.
    OFTP->maxDownloadBytes = -1;
    if (ODIALOG)
        ODIALOG->SHOWHIDEPROGRESS(false);
    // The dialog's break button clears GLCONTINUE. The flag is turned into LUSERBREAK here and
    // then set again, otherwise the next download would start out as interrupted.
    LUSERBREAK = !GLCONTINUE;
    GLCONTINUE = true;
    // Nothing half-fetched stays behind.
    if (!result)
        for (const QString& name : {file, manifestName, signatureName})
            QFile::remove(CUPDATEFOLDERPATH + name);
    const QString what = installer ? QStringLiteral("Downloading installer file ") : QStringLiteral("Downloading file ");
    // The order decides what the user is told: a break by the user comes before a refused
    // manifest, and that before a plain transfer error. A break that came too late to stop a
    // successful download shows no message.
    if (!result && LUSERBREAK) {
        log(what + file + QStringLiteral(" interrupted by the user "));
        detectBox(installer ? updateText("Το κατέβασμα του installer ", "Downloading installer ") + file +
                                  updateText(" διακόπηκε από τον χρήστη", " interrupted by the user")
                            : updateText("Το κατέβασμα της αναβάθμισης ", "Downloading update ") + file +
                                  updateText(" διακόπηκε από τον χρήστη", " interrupted by the user"),
                  "!");
    } else if (!result && !refusal.isEmpty()) {
        refuseSigned(archive, installer, refusal);
    } else if (!result) {
        log(what + file + QStringLiteral(" FAILED"));
        log(error.trimmed());
        detectBox((installer ? updateText("Το κατέβασμα του installer ", "Downloading installer ") + file +
                                   updateText(" απέτυχε", " failed")
                             : updateText("Το κατέβασμα της αναβάθμισης ", "Downloading update ") + file +
                                   updateText(" απέτυχε", " failed")) +
                      kUpdateCrLf + error,
                  "*");
    }
    return result;
}

// The name is tested before any connection is made, so a name that is not plain ends the step
// without touching the server. The row shows 0 at the start and then 1 or 2.
bool VELTOONLINEUPDATE::DETECT_PROGRAM_DOWNLOAD() {
    const QString file = CDOWNLOADPROGRAMFILE;
    report(&DLGONLINEUPDATE::UPDATE_STEP_PROGRAM_DOWNLOAD, 0);
    bool result = updatepackage::safeName(file) && FTP_CONNECT();
    if (result)
        result = download(file, NVERSION_UPDATE, false);
    FTP_DISCONNECT();
    report(&DLGONLINEUPDATE::UPDATE_STEP_PROGRAM_DOWNLOAD, result ? 1 : 2);
    // A transfer that reported success still counts only when the file is really in the folder.
    if (result && !QFileInfo::exists(CUPDATEFOLDERPATH + file)) {
        result = false;
        detectBox(updateText("Το αρχείο της αναβάθμισης ", "Update file ") + file +
                      updateText(" δεν βρέθηκε στο folder ", " does not exist in folder ") + CUPDATEFOLDERPATH,
                  "*");
    }
    return result;
}

// Checks the archive again from the disk, right before it is unpacked, instead of relying on the
// check made during the download. Both archives unpack into the same staging folder: the program
// first, then the installer files on top of it. Nothing is unpacked when the check fails.
bool VELTOONLINEUPDATE::verifyAndUnpack(const QString& file, int build, bool installer) {
    const QString path = CUPDATEFOLDERPATH + file;
    // Reads at most 65536 bytes (1 << 16), which bounds the memory used for the manifest and the
    // signature. A file that cannot be opened gives an empty array, which then goes into the
    // verification like any other content.
    const auto readAll = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.read(1 << 16) : QByteArray();
    };
    QString reason;
    const QByteArray key = VELTOGETSTRREGISTRYVALUE(QString::fromLatin1(UPDATE_PUBLIC_KEY_VALUE)).toUtf8();
    bool ok = updatepackage::verifyArchive(path, readAll(path + QLatin1String(updatepackage::kManifestSuffix)),
                                           readAll(path + QLatin1String(updatepackage::kSignatureSuffix)), key,
                                           file, build, &reason);
    if (!ok) {
        refuseSigned(path, installer, reason);
        return false;
    }
    // Whether the build is complete is asked only after unpacking succeeded, and only for the
    // program archive. The installer archive holds just the installer, so the test for a whole
    // build does not apply to it.
    ok = updatepackage::unpack(path, CWORKINGFOLDER_UPDATING, &reason) &&
         (installer || updatepackage::stagedBuildComplete(CWORKINGFOLDER_UPDATING, CEXEFILENAME, &reason));
    if (!ok) {
        detectBox((installer ? updateText("Το extract του περιεχόμενου του installer zip αρχείου ",
                                          "Extracting installer zip file ")
                             : updateText("Το extract του περιεχόμενου του update zip αρχείου ",
                                          "Extracting update zip file ")) +
                      path + updateText(" απέτυχε", " failed") + kUpdateCrLf + kUpdateCrLf + reason,
                  "*", updateText("Προσοχή", "Warning"));
        log((installer ? QStringLiteral("Extracting installer zip file ") : QStringLiteral("Extracting update zip file ")) +
            path + QStringLiteral(" FAILED"));
    }
    return ok;
}

bool VELTOONLINEUPDATE::DETECT_PROGRAM_EXTRACTFILES() {
    report(&DLGONLINEUPDATE::UPDATE_STEP_PROGRAM_EXTRACT, 0);
    const bool ok = verifyAndUnpack(CDOWNLOADPROGRAMFILE, NVERSION_UPDATE, false);
    report(&DLGONLINEUPDATE::UPDATE_STEP_PROGRAM_EXTRACT, ok ? 1 : 2);
    return ok;
}

// Compares the installer version of the running program folder with that of the staged build, and
// prepares the download name when they differ. If the program folder states no version, the
// default from the registry stands in for the comparison.
bool VELTOONLINEUPDATE::DETECT_INSTALLER_MUST_UPDATE() {
    CINSTALLERVEROLD = updatepackage::installerVersion(CWORKINGFOLDER);
    CINSTALLERVERNEW = updatepackage::installerVersion(CWORKINGFOLDER_UPDATING);
    const QString old = CINSTALLERVEROLD.isEmpty()
                            ? VELTOGETSTRREGISTRYVALUE(QString::fromLatin1(UPDATE_DEFAULT_INSTALLER_VALUE)).trimmed()
                            : CINSTALLERVEROLD;
    // Letter case does not count, so "Inst7a" and "INST7A" are equal and nothing is fetched. A
    // staged build that names no installer needs none. Any other difference leads to a download,
    // also when the new text would sort lower, because the versions are compared as text and not
    // by rank.
    if (CINSTALLERVERNEW.isEmpty() || old.toUpper() == CINSTALLERVERNEW.toUpper())
        return false;
    // The file name is the version text with .Zip behind it, so "Inst8" asks for "Inst8.Zip".
    CDOWNLOADINSTALLERFILE = CINSTALLERVERNEW + QStringLiteral(".Zip");
    return true;
}

// Differs from the program download in that the server is first asked whether the file is there.
// The flag found records that answer separately from result, so a missing file and a failed
// transfer get different messages.
bool VELTOONLINEUPDATE::DETECT_INSTALLER_DOWNLOAD() {
    const QString file = CDOWNLOADINSTALLERFILE;
    report(&DLGONLINEUPDATE::UPDATE_STEP_INSTALLER_DOWNLOAD, 0, false);
    bool result = false;
    bool found = false;
    // The installer's name comes from the new build: it must be a plain name.
    if (updatepackage::safeName(file) && FTP_CONNECT()) {
        // The listing is asked for the exact file path, and exactly one entry counts as found.
        found = OFTP->FTPGETFILESLIST(CFTPFOLDER + file).size() == 1;
        if (!found)
            log(QStringLiteral("Installer file ") + file + QStringLiteral(" NOT FOUND on FTP server"));
        else
            result = download(file, -1, true);
    }
    if (!found)
        detectBox(updateText("Το αρχείο του installer ", "Installer file ") + file +
                      updateText(" δεν βρέθηκε στον FTP server", " does not exist of FTP server"),
                  "*");
    FTP_DISCONNECT();
    if (result && !QFileInfo::exists(CUPDATEFOLDERPATH + file)) {
        result = false;
        detectBox(updateText("Το αρχείο του installer ", "Installer file ") + file +
                      updateText(" δεν βρέθηκε στο folder ", " does not exist in folder ") + CUPDATEFOLDERPATH,
                  "*");
    }
    report(&DLGONLINEUPDATE::UPDATE_STEP_INSTALLER_DOWNLOAD, result ? 1 : 2, false);
    return result;
}

// Must run after the program archive was unpacked, since it adds its files to the same staging
// folder.
bool VELTOONLINEUPDATE::DETECT_INSTALLER_EXTRACTFILES() {
    report(&DLGONLINEUPDATE::UPDATE_STEP_INSTALLER_EXTRACT, 0, false);
    const bool ok = verifyAndUnpack(CDOWNLOADINSTALLERFILE, -1, true);
    report(&DLGONLINEUPDATE::UPDATE_STEP_INSTALLER_EXTRACT, ok ? 1 : 2, false);
    return ok;
}

// With versions 5.1 and 5.2 at 14:07 the name continues after the database part with
// _UPD_5.1_TO_5.2_, then the day in eight digits, then _1407.Bak. The time has minute precision,
// so two calls within one minute build the same name; the caller passes it through
// freeBackupFileName.
QString VELTOONLINEUPDATE::DETECT_BACKUPDATABASE_CREATE_FILENAME() const {
    const QDateTime now = practiceNow();
    return backupNameOfDatabase(AppSqlDatabaseName) + QStringLiteral("_UPD_") + CVERSION_CURRENT +
           QStringLiteral("_TO_") + CVERSION_UPDATE + QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMdd")) +
           QLatin1Char('_') + now.toString(QStringLiteral("hhmm")) + QStringLiteral(".Bak");
}

// Takes the backup that must exist before the scripts run. The folder is the stored one or, if
// none is stored, the one the user picks. Every way of not getting a backup, namely a cancelled
// dialog, no connection or a failed backup, returns false and ends the update.
bool VELTOONLINEUPDATE::DETECT_BACKUPDATABASE() {
    report(&DLGONLINEUPDATE::UPDATE_STEP_BACKUP, 0);
    odbc::Connection* connection = appSqlConnection();
    QString folder = backupfolder::stored();
    const QString name = DETECT_BACKUPDATABASE_CREATE_FILENAME();
    bool fromDialog = false;
    if (folder.isEmpty()) {
        DDGETBACKUPPATH dialog(GOMAINWINDOW, {backupfolder::current(), name, false});
        dialog.SETFROMONLINEUPDATE();
        runModal(dialog);
        if (!dialog.LOKPRESSED) {
            // Without a backup no script runs: the update stops here.
            LUSERBREAK = true;
            log(QStringLiteral("SQL Backup cancelled by the user"));
            report(&DLGONLINEUPDATE::UPDATE_STEP_BACKUP, 2);
            return false;
        }
        folder = dialog.CPATH;
        fromDialog = true;
    }
    // The dialog or the stored setting may give the folder without its slash, and the path is
    // built by plain joining.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path = folder + freeBackupFileName(folder, name);
    // This text stays in place only when there is no connection, because takeDatabaseBackup is
    // then not called and cannot put its own reason there.
    QString reason = QStringLiteral("no database connection");
    BackupRecord record = newBackupRecord(connection, path, QStringLiteral("Online Update Backup"));
    std::optional<BackupJournal> journal;
    // The journal is created before the backup starts, so it already exists while the backup is
    // being written. Without a connection it stays empty and must not be dereferenced.
    if (connection)
        journal.emplace(*connection, record);
    const bool ok = connection && takeDatabaseBackup(*connection, path, &reason);
    if (ok) {
        // The dialog's backup row reads this member, so it has to be set before the row is
        // reported as done.
        CSQLBACKUPFILE = path;
        record.finish = practiceNow();
        // The size is read from this computer's view of the path; QFileInfo gives 0 for a file it
        // cannot find.
        record.sizeBytes = QFileInfo(path).size();
        QString error;
        // The journal is sure to exist here, since ok implies a connection. It receives true
        // exactly when the finished backup could not be recorded; that does not turn the backup
        // into a failure.
        journal->leaveForNextStart(!recordBackup(*connection, record, &error));
    }
    log((ok ? QStringLiteral("SQL Backup File : ") : QStringLiteral("SQL Backup File FAILED : ")) + path);
    report(&DLGONLINEUPDATE::UPDATE_STEP_BACKUP, ok ? 1 : 2);
    // Only a user who has just chosen the folder gets this notice; a backup into the stored folder
    // goes on without a stop.
    if (ok && fromDialog) {
        MSGBOX(QStringLiteral("Ολοκλήρωση Backup βάσης δεδομένων."),
               QStringLiteral("Δημιουργήθηκε backup της βάσης δεδομένων στο : ") + CR + path.trimmed() + CR + CR +
                   QStringLiteral("Συνιστούμε να φυλάξετε άμεσα σε ένα εναλλακτικό μέσο αποθήκευσης το παραπάνω ") +
                   QStringLiteral(" αρχείο backup, για να είναι ασφαλή τα δεδομένα σας. ") + CR + CR +
                   QStringLiteral("Προσοχή! Τα αρχεία backup που δημιουργούνται από αυτή την διαδικασία ") +
                   QStringLiteral("ΔΕΝ ΔΙΑΓΡΑΦΟΝΤΑΙ ΑΥΤΟΜΑΤΑ. Σε μεγάλες βάσεις δεδομένων αυτό ενδέχεται ") +
                   QStringLiteral("να δημιουργήσει πρόβλημα με τον ελεύθερο χώρο του αντίστοιχου δίσκου ") +
                   QStringLiteral("του Server. Συνιστούμε να ελέγχετε τον διαθέσιμο χώρο στον δίσκο και ") +
                   QStringLiteral("να διαγράφετε παλιότερα αρχεία Backup."),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
    }
    if (!ok) {
        if (ODIALOG)
            ODIALOG->GIF_STOP();
        // A failed backup stops the update: no script runs without one.
        MSGBOX(QStringLiteral("Προσοχή! Πρόβλημα κατά τη λήψη του Backup."),
               QStringLiteral("Απέτυχε το  backup της βάσης δεδομένων στο : ") + path.trimmed() + kUpdateCrLf +
                   kUpdateCrLf + QStringLiteral("Είτε ο φάκελος ") + folder +
                   QStringLiteral(" δεν είναι υπαρκτός ή δεν επιτρέπει εγγραφή, ") +
                   QStringLiteral("είτε δημιουργήθηκε άλλο τεχνικό πρόβλημα και δεν έγινε backup στον φάκελο αυτό. ") +
                   kUpdateCrLf + kUpdateCrLf + reason + kUpdateCrLf + kUpdateCrLf +
                   QStringLiteral("Η αναβάθμιση σταματά: η βάση δεδομένων και το πρόγραμμα μένουν ως ήταν."),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
    } else if (ODIALOG) {
        ODIALOG->GIF_START();
    }
    return ok;
}

// Returns before anything in the database is touched when there is no connection or the staged
// build has no script folder for this kind of database.
bool VELTOONLINEUPDATE::DETECT_SCRIPTS_RUNAUTOUPDATE() {
    // The new build's own scripts, verified with its archive, upgrade the
    // database; the program's scripts are back in place afterwards.
    const QString scripts = CWORKINGFOLDER_UPDATING + CSCRIPTSFOLDER;
    odbc::Connection* connection = appSqlConnection();
    const QString dialect = connection ? SqlDialect::forConnection(*connection).name().toLower() : QString();
    // The scripts lie in one subfolder per dialect, named in lower case: a dialect called "ABC" is
    // looked up as "abc" under the scripts folder.
    if (dialect.isEmpty() || !QFileInfo(scripts + QLatin1Char('/') + dialect).isDir()) {
        detectBox(updateText("Η νέα έκδοση δεν περιέχει τα SQL scripts της βάσης δεδομένων (",
                             "The new version does not carry the SQL scripts of the database (") +
                      scripts + QLatin1Char('/') + dialect + QLatin1Char(')'),
                  "*");
        log(QStringLiteral("SQL Scripts NOT FOUND in the update : ") + scripts);
        return false;
    }
    // Set only when the scripts are about to run, so the earlier return leaves it as it was.
    LROLLBACKPOINT = true;
    // The root is changed just for this one call and reset before the result is looked at, so
    // success and failure leave it in the same state.
    SchemaScripts::setRoot(scripts);
    const bool ok = VELTOSQLCHECKAUTOUPDATE(applicationControl(), CVERSION_UPDATE);
    SchemaScripts::setRoot(QString());
    log(ok ? QStringLiteral("SQL Scripts executed") : QStringLiteral("SQL Scripts FAILED"));
    return ok;
}

// Puts the staged build under the program folder's name. It relies on the lock that DETECT_UPDATE
// holds and on the scripts having run already. The three names lose their slash because whole
// folders are moved here, not files inside them.
bool VELTOONLINEUPDATE::DETECT_SWAP() {
    const QString program = withoutSlash(CWORKINGFOLDER);
    const QString staged = withoutSlash(CWORKINGFOLDER_UPDATING);
    const QString old = withoutSlash(CWORKINGFOLDER_OLD);
    // The new build is written to the disk before it takes the folder's name.
    folderswap::syncTree(staged);
    // The staged folder will become the program folder, so it takes over that folder's permissions
    // before the exchange. This covers the folder itself, not the entries in it.
    QFile::setPermissions(staged, QFile::permissions(program));
    stepwatch::reached("update-swap");
    QString reason;
    // The two folders trade names: after success the program name leads to the new build and the
    // staged name to the previous one. That is why the rename below moves staged, and not program,
    // to the old name.
    if (!folderswap::exchange(staged, program, &reason)) {
        detectBox(updateText("Η αντικατάσταση του folder της εφαρμογής ", "Replacing the application folder ") +
                      CWORKINGFOLDER + updateText(" απέτυχε: ", " failed: ") + reason,
                  "*");
        log(QStringLiteral("Replacing the application folder FAILED : ") + reason);
        return false;
    }
    stepwatch::reached("update-swapped");
    // The previous build stays beside the new one.
    filetree::removeTree(old);
    // QDir::rename does not replace an existing target, so the older kept build had to be removed
    // first, and only one previous build is kept. A failed rename is merely logged: the new build
    // is already in place, and the update still counts as done.
    if (!QDir().rename(staged, old))
        log(QStringLiteral("The previous version stays in : ") + CWORKINGFOLDER_UPDATING);
    else
        log(QStringLiteral("The previous version is kept in : ") + CWORKINGFOLDER_OLD);
    return true;
}
