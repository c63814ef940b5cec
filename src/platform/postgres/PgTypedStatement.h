// A statement an administrator typed, compiled or run on a PostgreSQL session
// of its own, opened for it and closed after it:
// - the text goes as one prepared statement of the extended protocol, which
//   the server refuses to take as several: no "; COMMIT; DELETE ..." can
//   follow, however it is quoted;
// - run read-only, it is in a read-only transaction of a read-only session,
//   rolled back; whatever it leaves in its session (advisory locks,
//   settings) ends with the session;
// - a statement that calls a function acting on other sessions or on the
//   server, outliving the statement, writing outside the database's tables or
//   running SQL of its own (a text it is given, or the views it finds in a
//   schema) is not sent at all
//   (pgFunctionRefusedInReadOnly); one that calls, itself or through a view
//   (views within views) or a row policy, any function that the server does
//   not mark read-only (volatile: pg_terminate_backend, set_config, lo_...,
//   the server's own as much as any other) or any function outside the
//   server's own catalogue (one the server was not made with, wherever it
//   is: a superuser may make one in pg_catalog), which may act beyond its
//   transaction (on other sessions, dblink, COPY ... TO PROGRAM inside it),
//   is not run read-only, nor one whose views call one of the functions
//   that run SQL of their own, which the server marks no more than STABLE
//   (schema_to_xml and database_to_xml run every view of the schema,
//   table_to_xml the view it is given): the caller hears which, and may run
//   it as a writing statement;
// - run to be committed (a writing statement the user agreed to), it runs in
//   a session that may write, committed when it succeeds.
// The session logs in as the program's connection does (its server, database,
// role and wire, the password typed at the administrator gate or ~/.pgpass)
// and takes its search path. A CancelHandle stops it on the server (PQcancel).
#pragma once

#include <QString>
#include <QStringList>

#include "platform/odbc/OdbcError.h"
#include "platform/process/PgDump.h"

class CancelHandle;

// The first such function `statement` names, anywhere in its text (quoted or
// in a comment too, so no misread quote can hide one); empty when none. A
// name written with Unicode escapes (U&"...") counts as one.
QString pgFunctionRefusedInReadOnly(const QString& statement);

// Where the session goes: the program's server, database, login and wire,
// and its search path.
struct PgTypedSession {
    PgDumpTarget target;
    QString searchPath;
};

struct PgTypedRun {
    odbc::Error error; // the server's, when it failed; empty when it ran
    // Read-only: the functions it would call that the server does not mark
    // read-only or that are outside its catalogue (schema.name), or why those
    // could not be found out; the statement did not run when either is set.
    QStringList functionsThatMayAct;
    QString functionsNotKnown;
};

// Parses and describes the statement; runs nothing. An empty error when it compiles.
odbc::Error pgCompileStatement(const PgTypedSession& where, const QString& statement, CancelHandle& cancel);

// Runs the statement read-only (its rows are read and dropped), unless it
// calls a function that may act beyond reading (see PgTypedRun).
// `ownFunctions`: the program's own (regprocedure texts such as
// "public.greek_upper(text)"), which count as the server's.
PgTypedRun pgRunReadOnly(const PgTypedSession& where, const QString& statement, const QStringList& ownFunctions,
                         CancelHandle& cancel);

// Runs the statement in a session that may write, committed when it succeeds.
odbc::Error pgRunAndCommit(const PgTypedSession& where, const QString& statement, CancelHandle& cancel);
