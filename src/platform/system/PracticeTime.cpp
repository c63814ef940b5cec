/*
 * Converts between moments and Europe/Athens readings; an invalid date-time comes back unchanged.
 */
#include "platform/system/PracticeTime.h"

#include <QTimeZone>

namespace {
const QTimeZone& practiceZone()
{
    static const QTimeZone athens(QByteArrayLiteral("Europe/Athens"));
    return athens;
}
} // namespace

QDateTime inPracticeTime(const QDateTime& moment)
{
    return moment.isValid() ? moment.toTimeZone(practiceZone()) : moment;
}

QDateTime practiceTimeOf(const QDateTime& reading)
{
    // Keeps the clock digits and sets only the zone: 10:00 stays 10:00, now in Athens.
    return reading.isValid() ? QDateTime(reading.date(), reading.time(), practiceZone()) : reading;
}

QDateTime practiceNow()
{
    return inPracticeTime(QDateTime::currentDateTime());
}
