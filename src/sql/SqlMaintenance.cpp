#include "sql/SqlMaintenance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sqlext.h>
#include <unistd.h>

#include "core/Glt.h"
#include "core/PracticeTime.h"
#include "core/StepWatch.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/process/PgDump.h"
#include "platform/settings/AppPaths.h"
#include "sql/BackupFolder.h"
#include "sql/RestoreFiles.h"
#include "sql/SchemaScripts.h"
#include "sql/SchemaShape.h"
#include "sql/SqlDialect.h"
#include "sql/StagingFolder.h"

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

// A text in the user's language (Greek, else English).
QString restoreText(const char* greek, const char* english)
{
    return GLT({QString::fromUtf8(greek), QString::fromUtf8(english), QString::fromUtf8(english)});
}

QString notThisProgramsBackup()
{
    return restoreText("Το αρχείο δεν είναι backup της βάσης δεδομένων του προγράμματος.",
                      "The file is not a backup of the program's database.");
}

bool refuseWith(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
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

    QString restoreStagingFolder(const RestoreTarget& target) const override
    {
        return QFileInfo(databaseFile(target)).absolutePath();
    }

    bool inspectBackup(const RestoreTarget& target, const QString& file, int, BackupFacts* facts,
                       QString* reason) const override
    {
        QFile header(file);
        if (!header.open(QIODevice::ReadOnly))
            return refuseWith(reason, restoreText("Το backup δεν ανοίγει: ", "The backup cannot be opened: ") +
                                    header.errorString());
        const QByteArray magic = header.read(16);
        header.close();
        if (magic.isEmpty())
            return refuseWith(reason, restoreText("Το αρχείο είναι κενό.", "The file is empty."));
        if (magic != QByteArray("SQLite format 3", 16))
            return refuseWith(reason, notThisProgramsBackup());
        odbc::Connection probe;
        if (!probe.open(target.dataSource, {{QStringLiteral("Database"), file}}))
            return refuseWith(reason, restoreText("Το backup δεν ανοίγει: ", "The backup cannot be opened: ") +
                                    failureText(probe.lastError()));
        const IntegrityReport report = checkIntegrity(probe);
        if (!report.healthy)
            return refuseWith(reason, restoreText("Το backup είναι κατεστραμμένο: ", "The backup is damaged: ") +
                                    report.findings.mid(0, 5).join(QLatin1Char(' ')));
        SchemaShape shape;
        odbc::Statement columns(probe);
        if (columns.execute(QStringLiteral("SELECT lower(m.name), lower(p.name) FROM sqlite_master AS m "
                                           "JOIN pragma_table_info(m.name) AS p WHERE m.type = 'table'")))
            while (columns.next())
                shape[columns.getString(0)].insert(columns.getString(1));
        columns.closeCursor();
        facts->tables = shape.keys();
        if (shape.contains(QStringLiteral("version")))
            facts->level = int(odbc::firstValue(probe, QStringLiteral("SELECT MAX(Build) FROM Version")).toLongLong());
        if (shape.contains(QStringLiteral("asthen")))
            facts->patients = patientCount(probe);
        probe.close();
        return judgeBackup(QStringLiteral("sqlite"), facts->level, shape, reason);
    }

    bool restore(const RestoreTarget& target, const QString& file, const BackupFacts&, int, QString* keptCopy,
                 QString* reason) const override
    {
        const QString database = databaseFile(target);
        if (database.isEmpty())
            return refuseWith(reason, QStringLiteral("the data source names no database file"));
        const QByteArray path = QFile::encodeName(database);
        // Every connection is closed: the log is written back and gone. One
        // left over would be applied to the backup, so it stops the restore.
        if (QFileInfo(database + QStringLiteral("-wal")).size() > 0 ||
            QFileInfo::exists(database + QStringLiteral("-journal")))
            return refuseWith(reason, restoreText("Η βάση δεδομένων είναι ακόμη ανοιχτή από άλλο πρόγραμμα.",
                                           "The database is still open in another program."));
        const QString kept = datedCopyName(database);
        // Noted first, so a start after an interruption tells whether the
        // swap happened and which copy is this restore's.
        QString why;
        if (!noteRestoreSwap(file, kept, &why))
            return refuseWith(reason, why);
        // The database being replaced stays whole under its dated name; the
        // backup then takes its place by one rename: the file never goes missing.
        if (::link(path.constData(), QFile::encodeName(kept).constData()) != 0 && !QFile::copy(database, kept))
            return refuseWith(reason, restoreText("Δεν φυλάχτηκε αντίγραφο της βάσης: ", "The database was not copied: ") +
                                    kept);
        syncToDisk(kept);
        stepwatch::reached("restore-copy-kept");
        QFile::remove(database + QStringLiteral("-shm"));
        syncToDisk(file);
        if (::rename(QFile::encodeName(file).constData(), path.constData()) != 0)
            return refuseWith(reason, restoreText("Το backup δεν πήρε τη θέση της βάσης: ",
                                           "The backup could not take the database's place: ") +
                                    QString::fromLocal8Bit(strerror(errno)));
        syncToDisk(QFileInfo(database).absolutePath());
        stepwatch::reached("restore-swapped");
        if (keptCopy)
            *keptCopy = kept;
        return true;
    }

private:
    static QString databaseFile(const RestoreTarget& target)
    {
        return target.file.isEmpty() ? OdbcInstaller::attribute(target.dataSource, QStringLiteral("Database"))
                                     : target.file;
    }
};

