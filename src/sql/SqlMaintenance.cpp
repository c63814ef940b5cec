#include "sql/SqlMaintenance.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sqlext.h>
#include <unistd.h>

#include "core/Glt.h"
#include "core/NameAtPath.h"
#include "core/PracticeTime.h"
#include "core/StepWatch.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/process/PgDataFilter.h"
#include "platform/process/PgDump.h"
#include "platform/settings/AppPaths.h"
#include "sql/BackupFolder.h"
#include "sql/RestoreFiles.h"
#include "sql/RestoreText.h"
#include "sql/SchemaReference.h"
#include "sql/SchemaScripts.h"
#include "sql/SchemaShape.h"
#include "sql/ServerWire.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/StagingFolder.h"

namespace {

// How a restore's own session is named on the server: a start-up that finds
// a restore's marker and no such session knows the restore was cut off.
constexpr const char* kRestoreSessionPrefix = "Tolvarin-restore:";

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

using restoretext::refuse;

// The history of backups put into a staged backup where it lacks them, with
// the columns its table has (an older level's lacks name, user and size).
bool putHistoryInto(odbc::Connection& staged, const QList<BackupRecord>& records, QString* reason)
{
    const bool full = !odbc::firstValue(staged, QStringLiteral("SELECT name FROM pragma_table_info('BackupSet') "
                                                               "WHERE lower(name) = 'backupname'"))
                           .isNull();
    QSet<QString> there;
    {
        odbc::Statement rows(staged);
        if (rows.execute(QStringLiteral("SELECT BackupFile, BackupFinishDate FROM BackupSet")))
            while (rows.next())
                there.insert(rows.getString(0) + QLatin1Char('\n') + rows.getString(1));
        rows.closeCursor();
        staged.finishImplicit(true);
    }
    for (const BackupRecord& record : records) {
        if (there.contains(record.file + QLatin1Char('\n') + odbc::dateTimeText(inPracticeTime(record.finish))))
            continue;
        QString error;
        if (full && !recordBackup(staged, record, &error))
            return refuse(reason, error);
        if (!full) {
            odbc::Statement insert(staged);
            const bool ok = insert.execute(
                QStringLiteral("INSERT INTO BackupSet (DatabaseName, BackupFile, BackupStartDate, BackupFinishDate) "
                               "VALUES (?, ?, ?, ?)"),
                {record.databaseName, record.file, odbc::dateTimeText(inPracticeTime(record.start)),
                 odbc::dateTimeText(inPracticeTime(record.finish))});
            const odbc::Error failure = insert.lastError();
            insert.closeCursor();
            if (!staged.finishImplicit(ok) || !ok)
                return refuse(reason, failureText(failure));
        }
    }
    return true;
}

// The staged backup is the file that was inspected: nothing has written to
// it, renamed another over it or changed its times since.
bool stagedAsInspected(const QString& file, const BackupFacts& facts, QString* reason)
{
    if (stillAsFingerprinted(file, facts))
        return true;
    return refuse(reason, restoretext::text("Το αρχείο του backup άλλαξε μετά τον έλεγχό του· η επαναφορά "
                                          "σταμάτησε και η βάση έμεινε όπως ήταν.",
                                          "The backup file changed after it was checked; the restore stopped and "
                                          "the database is as it was."));
}

// The embedded database's file: the one the connection had open, else the data source's.
QString databaseFileOf(const RestoreTarget& target)
{
    return target.file.isEmpty() ? OdbcInstaller::attribute(target.dataSource, QStringLiteral("Database"))
                                 : target.file;
}

// The restore of an embedded database: the backup takes the file's place.
class SqliteRestore final : public RestoreHold {
public:
    explicit SqliteRestore(RestoreTarget target) : m_target(std::move(target)) {}

    bool restore(const QString& file, const BackupFacts& facts, int, QString* keptCopy, QString* reason) override
    {
        const QString database = databaseFile();
        if (database.isEmpty())
            return refuse(reason, restoretext::text("Η σύνδεση ODBC δεν ονομάζει αρχείο βάσης δεδομένων.",
                                                    "The ODBC data source names no database file."));
        const QByteArray path = QFile::encodeName(database);
        // Every connection is closed: the log is written back and gone. One
        // left over would be applied to the backup, so it stops the restore.
        if (QFileInfo(database + QStringLiteral("-wal")).size() > 0 ||
            QFileInfo::exists(database + QStringLiteral("-journal")))
            return refuse(reason, restoretext::text("Η βάση δεδομένων είναι ακόμη ανοιχτή από άλλο πρόγραμμα.",
                                           "The database is still open in another program."));
        if (!stagedAsInspected(file, facts, reason))
            return false;
        const QString kept = datedCopyName(database);
        // What the staged backup is given before it takes the database's
        // place goes with it: the numbers handed out, the history with this
        // restore's copy in it.
        QString why;
        if (!keepNumbersHandedOut(file, &why) || !keepHistory(file, kept, QFileInfo(database).size(), &why))
            return refuse(reason, restoretext::text("Το backup δεν ετοιμάστηκε για να πάρει τη θέση της βάσης, "
                                                    "που έμεινε όπως ήταν: ",
                                                    "The backup could not be made ready to take the database's "
                                                    "place; the database is as it was: ") +
                                      why);
        // Noted first, so a start after an interruption tells whether the
        // swap happened and which copy is this restore's.
        if (!noteRestoreSwap(file, kept, &why))
            return refuse(reason, restoretext::text("Η επαναφορά σταμάτησε και η βάση έμεινε όπως ήταν: ",
                                                    "The restore stopped and the database is as it was: ") +
                                      why);
        // The database being replaced stays whole under its dated name; the
        // backup then takes its place by one rename: the file never goes missing.
        if (::link(path.constData(), QFile::encodeName(kept).constData()) != 0) {
            // The name was free a moment ago: what took it meanwhile is named.
            const int failure = errno;
            QString why = strangerAtName(nameAtPath(kept));
            if (why.isEmpty() && failure == EEXIST)
                why = QString::fromLocal8Bit(strerror(failure));
            QFile original(database);
            if (why.isEmpty() && !original.copy(kept))
                why = original.errorString();
            if (!why.isEmpty())
                return refuse(reason, restoretext::text("Δεν φυλάχτηκε αντίγραφο της βάσης: ",
                                                        "The database was not copied: ") +
                                          kept + QStringLiteral(" (") + why + QLatin1Char(')'));
        }
        syncToDisk(kept);
        stepwatch::reached("restore-copy-kept");
        QFile::remove(database + QStringLiteral("-shm"));
        syncToDisk(file);
        if (::rename(QFile::encodeName(file).constData(), path.constData()) != 0)
            return refuse(reason, restoretext::text("Το backup δεν πήρε τη θέση της βάσης: ",
                                           "The backup could not take the database's place: ") +
                                    QString::fromLocal8Bit(strerror(errno)));
        syncToDisk(QFileInfo(database).absolutePath());
        stepwatch::reached("restore-swapped");
        if (keptCopy)
            *keptCopy = kept;
        return true;
    }

private:
    // The backup's AUTOINCREMENT numbers go up to those handed out before, so
    // no number given after the backup is given again.
    bool keepNumbersHandedOut(const QString& file, QString* reason) const
    {
        if (m_target.handedOut.isEmpty())
            return true;
        odbc::Connection staged;
        if (!staged.open(m_target.dataSource, {{QStringLiteral("Database"), file}}))
            return refuse(reason, failureText(staged.lastError()));
        if (odbc::firstValue(staged, QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence'"))
                .isNull())
            return true;
        QStringList statements;
        for (auto number = m_target.handedOut.cbegin(); number != m_target.handedOut.cend(); ++number) {
            const QString name = number.key();
            statements << QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT '%1', 0 WHERE NOT EXISTS "
                                         "(SELECT 1 FROM sqlite_sequence WHERE name = '%1')")
                              .arg(QString(name).replace(QLatin1Char('\''), QStringLiteral("''")))
                       << QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, %1) WHERE name = '%2'")
                              .arg(number.value())
                              .arg(QString(name).replace(QLatin1Char('\''), QStringLiteral("''")));
        }
        QString error;
        const bool ok = runEach(staged, statements, &error);
        staged.close();
        return ok || refuse(reason, error);
    }

