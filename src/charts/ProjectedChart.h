// The chart control's 2.5D and 3D drawing: bars as boxes, lines as ribbons
// and the pie as a disc with its wall, seen in perspective from the graph
// control's rotation and elevation (a 2.5D chart is seen nearly level, a 3D
// one from above). Qt Charts draws no perspective, so these are drawn here
// with QPainter; the flat charts stay Qt Charts' (ChartCanvas.h).
#pragma once

#include <QImage>
#include <QPolygonF>
#include <QWidget>

#include "charts/ChartCanvas.h"

class QPainter;

class ProjectedChart : public QWidget {
public:
    explicit ProjectedChart(QWidget* parent = nullptr);

    void draw(const ChartSpec& spec);
    QImage renderImage(const QSize& size);

    // Where each series' row is drawn on screen, front faces last (the mouse
    // finds the one in front first when the list is read from its end).
    struct Hit {
        QPolygonF shape;
        int series = 0;
        int row = 0;
    };
    const QList<Hit>& hits() const { return m_hits; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void paint(QPainter& painter, const QRect& area);
    const Hit* hitAt(const QPointF& point) const;

    ChartSpec m_spec;
    QList<Hit> m_hits;
    int m_lastSeries = -1;
    int m_lastRow = -1;
};
