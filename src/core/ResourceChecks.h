// The low-resources warning before a record window opens. The measurement
// came from an outside library on the oldest Windows family only; this system
// has no such heaps, so the check stays off unless a meter is installed
// (tests install one to drive the warning).
#pragma once

#include <functional>

// Whether the check can run: only with a meter on a system that has one.
bool VELTOCANCHECKFORLOWRESOURCES();
// Finds the meter; false on this system.
bool VELTOLOADRESDLL();
// The free percentage of a resource kind (0 system, 1 GDI, 2 user).
int VELTOGETSYSRES(int kind);
// True after the user has been warned that resources are low.
bool VELTORESOURCESARELOW();
bool VELTOUNLOADRESDLL();

namespace resourcechecks {
// Installs a meter (kind -> free percentage); an empty function removes it.
void setMeter(std::function<int(int kind)> meter);
} // namespace resourcechecks
