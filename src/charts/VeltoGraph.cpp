/*
 * Keeps a chart's set-up and values and turns them into a picture on request. Properties and
 * values are only stored when set; draw() copies them into one ChartSpec and hands it to the
 * projected chart when the rotation is not 0, otherwise to the canvas from the charts module. A
 * later change therefore shows only after another draw(). Hovers and clicks come back through the
 * two callbacks in the spec and leave as signals. Pictures and printing choose the drawer by the
 * same rotation test.
 */
#include "charts/VeltoGraph.h"

#include <QCursor>
#include <QDate>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QToolTip>
#include <QVBoxLayout>

#include "charts/ProjectedChart.h"
#include "core/ClassRegistry.h"
#include "platform/system/LoadedLibrary.h"

TOLVARIN_REGISTER_CLASS(VELTOGRAPH, QWidget, QWidget)

namespace {

LoadedLibrary& chartsModule() {
    // Created on the first call and then shared by all graph controls of the run.
    static LoadedLibrary module(LoadedLibrary::besideProgram("tolvarin_charts.so"));
    return module;
}

} // namespace

VELTOGRAPH::VELTOGRAPH(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_projected = new ProjectedChart(this);
    m_projected->hide();
    layout->addWidget(m_projected);
    MakeChartCanvas make = nullptr;
    if (chartsModule().resolve(kChartCanvasEntry, make))
        m_canvas.reset(make(this));
    if (m_canvas) {
        m_flat = m_canvas->widget();
    } else {
        // Without the module the control says why a flat chart stays empty.
        auto* missing = new QLabel(chartsModule().error(), this);
        missing->setWordWrap(true);
        missing->setAlignment(Qt::AlignCenter);
        m_flat = missing;
    }
    layout->addWidget(m_flat);
}

VELTOGRAPH::~VELTOGRAPH() {
    // The view goes before the canvas whose callbacks it holds.
    if (m_canvas)
        delete m_canvas->widget();
}

// The colours and the date format stay as they are, and the chart on screen remains until the next
// draw().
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
    // The highest row stored, not the number of rows: a single value in row 5 makes five rows, the
    // first four reading as 0.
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

void VELTOGRAPH::showTooltip(int series, int row) {
    const QString text = tooltipFor(series, row);
    if (!text.isEmpty())
        QToolTip::showText(QCursor::pos(), text, this);
}

QString VELTOGRAPH::tooltipFor(int series, int row) {
    // Cleared first, so a window that gives no answer yields no tooltip rather than the previous
    // point's. The answer has to arrive during the emit, since m_label is read straight after it;
    // a queued connection would be too late.
    m_label.clear();
    Q_EMIT tooltipOnData(series, row);
    return m_label;
}

void VELTOGRAPH::draw() {
    m_projected->setVisible(hasDepth());
    m_flat->setVisible(!hasDepth());
    if (!m_canvas && !hasDepth())
        return;
    ChartSpec spec;
    spec.graphType = GraphType;
    spec.swapScale = GraphSwapScale;
    spec.rotation = Graph3DRotation;
    spec.elevation = Graph3DElevation;
    spec.title = GraphTitle;
    spec.graphBackColor = GraphBackColor;
    spec.backColor = BackColor;
    spec.columns = Columns;
    for (int axis = 0; axis < 3; ++axis) {
        spec.axisTitle[axis] = AxisTitle[axis];
        spec.axisGrid[axis] = AxisGrid[axis];
    }
    // Series 1 is the pie's whatever the columns say.
    QList<int> series = Columns.keys();
    // Only this local list gains series 1; Columns stays unchanged, so no extra bar or line
    // appears.
    if (!series.contains(1))
        series << 1;
    for (int row = 1; row <= m_rows; ++row) {
        spec.labels << xLabel(row);
        spec.valueTexts << DataValueAsStr(row, 1);
        for (int number : series)
            spec.values[number] << DataValue(row, number);
    }
    spec.hovered = [this](int series, int row) { showTooltip(series, row); };
    spec.clicked = [this](int series) { Q_EMIT foundObject(series); };
    if (hasDepth())
        m_projected->draw(spec);
    else
        m_canvas->draw(spec);
}

QImage VELTOGRAPH::renderImage(const QSize& size) {
    if (hasDepth())
        return m_projected->renderImage(size);
    if (m_canvas)
        return m_canvas->renderImage(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

void VELTOGRAPH::printOn(QPrinter& printer) {
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    // The largest size of the control's proportions that fits the page: 800 by 500 on a page of
    // 1600 by 2000 becomes 1600 by 1000, placed at the top left.
    const QSize size = this->size().scaled(page.size(), Qt::KeepAspectRatio);
    const QImage image = renderImage(this->size().isEmpty() ? QSize(800, 500) : this->size());
    painter.drawImage(QRect(page.topLeft(), size), image);
}
