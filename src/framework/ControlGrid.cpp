#include "framework/ControlGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>

ControlGrid::ControlGrid(QWidget* page, QGridLayout* grid) : m_page(page), m_pageGrid(grid) {}

QWidget* ControlGrid::parentFor(const QString& frame) const
{
    return frame.isEmpty() ? m_page : m_frames.value(frame, m_page);
}

QWidget* ControlGrid::addFrame(const QString& name, const QString& caption, const QString& frame,
                               const GridCell& cell)
{
    auto* box = new QGroupBox(caption, parentFor(frame));
    box->setObjectName(name);
    place(box, frame, cell);
    m_grids.insert(name, new QGridLayout(box));
    m_frames.insert(name, box);
    return box;
}

QTabWidget* ControlGrid::addTabs(const QString& name, const QString& frame, const GridCell& cell)
{
    auto* tabs = new QTabWidget(parentFor(frame));
    tabs->setObjectName(name);
    place(tabs, frame, cell);
    m_tabs.insert(name, tabs);
    return tabs;
}

QWidget* ControlGrid::addTabPage(const QString& name, const QString& caption, const QString& tabs)
{
    QTabWidget* owner = m_tabs.value(tabs);
    auto* page = new QWidget(owner ? static_cast<QWidget*>(owner) : m_page);
    page->setObjectName(name);
    m_grids.insert(name, new QGridLayout(page));
    m_frames.insert(name, page);
    if (owner)
        owner->addTab(page, caption);
    return page;
}

void ControlGrid::place(QWidget* control, const QString& frame, const GridCell& cell)
{
    QGridLayout* grid = frame.isEmpty() ? m_pageGrid : m_grids.value(frame, m_pageGrid);
    grid->addWidget(control, cell.row, cell.col, cell.rowSpan, cell.colSpan);
}

void ControlGrid::finish()
{
    for (auto it = m_grids.cbegin(); it != m_grids.cend(); ++it) {
        it.value()->setColumnStretch(it.value()->columnCount(), 1);
        // A tab page keeps its controls at the top.
        if (!qobject_cast<QGroupBox*>(m_frames.value(it.key())))
            it.value()->setRowStretch(it.value()->rowCount(), 1);
    }
    m_pageGrid->setRowStretch(m_pageGrid->rowCount(), 1);
}
