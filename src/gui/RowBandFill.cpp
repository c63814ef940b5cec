#include "gui/RowBandFill.h"

#include <QBrush>
#include <QPainter>
#include <QRect>
#include <algorithm>

namespace {
// Fewer rows than the raster engine shares out among threads.
constexpr int kBandRows = 64;
} // namespace

void fillInRowBands(QPainter& painter, const QRect& rect, const QBrush& brush)
{
    for (int top = rect.top(); top <= rect.bottom(); top += kBandRows)
        painter.fillRect(QRect(rect.left(), top, rect.width(), std::min(kBandRows, rect.bottom() + 1 - top)),
                         brush);
}
