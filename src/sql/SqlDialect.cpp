#include "sql/SqlDialect.h"

#include <QHash>
#include <QMutex>

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <sqlext.h>

#include "core/AppSettings.h"
#include "core/Glt.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/pgwire/PgAuthProbe.h"
#include "platform/postgres/PgTypedStatement.h"
#include "platform/process/PgDump.h"
#include "platform/process/ProcessStamp.h"
#include "platform/sqlite/SqliteBackup.h"
#include "platform/sqlite/SqliteTypedStatement.h"
#include "platform/system/CancelHandle.h"
#include "sql/SqlConnection.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlMaintenance.h"
#include "sql/DatabaseFileAccess.h"
#include "sql/ServerTexts.h"
#include "sql/ServerWire.h"
#include "sql/StagingFolder.h"

SqlColumnInfo parseDeclaredType(const QString& name, const QString& declared)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*([A-Za-z ]+?)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"));
    SqlColumnInfo info;
    info.name = name;
    const auto match = pattern.match(declared);
    if (!match.hasMatch()) {
        info.typeName = declared.trimmed().toUpper();
        return info;
    }
    info.typeName = match.captured(1).toUpper();
    info.length = match.captured(2).toInt();
    info.decimals = match.captured(3).toInt();
    return info;
}

namespace {

// The first key of a table's row locks on PostgreSQL: FNV-1a of its name, so
// every workstation computes the same number.
qint64 lockTableKey(const QString& table)
{
    quint32 hash = 2166136261u;
    for (const char byte : table.toUpper().toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return qint32(hash);
}

class SqliteDialect final : public SqlDialect {
public:
    Kind kind() const override { return Kind::SQLite; }
    QString identityKeyColumn(const QString& column) const override
    {
        return column + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    QString identityCatchUpStatement(const QString&, const QString&) const override { return {}; }
    QStringList reserveKeyStatements(const QString& table, const QString& column) const override
    {
        // AUTOINCREMENT numbers after the larger of sqlite_sequence and the
        // highest key; raising the sequence keeps the taken key from others.
        return {QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT '%1', 0 WHERE NOT EXISTS "
                               "(SELECT 1 FROM sqlite_sequence WHERE name = '%1')")
                    .arg(table),
                QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, (SELECT COALESCE(MAX(%2), 0) FROM %1)) + 1 "
                               "WHERE name = '%1'")
                    .arg(table, column),
                QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = '%1'").arg(table)};
    }
    StatementSyntax statementSyntax() const override
    {
        StatementSyntax syntax;
        syntax.bracketNames = true;
        return syntax;
    }
    TypedStatementJob typedStatement(odbc::Connection& connection, const QString& statement,
                                     TypedStatementRun run) const override
    {
        // The database file the connection has open, with the extension its
        // data source loads, on a connection of SQLite's own.
        const QString database =
            odbc::firstValue(connection, QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'"))
                .toString();
        connection.finishImplicit(true);
        const QString extension =
            OdbcInstaller::attribute(connection.dataSourceName(), QStringLiteral("LoadExt")).trimmed();
        const SqliteTypedMode mode = run == TypedStatementRun::Compile    ? SqliteTypedMode::Compile
                                     : run == TypedStatementRun::ReadOnly ? SqliteTypedMode::ReadOnly
                                                                          : SqliteTypedMode::Write;
        return [database, extension, statement, mode](CancelHandle& cancel) {
            TypedStatementOutcome outcome;
            SqliteTypedRefusal refusal = SqliteTypedRefusal::None;
            outcome.error = sqliteTypedStatement(database, extension, statement, mode, cancel, &refusal);
            if (refusal == SqliteTypedRefusal::SeveralStatements)
                outcome.refusal = TypedStatementOutcome::Refusal::SeveralStatements;
            else if (refusal == SqliteTypedRefusal::Writes)
                outcome.refusal = TypedStatementOutcome::Refusal::MayWrite;
            return outcome;
        };
    }
    QString name() const override { return QStringLiteral("SQLite"); }

    QString insertKeyStatement(const QString& insert, const QString&) const override { return insert; }
    bool keyReturnedByInsert() const override { return false; }
    QString identityQuery() const override { return QStringLiteral("SELECT last_insert_rowid()"); }
    QString serializeStatement() const override { return {}; }
    QString rowKeepingClause() const override { return {}; }
    QString othersChangesMark(const QStringList&) const override
    {
        return QStringLiteral("(SELECT data_version FROM pragma_data_version)");
    }
    QString keptRowCount() const override { return QStringLiteral("SELECT N FROM RowCount WHERE TableName = ?"); }
    QString likeIgnoringCase() const override { return QStringLiteral("Like"); }
    QString inByteOrder(const QString& expression) const override { return expression; }
    bool comparesInByteOrder(const odbc::Connection&, const QString&) const override { return true; }
    SqlCondition startsWithIndexed(const QString& expression, const QString& prefix) const override
    {
        // Texts compare as UTF-8 bytes, which is code point order: the texts
        // that start with the prefix are those from the prefix up to, not
        // including, the prefix with its last character raised by one.
        const QString like = QStringLiteral("%1 LIKE ? ESCAPE '%2'").arg(expression, QChar::fromLatin1(SQL_LIKE_ESCAPE_CHAR));
        const QVariant pattern = sqlLikeEscaped(prefix) + QLatin1Char('%');
        if (prefix.isEmpty())
            return SqlCondition::fixed(like, {pattern});
        QString above = prefix;
        const QChar last = above.back();
        if (last.isSurrogate() || last.unicode() >= 0xD7FF)
            return SqlCondition::fixed(QStringLiteral("%1 >= ? AND ").arg(expression) + like, {prefix, pattern});
        above.back() = QChar(char16_t(last.unicode() + 1));
        return SqlCondition::fixed(QStringLiteral("%1 >= ? AND %1 < ?").arg(expression), {prefix, above});
    }
    QString textAfterFirstBlank(const QString& expression) const override
    {
        // A text without a blank has nothing after it (substr from 0 would be the whole).
        return QStringLiteral("CASE WHEN instr(%1, ' ') > 0 THEN ltrim(substr(%1, instr(%1, ' '))) ELSE '' END")
            .arg(expression);
    }
    QString positionOf(const QString& needle, const QString& expression) const override
    {
        return QStringLiteral("instr(%1, %2)").arg(expression, needle);
    }
    SqlCondition onIndexEntries(const QString&, const QString&, const SqlCondition& condition) const override
    {
        return condition;
    }

    QString backupSuffix() const override { return QStringLiteral("db"); }
    bool checksLogins() const override { return false; }
    std::optional<bool> asksForPassword(odbc::Connection&, const QString&, QString* why) const override
    {
        if (why)
            *why = QStringLiteral("an embedded database has no logins");
        return std::nullopt;
    }
    QString storageCheckQuery() const override { return QStringLiteral("PRAGMA quick_check"); }
    QString storageCheckSizeQuery() const override
    {
        return QStringLiteral("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()");
    }
    bool isDamage(const QString&, int nativeError) const override
    {
        // SQLITE_CORRUPT (11) and SQLITE_NOTADB (26), reported with a general state.
        return nativeError == 11 || nativeError == 26;
    }
    QString databaseName(const QString& reported) const override
    {
        return QFileInfo(reported).completeBaseName();
    }
    bool backupDatabase(odbc::Connection& connection, const QString& file, int,
                        QString* reason) const override
    {
        // A consistent copy of the whole file, WAL included, taken page by
        // page with SQLite's online backup API from one read snapshot while
        // the program and other connections go on working.
        connection.finishImplicit(true);
        const QString database =
            odbc::firstValue(connection, QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'"))
                .toString();
        int osError = 0;
        const QString error = database.isEmpty() ? QStringLiteral("the database file is not known")
                                                 : sqliteOnlineBackup(database, file, &osError);
        // A copy the disk would not take is told in the user's words; SQLite's
        // own failures keep its message.
        if (!error.isEmpty() && reason)
            *reason = osError ? diskWriteFailure(osError) : error;
        return error.isEmpty();
    }

    QString serverVersionQuery() const override { return QStringLiteral("SELECT sqlite_version()"); }
    odbc::Attributes connectionAttributes(const QString&, const odbc::Attributes& given) const override
    {
        const auto isGiven = [&given](const char* key) {
            return std::any_of(given.cbegin(), given.cend(), [key](const auto& attribute) {
                return attribute.first.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
            });
        };
        odbc::Attributes asked;
        if (!isGiven("Timeout"))
            asked.append({QStringLiteral("Timeout"), QString::number(kSqliteBusyTimeoutMs)});
        // Write-ahead logging, whatever journal the data source names (one
        // made by hand or by an older set-up names none): a reader of the
        // file (a backup, the whole-file check, another connection) never
        // holds up a save, nor a save a reader.
        if (!isGiven("JournalMode"))
            asked.append({QStringLiteral("JournalMode"), QStringLiteral("WAL")});
        return asked;
    }
    void prepareSession(odbc::Connection& connection) const override
    {
        // No function with effects outside the database runs from a trigger,
        // view, constraint, default or index of the file: only those marked
        // innocuous (greek_upper and SQLite's own) may.
        odbc::Statement statement(connection);
        statement.execute(QStringLiteral("PRAGMA trusted_schema = OFF"));
        statement.closeCursor();
        connection.finishImplicit(true);
        // SQLite ends a transaction by itself at some failures (a full disk,
        // an I/O error), which the driver's own flag of an open one does not
        // follow; a BEGIN of ours succeeds only then (odbc::Connection).
        connection.setServerTransactionProbe(QStringLiteral("BEGIN"));
    }
    QString greekUpper(const odbc::Connection&, const QString& expression) const override
    {
        return QStringLiteral("greek_upper(%1)").arg(expression);
    }
    QString sessionNameQuery() const override { return {}; }
    QStringList missingRights(odbc::Connection&) const override { return {}; }
    QStringList excessRights(odbc::Connection&) const override { return {}; }
    bool foreignObjects(odbc::Connection&, QStringList*, QString*) const override { return true; }
    bool isPermissionDenied(const QString&) const override { return false; }

    QString tableExistsQuery() const override
    {
        return QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)");
    }

    QList<SqlColumnInfo> tableColumns(odbc::Connection& connection, const QString& table) const override
    {
        QList<SqlColumnInfo> columns;
        const odbc::ReadScope read(connection);
        odbc::Statement statement(connection);
        if (!statement.execute(QStringLiteral("SELECT p.name, p.type FROM sqlite_master AS m "
                                              "JOIN pragma_table_info(m.name) AS p "
                                              "WHERE m.type = 'table' AND lower(m.name) = lower(?) ORDER BY p.cid"),
                               {table}))
            return columns;
        while (statement.next())
            columns << parseDeclaredType(statement.getString(0), statement.getString(1));
        return columns;
    }

public:
    // One database file on one computer: a lock lives as long as the process
    // that took it (the unique index on the lock row decides races).
    QString lockSession(odbc::Connection&) const override { return processStamp(); }
    bool holdRowLock(odbc::Connection&, const QString&, qint64) const override { return true; }
    void releaseRowLock(odbc::Connection&, const QString&, qint64) const override {}
    bool lockSessionAlive(odbc::Connection&, const QString& session, const QString&, qint64) const override
    {
        if (session.isEmpty())
            return false;
        return session == processStamp() || processStampAlive(session).value_or(true);
    }

    bool isBusy(int nativeError, const QString& message) const override
    {
        // SQLITE_BUSY (5) and SQLITE_LOCKED (6), reported with a general state.
        return nativeError == 5 || nativeError == 6 ||
               message.contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
    }
    bool isUniqueViolation(const QString& state, int nativeError, const QString& message) const override
    {
        // SQLITE_CONSTRAINT is 19; the driver reports it with a general state.
        return state == QLatin1String("23000") ||
               (nativeError == 19 && message.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive)) ||
               message.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive);
    }
    bool isDiskFull(const QString&, int nativeError, const QString& message) const override
    {
        // SQLITE_FULL is 13, reported with a general state (a failed commit's
        // message alone names it).
        return nativeError == 13 || message.contains(QLatin1String("database or disk is full"), Qt::CaseInsensitive);
    }
    QString diskFullText(const odbc::Connection& connection) const override
    {
        return servertexts::sqliteDiskFull(connection.infoText(SQL_DATABASE_NAME));
    }
    QString writeRefusedText(const odbc::Connection& connection, const odbc::Error& error) const override
    {
        const QString file = connection.infoText(SQL_DATABASE_NAME);
        const QString refused = databaseFileRefusal(file);
        return refused.isEmpty() ? servertexts::sqliteWriteRefused(file, error.message()) : refused;
    }
    QString serverInUse(const odbc::Connection* connection) const override
    {
        return connection ? QStringLiteral("SQLite ") + connection->infoText(SQL_DATABASE_NAME)
                          : QStringLiteral("SQLite");
    }
};