    // The history as it stands and this restore's copy of the database.
    bool keepHistory(const QString& file, const QString& kept, qint64 keptBytes, QString* reason) const
    {
        QList<BackupRecord> records = m_target.history;
        BackupRecord copy = m_target.keptRecord;
        copy.file = kept;
        copy.start = copy.finish = practiceNow();
        copy.sizeBytes = keptBytes;
        records << copy;
        odbc::Connection staged;
        if (!staged.open(m_target.dataSource, {{QStringLiteral("Database"), file}}))
            return refuse(reason, failureText(staged.lastError()));
        const bool ok = putHistoryInto(staged, records, reason);
        staged.close();
        return ok;
    }

    QString databaseFile() const { return databaseFileOf(m_target); }

    RestoreTarget m_target;
};

class SqliteMaintenance final : public SqlMaintenance {
public:
    QStringList tables(odbc::Connection& connection) const override
    {
        return columnOf(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                   "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    }

    QString checkName() const override { return QStringLiteral("PRAGMA integrity_check"); }
    QString reindexName() const override { return QStringLiteral("REINDEX"); }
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
    QString objectsInTheWay(odbc::Connection&, const RestoreTarget&, int) const override { return {}; }

    QString restoreStagingFolder(const RestoreTarget& target) const override
    {
        return QFileInfo(databaseFileOf(target)).absolutePath();
    }

    bool inspectBackup(const RestoreTarget& target, const QString& file, int, BackupFacts* facts,
                       QString* reason) const override
    {
        return inspectSqliteBackup(target, file, facts, reason);
    }

    QList<DatabaseSession> otherSessions(odbc::Connection&, const QList<odbc::Connection*>&) const override
    {
        return {};
    }
    std::unique_ptr<RestoreHold> holdOffNewSessions(odbc::Connection&, const RestoreTarget& target,
                                                    const QList<odbc::Connection*>&, const QString&, int,
                                                    QList<DatabaseSession>*, QString*) const override
    {
        // The database is a file: the restore has every connection closed.
        return std::make_unique<SqliteRestore>(target);
    }
    bool letSessionsIn(odbc::Connection&, QString*) const override { return true; }
    RestoreMarker restoreMarker(odbc::Connection&) const override { return {}; }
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
    pg.sessionName = target.sessionName;
    pg.wire = ServerWire::libpqOptions(target.dataSource);
    // The restore's tools wait for their locks as long as they need, whatever
    // the database has other sessions wait (a second during the copy).
    pg.settings = {QStringLiteral("lock_timeout=0")};
    return pg;
}

// The restore's marker: the database's connection limit before the restore,
// the workstation that restores, and, written in the restore's own
// transaction, whether it replaced the database and the copy it kept.
constexpr const char* kRestoreMarker = "tolvarin_restore";
// The sessions of workstations on the practice's database. Of another
// role's sessions the server shows a role without the right to read all
// statistics only the process, the role and the program's name (the kind
// of process, addresses and times are null); the server's own processes
// have no role.
constexpr const char* kWorkstationSessions =
    "datname = current_database() AND usesysid IS NOT NULL AND "
    "COALESCE(backend_type, 'client backend') = 'client backend'";

QString quotedLiteral(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString idList(const QList<qint64>& ids)
{
    QStringList list{QStringLiteral("0")};
    for (const qint64 id : ids)
        list << QString::number(id);
    return list.join(QStringLiteral(", "));
}

// The sessions on the database but those of `ids` and the restore's own,
// in SQL: a condition on pg_stat_activity.
QString othersThan(const QList<qint64>& ids, const QString& self = QString())
{
    return QLatin1String(kWorkstationSessions) + QStringLiteral(" AND pid NOT IN (") + idList(ids) +
           (self.isEmpty() ? QString() : QStringLiteral(", ") + self) +
           QStringLiteral(") AND COALESCE(application_name, '') NOT LIKE ") +
           quotedLiteral(QLatin1String(kRestoreSessionPrefix) + QLatin1Char('%'));
}

// The sessions of a pg_stat_activity query named as the user reads them.
constexpr const char* kSessionNames =
    "string_agg(COALESCE(application_name, '') || ' (' || COALESCE(host(client_addr), '') || ')', ', ')";

// A statement of psql's that stops it (naming them) when a session other
// than this workstation's (`own`) and the restore's own is on the database;
// then runs `then`.
QString nobodyElseThere(const QList<qint64>& own, const QString& then = QString())
{
    return QStringLiteral("DO $$ DECLARE others text; BEGIN SELECT %1 INTO others FROM pg_stat_activity WHERE %2; "
                          "IF others IS NOT NULL THEN RAISE EXCEPTION 'tolvarin-others: %', others; END IF; %3 END $$")
        .arg(QLatin1String(kSessionNames), othersThan(own, QStringLiteral("pg_backend_pid()")), then);
}

// The database's connection limit: the sessions on it now and `extra` more.
QString limitToSessionsNow(int extra)
{
    return QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT %s', current_database(), "
                          "(SELECT COUNT(*) FROM pg_stat_activity WHERE %1) + %2); END $$")
        .arg(QLatin1String(kWorkstationSessions))
        .arg(extra);
}

// How many of the objects in a restore's way are named; the rest are counted.
constexpr int kDependentsShown = 20;

// The objects that are not the program's and would go with the tables and
// functions a restore replaces, named with the statements that take them
// away first; empty when there are none.
QString dependentsText(odbc::Connection& connection, const RestoreTarget& target, int level)
{
    odbc::Statement statement(connection);
    QStringList named, statements;
    int found = 0;
    const bool read = statement.execute(pgDependentsQuery(target.schema, target.tables, level));
    while (read && statement.next()) {
        if (++found > kDependentsShown)
            continue;
        named << QStringLiteral("   ") + statement.getString(0);
        if (const QString drop = statement.getString(1); !drop.isEmpty())
            statements << QStringLiteral("   ") + drop;
    }
    const QString error = read ? QString() : statement.lastError().message();
    statement.closeCursor();
    connection.finishImplicit(read);
    if (!read)
        return restoretext::text("Η επαναφορά δεν γίνεται και η βάση έμεινε όπως ήταν: δεν ήταν δυνατό να "
                                 "διαπιστωθεί αν άλλα αντικείμενα του server εξαρτώνται από τους πίνακες του "
                                 "προγράμματος (",
                                 "The restore is not made and the database is as it was: whether other objects "
                                 "of the server depend on the program's tables could not be found out (") +
               error + QLatin1Char(')');
    if (found == 0)
        return {};
    if (found > kDependentsShown)
        named << restoretext::text("   … και άλλα %1", "   … and %1 more").arg(found - kDependentsShown);
    const QString cr = QStringLiteral("\r");
    return restoretext::text("Η επαναφορά δεν γίνεται και η βάση έμεινε όπως ήταν: αυτά τα αντικείμενα, που δεν "
                             "είναι του προγράμματος, εξαρτώνται από τους πίνακες ή τις συναρτήσεις του, που η "
                             "επαναφορά αντικαθιστά, και θα χάνονταν μαζί τους:",
                             "The restore is not made and the database is as it was: these objects, which are not "
                             "the program's, depend on its tables or functions, which the restore replaces, and "
                             "would be lost with them:") +
           cr + named.join(cr) + cr + cr +
           restoretext::text("Ο ιδιοκτήτης τους τα κρατά (π.χ. με pg_dump --schema-only), τα σβήνει πριν από "
                             "την επαναφορά και τα φτιάχνει ξανά μετά από αυτήν. Τα σβήνουν, στο psql, τα "
                             "statements:",
                             "Their owner keeps them (with pg_dump --schema-only, for instance), drops them before "
                             "the restore and makes them again after it. These statements, in psql, drop them:") +
           cr + statements.join(cr);
}

// psql's message as the user reads it: another workstation that came in
// while the restore began, or the server that went away, is said so (the
// server's own words kept in the log); anything else as the tools gave it.
QString restoreFailureText(const QString& error)
{
    if (pgServerWentAway(error))
        return serverWentAwayText(restoretext::text("της επαναφοράς, που δεν ολοκληρώθηκε", "the restore, which did not end"),
                                  error);
    const qsizetype others = error.indexOf(QLatin1String("tolvarin-others:"));
    if (others >= 0)
        return restoretext::text("Τη στιγμή που ξεκινούσε η επαναφορά συνδέθηκε με τη βάση άλλος σταθμός (",
                           "Another workstation connected to the database as the restore began (") +
               error.mid(others + 16).section(QLatin1Char('\n'), 0, 0).trimmed() +
               restoretext::text("): η επαναφορά σταμάτησε και η βάση έμεινε όπως ήταν.",
                           "): the restore stopped and the database is as it was.");
    if (error.contains(QLatin1String("too many connections for database")))
        return restoretext::text("Τη στιγμή που ξεκινούσε η επαναφορά ένας άλλος σταθμός πήρε τη θέση της στη βάση: η "
                           "επαναφορά σταμάτησε και η βάση έμεινε όπως ήταν. Δοκιμάστε ξανά.",
                           "Another workstation took the restore's place on the database as it began: the restore "
                           "stopped and the database is as it was. Try again.");
    // Rows the filter or the server refused: the backup's data, not the database.
    if (PgDataFilter::damagedData(error))
        return restoretext::text("Τα δεδομένα του backup είναι κατεστραμμένα: η επαναφορά σταμάτησε και η βάση "
                                 "έμεινε όπως ήταν.",
                                 "The backup's data is damaged: the restore stopped and the database is as it "
                                 "was.") +
               QStringLiteral("\r\r") + error;
    // A server that failed the wire's demands is told as at the start-up.
    if (!ServerWire::refusalText(error).isEmpty())
        return restoretext::text("Η επαναφορά σταμάτησε και η βάση έμεινε όπως ήταν.",
                                 "The restore stopped and the database is as it was.") +
               QStringLiteral("\r\r") + ServerWire::explained(error);
    return restoretext::text("Η επαναφορά σταμάτησε και η βάση έμεινε όπως ήταν: ",
                             "The restore stopped and the database is as it was: ") +
           error;
}

// Waits, windows painted, for `ms`.
void pauseFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// How long a session that comes in while the restore's copy is made waits
// for a lock: a writer held by the restore's share locks gives up its
// statement (which wrote nothing) and leaves, so the restore goes on.
constexpr const char* kLockWaitDuringTheCopy = "1s";

// The database's own lock_timeout (in pg_db_role_setting, for every role),
// noted in the marker unless it is already, then the wait of the copy for
// the sessions that come in from now on.
QString shortLockWaitsForNewSessions()
{
    return QStringLiteral(
               "DO $$ BEGIN UPDATE %1.state SET lock_timeout_noted = true, lock_timeout_before = "
               "(SELECT substr(s.setting, 14) FROM pg_db_role_setting AS r, unnest(r.setconfig) AS s(setting) "
               "WHERE r.setrole = 0 AND r.setdatabase = (SELECT oid FROM pg_database WHERE datname = "
               "current_database()) AND left(s.setting, 13) = 'lock_timeout=') WHERE NOT lock_timeout_noted; "
               "EXECUTE format('ALTER DATABASE %I SET lock_timeout = %L', current_database(), '%2'); END $$")
        .arg(QLatin1String(kRestoreMarker), QLatin1String(kLockWaitDuringTheCopy));
}

// In a DO block that declares `noted BOOLEAN` and `timeout TEXT`: the
// database's lock_timeout as the marker noted it before the copy (none, or
// its value), and the note cleared. A marker of a program that never
// changed it has no such note.
QString lockWaitsAsBefore()
{
    return QStringLiteral(
               "IF EXISTS (SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass('%1.state') AND "
               "attname = 'lock_timeout_noted' AND NOT attisdropped) THEN "
               "EXECUTE 'SELECT COALESCE(bool_or(lock_timeout_noted), false), MAX(lock_timeout_before) FROM "
               "%1.state' INTO noted, timeout; "
               "IF noted AND timeout IS NULL THEN "
               "EXECUTE format('ALTER DATABASE %I RESET lock_timeout', current_database()); "
               "ELSIF noted THEN "
               "EXECUTE format('ALTER DATABASE %I SET lock_timeout = %L', current_database(), timeout); END IF; "
               "EXECUTE 'UPDATE %1.state SET lock_timeout_noted = false, lock_timeout_before = NULL'; END IF; ")
        .arg(QLatin1String(kRestoreMarker));
}

// Lets sessions in again as before the restore: the limit it kept and the
// lock waits of the database as they were, the marker dropped.
bool putLimitBack(odbc::Connection& connection, QString* reason)
{
    QString error;
    const bool ok = runEach(
        connection,
        {(QStringLiteral("DO $$ DECLARE before INTEGER := -1; noted BOOLEAN := false; timeout TEXT; BEGIN "
                         "IF to_regclass('%1.state') IS NOT NULL THEN "
                         "SELECT COALESCE(MAX(limit_before), -1) INTO before FROM %1.state; END IF; ") +
          lockWaitsAsBefore() +
          QStringLiteral("EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT %s', current_database(), before); "
                         "DROP SCHEMA IF EXISTS %1 CASCADE; END $$"))
             .arg(QLatin1String(kRestoreMarker))},
        &error);
    if (!ok && reason)
        *reason = error;
    return ok;
}

// The restore of a server's database. From before the summary psql holds
// the restore's place and the connection limit leaves none free; told to
// go on, it takes every table of the schema in a share lock, so that from
// there to its COMMIT no other session writes a row (a writer waits, and
// then writes into the restored database or fails), and the copy of the
// database as it is, taken in psql's own snapshot, holds everything the
// restore replaces.
class PostgresRestore final : public RestoreHold {
public:
    PostgresRestore(odbc::Connection& connection, RestoreTarget target)
        : m_connection(connection), m_target(std::move(target)), m_session(pgTarget(m_target))
    {
    }

    // psql connected, and the door shut behind it: empty, or why not.
    QString open(const QString& folder, int timeoutMs)
    {
        const QString schema = quotedLiteral(m_target.schema);
        // Committed on its own: a session that came in since the others were
        // counted stops the restore before anything changed; otherwise the
        // limit comes down to the sessions there are, so no place stays free.
        const QString door = nobodyElseThere(
            m_target.ownSessions,
            QStringLiteral("EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT %s', current_database(), "
                           "(SELECT COUNT(*) FROM pg_stat_activity WHERE %1));")
                .arg(QLatin1String(kWorkstationSessions)));
        const QString locks =
            QStringLiteral("DO $$ DECLARE t record; BEGIN FOR t IN SELECT tablename FROM pg_tables WHERE "
                           "schemaname = %1 ORDER BY tablename LOOP "
                           "EXECUTE format('LOCK TABLE %I.%I IN SHARE MODE', %1, t.tablename); END LOOP; END $$")
                .arg(schema);
        const QString error =
            m_session.open(folder, {door, QStringLiteral("SELECT 'tolvarin-session:' || pg_backend_pid()")},
                           {locks, QStringLiteral("SELECT 'tolvarin-snapshot:' || pg_export_snapshot()")}, timeoutMs);
        m_psql = m_session.printed(QStringLiteral("session")).toLongLong();
        return error;
    }

    bool restore(const QString& file, const BackupFacts& facts, int timeoutMs, QString* keptCopy,
                 QString* reason) override
    {
        const QString locked = m_session.lock(timeoutMs);
        if (!locked.isEmpty())
            return refuse(reason, restoreFailureText(locked));
        stepwatch::reached("restore-locked");
        BackupRecord copy = m_target.keptRecord;
        if (!keepCopy(timeoutMs, &copy, reason))
            return false;
        stepwatch::reached("restore-copy-kept");
        if (!othersGone(reason) || !stagedAsInspected(file, facts, reason))
            return false;
        const QString error = m_session.restore(file, pgProgramData(m_target.schema, facts.level),
                                                beforeScript(facts, copy), afterScript(facts, copy), timeoutMs);
        // An object made on the tables since the restore looked: named as then.
        if (error.contains(QLatin1String("tolvarin-dependents")))
            if (const QString inTheWay = dependentsText(m_connection, m_target, facts.level); !inTheWay.isEmpty())
                return refuse(reason, inTheWay);
        if (!error.isEmpty())
            return refuse(reason, restoreFailureText(error));
        stepwatch::reached("restore-swapped");
        if (keptCopy)
            *keptCopy = copy.file;
        return true;
    }

private:
    QList<qint64> ours() const { return QList<qint64>(m_target.ownSessions) << m_psql; }

    // The database as it is now, dated, in this workstation's backup folder:
    // pg_dump in psql's snapshot. The connection limit gives it a few places
    // for the while: a session that comes in meanwhile (or keeps trying, and
    // with its tries leaves pg_dump none) can write nothing under psql's
    // locks; it goes before the restore goes on, and pg_dump tries again.
    static constexpr int kPlacesForTheCopy = 4;
    bool keepCopy(int timeoutMs, BackupRecord* copy, QString* reason)
    {
        const PgDumpTarget pg = pgTarget(m_target);
        const QString kept = QDir(backupfolder::current())
                                 .filePath(pg.database + QStringLiteral("_before-restore_") +
                                           practiceNow().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                                           QStringLiteral(".dump"));
        // Written aside and named only when whole, like every backup.
        StagingFolder staging(QFileInfo(kept).absolutePath(), StagingFolder::kBackupPrefix);
        const QString name = QFileInfo(kept).fileName();
        QFile made(staging.filePath(name));
        // Why not, in its own words: a backup folder others may write into
        // is refused by name (a file never opened has no error of its own).
        if (!staging.isValid())
            return refuse(reason, restoretext::text("Δεν φυλάχτηκε αντίγραφο της βάσης: ", "The database was not copied: ") +
                                      staging.errorString());
        if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return refuse(reason, restoretext::text("Δεν φυλάχτηκε αντίγραφο της βάσης: ", "The database was not copied: ") +
                                    made.errorString() + QStringLiteral(": ") + kept);
        made.close();
        copy->start = practiceNow();
        const QString snapshot = m_session.printed(QStringLiteral("snapshot"));
        // A session that comes in through one of those places and starts to
        // write waits for psql's locks a second at most: its statement
        // fails (it wrote nothing), and it does not hold the restore up.
        QString error;
        if (runEach(m_connection, {shortLockWaitsForNewSessions()}, &error)) {
            for (int attempt = 0;; ++attempt) {
                if (!othersGone(&error) || !runEach(m_connection, {limitToOurSessions(kPlacesForTheCopy)}, &error))
                    break;
                stepwatch::reached("restore-copy-open");
                error = runPgDump(pg, made.fileName(), timeoutMs, snapshot);
                if (!error.contains(QLatin1String("too many connections")) || attempt == 4)
                    break;
            }
        }
        // The place goes again once pg_dump's session has left.
        for (int round = 0; round < 100 && dumpStillThere(); ++round)
            pauseFor(50);
        QString shut;
        if (!runEach(m_connection, {limitToOurSessions(0)}, &shut) && error.isEmpty())
            error = shut;
        // The sessions that come in later wait for locks as the database had them wait.
        if (!runEach(m_connection,
                     {QStringLiteral("DO $$ DECLARE noted BOOLEAN := false; timeout TEXT; BEGIN ") +
                      lockWaitsAsBefore() + QStringLiteral("END $$")},
                     &shut) &&
            error.isEmpty())
            error = shut;
        if (error.isEmpty())
            staging.publish(name, kept, &error);
        if (!error.isEmpty())
            return refuse(reason, restoretext::text("Δεν φυλάχτηκε αντίγραφο της βάσης: ", "The database was not copied: ") +
                                    restoreFailureText(error));
        copy->file = kept;
        copy->finish = practiceNow();
        copy->sizeBytes = QFileInfo(kept).size();
        return true;
    }

    bool dumpStillThere()
    {
        return odbc::firstValue(m_connection,
                                QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE %1 AND "
                                               "application_name = ? AND pid <> %2")
                                    .arg(QLatin1String(kWorkstationSessions))
                                    .arg(m_psql),
                                {m_target.sessionName})
                   .toLongLong() > 0;
    }

    // The connection limit: this workstation's sessions, the restore's own
    // and `extra` more; a session that took a place meanwhile counts for none.
    QString limitToOurSessions(int extra) const
    {
        return QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT %s', "
                              "current_database(), (SELECT COUNT(*) FROM pg_stat_activity WHERE %1 AND (pid IN (%2) "
                              "OR COALESCE(application_name, '') LIKE %3)) + %4); END $$")
            .arg(QLatin1String(kWorkstationSessions), idList(ours()),
                 quotedLiteral(QLatin1String(kRestoreSessionPrefix) + QLatin1Char('%')))
            .arg(extra);
    }

