/*
 * Runs one-off SQL, mostly on the application's connection, and turns the outcome into plain
 * values: a success flag, text, a number, or the key of an inserted row. The select helpers share
 * one routine, which falls back to a default when the query fails or its row rule is not met, so
 * callers cannot tell a failure from a real 0 or empty text. Each select and insert also ends the
 * implicit transaction it may have opened. The insert path alone offers a retry when the database
 * is busy, and it reports a missing key to the user.
 */
#include "core/AppSettings.h"
#include "core/SystemFunctions.h"
#include "sql/SqlQueries.h"

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlSelect.h"

namespace {

// Runs a select and gives column 1 of its single row (exactlyOne) or of its first row.
QVariant selectValue(const QString& select, odbc::Connection* connection, bool exactlyOne,
                     const QVariant& defaultValue)
{
    SQLSelect query(select, connection);
    QVariant result = defaultValue;
    if (query.VELTOSQLEXECUTE()) {
        // With two matching rows, VELTOSQLSELECTLONG gives 0 because it demands exactly one, while
        // VELTOSQLSELECTEXPRLONG gives the first row's value.
        const bool rowRule = exactlyOne ? query.RecCount() == 1 : query.Found();
        if (rowRule)
            result = query.GETSQLDATA(1, defaultValue);
    }
    // The cursor is closed before the implicit transaction is ended, and a lost connection is left
    // alone.
    query.Close();
    if (query.connection() && !query.connection()->isLost())
        query.connection()->finishImplicit(true);
    return result;
}

// Numbers may arrive as text or as a double, and both are rounded rather than cut: " 12.6 " gives
// 13. Text that is not a number gives 0.
qint64 asLong(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return qRound64(value.toString().trimmed().toDouble());
    if (value.typeId() == QMetaType::Double)
        return qRound64(value.toDouble());
    return value.toLongLong();
}

} // namespace

bool VELTOSQLSTATEMENT(const QString& statement)
{
    return VELTOSQLSTATEMENTEXTCONN(statement, appSqlConnection());
}

bool VELTOSQLSTATEMENTEXTCONN(const QString& statement, odbc::Connection* connection)
{
    SQLStatement st(statement, connection);
    const bool ok = st.VELTOSQLEXECUTE();
    // Runs after a failure too, which is why the result is saved first.
    st.FreeStmt(0);
    return ok;
}

QString VELTOSQLSELECTSTRING(const QString& select)
{
    return selectValue(select, appSqlConnection(), true, QString()).toString();
}

qint64 VELTOSQLSELECTLONG(const QString& select)
{
    return VELTOSQLSELECTLONGEXTCONN(select, appSqlConnection());
}

qint64 VELTOSQLSELECTLONGEXTCONN(const QString& select, odbc::Connection* connection)
{
    return asLong(selectValue(select, connection, true, 0));
}

bool VELTOSQLSELECTLOGIC(const QString& select)
{
    // Only a value that comes out as 1 is true; 2, -1, no row and several rows are all false.
    return asLong(selectValue(select, appSqlConnection(), true, 0)) == 1;
}

qint64 VELTOSQLSELECTEXPRLONG(const QString& select)
{
    return asLong(selectValue(select, appSqlConnection(), false, 0));
}

QString VELTOSQLSELECTEXPRSTRING(const QString& select)
{
    return selectValue(select, appSqlConnection(), false, QString()).toString();
}

QString VELTOSQLSELECTEXPRMEMO(const QString& select)
{
    return VELTOSQLMEMOCLEAR(selectValue(select, appSqlConnection(), false, QString()).toString());
}

QString VELTOSQLMEMOCLEAR(const QString& text)
{
    QString out = text;
    // One character replaces one, so the length stays the same.
    out.replace(QChar(0), QLatin1Char(' '));
    return out;
}

double VELTOSQLGETMAXVALUE(const QString& table, const QString& column)
{
    // The names go into the statement as they are, so they must already be in the form SQL
    // accepts. On a text column Max compares as text, where "9" outranks "10".
    const QVariant value = selectValue(QStringLiteral("Select Max( ") + column + QStringLiteral(" ) From ") + table,
                                       appSqlConnection(), false, 0);
    return value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble() : value.toDouble();
}