class PostgresDialect final : public SqlDialect {
public:
    Kind kind() const override { return Kind::PostgreSQL; }
    QString identityKeyColumn(const QString& column) const override
    {
        return column + QStringLiteral(" INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    }
    StatementSyntax statementSyntax() const override
    {
        StatementSyntax syntax;
        syntax.dollarQuotes = true;
        syntax.escapeStrings = true;
        syntax.nestedComments = true;
        return syntax;
    }
    TypedStatementJob typedStatement(odbc::Connection& connection, const QString& statement,
                                     TypedStatementRun run) const override
    {
        const PgTypedSession where{sessionTarget(connection), searchPath(connection)};
        // The program's own function counts as the server's.
        const QString schema = connection.sessionSchema();
        const QStringList own{(schema.isEmpty() ? QString() : quotedIdentifier(schema) + QLatin1Char('.')) +
                              QStringLiteral("greek_upper(text)")};
        return [where, own, statement, run](CancelHandle& cancel) {
            TypedStatementOutcome outcome;
            if (run == TypedStatementRun::Compile) {
                outcome.error = pgCompileStatement(where, statement, cancel);
            } else if (run == TypedStatementRun::Commit) {
                outcome.error = pgRunAndCommit(where, statement, cancel);
            } else if (outcome.detail = pgFunctionRefusedInReadOnly(statement); !outcome.detail.isEmpty()) {
                outcome.refusal = TypedStatementOutcome::Refusal::ReachesPastTheStatement;
            } else {
                const PgTypedRun ran = pgRunReadOnly(where, statement, own, cancel);
                outcome.error = ran.error;
                if (!ran.functionsThatMayAct.isEmpty()) {
                    outcome.refusal = TypedStatementOutcome::Refusal::CallsFunctionsThatMayAct;
                    outcome.detail = ran.functionsThatMayAct.join(QStringLiteral(", "));
                } else if (!ran.functionsNotKnown.isEmpty()) {
                    outcome.refusal = TypedStatementOutcome::Refusal::FunctionsNotKnown;
                    outcome.detail = ran.functionsNotKnown;
                }
            }
            return outcome;
        };
    }
    QStringList reserveKeyStatements(const QString& table, const QString& column) const override
    {
        // The workstations taking keys of the table take turns (the lock ends
        // with the transaction); the sequence is brought past the highest key
        // first, so a table filled with keys of their own (an import) hands
        // out no key already used.
        return {QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('tolvarin-key|%1'))").arg(table.toLower()),
                identityCatchUpStatement(table, column),
                QStringLiteral("SELECT nextval(pg_get_serial_sequence('%1', '%2'))").arg(table.toLower(), column.toLower())};
    }
    QString identityCatchUpStatement(const QString& table, const QString& column) const override
    {
        // The catalogue keeps unquoted names in lower case. The sequence only
        // ever moves forward: to the highest key when that lies past the last
        // number handed out (none yet: no last value), never back to it, so a
        // key another workstation holds for its new row is not given again.
        return QStringLiteral("SELECT setval(seq, top) FROM (SELECT pg_get_serial_sequence('%1', '%2') AS seq, "
                              "(SELECT MAX(%2) FROM %1) AS top) keys "
                              "WHERE top > COALESCE(pg_sequence_last_value(seq::regclass), 0)")
            .arg(table.toLower(), column.toLower());
    }
    QString name() const override { return QStringLiteral("PostgreSQL"); }

    QString insertKeyStatement(const QString& insert, const QString& keyColumn) const override
    {
        return insert + QStringLiteral(" RETURNING ") + keyColumn;
    }
    bool keyReturnedByInsert() const override { return true; }
    QString identityQuery() const override { return {}; }
    QString likeIgnoringCase() const override { return QStringLiteral("ILike"); }
    QString inByteOrder(const QString& expression) const override
    {
        return QStringLiteral("(%1) COLLATE \"C\"").arg(expression);
    }
    bool comparesInByteOrder(const odbc::Connection& connection, const QString& expression) const override
    {
        static const QLatin1String marked(") COLLATE \"C\"");
        return connection.serverTextsInUtf8() && expression.startsWith(QLatin1Char('(')) &&
               expression.endsWith(marked);
    }
    SqlCondition startsWithIndexed(const QString& expression, const QString& prefix) const override
    {
        return SqlCondition::fixed(
            QStringLiteral("%1 LIKE ? ESCAPE '%2'").arg(expression, QChar::fromLatin1(SQL_LIKE_ESCAPE_CHAR)),
            {sqlLikeEscaped(prefix) + QLatin1Char('%')});
    }
    QString textAfterFirstBlank(const QString& expression) const override
    {
        // The expression once: where it is computed for each row (not read
        // from an index), it is computed once.
        return QStringLiteral("coalesce(substring(%1 from '^[^ ]* +(.*)$'), '')").arg(expression);
    }
    QString positionOf(const QString& needle, const QString& expression) const override
    {
        return QStringLiteral("strpos(%1, %2)").arg(expression, needle);
    }
    SqlCondition onIndexEntries(const QString& table, const QString& columns,
                                const SqlCondition& condition) const override
    {
        return SqlCondition::fixed(QStringLiteral("(%1) IN (SELECT %1 FROM %2 WHERE %3)")
                                       .arg(columns, table, condition.text()),
                                   condition.params());
    }

    QString backupSuffix() const override { return QStringLiteral("dump"); }
    bool checksLogins() const override { return true; }
    std::optional<bool> asksForPassword(odbc::Connection& connection, const QString& user,
                                        QString* why) const override
    {
        // The server, port and encryption the data source names, asked as
        // the driver asks them, for the database the connection is on.
        const QString dataSource = connection.dataSourceName();
        pgwire::ProbeTarget target;
        target.host = OdbcInstaller::attribute(dataSource, QStringLiteral("Servername")).trimmed();
        bool numeric = false;
        const int port = OdbcInstaller::attribute(dataSource, QStringLiteral("Port")).trimmed().toInt(&numeric);
        if (numeric && port > 0)
            target.port = port;
        target.user = user;
        target.database = odbc::firstValue(connection, QStringLiteral("SELECT current_database()")).toString();
        target.wire = ServerWire::libpqOptions(dataSource);
        const pgwire::ProbeResult probe = pgwire::probeLogin(target);
        if (probe.ask == pgwire::LoginAsk::Unknown) {
            if (why)
                *why = probe.detail;
            return std::nullopt;
        }
        return probe.ask == pgwire::LoginAsk::Credentials;
    }
    bool backupDatabase(odbc::Connection& connection, const QString& file, int timeoutMs,
                        QString* reason) const override
    {
        const QString error = runPgDump(sessionTarget(connection), file, timeoutMs);
        if (!error.isEmpty() && reason)
            *reason = pgServerWentAway(error)
                          ? serverWentAwayText(GLT({QString::fromUtf8("του backup, που δεν έγινε"),
                                                    QStringLiteral("the backup, which was not taken"),
                                                    QStringLiteral("the backup, which was not taken")}),
                                               error)
                          : ServerWire::explained(error);
        return error.isEmpty();
    }
    QString serializeStatement() const override
    {
        return QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))");
    }
    QString rowKeepingClause() const override { return QStringLiteral(" FOR KEY SHARE"); }
    QString othersChangesMark(const QStringList& tables) const override
    {
        // The trigger counts under the table's name as the server folds it.
        QStringList names;
        for (const QString& table : tables)
            if (isSqlIdentifier(table))
                names << ASSQLSTRING(table.toLower());
        return QStringLiteral("(SELECT COALESCE(SUM(N), 0) FROM ChangeStamp WHERE Pid <> pg_catalog.pg_backend_pid()") +
               (names.isEmpty() ? QString()
                                : QStringLiteral(" AND TableName IN (%1)").arg(names.join(QStringLiteral(", ")))) +
               QLatin1Char(')');
    }
    QString keptRowCount() const override { return {}; }