PgDumpTarget pgTarget(const RestoreTarget& target)
{
    PgDumpTarget pg;
    pg.host = OdbcInstaller::attribute(target.dataSource, QStringLiteral("Servername")).trimmed();
    pg.port = OdbcInstaller::attribute(target.dataSource, QStringLiteral("Port")).trimmed();
    pg.database = OdbcInstaller::attribute(target.dataSource, QStringLiteral("Database")).trimmed();
    pg.user =
        target.user.isEmpty() ? OdbcInstaller::attribute(target.dataSource, QStringLiteral("Username")) : target.user;
    pg.schema = target.schema;
    pg.password = target.password;
    return pg;
}

// Reads a dump's script: its tables and columns, its level and its patients.
struct DumpReader {
    SchemaShape shape;
    QSet<QString> schemas;
    int level = 0;
    qint64 patients = 0;

    void take(const QByteArray& bytes)
    {
        const QString line = QString::fromUtf8(bytes);
        if (!m_table.isEmpty()) { // inside CREATE TABLE
            if (line.startsWith(QLatin1Char(')'))) {
                m_table.clear();
                return;
            }
            const QString column = unquoted(line.trimmed().section(QLatin1Char(' '), 0, 0)).toLower();
            if (!column.isEmpty() && column != QLatin1String("constraint"))
                shape[m_table].insert(column);
            return;
        }
        if (!m_copy.isEmpty()) { // inside COPY ... FROM stdin
            if (line == QLatin1String("\\.")) {
                m_copy.clear();
                return;
            }
            if (m_copy == QLatin1String("asthen"))
                ++patients;
            else if (m_copy == QLatin1String("version") && m_buildColumn >= 0)
                level = qMax(level, line.split(QLatin1Char('\t')).value(m_buildColumn).toInt());
            return;
        }
        static const QRegularExpression create(QStringLiteral("^CREATE TABLE (\\S+)\\.(\\S+) \\($"));
        static const QRegularExpression copy(QStringLiteral("^COPY (\\S+)\\.(\\S+) \\((.*)\\) FROM stdin;$"));
        if (const auto m = create.match(line); m.hasMatch()) {
            schemas.insert(unquoted(m.captured(1)));
            m_table = unquoted(m.captured(2)).toLower();
            shape[m_table];
        } else if (const auto c = copy.match(line); c.hasMatch()) {
            m_copy = unquoted(c.captured(2)).toLower();
            m_buildColumn = -1;
            const QStringList names = c.captured(3).split(QStringLiteral(", "));
            for (int i = 0; i < names.size(); ++i)
                if (unquoted(names.at(i)).toLower() == QLatin1String("build"))
                    m_buildColumn = i;
        }
    }

private:
    static QString unquoted(QString name)
    {
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return name;
    }

    QString m_table;
    QString m_copy;
    int m_buildColumn = -1;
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

    QString restoreStagingFolder(const RestoreTarget&) const override { return AppPaths::tempDir(); }

