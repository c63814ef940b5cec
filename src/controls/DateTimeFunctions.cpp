/*
 * Supplies names of days and months from fixed tables and does date and clock arithmetic for the
 * program. Dates go through QDate, while clock texts are turned into seconds, calculated and
 * printed again. The functions keep no state of their own, but the global GLFORCEENGLISH overrides
 * the language in VELTOSHOWDAY and monthNameOfLanguage.
 */
#include "controls/DateTimeFunctions.h"

#include <QTimeZone>

#include "core/Globals.h"

namespace {

const char16_t* const kGreekMonths[12] = {
    u"Ιανουάριος", u"Φεβρουάριος", u"Μάρτιος",     u"Απρίλιος",  u"Μάϊος",     u"Ιούνιος",
    u"Ιούλιος",    u"Αύγουστος",   u"Σεπτέμβριος", u"Οκτώβριος", u"Νοέμβριος", u"Δεκέμβριος"};
const char16_t* const kTurkishMonths[12] = {u"Ocak",  u"Şubat",   u"Mart",   u"Nisan",
                                            u"Mayıs", u"Haziran", u"Temmuz", u"Ağustos",
                                            u"Eylül", u"Ekim",    u"Kasım",  u"Aralık"};
const char* const kEnglishMonths[12] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
// Index 0 is Monday, as QDate::dayOfWeek() - 1.
const char16_t* const kGreekDays[7] = {u"ΔΕΥΤΕΡΑ  ", u"ΤΡΙΤΗ    ", u"ΤΕΤΑΡΤΗ  ", u"ΠΕΜΠΤΗ   ",
                                       u"ΠΑΡΑΣΚΕΥΗ", u"ΣΑΒΒΑΤΟ  ", u"ΚΥΡΙΑΚΗ  "};
const char16_t* const kTurkishDays[7] = {u"PAZARTESI", u"SALI     ", u"ÇARŞAMBA ", u"PERŞEMBE ",
                                         u"CUMA     ", u"CUMARTESI", u"PAZAR    "};
const char* const kTurkishShortDays[7] = {"PZT", "SAL", "CRS", "PRS", "CUM", "CTS", "PZR"};
const char* const kEnglishDays[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                     "Friday", "Saturday", "Sunday"};

const QString kTenBlanks(10, u' ');

// Last Sunday of the month (the EU rule), used when the zone data is missing.
QDate lastSunday(int year, int month) {
    // Starts on the last day and steps back at most six days: 31-10-2023 is a Tuesday, so the
    // result is 29-10-2023.
    QDate day(year, month, QDate(year, month, 1).daysInMonth());
    while (day.dayOfWeek() != Qt::Sunday)
        day = day.addDays(-1);
    return day;
}

// Seconds after midnight of a "hh:mm" text (its first five characters).
int secondsOfTime(const QString& time) {
    // A blank or missing piece counts as 0, and no range is checked: " 9:05" gives 32700, "  :30"
    // gives 1800.
    return time.mid(0, 2).trimmed().toInt() * 3600 + time.mid(3, 2).trimmed().toInt() * 60;
}

QString clockText(qint64 seconds) {
    // Hours are not wrapped at 24: 90000 seconds print as "25:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool isTwoDigits(const QString& piece) {
    return piece.size() == 2 && piece.at(0).isDigit() && piece.at(1).isDigit();
}

} // namespace

void VELTOGETSUMMERTIMERANGE(const QDate& date, QDate& startDate, QString& startTime,
                             QDate& endDate, QString& endTime) {
    const int year = date.year();
    // The rule's dates go in first and stay unless the zone data has a transition within this same
    // year.
    startDate = lastSunday(year, 3);
    endDate = lastSunday(year, 10);
    const QTimeZone athens("Europe/Athens");
    if (athens.isValid()) {
        const QDateTime yearStart(QDate(year, 1, 1), QTime(0, 0), athens);
        const auto forward = athens.nextTransition(yearStart);
        if (forward.atUtc.isValid() && forward.atUtc.date().year() == year) {
            // The transition is an instant in UTC, so it is converted to Athens time before its
            // day is taken. In 2024 the first is 31 March at 01:00 UTC, when local clocks jump
            // from 03:00 to 04:00.
            startDate = forward.atUtc.toTimeZone(athens).date();
            const auto back = athens.nextTransition(forward.atUtc);
            if (back.atUtc.isValid() && back.atUtc.date().year() == year)
                endDate = back.atUtc.toTimeZone(athens).date();
        }
    }
    // Clocks go back on reaching 04:00, so 03:59 is the last minute of summer time.
    startTime = QStringLiteral("04:00");
    endTime = QStringLiteral("03:59");
}

