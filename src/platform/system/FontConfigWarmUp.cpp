#include "platform/system/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>
#include <mutex>
#include <thread>

namespace fontwarmup {

namespace {

// Joined at the latest when the process ends: a thread still running then
// would end the program abnormally.
struct WarmUp {
    std::mutex lock;
    std::thread thread;
    ~WarmUp() { finish(); }
};

WarmUp& warmUp()
{
    static WarmUp state;
    return state;
}

} // namespace

void start()
{
    WarmUp& state = warmUp();
    const std::lock_guard<std::mutex> guard(state.lock);
    if (state.thread.joinable())
        return;
    // FcInit() loads the default configuration that Qt's font database takes
    // up later; a second caller only finds it there.
    state.thread = std::thread([] { FcInit(); });
}

void finish()
{
    WarmUp& state = warmUp();
    const std::lock_guard<std::mutex> guard(state.lock);
    if (state.thread.joinable())
        state.thread.join();
}

} // namespace fontwarmup
