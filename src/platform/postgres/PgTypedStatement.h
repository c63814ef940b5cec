// A statement an administrator typed, compiled or run on a PostgreSQL session
// of its own, opened for it and closed after it:
// - the text goes as one prepared statement of the extended protocol, which
//   the server refuses to take as several: no "; COMMIT; DELETE ..." can
//   follow, however it is quoted;
// - run, it is in a read-only transaction of a read-only session, rolled
//   back; whatever it leaves in its session (advisory locks, settings) ends
//   with the session;
// - a statement that calls a function acting on other sessions or on the
//   server, outliving the statement, writing outside the database's tables or
//   running SQL text of its own is not sent at all
//   (pgFunctionRefusedInReadOnly).
// The session logs in as the program's connection does (its server, database,
// role, the password typed at the administrator gate or ~/.pgpass) and takes
// its search path.
#pragma once

#include <QString>

#include "platform/odbc/OdbcError.h"
#include "platform/process/PgDump.h"

// The first such function `statement` names, anywhere in its text (quoted or
// in a comment too, so no misread quote can hide one); empty when none. A
// name written with Unicode escapes (U&"...") counts as one.
QString pgFunctionRefusedInReadOnly(const QString& statement);

// Parses and describes the statement; runs nothing. An empty error when it compiles.
odbc::Error pgCompileStatement(const PgDumpTarget& target, const QString& searchPath, const QString& statement);

// Runs the statement read-only (its rows are read and dropped). An empty error when it ran.
odbc::Error pgRunReadOnly(const PgDumpTarget& target, const QString& searchPath, const QString& statement);
