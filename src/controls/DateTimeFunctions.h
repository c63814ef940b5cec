// Date and time helpers that the whole program uses: weekday and month names
// in Greek, English and Turkish, the summer-time period of Greece, month
// arithmetic and the "hh:mm" time texts of the time edits.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// Summer-time period of the date's year, from the Europe/Athens time zone:
// the day clocks go forward (time "04:00") and the day they go back ("03:59").
void VELTOGETSUMMERTIMERANGE(const QDate& date, QDate& startDate, QString& startTime,
                             QDate& endDate, QString& endTime);
// mode 1: winter time, mode 2: summer time (whole days compared); other modes false.
bool VELTOISSUMMERORWINTERTIME(const QDate& date, int mode);
bool VELTOISWINTERTIME(const QDate& date);

// Weekday names. An empty date gives ten blanks (CDOWGRK, GETDOWTUR) or "" (VELTOSHOWDAY).
QString VELTOSHOWDAY(const QDate& date);
QString CDOWGRK(const QDate& date);
QString GETDOWTUR(const QDate& date, bool shortName);
QString englishDayName(const QDate& date); // "Monday" ... "Sunday"

// Month names: Greek by number or date, Turkish and English by date or number.
QString GRTOCMONTH(int month);
QString GRMONTH(const QDate& date);
QString TRMONTH(const QDate& date);
QString englishMonthName(int month);
// The month name of the interface language (English when forced).
QString monthNameOfLanguage(int month, int language);

// Month arithmetic; 0 / false when the month or year gives no date.
int DAYSINMONTH(int month, int year);
int _FIRSTDAYOFMONTH(int month, int year); // 1 Sunday ... 7 Saturday
bool ISITASUNDAY(int day, int month, int year);
int weekdayNumber(const QDate& date); // 1 Sunday ... 7 Saturday

// Month-day functions of the month calendar.
QDate FIRSTDAYOFMONTH(const QDate& date);
QDate LASTDAYOFMONTH(const QDate& date);
QDate DATEDEC(const QDate& date, int days);
bool ISLEAPYEAR(int year);

// Time texts "hh:mm" as the "99:99" picture leaves them.
bool VETIMEVALID(const QString& time);
bool VELTOISTIMEEMPTY(const QString& time);
bool VELTOISTIMEFILLED(const QString& time);
QString VELTOADDMINUTESTOTIME(const QString& time, quint32 minutes);
QString VELTOADDSECONDSTOTIME(const QString& time, quint32 seconds);
// Elapsed "hh:mm:ss" from start to end (at most the next day); "" when a part
// is missing or the end lies before the start.
QString VELTOELAPDATETIME(const QDate& startDate, const QString& startTime, const QDate& endDate,
                          const QString& endTime);
void VELTOADJUSTDATETIMEHOURSOFFSET(const QDate& date, const QString& time, int offset,
                                    QDate& resultDate, QString& resultTime);
// A stored time value as the windows show it: " " for nothing, else trimmed.
QString VELTOTIMEVALUEADJUST(const QVariant& value);
