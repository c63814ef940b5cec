#include "sql/SqlMaintenance.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <sqlext.h>

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/process/PgDump.h"
#include "sql/SqlDialect.h"

namespace {

QString failureText(const odbc::Error& error)
{
    return error.message().trimmed() + QStringLiteral(" (") + error.state() + QLatin1Char(')');
}

// Runs statements one by one; false with the first failure's message.
bool runEach(odbc::Connection& connection, const QStringList& statements, QString* error)
{
    connection.finishImplicit(true);
    for (const QString& sql : statements) {
        odbc::Statement statement(connection);
        const bool ok = statement.execute(sql);
        const odbc::Error failure = statement.lastError();
        statement.closeCursor();
        connection.finishImplicit(ok);
        if (!ok) {
            if (error)
                *error = failureText(failure);
            return false;
        }
    }
    return true;
}

QStringList columnOf(odbc::Connection& connection, const QString& sql, bool* ok = nullptr,
                     odbc::Error* failure = nullptr)
{
    QStringList values;
    odbc::Statement statement(connection);
    const bool ran = statement.execute(sql);
    while (ran && statement.next())
        values << statement.getString(0);
    if (failure)
        *failure = statement.lastError();
    statement.closeCursor();
    connection.finishImplicit(ran);
    if (ok)
        *ok = ran;
    return values;
}

class SqliteMaintenance final : public SqlMaintenance {
public:
    QStringList tables(odbc::Connection& connection) const override
    {
        return columnOf(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                   "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    }

    IntegrityReport checkIntegrity(odbc::Connection& connection) const override
    {
        IntegrityReport report;
        bool ran = false;
        odbc::Error failure;
        const QStringList rows = columnOf(connection, QStringLiteral("PRAGMA integrity_check"), &ran, &failure);
        if (!ran) {
            report.findings << failureText(failure);
            return report;
        }
        report.healthy = rows == QStringList{QStringLiteral("ok")};
        if (!report.healthy)
            report.findings = rows.isEmpty() ? QStringList{QStringLiteral("no answer from the check")} : rows;
        return report;
    }

    bool reindex(odbc::Connection& connection, QString* error) const override
    {
        return runEach(connection, {QStringLiteral("REINDEX")}, error);
    }

    bool analyze(odbc::Connection& connection, QString* error) const override
    {
        return runEach(connection, {QStringLiteral("ANALYZE")}, error);
    }

    QList<DatabaseFileInfo> files(odbc::Connection& connection) const override
    {
        QList<DatabaseFileInfo> list;
        odbc::Statement statement(connection);
        QString path;
        if (statement.execute(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'")) &&
            statement.next())
            path = statement.getString(0);
        statement.closeCursor();
        const qint64 pages = odbc::firstValue(connection, QStringLiteral("PRAGMA page_count")).toLongLong();
        const qint64 pageSize = odbc::firstValue(connection, QStringLiteral("PRAGMA page_size")).toLongLong();
        const qint64 maxPages = odbc::firstValue(connection, QStringLiteral("PRAGMA max_page_count")).toLongLong();
        DatabaseFileInfo data;
        data.primary = true;
        data.path = path;
        data.sizeBytes = pages * pageSize;
        // SQLite's own ceiling (about 4 billion pages) is no limit a user set.
        data.maxBytes = maxPages >= 1073741823 ? 0 : maxPages * pageSize;
        list << data;
        DatabaseFileInfo log;
        log.path = path + QStringLiteral("-wal");
        log.sizeBytes = QFileInfo(log.path).size();
        list << log;
        return list;
    }

    bool restoreNeedsExclusiveAccess() const override { return true; }

    bool restore(const RestoreTarget& target, const QString& file, int, QString* reason) const override
    {
        const QString database = target.file.isEmpty()
                                     ? OdbcInstaller::attribute(target.dataSource, QStringLiteral("Database"))
                                     : target.file;
        if (database.isEmpty())
            return fail(reason, QStringLiteral("the data source names no database file"));
        // The backup must itself be a sound database before it replaces anything.
        {
            odbc::Connection probe;
            if (!probe.open(target.dataSource, {{QStringLiteral("Database"), file}}))
                return fail(reason, QStringLiteral("the backup cannot be opened: ") + failureText(probe.lastError()));
            const IntegrityReport report = checkIntegrity(probe);
            probe.close();
            if (!report.healthy)
                return fail(reason, QStringLiteral("the backup is damaged: ") + report.findings.join(QLatin1Char(' ')));
        }
        const QString incoming = database + QStringLiteral(".restoring");
        const QString kept = database + QStringLiteral(".before-restore");
        QFile::remove(incoming);
        if (!QFile::copy(file, incoming))
            return fail(reason, QStringLiteral("the backup could not be copied beside the database"));
        QFile::setPermissions(incoming, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(kept);
        if (QFileInfo::exists(database) && !QFile::rename(database, kept)) {
            QFile::remove(incoming);
            return fail(reason, QStringLiteral("the database file could not be moved aside: ") + database);
        }
        // The journal files of the replaced database must not be applied to the backup.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            QFile::remove(database + QLatin1String(suffix));
        if (!QFile::rename(incoming, database)) {
            QFile::rename(kept, database);
            return fail(reason, QStringLiteral("the backup could not take the database's place"));
        }
        return true;
    }

private:
    static bool fail(QString* reason, const QString& text)
    {
        if (reason)
            *reason = text;
        return false;
    }
};

class PostgresMaintenance final : public SqlMaintenance {
public:
    QStringList tables(odbc::Connection& connection) const override
    {
        return columnOf(connection, QStringLiteral("SELECT tablename FROM pg_tables "
                                                   "WHERE schemaname = current_schema() ORDER BY tablename"));
    }

    IntegrityReport checkIntegrity(odbc::Connection& connection) const override
    {
        IntegrityReport report;
        const QString schema = odbc::firstValue(connection, QStringLiteral("SELECT current_schema()")).toString();
        QStringList reads;
        for (const QString& table : tables(connection))
            reads << QStringLiteral("SELECT count(*) FROM ") + quotedIdentifier(schema) + QLatin1Char('.') +
                         quotedIdentifier(table);
        QString error;
        if (!runEach(connection, reads, &error))
            report.findings << error;
        const bool amcheck =
            !odbc::firstValue(connection, QStringLiteral("SELECT extname FROM pg_extension WHERE extname = 'amcheck'"))
                 .isNull();
        if (amcheck) {
            const QString check = QStringLiteral(
                "SELECT bt_index_check(c.oid) FROM pg_index AS i JOIN pg_class AS c ON c.oid = i.indexrelid "
                "JOIN pg_am AS a ON a.oid = c.relam JOIN pg_namespace AS n ON n.oid = c.relnamespace "
                "WHERE a.amname = 'btree' AND n.nspname = current_schema()");
            if (!runEach(connection, {check}, &error))
                report.findings << error;
        } else {
            report.note = QStringLiteral("amcheck");
        }
        report.healthy = report.findings.isEmpty();
        return report;
    }

    bool reindex(odbc::Connection& connection, QString* error) const override
    {
        return runEach(connection, perTable(connection, QStringLiteral("REINDEX TABLE ")), error);
    }

    bool analyze(odbc::Connection& connection, QString* error) const override
    {
        return runEach(connection, perTable(connection, QStringLiteral("ANALYZE ")), error);
    }

    QList<DatabaseFileInfo> files(odbc::Connection& connection) const override
    {
        DatabaseFileInfo data;
        data.primary = true;
        const QString database = odbc::firstValue(connection, QStringLiteral("SELECT current_database()")).toString();
        const QString host = OdbcInstaller::attribute(connection.dataSourceName(), QStringLiteral("Servername"));
        data.path = (host.isEmpty() ? QStringLiteral("localhost") : host) + QLatin1Char('/') + database;
        data.sizeBytes =
            odbc::firstValue(connection, QStringLiteral("SELECT pg_database_size(current_database())")).toLongLong();
        return {data};
    }

    bool restoreNeedsExclusiveAccess() const override { return false; }

    bool restore(const RestoreTarget& target, const QString& file, int timeoutMs, QString* reason) const override
    {
        PgDumpTarget pg;
        pg.host = OdbcInstaller::attribute(target.dataSource, QStringLiteral("Servername")).trimmed();
        pg.port = OdbcInstaller::attribute(target.dataSource, QStringLiteral("Port")).trimmed();
        pg.database = OdbcInstaller::attribute(target.dataSource, QStringLiteral("Database")).trimmed();
        pg.user = target.user.isEmpty() ? OdbcInstaller::attribute(target.dataSource, QStringLiteral("Username"))
                                        : target.user;
        pg.schema = target.schema;
        pg.password = target.password;
        const QString error = runPgRestore(pg, file, timeoutMs);
        if (!error.isEmpty() && reason)
            *reason = error;
        return error.isEmpty();
    }

private:
    QStringList perTable(odbc::Connection& connection, const QString& command) const
    {
        const QString schema = odbc::firstValue(connection, QStringLiteral("SELECT current_schema()")).toString();
        QStringList statements;
        for (const QString& table : tables(connection))
            statements << command + quotedIdentifier(schema) + QLatin1Char('.') + quotedIdentifier(table);
        return statements;
    }
};

} // namespace

const SqlMaintenance& SqlMaintenance::forConnection(const odbc::Connection& connection)
{
    static const SqliteMaintenance sqlite;
    static const PostgresMaintenance postgres;
    if (SqlDialect::forConnection(connection).kind() == SqlDialect::Kind::PostgreSQL)
        return postgres;
    return sqlite;
}

QString quotedIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

RestoreTarget restoreTargetOf(odbc::Connection& connection, const QString& password)
{
    RestoreTarget target;
    target.dataSource = connection.dataSourceName();
    target.user = connection.infoText(SQL_USER_NAME).trimmed();
    if (SqlDialect::forConnection(connection).kind() == SqlDialect::Kind::PostgreSQL)
        target.schema = odbc::firstValue(connection, QStringLiteral("SELECT current_schema()")).toString();
    else
        target.file =
            odbc::firstValue(connection, QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'"))
                .toString();
    target.password = password;
    return target;
}

bool recordBackup(odbc::Connection& connection, const BackupRecord& record, QString* error)
{
    odbc::Statement statement(connection);
    const bool ok = statement.execute(
        QStringLiteral("INSERT INTO BackupSet (DatabaseName, BackupFile, BackupStartDate, BackupFinishDate, "
                       "BackupName, UserName, BackupSize) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {record.databaseName, record.file, odbc::dateTimeText(record.start), odbc::dateTimeText(record.finish),
         record.backupName, record.userName, record.sizeBytes});
    const odbc::Error failure = statement.lastError();
    statement.closeCursor();
    const bool committed = connection.finishImplicit(ok);
    if ((!ok || !committed) && error)
        *error = ok ? failureText(connection.lastError()) : failureText(failure);
    return ok && committed;
}

namespace {

BackupRecord backupRow(const odbc::Statement& statement)
{
    BackupRecord record;
    record.file = statement.getString(0);
    record.start = odbc::dateTimeFromText(statement.getString(1));
    record.finish = odbc::dateTimeFromText(statement.getString(2));
    record.databaseName = statement.getString(3);
    record.backupName = statement.getString(4);
    record.userName = statement.getString(5);
    record.sizeBytes = statement.getInt64(6);
    return record;
}

const char* const kBackupColumns =
    "SELECT BackupFile, BackupStartDate, BackupFinishDate, DatabaseName, BackupName, UserName, BackupSize "
    "FROM BackupSet ";

QList<BackupRecord> readBackups(odbc::Connection& connection, const QString& tail, const QVariantList& params,
                                int limit, bool* ok)
{
    QList<BackupRecord> list;
    odbc::Statement statement(connection);
    const bool ran = statement.execute(QLatin1String(kBackupColumns) + tail, params);
    while (ran && list.size() < limit && statement.next())
        list << backupRow(statement);
    statement.closeCursor();
    connection.finishImplicit(ran);
    if (ok)
        *ok = ran;
    return list;
}

} // namespace

QList<BackupRecord> backupHistory(odbc::Connection& connection, bool* ok)
{
    return readBackups(connection, QStringLiteral("ORDER BY BackupId"), {}, INT_MAX, ok);
}

void keepBackupHistory(odbc::Connection& connection, const QList<BackupRecord>& history)
{
    const QList<BackupRecord> now = backupHistory(connection);
    for (const BackupRecord& record : history) {
        const bool present = std::any_of(now.begin(), now.end(), [&](const BackupRecord& row) {
            return row.file == record.file && row.finish == record.finish;
        });
        if (!present)
            recordBackup(connection, record, nullptr);
    }
}

QList<BackupRecord> lastBackups(odbc::Connection& connection, const QString& databaseName, int limit, bool* ok)
{
    return readBackups(connection,
                       QStringLiteral("WHERE DatabaseName = ? ORDER BY BackupFinishDate DESC, BackupId DESC"),
                       {databaseName}, limit, ok);
}
