// VELTOMAINWINDOW: the record window over one record of a DBF table, in mode
// 1 new (the record is appended at opening, with the next free code when the
// table has a key field), 2 edit or 3 view (nothing is written). OK saves the
// record while nobody else changed it; Cancel and every other way of closing
// discard the changes, and a new record goes again with its detail records.
// Moving to another record first checks the entries, then saves the record
// left. The window is in the registry of open windows under its table and the
// record number it shows, so a record is edited in one window at a time.
#pragma once

#include <QPointer>
#include <functional>
#include <optional>

#include "framework/DbfServer.h"
#include "framework/DbfDetails.h"
#include "framework/VeltoWindow.h"

class VELTODBSERVER;
class VELTOPAGEWINDOW;

// The opening array {locked, mode, list, record number[, master id]}.
struct DbfRecordOpening {
    bool lockedServers = false;     // the table object is the opener's own
    int mode = 2;                   // 1 new, 2 edit, 3 view
    QPointer<QWidget> list;         // the opener's list, or none
    qint64 recno = 0;               // 0 for a new record
    std::optional<qint64> masterId; // detail record windows only
};

class VELTOMAINWINDOW : public VELTOWINDOW {
    Q_OBJECT
public:
    explicit VELTOMAINWINDOW(QWidget* owner = nullptr);
    ~VELTOMAINWINDOW() override;

    // Binds the table (taking it over unless the opening shares the opener's;
    // none: the window's own makeTable()) and runs the opening. False when no
    // record could be made or shown: the window has closed itself then.
    virtual bool OPEN(VELTODBSERVER* table, const DbfRecordOpening& opening);
    // The table object of a window opened without one.
    virtual VELTODBSERVER* makeTable() { return nullptr; }
    VELTODBSERVER* server() const { return m_server; }

    // Settings a concrete window makes before OPEN.
    bool LAUTOCODE = true;
    QString CKEYFIELDNAME;
    int NKEYFIELDORDER = 0;
    bool LREAPPEND = false;
    bool LAPPENDCONFIRM = false;
    std::function<QString(VELTODBSERVER&, VELTOMAINWINDOW&)> BWINDOWCAPTION;
    bool LJUSTTHEUSERCAPTION = false;
    DbfDetails ADETAILINFORMATION;
    int NMOVEMENTORDER = 0;
    bool LDYNAMICTABS = false;
    QList<QPointer<QWidget>> AEXTRAVIEWDISABLE;
    QList<QPointer<VELTOPAGEWINDOW>> APAGEOBJECTS;
    QPointer<VELTOPAGEWINDOW> OPAGEWINDOW;

    // State.
    bool LLOCKEDSERVERS = false;
    int NUSERACTION = 0;
    QPointer<QWidget> OFINDWINDOWBROWSER;
    qint64 NEDITRECNO = 0;
    std::optional<qint64> NMASTERID;
    bool LACCEPTCHANGES = false;
    bool LFIRSTTIME = true;
    bool LOKREAPPEND = false;
    bool LOPENSTATE = false;
    bool LCLOSESTATE = false;

    bool OKBUTTON(bool skipValidation = false);
    void CANCELBUTTON();
    void REAPPEND();
    void SETWINDOWCAPTION();
    void COMMITNEWANDSETTOEDIT();
    void CLOSEREFRESHFINDBROWSERONNEW();
    void REFRESHFINDBROWSER();
    void MAKERELATIONS();
    void DISABLEALLCONTROLS() override;
    // Moves by `step` records (the record-movement commands): the entries are
    // checked first and the record left is saved. False when refused.
    bool MOVERECORD(qint64 step);
    // Shows the current record's values in the controls.
    void loadControls();
    // Puts what the user changed into the table's pending values.
    void storeControls();

    // Hooks.
    virtual bool DATAVALIDATION() { return true; }
    virtual void PRECOMMIT() {}
    virtual void POSTCOMMIT() {}
    virtual void PREUNDO() {}
    virtual void POSTUNDO() {}
    virtual void POSTAPPEND() {}
    virtual void POSTRECORDMOVE() {}
    virtual void PREPAREDETAILINFOARRAY() {}
    // Deletes the detail records of a new record that is given up; false when
    // some could not be deleted (the record is then kept, no orphans).
    virtual bool DELETEDETAILRECORDS() { return AUTODELETEDETAILRECORDS(); }
    bool AUTODELETEDETAILRECORDS();

    void CLOSE() override;
    RecordFieldReader recordFieldReader() override;

protected:
    void NOTIFY(int code);
    bool APPENDRECORD();

private:
    void registerHere();
    void unregisterHere();
    void refreshList(bool full);
    QPointer<VELTODBSERVER> m_server;
    qint64 m_registeredRecno = 0;
};

// The record window of a detail record: it also knows its master's identifier.
class VELTOMAINWINDOWDETAIL : public VELTOMAINWINDOW {
    Q_OBJECT
public:
    using VELTOMAINWINDOW::VELTOMAINWINDOW;
};

// Saves the record a window shows and starts the next one with the next code
// of `keyField`: a copy of the saved record, or blank with `blankNext`. The
// window (a record window) is checked first unless `skipChecks`, and then shows
// the new record in mode 1. False when the check, the save or the new code
// failed: nothing is appended then and the window keeps its record.
bool OKNEW(VELTODBSERVER& table, QWidget* window, const QString& keyField, int order,
           bool skipChecks = false, bool blankNext = false);

// Opens a record window of `windowClass` (a registered class) on record
// `recno` of the table named `tableKey`, or brings the window already open on
// it forward. Answers the window showing the record when it is of that class,
// else null (also when nothing could be opened).
VELTOMAINWINDOW* VELTOOPENMAINWINDOW(const QString& windowClass, QWidget* owner,
                                     const QString& tableKey, qint64 recno,
                                     const DbfRecordOpening& opening, bool modal = false);
