/*
 * Adds a row through a table object in one fixed sequence, shared by two entry points that differ
 * only in the insert they pass in as a callable. The window's hooks run first and may refuse, then
 * pending edits are written back, the insert yields the new key and the table is re-read on that
 * key. The earlier buffer values, or blanks, are then put into the new row. Record windows and
 * dialogs write that a second time at once; for other kinds it stays in the buffer.
 */
#include "sql/SqlNewRow.h"

#include <functional>

#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"
#include "sql/SqlRunningNumbers.h"
#include "sql/SqlTable.h"

namespace {

using Kind = SqlNewRowWindow::Kind;

bool okNew(SQLTable& table, SqlNewRowWindow* window, const QString& keyColumn, bool skipValidation, bool blankFill,
           const std::function<qint64()>& insertRow)
{
    SqlNewRowWindow defaults;
    // A null window is replaced by the base class defaults: kind Other, with hooks that accept
    // everything.
    SqlNewRowWindow& w = window ? *window : defaults;
    const Kind kind = w.newRowWindowKind();
    const bool recordKind = kind == Kind::RecordWindow || kind == Kind::RecordDialog;
    const QString key = keyColumn.toUpper();

    // A record dialog is not validated here; its check is PRECOMMIT below, which skipValidation
    // does not switch off.
    const bool valid = skipValidation || !(kind == Kind::CodeTable || kind == Kind::RecordWindow) || w.DATAVALIDATION();
    // A row the window refuses is not inserted.
    if (!valid)
        return false;
    if (recordKind && !w.PRECOMMIT())
        return false;
    // The pending edits must be saved before the refresh below moves the table to another row.
    bool flag = kind == Kind::CodeTable ? w.MANAGEDATAONCLOSEBASE(true) : table.VELTOSQLUPDATE();
    if (flag && recordKind)
        w.UPDATEBUFFERDATASET();
    // Taken before Refresh replaces the buffer. Fields count from 1 and the list from 0, so field
    // 3 is kept.value(2).
    QVariantList kept;
    for (int i = 1; i <= table.FCount(); ++i)
        kept << table.FieldGet(i);

    // Key 0 means that no row was inserted.
    const qint64 newKey = flag ? insertRow() : 0;
    flag = flag && newKey != 0;
    if (flag) {
        // The row counts as current only if the key read back equals the new one; a false result
        // from here on comes after the insert has run.
        table.Where(keyColumn + QStringLiteral(" = ") + ASSQLSTRING(newKey));
        flag = table.Refresh() && sqlValuesEqual(table.FieldGet(keyColumn), newKey);
    }
    if (flag) {
        if (kind == Kind::CodeTable)
            w.SETNEWKEYVALUETOCONTROL(newKey);
        for (int i = 1; i <= table.FCount(); ++i) {
            const QString name = table.FieldName(i).toUpper();
            // The new row must keep its own key, not the previous row's.
            if (name == key)
                continue;
            if (!blankFill) {
                table.FieldPut(i, kept.value(i - 1));
                continue;
            }
            const DataField* field = table.dataField(i);
            if (!field)
                continue;
            const QChar type = field->FieldSpec().type();
            // Types not named here, such as a plain date, keep what Refresh read.
            if (VELTOSQLISTIMESTAMP({name, QString(type), field->FieldSpec().length()}) || type == QLatin1Char('C') ||
                type == QLatin1Char('M'))
                table.FieldPut(i, QStringLiteral(" "));
            else if (type == QLatin1Char('N'))
                table.FieldPut(i, 0);
            else if (type == QLatin1Char('L'))
                table.FieldPut(i, false);
        }
    }
    if (flag && recordKind) {
        flag = table.VELTOSQLUPDATE();
        if (flag)
            w.UPDATEBUFFERDATASET();
    }
    if (flag && kind != Kind::Other && w.userAction() != 1) {
        w.setUserAction(1);
        if (kind == Kind::RecordWindow)
            w.clearCaptionBlock();
        w.SETWINDOWCAPTION();
    }
    return flag;
}

} // namespace

bool OKNEW(SQLTable& table, SqlNewRowWindow* window, const QString& tableName, const QString& insert,
           const QString& keyColumn, bool skipValidation, bool blankFill)
{
    return okNew(table, window, keyColumn, skipValidation, blankFill,
                 [&] { return VELTOSQLINSERTROW(tableName, insert, keyColumn); });
}

bool OKNEWAA(SQLTable& table, SqlNewRowWindow* window, const QString& tableName, const QString&,
             const QString& keyColumn, bool skipValidation, bool blankFill, const QString& numberColumn,
             const QString& furtherColumns, const QString& furtherValues, const QString& scope)
{
    return okNew(table, window, keyColumn, skipValidation, blankFill, [&] {
        return VELTOSQLINSERTNEWRECAA(tableName, keyColumn, numberColumn, furtherColumns, furtherValues, scope);
    });
}
