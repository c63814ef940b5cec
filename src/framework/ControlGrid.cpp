/*
 * Builds nested grids whose containers are found by name. addFrame and addTabPage register a
 * widget and its grid under a name, and parentFor and place look that name up for the controls
 * that follow, so a container has to be declared before its contents; an unknown name falls back
 * to the page. finish belongs after the last control, since it reads the filled grids to decide
 * which columns are gaps and which rows and columns stretch.
 */
#include "framework/ControlGrid.h"

#include <QAbstractScrollArea>
#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>

#include "framework/PageKeys.h"
#include "framework/TabControlStill.h"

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
    // Giving the box to the layout's constructor installs the grid as the box's layout. A name
    // used a second time replaces the earlier entry, and later controls go to the newer box.
    m_grids.insert(name, new QGridLayout(box));
    m_frames.insert(name, box);
    return box;
}

QTabWidget* ControlGrid::addTabs(const QString& name, const QString& frame, const GridCell& cell)
{
    auto* tabs = new QTabWidget(parentFor(frame));
    tabs->setObjectName(name);
    keepTabControlStill(tabs);
    installPageKeys();
    place(tabs, frame, cell);
    // Tab controls are kept apart from the frames: a control that names the tab control itself,
    // not one of its pages, lands on the page.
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

namespace {

// A memo of the grid's own: it takes what the grid has left.
bool controlGridHoldsMemo(const QGridLayout* grid)
{
    // Looks at the grid's direct items. A nested layout or a spacer has no widget, and the cast of
    // null simply fails.
    for (int i = 0; i < grid->count(); ++i)
        if (qobject_cast<QAbstractScrollArea*>(grid->itemAt(i)->widget()))
            return true;
    return false;
}

// A column left empty between controls parts two groups of a frame: it gets
// the width of a few characters.
void controlGridKeepGaps(QGridLayout* grid, const QWidget* frame)
{
    // With controls in columns 0 and 2, column 1 stays unmarked and gets the minimum width. A
    // control spanning columns 0 to 2 marks the three of them, so no gap is made.
    QList<bool> used(grid->columnCount(), false);
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, col = 0, rowSpan = 1, colSpan = 1;
        grid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
        for (int c = col; c < col + colSpan && c < used.size(); ++c)
            used[c] = true;
    }
    for (int c = 0; c < used.size(); ++c)
        if (!used.at(c))
            grid->setColumnMinimumWidth(c, 4 * frame->fontMetrics().averageCharWidth());
}

} // namespace

void ControlGrid::finish()
{
    QList<QWidget*> memoFrames;
    for (auto it = m_grids.cbegin(); it != m_grids.cend(); ++it) {
        controlGridKeepGaps(it.value(), m_frames.value(it.key()));
        if (controlGridHoldsMemo(it.value())) {
            memoFrames << m_frames.value(it.key());
            continue;
        }
        // columnCount() is the index just past the last column, so the stretch goes to a new empty
        // column and the controls keep to the left. A second call of finish would take that column
        // for a gap.
        it.value()->setColumnStretch(it.value()->columnCount(), 1);
        // A tab page keeps its controls at the top.
        if (!qobject_cast<QGroupBox*>(m_frames.value(it.key())))
            it.value()->setRowStretch(it.value()->rowCount(), 1);
    }
    // The page's rows of frames with a memo take the height left; else the
    // controls keep to the top.
    bool memoRow = false;
    for (int i = 0; i < m_pageGrid->count(); ++i) {
        if (!memoFrames.contains(m_pageGrid->itemAt(i)->widget()))
            continue;
        int row = 0, col = 0, rowSpan = 1, colSpan = 1;
        m_pageGrid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
        // The last row of a spanning frame takes the height: a frame at row 2 spanning 2 rows
        // stretches row 3.
        m_pageGrid->setRowStretch(row + rowSpan - 1, 1);
        memoRow = true;
    }
    if (!memoRow)
        m_pageGrid->setRowStretch(m_pageGrid->rowCount(), 1);
}
