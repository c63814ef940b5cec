// VELTOGRAPH's drawing over Qt Charts, a module of its own (tolvarin_charts.so
// beside the program) that the graph control loads with the first chart: Qt
// Charts and the Qt OpenGL libraries it brings stay out of every other run.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QSplineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <cmath>

#include "charts/ChartCanvas.h"
#include "platform/system/LoadedLibrary.h"

namespace {

// The view is a child widget of the parent, and m_view is only a plain pointer to it, so no method
// here may run once the view is deleted. The copy in m_spec serves the drawing helpers.
class QtChartCanvas : public ChartCanvas {
public:
    explicit QtChartCanvas(QWidget* parent) : m_view(new QChartView(parent)) {
        m_view->setRenderHint(QPainter::Antialiasing);
        m_view->setChart(new QChart);
    }
    QWidget* widget() override { return m_view; }
    void draw(const ChartSpec& spec) override;
    QImage renderImage(const QSize& size) override;

private:
    void drawPie(QChart* chart);
    void drawBarsAndLines(QChart* chart);
    QBrush fill(const QColor& color) const;
    // Rows count from 1 and the list from 0, so value(2, 3) reads index 2 of series 2. A series or
    // row that is not there reads as 0.
    double value(int series, int row) const { return m_spec.values.value(series).value(row - 1); }
    int rows() const { return int(m_spec.labels.size()); }
    void replaceChart(QChart* chart);

