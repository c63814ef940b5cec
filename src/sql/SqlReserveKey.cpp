#include "sql/SqlReserveKey.h"

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"

qint64 VELTOSQLRESERVEKEY(const QString& table, const QString& keyColumn, odbc::Connection* connection)
{
    if (!connection)
        connection = appSqlConnection();
    if (!connection || !connection->isOpen())
        return 0;
    const QStringList statements = SqlDialect::forConnection(*connection).reserveKeyStatements(table, keyColumn);
    qint64 key = 0;
    for (const QString& sql : statements) {
        odbc::Statement st(*connection);
        if (!st.execute(sql)) {
            const odbc::Error error = st.lastError();
            connection->finishImplicit(false);
            reportSqlFailure(error, sql, false);
            return 0;
        }
        if (&sql == &statements.last() && st.next())
            key = st.getInt64(0);
        st.closeCursor();
    }
    if (!connection->finishImplicit(true)) {
        reportSqlFailure(connection->lastError(), QStringLiteral("COMMIT"), false);
        return 0;
    }
    return key;
}