bool VELTOISSUMMERORWINTERTIME(const QDate& date, int mode) {
    QDate start, end;
    QString startTime, endTime;
    VELTOGETSUMMERTIMERANGE(date, start, startTime, end, endTime);
    // Both change days count as summer in full: for 2024, 31 March and 27 October are summer and
    // 28 October is winter.
    const bool summer = start <= date && date <= end;
    if (mode == 2)
        return summer;
    if (mode == 1)
        return !summer;
    return false;
}

bool VELTOISWINTERTIME(const QDate& date) {
    return VELTOISSUMMERORWINTERTIME(date, 1);
}

QString VELTOSHOWDAY(const QDate& date) {
    if (!date.isValid())
        return {};
    if (GLFORCEENGLISH)
        return englishDayName(date).toUpper();
    return CDOWGRK(date);
}

QString CDOWGRK(const QDate& date) {
    return date.isValid() ? QString::fromUtf16(kGreekDays[date.dayOfWeek() - 1]) : kTenBlanks;
}

QString GETDOWTUR(const QDate& date, bool shortName) {
    if (!date.isValid())
        return kTenBlanks;
    const int i = date.dayOfWeek() - 1;
    return shortName ? QString::fromLatin1(kTurkishShortDays[i])
                     : QString::fromUtf16(kTurkishDays[i]);
}

QString englishDayName(const QDate& date) {
    return date.isValid() ? QString::fromLatin1(kEnglishDays[date.dayOfWeek() - 1]) : QString();
}

QString GRTOCMONTH(int month) {
    return month >= 1 && month <= 12 ? QString::fromUtf16(kGreekMonths[month - 1]) : QString();
}

QString GRMONTH(const QDate& date) {
    return date.isValid() ? GRTOCMONTH(date.month()) : QString();
}

QString TRMONTH(const QDate& date) {
    return date.isValid() ? QString::fromUtf16(kTurkishMonths[date.month() - 1]) : QString();
}

QString englishMonthName(int month) {
    return month >= 1 && month <= 12 ? QString::fromLatin1(kEnglishMonths[month - 1]) : QString();
}

QString monthNameOfLanguage(int month, int language) {
    if (GLFORCEENGLISH || language == LANGUAGE_ENGLISH)
        return englishMonthName(month);
    if (language == LANGUAGE_TURKISH)
        return month >= 1 && month <= 12 ? QString::fromUtf16(kTurkishMonths[month - 1])
                                         : QString();
    // Any language other than English or Turkish gets the Greek name.
    return GRTOCMONTH(month);
}

int DAYSINMONTH(int month, int year) {
    // The first of the month is the probe: month 13 or year 0 makes it invalid and gives 0.
    const QDate first(year, month, 1);
    return first.isValid() ? first.daysInMonth() : 0;
}

int weekdayNumber(const QDate& date) {
    // Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 0 before 1 is added, so
    // Sunday is 1, Monday 2 and Saturday 7.
    return date.isValid() ? date.dayOfWeek() % 7 + 1 : 0;
}

int _FIRSTDAYOFMONTH(int month, int year) {
    return weekdayNumber(QDate(year, month, 1));
}

bool ISITASUNDAY(int day, int month, int year) {
    // A day that does not exist, such as 31 February, has number 0 and is therefore no Sunday.
    return weekdayNumber(QDate(year, month, day)) == 1;
}

