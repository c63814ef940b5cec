/*
 * Paints a chart specification as a small three-dimensional world of bars, ribbons or pie slices.
 * draw() stores the specification and asks for a repaint. paint() then works in a fixed order: it
 * reserves room for the texts, builds flat faces in world units, sorts the solids from far to
 * near, fits their projection into the plot, and paints first the faces and then the texts. While
 * painting it records the screen outline of each data face in m_hits, where the mouse handlers
 * look up the point under the cursor for the hover and click callbacks.
 */
#include "charts/ProjectedChart.h"

#include <QFontMetrics>
#include <QMatrix4x4>
#include <QMouseEvent>
#include <QPainter>
#include <QVector3D>
#include <algorithm>
#include <cmath>

namespace {

// The world the chart stands in: the category axis, the value axis and the
// depth, in units the camera then fits to the widget.
constexpr double kCategoryLength = 2.4;
constexpr double kValueLength = 1.4;
constexpr double kPieRadius = 1.0;
constexpr double kPieThickness = 0.18;

struct Face {
    QList<QVector3D> points;
    QColor color;
    double depth = 0; // of its solid, from the camera: the farther, the sooner drawn
    int series = -1;  // -1: part of the frame, no data point
    // Counted from 1 for data points: paint() stores row + 1, and the hover callback receives it
    // in that form.
    int row = 0;
    bool seamless = false; // one piece of a curved surface: no edges of its own
};

// A value axis of round steps from the lowest to the highest value.
struct ValueScale {
    double low = 0;
    double high = 1;
    double step = 1;
    // Aims at about five steps and rounds the step up to 1, 2, 5 or 10 times a power of ten, then
    // moves both ends outward to whole steps. For -3 to 12 the raw step is 3, so the step becomes
    // 5 and the axis runs from -5 to 15.
    ValueScale(double lowest, double highest)
    {
        // Zero is kept on the axis even when the values lie on one side of it, because bars start
        // from 0.
        low = std::min(0.0, lowest);
        high = std::max(0.0, highest);
        // With nothing but zeros the range would be empty, and both the logarithm below and the
        // division in at() need it to be positive.
        if (high <= low)
            high = low + 1;
        const double raw = (high - low) / 5;
        const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
        const double fraction = raw / magnitude;
        step = (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10) * magnitude;
        low = std::floor(low / step) * step;
        high = std::ceil(high / step) * step;
    }
    // Gives the height in world units: low maps to 0 and high to kValueLength. On an axis from -5
    // to 15 the value 0 lies at 5 / 20 * 1.4 = 0.35.
    double at(double value) const { return (value - low) / (high - low) * kValueLength; }
};

// The camera: turned by the yaw about the upright axis and tilted down by the
// pitch, at a distance that keeps the whole world in a narrow view.
class Camera {
public:
    Camera(double yaw, double pitch, const QVector3D& centre, double radius)
    {
        // The matrix calls take effect on a point in reverse order: it is moved so that the centre
        // is the origin, turned by the yaw, tilted by the pitch and last pushed away from the eye.
        // Changing the order would turn the world about another point.
        m_view.translate(0, 0, float(-radius * 3.2));
        m_view.rotate(float(pitch), 1, 0, 0);
        m_view.rotate(float(-yaw), 0, 1, 0);
        m_view.translate(-centre);
        // In view space the eye is the origin, so mapping the origin back gives its place in the
        // world, which distance() and faces() need.
        m_eye = m_view.inverted().map(QVector3D(0, 0, 0));
    }
    QPointF project(const QVector3D& point) const
    {
        const QVector3D v = m_view.map(point);
        // The camera looks along negative z, so -z is the distance in front of it. The lower limit
        // prevents a division by zero and keeps a point behind the eye from being mirrored.
        const double z = std::max(0.01, double(-v.z()));
        return {v.x() / z, v.y() / z};
    }
    double distance(const QVector3D& point) const { return double((point - m_eye).length()); }
    bool faces(const QVector3D& centre, const QVector3D& outward) const
    {
        // The sign alone decides, so outward need not have unit length. A face seen exactly
        // edge-on, or a zero vector, counts as turned away.
        return QVector3D::dotProduct(outward, m_eye - centre) > 0;
    }

private:
    QMatrix4x4 m_view;
    QVector3D m_eye;
};

// The mean of the corners; the list must not be empty, as the sum is divided by its size.
QVector3D centreOf(const QList<QVector3D>& points)
{
    QVector3D sum;
    for (const QVector3D& p : points)
        sum += p;
    return sum / float(points.size());
}

} // namespace

