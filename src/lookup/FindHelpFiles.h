// VELTOFINDHELPFILES: the maintenance window of a code table, rows of a
// numeric code, a name and, in some tables, an English name. It lists the table
// in the grid LIST, searches it by code or by name, opens the record dialog
// named by SDIALOG to add a row or change the selected one, and deletes the
// selected row after the reference check and a question.
//
// Two storage modes, chosen by GLSQLMODE: an SQL table (BaId, BaName,
// BaEngName) whose search becomes a bound condition and an order, or a DBF
// table object (F_CODE, F1_NAME, FENG_NAME; order 1 by code, 2 by name) that a
// search positions by a seek. The window never names a table: a subclass hands
// it the table object and may set CFILTER / DBFFILTER and the reference list
// before POSTINIT.
#pragma once

#include <memory>

#include "framework/DbfDetails.h"
#include "framework/VeltoWindow.h"
#include "grid/VeltoBBrowser.h"
#include "platform/dbf/DbfTable.h"
#include "sql/SqlDetails.h"

class GridRecord;
class QLineEdit;
class QPushButton;
class RIGHTSLE;
class SqlStatementSource;
class VELTOBBROWSER;
class VELTODBSERVER;
class VELTOSQLTABLE;
struct TableDef;

class VELTOFINDHELPFILES : public VELTOWINDOW {
    Q_OBJECT
public:
    explicit VELTOFINDHELPFILES(QWidget* owner = nullptr);
    ~VELTOFINDHELPFILES() override;

    // Builds the window on a table object (SQL mode), a table of the model or
    // one whose definition is given ...
    void INIT(std::unique_ptr<VELTOSQLTABLE> table, const TableDef* definition = nullptr);
    // ... or on a DBF table object (DBF mode), which the window takes over.
    void INIT(VELTODBSERVER* table);

    // --- members a subclass may set before POSTINIT (INIT runs it)
    int NWHICHINDEX = 1;          // 1 search by code, 2 by name
    QString CFILTER;              // the program's own SQL condition added to every search
    DbfRecordFilter DBFFILTER;    // its DBF form: a test over the current record
    bool LHASENGNAME = false;     // the table has an English-name column (set by POSTINIT)
    SqlDetails ADETAILINFORMATION;   // SQL tables whose rows refer to a code
    DbfDetails ADBFDETAILINFORMATION; // the same for DBF tables
    QString SDIALOG;              // class of the record dialog
    bool LENABLERENAME = false;
    bool LENABLEIMPORT = false;
    bool LHIDEDISABLEDENG = false;
    bool LNAMESEARCHCONTAINS = false;
    bool LEXITWITHUPDATE = false;

    // --- operations
    Q_INVOKABLE bool SEARCHBUTTON() { return SEARCH(false); }
    virtual bool SEARCH(bool initial);
    virtual bool SEARCH_SQL();
    virtual bool SEARCH_DBF();
    Q_INVOKABLE void CHANGEINDEX();
    virtual bool ENABLEDISABLECONTROLS();
    void PREPAREDATABROWSER();
    // The English name of the row of the grid (empty without such a column).
    QString SHOWENGNAME(const GridRecord& row) const;
    Q_INVOKABLE void NEWBUTTON() { DATAMANAGER(1); }
    Q_INVOKABLE void EDITBUTTON() { DATAMANAGER(2); }
    virtual void DATAMANAGER(int action);
    Q_INVOKABLE virtual bool DELETEBUTTON();
    virtual bool CANBEDELETED();
    virtual bool CHECKFORDETAILS();
    virtual void PREPAREDETAILINFOARRAY() {}
    Q_INVOKABLE virtual void RENAMEBUTTON();
    Q_INVOKABLE virtual void PRINTBUTTON() {}
    Q_INVOKABLE void CANCELBUTTON() { close(); }
    Q_INVOKABLE void UPDATEEXTAREASBUTTON() {}
    Q_INVOKABLE void EXITWITHUPDATEBUTTON();
    // The record movement of the Edit menu, on the list.
    Q_INVOKABLE void GOTOP() { moveInList(VELTOBBROWSER::RecordMove::First); }
    Q_INVOKABLE void SKIPPREVIOUS() { moveInList(VELTOBBROWSER::RecordMove::Previous); }
    Q_INVOKABLE void SKIPNEXT() { moveInList(VELTOBBROWSER::RecordMove::Next); }
    Q_INVOKABLE void GOBOTTOM() { moveInList(VELTOBBROWSER::RecordMove::Last); }
    void VELTOTRANSLATE();

    // --- what the window shows and stands on
    VELTOBBROWSER* LIST = nullptr;
    QLineEdit* SF_NAME = nullptr;
    RIGHTSLE* SF_CODE = nullptr;
    QPushButton* button(const QString& name) const;
    VELTOSQLTABLE* sqlTable() const { return m_sqlTable.get(); }
    VELTODBSERVER* dbfTable() const { return m_dbfTable; }
    // The table class ("DOCTOR"), which is also the table's name symbol.
    QString tableClass() const;
    // The code of the selected row; nothing when no row is selected.
    QVariant currentCode() const;
    // The name of the selected row.
    QString currentName() const;
    // Selects the listed row of that code; false when it is not listed.
    bool GOKEY(const QVariant& code);
    // Rows listed (all of them read).
    int listedRows() const;

protected:
    void POSTINIT();
    QString codeColumn() const;
    QString nameColumn() const;
    enum class DeleteOutcome { Deleted, Referenced, Guarded, Missing, Failed };
    // The SQL delete of a code: the reference check, the subclass's guard and
    // the delete are one statement, in one transaction with the log entry, so
    // no reference another workstation stores meanwhile is left dangling.
    DeleteOutcome deleteSqlRow(const QVariant& code, const QString& description);
    // Further conditions the delete must meet (the program's own text with its
    // values); a row kept by them is reported by showGuardMessage().
    virtual QString deleteGuard(QVariantList* params) const
    {
        Q_UNUSED(params);
        return {};
    }
    virtual void showGuardMessage() {}
    // The message that a code is still in use.
    void showInUseMessage();
    void keyPressEvent(QKeyEvent* event) override;

private:
    void moveInList(VELTOBBROWSER::RecordMove move);
    void buildControls();
    bool sqlMode() const { return m_sqlTable != nullptr; }
    void focusSearchEdit();
    bool deleteDbfRow();

    std::unique_ptr<VELTOSQLTABLE> m_sqlTable;
    const TableDef* m_def = nullptr;     // the SQL table's definition
    VELTODBSERVER* m_dbfTable = nullptr; // a child of the window
    std::shared_ptr<SqlStatementSource> m_source;
    QString m_select;
};
