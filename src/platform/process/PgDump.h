// A PostgreSQL database copied with pg_dump into a file of its custom format.
// pg_dump is started from an argument list, never through a shell; no password
// is ever passed: pg_dump reads ~/.pgpass (or PGPASSFILE) itself and never
// prompts. The wait is bounded and keeps the windows painted.
#pragma once

#include <QString>

struct PgDumpTarget {
    QString host;     // empty: pg_dump's default (local socket)
    QString port;     // empty: the default port
    QString database; // required
    QString user;     // empty: the account's own login
    QString schema;   // empty: the whole database; else only that schema
};

// Dumps the target into `file` (an existing empty file is overwritten).
// Empty on success, else why not (pg_dump's own message where it gave one).
QString runPgDump(const PgDumpTarget& target, const QString& file, int timeoutMs);
