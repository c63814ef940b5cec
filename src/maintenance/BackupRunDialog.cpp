/*
 * Runs a whole backup in one dialog: the database copy, its zip and, if asked for, an upload of
 * that zip. The first showEvent queues RUNBUTTON, which goes through GETSQLBACKUP, ZIPCREATE and
 * CLOUDUPLOAD in this order, as each needs the file made by the one before. Only a failed database
 * copy makes the run fail; a zip or upload that does not succeed is reported and the backup stays.
 * m_running is set for the whole of that work, because events are still handled while the steps
 * wait. m_journal spans the copy and the zip and is released before the upload.
 */
#include "maintenance/StepStateIcon.h"
#include "core/PracticeTime.h"
#include "maintenance/BackupRunDialog.h"

#include <QCloseEvent>
#include <QPointer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <sqlext.h>

#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/SystemFunctions.h"
#include "core/WaitFunctions.h"
#include "gui/CloseBox.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "gsync/GoogleComponents.h"
#include "gsync/GoogleSyncConfig.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/DriveBackupCopy.h"
#include "maintenance/VeltoZip.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/BackupFolder.h"
#include "sql/BackupJournal.h"
#include "sql/ServerWire.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlMaintenance.h"
#include "sql/SqlReconnect.h"
#include "sql/SqlStartup.h"

DLGSQLBACKUP::DLGSQLBACKUP(QWidget* owner, const QVariantList& extra) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("DlgSqlBackup"));
    using DialogResource::control;
    // The index is the step number that setStep takes: 0 for the backup, 1 for the zip, 2 for the
    // upload. Icons, texts and m_states must keep to the same order.
    m_icons[0] = control<QLabel>(this, QStringLiteral("ICON_SQL_BACKUP"));
    m_texts[0] = control<QLabel>(this, QStringLiteral("TEXT_SQL_BACKUP"));
    m_icons[1] = control<QLabel>(this, QStringLiteral("ICON_ZIP_CREATE"));
    m_texts[1] = control<QLabel>(this, QStringLiteral("TEXT_ZIP_CREATE"));
    m_icons[2] = control<QLabel>(this, QStringLiteral("ICON_GOOGLE_UPLOAD"));
    m_texts[2] = control<QLabel>(this, QStringLiteral("TEXT_GOOGLE_UPLOAD"));
    m_progress = control<QProgressBar>(this, QStringLiteral("PROGRESSBARINFO"));
    m_run = control<QPushButton>(this, QStringLiteral("RUNBUTTON"));
    m_cancel = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    connect(m_run, &QPushButton::clicked, this, &DLGSQLBACKUP::RUNBUTTON);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setWindowTitle(QStringLiteral("Backup Database"));

    CBACKUPFILENAME = extra.value(0).toString();
    CGOOGLESYNCAUTHKEY = extra.value(1).toString();
    LCOPYTOCLOUD = extra.value(2).toBool();

    m_drive = new VELTOGOOGLEINTEGRATORDRIVE(googlesync::endpoints(), this);
    m_drive->VELTOGOOGLEINTEGRATORDRIVEINIT();
    // Connected before any upload can start: the progress bar and the flag that CLOUDUPLOAD reads
    // at its end are served by these signals.
    connect(m_drive, &VELTOGOOGLEINTEGRATORDRIVE::Transfer, this, &DLGSQLBACKUP::DRIVETRANSFER);
    connect(m_drive, &VELTOGOOGLEINTEGRATORDRIVE::StartTransfer, this, &DLGSQLBACKUP::DRIVESTARTTRANSFER);
    connect(m_drive, &VELTOGOOGLEINTEGRATORDRIVE::EndTransfer, this, &DLGSQLBACKUP::DRIVEENDTRANSFER);
    m_progress->hide();
    // The run starts by itself from showEvent, so the button is not needed to begin it.
    m_run->hide();
    // Without a cloud copy the run shows two steps.
    m_icons[2]->setVisible(LCOPYTOCLOUD);
    m_texts[2]->setVisible(LCOPYTOCLOUD);
    SHOWSTEPS();
}

DLGSQLBACKUP::~DLGSQLBACKUP() = default;

void DLGSQLBACKUP::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown again; the flag keeps that from starting a
    // second backup.
    if (!m_started) {
        m_started = true;
        // Queued instead of called, so that showing the dialog is finished before the long work
        // begins.
        QTimer::singleShot(0, this, &DLGSQLBACKUP::RUNBUTTON);
    }
}

