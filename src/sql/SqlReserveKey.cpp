/*
 * Takes a key by running the dialect's statements in order and committing, then looks whether a
 * row already has that key. If so, the numbering is moved forward and another key is taken. Each
 * step ends its own implicit transaction, so the connection should carry no unfinished work of the
 * caller.
 */
#include "sql/SqlReserveKey.h"

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"

namespace {

// One taking of the next key; 0 after a reported failure.
qint64 takeKey(odbc::Connection& connection, const QStringList& statements)
{
    qint64 key = 0;
    for (const QString& sql : statements) {
        odbc::Statement st(connection);
        if (!st.execute(sql)) {
            // The error is copied first, because the statement's work is ended before the failure
            // is reported.
            const odbc::Error error = st.lastError();
            connection.finishImplicit(false);
            reportSqlFailure(error, sql, false);
            return 0;
        }
        // Only the last statement yields the key; those before it prepare the taking. Comparing
        // addresses finds it, which works because sql is a reference into the list and not a copy.
        if (&sql == &statements.last() && st.next())
            key = st.getInt64(0);
        st.closeCursor();
    }
    if (!connection.finishImplicit(true)) {
        reportSqlFailure(connection.lastError(), QStringLiteral("COMMIT"), false);
        return 0;
    }
    return key;
}

// The names become part of the SQL text, since identifiers cannot be bound, while the key is bound
// as a parameter. A query that fails gives false, the same as a free key.
bool keyInUse(odbc::Connection& connection, const QString& table, const QString& keyColumn, qint64 key)
{
    odbc::Statement st(connection);
    const bool used = st.execute(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, keyColumn), {key}) &&
                      st.next();
    st.closeCursor();
    connection.finishImplicit(true);
    return used;
}

} // namespace

qint64 VELTOSQLRESERVEKEY(const QString& table, const QString& keyColumn, odbc::Connection* connection)
{
    if (!connection)
        connection = appSqlConnection();
    if (!connection || !connection->isOpen())
        return 0;
    const SqlDialect& dialect = SqlDialect::forConnection(*connection);
    const QStringList statements = dialect.reserveKeyStatements(table, keyColumn);
    // Rows written with keys of their own may have left the server's numbering
    // behind: it is brought past the highest key and the key taken again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // With rows up to 8 and a server that hands out 5, the catch-up moves the numbering past 8
        // and the second round takes 9. A result of 0 is returned at once, without a search.
        const qint64 key = takeKey(*connection, statements);
        if (key <= 0 || !keyInUse(*connection, table, keyColumn, key))
            return key;
        const QString catchUp = dialect.identityCatchUpStatement(table, keyColumn);
        if (!catchUp.isEmpty()) {
            odbc::Statement st(*connection);
            st.execute(catchUp);
            st.closeCursor();
            connection->finishImplicit(true);
        }
    }
    // Reached when both rounds met a used key; this last key is returned without a search.
    return takeKey(*connection, statements);
}