ProjectedChart::ProjectedChart(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would
    // report nothing.
    setMouseTracking(true);
    setAutoFillBackground(false);
}

void ProjectedChart::draw(const ChartSpec& spec)
{
    m_spec = spec;
    // Forgetting the last reported point lets the new chart report the same series and row again.
    m_lastSeries = m_lastRow = -1;
    update();
}

// Lays the chart out anew for the given size instead of scaling the widget's picture, but with the
// widget's own font.
QImage ProjectedChart::renderImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the white also shows through a translucent back
    // colour.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, QRect(QPoint(0, 0), size));
    return image;
}

void ProjectedChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect());
}

const ProjectedChart::Hit* ProjectedChart::hitAt(const QPointF& point) const
{
    // Searched from the last painted to the first, since a later face covers the earlier ones. The
    // returned pointer leads into m_hits and is valid only until the next paint() clears the list.
    for (auto it = m_hits.crbegin(); it != m_hits.crend(); ++it)
        if (it->shape.containsPoint(point, Qt::OddEvenFill))
            return &*it;
    return nullptr;
}

void ProjectedChart::mouseMoveEvent(QMouseEvent* event)
{
    const Hit* hit = hitAt(event->position());
    if (!hit) {
        // Leaving the data points clears the memory, so coming back to the same point reports it
        // again.
        m_lastSeries = m_lastRow = -1;
        return;
    }
    // The visible faces of a bar carry the same series and row, so moving from its front to its
    // top calls nothing a second time.
    if (hit->series == m_lastSeries && hit->row == m_lastRow)
        return;
    m_lastSeries = hit->series;
    m_lastRow = hit->row;
    if (m_spec.hovered)
        m_spec.hovered(hit->series, hit->row);
}

void ProjectedChart::mousePressEvent(QMouseEvent* event)
{
    if (const Hit* hit = hitAt(event->position()); hit && m_spec.clicked)
        m_spec.clicked(hit->series);
}