bool VELTOSQLCOLUMNEXISTS(const QString& table, const QString& column)
{
    odbc::Connection* connection = appSqlConnection();
    // False therefore also means that the database could not be asked, not only that the column is
    // absent.
    if (!connection || !connection->isOpen())
        return false;
    // A name with an owner prefix never matches, as on the old server.
    if (table.contains(QLatin1Char('.')))
        return false;
    const QList<SqlColumnInfo> columns = appSqlDialect().tableColumns(*connection, table);
    // Reading the catalogue can open an implicit transaction as well, so it is ended before the
    // search.
    connection->finishImplicit(true);
    for (const SqlColumnInfo& info : columns)
        if (info.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

qint64 VELTOSQLINSERTROW(const QString& table, const QString& insert, const QString& identityColumn)
{
    return VELTOSQLINSERTROWEXTCONN(table, insert, identityColumn, appSqlConnection());
}

qint64 VELTOSQLINSERTROWEXTCONN(const QString& table, const QString& insert, const QString& identityColumn,
                                odbc::Connection* connection)
{
    // Stays empty unless the insert ran but produced no row; the message at the end then uses its
    // own wording.
    QString detail;
    qint64 identity = 0;
    if (!connection)
        return 0; // no application connection: nothing to report (see SQLStatement)
    if (connection->isOpen()) {
        const SqlDialect& dialect = SqlDialect::forConnection(*connection);
        const QString sql = dialect.insertKeyStatement(dialect.normalize(insert), identityColumn);
        odbc::Statement st(*connection);
        if (!st.execute(sql)) {
            // The failed attempt's transaction is ended before the user is asked, so it is not
            // held open while the question waits for an answer.
            connection->finishImplicit(false);
            switch (askRetryWhenBusy(st.lastError())) {
            case BusyAnswer::Retry:
                // Starts again from the caller's original text, not from `sql`, so the dialect's
                // rewriting is applied once per attempt.
                return VELTOSQLINSERTROWEXTCONN(table, insert, identityColumn, connection);
            case BusyAnswer::GaveUp:
                // Giving up returns 0 without the failure message below.
                return 0;
            case BusyAnswer::NotBusy:
                break;
            }
            reportSqlFailure(st.lastError(), sql, false);
            // A lost connection has been reported just above, so the second message is skipped;
            // any other failure goes on to it with identity still 0.
            if (connection->isLost())
                return 0;
        } else {
            // Where the dialect's insert returns the key, it is read as a result row, and no row
            // means nothing was inserted. Otherwise the affected count is checked first, because
            // an identity query after an insert of no rows could give an earlier row's key.
            if (dialect.keyReturnedByInsert()) {
                if (st.next())
                    identity = st.getInt64(0);
                else
                    detail = QStringLiteral("( NumSuccessfulRows == 0 )");
            } else if (st.rowsAffected() == 0) {
                detail = QStringLiteral("( NumSuccessfulRows == 0 )");
            } else {
                // Read on the connection that inserted, before anything else runs on it.
                odbc::Statement key(*connection);
                if (key.execute(dialect.identityQuery()) && key.next())
                    identity = key.getInt64(0);
            }
            // The cursor must be closed before the commit that follows.
            st.closeCursor();
            // If the commit fails the key is dropped, so that callers do not go on working with a
            // row that was not kept.
            if (!connection->finishImplicit(true)) {
                reportSqlFailure(connection->lastError(), QStringLiteral("COMMIT"), false);
                identity = 0;
            }
        }
    }
    // A connection that is not open also arrives here, with nothing executed, and gets the same
    // message.
    if (identity == 0) {
        if (detail.isEmpty())
            detail = QStringLiteral("( Empty IDENTITY value )");
        const QString server = SqlDialect::forConnection(*connection).serverInUse(connection);
        const QString text = GLT({QStringLiteral("Η διαδικασία ανάκτησης του κλειδιού της νέας εγγραφής από %1 "
                                                 "απέτυχε !"),
                                  QStringLiteral("The attempt to retrieve the new row's key from %1 failed !"),
                                  QStringLiteral("The attempt to retrieve the new row's key from %1 failed !")})
                                 .arg(server);
        MSGBOX(GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Caution")}),
               text + QStringLiteral("\r") + detail, QStringLiteral("*"), QStringLiteral("O"), 1, true);
    }
    return identity;
}

bool VELTOISCOLUMNEXISTS(const QString& table, const QString& column) {
    // The storage setting decides whether the SQL catalogue or the DBF side is asked.
    return AppSettings.sqlStorage ? VELTOSQLCOLUMNEXISTS(table, column)
                                  : VELTODBFCOLUMNEXISTS(table, column);
}