private:
    // The server the data source names, the login the connection uses and
    // the schema the program's tables live in. The login's password, when the
    // program holds one, never goes on a command line.
    static PgDumpTarget sessionTarget(odbc::Connection& connection)
    {
        const QString dataSource = connection.dataSourceName();
        PgDumpTarget target;
        target.host = OdbcInstaller::attribute(dataSource, QStringLiteral("Servername")).trimmed();
        target.port = OdbcInstaller::attribute(dataSource, QStringLiteral("Port")).trimmed();
        target.database = OdbcInstaller::attribute(dataSource, QStringLiteral("Database")).trimmed();
        if (target.database.isEmpty())
            target.database = connection.infoText(SQL_DATABASE_NAME);
        target.user = connection.infoText(SQL_USER_NAME).trimmed();
        if (target.user.isEmpty())
            target.user = OdbcInstaller::attribute(dataSource, QStringLiteral("Username")).trimmed();
        target.schema = odbc::firstValue(connection, QStringLiteral("SELECT current_schema()")).toString();
        target.password = AppSettings.sqlLoginPassword;
        target.wire = ServerWire::libpqOptions(dataSource);
        // Seen from another workstation's restore as this workstation; this
        // one's own restore waits a moment for it to end.
        target.sessionName = workstationSessionName();
        return target;
    }
    static QString searchPath(odbc::Connection& connection)
    {
        const QString path =
            odbc::firstValue(connection, QStringLiteral("SELECT current_setting('search_path')")).toString();
        connection.finishImplicit(true);
        return path;
    }

