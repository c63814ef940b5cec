// The component registration of the start-up and of the about dialog's
// "Register Controls" link. On Linux the program's components are the shared
// libraries of its packages, found by the dynamic linker; nothing is copied to
// a local folder and nothing is registered, so both runs succeed at once and
// leave AppActiveXRegistered false.
#pragma once

class QWidget;

// Set when a registration ran in this run; the start-up clears it first.
inline bool AppActiveXRegistered = false;

class VELTOACTIVEXREGISTRATOR {
public:
    VELTOACTIVEXREGISTRATOR(QWidget* owner, bool first);
    // Copies and registers what is missing or out of date: nothing here.
    bool CHECK();
    // Copies and registers everything again: nothing here.
    bool REREGISTERALL();
    void DESTROY();
};
