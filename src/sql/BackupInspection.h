// What a backup holds, read before it may replace the practice's database,
// and whether it is this program's: sound, of a level the program knows, with
// the program's own schema at that level and nothing else of its making.
// SqlMaintenance::inspectBackup calls these for its server.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class SqlMaintenance;
struct RestoreTarget;

// What a backup holds, read before it may replace anything.
struct BackupFacts {
    int level = 0;                     // the schema level in its Version table
    qint64 patients = -1;              // the rows of Asthen
    QStringList tables;                // its tables that the restore takes (lower case)
    QMap<QString, qint64> highestKeys; // of the tables with a key (RestoreTarget::keys)
    // What the backup defines that the program does not make, which the
    // restore leaves behind (PostgreSQL: only the program's tables' rows are
    // taken), as the summary names it; SQLite refuses such a backup.
    QStringList leftBehind;
    QString schema; // PostgreSQL: the schema the dump names (empty: none)
    // The staged file as it was inspected: a file changed since is not
    // restored. Its digest is read once; what shows a change later is the
    // file's identity, which no write leaves as it was (the kernel sets the
    // change time of every write and every change of its times).
    qint64 bytes = -1;
    QByteArray digest;    // SHA-256
    QByteArray identity;  // device, inode, size, modification and change times
};
// The size, digest and identity of the staged backup, into `facts`; false
// when it cannot be read.
bool fingerprintBackup(const QString& file, BackupFacts* facts);
// Whether the staged backup is still the file `facts` was taken from.
bool stillAsFingerprinted(const QString& file, const BackupFacts& facts);
// Fingerprints the staged backup and inspects it for its server
// (SqlMaintenance::inspectBackup), its digest read on a thread of its own
// meanwhile (both only read it). False with the reason.
bool fingerprintAndInspect(const SqlMaintenance& maintenance, const RestoreTarget& target, const QString& file,
                           int timeoutMs, BackupFacts* facts, QString* reason);

// Judges what a backup holds against the program's scripts of the dialect:
// its level set, not above the program's, every table and column of that
// level there and no column the program's tables lack. False with the reason
// in the user's language.
bool judgeBackup(const QString& dialectFolder, int level, const QMap<QString, QSet<QString>>& shape,
                 QString* reason);

// An embedded database's backup: the file's header, its objects against the
// program's own at its level (before anything of the file runs: a trigger,
// view or any other object the program does not make, or one of its objects
// defined otherwise, refuses it, named), then SQLite's integrity check, its
// tables, columns, level and patients.
bool inspectSqliteBackup(const RestoreTarget& target, const QString& file, BackupFacts* facts,
                         QString* reason);
// A server's backup (pg_dump's custom format), read through by pg_restore as
// a script without a server: its tables, columns, level, rows and what it
// defines besides (`leftBehind`); one schema, the practice's.
bool inspectPostgresBackup(const RestoreTarget& target, const QString& file, int timeoutMs,
                           BackupFacts* facts, QString* reason);
