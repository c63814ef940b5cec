// Named steps of the long jobs that replace files (a backup, a restore).
// Tests install a watcher to stop the program at a step and look at what a
// crash there leaves behind; the program itself installs none.
#pragma once

#include <functional>

namespace stepwatch {

void setWatcher(std::function<void(const char* step)> watcher);
// Tells the watcher, if any, that the job has reached `step`.
void reached(const char* step);

} // namespace stepwatch
