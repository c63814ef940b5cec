// Ctrl+F4 closes the window of the work area that holds the keyboard focus,
// as in every program whose windows share one work area: through the
// window's own close path, so its questions are asked as Escape asks them.
// The key is taken before any control sees it (a drop-down list would keep
// it). Nothing happens while the focus is outside the work area's windows (a
// dialog, a menu).
#pragma once

// Installs the key on the application once; later calls do nothing.
void closeWorkAreaWindowOnCtrlF4();
