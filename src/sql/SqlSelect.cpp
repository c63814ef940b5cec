/*
 * Runs a SELECT in the dialect of its connection, reads and searches the rows, and writes back or
 * deletes the current one, telling the user what failed. Execution ends the implicit transaction
 * of the read, so later changes start on their own. Update and delete take the same path: the
 * change, then a commit on success. After a failure they look in turn for a lost connection, a
 * busy database and a refused right, and the first that applies ends the method before the general
 * message boxes.
 */
#include "sql/SqlSelect.h"

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/VariantValues.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlRights.h"

namespace {


// Bool counts as a number here, so true equals 1 in sqlValuesEqual.
bool isNumeric(const QVariant& v)
{
    const int type = v.typeId();
    return isNumberValue(v) || type == QMetaType::Short || type == QMetaType::Long || type == QMetaType::Bool;
}

// The general error state: S1000 in ODBC 2, HY000 in ODBC 3. The comparison is exact, so the
// caller trims and uppercases the state first.
bool isStateS1000(const QString& state)
{
    return state == QLatin1String("S1000") || state == QLatin1String("HY000");
}

} // namespace

bool sqlValuesEqual(const QVariant& a, const QVariant& b)
{
    // NULL equals only NULL. Without this test a NULL would reach the text comparison as "" and
    // match an empty text.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Both sides must be numbers: 5 equals 5.0 here, while the text "5.0" against the number 5 is
    // compared as text and differs.
    if (isNumeric(a) && isNumeric(b))
        return a.toDouble() == b.toDouble();
    // One date is enough to compare by day, so the time of a date-time on the other side is
    // ignored.
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return a.toDate() == b.toDate();
    return a.toString() == b.toString();
}

SQLSelect::SQLSelect(const QString& sql, odbc::Connection* connection, const QVariantList& params)
    : odbc::ResultSet(connection ? connection : appSqlConnection())
{
    setSelect(sql, params);
}

bool SQLSelect::Execute()
{
    // The normalized text replaces the stored one, so a second Execute normalizes its own earlier
    // result.
    if (connection())
        setSelect(SqlDialect::forConnection(*connection()).normalize(selectText()), selectParams());
    const bool ok = ResultSet::Execute();
    // Outside a transaction a read ends at once (the cursor stays usable), so no
    // connection sits in an open transaction while a window shows its rows.
    if (connection() && !connection()->isLost() && !(ok && m_readLeftOpen))
        connection()->finishImplicit(ok);
    return ok;
}

bool SQLSelect::VELTOSQLEXECUTE()
{
    // Without any connection there is nothing to report (see SQLStatement).
    return Execute() || (connection() && reportSqlFailure(ErrInfo(), selectText(), true));
}

QVariant SQLSelect::GETSQLDATA(int column, const QVariant& defaultValue) const
{
    const QVariant value = GetData(column);
    return value.isNull() ? defaultValue : value;
}

QVariant SQLSelect::GETSQLDATA(const QString& column, const QVariant& defaultValue) const
{
    return GETSQLDATA(FieldPos(column), defaultValue);
}

// Scans from the first row, so the cost grows with the rows. A text `column` is taken as a name,
// even "3"; anything else as a position. Without a match the cursor stays past the last row and no
// record change is announced from here.
bool SQLSelect::GOKEY(const QVariant& column, const QVariant& value)
{
    const int pos = column.typeId() == QMetaType::QString ? FieldPos(column.toString()) : column.toInt();
    SuspendNotification();
    GoTop();
    bool found = false;
    while (!Eof()) {
        if (sqlValuesEqual(GetData(pos), value)) {
            found = true;
            break;
        }
        Skip(1);
    }
    // Must come before Notify, which announces the final row once instead of every row passed on
    // the way.
    ResetNotification();
    if (found)
        Notify(odbc::NOTIFYRECORDCHANGE);
    return found;
}

