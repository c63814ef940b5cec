// Long work (a backup, a restore) run on a worker thread while a local event
// loop keeps the windows painted. Keyboard and mouse input waits meanwhile, so
// no command starts twice and nothing is left half-handled.
#pragma once

#include <functional>

// Returns once `work` has finished.
void runResponsive(const std::function<void()>& work);
