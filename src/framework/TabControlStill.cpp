/*
 * Filters the layout requests of a visible tab control: one that finds the tab bar's hints, the
 * control's size and the tab count as last recorded is swallowed and only passed upward, while a
 * differing one is recorded and reaches the control.
 */
#include "framework/TabControlStill.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>

namespace {

class TabControlStill : public QObject {
public:
    // Parented to the tab control, so it is deleted with it.
    explicit TabControlStill(QTabWidget* tabs) : QObject(tabs), m_tabs(tabs) { tabs->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Requests to a hidden control pass unrecorded, so m_last holds visible states only.
        if (watched != m_tabs || event->type() != QEvent::LayoutRequest || !m_tabs->isVisible())
            return false;
        const QTabBar* bar = m_tabs->tabBar();
        const Places now{bar->sizeHint(), bar->minimumSizeHint(), m_tabs->size(), bar->count()};
        if (m_laidOut && now == m_last) {
            m_tabs->updateGeometry(); // what a page inside asked for reaches the window's layout
            return true;
        }
        m_last = now;
        m_laidOut = true;
        return false;
    }

private:
    struct Places {
        QSize barHint;
        QSize barMinimum;
        QSize size;
        int tabs = 0;
        bool operator==(const Places&) const = default;
    };

    QTabWidget* m_tabs;
    Places m_last;
    bool m_laidOut = false;
};

} // namespace

void keepTabControlStill(QTabWidget* tabs)
{
    if (tabs)
        new TabControlStill(tabs);
}
