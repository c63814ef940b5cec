// Lays out controls declared as data: each row names the frame it sits in (a
// group box or one page of a tab control declared by an earlier row, or the
// window itself) and its cell in that frame's grid. Windows that declare
// their controls in tables share it, so no window places widgets by hand.
#pragma once

#include <QHash>
#include <QString>

class QGridLayout;
class QTabWidget;
class QWidget;

struct GridCell {
    int row = 0;
    int col = 0;
    int rowSpan = 1;
    int colSpan = 1;
};

class ControlGrid {
public:
    // Controls with no frame go into `grid`, whose widget is `page`.
    ControlGrid(QWidget* page, QGridLayout* grid);

    // The widget a control of `frame` is made on ("" is the page); the page
    // for a frame never declared.
    QWidget* parentFor(const QString& frame) const;
    // A group box (with its own grid) in `frame`; later rows name it.
    QWidget* addFrame(const QString& name, const QString& caption, const QString& frame,
                      const GridCell& cell);
    // A tab control in `frame`; its pages are added with addTabPage.
    QTabWidget* addTabs(const QString& name, const QString& frame, const GridCell& cell);
    // One page of the tab control `tabs` (with its own grid); later rows name it.
    QWidget* addTabPage(const QString& name, const QString& caption, const QString& tabs);
    // Puts a control made on parentFor(frame) into that frame's grid.
    void place(QWidget* control, const QString& frame, const GridCell& cell);
    // Lets the frames' last column and the page's last row take what is left.
    void finish();

private:
    QWidget* m_page;
    QGridLayout* m_pageGrid;
    QHash<QString, QWidget*> m_frames;
    QHash<QString, QGridLayout*> m_grids;
    QHash<QString, QTabWidget*> m_tabs;
};
