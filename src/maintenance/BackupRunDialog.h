// The backup run (DLGSQLBACKUP): started by itself once shown, it backs the
// database up into the chosen file, packs that file into a zip beside it,
// records the backup in BackupSet and its folder in Version, showing each
// step's state. Every failure is shown as a failure, with Retry. The Google Drive copy
// belongs to editions with Google support; in this one it is never asked for.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class BackupJournal;
class QLabel;
class QProgressBar;
class QPushButton;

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

    void RUNBUTTON();
    bool GETSQLBACKUP();
    bool ZIPCREATE();
    void STEPSQLBACKUP(int state);
    void STEPZIPCREATE(int state);
    void SHOWSTEPS();
    void ZIPSTATUS(const QString& file, int percent, int third);

    int sqlBackupState() const { return m_states[0]; }
    int zipState() const { return m_states[1]; }
    bool zipSucceeded() const { return m_states[1] == Done; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // One try of the backup step; `again` when the user chose to try once more.
    bool backupOnce(bool* again);
    void setStep(int step, int state);
    QString backupFolder() const;

    QLabel* m_icons[2] = {};
    QLabel* m_texts[2] = {};
    QProgressBar* m_progress = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_states[2] = {NotStarted, NotStarted};
    bool m_running = false;
    bool m_started = false;
    // The run's note of its work, for a start after it was cut short.
    std::unique_ptr<BackupJournal> m_journal;
};
