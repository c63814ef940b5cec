// Placing and testing working windows against the shell's work area: whether a
// saved geometry may be restored or kept, a first size as a share of the area,
// "Max" as filling the work area without the maximized state, and the frame
// without its maximize button.
//
// The work area is the MDI area's viewport for an MDI child, else the screen's
// available area. Margins are measured from the bottom-left corner of the work
// area, y upward, as the geometry in the settings is kept.
#pragma once

#include <QRect>

class QWidget;

// The work area a window lives in, in the coordinates of its geometry().
QRect workAreaOf(const QWidget* window);

// True when a window of that height at that bottom margin keeps its top edge
// inside the shell's work area.
bool VELTOISWINDOWTOPINSHELL(int bottomMargin, int height);
bool VELTOISWINDOWTOPINSHELL(int bottomMargin, int height, int areaHeight);
// True when the window lies wholly inside its work area.
bool VELTOISWINDOWINSHELL(const QWidget* window);
// Gives the window the shares of the work area (never smaller than it is) and
// centres it there; a window larger than the area starts above or left of it.
void VELTOSETPERCENTWINDOWSIZE(QWidget* window, int widthPercent, int heightPercent);
// The geometry VELTOSETPERCENTWINDOWSIZE gives a window of `current` size.
QRect percentWindowGeometry(const QSize& area, const QSize& current, int widthPercent,
                            int heightPercent);
// Fills the work area, at its top-left corner, in the normal state.
void VELTOSIMULATEMAXIMIZE(QWidget* window);
// Removes the maximize button of the window's frame.
void DISABLEMAXIMIZE(QWidget* window);