    // Sessions that came in while pg_dump's place stood open have written
    // nothing (the locks): they are given a moment to leave (a workstation's
    // start-up does, finding the restore), then those of this role are
    // ended; one that stays stops the restore.
    bool othersGone(QString* reason)
    {
        const QString others = othersThan(ours());
        for (int round = 0; round < 60; ++round) {
            const QString names =
                odbc::firstValue(m_connection, QStringLiteral("SELECT %1 FROM pg_stat_activity WHERE %2")
                                                   .arg(QLatin1String(kSessionNames), others))
                    .toString();
            if (names.isEmpty())
                return true;
            if (round >= 10)
                odbc::firstValue(m_connection, QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM "
                                                              "pg_stat_activity WHERE %1 AND "
                                                              "pg_has_role(usesysid, 'MEMBER')")
                                                   .arg(others));
            if (round == 59)
                return refuse(reason, restoreFailureText(QStringLiteral("tolvarin-others: ") + names));
            pauseFor(100);
        }
        return true;
    }

    // In the restore's transaction before the backup's data: no other
    // session there; what the database holds now and the backup would take
    // away is noted (the numbers its sequences handed out; the owners,
    // rights and default rights of the schema and its objects; the history
    // of backups, this restore's copy with it); then the tables go and the
    // program's own scripts make its schema at the backup's level, into
    // which the backup's rows alone are read: nothing the backup defines is
    // made, so nothing of it runs.
    QStringList beforeScript(const BackupFacts& facts, const BackupRecord& copy) const
    {
        const QString name = quotedLiteral(m_target.schema);
        QStringList statements{
            nobodyElseThere(m_target.ownSessions),
            QStringLiteral("CREATE TEMPORARY TABLE tolvarin_numbers ON COMMIT DROP AS "
                           "SELECT c.relname::text AS name, pg_sequence_last_value(c.oid) AS last_value "
                           "FROM pg_class AS c JOIN pg_namespace AS n ON n.oid = c.relnamespace "
                           "WHERE n.nspname = %1 AND c.relkind = 'S'")
                .arg(name),
            QStringLiteral("CREATE TEMPORARY TABLE tolvarin_rights ON COMMIT DROP AS "
                           "SELECT 0 AS step, 'n'::text AS kind, n.nspname::text AS name, n.nspowner AS owner, "
                           "n.nspacl AS acl FROM pg_namespace AS n WHERE n.nspname = %1 "
                           "UNION ALL SELECT CASE c.relkind WHEN 'S' THEN 2 ELSE 1 END, c.relkind::text, "
                           "c.relname::text, c.relowner, c.relacl FROM pg_class AS c JOIN pg_namespace AS n "
                           "ON n.oid = c.relnamespace WHERE n.nspname = %1 AND c.relkind IN ('r', 'p', 'S')")
                .arg(name),
            QStringLiteral("CREATE TEMPORARY TABLE tolvarin_defaults ON COMMIT DROP AS "
                           "SELECT d.defaclrole AS role, d.defaclobjtype::text AS kind, d.defaclacl AS acl "
                           "FROM pg_default_acl AS d JOIN pg_namespace AS n ON n.oid = d.defaclnamespace "
                           "WHERE n.nspname = %1")
                .arg(name),
            QStringLiteral("CREATE TEMPORARY TABLE tolvarin_history ON COMMIT DROP AS SELECT * FROM %1.backupset")
                .arg(quotedIdentifier(m_target.schema)),
            QStringLiteral("INSERT INTO pg_temp.tolvarin_history (DatabaseName, BackupFile, BackupStartDate, "
                           "BackupFinishDate, BackupName, UserName, BackupSize) VALUES (%1, %2, %3, %4, %5, %6, %7)")
                .arg(quotedLiteral(copy.databaseName), quotedLiteral(copy.file),
                     quotedLiteral(odbc::dateTimeText(inPracticeTime(copy.start))),
                     quotedLiteral(odbc::dateTimeText(inPracticeTime(copy.finish))), quotedLiteral(copy.backupName),
                     quotedLiteral(copy.userName))
                .arg(copy.sizeBytes)};
        return statements << pgProgramSchemaStatements(m_target.schema, m_target.tables, facts.level);
    }

    // After the backup's data, in the same transaction: the level its
    // Version rows give is the one the schema was made at; no sequence
    // below the number it had handed out before nor below its column's
    // highest key; the schema, its tables and sequences with the owners and
    // rights they had, the schema with its default rights (the scripts make
    // the tables as the restoring role's); the history with every backup it
    // held and this restore's copy; the marker saying the database was
    // replaced, for a start after a crash.
    QStringList afterScript(const BackupFacts& facts, const BackupRecord& copy) const
    {
        const QString target = quotedLiteral(m_target.schema);
        const QString levelColumn = facts.level >= SchemaScripts::kFirstLevelWithItsOwnColumn
                                        ? QStringLiteral("schemalevel")
                                        : QStringLiteral("build");
        return {
            QStringLiteral("DO $tolvarin$ BEGIN IF (SELECT MAX(%1) FROM %2.version) IS DISTINCT FROM %3 THEN "
                           "RAISE EXCEPTION 'tolvarin-level: the backup''s rows are not of its level'; END IF; "
                           "END $tolvarin$")
                .arg(levelColumn, quotedIdentifier(m_target.schema))
                .arg(facts.level),
            QStringLiteral(
                "DO $tolvarin$ DECLARE target text := %1; r record; top bigint; BEGIN "
                "FOR r IN SELECT c.relname, a.attname, pg_get_serial_sequence(format('%I.%I', target, c.relname), "
                "a.attname) AS seq FROM pg_attribute AS a JOIN pg_class AS c ON c.oid = a.attrelid JOIN "
                "pg_namespace AS n ON n.oid = c.relnamespace WHERE n.nspname = target AND c.relkind = 'r' AND "
                "a.attidentity IN ('a', 'd') AND NOT a.attisdropped LOOP "
                "EXECUTE format('SELECT MAX(%I) FROM %I.%I', r.attname, target, r.relname) INTO top; "
                "IF top IS NOT NULL AND COALESCE(pg_sequence_last_value(r.seq::regclass), 0) < top THEN "
                "PERFORM setval(r.seq::regclass, top, true); END IF; END LOOP; END $tolvarin$")
                .arg(target),
            QStringLiteral(
                "DO $tolvarin$ DECLARE target text := %1; r record; g record; obj text; what text; "
                "acl_kind \"char\"; now_owner oid; now_acl aclitem[]; BEGIN "
                "FOR r IN SELECT name, last_value FROM pg_temp.tolvarin_numbers WHERE last_value IS NOT NULL "
                "LOOP obj := format('%I.%I', target, r.name); "
                "IF to_regclass(obj) IS NOT NULL AND "
                "COALESCE(pg_sequence_last_value(to_regclass(obj)), 0) < r.last_value THEN "
                "PERFORM setval(to_regclass(obj), r.last_value, true); END IF; END LOOP; "
                "FOR r IN SELECT * FROM pg_temp.tolvarin_rights ORDER BY step LOOP "
                "IF r.kind = 'n' THEN obj := format('%I', r.name); what := 'SCHEMA'; acl_kind := 'n'; "
                "SELECT nspowner, nspacl INTO now_owner, now_acl FROM pg_namespace WHERE nspname = r.name; "
                "IF NOT FOUND THEN CONTINUE; END IF; "
                "ELSE obj := format('%I.%I', target, r.name); "
                "IF to_regclass(obj) IS NULL THEN CONTINUE; END IF; "
                "what := CASE r.kind WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END; "
                "acl_kind := CASE r.kind WHEN 'S' THEN 's' ELSE 'r' END; "
                "SELECT relowner, relacl INTO now_owner, now_acl FROM pg_class WHERE oid = to_regclass(obj); "
                "END IF; "
                "FOR g IN SELECT DISTINCT grantee FROM aclexplode(COALESCE(now_acl, acldefault(acl_kind, now_owner))) "
                "LOOP EXECUTE format('REVOKE ALL ON %s %s FROM %s', what, obj, "
                "CASE WHEN g.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(g.grantee)) END); "
                "END LOOP; "
                "FOR g IN SELECT * FROM aclexplode(COALESCE(r.acl, acldefault(acl_kind, r.owner))) "
                "LOOP EXECUTE format('GRANT %s ON %s %s TO %s%s', g.privilege_type, what, obj, "
                "CASE WHEN g.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(g.grantee)) END, "
                "CASE WHEN g.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END); END LOOP; "
                "IF now_owner <> r.owner THEN "
                "EXECUTE format('ALTER %s %s OWNER TO %I', what, obj, pg_get_userbyid(r.owner)); END IF; "
                "END LOOP; "
                "FOR r IN SELECT * FROM pg_temp.tolvarin_defaults LOOP "
                "FOR g IN SELECT * FROM aclexplode(r.acl) LOOP "
                "EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I IN SCHEMA %I GRANT %s ON %s TO %s%s', "
                "pg_get_userbyid(r.role), target, g.privilege_type, CASE r.kind WHEN 'r' THEN 'TABLES' "
                "WHEN 'S' THEN 'SEQUENCES' WHEN 'f' THEN 'FUNCTIONS' WHEN 'T' THEN 'TYPES' ELSE 'SCHEMAS' END, "
                "CASE WHEN g.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(g.grantee)) END, "
                "CASE WHEN g.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END); END LOOP; END LOOP; "
                "END $tolvarin$")
                .arg(target),
            // The columns the restored table has of those the history had
            // (a backup of an older level lacks some).
            QStringLiteral(
                "DO $tolvarin$ DECLARE target text := %1; columns text; BEGIN "
                "IF to_regclass(format('%I.backupset', target)) IS NULL THEN RETURN; END IF; "
                "SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) INTO columns FROM pg_attribute AS a "
                "WHERE a.attrelid = to_regclass(format('%I.backupset', target)) AND a.attnum > 0 AND "
                "NOT a.attisdropped AND a.attname <> 'backupid' AND EXISTS (SELECT 1 FROM pg_attribute AS h WHERE "
                "h.attrelid = 'pg_temp.tolvarin_history'::regclass AND h.attname = a.attname AND NOT h.attisdropped); "
                "EXECUTE format('INSERT INTO %I.backupset (%s) SELECT %s FROM pg_temp.tolvarin_history AS h WHERE "
                "NOT EXISTS (SELECT 1 FROM %I.backupset AS b WHERE b.backupfile IS NOT DISTINCT FROM h.backupfile "
                "AND b.backupfinishdate IS NOT DISTINCT FROM h.backupfinishdate) ORDER BY h.backupid NULLS LAST', "
                "target, columns, columns, target); END $tolvarin$")
                .arg(target),
            QStringLiteral("UPDATE %1.state SET replaced = true, kept_copy = %2")
                .arg(QLatin1String(kRestoreMarker), quotedLiteral(copy.file))};
    }

    odbc::Connection& m_connection;
    RestoreTarget m_target;
    PgRestoreSession m_session;
    qint64 m_psql = 0;
};

