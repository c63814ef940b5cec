// The practice's own clock: Europe/Athens time, whatever zone the computer
// is set to, for every time the program shows, stores or writes into names.
// This is the one place that reads the computer's clock for it: time spent
// is measured with QElapsedTimer, and a stamp sent to a service with its
// zone may be taken in UTC.
#pragma once

#include <QDateTime>

QDateTime practiceNow();
// A moment (a file's time, say) as the practice's clock reads it.
QDateTime inPracticeTime(const QDateTime& moment);
// A reading of the practice's clock stored without its zone (a date text of
// the database) as that moment.
QDateTime practiceTimeOf(const QDateTime& reading);
