// Stand-in for component registration.
#pragma once

class QWidget;

// Set when a registration ran in this run; the start-up clears it first.
inline bool AppActiveXRegistered = false;

class VELTOACTIVEXREGISTRATOR {
public:
    VELTOACTIVEXREGISTRATOR(QWidget* owner, bool first);
    bool CHECK();
    void DESTROY();
};

