#include "charts/VeltoGraph.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCursor>
#include <QDate>
#include <QGraphicsDropShadowEffect>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QSplineSeries>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>

#include "core/ClassRegistry.h"

TOLVARIN_REGISTER_CLASS(VELTOGRAPH, QChartView, QWidget)

VELTOGRAPH::VELTOGRAPH(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setChart(new QChart);
}

void VELTOGRAPH::ResetControl() {
    m_values.clear();
    m_rows = 0;
    Columns.clear();
    for (int axis = 0; axis < 3; ++axis) {
        AxisTitle[axis].clear();
        AxisGrid[axis] = false;
    }
    GraphType = 0;
    GraphSwapScale = false;
    Graph3DRotation = Graph3DElevation = 0;
    GraphTitle.clear();
}

void VELTOGRAPH::DataValueMethod(int row, int series, const QVariant& value) {
    m_values[row][series] = value;
    m_rows = std::max(m_rows, row);
}

double VELTOGRAPH::DataValue(int row, int series) const {
    return m_values.value(row).value(series).toDouble();
}

QString VELTOGRAPH::DataValueAsStr(int row, int series) const {
    const QVariant value = m_values.value(row).value(series);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(AxisDateFormat);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::LongLong)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QString VELTOGRAPH::xLabel(int row) const {
    return DataValueAsStr(row, 0);
}

// Depth is shown by shading: a gradient from light to the colour.
QBrush VELTOGRAPH::fill(const QColor& color) const {
    if (Graph3DRotation == 0)
        return QBrush(color);
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, color.lighter(160));
    gradient.setColorAt(1, color.darker(Graph3DElevation > 0 ? 170 : 130));
    return QBrush(gradient);
}

void VELTOGRAPH::showTooltip(int series, int row) {
    const QString text = tooltipFor(series, row);
    if (!text.isEmpty())
        QToolTip::showText(QCursor::pos(), text, this);
}

QString VELTOGRAPH::tooltipFor(int series, int row) {
    m_label.clear();
    Q_EMIT tooltipOnData(series, row);
    return m_label;
}

