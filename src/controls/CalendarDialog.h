// DLGPECALENDAR: the modal dialog with one month calendar that a date edit
// opens directly under itself. It starts on the edit's date, takes the edit's
// first day of the week, date range and holidays, and hands back DSELECTED
// (null when the user chose nothing).
#pragma once

#include <QDate>
#include <QDialog>

#include "controls/MonthCalendar.h"

class DLGPECALENDAR : public QDialog, public CalendarOwner {
    Q_OBJECT
    Q_PROPERTY(QDate DSELECTED READ selected)
public:
    explicit DLGPECALENDAR(QWidget* owner = nullptr);

    // Sets the dialog up for a date edit (a RIGHTSLE) and places it under the edit.
    Q_INVOKABLE void openFor(QObject* dateEdit);
    PECALENDAR* CALENDAR() const { return m_calendar; }
    QDate selected() const { return DSELECTED; }

    std::optional<QList<CalendarHoliday>> ONMONTHYEARMOVE(const QDate& date) override;
    void ONHOLIDAYDATERIGHTCLICK(const QDate& date) override;
    void calendarClosed(const QDate& chosen) override;

    QDate DSELECTED;

private:
    PECALENDAR* m_calendar = nullptr;
};