class PostgresMaintenance final : public SqlMaintenance {
public:
    QStringList tables(odbc::Connection& connection) const override
    {
        return columnOf(connection, QStringLiteral("SELECT tablename FROM pg_tables "
                                                   "WHERE schemaname = current_schema() ORDER BY tablename"));
    }

    QString checkName() const override { return QStringLiteral("amcheck"); }
    QString reindexName() const override { return QStringLiteral("REINDEX TABLE"); }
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
    QString objectsInTheWay(odbc::Connection& connection, const RestoreTarget& target, int level) const override
    {
        return dependentsText(connection, target, level);
    }

    QString restoreStagingFolder(const RestoreTarget&) const override { return AppPaths::tempDir(); }

    bool inspectBackup(const RestoreTarget& target, const QString& file, int timeoutMs, BackupFacts* facts,
                       QString* reason) const override
    {
        return inspectPostgresBackup(target, file, timeoutMs, facts, reason);
    }

    // This workstation's own helpers (the backup's pg_dump, the
    // administrator gate's trial connection) end a moment after their work:
    // sessions of its name, role and address are looked for again, windows
    // painted, for a while before they count as another workstation's.
    static constexpr int kOwnHelpersEndWithinMs = 5000;
    QList<DatabaseSession> otherSessions(odbc::Connection& connection,
                                         const QList<odbc::Connection*>& own) const override
    {
        const QList<qint64> ours = sessionIdsOf(own);
        QElapsedTimer waited;
        waited.start();
        for (bool toldOfTheWait = false;; toldOfTheWait = true) {
            bool helpers = false;
            const QList<DatabaseSession> sessions = sessionsBut(connection, ours, &helpers);
            if (!helpers || waited.elapsed() >= kOwnHelpersEndWithinMs)
                return sessions;
            if (!toldOfTheWait)
                stepwatch::reached("restore-own-helpers-wait");
            pauseFor(100);
        }
    }

