// The first row of a table that must hold one (the practice's first doctor),
// made once however many workstations start together.
#pragma once

#include <QString>

#include "platform/odbc/OdbcError.h"

namespace odbc {
class Connection;
}

// Inserts the row (`values`, SQL text of the program's own constants, into
// `columns`) when `table` has no row at all. Workstations starting together
// take turns, so the row is made once. False with the diagnostics in `error`.
bool insertWhenTableEmpty(odbc::Connection& connection, const QString& table,
                          const QString& columns, const QString& values,
                          odbc::Error* error = nullptr);