void DLGSQLBACKUP::closeEvent(QCloseEvent* event)
{
    // The steps keep the event loop turning, so a close request can arrive in the middle of one.
    // It is dropped, as the step still works with this dialog's members.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void DLGSQLBACKUP::setStep(int step, int state)
{
    // Kept whether or not an icon is found for the state.
    m_states[step] = state;
    if (const auto icon = createIcon(stepStateIconClass(state))) // the step icons take no size
        m_icons[step]->setPixmap(icon->icon.pixmap(16, 16));
    // The text is built anew at each change. So the note on a missing zip password, added only for
    // Skipped, is gone again when the step is reset.
    if (step == 0)
        m_texts[0]->setText(greekOrEnglish(QString::fromUtf8("Δημιουργία Sql Backup στο "),
                                           QStringLiteral("Creating Sql Backup in ")) +
                            CBACKUPFILENAME);
    else if (step == 2)
        m_texts[2]->setText(
            greekOrEnglish(QString::fromUtf8("Upload στο Google Drive"), QStringLiteral("Upload to Google Drive")));
    else
        m_texts[1]->setText(greekOrEnglish(QString::fromUtf8("Δημιουργία Συμπιεσμένου αρχείου"),
                                           QStringLiteral("Creating Zip File")) +
                            (state == Skipped ? greekOrEnglish(QString::fromUtf8(": δεν έγινε (χωρίς κωδικό zip)"),
                                                               QStringLiteral(": left out (no zip password)"))
                                              : QString()));
}

void DLGSQLBACKUP::STEPSQLBACKUP(int state)
{
    setStep(0, state);
}

void DLGSQLBACKUP::STEPZIPCREATE(int state)
{
    setStep(1, state);
}

void DLGSQLBACKUP::STEPCLOUDUPLOAD(int state)
{
    setStep(2, state);
}

void DLGSQLBACKUP::SHOWSTEPS()
{
    STEPSQLBACKUP(NotStarted);
    STEPZIPCREATE(NotStarted);
    STEPCLOUDUPLOAD(NotStarted);
}

QString DLGSQLBACKUP::backupFolder() const
{
    return QFileInfo(CBACKUPFILENAME).absolutePath();
}

void DLGSQLBACKUP::RUNBUTTON()
{
    // Handles a second call that comes in through the event loop while the first is still at work.
    if (m_running)
        return;
    m_running = true;
    LDRIVEUPLOADENGAGED = false;
    LDRIVEUPLOADPERCENTFULL = false;
    // The close box and Cancel are taken away together and come back together once the last step
    // has ended, before the closing messages.
    ENABLECLOSEBOX(this, false);
    m_run->hide();
    m_cancel->hide();
    // Puts all steps back to NotStarted, so no state of an earlier run is taken for one of this
    // run.
    SHOWSTEPS();
    VELTOEXECWHILEEVENT();

    bool ok = GETSQLBACKUP();
    if (ok) {
        // The return value is not needed: ZIPCREATE tells the user about a missing zip itself, and
        // `ok` remains the result of the database copy alone.
        ZIPCREATE();
        // The next backup of this workstation proposes the same folder.
        backupfolder::store(backupFolder());
    }
    // Held until here because zipFollows has told the journal of the zip that ZIPCREATE makes; the
    // upload no longer concerns it.
    m_journal.reset();
    // The backup is made and recorded: whatever becomes of its copy, it stays.
    const bool copied = ok && LCOPYTOCLOUD && CLOUDUPLOAD();
    ENABLECLOSEBOX(this, true);
    m_cancel->show();
    m_running = false;
    // LDRIVEUPLOADENGAGED tells the two failures apart. If it is set, the upload was tried and
    // drivebackup words the message; if not, CLOUDUPLOAD stopped for want of a zip and
    // m_driveError already holds the full text.
    if (ok && LCOPYTOCLOUD && !copied) {
        if (LDRIVEUPLOADENGAGED)
            drivebackup::showCopyFailure(m_driveError);
        else
            MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")), m_driveError,
                   QStringLiteral("*"), QStringLiteral("O"), 1, true);
    }
    const QString driveLine =
        copied ? CR + greekOrEnglish(QString::fromUtf8("Αντίγραφο του zip ανέβηκε στο Google Drive, στον φάκελο ") +
                                         drivebackup::kFolder + QLatin1Char('.'),
                                     QStringLiteral("A copy of the zip went up to Google Drive, into the folder ") +
                                         drivebackup::kFolder + QLatin1Char('.'))
               : QString();
    // Shown after a failed zip or upload too, since the backup itself exists. The lines about the
    // zip and the Drive copy appear only when those steps succeeded.
    if (ok)
        MSGBOX(greekOrEnglish(QString::fromUtf8("Πληροφορία"), QStringLiteral("Information")),
               greekOrEnglish(QString::fromUtf8("Το backup της βάσης ολοκληρώθηκε στο αρχείο ") + CBACKUPFILENAME +
                                  (zipSucceeded() ? CR + QString::fromUtf8("και το κρυπτογραφημένο zip του: ") +
                                                        backupZipName(CBACKUPFILENAME)
                                                  : QString()) +
                                  driveLine + CR + CR +
                                  QString::fromUtf8("Συνιστούμε να φυλάξετε αντίγραφο σε άλλο μέσο αποθήκευσης."),
                              QStringLiteral("The database backup was written to the file ") + CBACKUPFILENAME +
                                  (zipSucceeded() ? CR + QStringLiteral("and its encrypted zip: ") +
                                                        backupZipName(CBACKUPFILENAME)
                                                  : QString()) +
                                  driveLine + CR + CR + QStringLiteral("Please keep a copy on another storage medium.")),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
}

bool DLGSQLBACKUP::GETSQLBACKUP()
{
    // A failed backup is offered again (Retry), as other work offers it.
    bool ok = false;
    // Starts as true for the first pass only. backupOnce clears it at once and sets it again just
    // before its last return, after Retry and, where the server was gone, a new connection.
    for (bool again = true; again;)
        ok = backupOnce(&again);
    return ok;
}

bool DLGSQLBACKUP::backupOnce(bool* again)
{
    *again = false;
    STEPSQLBACKUP(Running);
    VELTOEXECWHILEEVENT();
    // Asked for at each attempt, because a reconnect between two attempts may have put another
    // connection in place.
    odbc::Connection* connection = appSqlConnection();
    // Stands as the reason when there is no connection, as takeDatabaseBackup is then not called
    // and sets none.
    QString reason = QStringLiteral("no database connection");
    // Made before the copy, so its start is the time this attempt began. A null connection is
    // allowed and gives the workstation's user.
    BackupRecord record = newBackupRecord(connection, CBACKUPFILENAME, QStringLiteral("Manual Backup"));
    if (connection) {
        // Made before the copy begins; the record has no finish and no size yet.
        m_journal = std::make_unique<BackupJournal>(*connection, record);
        // With a zip password a zip follows the backup.
        if (!archivePassword().isEmpty())
            m_journal->zipFollows(backupZipName(CBACKUPFILENAME));
    }
    bool ok = connection && takeDatabaseBackup(*connection, CBACKUPFILENAME, &reason);
    // A failed attempt takes its journal with it, and a retry makes a new one.
    if (!ok)
        m_journal.reset();
    if (ok) {
        // Finish and size are taken after the file stands under its final name, so the size is
        // that of the finished backup.
        record.finish = practiceNow();
        record.sizeBytes = QFileInfo(CBACKUPFILENAME).size();
        QString error;
        bool recorded = recordBackup(*connection, record, &error);
        // Only a lost connection is worth a second try at recording; with any other error the
        // message below is shown straight away.
        if (!recorded && connection->isLost()) {
            // The server restarted since the last statement: pg_dump reached
            // it on a session of its own, the program's session is gone.
            // Connected again, as other work offers it, the backup is recorded.
            const ReconnectAnswer answer = offerReconnect();
            // `again` is still false, so GETSQLBACKUP's loop ends and no further attempt begins
            // while the program quits.
            if (answer == ReconnectAnswer::EndProgram) {
                sqlQuitProgram();
                return ok;
            }
            // The reconnect may have replaced the connection, so the old pointer must not be used
            // for the second try.
            connection = appSqlConnection();
            recorded = answer == ReconnectAnswer::Reconnected && connection &&
                       recordBackup(*connection, record, &error);
        }
        // Until it is written the next start writes it.
        m_journal->leaveForNextStart(!recorded);
        // The copy itself is good, so `ok` stays true and the step still shows Done; only the
        // missing history entry is reported.
        if (!recorded)
            MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή!"), QStringLiteral("Caution!")),
                   greekOrEnglish(QString::fromUtf8("Το backup έγινε αλλά δεν καταχωρήθηκε στο ιστορικό: "),
                                  QStringLiteral("The backup was taken but not recorded in the history: ")) +
                       error,
                   QStringLiteral("!"), QStringLiteral("O"), 1, true);
    }
    STEPSQLBACKUP(ok ? Done : Failed);
    if (ok)
        return ok;
    // A server that went away, or one the connection refused (no TLS, no
    // proof that it knows the password), is no fault of the folder: the
    // reason says so alone, as the start-up says it.
    const bool serverGone = connection && odbc::firstValue(*connection, QStringLiteral("SELECT 1")).isNull() &&
                            connection->isLost();
    // Judged from the text of the reason, so it works without a connection. The test above instead
    // asks the server, and holds only when the query gives nothing and the connection is marked
    // lost.
    const bool refused = !ServerWire::refusalText(reason).isEmpty();
    // In the remaining cases the folder is named as the likely cause, with the raw reason after it
    // for what the folder does not explain.
    const QString why =
        serverGone || refused
            ? reason
            : greekOrEnglish(QString::fromUtf8("Είτε ο φάκελος ") + backupFolder() +
                                 QString::fromUtf8(" δεν είναι υπαρκτός ή δεν επιτρέπει εγγραφή, "
                                                   "είτε δημιουργήθηκε άλλο τεχνικό πρόβλημα και δεν έγινε "
                                                   "backup στον φάκελο αυτό."),
                             QStringLiteral("Either the folder ") + backupFolder() +
                                 QStringLiteral(" does not exist or cannot be written, or another problem "
                                                "occurred causing the backup failure in this folder.")) +
                  CR + CR + reason;
    const QVariant answer =
        MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή! Πρόβλημα κατά τη λήψη του Backup."),
                              QStringLiteral("Caution! Problem during Backup.")),
               why + CR + CR +
                   greekOrEnglish(QString::fromUtf8("Η «Επανάληψη» δοκιμάζει ξανά το backup· το «Άκυρο» το αφήνει."),
                                  QStringLiteral("\"Retry\" tries the backup again; \"Cancel\" leaves it.")),
               QStringLiteral("!"), QStringLiteral("RC"), 1, true);
    // Anything but Retry counts as Cancel.
    if (answer.toInt() != IDRETRY)
        return ok;
    // After a lost connection the user connects again first, as every other work offers it.
    if (serverGone) {
        // Done before the retry, which would otherwise run into the same lost connection.
        const ReconnectAnswer reconnected = offerReconnect();
        if (reconnected == ReconnectAnswer::EndProgram) {
            sqlQuitProgram();
            return ok;
        }
        // Declining to reconnect ends the attempts just as Cancel does, as `again` is still false.
        if (reconnected != ReconnectAnswer::Reconnected)
            return ok;
    }
    *again = true;
    return ok;
}

