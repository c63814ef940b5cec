// The simple system beep of a rejected keystroke. Tests count the beeps.
#pragma once

#include <functional>

void controlBeep();
// Tests put their own beeper in place (an empty function: the system beep).
void setControlBeeper(std::function<void()> beeper);
