/*
 * Converts moments to Athens time and passes invalid ones through; the zone is built once.
 */
#include "core/PracticeTime.h"

#include <QTimeZone>

QDateTime inPracticeTime(const QDateTime& moment)
{
    static const QTimeZone athens(QByteArrayLiteral("Europe/Athens"));
    return moment.isValid() ? moment.toTimeZone(athens) : moment;
}

QDateTime practiceNow()
{
    return inPracticeTime(QDateTime::currentDateTime());
}