    bool inspectBackup(const RestoreTarget& target, const QString& file, int timeoutMs, BackupFacts* facts,
                       QString* reason) const override
    {
        if (QFileInfo(file).size() == 0)
            return refuseWith(reason, restoreText("Το αρχείο είναι κενό.", "The file is empty."));
        DumpReader reader;
        const QString error = readPgDump(file, [&](const QByteArray& line) { reader.take(line); }, timeoutMs);
        if (!error.isEmpty()) {
            // A dump of the server's own format that does not read through is damaged.
            QFile head(file);
            const bool dump = head.open(QIODevice::ReadOnly) && head.read(5) == "PGDMP";
            return refuseWith(reason, (dump ? restoreText("Το backup είναι κατεστραμμένο.", "The backup is damaged.")
                                            : notThisProgramsBackup()) +
                                          QStringLiteral(" (") + error + QLatin1Char(')'));
        }
        facts->level = reader.level;
        facts->patients = reader.shape.contains(QStringLiteral("asthen")) ? reader.patients : -1;
        facts->tables = reader.shape.keys();
        if (!judgeBackup(QStringLiteral("postgresql"), facts->level, reader.shape, reason))
            return false;
        // The dump names its schema; it goes back only into the same one.
        if (reader.schemas.size() > 1 || (!reader.schemas.isEmpty() && !target.schema.isEmpty() &&
                                          !reader.schemas.contains(target.schema)))
            return refuseWith(reason, restoreText("Το backup είναι άλλης βάσης δεδομένων (σχήμα ",
                                           "The backup is of another database (schema ") +
                                    QStringList(reader.schemas.values()).join(QStringLiteral(", ")) +
                                    QLatin1Char(')'));
        return true;
    }

    bool restore(const RestoreTarget& target, const QString& file, const BackupFacts& facts, int timeoutMs,
                 QString* keptCopy, QString* reason) const override
    {
        const PgDumpTarget pg = pgTarget(target);
        // The database as it is now, dated, in this workstation's backup folder.
        const QString kept = QDir(backupfolder::current())
                                 .filePath(pg.database + QStringLiteral("_before-restore_") +
                                           practiceNow().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                                           QStringLiteral(".dump"));
        // Written aside and named only when whole, like every backup.
        StagingFolder staging(QFileInfo(kept).absolutePath(), StagingFolder::kBackupPrefix);
        const QString name = QFileInfo(kept).fileName();
        QFile made(staging.filePath(name));
        if (!staging.isValid() ||
            !made.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return refuseWith(reason, restoreText("Δεν φυλάχτηκε αντίγραφο της βάσης: ", "The database was not copied: ") +
                                    made.errorString() + QStringLiteral(": ") + kept);
        made.close();
        QString error = runPgDump(pg, made.fileName(), timeoutMs);
        if (error.isEmpty())
            staging.publish(name, kept, &error);
        if (!error.isEmpty())
            return refuseWith(reason, restoreText("Δεν φυλάχτηκε αντίγραφο της βάσης: ", "The database was not copied: ") +
                                    error);
        stepwatch::reached("restore-copy-kept");
        // Tables of a later level than the backup's go in the same transaction.
        QStringList before;
        for (const QString& table : target.tables)
            if (!facts.tables.contains(table))
                before << QStringLiteral("DROP TABLE IF EXISTS ") + quotedIdentifier(target.schema) +
                              QLatin1Char('.') + quotedIdentifier(table) + QStringLiteral(" CASCADE");
        error = runPgRestore(pg, file, before, timeoutMs);
        if (!error.isEmpty())
            return refuseWith(reason, error);
        stepwatch::reached("restore-swapped");
        if (keptCopy)
            *keptCopy = kept;
        return true;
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
    for (const QString& table : SqlMaintenance::forConnection(connection).tables(connection))
        target.tables << table.toLower();
    return target;
}

bool judgeBackup(const QString& dialectFolder, int level, const QMap<QString, QSet<QString>>& shape, QString* reason)
{
    if (level <= 0 || !shape.contains(QStringLiteral("version")))
        return refuseWith(reason, notThisProgramsBackup());
    const int programLevel = SchemaScripts::latestLevel(dialectFolder);
    if (level > programLevel)
        return refuseWith(reason, restoreText("Το backup είναι από νεότερη έκδοση του προγράμματος: επίπεδο βάσης %1, "
                                       "το πρόγραμμα φτάνει ως το %2.",
                                       "The backup comes from a newer version of the program: database level %1, "
                                       "the program reaches %2.")
                                .arg(level)
                                .arg(programLevel));
    const QStringList missing = missingFromShape(schemaShapeAt(dialectFolder, level), shape);
    if (!missing.isEmpty())
        return refuseWith(reason, notThisProgramsBackup() + QLatin1Char(' ') +
                                restoreText("Λείπουν: ", "Missing: ") + missing.mid(0, 6).join(QStringLiteral(", ")) +
                                (missing.size() > 6 ? QStringLiteral(", ...") : QString()));
    return true;
}

qint64 patientCount(odbc::Connection& connection)
{
    const QVariant count = odbc::firstValue(connection, QStringLiteral("SELECT COUNT(*) FROM Asthen"));
    connection.finishImplicit(true);
    return count.isNull() ? -1 : count.toLongLong();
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
