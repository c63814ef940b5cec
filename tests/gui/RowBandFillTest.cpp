// A rectangle filled band by band shows the same pixels as one fill, at every
// height around a band's edge and wherever the rectangle starts.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

#include "gui/RowBandFill.h"

namespace {

QImage filled(const QRect& rect, const QBrush& brush, bool inBands)
{
    QImage image(200, 260, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (inBands)
        fillInRowBands(painter, rect, brush);
    else
        painter.fillRect(rect, brush);
    return image;
}

} // namespace

TEST(RowBandFill, SamePixelsAsOneFill)
{
    for (const int height : {1, 63, 64, 65, 129, 180, 250}) {
        for (const int top : {0, 7}) {
            const QRect rect(3, top, 190, height);
            QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
            gradient.setColorAt(0, QColor(7, 9, 10));
            gradient.setColorAt(1, QColor(6, 172, 213));
            const QBrush translucent(QColor(0, 0, 0, 60));
            for (const QBrush& brush : {QBrush(gradient), translucent})
                EXPECT_EQ(filled(rect, brush, true), filled(rect, brush, false))
                    << "height " << height << ", top " << top << ", brush style " << int(brush.style());
        }
    }
}
