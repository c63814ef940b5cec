/*
 * Runs parameterised SQL on the application connection and ends each statement's implicit work as
 * soon as its outcome is known. On a failure the error is copied first, the work is ended next and
 * the report comes last, so the cleanup cannot change what is reported. With no connection the
 * functions return their failure value and report nothing themselves. A transaction wraps a
 * callback, whose own calls to these functions go through the same connection.
 */
#include "sms/SmsDatabase.h"

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"

namespace smsdb {

bool run(const QString& sql, const QVariantList& params, qint64* rows)
{
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return false;
    odbc::Statement statement(*connection);
    const bool ok = statement.execute(sql, params);
    if (ok && rows)
        *rows = statement.rowsAffected();
    // Copied before the cursor is closed and the work ended, so the report describes this
    // statement and not the cleanup after it.
    const odbc::Error error = statement.lastError();
    statement.closeCursor();
    connection->finishImplicit(ok);
    if (!ok)
        reportSqlFailure(error, sql, false);
    return ok;
}

std::optional<QList<QVariantList>> rows(const QString& sql, const QVariantList& params)
{
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return std::nullopt;
    odbc::Statement statement(*connection);
    if (!statement.execute(sql, params)) {
        const odbc::Error error = statement.lastError();
        connection->finishImplicit(false);
        reportSqlFailure(error, sql, true);
        return std::nullopt;
    }
    QList<QVariantList> result;
    while (statement.next()) {
        QVariantList row;
        for (const QVariant& cell : statement.row())
            row << cell;
        result << row;
    }
    statement.closeCursor();
    connection->finishImplicit(true);
    return result;
}

QVariant value(const QString& sql, const QVariantList& params)
{
    // An empty QVariant stands for a failed query as well as for no row.
    const auto found = rows(sql, params);
    return found && !found->isEmpty() && !found->first().isEmpty() ? found->first().first() : QVariant();
}

qint64 insert(const QString& sql, const QVariantList& params, const QString& keyColumn)
{
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return -1;
    QString failed;
    // The dialect may name the statement that failed; when it leaves that text empty, the report
    // shows the INSERT itself.
    const qint64 key =
        SqlDialect::forConnection(*connection).insertReturningKey(*connection, sql, params, keyColumn, &failed);
    const odbc::Error error = connection->lastError();
    connection->finishImplicit(key >= 0);
    if (key < 0)
        reportSqlFailure(error, failed.isEmpty() ? sql : failed, false);
    return key;
}

bool transaction(const std::function<bool()>& work)
{
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return false;
    connection->beginTransaction();
    // A false answer rolls back without a report, so work must have reported its own failure.
    if (!work()) {
        connection->rollback();
        return false;
    }
    if (connection->commit())
        return true;
    const odbc::Error error = connection->lastError();
    connection->rollback();
    reportSqlFailure(error, QStringLiteral("COMMIT"), false);
    return false;
}

} // namespace smsdb
