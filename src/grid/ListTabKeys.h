// Tab and Shift+Tab leave a list the user only reads for the control after
// (before) it, as they leave every other control: a list of rows is a stop of
// the window's Tab chain, not a trap. Ctrl+Tab and Ctrl+Shift+Tab, like the
// arrows, move from cell to cell within it. A list whose cells are edited
// keeps Qt's use of Tab from cell to cell.
#pragma once

class QAbstractItemView;

void tabLeavesReadOnlyList(QAbstractItemView* list);
