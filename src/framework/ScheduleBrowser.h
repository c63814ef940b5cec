// VELTOSCHEDULEBROWSER: one day of bookings of several people side by side, a
// row per quarter hour and a column per person. The owner selects the day's
// bookings in one query (ODATASERVER), names the columns and, optionally, the
// comment and double-click callbacks; DATAREFRESH builds the slot table from
// the query and shows it.
//
//   auto* grid = new VELTOSCHEDULEBROWSER(window);
//   grid->ODATASERVER = &dayQuery;   // SELECT RecordId, UserId, TimeFrom, ... WHERE JobDate = ?
//   grid->ASELECTEDCOLUMS = {{"Dr. A", 1}, {"Dr. B", 2}};
//   grid->SDOUBLECLICKMETHOD = [=](qint64 id) { openBooking(id); };
//   grid->DATAREFRESH();
#pragma once

#include <QDate>
#include <QPair>
#include <QPointer>
#include <QVector>
#include <functional>

#include "framework/ScheduleSlots.h"
#include "grid/VeltoBBrowser.h"
#include "menus/menu/VeltoMenu.h"

namespace odbc {
class ResultSet;
}

// The popup over a booked cell; its commands go to the grid it was made for.
class VELTOSCHEDULEBROWSERPOPUPMENU : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOSCHEDULEBROWSERPOPUPMENU(QObject* owner);
};

class VELTOSCHEDULEBROWSER : public VELTOBBROWSER {
    Q_OBJECT
public:
    explicit VELTOSCHEDULEBROWSER(QWidget* owner = nullptr,
                                  const QString& controlName = QStringLiteral("SCHEDULE"));

    void SETDEFAULTVALUES();
    void DATAREFRESH();
    void PREPARECOLUMSARRAY();
    void DATALOAD();
    void DATACREATE();
    void DATACLEAR();
    void DATAUPDATE();
    static QString ROUNDTIME(const QString& time) { return ScheduleSlotModel::ROUNDTIME(time); }
    void PREPAREDATABROWSER();
    void PREPAREBROWSERLAYOUT();

    // Person column i (1-based) of slot r (1-based).
    bool ISCELLENGAGED(int column, int row) const;
    QString GETCELLTOOLTIP(int column, int row) const;
    // The booking of the current cell.
    qint64 GETRECORDID() const;
    qint64 GETRECORDNO() const;
    // Shows the attached popup over a booked current cell; 0.
    int CONTEXTMENUSHOW(const QPoint& globalPosition);
    void COMMANDMANAGER(int code);

    ScheduleSlotModel* ODATA() const { return m_slots; }

    // Settings, set by the owner before a load.
    odbc::ResultSet* ODATASERVER = nullptr;
    QList<QPair<QString, QVariant>> ASELECTEDCOLUMS; // {caption, column id}
    QString SFIELDRECORDID;                          // empty: bookings are known by record number
    QString SFIELDCOLUMNID;
    QString SFIELDDATE;
    QString SFIELDTIMEFROM;
    QString SFIELDTIMEUPTO;
    QString SFIELDCOMMENT;
    std::function<QString()> SFILLCOMMENTMETHOD;    // the comment of the server's current booking
    std::function<void(qint64)> SDOUBLECLICKMETHOD; // called with the booking id
    QColor OENGAGEDFORECOLOR1;
    QColor OENGAGEDBACKCOLOR1;
    QColor OENGAGEDFORECOLOR2;
    QColor OENGAGEDBACKCOLOR2;
    bool LCANEDITDATA = false;
    QDate DSELECTEDDATE;
    QVector<int> ACOLUMNSINFO; // bookings placed per column by the last load
    QPointer<VELTOMENU> CONTEXTMENU;

public Q_SLOTS:
    void BOXDELETE() { COMMANDMANAGER(1); }
    void BOXCOPY() { COMMANDMANAGER(2); }
    void DAYDELETE() { COMMANDMANAGER(3); }
    void DAYCOPY() { COMMANDMANAGER(4); }

    // The time column, kept in view while the person columns scroll sideways.
    QTableView* frozenColumn() const { return m_frozen; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    void setUpFrozenColumn();
    void placeFrozenColumn();
    int personColumnOf(const QVariant& columnId) const;
    int currentPersonColumn() const;

    ScheduleSlotModel* m_slots;
    QTableView* m_frozen = nullptr;
};