public:

    QString serverVersionQuery() const override
    {
        return QStringLiteral("SELECT current_setting('server_version')");
    }

    // The schema the session works in: current_schema() skips a schema the
    // role may not use, so the first of the search path that exists is
    // taken then ("$user" being the role's own).
    // Its functions and operators are named with their schema: it is read
    // before the search path is fixed, and by the check of what other roles
    // left in the schema.
    static QString sessionSchema()
    {
        return QStringLiteral(
            "COALESCE(pg_catalog.current_schema(), (SELECT n.nspname FROM pg_catalog.unnest(pg_catalog."
            "string_to_array(pg_catalog.current_setting('search_path'), ',')) WITH ORDINALITY AS p(name, i) JOIN "
            "pg_catalog.pg_namespace AS n ON n.nspname OPERATOR(pg_catalog.=) CASE WHEN pg_catalog.btrim(p.name) "
            "OPERATOR(pg_catalog.=) '\"$user\"' THEN CURRENT_USER::pg_catalog.text ELSE pg_catalog.btrim("
            "pg_catalog.btrim(p.name), '\"') END ORDER BY p.i LIMIT 1), 'public')");
    }

    odbc::Attributes connectionAttributes(const QString& dataSource, const odbc::Attributes& given) const override
    {
        // The caller's server and libpq options (a login name the driver
        // cannot take as UID goes as pqopt's user) are the wire's too. The
        // session goes by this workstation's name from its start: another
        // workstation's restore never sees it unnamed.
        ServerWire::Settings settings = ServerWire::settingsOf(dataSource);
        for (const auto& [key, value] : given)
            if (key.compare(QLatin1String("Servername"), Qt::CaseInsensitive) == 0)
                settings.host = value.trimmed();
            else if (key.compare(QLatin1String("SSLmode"), Qt::CaseInsensitive) == 0)
                settings.sslMode = value.trimmed();
            else if (key.compare(QLatin1String("pqopt"), Qt::CaseInsensitive) == 0)
                settings.pqopt = (settings.pqopt + QLatin1Char(' ') + value).trimmed();
        return ServerWire::driverAttributes(settings, workstationSessionName());
    }
    void prepareSession(odbc::Connection& connection) const override
    {
        const QString query = QStringLiteral("SELECT pg_catalog.set_config('search_path', pg_catalog.quote_ident("
                                             "s.name), false), s.name, pg_catalog.current_setting('server_encoding') "
                                             "FROM (SELECT ") +
                              sessionSchema() + QStringLiteral(" AS name) AS s");
        odbc::Statement statement(connection);
        QString schema;
        bool utf8 = false;
        if (statement.execute(query) && statement.next()) {
            schema = statement.getString(1);
            utf8 = statement.getString(2).trimmed().compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
        }
        statement.closeCursor();
        connection.finishImplicit(!schema.isEmpty());
        connection.setSessionSchema(schema);
        connection.setServerTextsInUtf8(utf8);
    }
    QString greekUpper(const odbc::Connection& connection, const QString& expression) const override
    {
        const QString schema = connection.sessionSchema();
        return (schema.isEmpty() ? QString() : quotedIdentifier(schema) + QLatin1Char('.')) +
               QStringLiteral("greek_upper((%1)::text)").arg(expression);
    }

    // The catalogue itself: information_schema lists only the tables the role
    // has rights on, and a table it may not read still exists.
    QString tableExistsQuery() const override
    {
        return QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class AS c JOIN pg_catalog.pg_namespace AS n "
                              "ON n.oid = c.relnamespace WHERE n.nspname = ") +
               sessionSchema() + QStringLiteral(" AND c.relkind IN ('r', 'p') AND c.relname = lower(?)");
    }

    QString sessionNameQuery() const override
    {
        return QStringLiteral("SELECT pg_catalog.set_config('application_name', ?, false)");
    }

    // Only the tables and sequences of the schema's owner (see
    // foreignObjects): on another role's, only that role grants.
    QStringList missingRights(odbc::Connection& connection) const override
    {
        const QString query = QStringLiteral("WITH s AS (SELECT ") + sessionSchema() + QStringLiteral(
            " AS name), "
            "objects AS ("
            " SELECT 0 AS kind, s.name, ARRAY(SELECT p FROM unnest(ARRAY['USAGE']) AS p "
            "  WHERE NOT has_schema_privilege(s.name, p)) AS lacking FROM s "
            " UNION ALL SELECT 1, c.relname, ARRAY(SELECT p FROM unnest(ARRAY['SELECT', 'INSERT', 'UPDATE', "
            "  'DELETE']) AS p WHERE NOT has_table_privilege(c.oid, p)) "
            "  FROM pg_catalog.pg_class AS c JOIN pg_catalog.pg_namespace AS n ON n.oid = c.relnamespace, s "
            "  WHERE n.nspname = s.name AND c.relkind IN ('r', 'p') "
            "  AND pg_catalog.pg_has_role(c.relowner, n.nspowner, 'MEMBER') "
            " UNION ALL SELECT 2, c.relname, ARRAY(SELECT p FROM unnest(ARRAY['USAGE', 'SELECT', 'UPDATE']) AS p "
            "  WHERE NOT has_sequence_privilege(c.oid, p)) "
            "  FROM pg_catalog.pg_class AS c JOIN pg_catalog.pg_namespace AS n ON n.oid = c.relnamespace, s "
            "  WHERE n.nspname = s.name AND c.relkind = 'S' "
            "  AND pg_catalog.pg_has_role(c.relowner, n.nspowner, 'MEMBER')) "
            "SELECT kind, array_to_string(lacking, ', '), string_agg(name, ', ' ORDER BY name) FROM objects "
            "WHERE cardinality(lacking) > 0 GROUP BY kind, lacking ORDER BY kind, 2");
        QStringList lines;
        odbc::Statement statement(connection);
        if (statement.execute(query)) {
            static const char* const kinds[] = {"SCHEMA", "TABLE", "SEQUENCE"};
            while (statement.next())
                lines << statement.getString(1) + QStringLiteral(" ON ") +
                             QString::fromLatin1(kinds[qBound(qint64(0), statement.getInt64(0), qint64(2))]) +
                             QLatin1Char(' ') + statement.getString(2);
        }
        statement.closeCursor();
        connection.finishImplicit(true);
        return lines;
    }

    QStringList excessRights(odbc::Connection& connection) const override
    {
        // The owner is a member of the schema's owning role (public belongs to
        // pg_database_owner); a superuser may create anywhere in any case.
        const QString query =
            QStringLiteral("SELECT n.nspname FROM pg_catalog.pg_namespace AS n WHERE n.nspname = ") +
            sessionSchema() +
            QStringLiteral(" AND pg_catalog.has_schema_privilege(n.oid, 'CREATE') AND NOT "
                           "pg_catalog.pg_has_role(n.nspowner, 'USAGE') AND NOT COALESCE((SELECT r.rolsuper FROM "
                           "pg_catalog.pg_roles AS r WHERE r.rolname = current_user), false)");
        const odbc::ReadScope read(connection);
        const QVariant schema = odbc::firstValue(connection, query);
        return schema.isNull() ? QStringList() : QStringList{QStringLiteral("CREATE ON SCHEMA ") + schema.toString()};
    }

    bool foreignObjects(odbc::Connection& connection, QStringList* drops, QString* why) const override
    {
        // The owner's own is what a member of the schema's owning role (the
        // database's owner for pg_database_owner) or a superuser made: whoever
        // may change such an object holds the owner's rights already. A
        // sequence a table owns goes with its table. The order: what depends
        // on functions (operators, aggregates), then views before the tables
        // they read, tables before their sequences, the functions last.
        static const QString query = QStringLiteral("WITH s AS (SELECT n.oid, n.nspname, n.nspowner FROM "
            "pg_catalog.pg_namespace AS n WHERE n.nspname OPERATOR(pg_catalog.=) ") + sessionSchema() +
            QStringLiteral(") "
            "SELECT f.kind, s.nspname, f.name, f.arguments FROM s, ("
            " SELECT 0 AS rank, 'OPERATOR' AS kind, o.oprname::pg_catalog.text AS name, "
            "  CASE WHEN o.oprleft OPERATOR(pg_catalog.=) 0::pg_catalog.oid THEN 'NONE' "
            "  ELSE pg_catalog.format_type(o.oprleft, NULL) END OPERATOR(pg_catalog.||) ', ' "
            "  OPERATOR(pg_catalog.||) CASE WHEN o.oprright OPERATOR(pg_catalog.=) 0::pg_catalog.oid THEN 'NONE' "
            "  ELSE pg_catalog.format_type(o.oprright, NULL) END AS arguments "
            "  FROM pg_catalog.pg_operator AS o JOIN s ON o.oprnamespace OPERATOR(pg_catalog.=) s.oid "
            "  WHERE NOT pg_catalog.pg_has_role(o.oprowner, s.nspowner, 'MEMBER') "
            " UNION ALL SELECT CASE WHEN p.prokind OPERATOR(pg_catalog.=) 'a' THEN 1 WHEN p.prokind "
            "  OPERATOR(pg_catalog.=) 'p' THEN 6 ELSE 5 END, CASE WHEN p.prokind OPERATOR(pg_catalog.=) 'a' THEN "
            "  'AGGREGATE' WHEN p.prokind OPERATOR(pg_catalog.=) 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, "
            "  p.proname::pg_catalog.text, pg_catalog.pg_get_function_identity_arguments(p.oid) "
            "  FROM pg_catalog.pg_proc AS p JOIN s ON p.pronamespace OPERATOR(pg_catalog.=) s.oid "
            "  WHERE NOT pg_catalog.pg_has_role(p.proowner, s.nspowner, 'MEMBER') "
            " UNION ALL SELECT CASE WHEN c.relkind OPERATOR(pg_catalog.=) ANY ('{v,m}'::pg_catalog.\"char\"[]) "
            "  THEN 2 WHEN c.relkind OPERATOR(pg_catalog.=) 'S' THEN 4 ELSE 3 END, "
            "  CASE WHEN c.relkind OPERATOR(pg_catalog.=) 'v' THEN 'VIEW' WHEN c.relkind OPERATOR(pg_catalog.=) "
            "  'm' THEN 'MATERIALIZED VIEW' WHEN c.relkind OPERATOR(pg_catalog.=) 'S' THEN 'SEQUENCE' "
            "  WHEN c.relkind OPERATOR(pg_catalog.=) 'f' THEN 'FOREIGN TABLE' ELSE 'TABLE' END, "
            "  c.relname::pg_catalog.text, NULL "
            "  FROM pg_catalog.pg_class AS c JOIN s ON c.relnamespace OPERATOR(pg_catalog.=) s.oid "
            "  WHERE c.relkind OPERATOR(pg_catalog.=) ANY ('{r,p,v,m,S,f}'::pg_catalog.\"char\"[]) "
            "  AND NOT pg_catalog.pg_has_role(c.relowner, s.nspowner, 'MEMBER') "
            "  AND NOT EXISTS (SELECT FROM pg_catalog.pg_depend AS d WHERE d.classid OPERATOR(pg_catalog.=) "
            "   'pg_catalog.pg_class'::pg_catalog.regclass AND d.objid OPERATOR(pg_catalog.=) c.oid AND "
            "   d.refclassid OPERATOR(pg_catalog.=) 'pg_catalog.pg_class'::pg_catalog.regclass AND d.deptype "
            "   OPERATOR(pg_catalog.=) ANY ('{a,i}'::pg_catalog.\"char\"[]))"
            ") AS f ORDER BY f.rank, f.name, f.arguments");
        const odbc::ReadScope read(connection);
        odbc::Statement statement(connection);
        drops->clear();
        if (!statement.execute(query)) {
            *why = statement.lastError().message().trimmed();
            statement.closeCursor();
            return false;
        }
        while (statement.next()) {
            const QString kind = statement.getString(0);
            const QString name = statement.getString(2);
            // An operator's name is no identifier: it stands unquoted.
            *drops << QStringLiteral("DROP ") + kind + QLatin1Char(' ') + quotedIdentifier(statement.getString(1)) +
                          QLatin1Char('.') + (kind == QLatin1String("OPERATOR") ? name : quotedIdentifier(name)) +
                          (statement.isNull(3) ? QString()
                                               : QLatin1Char('(') + statement.getString(3) + QLatin1Char(')'));
        }
        statement.closeCursor();
        return true;
    }

    bool isPermissionDenied(const QString& state) const override { return state == QLatin1String("42501"); }

    QList<SqlColumnInfo> tableColumns(odbc::Connection& connection, const QString& table) const override
    {
        QList<SqlColumnInfo> columns;
        const odbc::ReadScope read(connection);
        odbc::Statement statement(connection);
        if (!statement.execute(
                QStringLiteral("SELECT column_name, upper(data_type), "
                               "COALESCE(character_maximum_length, numeric_precision, 0), "
                               "COALESCE(numeric_scale, 0) FROM information_schema.columns "
                               "WHERE table_schema = current_schema() AND table_name = lower(?) "
                               "AND table_name IN (SELECT table_name FROM information_schema.tables "
                               "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE') "
                               "ORDER BY ordinal_position"),
                {table}))
            return columns;
        while (statement.next()) {
            SqlColumnInfo info;
            info.name = statement.getString(0);
            info.typeName = statement.getString(1);
            if (info.typeName == QLatin1String("CHARACTER VARYING"))
                info.typeName = QStringLiteral("VARCHAR");
            info.length = int(statement.getInt64(2));
            info.decimals = int(statement.getInt64(3));
            columns << info;
        }
        return columns;
    }

    // A session-level advisory lock on (table, row): the server drops it when
    // the session ends, however the workstation went away. The lock row says
    // who holds it; the advisory lock says whether that session still lives.
    QString lockSession(odbc::Connection& connection) const override
    {
        return QStringLiteral("pg ") + odbc::firstValue(connection, QStringLiteral("SELECT pg_backend_pid()")).toString();
    }
    bool holdRowLock(odbc::Connection& connection, const QString& table, qint64 row) const override
    {
        return odbc::firstValue(connection,
                                QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(CAST(? AS INTEGER), "
                                               "CAST(? AS INTEGER)) THEN 1 ELSE 0 END"),
                                {lockTableKey(table), qint64(qint32(row))})
                   .toLongLong() == 1;
    }
    void releaseRowLock(odbc::Connection& connection, const QString& table, qint64 row) const override
    {
        odbc::firstValue(connection,
                         QStringLiteral("SELECT CASE WHEN pg_advisory_unlock(CAST(? AS INTEGER), "
                                        "CAST(? AS INTEGER)) THEN 1 ELSE 0 END"),
                         {lockTableKey(table), qint64(qint32(row))});
    }
    bool lockSessionAlive(odbc::Connection& connection, const QString& session, const QString& table,
                          qint64 row) const override
    {
        if (!session.startsWith(QLatin1String("pg ")))
            return false;
        if (session == lockSession(connection))
            return true;
        // Nobody holds the advisory lock: the holder's session has ended.
        if (!holdRowLock(connection, table, row))
            return true;
        releaseRowLock(connection, table, row);
        return false;
    }

    bool isBusy(int, const QString&) const override { return false; }
    bool isDiskFull(const QString& state, int, const QString&) const override
    {
        return state == QLatin1String("53100");
    }
    QString diskFullText(const odbc::Connection& connection) const override
    {
        return servertexts::postgresDiskFull(connection.infoText(SQL_SERVER_NAME));
    }
    QString writeRefusedText(const odbc::Connection& connection, const odbc::Error& error) const override
    {
        return servertexts::postgresWriteRefused(connection.infoText(SQL_USER_NAME),
                                                 connection.infoText(SQL_DATABASE_NAME),
                                                 connection.infoText(SQL_SERVER_NAME), error.message());
    }
    QString serverInUse(const odbc::Connection* connection) const override
    {
        return connection ? QStringLiteral("PostgreSQL server ") + connection->infoText(SQL_SERVER_NAME)
                          : QStringLiteral("PostgreSQL server");
    }
    bool isUniqueViolation(const QString& state, int, const QString&) const override
    {
        return state == QLatin1String("23505");
    }
    QString storageCheckQuery() const override { return {}; }
    QString storageCheckSizeQuery() const override { return {}; }
    bool isDamage(const QString& state, int) const override
    {
        return state == QLatin1String("XX001") || state == QLatin1String("XX002");
    }
    QString databaseName(const QString& reported) const override { return reported; }
};

} // namespace

