/*
 * Gives one replaceable time source: a clock that was set is converted to practice time, otherwise
 * practiceNow() answers.
 */
#include "gsync/GoogleSyncClock.h"

#include "core/PracticeTime.h"

namespace googlesync {

namespace {

std::function<QDateTime()>& clockFunction() {
    // Built on first use, so setting a clock does not depend on the order of static
    // initialisation.
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

QDateTime now() {
    return clockFunction() ? inPracticeTime(clockFunction()()) : practiceNow();
}

void setClock(std::function<QDateTime()> clock) {
    clockFunction() = std::move(clock);
}

} // namespace googlesync