    std::unique_ptr<RestoreHold> holdOffNewSessions(odbc::Connection& connection, const RestoreTarget& target,
                                                    const QList<odbc::Connection*>& own, const QString& folder,
                                                    int timeoutMs, QList<DatabaseSession>* others,
                                                    QString* reason) const override
    {
        // The marker first, readable by every role (a clerk's start-up finds
        // it), then the limit: the sessions there are now (this
        // workstation's) and one place, which psql takes and shuts behind
        // itself. Roles with the superuser's rights are not held by a limit.
        const QString marker = QLatin1String(kRestoreMarker);
        const QString workstation = quotedLiteral(workstationSessionName());
        QString error;
        const bool marked = runEach(
            connection,
            {QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + marker,
             QStringLiteral("GRANT USAGE ON SCHEMA %1 TO PUBLIC").arg(marker),
             QStringLiteral("CREATE TABLE IF NOT EXISTS %1.state (limit_before INTEGER, workstation TEXT)").arg(marker),
             QStringLiteral("ALTER TABLE %1.state ADD COLUMN IF NOT EXISTS replaced BOOLEAN NOT NULL DEFAULT false, "
                            "ADD COLUMN IF NOT EXISTS kept_copy TEXT, "
                            "ADD COLUMN IF NOT EXISTS lock_timeout_noted BOOLEAN NOT NULL DEFAULT false, "
                            "ADD COLUMN IF NOT EXISTS lock_timeout_before TEXT")
                 .arg(marker),
             QStringLiteral("GRANT SELECT ON %1.state TO PUBLIC").arg(marker),
             QStringLiteral("INSERT INTO %1.state (limit_before, workstation) SELECT datconnlimit, %2 FROM pg_database "
                            "WHERE datname = current_database() AND NOT EXISTS (SELECT 1 FROM %1.state)")
                 .arg(marker, workstation),
             QStringLiteral("UPDATE %1.state SET workstation = %2, replaced = false, kept_copy = NULL")
                 .arg(marker, workstation),
             limitToSessionsNow(1)},
            &error);
        if (!marked) {
            letSessionsIn(connection, nullptr);
            refuse(reason, restoretext::text("Η επαναφορά δεν ξεκίνησε και η βάση έμεινε όπως ήταν: οι άλλοι "
                                             "σταθμοί δεν κρατήθηκαν έξω από τη βάση (",
                                             "The restore did not start and the database is as it was: the other "
                                             "workstations could not be held off (") +
                               error + QLatin1Char(')'));
            return nullptr;
        }
        auto hold = std::make_unique<PostgresRestore>(connection, target);
        error = hold->open(folder, timeoutMs);
        if (error.isEmpty())
            return hold;
        hold.reset();
        letSessionsIn(connection, nullptr);
        // A workstation that came in before the door shut stops the restore.
        *others = otherSessions(connection, own);
        if (others->isEmpty())
            refuse(reason, restoreFailureText(error));
        return nullptr;
    }

