/*
 * Keeps the shell's menu bar in step with the current MDI child. Each activation signal leads to
 * update(), which takes the child's own menu or else the shell's and compares it with m_shown.
 */
#include "menus/program/DataWindowMenu.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "menus/menu/VeltoMenu.h"

DataWindowMenuSource* dataWindowOf(QMdiSubWindow* subWindow) {
    if (!subWindow || !subWindow->widget())
        return nullptr;
    return qobject_cast<DataWindowMenuSource*>(subWindow->widget());
}

MdiMenuSwitcher::MdiMenuSwitcher(QMainWindow* shell, QMdiArea* area, VELTOMENU* shellMenu)
    : QObject(shell), m_shell(shell), m_area(area), m_shellMenu(shellMenu), m_shown(shellMenu) {
    connect(area, &QMdiArea::subWindowActivated, this, &MdiMenuSwitcher::update);
}

void MdiMenuSwitcher::update() {
    VELTOMENU* wanted = m_shellMenu;
    if (m_area)
        if (DataWindowMenuSource* data = dataWindowOf(m_area->currentSubWindow()))
            if (VELTOMENU* menu = data->windowMenu())
                wanted = menu;
    // m_shown starts as the shell menu without a SHOWIN, so the shell menu has to be in the bar
    // already.
    if (wanted == m_shown || !wanted)
        return;
    m_shown = wanted;
    wanted->SHOWIN(m_shell->menuBar());
}

VELTOMENU* MdiMenuSwitcher::shownMenu() const {
    return m_shown;
}