bool DLGSQLBACKUP::ZIPCREATE()
{
    STEPZIPCREATE(Running);
    bool usable = false;
    // The new file may still be held for a moment, so it is tested up to ten times with a delay
    // after each failed test; the first success ends the loop.
    for (int attempt = 0; attempt < 10 && !usable; ++attempt) {
        usable = VELTOCANUSEFILE(CBACKUPFILENAME);
        if (!usable)
            VELTODELAYEWE(1);
    }
    QString reason;
    bool zipped = false;
    // Read once, so the password given to the zip and the test for `leftOut` cannot differ.
    const QString password = archivePassword();
    if (usable) {
        // The reports are queued and may be delivered after the dialog is gone. The QPointer is
        // null by then, and the report is dropped.
        const QPointer<DLGSQLBACKUP> self(this);
        zipped = makeBackupZip(
            CBACKUPFILENAME, password,
            [self](const QString& file, int percent) {
                // From the worker thread that writes the zip.
                QMetaObject::invokeMethod(
                    self.data(), [self, file, percent] {
                        // Runs on the dialog's own thread, because widgets may be touched only
                        // there and the zip is written on another.
                        if (self)
                            self->ZIPSTATUS(file, percent, 0);
                    },
                    Qt::QueuedConnection);
            },
            &reason);
        // Hidden here as well as in ZIPSTATUS, as a zip that fails may never report 100 percent.
        m_progress->hide();
    }
    // Needs both conditions: a backup file that stayed unusable is a failure even when no password
    // is set. With a usable file and no password makeBackupZip has returned false, but its reason
    // is not shown, since the note below says the same.
    const bool leftOut = usable && password.isEmpty();
    STEPZIPCREATE(zipped ? Done : leftOut ? Skipped : Failed);
    if (leftOut) {
        // No zip was to be made: a note, not a failure.
        MSGBOX(greekOrEnglish(QString::fromUtf8("Το backup έγινε χωρίς zip"),
                              QStringLiteral("The backup was made without a zip")),
               greekOrEnglish(QString::fromUtf8("Το backup ολοκληρώθηκε κανονικά στον φάκελο ") + backupFolder() +
                                  QString::fromUtf8(". Δεν έγινε zip αρχείο, γιατί δεν έχει οριστεί κωδικός "
                                                    "για τα zip των backup."),
                              QStringLiteral("The backup was completed in the folder ") + backupFolder() +
                                  QStringLiteral(". No zip file was made, as no password is set for the "
                                                 "backup zips.")) +
                   CR + CR + archivePasswordHint(),
               QStringLiteral("i"), QStringLiteral("O"), 1, false);
    } else if (!zipped) {
        // `reason` is empty when the file never became usable, as makeBackupZip was not called;
        // the message then ends without one.
        MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή! Πρόβλημα κατά τη δημιουργία zip αρχείου."),
                              QStringLiteral("Caution! Problem during zip file creation.")),
               greekOrEnglish(QString::fromUtf8("Δεν έγινε η δημιουργία του zip αρχείου στον φάκελο ") +
                                  backupFolder() +
                                  QString::fromUtf8(". Παρόλαυτα το backup ολοκληρώθηκε κανονικά και μπορείτε "
                                                    "να το συμπιέσετε χειροκίνητα."),
                              QStringLiteral("The zip file could not be created in the folder ") + backupFolder() +
                                  QStringLiteral(". The backup itself was completed and may be zipped by hand.")) +
                   (reason.isEmpty() ? QString() : CR + CR + reason),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    }
    // True on every path: the outcome is carried by the step's state and not by this value.
    return true;
}

