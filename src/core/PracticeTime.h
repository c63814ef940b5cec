// The practice's own clock: Europe/Athens time, whatever zone the computer
// is set to, for the times the program writes into names and shows.
#pragma once

#include <QDateTime>

QDateTime practiceNow();
// A moment (a file's time, say) as the practice's clock reads it.
QDateTime inPracticeTime(const QDateTime& moment);
// A reading of the practice's clock stored without its zone (a date text of
// the database) as that moment.
QDateTime practiceTimeOf(const QDateTime& reading);
