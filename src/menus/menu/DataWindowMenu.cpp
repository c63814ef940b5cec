/*
 * Decides which menu the shell's menu bar shows: the active child's own menu when it offers one,
 * otherwise the shell's. Sub-window activation and dataWindowMenuChanged both end in
 * MdiMenuSwitcher::update, which works the choice out afresh.
 */
#include "menus/menu/DataWindowMenu.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "menus/menu/VeltoMenu.h"

DataWindowMenuSource* dataWindowOf(QMdiSubWindow* subWindow) {
    if (!subWindow)
        return nullptr;
    // The program's data windows are sub-windows themselves; other windows
    // are held as the sub-window's widget.
    if (auto* self = qobject_cast<DataWindowMenuSource*>(subWindow))
        return self;
    return subWindow->widget() ? qobject_cast<DataWindowMenuSource*>(subWindow->widget()) : nullptr;
}

void dataWindowMenuChanged(QMdiSubWindow* subWindow) {
    QMdiArea* area = subWindow ? subWindow->mdiArea() : nullptr;
    // A window in the background changes nothing on screen; its menu is picked up when it is
    // activated.
    if (!area || area->currentSubWindow() != subWindow)
        return;
    for (MdiMenuSwitcher* switcher : area->window()->findChildren<MdiMenuSwitcher*>())
        if (switcher->area() == area)
            switcher->update();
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
    // Activating a window with the same menu leaves the bar alone. m_shown turns null when its
    // menu is deleted, so the next wanted menu is shown again.
    if (wanted == m_shown || !wanted)
        return;
    m_shown = wanted;
    wanted->SHOWIN(m_shell->menuBar());
}

QMdiArea* MdiMenuSwitcher::area() const {
    return m_area;
}

VELTOMENU* MdiMenuSwitcher::shownMenu() const {
    return m_shown;
}
