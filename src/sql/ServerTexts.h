// What the user is told about the database server in use, in that server's
// own terms: the embedded database is a file on this computer's disk, a
// PostgreSQL server a computer of its own with its administrator. The
// dialects (SqlDialect.h) hand these out; nothing else picks them by server.
#pragma once

#include <QString>

namespace servertexts {

// A write refused because the disk is full: nothing of it was stored, and
// what to do so the next try saves without a restart.
QString sqliteDiskFull(const QString& databaseFile);
QString postgresDiskFull(const QString& server);

// The login may not write the practice's data, so the program cannot work
// in it: the server's reason and what to do.
QString sqliteWriteRefused(const QString& databaseFile, const QString& reason);
QString postgresWriteRefused(const QString& role, const QString& database, const QString& server,
                             const QString& reason);

} // namespace servertexts
