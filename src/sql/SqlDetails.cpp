/*
 * Counts, holds and deletes the rows tied to a master key. Counting and deleting build their SQL
 * from one shared table-and-condition text, so both match the same rows. The functions that take a
 * connection neither begin nor end a transaction, while the delete runs its own and logs after the
 * commit.
 */
#include "sql/SqlDetails.h"

#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlSelect.h"

namespace {

SqlActivityLogger g_logger;

// "<table> WHERE <key> = ?[ AND <condition>]"; the key is bound as a value.
QString tableAndCondition(const SqlDetail& detail) {
    // Table T, key column K and condition A = 1 give "T WHERE K = ? AND A = 1", so callers prepend
    // the verb and bind exactly one value.
    QString text =
        detail.table + QStringLiteral(" WHERE ") + detail.keyColumn + QStringLiteral(" = ?");
    if (!detail.condition.isEmpty())
        text += QStringLiteral(" AND ") + detail.condition;
    return text;
}

} // namespace

void setSqlActivityLogger(SqlActivityLogger logger) {
    g_logger = std::move(logger);
}

bool CHECKFORSQLDETAILS(const QVariant& key, const SqlDetails& details) {
    for (const SqlDetail& detail : details) {
        SQLSelect select(QStringLiteral("SELECT COUNT(*) FROM ") + tableAndCondition(detail),
                         nullptr, {key});
        // A failed count leaves this false and the loop goes on; sqlDetailsExist tells failure
        // apart from no rows.
        const bool found =
            select.VELTOSQLEXECUTE() && select.RecCount() > 0 && select.GetData(1).toLongLong() > 0;
        select.Close();
        if (found)
            return true;
    }
    return false;
}

std::optional<bool> sqlDetailsExist(odbc::Connection& connection, const QVariant& key,
                                    const SqlDetails& details) {
    for (const SqlDetail& detail : details) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + tableAndCondition(detail);
        odbc::Statement count(connection);
        // COUNT(*) yields a row even when nothing matches, so a missing row is treated as a
        // failure.
        if (!count.execute(sql, {key}) || !count.next()) {
            reportSqlFailure(count.lastError(), sql, true);
            return std::nullopt;
        }
        const bool found = count.getInt64(0) > 0;
        count.closeCursor();
        if (found)
            return true;
    }
    return false;
}

MasterRow holdMasterRow(odbc::Connection& connection, const QString& table, const QString& keyColumn,
                        const QVariant& key) {
    // The dialect's clause is FOR KEY SHARE on PostgreSQL and empty on SQLite.
    const QString sql = QStringLiteral("SELECT ") + keyColumn + QStringLiteral(" FROM ") + table +
                        QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = ?") +
                        SqlDialect::forConnection(connection).rowKeepingClause();
    odbc::Statement row(connection);
    if (!row.execute(sql, {key})) {
        reportSqlFailure(row.lastError(), sql, true);
        return MasterRow::Failed;
    }
    const bool stored = row.next();
    // Closing the cursor does not release the row lock, which lasts until the transaction ends.
    row.closeCursor();
    return stored ? MasterRow::Stored : MasterRow::Gone;
}

bool DELETESQLDETAILRECORDS(const QVariant& key, const SqlDetails& details) {
    odbc::Connection* connection = appSqlConnection();
    // With no details there is nothing to delete, which counts as success even without a
    // connection.
    if (!connection || details.isEmpty())
        return details.isEmpty();
    connection->beginTransaction();
    for (const SqlDetail& detail : details) {
        SQLStatement statement(QStringLiteral("DELETE FROM ") + tableAndCondition(detail),
                               connection, {key});
        if (!statement.VELTOSQLEXECUTE()) {
            // Undoes the deletes of earlier tables in the list; a closed or lost connection is not
            // asked to roll back.
            if (connection->isOpen() && !connection->isLost())
                connection->rollback();
            return false;
        }
    }
    if (!connection->commit()) {
        reportSqlFailure(connection->lastError(), QStringLiteral("COMMIT"), false);
        connection->rollback();
        return false;
    }
    // Logging waits for the commit, so no rolled-back deletion is recorded. Each table gets an
    // entry, even if no row matched.
    if (g_logger)
        for (const SqlDetail& detail : details)
            g_logger(SQL_LOG_DETAILS_DELETED, detail.table, key.toLongLong(), QString());
    return true;
}
