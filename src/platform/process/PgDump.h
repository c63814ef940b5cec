// A PostgreSQL database copied with pg_dump into a file of its custom format,
// and such a file read back or restored with pg_restore (through psql, so the
// restore runs in one transaction with the program's own statements first).
// Every tool starts from an argument list, never through a shell. A password
// never goes on a command line or into a file: the tools read it from their
// environment (PGPASSWORD), else ~/.pgpass. Each tool ends with the program
// (the kernel stops it when the program dies) and never prompts. The waits
// are bounded and keep the windows painted.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct PgDumpTarget {
    QString host;     // empty: the default (local socket)
    QString port;     // empty: the default port
    QString database; // required
    QString user;     // empty: the account's own login
    QString schema;   // empty: the whole database; else only that schema
    QString password; // empty: ~/.pgpass (or peer authentication)
    QString sessionName; // the tool's session name on the server (application_name)
};

// A libpq connection option's value in single quotes ("\" and "'" escaped), so
// a value holding blanks, "=", ";" or quotes stays one value.
QString pgConnectionValue(const QString& value);

// Dumps the target into `file` (an existing empty file is overwritten).
// Empty on success, else why not (pg_dump's own message where it gave one).
QString runPgDump(const PgDumpTarget& target, const QString& file, int timeoutMs);

// The program's own statements around a restore.
struct PgRestoreSteps {
    QStringList once;   // each committed on its own as soon as the session is there
    QStringList before; // in the restore's transaction, before the dump's script
    QStringList after;  // in it, after the script
};

// Restores a custom-format dump into the target in one transaction: first
// `steps.before`, then the dump, whose objects are dropped and made again as
// the restoring role's, without the dump's owners and privileges, then
// `steps.after`. A failure anywhere leaves the database as it was (what
// `steps.once` did aside), a dump that cannot be read to its end included.
// psql waits, before its COMMIT, at a named pipe made for the while beside
// the dump, until pg_restore has read the dump to its end.
QString runPgRestore(const PgDumpTarget& target, const QString& file, const PgRestoreSteps& steps, int timeoutMs);

// Reads a custom-format dump through as the SQL script it restores, line by
// line (no server is involved). Empty when the whole file was read; else why
// not (a damaged or truncated dump fails here).
QString readPgDump(const QString& file, const std::function<void(const QByteArray& line)>& onLine, int timeoutMs);