namespace {

void showErrorInformation(const odbc::Error& error, const QString& separator)
{
    VELTOWARNINGBOX(QStringLiteral("Error Informations : ") + CR + CR + QStringLiteral("ErrorMessage") + separator +
                    error.message() + CR + QStringLiteral("ReturnCode") + separator +
                    QString::number(error.returnCode) + CR + QStringLiteral("SQLState") + separator +
                    error.state() + CR + QStringLiteral("NativeError") + separator +
                    QString::number(error.nativeError()));
}

} // namespace

bool SQLSelect::VELTOSQLUPDATE(const QVariant&)
{
    // The row buffer survives the write-back whole (memo values included), so
    // the key check that guarded restoring memo values has nothing to do here.
    clearStatus();
    bool result = Update();
    // A write that seemed to succeed on a connection now lost counts as failed and is never
    // committed.
    if (result && connection() && connection()->isLost())
        result = false;
    if (!result) {
        if (sqlConnectionLost(ErrInfo()))
            return reportSqlFailure(ErrInfo(), lastStatement(), false);
        // Ends the failed attempt first, so that a retry does not run inside it.
        if (connection())
            connection()->finishImplicit(false);
        // A retry runs the whole method again and may ask again; declining returns false with no
        // further box.
        if (const BusyAnswer busy = askRetryWhenBusy(ErrInfo()); busy != BusyAnswer::NotBusy)
            return busy == BusyAnswer::Retry && VELTOSQLUPDATE();
        if (tellRefusedRight(ErrInfo()))
            return false;
        // A value the table layer refused carries its own message (it names the
        // column); conflicts and failures of the statement take the report below.
        if (lastWriteResult() == odbc::WriteResult::Refused) {
            VELTOWARNINGBOX(ErrInfo().message());
            return false;
        }
        VELTOWARNINGBOX(GLT({QStringLiteral("Aποτυχία του UPDATE στην VeltoSQLUpdate() "),
                             QStringLiteral("UPDATE failed on VeltoSQLUpdate() "),
                             QStringLiteral("UPDATE failed on VeltoSQLUpdate() ")}) +
                        Name());
        if (ErrorFlag())
            showErrorInformation(ErrInfo(), QStringLiteral(" : "));
        return false;
    }
    result = Commit();
    if (!result)
        showErrorInformation(ErrInfo(), QStringLiteral(" : "));
    return result;
}

bool SQLSelect::VELTOSQLDELETE(const QVariant&)
{
    bool result = Delete();
    // Read right after Delete, before the calls below can change the status. Without a status it
    // is empty, which counts as not general.
    const QString state = Status() ? Status()->Caption.trimmed().toUpper() : QString();
    if (!result && sqlConnectionLost(ErrInfo()))
        return reportSqlFailure(ErrInfo(), lastStatement(), false);
    if (result) {
        result = Commit();
        if (!result)
            showErrorInformation(ErrInfo(), QStringLiteral(":"));
        return result;
    }
    if (connection())
        connection()->finishImplicit(false);
    if (const BusyAnswer busy = askRetryWhenBusy(ErrInfo()); busy != BusyAnswer::NotBusy)
        return busy == BusyAnswer::Retry && VELTOSQLDELETE();
    if (tellRefusedRight(ErrInfo()))
        return false;
    // A general error such as HY000 shows just the one sentence below. Another state, such as
    // 23503, shows this box, then the status, then the error details if the error flag is set.
    if (!isStateS1000(state))
        VELTOWARNINGBOX(GLT({QStringLiteral("Aποτυχία του DELETE στην VELTOSQLDELETE "),
                             QStringLiteral("DELETE failure on VELTOSQLDELETE "),
                             QStringLiteral("DELETE failure on VELTOSQLDELETE ")}) +
                        Name());
    if (Status()) {
        if (isStateS1000(state))
            VELTOWARNINGBOX(QStringLiteral("Η διαγραφή δεν έγινε δυνατό να πραγματοποιηθεί."));
        else
            VELTOWARNINGBOX(QStringLiteral("STATUS = ") + Status()->Caption + CR + Status()->Description);
    }
    if (ErrorFlag() && !isStateS1000(state))
        showErrorInformation(ErrInfo(), QStringLiteral(":"));
    return false;
}