void ProjectedChart::paint(QPainter& painter, const QRect& area)
{
    m_hits.clear();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, m_spec.backColor.isValid() ? m_spec.backColor : QColor(Qt::white));
    const QFont base = font();
    QFont titleFont = base;
    titleFont.setBold(true);
    const QFontMetrics text(base);
    const QFontMetrics titleText(titleFont);
    const bool pie = m_spec.graphType == 1;
    const bool swap = m_spec.swapScale && !pie;
    const int rows = int(m_spec.labels.size());
    // The column numbers to draw. Key 0 is passed over and so gets no bar, line or legend entry; a
    // pie does not use this list but reads series 1 directly.
    const QList<int> series = [this] {
        QList<int> out;
        for (auto it = m_spec.columns.cbegin(); it != m_spec.columns.cend(); ++it)
            if (it.key() != 0)
                out << it.key();
        return out;
    }();
    // A series or row without a value yields 0 here, so lists shorter than the labels do no harm.
    const auto value = [this](int number, int row) { return m_spec.values.value(number).value(row); };

    // The legend's entries: the series, or the pie's slices.
    QList<QPair<QString, QColor>> legend;
    // The hue advances by 47 degrees a row and wraps at 360: row 0 gets 47, row 7 gets 376 - 360 =
    // 16. As 47 and 360 share no factor, a hue returns only after 360 rows.
    const auto sliceColour = [](int row) { return QColor::fromHsv(((row + 1) * 47) % 360, 160, 230); };
    if (pie) {
        for (int row = 0; row < rows; ++row)
            legend.append({m_spec.labels.at(row), sliceColour(row)});
    } else {
        for (int number : series)
            if (!m_spec.columns.value(number).legend.isEmpty())
                legend.append({m_spec.columns.value(number).legend, m_spec.columns.value(number).color});
    }

    // Room for the title above, the legend and the category labels below and
    // the value labels beside the plot.
    QRect plot = area.adjusted(12, 8, -12, -8);
    if (!m_spec.title.isEmpty())
        plot.setTop(plot.top() + titleText.height() + 8);
    if (!legend.isEmpty())
        plot.setBottom(plot.bottom() - text.height() - 8);
    // The axes' titles: the categories' (X) below, the values' (Y) upright
    // at the left; horizontal bars swap them.
    const QString belowTitle = pie ? QString() : m_spec.axisTitle[swap ? 1 : 0];
    const QString besideTitle = pie ? QString() : m_spec.axisTitle[swap ? 0 : 1];
    if (!belowTitle.isEmpty())
        plot.setBottom(plot.bottom() - titleText.height() - 4);
    if (!besideTitle.isEmpty())
        plot.setLeft(plot.left() + titleText.height() + 4);
    if (!pie) {
        plot.setBottom(plot.bottom() - text.height() - 6);
        int side = text.horizontalAdvance(QStringLiteral("-0000,00"));
        // Horizontal bars have their category names at the side, so the widest name sets the
        // margin, up to a quarter of the area. Longer names are shortened to that same width when
        // they are drawn.
        if (swap)
            for (const QString& label : m_spec.labels)
                side = std::max(side, std::min(text.horizontalAdvance(label), area.width() / 4));
        plot.setLeft(plot.left() + side + 6);
    }

    // Both branches below only collect geometry and marks in world units. Pixel positions exist
    // once the projection has been fitted to the plot, after them.
    QList<Face> faces;
    QList<QPair<QVector3D, QString>> categoryMarks; // below (or beside) the plot
    QList<QPair<QVector3D, QString>> valueMarks;
    QList<QPair<QVector3D, QString>> pieMarks;
    QList<QPair<QVector3D, QVector3D>> gridLines; // on the back wall and the side
    QVector3D centre;
    double radius = 1;
    double yaw = 0;
    double pitch = 0;

    if (pie) {
        // Seen from above: a 2.5D pie at a low angle, a 3D one from higher up.
        yaw = 0;
        pitch = m_spec.elevation > 0 ? 50 : 28;
        centre = QVector3D(0, float(kPieThickness / 2), 0);
        radius = kPieRadius * 1.4;
    } else {
        // A rotation of 0 to 90 becomes a yaw of 0 to 49.5 degrees, so 40 gives 22. A positive
        // elevation is held between 5 and 60 degrees, while 0 or less gives the flat view of 12.
        yaw = std::clamp(m_spec.rotation, 0, 90) * 0.55;
        pitch = m_spec.elevation > 0 ? std::clamp(m_spec.elevation, 5, 60) : 12;
    }
    // The centre suits upright and horizontal bars alike, because both fill the same width and
    // height of the world. The radius sets the distance and thereby the strength of the
    // perspective; the size on screen comes from the fitting further down.
    const Camera camera(yaw, pitch, pie ? centre : QVector3D(float(kCategoryLength / 2), float(kValueLength / 2), -0.4f),
                        pie ? radius : 1.6);

    if (pie) {
        // Negative values count as 0 in a pie, here and in the spans, so that the drawn spans add
        // up to 360 degrees.
        double total = 0;
        for (int row = 0; row < rows; ++row)
            total += std::max(0.0, value(1, row));
        double start = 90; // from the back, counter-clockwise as seen from above
        const int steps = 96;
        QList<Face> walls;
        QList<Face> tops;
        for (int row = 0; row < rows && total > 0; ++row) {
            const double span = std::max(0.0, value(1, row)) / total * 360;
            if (span <= 0)
                continue;
            // A full circle is cut into 96 pieces: a slice of 90 degrees gets 24 pieces of 3.75
            // degrees, and a tiny one still gets 2.
            const int pieces = std::max(2, int(std::ceil(span / 360 * steps)));
            const auto rim = [](double degrees, double y) {
                const double a = qDegreesToRadians(degrees);
                // The minus sign puts 90 degrees at the back, as negative z leads away from the
                // viewer, and makes growing angles run counter-clockwise from above.
                return QVector3D(float(kPieRadius * std::cos(a)), float(y), float(-kPieRadius * std::sin(a)));
            };
            Face top;
            // The top is a fan from the pie's centre along the rim. It needs one rim point more
            // than there are wall pieces, hence the break in the loop after the last point.
            top.points << QVector3D(0, float(kPieThickness), 0);
            for (int i = 0; i <= pieces; ++i) {
                const double a0 = start + span * i / pieces;
                top.points << rim(a0, kPieThickness);
                if (i == pieces)
                    break;
                const double a1 = start + span * (i + 1) / pieces;
                Face wall;
                wall.points = {rim(a0, 0), rim(a1, 0), rim(a1, kPieThickness), rim(a0, kPieThickness)};
                const QVector3D mid = centreOf(wall.points);
                // The pie's axis stands at x = z = 0, so the piece's middle without its height is
                // the outward direction. Pieces on the far side are left out.
                if (!camera.faces(mid, QVector3D(mid.x(), 0, mid.z())))
                    continue;
                wall.color = sliceColour(row).darker(140);
                wall.seamless = true;
                wall.depth = camera.distance(mid);
                wall.series = 1;
                wall.row = row + 1;
                walls << wall;
            }
            top.color = sliceColour(row);
            top.series = 1;
            top.row = row + 1;
            tops << top;
            const QVector3D mark = rim(start + span / 2, kPieThickness) * 1.22f;
            // The factor on the rim point also raised its height, so the mark is set back to the
            // level of the top.
            pieMarks.append({QVector3D(mark.x(), float(kPieThickness), mark.z()),
                             m_spec.labels.at(row) + QStringLiteral(": ") + m_spec.valueTexts.value(row)});
            start += span;
        }
        std::sort(walls.begin(), walls.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
        faces = walls + tops; // the tops lie over every wall
    } else {
        // The value axis over every value (stacked bars over their sums).
        double lowest = 0;
        double highest = 0;
        QList<int> bars;
        QList<int> lines;
        bool stacked = false;
        for (int number : series) {
            // Types 3 and 4 become bars, 1 and 7 ribbons. A column of another type is not drawn,
            // yet its values still widen the axis.
            const int type = m_spec.columns.value(number).type;
            if (type == 3 || type == 4)
                bars << number;
            else if (type == 1 || type == 7)
                lines << number;
            // One column of type 4 is enough to stack the bars of every bar series.
            stacked = stacked || type == 4;
        }
        for (int row = 0; row < rows; ++row) {
            double sum = 0;
            for (int number : series) {
                lowest = std::min(lowest, value(number, row));
                highest = std::max(highest, value(number, row));
                if (bars.contains(number))
                    sum += value(number, row);
            }
            // Stacked bars of 30 and 50 reach 80, which the single values would not show to the
            // axis.
            if (stacked)
                highest = std::max(highest, sum);
        }
        const ValueScale scale(lowest, highest);
        const double categoryLength = swap ? kValueLength : kCategoryLength;
        const double valueLength = swap ? kCategoryLength : kValueLength;
        const double slot = categoryLength / std::max(1, rows);
        // The depth follows the slot within limits: 12 upright rows have slots of 0.2 and a depth
        // of 0.16, while 4 rows would give 0.48 and are held at 0.45.
        const double depth = std::min(0.45, std::max(0.12, slot * 0.8));
        const double lineDepth = depth * (bars.isEmpty() ? 0.9 : 0.6);
        // The lines stand behind the bars, or at the front when there are none.
        const double linesFrom = bars.isEmpty() ? 0.05 : depth + 0.1;
        // The back wall moves back with each line, so every ribbon has its own lane in front of
        // it. The number is positive; the points use it as a negative z.
        const double back = linesFrom + lines.size() * (lineDepth + 0.08);
        // A point of the world by category, value and depth; horizontal bars
        // run their values along the width and their categories down.
        const auto at = [&](double category, double v, double z) {
            // scale.at() answers in units of kValueLength, which is divided out again before
            // stretching to the axis in use. The category and depth arguments are already world
            // units, only v is a data value.
            const double along = scale.at(v) / kValueLength * valueLength;
            return swap ? QVector3D(float(along), float(category), float(z))
                        : QVector3D(float(category), float(along), float(z));
        };
        const QColor frame = m_spec.graphBackColor.isValid() ? m_spec.graphBackColor : QColor(215, 215, 215);
        // The floor and the back wall, with the grid on the wall.
        const QVector3D worldEnd = swap ? QVector3D(float(valueLength), float(categoryLength), 0)
                                        : QVector3D(float(categoryLength), float(valueLength), 0);
        Face floor;
        floor.points = {QVector3D(0, 0, 0), QVector3D(worldEnd.x(), 0, 0), QVector3D(worldEnd.x(), 0, float(-back)),
                        QVector3D(0, 0, float(-back))};
        floor.color = frame.darker(110);
        floor.depth = 1e9;
        Face wall;
        wall.points = {QVector3D(0, 0, float(-back)), QVector3D(worldEnd.x(), 0, float(-back)),
                       QVector3D(worldEnd.x(), worldEnd.y(), float(-back)), QVector3D(0, worldEnd.y(), float(-back))};
        wall.color = frame;
        wall.depth = 1e9;
        Face side;
        side.points = {QVector3D(0, 0, 0), QVector3D(0, 0, float(-back)), QVector3D(0, worldEnd.y(), float(-back)),
                       QVector3D(0, worldEnd.y(), 0)};
        side.color = frame.darker(104);
        side.depth = 1e9;
        // The frame goes in first and takes no part in the sorting of the solids, so bars and
        // ribbons are painted over it.
        faces << side << floor << wall;
        const bool valueGrid = m_spec.axisGrid[1];
        const bool categoryGrid = m_spec.axisGrid[0];
        // Adding the step again and again gathers rounding errors; the half step of tolerance
        // keeps the topmost mark from being lost.
        for (double v = scale.low; v <= scale.high + scale.step / 2; v += scale.step) {
            valueMarks.append({at(0, v, 0), QString::number(v, 'g', 6)});
            if (valueGrid && !swap)
                gridLines.append({at(0, v, -back), at(categoryLength, v, -back)});
            if (valueGrid && swap)
                gridLines.append({at(0, v, -back), at(categoryLength, v, -back)});
            // In upright charts the value lines run on along the side wall to its front edge,
            // where the value labels stand.
            if (valueGrid && !swap)
                gridLines.append({at(0, v, -back), at(0, v, 0)});
        }
        for (int row = 0; row < rows; ++row) {
            categoryMarks.append({at(slot * (row + 0.5), swap ? scale.low : 0, 0), m_spec.labels.at(row)});
            if (categoryGrid && row > 0)
                gridLines.append({at(slot * row, scale.low, -back), at(slot * row, scale.high, -back)});
        }

        QList<Face> solids;
        // A box of one bar: its six faces, those turned to the camera kept.
        const auto box = [&](double c0, double c1, double v0, double v1, double z0, double z1, const QColor& colour,
                             int number, int row) {
            const QVector3D a = at(c0, v0, z0);
            const QVector3D b = at(c1, v1, z1);
            // Ordering the corners on each axis makes the argument order irrelevant. That is
            // needed because the depth runs into negative z, a negative value reverses the height,
            // and horizontal bars exchange the axes.
            const QVector3D lo(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z()));
            const QVector3D hi(std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z()));
            const QVector3D middle = (lo + hi) / 2;
            // The order is front, back, top, bottom, right, left. The shading below picks the
            // front by index 0 and the top by index 2, so the order must stay.
            const QList<QList<QVector3D>> sides = {
                {QVector3D(lo.x(), lo.y(), hi.z()), QVector3D(hi.x(), lo.y(), hi.z()), hi, QVector3D(lo.x(), hi.y(), hi.z())},
                {lo, QVector3D(lo.x(), hi.y(), lo.z()), QVector3D(hi.x(), hi.y(), lo.z()), QVector3D(hi.x(), lo.y(), lo.z())},
                {QVector3D(lo.x(), hi.y(), lo.z()), QVector3D(lo.x(), hi.y(), hi.z()), hi, QVector3D(hi.x(), hi.y(), lo.z())},
                {lo, QVector3D(hi.x(), lo.y(), lo.z()), QVector3D(hi.x(), lo.y(), hi.z()), QVector3D(lo.x(), lo.y(), hi.z())},
                {QVector3D(hi.x(), lo.y(), lo.z()), QVector3D(hi.x(), hi.y(), lo.z()), hi, QVector3D(hi.x(), lo.y(), hi.z())},
                {lo, QVector3D(lo.x(), lo.y(), hi.z()), QVector3D(lo.x(), hi.y(), hi.z()), QVector3D(lo.x(), hi.y(), lo.z())},
            };
            for (int i = 0; i < sides.size(); ++i) {
                const QVector3D mid = centreOf(sides.at(i));
                if (!camera.faces(mid, mid - middle))
                    continue;
                Face f;
                f.points = sides.at(i);
                // The light falls from the front and above.
                f.color = i == 0 ? colour : i == 2 ? colour.lighter(135) : colour.darker(135);
                // A box's own faces turned to the camera never cover each
                // other: the boxes are drawn whole, the farthest first.
                f.depth = camera.distance(middle);
                f.series = number;
                f.row = row + 1;
                solids << f;
            }
        };
        for (int row = 0; row < rows; ++row) {
            double base = 0;
            // Each slot keeps 15% free on both sides and shares the middle 70% among its bars.
            // With a slot of 0.6 and three bars the first starts at 0.09 and each is 0.14 wide;
            // stacked bars take the full 0.42.
            const double start = slot * row + slot * 0.15;
            const double width = slot * 0.7 / (stacked ? 1 : std::max<qsizetype>(1, bars.size()));
            for (int i = 0; i < bars.size(); ++i) {
                const int number = bars.at(i);
                const double v = value(number, row);
                const QColor colour = m_spec.columns.value(number).color;
                if (stacked) {
                    box(start, start + width, base, base + v, 0, -depth, colour, number, row);
                    // The next bar starts where this one ends: 30 and 50 give boxes from 0 to 30
                    // and from 30 to 80.
                    base += v;
                } else {
                    box(start + i * width, start + (i + 1) * width, 0, v, 0, -depth, colour, number, row);
                }
            }
        }
        // Each line a ribbon of its own behind the bars.
        for (int i = 0; i < lines.size(); ++i) {
            const int number = lines.at(i);
            const double z0 = -(linesFrom + i * (lineDepth + 0.08));
            const double z1 = z0 - lineDepth;
            const QColor colour = m_spec.columns.value(number).color;
            // A ribbon piece joins the middles of two neighbouring slots, so a line over n rows
            // has n - 1 pieces, and with a single row nothing is drawn.
            for (int row = 0; row + 1 < rows; ++row) {
                Face ribbon;
                const double c0 = slot * (row + 0.5);
                const double c1 = slot * (row + 1.5);
                ribbon.points = {at(c0, value(number, row), z0), at(c1, value(number, row + 1), z0),
                                 at(c1, value(number, row + 1), z1), at(c0, value(number, row), z1)};
                ribbon.color = colour.lighter(115);
                ribbon.depth = camera.distance(centreOf(ribbon.points));
                ribbon.series = number;
                // The piece answers for the row at its start: the one between the first and second
                // rows reports row 1.
                ribbon.row = row + 1;
                solids << ribbon;
            }
        }
        // The faces of a box share one depth, and the stable sort leaves equal depths in the order
        // they were added, so two boxes equally far away do not mix their faces.
        std::stable_sort(solids.begin(), solids.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
        faces << solids;
    }

    // Fit what the camera sees into the plot, the same scale both ways.
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    const auto take = [&](const QVector3D& p) {
        const QPointF q = camera.project(p);
        left = std::min(left, q.x());
        right = std::max(right, q.x());
        bottom = std::min(bottom, q.y());
        top = std::max(top, q.y());
    };
    for (const Face& f : std::as_const(faces))
        for (const QVector3D& p : f.points)
            take(p);
    // The pie's label points lie outside the rim, so they must be measured as well to stay in the
    // picture.
    for (const auto& mark : std::as_const(pieMarks))
        take(mark.first);
    const QRectF seen(QPointF(left, bottom), QPointF(right, top));
    // Guards the divisions below. A pie without a positive value has no faces, which leaves the
    // width negative, and painting ends here.
    if (seen.width() <= 0 || seen.height() <= 0 || plot.width() <= 0 || plot.height() <= 0)
        return;
    const QRectF room = pie ? QRectF(plot).adjusted(plot.width() * 0.12, text.height(), -plot.width() * 0.12, -text.height())
                            : QRectF(plot);
    // The smaller ratio fits both ways: a view of 0.5 by 0.25 in a room of 400 by 300 allows 800
    // and 1200, so 800 is used.
    const double scaleBy = std::min(room.width() / seen.width(), room.height() / seen.height());
    const QPointF middle = seen.center();
    const auto screen = [&](const QVector3D& p) {
        // Projected y grows upwards but widget y downwards, hence the minus in the second
        // coordinate.
        const QPointF q = camera.project(p);
        return QPointF(room.center().x() + (q.x() - middle.x()) * scaleBy,
                       room.center().y() - (q.y() - middle.y()) * scaleBy);
    };

    bool gridDrawn = false;
    const auto drawGrid = [&] {
        painter.setPen(QPen(QColor(0, 0, 0, 110), 0.8));
        for (const auto& [from, to] : std::as_const(gridLines))
            painter.drawLine(screen(from), screen(to));
        gridDrawn = true;
    };
    for (const Face& f : std::as_const(faces)) {
        // The grid lies on the frame, under every bar and ribbon.
        if (f.series >= 0 && !gridDrawn)
            drawGrid();
        QPolygonF shape;
        for (const QVector3D& p : f.points)
            shape << screen(p);
        // The pieces of a curved wall are outlined in their own colour, which hides the fine seams
        // that antialiasing leaves between neighbours.
        painter.setPen(f.seamless ? QPen(f.color, 0.8) : QPen(f.color.darker(160), 0.8));
        painter.setBrush(f.color);
        painter.drawPolygon(shape);
        // Recorded in painting order, which hitAt() relies on. Frame faces have series -1 and are
        // left out, so the cursor finds nothing there.
        if (f.series >= 0)
            m_hits.append({shape, f.series, f.row});
    }
    // A chart without any data face has not triggered the grid in the loop, so it is drawn now.
    if (!gridDrawn)
        drawGrid();
    painter.setFont(base);
    painter.setPen(Qt::black);
    for (const auto& [point, label] : std::as_const(valueMarks)) {
        const QPointF at = screen(point);
        const QRectF box(at.x() - 200, at.y() - text.height() / 2.0, 200, text.height());
        if (swap)
            painter.drawText(QRectF(at.x() - 100, at.y() + 2, 200, text.height()), Qt::AlignHCenter | Qt::AlignTop,
                             label);
        else
            painter.drawText(box.translated(-6, 0), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    for (const auto& [point, label] : std::as_const(categoryMarks)) {
        const QPointF at = screen(point);
        if (swap)
            painter.drawText(QRectF(at.x() - area.width() / 4.0 - 6, at.y() - text.height() / 2.0, area.width() / 4.0,
                                    text.height()),
                             Qt::AlignRight | Qt::AlignVCenter, text.elidedText(label, Qt::ElideRight, area.width() / 4));
        else
            painter.drawText(QRectF(at.x() - 100, at.y() + 3, 200, text.height()), Qt::AlignHCenter | Qt::AlignTop,
                             label);
    }
    for (const auto& [point, label] : std::as_const(pieMarks)) {
        const QPointF at = screen(point);
        const int width = text.horizontalAdvance(label);
        // Labels in the left half end at their point and the others begin there, so the text runs
        // away from the pie.
        const bool left = at.x() < room.center().x();
        painter.drawText(QRectF(left ? at.x() - width : at.x(), at.y() - text.height() / 2.0, width + 2, text.height()),
                         Qt::AlignVCenter, label);
    }
    painter.setFont(titleFont);
    if (!belowTitle.isEmpty())
        painter.drawText(QRectF(plot.left(), plot.bottom() + text.height() + 8, plot.width(), titleText.height()),
                         Qt::AlignHCenter | Qt::AlignTop, belowTitle);
    if (!besideTitle.isEmpty()) {
        // After the turn by -90 degrees the painter's x axis points up the screen, so the text box
        // is as wide as the plot is high. Without restoring, the texts that follow would be turned
        // too.
        painter.save();
        painter.translate(area.left() + 12, plot.center().y());
        painter.rotate(-90);
        painter.drawText(QRectF(-plot.height() / 2.0, 0, plot.height(), titleText.height()), Qt::AlignHCenter | Qt::AlignTop,
                         besideTitle);
        painter.restore();
    }
    painter.setFont(base);
    if (!m_spec.title.isEmpty()) {
        painter.setFont(titleFont);
        painter.drawText(QRect(area.left(), area.top() + 6, area.width(), titleText.height()), Qt::AlignHCenter,
                         m_spec.title);
        painter.setFont(base);
    }
    if (!legend.isEmpty()) {
        const int square = text.height() - 4;
        int width = 0;
        // Must add up the same advances as the drawing loop below, or the legend would not be
        // centred.
        for (const auto& entry : std::as_const(legend))
            width += square + 4 + text.horizontalAdvance(entry.first) + 14;
        // A legend wider than the area starts 4 pixels from the left edge and runs out at the
        // right.
        int x = area.left() + std::max(4, (area.width() - width) / 2);
        const int y = area.bottom() - 6 - text.height();
        for (const auto& [label, colour] : std::as_const(legend)) {
            painter.setPen(colour.darker(150));
            painter.setBrush(colour);
            painter.drawRect(x, y + 2, square, square);
            painter.setPen(Qt::black);
            x += square + 4;
            painter.drawText(QRect(x, y, text.horizontalAdvance(label) + 2, text.height()), Qt::AlignVCenter, label);
            x += text.horizontalAdvance(label) + 14;
        }
    }
}
