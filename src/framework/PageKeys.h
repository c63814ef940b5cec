// The keys that move between a window's pages, Ctrl+PgDown to the next tab and
// Ctrl+PgUp to the one before, from every control of the window: the control
// that has the focus never sees them (a combo box, a spin box, a list or a
// grid would take them as its own Page Down and change its value or row).
// They move the innermost tab control holding the focus, else the window's
// own tab control (from a header field above the pages); a window without
// pages leaves the keys to its controls. A tab control of the data windows
// (VeltoTabWidget) is asked first whether its page may be left.
#pragma once

class QKeyEvent;
class QTabWidget;
class QWidget;

// Installs the keys for the whole program (once; later calls do nothing).
// Every tab control the framework makes installs them.
void installPageKeys();

// +1 for the next page, -1 for the one before, 0 for any other key.
int pageKeyStep(const QKeyEvent& key);

// The tab control the keys move with the focus on `focus`; null when none.
QTabWidget* pageKeysTabControl(QWidget* focus);

// Selects the next enabled tab `step` places on (round the end); false when
// there is none or the page shown may not be left.
bool stepPage(QTabWidget* tabs, int step);
