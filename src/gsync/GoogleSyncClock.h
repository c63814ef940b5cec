// The synchronisation's clock: the workstation's system clock read in the
// practice's time zone (Europe/Athens), never a time from outside. Tests set
// a clock of their own.
#pragma once

#include <QDateTime>
#include <functional>

namespace googlesync {

QDateTime now();
// Replaces the clock; an empty function gives the system clock back.
void setClock(std::function<QDateTime()> clock);

// A run older than this is no longer taken for a live one.
inline constexpr qint64 kStaleRunSeconds = 6 * 60 * 60;

} // namespace googlesync
