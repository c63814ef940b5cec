// Stand-in for the main toolbar until the menus are merged.
#pragma once

class QMainWindow;
class QMenuBar;

class TOLVARINIKOSHELLTOOLBAR {
public:
    TOLVARINIKOSHELLTOOLBAR(QMainWindow* window, QMenuBar* menu);
};
