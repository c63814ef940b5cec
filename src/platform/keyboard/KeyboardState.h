// The lock keys' state for the status bar. The system's status bar asked the
// keyboard driver; here the lock LEDs the kernel exposes under /sys/class/leds
// are read (they follow the keyboard the desktop uses). Replaceable for tests.
#pragma once

#include <QString>
#include <functional>

struct KeyboardLocks {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    bool operator==(const KeyboardLocks&) const = default;
};

KeyboardLocks currentKeyboardLocks();
// Tests put their own reader in place (an empty function: the LEDs again).
void setKeyboardLocksReader(std::function<KeyboardLocks()> reader);
// "CAPS NUM SCRL" with the inactive ones left out.
QString keyboardLocksText(const KeyboardLocks& locks);
