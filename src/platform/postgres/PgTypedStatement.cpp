#include "platform/postgres/PgTypedStatement.h"

#include "platform/postgres/PqLibrary.h"
#include "platform/system/CancelHandle.h"

namespace {

// Functions that reach past the statement: other sessions and the server,
// locks and settings of the session, files and large objects, other
// connections, and SQL run from inside a statement: a text given to them
// (query_to_xml, ts_stat, ts_rewrite) or the views they find themselves
// (table_to_xml of a view, schema_to_xml and database_to_xml of every view
// there), which the server marks no more than STABLE.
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
    "query_to_xml", "cursor_to_xml", "table_to_xml", "schema_to_xml", "database_to_xml",
};

// The names above as the catalogue query takes them: one a line.
QByteArray namesText(const auto& names)
{
    QByteArray text;
    for (const char* name : names)
        text += QByteArray(name) + '\n';
    text.chop(1);
    return text;
}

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

odbc::Error cancelledError()
{
    return odbc::Error::local(QStringLiteral("57014"), QStringLiteral("canceling statement due to user request"));
}

// A session of the typed statement; while it is open the cancel handle
// stops what it runs on the server.
struct Session {
    PGconn* connection = nullptr;
    CancelHandle* cancel = nullptr;
    PGcancel* cancelRequest = nullptr;
    ~Session()
    {
        if (cancel)
            cancel->uninstall();
        const pqapi::Functions& pq = pqapi::fn();
        if (cancelRequest)
            pq.PQfreeCancel(cancelRequest);
        if (connection)
            pq.PQfinish(connection);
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

// A session on the target with the program's search path; read-only unless
// it is to commit what it runs.
odbc::Error openSession(const PgTypedSession& where, bool readOnly, CancelHandle& cancel, Session* session)
{
    if (!pqapi::load())
        return odbc::Error::local(QStringLiteral("IM003"), pqapi::loadError());
    if (cancel.cancelled())
        return cancelledError();
    const pqapi::Functions& pq = pqapi::fn();
    // Every transaction of a read-only session only reads.
    const PgDumpTarget& target = where.target;
    session->connection =
        pqapi::connect({{"host", target.host},
                        {"port", target.port},
                        {"dbname", target.database},
                        {"user", target.user},
                        {"password", target.password},
                        {"connect_timeout", QStringLiteral("15")},
                        {"application_name", QStringLiteral("tolvarin query tool")},
                        {"options", readOnly ? QStringLiteral("-c default_transaction_read_only=on") : QString()}},
                       target.wire);
    if (!session->connection || pq.PQstatus(session->connection) != CONNECTION_OK)
        return sessionError(session->connection);
    session->cancelRequest = pq.PQgetCancel(session->connection);
    PGcancel* request = session->cancelRequest;
    if (!cancel.install([request] {
            char error[256];
            if (request)
                pqapi::fn().PQcancel(request, error, int(sizeof error));
        }))
        return cancelledError();
    session->cancel = &cancel;
    if (!where.searchPath.isEmpty()) {
        const QByteArray path = where.searchPath.toUtf8();
        const char* parameters[] = {path.constData()};
        const Result set(pq.PQexecParams(session->connection,
                                         "SELECT pg_catalog.set_config('search_path', $1, false)", 1, nullptr,
                                         parameters, nullptr, nullptr, 0));
        if (set.status() != PGRES_TUPLES_OK)
            return sessionError(session->connection, set.result);
    }
    return {};
}

// A statement of the program's own, run on the session.
odbc::Error exec(Session& session, const char* text)
{
    const Result done(pqapi::fn().PQexec(session.connection, text));
    if (done.status() != PGRES_COMMAND_OK && done.status() != PGRES_TUPLES_OK)
        return sessionError(session.connection, done.result);
    return {};
}

// The typed text as one statement of the extended protocol. Rows come one
// at a time and are dropped, so a large result takes no memory.
odbc::Error runTyped(Session& session, const QByteArray& text)
{
    const pqapi::Functions& pq = pqapi::fn();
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
    return error;
}

// The first object id the server gives to what is made after it was set up
// (PostgreSQL's FirstNormalObjectId): everything below it came with the
// server, from its catalogue to information_schema. A function made later,
// even in pg_catalog (a superuser may), is not the server's own.
constexpr int kFirstNormalObjectId = 16384;

// Every function that the view made of the statement calls, through the
// views (within views) and row policies it reads as well (functions
// themselves, those behind its operators and aggregates, and the input and
// output functions of its types), that the server does not mark read-only
// (volatile: it may act on other sessions, the server or files, whoever made
// it), that is outside the server's catalogue, or that bears one of the
// names refused when typed ($3, and the beginnings $4: a view over
// schema_to_xml runs every view of the schema, though the server marks it
// STABLE). The catalogue records no
// dependency on the server's own objects (they are pinned): the functions a
// view or policy calls are also read from its stored expression, where each
// call names its function by id.
const char* const kFunctionsThatMayAct = R"(
WITH RECURSIVE objects(classid, objid) AS (
  SELECT 'pg_catalog.pg_class'::pg_catalog.regclass::pg_catalog.oid, 'pg_temp.tolvarin_typed'::pg_catalog.regclass::pg_catalog.oid
  UNION
  SELECT d.refclassid, d.refobjid
  FROM objects AS o
  JOIN (SELECT r.oid AS id, r.ev_class AS relation, 'pg_catalog.pg_rewrite'::pg_catalog.regclass::pg_catalog.oid AS kind
        FROM pg_catalog.pg_rewrite AS r
        UNION ALL
        SELECT y.oid, y.polrelid, 'pg_catalog.pg_policy'::pg_catalog.regclass::pg_catalog.oid
        FROM pg_catalog.pg_policy AS y) AS part ON part.relation = o.objid
  JOIN pg_catalog.pg_depend AS d ON d.classid = part.kind AND d.objid = part.id
  WHERE o.classid = 'pg_catalog.pg_class'::pg_catalog.regclass),
trees(tree) AS (
  SELECT r.ev_action::pg_catalog.text FROM objects AS o JOIN pg_catalog.pg_rewrite AS r ON r.ev_class = o.objid
  WHERE o.classid = 'pg_catalog.pg_class'::pg_catalog.regclass
  UNION ALL
  SELECT pg_catalog.concat(y.polqual::pg_catalog.text, ' ', y.polwithcheck::pg_catalog.text)
  FROM objects AS o JOIN pg_catalog.pg_policy AS y ON y.polrelid = o.objid
  WHERE o.classid = 'pg_catalog.pg_class'::pg_catalog.regclass),
named(kind, id) AS (
  SELECT m.part[1], m.part[2]::pg_catalog.oid
  FROM trees AS t CROSS JOIN LATERAL pg_catalog.regexp_matches(
    t.tree, ':(funcid|opfuncid|aggfnoid|winfnoid|opno) ([0-9]+)', 'g') AS m(part)),
called(oid) AS (
  SELECT o.objid FROM objects AS o WHERE o.classid = 'pg_catalog.pg_proc'::pg_catalog.regclass
  UNION SELECT c.id FROM named AS c WHERE c.kind OPERATOR(pg_catalog.<>) 'opno'
  UNION SELECT x.oprcode::pg_catalog.oid FROM named AS c JOIN pg_catalog.pg_operator AS x ON x.oid = c.id
        WHERE c.kind OPERATOR(pg_catalog.=) 'opno'
  UNION SELECT x.oprcode::pg_catalog.oid FROM objects AS o JOIN pg_catalog.pg_operator AS x ON x.oid = o.objid
        WHERE o.classid = 'pg_catalog.pg_operator'::pg_catalog.regclass
  UNION SELECT t.typinput::pg_catalog.oid FROM objects AS o JOIN pg_catalog.pg_type AS t ON t.oid = o.objid
        WHERE o.classid = 'pg_catalog.pg_type'::pg_catalog.regclass
  UNION SELECT t.typoutput::pg_catalog.oid FROM objects AS o JOIN pg_catalog.pg_type AS t ON t.oid = o.objid
        WHERE o.classid = 'pg_catalog.pg_type'::pg_catalog.regclass)
SELECT DISTINCT pg_catalog.quote_ident(n.nspname) OPERATOR(pg_catalog.||) '.' OPERATOR(pg_catalog.||) pg_catalog.quote_ident(p.proname)
FROM called AS c JOIN pg_catalog.pg_proc AS p ON p.oid = c.oid
JOIN pg_catalog.pg_namespace AS n ON n.oid = p.pronamespace
WHERE p.provolatile OPERATOR(pg_catalog.=) 'v'
   OR p.proname::pg_catalog.text OPERATOR(pg_catalog.=) ANY (pg_catalog.string_to_array($3, E'\n'))
   OR EXISTS (SELECT FROM pg_catalog.unnest(pg_catalog.string_to_array($4, E'\n')) AS b(start)
              WHERE pg_catalog.starts_with(p.proname::pg_catalog.text, b.start))
   OR (p.oid OPERATOR(pg_catalog.>=) $2::pg_catalog.oid
       AND NOT p.oid IN (SELECT pg_catalog.to_regprocedure(f)::pg_catalog.oid
                         FROM pg_catalog.unnest(pg_catalog.string_to_array($1, E'\n')) AS f
                         WHERE pg_catalog.to_regprocedure(f) IS NOT NULL))
ORDER BY 1)";

// The functions the statement calls that may act (see kFunctionsThatMayAct), found
// on a view of it made in a transaction that is rolled back; the view runs
// nothing. `why` says why they could not be found out.
QStringList functionsThatMayAct(Session& session, const QByteArray& text, const QStringList& ownFunctions, QString* why)
{
    const pqapi::Functions& pq = pqapi::fn();
    QStringList found;
    if (odbc::Error error = exec(session, "BEGIN TRANSACTION READ WRITE"); !error.isEmpty()) {
        *why = error.message();
        return {};
    }
    // Within a subquery, so columns of one name (SELECT 1, 2) make no
    // difference; a comment at its end ends at the line break.
    QByteArray query = text.trimmed();
    while (query.endsWith(';'))
        query = query.chopped(1).trimmed();
    const QByteArray view = "CREATE TEMPORARY VIEW tolvarin_typed AS SELECT 1 FROM (\n" + query + "\n) AS typed";
    const Result made(pq.PQexecParams(session.connection, view.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    if (made.status() != PGRES_COMMAND_OK) {
        *why = sessionError(session.connection, made.result).message();
    } else {
        const QByteArray own = ownFunctions.join(QLatin1Char('\n')).toUtf8();
        const QByteArray firstMade = QByteArray::number(kFirstNormalObjectId);
        static const QByteArray refusedNames = namesText(kRefusedNames);
        static const QByteArray refusedStarts = namesText(kRefusedPrefixes);
        const char* parameters[] = {own.constData(), firstMade.constData(), refusedNames.constData(),
                                    refusedStarts.constData()};
        const Result listed(
            pq.PQexecParams(session.connection, kFunctionsThatMayAct, 4, nullptr, parameters, nullptr, nullptr, 0));
        if (listed.status() != PGRES_TUPLES_OK)
            *why = sessionError(session.connection, listed.result).message();
        else
            for (int row = 0; row < pq.PQntuples(listed.result); ++row)
                found << QString::fromUtf8(pq.PQgetvalue(listed.result, row, 0));
    }
    exec(session, "ROLLBACK");
    return found;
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

odbc::Error pgCompileStatement(const PgTypedSession& where, const QString& statement, CancelHandle& cancel)
{
    Session session;
    if (odbc::Error error = openSession(where, true, cancel, &session); !error.isEmpty())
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

PgTypedRun pgRunReadOnly(const PgTypedSession& where, const QString& statement, const QStringList& ownFunctions,
                         CancelHandle& cancel)
{
    PgTypedRun run;
    Session session;
    if (run.error = openSession(where, true, cancel, &session); !run.error.isEmpty())
        return run;
    const pqapi::Functions& pq = pqapi::fn();
    const QByteArray text = statement.toUtf8();
    // A statement that does not compile is told as it is; one that does is
    // looked through for the functions it calls before it runs.
    {
        const Result prepared(pq.PQprepare(session.connection, "", text.constData(), 0, nullptr));
        if (prepared.status() != PGRES_COMMAND_OK) {
            run.error = sessionError(session.connection, prepared.result);
            return run;
        }
    }
    run.functionsThatMayAct = functionsThatMayAct(session, text, ownFunctions, &run.functionsNotKnown);
    if (!run.functionsThatMayAct.isEmpty() || !run.functionsNotKnown.isEmpty())
        return run;
    if (cancel.cancelled()) {
        run.error = cancelledError();
        return run;
    }
    if (run.error = exec(session, "BEGIN TRANSACTION READ ONLY"); !run.error.isEmpty())
        return run;
    run.error = runTyped(session, text);
    exec(session, "ROLLBACK");
    return run;
}

odbc::Error pgRunAndCommit(const PgTypedSession& where, const QString& statement, CancelHandle& cancel)
{
    Session session;
    if (odbc::Error error = openSession(where, false, cancel, &session); !error.isEmpty())
        return error;
    // Outside a transaction block the extended protocol commits the statement
    // at its end, and rolls it back when it failed.
    return runTyped(session, statement.toUtf8());
}