    bool letSessionsIn(odbc::Connection& connection, QString* reason) const override
    {
        return putLimitBack(connection, reason);
    }

    RestoreMarker restoreMarker(odbc::Connection& connection) const override
    {
        RestoreMarker marker;
        const QString name = QLatin1String(kRestoreMarker);
        marker.present =
            !odbc::firstValue(connection, QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname = ?"), {name})
                 .isNull();
        if (!marker.present)
            return marker;
        const QVariant running =
            odbc::firstValue(connection,
                             QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE datname = "
                                            "current_database() AND application_name LIKE ? ORDER BY backend_start "
                                            "LIMIT 1"),
                             {QLatin1String(kRestoreSessionPrefix) + QLatin1Char('%')});
        if (!running.isNull()) {
            marker.runningOn = running.toString().mid(int(qstrlen(kRestoreSessionPrefix))).trimmed();
            if (marker.runningOn.isEmpty())
                marker.runningOn = QStringLiteral("?");
            return marker;
        }
        // Cut off: what its own transaction wrote into the marker tells
        // whether it replaced the database (a marker of an older program
        // has no such column, and said nothing).
        odbc::Statement state(connection);
        if (state.execute(QStringLiteral("SELECT CASE WHEN replaced THEN 1 ELSE 0 END, COALESCE(kept_copy, '') FROM "
                                         "%1.state")
                              .arg(name)) &&
            state.next()) {
            marker.replaced = state.getInt64(0) != 0;
            marker.keptCopy = state.getString(1);
        }
        state.closeCursor();
        connection.finishImplicit(true);
        // The limit is put back by the database's owner (or a member of
        // that role), the marker dropped by its own.
        const bool may = odbc::firstValue(connection, QStringLiteral("SELECT pg_has_role(d.datdba, 'USAGE') AND "
                                                                     "pg_has_role(n.nspowner, 'USAGE') FROM pg_database "
                                                                     "AS d, pg_namespace AS n WHERE d.datname = "
                                                                     "current_database() AND n.nspname = ?"),
                                          {name})
                             .toBool();
        if (may)
            marker.letIn = letSessionsIn(connection, nullptr);
        if (!marker.letIn)
            marker.owner = odbc::firstValue(connection, QStringLiteral("SELECT pg_get_userbyid(datdba) FROM pg_database "
                                                                       "WHERE datname = current_database()"))
                               .toString();
        return marker;
    }

private:
    // The workstations' sessions on the database but `ours`; `helpers` tells
    // whether one of them goes by this workstation's name, from its role and
    // address.
    static QList<DatabaseSession> sessionsBut(odbc::Connection& connection, const QList<qint64>& ours,
                                              bool* helpers)
    {
        QList<DatabaseSession> sessions;
        odbc::Statement statement(connection);
        const QString query =
            QStringLiteral("SELECT pid, COALESCE(application_name, ''), COALESCE(host(client_addr), ''), "
                           "CAST(EXTRACT(EPOCH FROM backend_start) AS BIGINT), xact_start IS NOT NULL, "
                           "COALESCE(application_name = ? AND usesysid = (SELECT usesysid FROM pg_stat_activity WHERE "
                           "pid = pg_backend_pid()) AND client_addr IS NOT DISTINCT FROM inet_client_addr(), false) "
                           "FROM pg_stat_activity WHERE %1 AND pid NOT IN (%2) ORDER BY backend_start NULLS LAST, pid")
                .arg(QLatin1String(kWorkstationSessions), idList(ours));
        if (statement.execute(query, {workstationSessionName()}))
            while (statement.next()) {
                DatabaseSession session;
                session.id = statement.getInt64(0);
                session.workstation = statement.getString(1);
                session.address = statement.getString(2);
                if (!statement.isNull(3))
                    session.since = QDateTime::fromSecsSinceEpoch(statement.getInt64(3));
                session.inTransaction = statement.getInt64(4) != 0;
                *helpers = *helpers || statement.getInt64(5) != 0;
                sessions << session;
            }
        statement.closeCursor();
        connection.finishImplicit(true);
        return sessions;
    }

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
    target.sessionName = QLatin1String(kRestoreSessionPrefix) + QLatin1Char(' ') + workstationSessionName();
    // The integer key of each table: the one column of its primary key.
    const bool postgres = SqlDialect::forConnection(connection).kind() == SqlDialect::Kind::PostgreSQL;
    odbc::Statement keys(connection);
    const bool listed = keys.execute(
        postgres ? QStringLiteral("SELECT c.relname, a.attname FROM pg_index AS i JOIN pg_class AS c ON c.oid = "
                                  "i.indrelid JOIN pg_namespace AS n ON n.oid = c.relnamespace JOIN pg_attribute AS a "
                                  "ON a.attrelid = c.oid AND a.attnum = i.indkey[0] WHERE i.indisprimary AND "
                                  "i.indnatts = 1 AND n.nspname = current_schema() AND a.atttypid IN "
                                  "('int2'::regtype, 'int4'::regtype, 'int8'::regtype)")
                 : QStringLiteral("SELECT m.name, p.name FROM sqlite_master AS m JOIN pragma_table_info(m.name) AS p "
                                  "WHERE m.type = 'table' AND p.pk = 1 AND upper(p.type) = 'INTEGER' AND "
                                  "(SELECT COUNT(*) FROM pragma_table_info(m.name) WHERE pk > 0) = 1"));
    while (listed && keys.next())
        target.keys.insert(keys.getString(0).toLower(), keys.getString(1).toLower());
    keys.closeCursor();
    connection.finishImplicit(true);
    if (!postgres) {
        odbc::Statement numbers(connection);
        if (numbers.execute(QStringLiteral("SELECT name, seq FROM sqlite_sequence")))
            while (numbers.next())
                target.handedOut.insert(numbers.getString(0), numbers.getInt64(1));
        numbers.closeCursor();
        connection.finishImplicit(true);
    }
    return target;
}

