/*
 * Seeds an empty table with one row inside a single transaction: an optional statement that makes
 * competing workstations take turns, then a conditional INSERT, then the commit. A failure at one
 * step skips the later ones, copies its diagnostics to the caller and ends in a rollback.
 */
#include "sql/SqlFirstRow.h"

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlDialect.h"

bool insertWhenTableEmpty(odbc::Connection& connection, const QString& table,
                          const QString& columns, const QString& values, odbc::Error* error) {
    connection.beginTransaction();
    const QString serialize = SqlDialect::forConnection(connection).serializeStatement();
    bool ok = true;
    if (!serialize.isEmpty()) {
        odbc::Statement turn(connection);
        ok = turn.execute(serialize, {QStringLiteral("tolvarin-first-row-") + table});
        if (!ok && error)
            *error = turn.lastError();
        turn.closeCursor();
    }
    // One statement that reads and writes: on SQLite it takes the write lock
    // before it reads, elsewhere the turn above orders it.
    if (ok) {
        odbc::Statement insert(connection);
        // Both %1 places take the table name, and with a row present the SELECT yields nothing to
        // insert. The result does not tell whether this call added the row.
        ok = insert.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE NOT EXISTS "
                                           "(SELECT 1 FROM %1)")
                                .arg(table, columns, values));
        if (!ok && error)
            *error = insert.lastError();
    }
    if (ok && !connection.commit()) {
        ok = false;
        if (error)
            *error = connection.lastError();
    }
    if (!ok)
        connection.rollback();
    return ok;
}
