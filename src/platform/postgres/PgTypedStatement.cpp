#include "platform/postgres/PgTypedStatement.h"

#include <QByteArrayList>
#include <vector>

#include "platform/postgres/PqLibrary.h"

namespace {

// Functions that reach past the statement: other sessions and the server,
// locks and settings of the session, files and large objects, other
// connections, and SQL text run from inside a statement.
const char* const kRefusedNames[] = {
    "pg_terminate_backend", "pg_cancel_backend", "pg_reload_conf", "pg_rotate_logfile", "pg_rotate_logfile_old",
    "pg_promote", "pg_switch_wal", "pg_switch_xlog", "pg_backup_start", "pg_backup_stop", "pg_start_backup",
    "pg_stop_backup", "pg_log_backend_memory_contexts", "pg_import_system_collations", "pg_notify",
    "pg_logical_emit_message", "pg_drop_replication_slot", "pg_replication_slot_advance",
    "pg_logical_slot_get_changes", "pg_logical_slot_get_binary_changes", "set_config", "loread", "lowrite",
    "ts_stat", "ts_rewrite",
};
const char* const kRefusedPrefixes[] = {
    "pg_advisory_", "pg_try_advisory_", "pg_stat_reset", "pg_stat_statements_reset", "pg_create_", "pg_copy_",
    "pg_replication_origin_", "pg_file_", "pg_wal_replay_", "pg_xlog_replay_", "lo_", "dblink",
    "query_to_xml", "cursor_to_xml",
};

// A name's first character: one right after such a character is inside a
// longer name, so not that name.
bool startsName(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}
bool continuesName(QChar c)
{
    return startsName(c) || c.isDigit() || c == QLatin1Char('$');
}

bool namesAt(const QString& text, const QString& name, bool whole)
{
    for (qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || !startsName(text.at(at - 1))) && (!whole || end == text.size() || !continuesName(text.at(end))))
            return true;
    }
    return false;
}

struct Session {
    PGconn* connection = nullptr;
    ~Session()
    {
        if (connection)
            pqapi::fn().PQfinish(connection);
    }
};

struct Result {
    PGresult* result = nullptr;
    explicit Result(PGresult* r) : result(r) {}
    ~Result() { pqapi::fn().PQclear(result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ExecStatusType status() const { return pqapi::fn().PQresultStatus(result); }
};

odbc::Error sessionError(PGconn* connection, const PGresult* result = nullptr)
{
    const pqapi::Functions& pq = pqapi::fn();
    const char* state = result ? pq.PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? pq.PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString message =
        QString::fromUtf8(primary ? primary : (connection ? pq.PQerrorMessage(connection) : "")).trimmed();
    return odbc::Error::local(state ? QString::fromLatin1(state) : QStringLiteral("08001"), message);
}

// A read-only session on the target with the program's search path.
odbc::Error openSession(const PgDumpTarget& target, const QString& searchPath, Session* session)
{
    if (!pqapi::load())
        return odbc::Error::local(QStringLiteral("IM003"), pqapi::loadError());
    const pqapi::Functions& pq = pqapi::fn();
    QByteArrayList keys;
    QByteArrayList values;
    const auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) {
            keys << QByteArray(key);
            values << value.toUtf8();
        }
    };
    add("host", target.host);
    add("port", target.port);
    add("dbname", target.database);
    add("user", target.user);
    add("password", target.password);
    add("connect_timeout", QStringLiteral("15"));
    add("application_name", QStringLiteral("tolvarin query tool"));
    // Every transaction of the session only reads.
    add("options", QStringLiteral("-c default_transaction_read_only=on"));
    std::vector<const char*> keyPointers;
    std::vector<const char*> valuePointers;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        keyPointers.push_back(keys.at(i).constData());
        valuePointers.push_back(values.at(i).constData());
    }
    keyPointers.push_back(nullptr);
    valuePointers.push_back(nullptr);
    session->connection = pq.PQconnectdbParams(keyPointers.data(), valuePointers.data(), 0);
    if (!session->connection || pq.PQstatus(session->connection) != CONNECTION_OK)
        return sessionError(session->connection);
    if (!searchPath.isEmpty()) {
        const QByteArray path = searchPath.toUtf8();
        const char* parameters[] = {path.constData()};
        const Result set(pq.PQexecParams(session->connection,
                                         "SELECT pg_catalog.set_config('search_path', $1, false)", 1, nullptr,
                                         parameters, nullptr, nullptr, 0));
        if (set.status() != PGRES_TUPLES_OK)
            return sessionError(session->connection, set.result);
    }
    return {};
}

} // namespace

QString pgFunctionRefusedInReadOnly(const QString& statement)
{
    for (const char* name : kRefusedNames)
        if (namesAt(statement, QLatin1String(name), true))
            return QLatin1String(name);
    for (const char* prefix : kRefusedPrefixes)
        if (namesAt(statement, QLatin1String(prefix), false))
            return QLatin1String(prefix) + QStringLiteral("...");
    if (statement.contains(QLatin1String("U&\""), Qt::CaseInsensitive))
        return QStringLiteral("U&\"...\"");
    return {};
}

odbc::Error pgCompileStatement(const PgDumpTarget& target, const QString& searchPath, const QString& statement)
{
    Session session;
    if (odbc::Error error = openSession(target, searchPath, &session); !error.isEmpty())
        return error;
    const pqapi::Functions& pq = pqapi::fn();
    const QByteArray text = statement.toUtf8();
    const Result prepared(pq.PQprepare(session.connection, "", text.constData(), 0, nullptr));
    if (prepared.status() != PGRES_COMMAND_OK)
        return sessionError(session.connection, prepared.result);
    const Result described(pq.PQdescribePrepared(session.connection, ""));
    if (described.status() != PGRES_COMMAND_OK)
        return sessionError(session.connection, described.result);
    return {};
}

odbc::Error pgRunReadOnly(const PgDumpTarget& target, const QString& searchPath, const QString& statement)
{
    Session session;
    if (odbc::Error error = openSession(target, searchPath, &session); !error.isEmpty())
        return error;
    const pqapi::Functions& pq = pqapi::fn();
    const Result begun(pq.PQexec(session.connection, "BEGIN TRANSACTION READ ONLY"));
    if (begun.status() != PGRES_COMMAND_OK)
        return sessionError(session.connection, begun.result);
    // The extended protocol: one statement or none at all. Rows come one at
    // a time and are dropped, so a large result takes no memory.
    const QByteArray text = statement.toUtf8();
    if (!pq.PQsendQueryParams(session.connection, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0))
        return sessionError(session.connection);
    pq.PQsetSingleRowMode(session.connection);
    odbc::Error error;
    while (PGresult* next = pq.PQgetResult(session.connection)) {
        const Result result(next);
        const ExecStatusType status = result.status();
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH)
            return odbc::Error::local(QStringLiteral("0A000"), QStringLiteral("COPY is not run here"));
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK &&
            status != PGRES_EMPTY_QUERY && error.isEmpty())
            error = sessionError(session.connection, result.result);
    }
    const Result rolledBack(pq.PQexec(session.connection, "ROLLBACK"));
    return error;
}
