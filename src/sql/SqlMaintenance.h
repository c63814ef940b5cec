// The maintenance side of the dialect: checking the database, rebuilding its
// indexes, refreshing the optimiser's statistics, the file facts of the
// database information, restoring a backup, and the program's own record of
// its backups (table BackupSet). Chosen from the connection's dialect like
// SqlDialect; callers never branch on the server.
#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "sql/BackupInspection.h"

namespace odbc {
class Connection;
}

struct IntegrityReport {
    bool healthy = false;  // the check ran and found nothing wrong
    QStringList findings;  // what is wrong (or why the check could not run)
    QString note;          // what the check could not look at on this server
};

// One file of the database as the information dialog shows it (sizes in bytes;
// maxBytes 0 means unlimited; growth in percent when growthPercent).
struct DatabaseFileInfo {
    bool primary = false; // the data file; the others are log files
    QString path;
    qint64 sizeBytes = 0;
    qint64 maxBytes = 0;
    double growth = 0;
};

// A backup in the program's history (table BackupSet); the times are the
// practice's clock's, as they are stored.
struct BackupRecord {
    QString file;
    QDateTime start;
    QDateTime finish;
    QString databaseName;
    QString backupName;
    QString userName;
    qint64 sizeBytes = 0;
};

// Where a restore goes: read from the open connection before it is closed.
struct RestoreTarget {
    QString dataSource;
    QString user;
    QString schema;   // PostgreSQL: the schema the connection works in
    QString file;     // SQLite: the database file the connection has open
    QString password; // empty: ~/.pgpass or peer authentication
    QStringList tables; // the tables the database has now (lower case)
    // The integer key of each table that has one (lower case), by which the
    // rows written after a backup are told apart.
    QMap<QString, QString> keys;
    // SQLite: the numbers AUTOINCREMENT has handed out, by table.
    QMap<QString, qint64> handedOut;
    // What the restore's own sessions are called on the server.
    QString sessionName;
    // The server's ids of this workstation's sessions, which stay connected
    // through a restore (PostgreSQL).
    QList<qint64> ownSessions;
    // The history of backups as it stands: the restored database holds it
    // too, with the copy the restore keeps of the database it replaces
    // (`keptRecord`: its name, user and database; the restore gives the
    // file, times and size).
    QList<BackupRecord> history;
    BackupRecord keptRecord;
};

// A session of another workstation on the practice's database.
struct DatabaseSession {
    qint64 id = 0;
    QString workstation; // the name its program gave the session
    QString address;     // where it connects from; empty on the server's own computer
    QDateTime since;
    bool inTransaction = false;
};

// What a start finds of a restore of the practice's database on the server
// (an embedded database's restore leaves its traces beside the file).
struct RestoreMarker {
    bool present = false;  // a restore's marker is there
    QString runningOn;     // the workstation whose restore runs now; empty: it was cut off
    bool replaced = false; // cut off after its COMMIT: the database is the backup
    QString keptCopy;      // then the copy of the database as it was before
    bool letIn = false;    // a cut-off restore's marker was cleared: the workstations come in again
    QString owner;         // the role that may clear it, when this one may not
};

// A restore under way from before its summary to its end: no session but
// this workstation's and the restore's own comes onto the database
// meanwhile. Its end ends what it holds (on PostgreSQL: psql, whose
// transaction rolls back unless restore() committed it).
class RestoreHold {
public:
    virtual ~RestoreHold() = default;
    // Puts the database back to the inspected backup `file`, keeping the
    // database it replaces as a dated copy (its path in `keptCopy`) that no
    // later restore removes, and the history of backups with it. SQLite: the
    // caller has closed every connection; the backup takes the file's place
    // by one rename. PostgreSQL: a dump of the schema as it is, then the
    // backup restored in one transaction (the tables the backup lacks
    // dropped in it). False with the reason; the database is then as it was.
    virtual bool restore(const QString& file, const BackupFacts& facts, int timeoutMs, QString* keptCopy,
                         QString* reason) = 0;
};
RestoreTarget restoreTargetOf(odbc::Connection& connection, const QString& password = {});


class SqlMaintenance {
public:
    virtual ~SqlMaintenance() = default;
    static const SqlMaintenance& forConnection(const odbc::Connection& connection);

