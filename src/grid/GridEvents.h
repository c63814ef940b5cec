// The events a grid reports to the window that owns it: a caption clicked, a
// column moved or resized, the row selector double-clicked, a tooltip about
// to show. Every data window and data dialog answers them with the standard
// handling below and may override any of them; the grid asks the nearest
// window around it that has them, else it uses the standard handling itself.
#pragma once

#include <QString>

class VELTOBBROWSER;

class GridEventOwner {
public:
    enum class GridArea { Caption, Cell };

    virtual ~GridEventOwner() = default;

    // Sorts by the column when the grid's caption-click sorting is on; true.
    virtual bool CAPTIONCLICK(VELTOBBROWSER* grid, int modelColumn);
    // The layout is saved when the grid keeps it in the settings.
    virtual void COLUMNMOVE(VELTOBBROWSER* grid, int modelColumn);
    // Saved likewise; a sorting grid lays its captions out again.
    virtual void COLUMNRESIZE(VELTOBBROWSER* grid, int modelColumn);
    // The grid that has the keyboard focus (not necessarily this one; this
    // one when nothing has the focus) offers to reset its saved layout when
    // it keeps one; true. Another control with the focus: nothing.
    virtual bool SELECTORDOUBLECLICK(VELTOBBROWSER* grid);
    // Captions show no tooltip; cells keep the grid's. True.
    virtual bool CELLTOOLTIP(VELTOBBROWSER* grid, GridArea area, QString& tooltip);

    // The owner that answers the grid's events: the nearest window around it
    // that is one, else the standard handling.
    static GridEventOwner& of(const VELTOBBROWSER* grid);
};
