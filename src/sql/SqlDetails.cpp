#include "sql/SqlDetails.h"

#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlReadEnd.h"

namespace {

SqlActivityLogger g_logger;

// "<table> WHERE <key> = ?[ AND <condition>]"; the key is bound as a value.
QString tableAndCondition(const SqlDetail& detail)
{
    QString text = detail.table + QStringLiteral(" WHERE ") + detail.keyColumn + QStringLiteral(" = ?");
    if (!detail.condition.isEmpty())
        text += QStringLiteral(" AND ") + detail.condition;
    return text;
}

} // namespace

void setSqlActivityLogger(SqlActivityLogger logger)
{
    g_logger = std::move(logger);
}

bool CHECKFORSQLDETAILS(const QVariant& key, const SqlDetails& details)
{
    for (const SqlDetail& detail : details) {
        SQLSelect select(QStringLiteral("SELECT COUNT(*) FROM ") + tableAndCondition(detail), nullptr, {key});
        const bool found = select.VELTOSQLEXECUTE() && select.RecCount() > 0 &&
                           select.GetData(1).toLongLong() > 0;
        closeSqlRead(select);
        if (found)
            return true;
    }
    return false;
}

bool DELETESQLDETAILRECORDS(const QVariant& key, const SqlDetails& details)
{
    odbc::Connection* connection = appSqlConnection();
    if (!connection || details.isEmpty())
        return details.isEmpty();
    connection->beginTransaction();
    for (const SqlDetail& detail : details) {
        SQLStatement statement(QStringLiteral("DELETE FROM ") + tableAndCondition(detail), connection, {key});
        if (!statement.VELTOSQLEXECUTE()) {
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
    if (g_logger)
        for (const SqlDetail& detail : details)
            g_logger(SQL_LOG_DETAILS_DELETED, detail.table, key.toLongLong(), QString());
    return true;
}
