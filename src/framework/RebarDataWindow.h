// A data window whose toolbar is one of the program's toolbars: every menu
// command is offered to that toolbar first, and the window keeps it as its
// menu-bar toolbar while it carries a menu-bar band. No window of this
// edition derives from it.
#pragma once

#include "framework/VeltoWindow.h"
#include "menus/menu/RebarWindows.h"

class SETOPDATAWINDOW : public VELTOWINDOW, public RebarCommandWindow {
    Q_OBJECT
public:
    using VELTOWINDOW::VELTOWINDOW;

    void setTOOLBAR(VELTOTOOLBARBASE* toolbar) { m_link.setTOOLBAR(toolbar); }
    VELTOTOOLBARBASE* TOOLBAR() const { return m_link.TOOLBAR(); }
    bool PREMENUCOMMAND(int commandId) override { return m_link.offer(commandId, this); }
    void setMENUBAR(SETOOLBAR* toolbar) override { m_link.setMENUBAR(toolbar); }
    SETOOLBAR* OMENUBAR() const { return m_link.OMENUBAR(); }

private:
    RebarToolbarLink m_link;
};
