/*
 * While the widget is shown, a timer advances a frame counter and each tick asks for a repaint.
 * Painting turns the counter into a phase between 0 and 1 and hands it to the drawing routine of
 * the widget's kind. The drawings keep nothing between calls, so a picture follows from the kind,
 * the frame and the widget's size alone. The file name lookup stands apart from this loop and can
 * be used before a widget exists.
 */
#include "framework/WaitAnimation.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <cmath>

namespace {
// 24 frames of 70 ms make one round of 1.68 seconds.
constexpr int kFrames = 24;
constexpr int kFrameMs = 70;
} // namespace

WaitAnimation::WaitAnimation(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(120, 36);
}

// *kind is written only on a match, so the result must be tested before *kind is read.
bool WaitAnimation::kindForFile(const QString& fileName, Kind* kind)
{
    if (fileName.compare(u"SEARCH.AVI", Qt::CaseInsensitive) == 0)
        *kind = Kind::Search;
    else if (fileName.compare(u"FILECOPY.AVI", Qt::CaseInsensitive) == 0)
        *kind = Kind::Copy;
    else
        return false;
    return true;
}

void WaitAnimation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The frame is not reset, so a widget shown again goes on from the picture where it stopped.
    m_timer.start(kFrameMs, this);
}

void WaitAnimation::hideEvent(QHideEvent* event)
{
    m_timer.stop(); // nothing is drawn while hidden
    QWidget::hideEvent(event);
}

void WaitAnimation::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    m_frame = (m_frame + 1) % kFrames;
    update();
}

void WaitAnimation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Frame 6 gives 0.25 and frame 23 gives 23/24. The phase never reaches 1, which would draw the
    // same picture as 0 twice in a circling motion.
    const double phase = double(m_frame) / kFrames;
    if (m_kind == Kind::Search)
        paintSearch(painter, phase);
    else
        paintCopy(painter, phase);
}

// A page with lines of text; the glass circles over it.
void WaitAnimation::paintSearch(QPainter& painter, double phase) const
{
    const QRectF page(width() / 2.0 - 22, 3, 44, height() - 6);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(page);
    painter.setPen(QPen(QColor(120, 120, 160), 1.5));
    for (double y = page.top() + 6; y < page.bottom() - 3; y += 5)
        painter.drawLine(QPointF(page.left() + 5, y), QPointF(page.right() - 5, y));

    // One round of frames is one full turn on an ellipse 12 wide and 7 high from its centre. As y
    // grows downward, phase 0.25 puts the glass 7 below the page's centre.
    const double angle = phase * 2 * M_PI;
    const QPointF centre(page.center().x() + 12 * std::cos(angle), page.center().y() + 7 * std::sin(angle));
    const double radius = 8;
    // The handle is drawn before the glass, so the rim covers the joint: it starts 5.6 right and
    // 5.6 down, about 7.9 from the centre and just inside the radius of 8.
    painter.setPen(QPen(QColor(60, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(radius * 0.7, radius * 0.7), centre + QPointF(radius * 1.6, radius * 1.6));
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.setBrush(QColor(200, 230, 255, 160));
    painter.drawEllipse(centre, radius, radius);
}

// Two folders; a sheet rises from the left one and drops into the right one.
void WaitAnimation::paintCopy(QPainter& painter, double phase) const
{
    const double h = height();
    const auto folder = [&painter, h](double x) {
        QPainterPath path;
        path.moveTo(x, h - 4);
        path.lineTo(x, h - 22);
        path.lineTo(x + 10, h - 22);
        path.lineTo(x + 13, h - 19);
        path.lineTo(x + 32, h - 19);
        path.lineTo(x + 32, h - 4);
        path.closeSubpath();
        painter.setPen(QPen(QColor(150, 110, 20), 1));
        painter.setBrush(QColor(250, 210, 90));
        painter.drawPath(path);
    };
    const double left = width() / 2.0 - 70;
    const double right = width() / 2.0 + 38;
    folder(left);
    folder(right);

    // The sheet travels 108 pixels across while the sine lifts it and lets it down. At a height of
    // 36, y goes from 16 at phase 0 to 0 at phase 0.5 and back towards 16.
    const double x = left + 8 + (right - left) * phase;
    const double y = (h - 20) - std::sin(phase * M_PI) * (h - 20);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(x, y, 14, 18));
    painter.setPen(QPen(QColor(120, 120, 160), 1));
    for (double line = y + 4; line < y + 16; line += 4)
        painter.drawLine(QPointF(x + 3, line), QPointF(x + 11, line));
}
