// VAVIZUZEZEZITOLVARIN: the agenda of one doctor on one day. The doctor list
// and the date are the filter; the day buttons step through the calendar,
// New and Edit open the appointment dialog, Delete removes the selected
// appointment by its own key, and the grid's popup opens the patient card.
//
// The doctor list filters the view only: choosing a doctor here never
// changes the doctor logged in; a new appointment proposes the doctor listed.
// A doctor is chosen from the open list (click, F4 or Alt+Down), or stepped
// to with the arrow keys on the closed list and taken with Return or on
// leaving the list: one reading per choice. A date typed and confirmed with
// Return or on leaving the date is read, and a date that does not exist is
// refused on Return as on leaving; the weekday name and the rows are those
// of the day listed, which the edit shows.
#pragma once

#include <QDate>
#include <functional>

#include "framework/SqlFindWindow.h"
#include "menus/menu/VeltoMenu.h"

class QComboBox;
class QLabel;
class QPushButton;
class RIGHTSLE;

// The grid's popup: the patient card, a new appointment, change and delete.
class MENUPOPUPAJENDAFINDBROWSER : public VELTOMENU {
    Q_OBJECT
public:
    explicit MENUPOPUPAJENDAFINDBROWSER(QObject* owner);
    VELTOMENU* items() const { return m_items; }

private:
    VELTOMENU* m_items = nullptr;
};

class VAVIZUZEZEZITOLVARIN : public VELTOSQLFINDWINDOW {
    Q_OBJECT
    Q_PROPERTY(qint64 SF_DOCTORID READ SF_DOCTORID WRITE setSF_DOCTORID)
    Q_PROPERTY(QDate SF_DATE READ SF_DATE WRITE setSF_DATE)
public:
    explicit VAVIZUZEZEZITOLVARIN(QWidget* owner = nullptr);

    qint64 SF_DOCTORID() const;
    void setSF_DOCTORID(qint64 code);
    QDate SF_DATE() const;
    void setSF_DATE(const QDate& date);

    FindCondition CREATEWHERE() override;

    // -1 the day before the one in the date edit, 0 today, 1 the day after.
    Q_INVOKABLE void GOTODATE(int step);
    Q_INVOKABLE void GOBACKBUTTON() { GOTODATE(-1); }
    Q_INVOKABLE void GOTODAYBUTTON() { GOTODATE(0); }
    Q_INVOKABLE void GONEXTBUTTON() { GOTODATE(1); }
    Q_INVOKABLE void NEWBUTTON() { DIALOGMANAGER(1); }
    Q_INVOKABLE void EDITBUTTON() { DIALOGMANAGER(2); }
    Q_INVOKABLE void DIALOGMANAGER(int mode);
    Q_INVOKABLE void EDITASTHEN();
    Q_INVOKABLE void ENABLEDOCTOR();
    // A doctor chosen in the list: the filter changes and the day is read again.
    void LISTBOXSELECT();
    void PREPAREDATABROWSER();

    bool LENABLEDDOCTOR = false;
    MENUPOPUPAJENDAFINDBROWSER* popupMenu() const { return m_popup; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The day is read again only for a booking that is or becomes one of
    // its rows, or a patient or doctor of its rows whose name may have
    // changed; a notice that cannot say which rows reads it again.
    bool rowsToldChangeListing(quint64 readSerial) override;

private:
    void showDay();
    void keepListedDayOverRefused();
    void dateConfirmed();
    void commitDoctorChoice();
    void lockDoctorWhenLeft();
    // Runs a reading that leaves the focus where it is.
    void readLeavingFocus(const std::function<void()>& read);
    void enablePopupItems();
    void enableMenuItems();
    QVariant selectedValue(const QString& column) const;
    bool listsAnyOf(const QString& column, const QList<QVariant>& keys) const;
    bool bookingsToldJoinDay(const QList<QVariant>& ids) const;

    QComboBox* m_doctor = nullptr;
    QPushButton* m_enableDoctor = nullptr;
    RIGHTSLE* m_date = nullptr;
    QLabel* m_dayName = nullptr;
    MENUPOPUPAJENDAFINDBROWSER* m_popup = nullptr;
    qint64 m_filterDoctor = 0; // the doctor of the rows shown
    QDate m_listedDay;         // the day of the rows shown
    bool m_popupChoice = false; // the open list has just been clicked or Return pressed in it
};
