// DLGONLINEUPDATE: the window of the online update. Ten step rows (a state
// picture and a text each), a progress bar with its Break button, and a busy
// animation. It owns the update engine and shows what the engine reports;
// it decides nothing about the update. Once shown it starts the run by
// itself (the hidden Run button, clicked through the event queue).
#pragma once

#include <QDialog>
#include <memory>

#include "update/OnlineUpdate.h"

class QLabel;
class QPushButton;
class VELTOANIMATEDGIF;
class VELTOPROGRESSBAR;

class DLGONLINEUPDATE : public QDialog {
    Q_OBJECT
public:
    enum Row {
        InternetCheck, FtpConnectCheck, UpdateAvailable, CopyFiles, DownloadProgram,
        ExtractProgram, DownloadInstaller, ExtractInstaller, Backup, Scripts, RowCount
    };

    // detect: the second stage. `program`: the running program (tests name another).
    DLGONLINEUPDATE(QWidget* owner, bool detect, UpdateProgram program = UpdateProgram::running());
    ~DLGONLINEUPDATE() override;

    // Creates the engine and runs its first operation (ATTEMPT or DETECT),
    // which shows the dialog when there is a run to do. `arguments`: the
    // program's arguments for the detect stage.
    void POSTINIT(const QStringList& arguments = {});
    void SETCAPTIONS();
    void SHOW_ATTEMPT_STEPS();
    void SHOW_DETECT_STEPS();
    void HIDESQLBACKUPANDSCRIPTS();
    void SHOWHIDEPROGRESS(bool show);
    void GIF_START();
    void GIF_STOP();
    // Shows the dialog modally; the run starts as soon as it processes events.
    void SHOW(int showState = 3);
    void ENDWINDOW();
    void RUNBUTTON();
    void BREAKBUTTON();
    void CANCELBUTTON();

    void UPDATE_STEP_INTERNET_CHECK(int state) { setStep(InternetCheck, state); }
    void UPDATE_STEP_FTP_CONNECT_CHECK(int state) { setStep(FtpConnectCheck, state); }
    void UPDATE_STEP_CHECK_FOR_UPDATE(int state) { setStep(UpdateAvailable, state); }
    void UPDATE_STEP_COPY_FILES(int state) { setStep(CopyFiles, state); }
    void UPDATE_STEP_PROGRAM_DOWNLOAD(int state) { setStep(DownloadProgram, state); }
    void UPDATE_STEP_PROGRAM_EXTRACT(int state) { setStep(ExtractProgram, state); }
    void UPDATE_STEP_INSTALLER_DOWNLOAD(int state, bool upToDate) { setStep(DownloadInstaller, state, upToDate); }
    void UPDATE_STEP_INSTALLER_EXTRACT(int state, bool upToDate) { setStep(ExtractInstaller, state, upToDate); }
    void UPDATE_STEP_BACKUP(int state) { setStep(Backup, state); }
    void UPDATE_STEP_SCRIPTS(int state) { setStep(Scripts, state); }
    // The icon class of a state (empty for a state outside -1 to 2).
    static QString UPDATE_STEP_GET_ICON(int state);

    VELTOPROGRESSBAR* ODCPROGRESSBARINFO = nullptr;
    VELTOANIMATEDGIF* ODCGIF = nullptr;
    std::unique_ptr<VELTOONLINEUPDATE> OENGINE;
    bool LDETECT = false;

    // What a row shows now (tests and the screen): its state and whole text.
    int stepState(int row) const { return m_states[row]; }
    QString stepText(int row) const;
    bool running() const { return m_running; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setStep(int row, int state, bool upToDate = false);

    UpdateProgram m_program;
    QString m_baseCaption;
    QLabel* m_icons[RowCount] = {};
    QLabel* m_texts[RowCount] = {};
    QString m_full[RowCount]; // a row's whole text; the screen may show it shortened
    QPushButton* m_run = nullptr;
    QPushButton* m_break = nullptr;
    int m_states[RowCount] = {};
    bool m_running = false;
    bool m_shown = false;
};
