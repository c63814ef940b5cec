// Switches a window's close box (and the close command of its window menu)
// off while a long job runs, and on again afterwards.
#pragma once

class QWidget;

// Does nothing for no window or a window not created on screen yet; the calls
// do not count (off twice and on once gives on). Always true.
bool ENABLECLOSEBOX(QWidget* window, bool enable);
// Whether the user may close the window from its frame.
bool closeBoxEnabled(const QWidget* window);
