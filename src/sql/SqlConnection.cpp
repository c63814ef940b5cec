#include "sql/SqlConnection.h"

#include "platform/odbc/OdbcStatement.h"

namespace {
std::unique_ptr<odbc::Connection> g_connection;
}

odbc::Connection* appSqlConnection()
{
    return g_connection.get();
}

void setAppSqlConnection(std::unique_ptr<odbc::Connection> connection)
{
    g_connection = std::move(connection);
}

void dropAppSqlConnection()
{
    g_connection.reset();
}

const SqlDialect& appSqlDialect()
{
    return g_connection ? SqlDialect::forConnection(*g_connection) : SqlDialect::forDbmsName(QString());
}

void releaseAppSqlCache()
{
    if (!g_connection || !g_connection->isOpen() || appSqlDialect().kind() != SqlDialect::Kind::SQLite)
        return;
    odbc::Statement shrink(*g_connection);
    shrink.execute(QStringLiteral("PRAGMA shrink_memory"));
}

ScopedAppSqlConnection::ScopedAppSqlConnection(const QString& dataSource, const odbc::Attributes& attributes)
{
    auto connection = std::make_unique<odbc::Connection>();
    if (connection->open(dataSource, attributes))
        setAppSqlConnection(std::move(connection));
    else
        m_error = connection->lastError();
}

ScopedAppSqlConnection::~ScopedAppSqlConnection()
{
    dropAppSqlConnection();
}
