// Names in three languages, the Greek summer-time period, month arithmetic,
// time texts and the date range.
#include <gtest/gtest.h>

#include "controls/DateRange.h"
#include "controls/DateTimeFunctions.h"
#include "core/Globals.h"

namespace {

TEST(DateTimeFunctions, SummerTimeFollowsTheAthensZone) {
    // The last Sundays of March and October, also where 1 April or
    // 1 November is a Sunday (2015, 2018, 2020, 2026, 2029).
    const struct {
        int year;
        QDate start, end;
    } years[] = {
        {2024, {2024, 3, 31}, {2024, 10, 27}}, {2015, {2015, 3, 29}, {2015, 10, 25}},
        {2018, {2018, 3, 25}, {2018, 10, 28}}, {2020, {2020, 3, 29}, {2020, 10, 25}},
        {2026, {2026, 3, 29}, {2026, 10, 25}}, {2029, {2029, 3, 25}, {2029, 10, 28}},
    };
    for (const auto& y : years) {
        QDate start, end;
        QString startTime, endTime;
        // Only the year of the date passed in matters for the result; 1 June is just a day within
        // it.
        VELTOGETSUMMERTIMERANGE(QDate(y.year, 6, 1), start, startTime, end, endTime);
        EXPECT_EQ(start, y.start) << y.year;
        EXPECT_EQ(end, y.end) << y.year;
        // In Athens the clock jumps from 03:00 to 04:00 in spring, so 04:00 is the first summer
        // reading. In autumn it goes back at 04:00, which makes 03:59 the last.
        EXPECT_EQ(startTime, u"04:00");
        EXPECT_EQ(endTime, u"03:59");
    }
    // Both days of the change count as summer time, and winter ends with the day before the March
    // change.
    EXPECT_FALSE(VELTOISWINTERTIME(QDate(2024, 3, 31)));
    EXPECT_FALSE(VELTOISWINTERTIME(QDate(2024, 10, 27)));
    EXPECT_TRUE(VELTOISWINTERTIME(QDate(2024, 3, 30)));
    EXPECT_TRUE(VELTOISSUMMERORWINTERTIME(QDate(2024, 7, 1), 2));
    EXPECT_FALSE(VELTOISSUMMERORWINTERTIME(QDate(2024, 7, 1), 3));
}

TEST(DateTimeFunctions, NamesInGreekEnglishAndTurkish) {
    const QDate monday(2025, 6, 2);
    // Greek and Turkish full names are padded with blanks to nine characters, the length of
    // ΠΑΡΑΣΚΕΥΗ. A null date gives ten blanks from these two functions but an empty text from
    // VELTOSHOWDAY.
    EXPECT_EQ(CDOWGRK(monday), u"ΔΕΥΤΕΡΑ  ");
    EXPECT_EQ(CDOWGRK(monday.addDays(4)), u"ΠΑΡΑΣΚΕΥΗ");
    EXPECT_EQ(GETDOWTUR(monday.addDays(2), false), u"ÇARŞAMBA ");
    EXPECT_EQ(GETDOWTUR(monday.addDays(6), true), u"PZR");
    EXPECT_EQ(CDOWGRK(QDate()), QString(10, u' '));
    EXPECT_EQ(GETDOWTUR(QDate(), true), QString(10, u' '));
    EXPECT_EQ(VELTOSHOWDAY(QDate()), QString());
    EXPECT_EQ(GRTOCMONTH(5), u"Μάϊος");
    EXPECT_EQ(TRMONTH(QDate(2025, 8, 1)), u"Ağustos");
    EXPECT_EQ(englishMonthName(12), u"December");
    // A global switch, set back by hand two lines below. The check between them is an EXPECT,
    // which carries on after a failure, so the reset is still reached.
    GLFORCEENGLISH = true;
    EXPECT_EQ(VELTOSHOWDAY(monday), u"MONDAY");
    GLFORCEENGLISH = false;
    EXPECT_EQ(VELTOSHOWDAY(monday), u"ΔΕΥΤΕΡΑ  ");
}

TEST(DateTimeFunctions, MonthArithmetic) {
    EXPECT_EQ(DAYSINMONTH(2, 2024), 29);
    EXPECT_EQ(DAYSINMONTH(2, 2023), 28);
    EXPECT_EQ(DAYSINMONTH(12, 2024), 31);
    // A month outside 1 to 12 has no days; the answer is 0.
    EXPECT_EQ(DAYSINMONTH(13, 2024), 0);
    // The weekday is counted from Sunday as 1.
    EXPECT_EQ(_FIRSTDAYOFMONTH(6, 2025), 1); // 1 June 2025 was a Sunday
    EXPECT_TRUE(ISITASUNDAY(1, 6, 2025));
    EXPECT_EQ(LASTDAYOFMONTH(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(LASTDAYOFMONTH(QDate(2023, 2, 10)), QDate(2023, 2, 28));
    EXPECT_EQ(LASTDAYOFMONTH(QDate(2024, 12, 5)), QDate(2024, 12, 31));
    EXPECT_EQ(FIRSTDAYOFMONTH(QDate(2024, 3, 1)), QDate(2024, 3, 1));
    EXPECT_TRUE(ISLEAPYEAR(2000));
    EXPECT_TRUE(ISLEAPYEAR(2024));
    // A century year is a leap year only if 400 divides it: 2000 is one, 1900 is not.
    EXPECT_FALSE(ISLEAPYEAR(1900));
    EXPECT_FALSE(ISLEAPYEAR(2023));
}

TEST(DateTimeFunctions, TimeTexts) {
    const struct {
        const char* time;
        bool valid;
    } times[] = {{"23:59", true},  {"00:00", true},  {"24:00", false}, {"12:60", false},
                 {"7:30", false},  {" 7:30", false}, {"  :  ", false}, {"12.30", false},
                 {"ab:cd", false}, {"1a:30", false}};
    // Two digits, a colon and two digits are required, from 00:00 to 23:59. "7:30" fails although
    // its value is a real time, and a leading blank does not stand in for the zero.
    for (const auto& t : times)
        EXPECT_EQ(VETIMEVALID(QString::fromLatin1(t.time)), t.valid) << t.time;

    EXPECT_TRUE(VELTOISTIMEEMPTY(QString()));
    EXPECT_TRUE(VELTOISTIMEEMPTY(QStringLiteral("  :  ")));
    // The hours decide: blank hours make the time empty even when minutes are there, while "10:  "
    // is not empty.
    EXPECT_TRUE(VELTOISTIMEEMPTY(QStringLiteral("  :30")));
    EXPECT_FALSE(VELTOISTIMEEMPTY(QStringLiteral("10:  ")));
    EXPECT_TRUE(VELTOISTIMEFILLED(QStringLiteral("10:30")));
    // The result has seconds although the input has none: 08:30 plus 90 minutes is 10:00:00.
    EXPECT_EQ(VELTOADDMINUTESTOTIME(QStringLiteral("08:30"), 90), u"10:00:00");
    EXPECT_EQ(VELTOADDSECONDSTOTIME(QStringLiteral("08:30"), 60), u"08:31:00");
    // A blank time becomes a single space and not an empty text; a filled one only loses its outer
    // blanks.
    EXPECT_EQ(VELTOTIMEVALUEADJUST(QStringLiteral("  :  ")), u" ");
    EXPECT_EQ(VELTOTIMEVALUEADJUST(QString()), u" ");
    EXPECT_EQ(VELTOTIMEVALUEADJUST(QStringLiteral(" 09:30 ")), u"09:30");
}

TEST(DateTimeFunctions, ElapsedTimeNeitherWrapsNorGoesBackwards) {
    const QDate day(2025, 3, 10);
    const auto t = [](const char* s) { return QString::fromLatin1(s); };
    EXPECT_EQ(VELTOELAPDATETIME(day, t("08:00"), day, t("10:30")), u"02:30:00");
    EXPECT_EQ(VELTOELAPDATETIME(day, t("22:00"), day.addDays(1), t("02:00")), u"04:00:00");
    // Hours are not cut at 24: from 10:00 to 11:00 on the next day is 25:00:00.
    EXPECT_EQ(VELTOELAPDATETIME(day, t("10:00"), day.addDays(1), t("11:00")), u"25:00:00");
    EXPECT_EQ(VELTOELAPDATETIME(day, t("10:00"), day, t("09:00")), QString()) << "end before start";
    // An end two days on gives the empty text too, although 47 hours lie between the two times.
    EXPECT_EQ(VELTOELAPDATETIME(day, t("10:00"), day.addDays(2), t("09:00")), QString());
    EXPECT_EQ(VELTOELAPDATETIME(day, t("10:00"), day.addDays(-1), t("09:00")), QString());
    EXPECT_EQ(VELTOELAPDATETIME(day, t("  :  "), day, t("09:00")), QString());
}

TEST(DateTimeFunctions, HourOffsetMovesTheDateBothWays) {
    const QDate day(2025, 3, 10);
    QDate date;
    QString time;
    // 22:15 plus 3 hours passes midnight, so the time becomes 01:15 and the date moves one day on;
    // 01:30 minus 3 hours goes back to 22:30 of the day before.
    VELTOADJUSTDATETIMEHOURSOFFSET(day, QStringLiteral("22:15"), 3, date, time);
    EXPECT_EQ(date, day.addDays(1));
    EXPECT_EQ(time, u"01:15");
    VELTOADJUSTDATETIMEHOURSOFFSET(day, QStringLiteral("10:05"), 2, date, time);
    EXPECT_EQ(date, day);
    EXPECT_EQ(time, u"12:05");
    VELTOADJUSTDATETIMEHOURSOFFSET(day, QStringLiteral("01:30"), -3, date, time);
    EXPECT_EQ(date, day.addDays(-1));
    EXPECT_EQ(time, u"22:30");
    // An offset of 0 must still fill both outputs, which at this point hold the results of the
    // previous call.
    VELTOADJUSTDATETIMEHOURSOFFSET(day, QStringLiteral("01:30"), 0, date, time);
    EXPECT_EQ(date, day);
    EXPECT_EQ(time, u"01:30");
}

TEST(DateRange, BoundsFromDatesTextsOrNothing) {
    // A text bound is read as day-month-year, so this is 10 June and not 6 October.
    const WMDATERANGE texts(QStringLiteral("10-06-2025"), QVariant());
    EXPECT_EQ(texts.MIN(), QDate(2025, 6, 10));
    EXPECT_TRUE(texts.MAX().isNull());
    // A value that is neither a date nor a text leaves the bound open.
    EXPECT_TRUE(WMDATERANGE(QVariant(5), QVariant()).MIN().isNull());
    EXPECT_TRUE(WMDATERANGE().isEmpty());
    // An open bound limits nothing; a date below goes to the minimum.
    EXPECT_TRUE(texts.contains(QDate(2099, 1, 1)));
    EXPECT_EQ(texts.clamp(QDate(2025, 1, 1)), QDate(2025, 6, 10));
}

} // namespace
