// The drawing of VELTOGRAPH lives in a module of its own (tolvarin_charts.so
// beside the program, QtChartsModule.cpp) that the first chart loads: Qt
// Charts brings Qt OpenGL with it, and every run would otherwise load,
// relocate and keep both for a window few runs open. This is all the two share.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct GraphColumn {
    int axis = 1;
    int type = 0;
    QColor color;
    QString legend;
    int style = 1;
};

// One chart as it is drawn: the graph control's set-up and its values.
struct ChartSpec {
    int graphType = 0;
    bool swapScale = false;
    int rotation = 0;
    int elevation = 0;
    QString title;
    QColor graphBackColor;
    QColor backColor;
    QMap<int, GraphColumn> columns; // by series number
    QString axisTitle[3];
    bool axisGrid[3] = {false, false, false};
    QStringList labels;                // the X text of each row, row 1 first
    QMap<int, QList<double>> values;   // by series: each row's value, row 1 first
    QStringList valueTexts;            // series 1's value of each row as text (the pie's labels)
    std::function<void(int series, int row)> hovered; // a point, bar or slice under the mouse
    std::function<void(int series)> clicked;
};

class ChartCanvas {
public:
    virtual ~ChartCanvas() = default;
    // The view; a child of the graph control, which deletes it.
    virtual QWidget* widget() = 0;
    virtual void draw(const ChartSpec& spec) = 0;
    // The chart drawn as a picture of that size.
    virtual QImage renderImage(const QSize& size) = 0;
};

// The module's entry: a new canvas whose view is a child of `parent`, owned by the caller.
using MakeChartCanvas = ChartCanvas* (*)(QWidget* parent);
constexpr const char* kChartCanvasEntry = "tolvarin_chart_canvas";
