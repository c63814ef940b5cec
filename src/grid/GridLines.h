// The lines between a table's cells, painted as one-pixel fills. The table
// view draws each line through its pen, pixel by pixel, whenever any row is
// painted again (under a window that closes over a list, a whole viewport of
// lines); the same pixels as fills are one span for each line across.
#pragma once

#include <QColor>

class QPainter;
class QRegion;
class QTableView;

class GridLines {
public:
    // Takes over the lines of `view` (left to right, solid, as shown): the
    // view is told to draw its lines with no pen and keeps the room for them.
    static void takeOver(QTableView& view);
    // The lines of `view` in the rects of `region` of its viewport, where the
    // view draws them: at the bottom of each row and the right of each
    // column, no further than the last row and the last column.
    static void paint(const QTableView& view, QPainter& painter, const QRegion& region, const QColor& colour);
};
