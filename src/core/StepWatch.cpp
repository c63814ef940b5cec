/*
 * Keeps one replaceable watcher and calls it with each step reached; with none set, reaching a
 * step does nothing.
 */
#include "core/StepWatch.h"

namespace stepwatch {

namespace {
std::function<void(const char*)>& watcherSlot()
{
    static std::function<void(const char*)> watcher;
    return watcher;
}
} // namespace

void setWatcher(std::function<void(const char* step)> watcher)
{
    watcherSlot() = std::move(watcher);
}

void reached(const char* step)
{
    if (watcherSlot())
        watcherSlot()(step);
}

} // namespace stepwatch
