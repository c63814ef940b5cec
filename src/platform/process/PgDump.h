// A PostgreSQL database copied with pg_dump into a file of its custom format,
// and such a file restored with pg_restore. Both are started from an argument
// list, never through a shell; a password never goes on the command line:
// when the target carries one it is written to a private (0600) password file
// in the per-user temporary folder, named to the tool by PGPASSFILE and
// removed afterwards; otherwise the tool reads ~/.pgpass itself. Neither tool
// ever prompts. The wait is bounded and keeps the windows painted.
#pragma once

#include <QString>

struct PgDumpTarget {
    QString host;     // empty: the default (local socket)
    QString port;     // empty: the default port
    QString database; // required
    QString user;     // empty: the account's own login
    QString schema;   // empty: the whole database; else only that schema
    QString password; // empty: ~/.pgpass (or peer authentication)
};

// A libpq connection option's value in single quotes ("\" and "'" escaped), so
// a value holding blanks, "=", ";" or quotes stays one value.
QString pgConnectionValue(const QString& value);

// Dumps the target into `file` (an existing empty file is overwritten).
// Empty on success, else why not (pg_dump's own message where it gave one).
QString runPgDump(const PgDumpTarget& target, const QString& file, int timeoutMs);

// Restores a custom-format dump into the target, dropping the objects it
// holds first (--clean --if-exists); owners and privileges stay the target's.
// Runs in one transaction, so a failed restore leaves the database as it was.
QString runPgRestore(const PgDumpTarget& target, const QString& file, int timeoutMs);
