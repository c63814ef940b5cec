// VELTODBFDIALOG: a modal dialog that edits one record of a DBF table, for
// the rows of a DBF page: mode 1 new (the record is appended at opening, with
// the master's link value and the next code when there is a key field, and
// removed again on Cancel), 2 edit or 3 view. OK saves under the record-lock
// check of the table; the caller reads LOKPRESSED, NMASTERID and NDETAILRECNO.
#pragma once

#include <QPointer>

#include "framework/DbfServer.h"
#include "framework/VeltoDialog.h"

class VELTODBSERVER;

// The parameter array {mode, record number, master value, relation field,
// key value, key field, key order}.
struct DbfDialogOpening {
    int mode = 2;
    qint64 recno = 0;
    qint64 masterId = 0;
    QString relationField;
    qint64 detailId = 0;
    QString keyField;
    int keyOrder = 0;
};

class VELTODBFDIALOG : public VELTODIALOG {
    Q_OBJECT
public:
    explicit VELTODBFDIALOG(QWidget* owner = nullptr);

    // Binds the table (the dialog takes it over) and runs the opening; false
    // when no record could be made or found.
    bool OPEN(VELTODBSERVER* table, const DbfDialogOpening& opening);
    VELTODBSERVER* server() const { return m_server; }

    QString CINITIALCAPTION;
    int NUSERACTION = 0;
    qint64 NMASTERID = 0;
    QString CRELFIELDNAME;
    qint64 NDETAILID = 0;
    qint64 NDETAILRECNO = 0;
    QString CKEYFIELDNAME;
    int NKEYFIELDORDER = 0;
    bool LOKPRESSED = false;
    bool LCLOSESTATE = false;
    QList<QPointer<QWidget>> AEXTRAVIEWDISABLE;

    bool OKBUTTON();
    void CANCELBUTTON();
    void SETWINDOWCAPTION();
    void DISABLEALLCONTROLS() override;

    virtual bool DATAVALIDATION() { return true; }
    virtual void POSTAPPEND() {}
    virtual void PRECOMMIT() {}
    virtual void POSTCOMMIT() {}

    void done(int result) override;

private:
    bool APPENDRECORD();
    bool REFRESHDATA();
    void loadControls();
    void storeControls();
    QPointer<VELTODBSERVER> m_server;
};
