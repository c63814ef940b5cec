// The backup run (DLGSQLBACKUP): started by itself once shown, it backs the
// database up into the chosen file, packs that file into a zip beside it,
// records the backup in BackupSet and its folder in this workstation's
// settings and, when asked, copies the zip into the user's Google Drive,
// showing each step's state. Every failure is shown as a failure, the
// backup's with Retry. The Drive copy belongs to the editions with Google
// support (in this one it is never asked for); one that did not complete is
// told, and the backup made stays made and recorded.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class BackupJournal;
class QLabel;
class QProgressBar;
class QPushButton;
class VELTOGOOGLEINTEGRATORDRIVE;

class DLGSQLBACKUP : public QDialog {
    Q_OBJECT
public:
    // extra: {full backup file name, Google authorization, copy to the cloud}
    explicit DLGSQLBACKUP(QWidget* owner = nullptr, const QVariantList& extra = {});
    ~DLGSQLBACKUP() override;

    // Skipped: a step left out by the practice's choice (no zip without a zip password).
    enum StepState { NotStarted = -1, Running = 0, Done = 1, Failed = 2, Skipped = 3 };

    QString CBACKUPFILENAME;
    QString CGOOGLESYNCAUTHKEY;
    bool LCOPYTOCLOUD = false;
    // An upload is followed on the progress bar; the upload step spoke to
    // Drive; Drive reported that it holds the whole zip.
    bool LNOWTRANSFER = false;
    bool LDRIVEUPLOADENGAGED = false;
    bool LDRIVEUPLOADPERCENTFULL = false;

    void RUNBUTTON();
    bool GETSQLBACKUP();
    bool ZIPCREATE();
    // The zip into the Drive folder; true when Drive made the file.
    bool CLOUDUPLOAD();
    void STEPSQLBACKUP(int state);
    void STEPZIPCREATE(int state);
    void STEPCLOUDUPLOAD(int state);
    void SHOWSTEPS();
    void ZIPSTATUS(const QString& file, int percent, int third);
    // The Drive component's transfer events.
    void DRIVETRANSFER(int direction, qint64 bytes, int percent, const QString& text);
    void DRIVESTARTTRANSFER(int direction);
    void DRIVEENDTRANSFER(int direction);

    int sqlBackupState() const { return m_states[0]; }
    int zipState() const { return m_states[1]; }
    int cloudState() const { return m_states[2]; }
    bool zipSucceeded() const { return m_states[1] == Done; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // One try of the backup step; `again` when the user chose to try once more.
    bool backupOnce(bool* again);
    void setStep(int step, int state);
    QString backupFolder() const;

    QLabel* m_icons[3] = {};
    QLabel* m_texts[3] = {};
    QProgressBar* m_progress = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_cancel = nullptr;
    VELTOGOOGLEINTEGRATORDRIVE* m_drive = nullptr;
    // Why the Drive copy did not complete.
    QString m_driveError;
    int m_states[3] = {NotStarted, NotStarted, NotStarted};
    bool m_running = false;
    bool m_started = false;
    // The run's note of its work, for a start after it was cut short.
    std::unique_ptr<BackupJournal> m_journal;
};