    QChartView* m_view;
    ChartSpec m_spec;
};

// The flat charts only: a chart with depth is ProjectedChart's.
QBrush QtChartCanvas::fill(const QColor& color) const {
    return QBrush(color);
}

void QtChartCanvas::draw(const ChartSpec& spec) {
    // Stored before anything is built, because the helpers below read m_spec and not the argument.
    m_spec = spec;
    auto* chart = new QChart;
    chart->setTitle(spec.title);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setBackgroundBrush(spec.backColor);
    chart->setPlotAreaBackgroundBrush(spec.graphBackColor);
    chart->setPlotAreaBackgroundVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    if (spec.graphType == 1)
        drawPie(chart);
    else
        drawBarsAndLines(chart);
    chart->legend()->setVisible(true);
    // The new chart goes into the view only when it is complete; until then the view keeps the
    // previous one.
    replaceChart(chart);
}

void QtChartCanvas::drawPie(QChart* chart) {
    auto* pie = new QPieSeries;
    for (int row = 1; row <= rows(); ++row) {
        const QString label = m_spec.labels.at(row - 1);
        QPieSlice* slice = pie->append(label, value(1, row));
        slice->setLabelVisible(true);
        // The slice takes its size from the number but its text from valueTexts, giving "North:
        // 12" for instance. Both texts go in with one arg call, so a "%2" inside a label stays as
        // it is.
        slice->setLabel(QStringLiteral("%1: %2").arg(label, m_spec.valueTexts.value(row - 1)));
        // Steps of 47 degrees keep neighbouring slices apart in hue: row 1 gets 47, row 7 gets 329
        // and row 8 wraps round to 16.
        const QColor base = QColor::fromHsv((row * 47) % 360, 160, 230);
        slice->setBrush(fill(base));
        // The callback is captured by value, so it does not depend on m_spec, which the next draw
        // overwrites. Leaving a slice (on is false) reports nothing.
        QObject::connect(slice, &QPieSlice::hovered, m_view, [hovered = m_spec.hovered, row](bool on) {
            if (on)
                hovered(1, row);
        });
    }
    pie->setName(m_spec.columns.value(1).legend);
    chart->addSeries(pie);
}

void QtChartCanvas::drawBarsAndLines(QChart* chart) {
    auto* xAxis = new QBarCategoryAxis;
    xAxis->append(m_spec.labels);
    xAxis->setTitleText(m_spec.axisTitle[0]);
    xAxis->setGridLineVisible(m_spec.axisGrid[0]);
    auto* yAxis = new QValueAxis;
    yAxis->setTitleText(m_spec.axisTitle[1]);
    yAxis->setGridLineVisible(m_spec.axisGrid[1]);
    yAxis->setGridLineColor(Qt::black);
    xAxis->setGridLineColor(Qt::black);
    chart->addAxis(xAxis, m_spec.swapScale ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(yAxis, m_spec.swapScale ? Qt::AlignBottom : Qt::AlignLeft);
    QValueAxis* y2Axis = nullptr;
    const QMap<int, GraphColumn>& columns = m_spec.columns;

    // Bars of every bar series go into one bar series; a type 4 stacks them.
    bool stacked = false;
    QList<int> barColumns;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        if (it.key() == 0)
            continue;
        if (it->type == 3 || it->type == 4)
            barColumns << it.key();
        // One type 4 column is enough to stack all the bars: types 3, 3 and 4 give one stack of
        // three.
        if (it->type == 4)
            stacked = true;
    }
    // Both limits start at 0, so the value axis includes zero even when the values lie far from
    // it.
    double low = 0, high = 0;
    for (int row = 1; row <= rows(); ++row) {
        double sum = 0;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            if (it.key() == 0)
                continue;
            const double v = value(it.key(), row);
            low = std::min(low, v);
            high = std::max(high, v);
            sum += v;
        }
        if (stacked)
            high = std::max(high, sum);
    }
    if (!barColumns.isEmpty()) {
        QAbstractBarSeries* bars = nullptr;
        if (m_spec.swapScale)
            bars = stacked ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                           : new QHorizontalBarSeries;
        else
            bars = stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries) : new QBarSeries;
        for (int series : barColumns) {
            // The map is const, so this lookup adds no entry; it returns a copy, which the
            // reference keeps alive for the loop's body.
            const GraphColumn& column = columns[series];
            auto* set = new QBarSet(column.legend);
            set->setBrush(fill(column.color));
            set->setPen(QPen(column.color.darker(150)));
            // One value is appended for each row, in row order, so the set's index is the row less
            // one; the hover handler below relies on that.
            for (int row = 1; row <= rows(); ++row)
                *set << value(series, row);
            QObject::connect(set, &QBarSet::hovered, m_view,
                             [hovered = m_spec.hovered, series](bool on, int index) {
                                 if (on)
                                     hovered(series, index + 1);
                             });
            QObject::connect(set, &QBarSet::clicked, m_view,
                             [clicked = m_spec.clicked, series](int) { clicked(series); });
            bars->append(set);
        }
        // The series has to be in the chart before an axis can be attached to it. The chart then
        // owns the series, and the series its sets.
        chart->addSeries(bars);
        bars->attachAxis(xAxis);
        bars->attachAxis(yAxis);
    }
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        const int series = it.key();
        if (series == 0 || !(it->type == 1 || it->type == 7))
            continue;
        // A spline series is also a line series, so the rest of the loop serves both types.
        QLineSeries* line = it->type == 7 ? new QSplineSeries : new QLineSeries;
        line->setName(it->legend);
        QPen pen(it->color);
        pen.setWidth(2);
        line->setPen(pen);
        line->setPointsVisible(true);
        for (int row = 1; row <= rows(); ++row)
            line->append(row - 1, value(series, row));
        QObject::connect(line, &QLineSeries::hovered, m_view,
                         [hovered = m_spec.hovered, series](const QPointF& point, bool on) {
                             if (on)
                                 hovered(series, int(std::lround(point.x())) + 1);
                         });
        QObject::connect(line, &QLineSeries::clicked, m_view,
                         [clicked = m_spec.clicked, series](const QPointF&) { clicked(series); });
        chart->addSeries(line);
        line->attachAxis(xAxis);
        if (it->axis == 2) {
            // The first series on the second axis creates it, and later ones share it. A chart
            // without such a series has no axis on the right.
            if (!y2Axis) {
                y2Axis = new QValueAxis;
                y2Axis->setLabelFormat(QStringLiteral("%g"));
                y2Axis->setTitleText(m_spec.axisTitle[2]);
                y2Axis->setGridLineVisible(false);
                chart->addAxis(y2Axis, Qt::AlignRight);
            }
            line->attachAxis(y2Axis);
        } else {
            line->attachAxis(yAxis);
        }
    }
    yAxis->setLabelFormat(QStringLiteral("%g"));
    // Leaves a tenth of the highest value free at the top, so 80 gives 88. The limits are equal
    // only when both are 0, and the axis then runs from 0 to 1 instead of having no length.
    yAxis->setRange(low, high > low ? high * 1.1 : low + 1);
    yAxis->applyNiceNumbers();
    if (y2Axis)
        y2Axis->setRange(yAxis->min(), yAxis->max());
}

// The view gives up the chart it had without deleting it.
void QtChartCanvas::replaceChart(QChart* chart) {
    // Fetched before setChart, after which the view no longer knows it. Deleting the old chart
    // also deletes its series and axes, and their connections end with them.
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
}

QImage QtChartCanvas::renderImage(const QSize& size) {
    const QSize old = m_view->size();
    m_view->resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A hidden view gets its resize event only when it is shown, so the chart is sized directly to
    // fill the picture.
    m_view->chart()->resize(size);
    m_view->scene()->render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    // The painter must let go of the image before the image is returned.
    painter.end();
    m_view->resize(old);
    return image;
}

} // namespace

// The caller takes over the canvas, while its view belongs to the parent.
LOADED_MODULE_ENTRY ChartCanvas* tolvarin_chart_canvas(QWidget* parent) {
    return new QtChartCanvas(parent);
}
