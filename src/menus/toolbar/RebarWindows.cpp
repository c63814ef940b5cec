/*
 * Ties a main window to one toolbar through a QPointer, so once the toolbar is deleted the getters
 * return null and commands fall through to the window.
 */
#include "menus/toolbar/RebarWindows.h"

#include <QToolBar>

#include "menus/toolbar/VeltoToolbarBase.h"

void SETOPAPPWINDOW::setTOOLBAR(VELTOTOOLBARBASE* toolbar) {
    m_toolbar = toolbar;
    if (toolbar)
        toolbar->showOn(this);
}

VELTOTOOLBARBASE* SETOPAPPWINDOW::TOOLBAR() const {
    return m_toolbar;
}

bool SETOPAPPWINDOW::PREMENUCOMMAND(int commandId) {
    return m_toolbar && m_toolbar->COMMANDEVENT(commandId, this);
}

QToolBar* SETOPAPPWINDOW::OMENUBAR() const {
    if (!m_toolbar)
        return nullptr;
    // Direct children only, so a MENUBAR nested in a child widget is not taken.
    return findChild<QToolBar*>(QStringLiteral("MENUBAR"), Qt::FindDirectChildrenOnly);
}
