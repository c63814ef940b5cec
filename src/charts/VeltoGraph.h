// VELTOGRAPH: the chart control of the chart window. The window sets the chart
// up as the graph control's properties name it (graph type, swapped scale, 3D
// rotation and elevation, title, series with their axis, type, colour, legend
// and style, the two axes with title and grid), stores the values by row and
// series (series 0 holds the X values) and draws; the drawing is Qt Charts'
// in the charts module (ChartCanvas.h), loaded with the first chart, for a
// flat chart, and ProjectedChart's for a chart with depth (a 3D rotation):
// 2.5D and 3D charts are seen in perspective.
//
// Series types: 1 line, 3 bar, 4 bar stacked on the bars before it, 7 curved
// line, 9 pie slice. Graph type 1 draws a pie of series 1.
#pragma once

#include <QColor>
#include <QMap>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "charts/ChartCanvas.h"

class ProjectedChart;

class QPrinter;

class VELTOGRAPH : public QWidget {
    Q_OBJECT
public:
    explicit VELTOGRAPH(QWidget* parent = nullptr);
    ~VELTOGRAPH() override;

    // Ready for use; always true here.
    bool VELTOINIT() { return true; }
    void VELTODEFAULTSETTINGS() {}

    // Forgets the set-up and the data.
    void ResetControl();
    int GraphType = 0;            // 0 bars and lines, 1 pie
    bool GraphSwapScale = false;  // horizontal bars
    int Graph3DRotation = 0;
    int Graph3DElevation = 0;
    QString GraphTitle;
    QColor GraphBackColor{215, 215, 215};
    QColor BackColor{255, 255, 255};
    QMap<int, GraphColumn> Columns;   // by series number
    QString AxisTitle[3];             // X, Y, second Y
    bool AxisGrid[3] = {false, false, false};
    QString AxisDateFormat = QStringLiteral("dd/MM/yy");

    void DataValueMethod(int row, int series, const QVariant& value);
    double DataValue(int row, int series) const;
    QString DataValueAsStr(int row, int series) const;
    int rowCount() const { return m_rows; }

    // Builds the chart from the set-up and the data.
    void draw();
    // The text of a data point's tooltip, handed back during tooltipOnData.
    void PassLabelBack(const QString& text) { m_label = text; }
    // The tooltip text of a data point (asks the window through tooltipOnData).
    QString tooltipFor(int series, int row);
    // The chart as a picture of that size (a flat one white when the charts
    // module is missing).
    QImage renderImage(const QSize& size);
    // Prints the chart on a page of the printer.
    void printOn(QPrinter& printer);
    // The drawing of the charts with depth.
    ProjectedChart* projected() const { return m_projected; }

Q_SIGNALS:
    void tooltipOnData(int series, int row);
    // A click on a series: its number (the control's found-object event).
    void foundObject(int series);

private:
    QString xLabel(int row) const;
    bool hasDepth() const { return Graph3DRotation != 0; }
    void showTooltip(int series, int row);

    std::unique_ptr<ChartCanvas> m_canvas; // none when the charts module is missing
    QWidget* m_flat = nullptr;             // the canvas' view, or the note of the missing module
    ProjectedChart* m_projected = nullptr; // the charts with depth
    QMap<int, QMap<int, QVariant>> m_values; // row -> series -> value
    int m_rows = 0;
    QString m_label;
};
