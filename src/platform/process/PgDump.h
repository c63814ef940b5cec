// A PostgreSQL database copied with pg_dump into a file of its custom format,
// and such a file read back or restored with pg_restore (through psql, so the
// restore runs in one transaction with the program's own statements first).
// Every tool starts from an argument list, never through a shell. A password
// never goes on a command line or into a file: the tools read it from their
// environment (PGPASSWORD), else ~/.pgpass. Each tool ends with the program
// (the kernel stops it when the program dies) and never prompts. The waits
// are bounded and keep the windows painted.
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct PgDumpTarget {
    QString host;     // empty: the default (local socket)
    QString port;     // empty: the default port
    QString database; // required
    QString user;     // empty: the account's own login
    QString schema;   // empty: the whole database; else only that schema
    QString password; // empty: ~/.pgpass (or peer authentication)
    QString sessionName; // the tool's session name on the server (application_name)
    // Server settings the tool's session starts with ("name=value"), whatever
    // the database or the role sets for sessions that come in.
    QStringList settings;
    // Further libpq options (keyword, value): how the session guards its
    // wire (sslmode, channel_binding, sslrootcert). None: libpq's defaults.
    QList<QPair<QString, QString>> wire;
};

// A libpq connection option's value in single quotes ("\" and "'" escaped), so
// a value holding blanks, "=", ";" or quotes stays one value.
QString pgConnectionValue(const QString& value);

// Dumps the target into `file` (an existing empty file is overwritten).
// `snapshot`, when given, is a snapshot another session exported: the dump
// shows the database as that session sees it. Empty on success, else why
// not (pg_dump's own message where it gave one).
QString runPgDump(const PgDumpTarget& target, const QString& file, int timeoutMs, const QString& snapshot = {});

// The program's own statements around a restore.
struct PgRestoreSteps {
    QStringList once;   // each committed on its own as soon as the session is there
    QStringList locked; // first in the restore's transaction: its locks, what it notes
    QStringList before; // in it, before the dump's script
    QStringList after;  // in it, after the script
};

// What a restore takes of a dump: the rows of the tables named (lower case,
// each with the columns its rows may fill) in `schema`, and the values of the
// sequences of that schema. Nothing else the dump holds reaches the server:
// no statement of the dump is run, its rows go in under COPY statements of
// this program's own, each row as data.
struct PgDumpData {
    QString schema;
    QMap<QString, QSet<QString>> tables;
};

// A restore of a custom-format dump in one transaction through psql, held
// in steps the program moves on: open() connects and runs `once`, each
// statement committed on its own; psql then waits outside any transaction,
// holding nothing but its place, until lock() begins the transaction and
// runs `locked`; it waits again until restore() runs `before` (where the
// program makes the tables the rows go into), the dump's data as
// PgDumpData takes it, `after` and the COMMIT. psql
// waits at named pipes made for the while in the folder given to open(); at
// the last one, before the script's end is committed, until pg_restore has
// read the dump to its end, so a dump that breaks off half-way is never
// committed. psql goes past a pipe only when this object tells it to: a
// failure anywhere, the object's end, or this program's, before restore()
// finished leaves the database as it was (what `once` did aside). What the
// statements print on lines of their own as "tolvarin-<name>:<value>" is
// kept (printed()).
class PgRestoreSession {
public:
    explicit PgRestoreSession(const PgDumpTarget& target);
    ~PgRestoreSession();
    PgRestoreSession(const PgRestoreSession&) = delete;
    PgRestoreSession& operator=(const PgRestoreSession&) = delete;

    // Empty once psql waits after `once`, else why not (psql's message).
    QString open(const QString& folder, const QStringList& once, const QStringList& locked, int timeoutMs);
    // Empty once psql waits after `locked`, else why not.
    QString lock(int timeoutMs);
    // Empty once the restore of `file`'s data is committed, else why not.
    QString restore(const QString& file, const PgDumpData& data, const QStringList& before, const QStringList& after,
                    int timeoutMs);
    // The first value psql printed as "tolvarin-<name>:<value>".
    QString printed(const QString& name) const;
    // Whether psql (and with it its session) still runs.
    bool running() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m;
};

// Restores a custom-format dump's data into the target in one transaction,
// the steps of PgRestoreSession run one after the other.
QString runPgRestore(const PgDumpTarget& target, const QString& file, const PgDumpData& data,
                     const PgRestoreSteps& steps, int timeoutMs);

// Reads a custom-format dump through as the SQL script it restores, line by
// line (no server is involved). Empty when the whole file was read; else why
// not (a damaged or truncated dump fails here).
QString readPgDump(const QString& file, const std::function<void(const QByteArray& line)>& onLine, int timeoutMs);
