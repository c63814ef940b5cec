// Counts the paint events a widget gets, and runs the event loop until the
// screen stands still: what a change repaints, seen from the widgets that
// should not have been repainted by it.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) : QObject(widget), m_widget(widget) { widget->installEventFilter(this); }
    int paints() const { return m_paints; }
    void reset() { m_paints = 0; }

    // Posted events handled until none is left (a layout request that posts
    // the next one up, then the repaint), bounded.
    static void settle()
    {
        for (int round = 0; round < 20; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    QWidget* m_widget;
    int m_paints = 0;
};
