/*
 * Lets a window's toolbar answer menu commands before the window does: PREMENUCOMMAND passes the
 * id through the link to COMMANDEVENT, and false comes back when there is no toolbar.
 */
#include "menus/menu/RebarWindows.h"

#include "menus/menu/VeltoToolbarBase.h"

void RebarToolbarLink::setTOOLBAR(VELTOTOOLBARBASE* toolbar) {
    m_toolbar = toolbar;
    setMENUBAR(toolbar);
}

void RebarToolbarLink::setMENUBAR(SETOOLBAR* toolbar) {
    m_menuBar = toolbar && toolbar->HASMENUBAR() ? toolbar : nullptr;
}

bool RebarToolbarLink::offer(int commandId, QObject* window) const {
    return m_toolbar && m_toolbar->COMMANDEVENT(commandId, window);
}

void SETOPAPPWINDOW::setTOOLBAR(VELTOTOOLBARBASE* toolbar) {
    m_link.setTOOLBAR(toolbar);
    // A null toolbar only clears the link; showOn would have no object.
    if (toolbar)
        toolbar->showOn(this);
}

bool SETOPAPPWINDOW::PREMENUCOMMAND(int commandId) {
    return m_link.offer(commandId, this);
}

TBBACKGROUND::TBBACKGROUND() : QPixmap(QStringLiteral(":/toolbar/TBBackground.png")) {}
