// The pair of dates that bounds the dates a user may pick. An empty bound
// leaves that side open.
#pragma once

#include <QDate>
#include <QVariant>

class WMDATERANGE {
public:
    // Each bound: a QDate, a date text of the program's form, or nothing.
    explicit WMDATERANGE(const QVariant& minimum = {}, const QVariant& maximum = {});

    QDate MIN() const { return m_min; }
    QDate MAX() const { return m_max; }
    QDate setMIN(const QDate& date) { return m_min = date; }
    QDate setMAX(const QDate& date) { return m_max = date; }

    bool isEmpty() const { return m_min.isNull() && m_max.isNull(); }
    bool isBelow(const QDate& date) const { return !m_min.isNull() && date < m_min; }
    bool isAbove(const QDate& date) const { return !m_max.isNull() && date > m_max; }
    bool contains(const QDate& date) const { return !isBelow(date) && !isAbove(date); }
    // The date moved to the nearer bound when it lies outside.
    QDate clamp(const QDate& date) const;

private:
    QDate m_min;
    QDate m_max;
};

// A day the month calendar marks: a tooltip text and a fill colour given as
// "red,green,blue" (both may be empty).
struct CalendarHoliday {
    QDate date;
    QString tip;
    QString colour;
};