TypedStatementOutcome SqlDialect::compileTyped(odbc::Connection& connection, const QString& statement) const
{
    CancelHandle cancel;
    return typedStatement(connection, statement, TypedStatementRun::Compile)(cancel);
}

TypedStatementOutcome SqlDialect::runTypedReadOnly(odbc::Connection& connection, const QString& statement) const
{
    CancelHandle cancel;
    return typedStatement(connection, statement, TypedStatementRun::ReadOnly)(cancel);
}

qint64 SqlDialect::insertReturningKey(odbc::Connection& connection, const QString& insert,
                                     const QVariantList& params, const QString& keyColumn,
                                     QString* failedStatement) const
{
    const QString text = insertKeyStatement(insert, keyColumn);
    odbc::Statement statement(connection);
    if (!statement.execute(text, params) || (keyReturnedByInsert() && !statement.next())) {
        if (failedStatement)
            *failedStatement = text;
        return -1;
    }
    if (keyReturnedByInsert())
        return statement.getInt64(0);
    odbc::Statement key(connection);
    if (!key.execute(identityQuery()) || !key.next()) {
        if (failedStatement)
            *failedStatement = identityQuery();
        return -1;
    }
    return key.getInt64(0);
}

const SqlDialect& SqlDialect::forDbmsName(const QString& dbmsName)
{
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    if (dbmsName.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
        return postgres;
    return sqlite;
}

const SqlDialect& SqlDialect::forConnection(const odbc::Connection& connection)
{
    return forDbmsName(connection.dbmsName());
}

const SqlDialect& SqlDialect::forDataSource(const QString& dataSource)
{
    // The driver by its name ("SQLite3", "PostgreSQL Unicode") or its file.
    const QString driver = OdbcInstaller::attribute(dataSource, QStringLiteral("Driver"));
    return forDbmsName(driver.contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive) ? QStringLiteral("PostgreSQL")
                                                                                       : driver);
}

