/*
 * Paints the cell lines of a table view, clamped to the area its rows and columns fill. takeOver()
 * silences the view's own lines, and paint() then draws them for each rect of the region, first
 * the lines across, then those down. Nothing is stored between calls; positions come from the two
 * headers each time.
 */
#include "grid/GridLines.h"

#include <QHeaderView>
#include <QPainter>
#include <QRegion>
#include <QTableView>
#include <utility>

void GridLines::takeOver(QTableView& view)
{
    // Hiding the grid instead would also give the line's pixel back to the cells.
    view.setGridStyle(Qt::NoPen);
}

void GridLines::paint(const QTableView& view, QPainter& painter, const QRegion& region, const QColor& colour)
{
    const QHeaderView* rows = view.verticalHeader();
    const QHeaderView* columns = view.horizontalHeader();
    if (rows->count() == 0 || columns->count() == 0)
        return;
    // The last pixel of the last row and of the last column (from right to
    // left, the columns end at the left).
    const bool rightToLeft = view.isRightToLeft();
    // With 200 pixels of rows scrolled by 50, the last row ends at viewport pixel 149.
    const int bottomEdge = rows->length() - rows->offset() - 1;
    const int columnsEnd = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    for (QRect dirty : region) {
        dirty.setBottom(qMin(dirty.bottom(), bottomEdge));
        if (rightToLeft)
            dirty.setLeft(qMax(dirty.left(), view.viewport()->width() - columnsEnd));
        else
            dirty.setRight(qMin(dirty.right(), columnsEnd));
        // A rect wholly past the last row or column was turned inside out by the clamping and
        // holds no lines.
        if (!dirty.isValid())
            continue;
        // visualIndexAt() gives -1 where no section lies; the ends of the range then fall back to
        // the first or last section.
        int left = columns->visualIndexAt(dirty.left());
        int right = columns->visualIndexAt(dirty.right());
        if (rightToLeft)
            std::swap(left, right);
        if (left == -1)
            left = 0;
        if (right == -1)
            right = columns->count() - 1;
        int top = rows->visualIndexAt(dirty.top());
        int bottom = rows->visualIndexAt(dirty.bottom());
        if (bottom == -1)
            bottom = rows->count() - 1;
        if (top == -1 || top > bottom)
            continue;
        for (int visual = top; visual <= bottom; ++visual) {
            const int row = rows->logicalIndex(visual);
            if (rows->isSectionHidden(row))
                continue;
            // A row at 40 that is 20 high has its line at 59, inside its own height.
            const int y = view.rowViewportPosition(row) + view.rowHeight(row) - 1;
            painter.fillRect(QRect(dirty.left(), y, dirty.width(), 1), colour);
        }
        for (int visual = left; visual <= right; ++visual) {
            const int column = columns->logicalIndex(visual);
            if (columns->isSectionHidden(column))
                continue;
            const int x = view.columnViewportPosition(column) + (rightToLeft ? 0 : view.columnWidth(column) - 1);
            painter.fillRect(QRect(x, dirty.top(), 1, dirty.height()), colour);
        }
    }
}