void DLGSQLBACKUP::ZIPSTATUS(const QString&, int percent, int)
{
    // The report of exactly 1 percent sets up the bar and shows it; one of 100 or more puts it
    // away again.
    if (percent == 1) {
        m_progress->setRange(1, 100);
        m_progress->setValue(0);
        m_progress->show();
    }
    m_progress->setValue(percent);
    if (percent >= 100)
        m_progress->hide();
}

bool DLGSQLBACKUP::CLOUDUPLOAD()
{
    STEPCLOUDUPLOAD(Running);
    // Cleared right before the upload, so a true value at the end can come only from this
    // transfer.
    LDRIVEUPLOADPERCENTFULL = false;
    m_driveError.clear();
    VELTOEXECWHILEEVENT();
    // Only the encrypted zip goes to Drive: without it nothing is sent.
    if (!zipSucceeded()) {
        m_driveError = greekOrEnglish(
            QString::fromUtf8("Δεν στάλθηκε τίποτα στο Google Drive: εκεί ανεβαίνει μόνο το κρυπτογραφημένο zip του "
                              "backup, που δεν έγινε. Το backup ολοκληρώθηκε κανονικά στο αρχείο ") +
                CBACKUPFILENAME + QLatin1Char('.'),
            QStringLiteral("Nothing was sent to Google Drive: only the backup's encrypted zip goes up there, and it "
                           "was not made. The backup itself was completed in the file ") +
                CBACKUPFILENAME + QLatin1Char('.'));
        STEPCLOUDUPLOAD(Failed);
        return false;
    }
    // Set only when a zip is there to send; RUNBUTTON chooses its failure message by it.
    LDRIVEUPLOADENGAGED = true;
    const QString id = drivebackup::copyZip(*m_drive, CGOOGLESYNCAUTHKEY, backupZipName(CBACKUPFILENAME), &m_driveError);
    m_progress->hide();
    // Both signs are needed: an id from Drive and a transfer that was seen to reach its full size.
    // An id without the full transfer counts as failed.
    const bool copied = !id.isEmpty() && LDRIVEUPLOADPERCENTFULL;
    STEPCLOUDUPLOAD(copied ? Done : Failed);
    return copied;
}

void DLGSQLBACKUP::DRIVETRANSFER(int direction, qint64, int percent, const QString&)
{
    // followTransfer is given the bar and LNOWTRANSFER; its true is kept in the flag, which later
    // reports do not clear.
    if (drivebackup::followTransfer(m_progress, LNOWTRANSFER, direction, percent))
        LDRIVEUPLOADPERCENTFULL = true;
}

// Nothing is to be done at the start, as DRIVETRANSFER passes the bar on with each report.
void DLGSQLBACKUP::DRIVESTARTTRANSFER(int) {}

void DLGSQLBACKUP::DRIVEENDTRANSFER(int direction)
{
    // Only the end of an upload clears the flag; the end of a transfer in another direction leaves
    // it as it is.
    if (direction == VELTOGOOGLEINTEGRATORDRIVE::kUpload)
        LNOWTRANSFER = false;
}

TOLVARIN_REGISTER_CLASS(DLGSQLBACKUP, QDialog, QWidget)