namespace {

// Applies `edit` to every stretch of the statement outside '...' literals.
QString outsideLiterals(const QString& statement, const std::function<QString(const QString&)>& edit)
{
    QString out;
    QString stretch;
    bool inLiteral = false;
    for (const QChar c : statement) {
        if (c == QLatin1Char('\'')) {
            if (!inLiteral) {
                out += edit(stretch);
                stretch.clear();
            }
            inLiteral = !inLiteral; // a doubled quote toggles twice
            out += c;
        } else if (inLiteral) {
            out += c;
        } else {
            stretch += c;
        }
    }
    return out + (inLiteral ? stretch : edit(stretch));
}

} // namespace

QString SqlDialect::normalize(const QString& statement) const
{
    // Most statements hold neither: they pass as they are, without the scan.
    if (!statement.contains(QLatin1Char('[')) && !statement.contains(QLatin1Char(']')) &&
        !statement.contains(QLatin1String("dbo."), Qt::CaseInsensitive))
        return statement;
    static const QRegularExpression owner(QStringLiteral(R"(\bdbo\.)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return outsideLiterals(statement, [](const QString& text) {
        QString plain = text;
        plain.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        return plain.remove(owner);
    });
}

QList<SqlColumnInfo> SqlDialect::keptTableColumns(odbc::Connection& connection, const QString& table) const
{
    // By the connection's catalogue generation, unique among connections.
    static QMutex lock;
    static QHash<QString, QList<SqlColumnInfo>> kept;
    const QString key = QString::number(connection.catalogueGeneration()) + QLatin1Char('|') + table.toUpper();
    {
        const QMutexLocker locked(&lock);
        if (const auto found = kept.constFind(key); found != kept.cend())
            return *found;
    }
    const QList<SqlColumnInfo> columns = tableColumns(connection, table);
    const QMutexLocker locked(&lock);
    if (kept.size() > 512)
        kept.clear();
    if (!columns.isEmpty())
        kept.insert(key, columns);
    return columns;
}