QList<qint64> sessionIdsOf(const QList<odbc::Connection*>& connections)
{
    QList<qint64> ids;
    for (odbc::Connection* connection : connections)
        if (connection && connection->isOpen() &&
            SqlDialect::forConnection(*connection).kind() == SqlDialect::Kind::PostgreSQL)
            ids << odbc::firstValue(*connection, QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    return ids;
}

QMap<QString, qint64> rowsNewerThanBackup(odbc::Connection& connection, const RestoreTarget& target,
                                          const BackupFacts& facts)
{
    QMap<QString, qint64> lost;
    for (const QString& table : target.tables) {
        if (table.startsWith(QLatin1String("sqlite_")))
            continue;
        QString query = QStringLiteral("SELECT COUNT(*) FROM ") + quotedIdentifier(table);
        QVariantList params;
        if (facts.tables.contains(table)) {
            // Without a key the rows written later cannot be told apart.
            if (!target.keys.contains(table) || !facts.highestKeys.contains(table))
                continue;
            query += QStringLiteral(" WHERE ") + quotedIdentifier(target.keys.value(table)) + QStringLiteral(" > ?");
            params << facts.highestKeys.value(table);
        }
        const qint64 rows = odbc::firstValue(connection, query, params).toLongLong();
        if (rows > 0)
            lost.insert(table, rows);
    }
    return lost;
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
        {record.databaseName, record.file, odbc::dateTimeText(inPracticeTime(record.start)),
         odbc::dateTimeText(inPracticeTime(record.finish)),
         record.backupName, record.userName, record.sizeBytes});
    const odbc::Error failure = statement.lastError();
    statement.closeCursor();
    const bool committed = connection.finishImplicit(ok);
    if ((!ok || !committed) && error)
        *error = ok ? failureText(connection.lastError()) : failureText(failure);
    if (ok && committed)
        stepwatch::reached("backup-recorded");
    return ok && committed;
}

