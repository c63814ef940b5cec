/*
 * Gives the standard answers to a grid's events by calling back into the grid, gated by that
 * grid's own flags. The handlers keep no state, so a single shared instance can serve every grid
 * that has no owner among its parents. of() makes that choice by walking up the widget tree.
 */
#include "grid/GridEvents.h"

#include <QApplication>

#include "grid/VeltoBBrowser.h"

bool GridEventOwner::CAPTIONCLICK(VELTOBBROWSER* grid, int modelColumn)
{
    if (grid && grid->LSORT_ENABLE)
        grid->CAPTIONCLICKPROCESS(modelColumn);
    return true;
}

void GridEventOwner::COLUMNMOVE(VELTOBBROWSER* grid, int)
{
    if (grid && grid->LREGISTRYMODE)
        grid->REGISTRYSAVE();
}

void GridEventOwner::COLUMNRESIZE(VELTOBBROWSER* grid, int)
{
    if (!grid)
        return;
    if (grid->LREGISTRYMODE)
        grid->REGISTRYSAVE();
    if (grid->LSORT_ENABLE)
        grid->CAPTIONCLICKREFRESHCAPTION();
}

bool GridEventOwner::SELECTORDOUBLECLICK(VELTOBBROWSER* grid)
{
    // The grid with the focus; with no focus anywhere, the grid clicked.
    QWidget* focus = QApplication::focusWidget();
    // Only the focused widget itself is tested, so an editor inside a grid counts as another
    // control.
    auto* target = focus ? qobject_cast<VELTOBBROWSER*>(focus) : grid;
    if (target && target->LREGISTRYMODE)
        target->REGISTRYRESET();
    return true;
}

bool GridEventOwner::CELLTOOLTIP(VELTOBBROWSER*, GridArea area, QString& tooltip)
{
    if (area == GridArea::Caption)
        tooltip.clear();
    return true;
}

GridEventOwner& GridEventOwner::of(const VELTOBBROWSER* grid)
{
    QWidget* start = grid ? (grid->ownerWindow() ? grid->ownerWindow() : grid->parentWidget()) : nullptr;
    // The owner class is no QObject, so the cross-cast from QWidget needs dynamic_cast; the
    // starting widget is tested too.
    for (QWidget* w = start; w; w = w->parentWidget())
        if (auto* owner = dynamic_cast<GridEventOwner*>(w))
            return *owner;
    static GridEventOwner standard;
    return standard;
}
