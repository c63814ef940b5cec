// Stand-ins for the activity log, component registration and developer console.
#pragma once

class QWidget;

class VELTOLOG {
public:
    VELTOLOG() = default;
};

// Set when a registration ran in this run; the start-up clears it first.
inline bool AppActiveXRegistered = false;

class VELTOACTIVEXREGISTRATOR {
public:
    VELTOACTIVEXREGISTRATOR(QWidget* owner, bool first);
    bool CHECK();
    void DESTROY();
};

void VELTODEBUGGER();