namespace {

BackupRecord backupRow(const odbc::Statement& statement)
{
    BackupRecord record;
    record.file = statement.getString(0);
    record.start = practiceTimeOf(odbc::dateTimeFromText(statement.getString(1)));
    record.finish = practiceTimeOf(odbc::dateTimeFromText(statement.getString(2)));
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

QList<BackupRecord> lastBackups(odbc::Connection& connection, const QString& databaseName, int limit, bool* ok)
{
    return readBackups(connection,
                       QStringLiteral("WHERE DatabaseName = ? ORDER BY BackupFinishDate DESC, BackupId DESC"),
                       {databaseName}, limit, ok);
}

QString serverWentAwayText(const QString& during, const QString& words)
{
    const QString log = writeProgramLog(QStringLiteral("server gone"), words);
    // A server never reached is not one that stopped in the middle.
    const QString what =
        pgServerUnreachable(words)
            ? restoretext::text("Ο server της βάσης δεδομένων δεν απάντησε (δεν λειτουργεί ή δεν δέχεται ακόμη "
                                "συνδέσεις) στην αρχή ",
                                "The database server did not answer (it is not running or takes no connections "
                                "yet) at the start of ")
            : restoretext::text("Ο server της βάσης δεδομένων σταμάτησε ή έκλεισε τη σύνδεση στη μέση ",
                                "The database server stopped or closed the connection in the middle of ");
    return what + during + restoretext::text(". Ό,τι απάντησε ο server γράφτηκε στο ", ". What the server answered is in ") +
           log + QLatin1Char('.');
}

QString restoreRunningText(const QString& workstation)
{
    return GLT({QStringLiteral("Η βάση δεδομένων επαναφέρεται από backup στον σταθμό ") + workstation +
                    QStringLiteral(". Ξεκινήστε το πρόγραμμα όταν τελειώσει η επαναφορά."),
                QStringLiteral("The database is being restored from a backup on the workstation ") + workstation +
                    QStringLiteral(". Start the program when the restore has ended."),
                QStringLiteral("Veritabanı ") + workstation +
                    QStringLiteral(" iş istasyonunda yedekten geri yükleniyor. Geri yükleme bitince programı "
                                   "başlatın.")});
}

QString restoreRefusalText(const QString& dataSource, const QList<QPair<QString, QString>>& login,
                           const QString& refusal)
{
    // The database's own limit (the server's limit of all its sessions says
    // "too many clients").
    if (!refusal.contains(QLatin1String("too many connections for database")))
        return {};
    // Seen from the server's own database, where a session takes none of
    // the practice's places.
    const QString database = OdbcInstaller::attribute(dataSource, QStringLiteral("Database")).trimmed();
    odbc::Connection probe;
    probe.markAsAnotherWorkstation();
    odbc::Attributes attributes = login;
    attributes << qMakePair(QStringLiteral("Database"), QStringLiteral("postgres"));
    QString running;
    if (probe.open(dataSource, attributes))
        running = odbc::firstValue(probe,
                                   QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE datname = ? "
                                                  "AND application_name LIKE ? ORDER BY backend_start LIMIT 1"),
                                   {database, QLatin1String(kRestoreSessionPrefix) + QLatin1Char('%')})
                      .toString()
                      .mid(int(qstrlen(kRestoreSessionPrefix)))
                      .trimmed();
    probe.close();
    if (!running.isEmpty())
        return restoreRunningText(running);
    return GLT({QStringLiteral("Η βάση δεδομένων δεν δέχεται τώρα άλλους σταθμούς: μια επαναφορά από backup τρέχει "
                               "σε άλλον σταθμό, ή διακόπηκε. Ξεκινήστε το πρόγραμμα όταν τελειώσει η επαναφορά· "
                               "αν διακόπηκε, ξεκινήστε το πρώτα σε σταθμό που συνδέεται με τον ρόλο του "
                               "ιδιοκτήτη της βάσης."),
                QStringLiteral("The database takes no other workstations now: a restore from a backup runs on "
                               "another workstation, or was cut off. Start the program when the restore has ended; "
                               "if it was cut off, start it first on a workstation that connects with the role that "
                               "owns the database."),
                QStringLiteral("Veritabanı şu anda başka iş istasyonu kabul etmiyor: başka bir iş istasyonunda "
                               "yedekten geri yükleme sürüyor ya da kesildi. Geri yükleme bitince programı başlatın; "
                               "kesildiyse önce veritabanının sahibi rolüyle bağlanan bir iş istasyonunda başlatın.")});
}
