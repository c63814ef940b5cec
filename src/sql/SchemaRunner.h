// Brings a database to the program's schema level with the versioned scripts
// of its dialect (resources/schema/<dialect>/NNNN.sql). Each missing level
// runs in its own transaction and ends by recording its number in the
// `Version` table's Build, so a failed level leaves the one before it intact.
#pragma once

#include <QString>

#include "platform/odbc/OdbcError.h"

namespace odbc {
class Connection;
}

struct SchemaUpgrade {
    bool ok = false;
    int fromLevel = 0;
    int toLevel = 0;
    QString failedStatement; // empty when nothing failed
    odbc::Error error;
};

// The level recorded in the database; 0 for a database without `Version`,
// -1 when the table is there but could not be read (`error` says why, e.g. a
// role without the right to read it): never taken for an empty database.
int schemaLevel(odbc::Connection& connection, odbc::Error* error = nullptr);
// The level this program's scripts reach on the connection's server.
int programSchemaLevel(odbc::Connection& connection);
// Runs every script above the database's level. A database at a level above the
// program's is left alone (a newer program upgraded it) and counts as ok.
SchemaUpgrade upgradeSchema(odbc::Connection& connection);

// Inserts the row (`values`, SQL text of the program's own constants, into
// `columns`) when `table` has no row at all. Workstations starting together
// take turns, so the row is made once. False with the diagnostics in `error`.
bool insertWhenTableEmpty(odbc::Connection& connection, const QString& table,
                          const QString& columns, const QString& values,
                          odbc::Error* error = nullptr);
