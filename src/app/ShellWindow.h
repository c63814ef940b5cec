// The main window: the program's one MDI frame, with the menu shown while no
// child window is active, the status bar (doctor, time, keyboard state) and the
// commands that open the working windows. Closing it ends the program.
#pragma once

#include <QMainWindow>
#include <QPointer>

class APP;
class MdiMenuSwitcher;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class VELTOTOOLBARBASE;

// The open single-instance windows (empty while the window is not open).
inline QPointer<QMdiSubWindow> DWFINDASTHEN_Handle;
inline QPointer<QMdiSubWindow> VAVIZUZEZEZITOLVARIN_Handle;
inline QPointer<QMdiSubWindow> DWPRINTASTHEN_Handle;
inline QPointer<QMdiSubWindow> DWPRINTAJENDA_Handle;
inline QPointer<QMdiSubWindow> DWFINDVALUES_Handle;

class STANDARDSHELLWINDOW : public QMainWindow {
    Q_OBJECT
public:
    explicit STANDARDSHELLWINDOW(APP* owner);
    ~STANDARDSHELLWINDOW() override;

    QMdiArea* mdiArea() const { return m_area; }
    APP* owner() const { return m_app; }

    void CREATEMENUANDSTATUSBAR();
    // Shows the logged-in doctor's name in the status bar item SBIDOCTOR.
    void UPDATESTATUSBARTEXT();
    // The printing device of the window; none is ever assigned.
    QObject* Printer() const { return nullptr; }

    // The status bar fields (for the window's own updates and for tests).
    QLabel* doctorField() const { return m_doctor; }
    QLabel* timeField() const { return m_time; }
    QLabel* keyboardField() const { return m_keyboard; }
    // Refreshes the time and keyboard-state fields (a timer calls it every second).
    void refreshStatusFields();
    // The main toolbar, whose view styles the SHELL_... commands change.
    void setShellToolbar(VELTOTOOLBARBASE* toolbar);
    VELTOTOOLBARBASE* TOOLBAR() const;

public Q_SLOTS:
    // Commands sent by the menus and the toolbar by their event names.
    void FILEEXIT();
    void WINDOWCASCADE();
    void WINDOWTILE();
    void WINDOWICON();
    void CLOSEALLCHILDREN();
    void OPENASTHEN();
    void OPENAJENDA();
    void OPENPRINTASTHEN();
    void OPENPRINTAJENDA();
    void OPENVALUES();
    void OPEN_HF_ACE();
    void OPEN_HF_FARMALL();
    void OPEN_HF_CA();
    void OPEN_HF_DIABIT();
    void OPEN_HF_BANAST();
    void OPEN_HF_DIOURIT();
    void OPEN_HF_DOCTOR();
    void OPEN_HF_STATIN();
    void OPEN_HF_SXIMA();
    void OPEN_HF_FIMPRAT();
    void OPEN_HF_XOLIST();
    void OPEN_HF_DOCCATEG();
    void OPENGENERALSETTINGS();
    // The workstation's document folders (and the path change tool).
    void OPENLOCALSETTINGS();
    void HELPABOUTDIALOG();
    // Help: the version news; items with nothing behind them on this system say so.
    void OPENVERSIONCONTROL();
    void QUICKHELP();
    void FILEPRINTERSETUP();
    // View styles of the main toolbar (its settings popup sends them).
    void SHELL_LARGEICONS();
    void SHELL_TEXTBELLOWICONS();
    void SHELL_TEXTRIGHTICONS();
    void ___CUSTOMIZE();
    // Empties the record-lock table after asking; administrators only.
    void CLEARALLLOCKS();
    // Opens the application's document (a bare file name in the program's
    // folder) with the desktop's program; a missing one is reported.
    void VELTOSHOWPRESENTATION();
    // The remote-support launcher of the online-support menu.
    void OPENONLINESUPPORTMASTER();
    void OPENONLINESUPPORT2();
    void OPENONLINESUPPORT3();
    // The SMS sub-menu (ShellSmsCommands.cpp).
    void OPENSMSSEND();
    void OPENSMSLOG();
    void OPENSMSCOM();
    void OPENSMSHELP();
    void OPENSMSLOGIN();
    void OPENSMSLOGREPORTS();
    void RUNUDP_SMS_LOG();
    void OPENSMSVELTOCHECK();
    void OPENSMSVELTOCLIENTS();

    // The children closed for the program's exit (or a log-out), each asking
    // its close question; false when one stays open (its user answered No).
    bool closeChildrenForExit();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Opens the window of that class once; a second call restores or raises it.
    void openSingle(const QString& className, QPointer<QMdiSubWindow>& handle, bool busyPointer);
    QMdiSubWindow* openChild(const QString& className);
    void openCodeTable(const QString& className);
    // Runs the dialog of that class modally; a class this build lacks says so.
    void runRegisteredDialog(const QString& className);
    APP* m_app;
    QMdiArea* m_area;
    QLabel* m_doctor = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_keyboard = nullptr;
    QTimer* m_clock = nullptr;
    QPointer<VELTOTOOLBARBASE> m_toolbar;
    // Shows the active data window's menu in the menu bar, else the shell's own.
    MdiMenuSwitcher* m_menuSwitcher = nullptr;
    bool m_closing = false;
};

class VELTOSTANDARDSHELLWINDOW : public STANDARDSHELLWINDOW {
    Q_OBJECT
public:
    explicit VELTOSTANDARDSHELLWINDOW(APP* owner);
};