    // The base tables of the connection's own schema, in name order.
    virtual QStringList tables(odbc::Connection& connection) const = 0;
    // SQLite: PRAGMA integrity_check. PostgreSQL: every table read through and,
    // where the amcheck extension is installed, every B-tree index verified.
    virtual IntegrityReport checkIntegrity(odbc::Connection& connection) const = 0;
    // Rebuilds every index; false with the server's message on the first failure.
    virtual bool reindex(odbc::Connection& connection, QString* error) const = 0;
    // What the check and the rebuild run, as their links name them ("PRAGMA
    // integrity_check", "REINDEX").
    virtual QString checkName() const = 0;
    virtual QString reindexName() const = 0;
    // Refreshes the optimiser statistics of every table; false with the message.
    virtual bool analyze(odbc::Connection& connection, QString* error) const = 0;
    // The database's files (data file first).
    virtual QList<DatabaseFileInfo> files(odbc::Connection& connection) const = 0;
    // The folder a backup is opened in before a restore: beside an embedded
    // database (so it takes the database's place by a rename), else the
    // per-user temporary folder.
    virtual QString restoreStagingFolder(const RestoreTarget& target) const = 0;
    // Shows that `file` is a backup of this program's database: readable and
    // sound, with every table and column the program's scripts give its
    // level, a level not above the program's (sql/BackupInspection.h). False
    // with the reason.
    virtual bool inspectBackup(const RestoreTarget& target, const QString& file, int timeoutMs, BackupFacts* facts,
                               QString* reason) const = 0;
    // Whether every connection to the database must be closed for a restore.
    virtual bool restoreNeedsExclusiveAccess() const = 0;
    // Why a restore of a backup at `level` must not begin: objects that are
    // not the program's depend on the tables and functions it replaces and
    // would go with them (PostgreSQL: a view, a foreign key, a default of
    // any schema), named with the statements their owner may run to take
    // them away first. Empty when nothing is in the way (an embedded
    // database is replaced whole, its copy kept whole).
    virtual QString objectsInTheWay(odbc::Connection& connection, const RestoreTarget& target, int level) const = 0;
    // The sessions on the practice's database other than `own` (the
    // program's connections); none where the database is a file (SQLite).
    virtual QList<DatabaseSession> otherSessions(odbc::Connection& connection,
                                                 const QList<odbc::Connection*>& own) const = 0;
    // Before a restore's summary: from here to the restore's end no other
    // session comes onto the database (PostgreSQL: its connection limit
    // brought down to the sessions of this workstation and the restore's
    // own, the limit before kept in a marker that a later start-up finds
    // after a crash; nothing is written meanwhile but by this restore). Null,
    // with every limit as it was, when another session is there (listed in
    // `others`) or the hold could not be set (`reason`). `folder`: a private
    // folder where the hold may make its pipes.
    virtual std::unique_ptr<RestoreHold> holdOffNewSessions(odbc::Connection& connection,
                                                            const RestoreTarget& target,
                                                            const QList<odbc::Connection*>& own,
                                                            const QString& folder, int timeoutMs,
                                                            QList<DatabaseSession>* others,
                                                            QString* reason) const = 0;
    // Lets sessions in again as before; run after every restore, whatever
    // its end, and by the start-up when a restore was cut off. False with
    // the reason when the limit could not be put back.
    virtual bool letSessionsIn(odbc::Connection& connection, QString* reason) const = 0;
    // What a start finds of a restore: one running on another workstation,
    // or one cut off, whose marker is then cleared (letSessionsIn) where the
    // connection's role may.
    virtual RestoreMarker restoreMarker(odbc::Connection& connection) const = 0;
};

// The server's ids of these connections' sessions (none on SQLite).
QList<qint64> sessionIdsOf(const QList<odbc::Connection*>& connections);

// The rows that a restore of a backup with `facts` takes away, by table: the
// rows written after the backup (a key above its highest) and every row of a
// table the backup lacks. Tables that lose nothing are not listed.
QMap<QString, qint64> rowsNewerThanBackup(odbc::Connection& connection, const RestoreTarget& target,
                                          const BackupFacts& facts);

// The patients of the database now; -1 when they could not be counted.
qint64 patientCount(odbc::Connection& connection);

// Table names from the catalogue in the form a statement takes them.
QString quotedIdentifier(const QString& name);

// The program's record of its backups (table BackupSet).
bool recordBackup(odbc::Connection& connection, const BackupRecord& record, QString* error);
// Every recorded backup, oldest first.
QList<BackupRecord> backupHistory(odbc::Connection& connection, bool* ok = nullptr);
// The newest `limit` backups of a database, newest first.
QList<BackupRecord> lastBackups(odbc::Connection& connection, const QString& databaseName, int limit,
                                bool* ok = nullptr);

// What the user reads when the server went away in the middle of a backup
// or restore (`during`: "of the backup", ...); `words`, the server's or the
// tool's, go to the log.
QString serverWentAwayText(const QString& during, const QString& words);

// The start-up's message for a workstation that a restore holds off.
QString restoreRunningText(const QString& workstation);
// What a workstation whose log-in the server refused is told when the
// refusal ("too many connections for database") is a restore's hold: the
// workstation whose restore runs, or that one was cut off and a workstation
// of the owner's role clears it. Empty for any other refusal.
QString restoreRefusalText(const QString& dataSource, const QList<QPair<QString, QString>>& login,
                           const QString& refusal);
