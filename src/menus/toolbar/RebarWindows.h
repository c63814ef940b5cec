// Window classes whose toolbar is one of the program's toolbars: every menu
// command is offered to the toolbar first (its command table, drop-down menus
// and popup), and the window knows whether that toolbar carries a menu-bar
// band. No window of this edition derives from them.
#pragma once

#include <QMainWindow>
#include <QPointer>

class QToolBar;
class VELTOTOOLBARBASE;

class SETOPAPPWINDOW : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    // Takes the toolbar (shows its band on this window).
    void setTOOLBAR(VELTOTOOLBARBASE* toolbar);
    VELTOTOOLBARBASE* TOOLBAR() const;
    // A command of the window's menu: true when the toolbar knew its name and
    // sent it; false leaves it to the window.
    bool PREMENUCOMMAND(int commandId);
    // The menu-bar band the toolbar added (null when none).
    QToolBar* OMENUBAR() const;

private:
    QPointer<VELTOTOOLBARBASE> m_toolbar;
};

// The same for a data window (an MDI child).
class SETOPDATAWINDOW : public SETOPAPPWINDOW {
    Q_OBJECT
public:
    using SETOPAPPWINDOW::SETOPAPPWINDOW;
};