void VELTOGRAPH::draw() {
    auto* chart = new QChart;
    chart->setTitle(GraphTitle);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setBackgroundBrush(BackColor);
    chart->setPlotAreaBackgroundBrush(GraphBackColor);
    chart->setPlotAreaBackgroundVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setDropShadowEnabled(Graph3DElevation > 0);

    if (GraphType == 1) {
        auto* pie = new QPieSeries;
        const GraphColumn column = Columns.value(1);
        for (int row = 1; row <= m_rows; ++row) {
            QPieSlice* slice = pie->append(xLabel(row), DataValue(row, 1));
            slice->setLabelVisible(true);
            slice->setLabel(QStringLiteral("%1: %2").arg(xLabel(row), DataValueAsStr(row, 1)));
            const QColor base = QColor::fromHsv((row * 47) % 360, 160, 230);
            slice->setBrush(fill(base));
            connect(slice, &QPieSlice::hovered, this, [this, row](bool on) {
                if (on)
                    showTooltip(1, row);
            });
        }
        if (Graph3DRotation > 0)
            pie->setPieSize(0.7);
        pie->setName(column.legend);
        chart->addSeries(pie);
        chart->legend()->setVisible(true);
        replaceChart(chart);
        return;
    }

    QStringList categories;
    for (int row = 1; row <= m_rows; ++row)
        categories << xLabel(row);
    auto* xAxis = new QBarCategoryAxis;
    xAxis->append(categories);
    xAxis->setTitleText(AxisTitle[0]);
    xAxis->setGridLineVisible(AxisGrid[0]);
    auto* yAxis = new QValueAxis;
    yAxis->setTitleText(AxisTitle[1]);
    yAxis->setGridLineVisible(AxisGrid[1]);
    yAxis->setGridLineColor(Qt::black);
    xAxis->setGridLineColor(Qt::black);
    chart->addAxis(xAxis, GraphSwapScale ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(yAxis, GraphSwapScale ? Qt::AlignBottom : Qt::AlignLeft);
    QValueAxis* y2Axis = nullptr;

    // Bars of every bar series go into one bar series; a type 4 stacks them.
    bool stacked = false;
    QList<int> barColumns;
    for (auto it = Columns.cbegin(); it != Columns.cend(); ++it) {
        if (it.key() == 0)
            continue;
        if (it->type == 3 || it->type == 4)
            barColumns << it.key();
        if (it->type == 4)
            stacked = true;
    }
    double low = 0, high = 0;
    for (int row = 1; row <= m_rows; ++row) {
        double sum = 0;
        for (auto it = Columns.cbegin(); it != Columns.cend(); ++it) {
            if (it.key() == 0)
                continue;
            const double value = DataValue(row, it.key());
            low = std::min(low, value);
            high = std::max(high, value);
            sum += value;
        }
        if (stacked)
            high = std::max(high, sum);
    }
    if (!barColumns.isEmpty()) {
        QAbstractBarSeries* bars = nullptr;
        if (GraphSwapScale)
            bars = stacked ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                           : new QHorizontalBarSeries;
        else
            bars = stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries) : new QBarSeries;
        for (int series : barColumns) {
            const GraphColumn& column = Columns[series];
            auto* set = new QBarSet(column.legend);
            set->setBrush(fill(column.color));
            set->setPen(QPen(column.color.darker(150)));
            for (int row = 1; row <= m_rows; ++row)
                *set << DataValue(row, series);
            connect(set, &QBarSet::hovered, this, [this, series](bool on, int index) {
                if (on)
                    showTooltip(series, index + 1);
            });
            connect(set, &QBarSet::clicked, this, [this, series](int) { Q_EMIT foundObject(series); });
            bars->append(set);
        }
        chart->addSeries(bars);
        bars->attachAxis(xAxis);
        bars->attachAxis(yAxis);
    }
    for (auto it = Columns.cbegin(); it != Columns.cend(); ++it) {
        const int series = it.key();
        if (series == 0 || !(it->type == 1 || it->type == 7))
            continue;
        QLineSeries* line = it->type == 7 ? new QSplineSeries : new QLineSeries;
        line->setName(it->legend);
        QPen pen(it->color);
        pen.setWidth(Graph3DRotation > 0 ? 4 : 2);
        line->setPen(pen);
        line->setPointsVisible(true);
        for (int row = 1; row <= m_rows; ++row)
            line->append(row - 1, DataValue(row, series));
        connect(line, &QLineSeries::hovered, this, [this, series](const QPointF& point, bool on) {
            if (on)
                showTooltip(series, int(std::lround(point.x())) + 1);
        });
        connect(line, &QLineSeries::clicked, this, [this, series](const QPointF&) { Q_EMIT foundObject(series); });
        chart->addSeries(line);
        line->attachAxis(xAxis);
        if (it->axis == 2) {
            if (!y2Axis) {
                y2Axis = new QValueAxis;
                y2Axis->setLabelFormat(QStringLiteral("%g"));
                y2Axis->setTitleText(AxisTitle[2]);
                y2Axis->setGridLineVisible(false);
                chart->addAxis(y2Axis, Qt::AlignRight);
            }
            line->attachAxis(y2Axis);
        } else {
            line->attachAxis(yAxis);
        }
    }
    yAxis->setLabelFormat(QStringLiteral("%g"));
    yAxis->setRange(low, high > low ? high * 1.1 : low + 1);
    yAxis->applyNiceNumbers();
    if (y2Axis) {
        y2Axis->setRange(yAxis->min(), yAxis->max());
    }
    chart->legend()->setVisible(true);
    replaceChart(chart);
}

// The view gives up the chart it had without deleting it.
void VELTOGRAPH::replaceChart(QChart* chart) {
    QChart* old = this->chart();
    setChart(chart);
    delete old;
}

QImage VELTOGRAPH::renderImage(const QSize& size) {
    const QSize old = this->size();
    resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    chart()->resize(size);
    scene()->render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    painter.end();
    resize(old);
    return image;
}

void VELTOGRAPH::printOn(QPrinter& printer) {
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    const QSize size = this->size().scaled(page.size(), Qt::KeepAspectRatio);
    const QImage image = renderImage(this->size().isEmpty() ? QSize(800, 500) : this->size());
    painter.drawImage(QRect(page.topLeft(), size), image);
}