QDate FIRSTDAYOFMONTH(const QDate& date) {
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

QDate LASTDAYOFMONTH(const QDate& date) {
    // Going one month on from the first and one day back needs no month lengths: 15-02-2024 leads
    // to 01-02, 01-03 and then 29-02-2024.
    return date.isValid() ? DATEDEC(FIRSTDAYOFMONTH(date).addMonths(1), 1) : QDate();
}

QDate DATEDEC(const QDate& date, int days) {
    return date.addDays(-days);
}

bool ISLEAPYEAR(int year) {
    // Full centuries are leap years only when divisible by 400: 2000 is one, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool VETIMEVALID(const QString& time) {
    // Both pieces must be two digits around a colon: "12.30" or "ab:cd" are no times.
    if (time.size() < 5 || time.at(2) != u':')
        return false;
    // Trimming shortens a blank-padded piece, so " 9:30" fails the two-digit test below.
    // Characters after the fifth are ignored.
    const QString hours = time.mid(0, 2).trimmed();
    const QString minutes = time.mid(3, 2).trimmed();
    if (!isTwoDigits(hours) || !isTwoDigits(minutes))
        return false;
    return hours.toInt() <= 23 && minutes.toInt() <= 59;
}

bool VELTOISTIMEEMPTY(const QString& time) {
    const QString trimmed = time.trimmed();
    // An unfilled "  :  " trims to ":" and is empty. Missing hours are enough, so "  :30" is empty
    // too, while "12:  " counts as filled.
    return trimmed.isEmpty() || trimmed.startsWith(u':');
}

bool VELTOISTIMEFILLED(const QString& time) {
    return !VELTOISTIMEEMPTY(time);
}

QString VELTOADDMINUTESTOTIME(const QString& time, quint32 minutes) {
    // Widening before the multiplication keeps a large minute count from overflowing 32 bits. The
    // sum may pass midnight: "23:30" plus 45 gives "24:15:00".
    return clockText(secondsOfTime(time) + qint64(minutes) * 60);
}

QString VELTOADDSECONDSTOTIME(const QString& time, quint32 seconds) {
    return clockText(secondsOfTime(time) + qint64(seconds));
}

QString VELTOELAPDATETIME(const QDate& startDate, const QString& startTime, const QDate& endDate,
                          const QString& endTime) {
    if (!startDate.isValid() || !endDate.isValid() || VELTOISTIMEEMPTY(startTime) ||
        VELTOISTIMEEMPTY(endTime))
        return {};
    // Only the same day or the next one is measured; any other distance gives an empty text.
    const qint64 days = startDate.daysTo(endDate);
    if (days != 0 && days != 1)
        return {};
    // Measured across the day boundary, never wrapped: an end before the start
    // is an error, and a span over 24 hours shows its full hours.
    const qint64 elapsed = days * 86400 + secondsOfTime(endTime) - secondsOfTime(startTime);
    // From 22:30 to 01:15 the next day is 86400 + 4500 - 81000 = 9900 seconds, shown as
    // "02:45:00".
    return elapsed < 0 ? QString() : clockText(elapsed);
}

void VELTOADJUSTDATETIMEHOURSOFFSET(const QDate& date, const QString& time, int offset,
                                    QDate& resultDate, QString& resultTime) {
    // Without an offset the time text is passed on untouched, so an empty or partly filled one is
    // not rewritten with zeros.
    if (offset == 0) {
        resultDate = date;
        resultTime = time;
        return;
    }
    int hours = time.mid(0, 2).trimmed().toInt() + offset;
    // Whole days move the date both ways, so a negative offset stays a time of day.
    const int dayShift = hours >= 0 ? hours / 24 : -((23 - hours) / 24);
    // Brings the hours back into 0 to 23. "23:30" plus 2 is hour 25, shift 1, so "01:30" the next
    // day; "01:30" minus 3 is hour -2, shift -1, so "22:30" the day before.
    hours -= dayShift * 24;
    resultDate = date.addDays(dayShift);
    resultTime = QStringLiteral("%1:").arg(hours, 2, 10, QLatin1Char('0')) + time.mid(3, 2);
}

QString VELTOTIMEVALUEADJUST(const QVariant& value) {
    const QString trimmed = value.isNull() ? QString() : value.toString().trimmed();
    if (trimmed.isEmpty() || trimmed == u":")
        return QStringLiteral(" ");
    return trimmed;
}
