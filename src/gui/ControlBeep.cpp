/*
 * Routes beeps through one process-wide replaceable function, with QApplication as the fallback.
 */
#include "gui/ControlBeep.h"

#include <QApplication>

namespace {
std::function<void()>& beeper() {
    // Built empty on first use, whatever the static initialisation order.
    static std::function<void()> instance;
    return instance;
}
} // namespace

void controlBeep() {
    if (beeper())
        beeper()();
    else
        QApplication::beep();
}

void setControlBeeper(std::function<void()> function) {
    beeper() = std::move(function);
}
