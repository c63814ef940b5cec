// A statement an administrator typed, compiled or run on an SQLite connection
// of its own. Compiled or run to read, the file is opened read-only through
// SQLite (SQLITE_OPEN_READONLY), so no statement on it can change the
// database or write any file; run as a writing statement the user agreed to,
// it is opened to write and the statement is committed when it succeeds.
// Either way it has only SQLite's own functions (none of the ODBC driver's,
// some of which write files) and the program's greek_upper, no ATTACH, and
// takes exactly one statement. The live database is opened only through
// SQLite: the program's own locks on it stay. A CancelHandle stops a running
// statement (sqlite3_interrupt).
#pragma once

#include <QString>

#include "platform/odbc/OdbcError.h"

class CancelHandle;

enum class SqliteTypedRefusal {
    None,
    SeveralStatements, // more than one statement in the text
    Writes,            // a statement that would write (only when it is to run read-only)
};

enum class SqliteTypedMode { Compile, ReadOnly, Write };

// `database`: the database file; `extension`: the greek_upper extension to
// load, or empty. Compiles the statement and, unless only compiling, steps
// through it (its rows are read and dropped). An empty error when it compiled
// or ran and nothing was refused.
odbc::Error sqliteTypedStatement(const QString& database, const QString& extension, const QString& statement,
                                 SqliteTypedMode mode, CancelHandle& cancel, SqliteTypedRefusal* refusal);
