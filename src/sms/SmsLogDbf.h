// The SMS log in DBF storage (a mode start-up never selects; the SQL forms
// are the program's): the table class over "SMSLogDBF.DBF" and its two
// windows.
//   - SMSLOGDBF: the file in the current folder, shared, order 1 by SID and
//     order 2 by send date then SID (both built in memory);
//   - DWFINDSMSLOGDBF: the whole log listed by send date, positioned on the
//     latest message, searched by send date or by key (the change-search
//     command switches); View (double click and Edit view too: the log is
//     view-only, New adds nothing), Delete of the current row for a doctor
//     with the right to administer, with its activity-log entry, Print and
//     the credits;
//   - DWMAINSMSLOGDBF: one row in view mode; Refresh Status stores the
//     provider's report in the row's status fields and nothing else.
#pragma once

#include <QPointer>

#include "framework/DbfFindWindow.h"
#include "framework/DbfRecordWindow.h"
#include "framework/DbfServer.h"
#include "platform/dbf/DbfTypes.h"

class QLabel;

// The eighteen fields of the file, in table order.
DbfStructure smsLogDbfStructure();

class SMSLOGDBF : public VELTODBSERVER {
    Q_OBJECT
public:
    // "SMSLogDBF.DBF" in CDBFPATH (empty: the current folder), shared.
    explicit SMSLOGDBF(QObject* owner = nullptr);
    // A given file; a name without a folder is taken in the current folder.
    SMSLOGDBF(const QString& file, bool shared, QObject* owner = nullptr);

    QString CDBFPATH;
    QString CNAME = QStringLiteral("SMSLogDBF.DBF");
    bool LSHAREDMODE = true;

private:
    void openFile(const QString& path);
};

class DWFINDSMSLOGDBF : public VELTOFINDWINDOW {
    Q_OBJECT
public:
    explicit DWFINDSMSLOGDBF(QWidget* owner = nullptr);

    void OPEN(VELTODBSERVER* table) override;

    // The log is view-only: no new rows, and Edit and a double click view.
    Q_INVOKABLE void NEWBUTTON();
    Q_INVOKABLE void EDITBUTTON();
    Q_INVOKABLE void VIEWBUTTON();
    Q_INVOKABLE bool DELETEBUTTON();
    Q_INVOKABLE void CHANGEINDEX();
    Q_INVOKABLE void PRINTBUTTON();
    Q_INVOKABLE void CANCELBUTTON();
    void SHOWAVAILABLECREDITS();

private:
    template <class T> T* part(const char* name) const;
    QWidget* m_panel = nullptr;
};

class DWMAINSMSLOGDBF : public VELTOMAINWINDOW {
    Q_OBJECT
public:
    explicit DWMAINSMSLOGDBF(QWidget* owner = nullptr);

    VELTODBSERVER* makeTable() override { return new SMSLOGDBF; }
    bool OPEN(VELTODBSERVER* table, const DbfRecordOpening& opening) override;
    void LOADRELATEDINFO();
    Q_INVOKABLE void REFRESHSTATUSBUTTON();
    void VELTOTRANSLATE();

private:
    template <class T> T* part(const char* name) const;
    QWidget* m_panel = nullptr;
};
