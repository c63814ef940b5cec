// The toolbars of the program's windows: the find toolbar, the record toolbar,
// the shell toolbar and the main toolbar of this edition. Each chooses its
// kind and fills the button configuration; the base does the rest.
#pragma once

#include "menus/menu/VeltoToolbarBase.h"

class QMainWindow;
class QMenuBar;

// Find windows, code-table windows and every data window without the record toolbar.
class VELTOTOOLBARFIND : public VELTOTOOLBARBASE {
    Q_OBJECT
public:
    VELTOTOOLBARFIND(QWidget* owner, VELTOMENU* linkedMenu);

protected:
    void POSTCREATE(std::optional<int> width = std::nullopt) override;
};

// Record windows and data windows that ask for it.
class VELTOTOOLBARMAIN : public VELTOTOOLBARBASE {
    Q_OBJECT
public:
    VELTOTOOLBARMAIN(QWidget* owner, VELTOMENU* linkedMenu);

protected:
    void POSTCREATE(std::optional<int> width = std::nullopt) override;
};

// The appointment toolbar of a day window: records, dates, the company card,
// print, list, forgotten jobs, refresh and window size. No window of this
// edition creates it.
class VELTOTOOLBARAJENDA : public VELTOTOOLBARBASE {
    Q_OBJECT
public:
    VELTOTOOLBARAJENDA(QWidget* owner, VELTOMENU* linkedMenu);

protected:
    void POSTCREATE(std::optional<int> width = std::nullopt) override;
};

// The shell window's toolbar kind; adds no buttons of its own.
class VELTOTOOLBARSHELL : public VELTOTOOLBARBASE {
    Q_OBJECT
public:
    VELTOTOOLBARSHELL(QWidget* owner, VELTOMENU* linkedMenu);

protected:
    struct Deferred {};
    // For subclasses: their own constructor creates the band.
    VELTOTOOLBARSHELL(QWidget* owner, VELTOMENU* linkedMenu, Deferred);
    void POSTCREATE(std::optional<int> width = std::nullopt) override;
};

// The main toolbar: appointments and patients.
class TOLVARINIKOSHELLTOOLBAR : public VELTOTOOLBARSHELL {
    Q_OBJECT
public:
    TOLVARINIKOSHELLTOOLBAR(QMainWindow* window, VELTOMENU* menu);
    // The menu is the one the window's menu bar shows (none: no buttons).
    TOLVARINIKOSHELLTOOLBAR(QMainWindow* window, QMenuBar* menu);

protected:
    void POSTCREATE(std::optional<int> width = std::nullopt) override;
};
