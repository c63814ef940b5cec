// A new row through a table object and the window that edits it: the window's
// validation and buffer hooks around the insert, the new row made current, and
// the window left ready for the next entry.
#pragma once

#include <QString>
#include <QVariant>

class SQLTable;

// What the insert asks of the editing window. The code-table, record window and
// record dialog bases implement it; any other window gets the defaults.
class SqlNewRowWindow {
public:
    enum class Kind { Other, CodeTable, RecordWindow, RecordDialog };
    virtual ~SqlNewRowWindow() = default;

    virtual Kind newRowWindowKind() const { return Kind::Other; }
    virtual bool DATAVALIDATION() { return true; }
    virtual bool PRECOMMIT() { return true; }
    virtual bool MANAGEDATAONCLOSEBASE(bool) { return true; }
    virtual void UPDATEBUFFERDATASET() {}
    virtual void SETNEWKEYVALUETOCONTROL(const QVariant&) {}
    // NUSERACTION: 1 new, 2 edit, 3 view.
    virtual int userAction() const { return 1; }
    virtual void setUserAction(int) {}
    // BWINDOWCAPTION set to the empty block.
    virtual void clearCaptionBlock() {}
    virtual void SETWINDOWCAPTION() {}
};

// Inserts the row with `insert` (identity key) and makes it the table's current
// row; false when validation, the write-back or the insert failed.
bool OKNEW(SQLTable& table, SqlNewRowWindow* window, const QString& tableName, const QString& insert,
           const QString& keyColumn, bool skipValidation = false, bool blankFill = false);
// The same with a running number (VELTOSQLINSERTNEWRECAA) in place of the insert.
bool OKNEWAA(SQLTable& table, SqlNewRowWindow* window, const QString& tableName, const QString& unused,
             const QString& keyColumn, bool skipValidation, bool blankFill, const QString& numberColumn,
             const QString& furtherColumns, const QString& furtherValues, const QString& scope);
