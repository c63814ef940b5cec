// Window classes whose toolbar is one of the program's toolbars: every menu
// command is offered to the toolbar first (its command table, drop-down menus
// and context menus), and the window keeps the toolbar as its menu-bar
// toolbar while that carries a menu-bar band. No window of this edition
// derives from them. The data-window form is SETOPDATAWINDOW
// (framework/RebarDataWindow.h).
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include "menus/menu/RebarToolbar.h"
#include "menus/menu/VeltoToolbarBase.h"

class QToolBar;

// What both window forms keep of their toolbar.
class RebarToolbarLink {
public:
    // Takes the toolbar; it becomes the menu-bar toolbar when it has a menu bar.
    void setTOOLBAR(VELTOTOOLBARBASE* toolbar);
    VELTOTOOLBARBASE* TOOLBAR() const { return m_toolbar; }
    // Any other toolbar, or one without menu-bar band, clears it.
    void setMENUBAR(SETOOLBAR* toolbar);
    SETOOLBAR* OMENUBAR() const { return m_menuBar; }
    // True when the toolbar knew the command's name and sent it to `window`.
    bool offer(int commandId, QObject* window) const;

private:
    QPointer<VELTOTOOLBARBASE> m_toolbar;
    QPointer<SETOOLBAR> m_menuBar;
};

class SETOPAPPWINDOW : public QMainWindow, public RebarCommandWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    // Takes the toolbar (shows its band on this window).
    void setTOOLBAR(VELTOTOOLBARBASE* toolbar);
    VELTOTOOLBARBASE* TOOLBAR() const { return m_link.TOOLBAR(); }
    // A command of the window's menu: true when the toolbar knew its name and
    // sent it; false leaves it to the window.
    bool PREMENUCOMMAND(int commandId) override;
    void setMENUBAR(SETOOLBAR* toolbar) override { m_link.setMENUBAR(toolbar); }
    // The toolbar while it carries a menu-bar band (null otherwise).
    SETOOLBAR* OMENUBAR() const { return m_link.OMENUBAR(); }

private:
    RebarToolbarLink m_link;
};

// The toolbar background picture of the program's resources (795 x 24).
class TBBACKGROUND : public QPixmap {
public:
    TBBACKGROUND();
};
