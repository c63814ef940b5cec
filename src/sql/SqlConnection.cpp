/*
 * Holds the program's one application connection and what depends on its dialect: name ordering,
 * cache release and session set-up. Two hooks, installed during static initialisation, let the
 * dialect complete the attributes of a connection and then prepare and name its session once it is
 * open. The helpers below read the connection afresh on each call, so they follow a replaced or
 * dropped one.
 */
#include "sql/SqlConnection.h"

#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

#include "core/LogFile.h"
#include "core/PracticeTime.h"
#include "platform/odbc/OdbcStatement.h"

namespace {
std::unique_ptr<odbc::Connection> g_connection;

// Every session: made ready for the program's statements, then named.
void prepareSession(odbc::Connection& connection)
{
    const SqlDialect& dialect = SqlDialect::forConnection(connection);
    dialect.prepareSession(connection);
    const QString query = dialect.sessionNameQuery();
    // An empty query means the dialect has no way to name a session. The result is not looked at,
    // so a failed naming does not stop the opening.
    if (!query.isEmpty())
        odbc::firstValue(connection, query, {workstationSessionName()});
}

// The constant exists for its initialiser, which installs the hooks as a side effect; a connection
// opened before it has run would get neither.
[[maybe_unused]] const bool g_sessionsNamed = [] {
    odbc::setConnectionAttributesHook([](const QString& dataSource, const odbc::Attributes& given) {
        return SqlDialect::forDataSource(dataSource).connectionAttributes(dataSource, given);
    });
    odbc::setConnectionOpenedHook(prepareSession);
    return true;
}();
} // namespace

QString workstationSessionName()
{
    const passwd* account = ::getpwuid(::getuid());
    const QString user = account ? QString::fromLocal8Bit(account->pw_name) : QString();
    // The server keeps 63 bytes of it.
    QString name = QStringLiteral("Tolvarin ") + QSysInfo::machineHostName() +
                   (user.isEmpty() ? QString() : QStringLiteral(" (") + user + QLatin1Char(')'));
    // Measured in UTF-8 bytes, not letters, as a Greek letter takes two. Cutting whole characters
    // from the text avoids ending in half of one.
    while (name.toUtf8().size() > 63)
        name.chop(1);
    return name;
}

QString writeProgramLog(const QString& what, const QString& words)
{
    LOGFILE log(QStringLiteral("tolvarin"));
    // Line breaks become " | ", so a server's message of several lines stays one log line. Only
    // `words` is redacted; `what` is written as passed.
    log.DEBUGMSG(practiceNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + what + QStringLiteral(": ") +
                 LOGFILE::redacted(words).replace(QLatin1Char('\n'), QStringLiteral(" | ")));
    return log.FNAME();
}

odbc::Connection* appSqlConnection()
{
    // Ownership stays here: the pointer is dead once the connection is replaced or dropped, so
    // callers should not keep it.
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

QString appGreekUpper(const QString& expression)
{
    return g_connection ? appSqlDialect().greekUpper(*g_connection, expression)
                        : QStringLiteral("greek_upper(%1)").arg(expression);
}

QStringList appNameOrder(const QString& expression)
{
    const SqlDialect& dialect = appSqlDialect();
    return {dialect.inByteOrder(appGreekUpper(expression)), dialect.inByteOrder(expression)};
}

QString appNameOrderBy(const QString& expression, bool descending)
{
    // DESC applies only to the term it follows, so each of the two needs its own; otherwise names
    // equal in capitals would still run upwards.
    QStringList terms = appNameOrder(expression);
    if (descending)
        for (QString& term : terms)
            term += QStringLiteral(" DESC");
    return terms.join(QStringLiteral(", "));
}

QHash<QString, QStringList> appNameOrderKeys(const QStringList& columns)
{
    QHash<QString, QStringList> keys;
    // The keys are in capitals because orderKeysExpanded looks columns up that way; columns
    // differing only in case share one entry.
    for (const QString& column : columns)
        keys.insert(column.trimmed().toUpper(), appNameOrder(column.trimmed()));
    return keys;
}

void releaseAppSqlCache()
{
    if (!g_connection || !g_connection->isOpen() || appSqlDialect().kind() != SqlDialect::Kind::SQLite)
        return;
    // With autocommit off the pragma begins work of its own: it is ended
    // with it, so no dialog opened next waits with work held.
    odbc::ReadScope scope(*g_connection);
    // Declared after the scope, so the statement is destroyed before the scope ends the work.
    odbc::Statement shrink(*g_connection);
    shrink.execute(QStringLiteral("PRAGMA shrink_memory"));
}

ScopedAppSqlConnection::ScopedAppSqlConnection(const QString& dataSource, const odbc::Attributes& attributes)
{
    // Installed only once open: after a failed opening the application connection is left as it
    // was, and error() holds the reason.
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
