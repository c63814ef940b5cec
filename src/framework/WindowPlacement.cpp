/*
 * Places and tests windows against a work area expressed in the same coordinates as the window's
 * geometry(), so the two rectangles can be compared or assigned directly. The percentage sizing is
 * worked out on plain sizes first and moved to the area's origin afterwards. A null window fails
 * the containment test and is ignored by the functions that change a window.
 */
#include "framework/WindowPlacement.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include "gui/WindowGeometry.h"

QRect workAreaOf(const QWidget* window) {
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(window); sub && sub->mdiArea())
        return QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size());
    // A child widget's geometry is relative to its parent, so the parent's own rectangle serves as
    // the area.
    if (window && window->parentWidget() && !window->isWindow())
        return window->parentWidget()->rect();
    QScreen* screen =
        window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // With no screen the rectangle is empty and contains nothing, so the containment test answers
    // false.
    return screen ? screen->availableGeometry() : QRect();
}

bool VELTOISWINDOWTOPINSHELL(int bottomMargin, int height, int areaHeight) {
    // The margin is measured upward from the bottom, so the sum is the height of the top edge. In
    // an area 600 high, 100 + 500 fits and 101 + 500 does not.
    return bottomMargin + height <= areaHeight;
}

bool VELTOISWINDOWTOPINSHELL(int bottomMargin, int height) {
    QMdiArea* area = windowlayout::shellArea();
    const int areaHeight = area ? area->viewport()->height() : workAreaOf(nullptr).height();
    return VELTOISWINDOWTOPINSHELL(bottomMargin, height, areaHeight);
}

bool VELTOISWINDOWINSHELL(const QWidget* window) {
    if (!window)
        return false;
    return workAreaOf(window).contains(window->geometry());
}

QRect percentWindowGeometry(const QSize& area, const QSize& current, int widthPercent,
                            int heightPercent) {
    // In an area 1000 wide, 60 percent is 600. A window already 700 wide stays at 700 and starts
    // at 150.
    const int width = qMax(widthPercent * area.width() / 100, current.width());
    const int height = qMax(heightPercent * area.height() / 100, current.height());
    // Halving rounds toward minus infinity, so a larger window starts before the area.
    return QRect((area.width() - width) >> 1, (area.height() - height) >> 1, width, height);
}

void VELTOSETPERCENTWINDOWSIZE(QWidget* window, int widthPercent, int heightPercent) {
    if (!window)
        return;
    const QRect area = workAreaOf(window);
    // A screen's available area need not start at (0, 0), for instance with a panel at the top,
    // hence the shift.
    window->setGeometry(
        percentWindowGeometry(area.size(), window->size(), widthPercent, heightPercent)
            .translated(area.topLeft()));
}

void VELTOSIMULATEMAXIMIZE(QWidget* window) {
    if (!window)
        return;
    // Leaves the minimized or maximized state before the geometry is set; it also shows a hidden
    // window.
    window->showNormal();
    window->setGeometry(workAreaOf(window));
}

void DISABLEMAXIMIZE(QWidget* window) {
    if (!window)
        return;
    // Must be read before the flag changes, because the change itself hides the window. A window
    // not yet shown stays hidden.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    if (visible)
        window->show(); // changing the frame flags hides a shown window
}
