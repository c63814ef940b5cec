// How a database file that nothing may write is opened (a staged backup while
// it is checked): read-only and immutable. SQLite then takes no lock, makes
// no journal, log or shared-memory file beside it, applies no journal or log
// found beside it and changes no byte of it, whatever its header's journal
// mode and whatever mode a connection asks for (the ODBC driver asks for
// WAL, which would rewrite the header of a file in rollback-journal mode).
// A file that is not there is not made.
#pragma once

#include <QString>

// The file's URI, its path percent-encoded: for sqlite3_open_v2 with
// SQLITE_OPEN_URI, or as the ODBC driver's Database (which opens URIs).
QString sqliteReadOnlyUri(const QString& file);
