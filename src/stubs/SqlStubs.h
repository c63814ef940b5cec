// Stand-ins for the SQL layer until it is merged: the start-up calls these.
// The stub connection always succeeds and the stub statements do nothing.
#pragma once

#include <QString>

// The single number a query gives (0 here: an empty table).
qint64 VELTOSQLSELECTEXPRLONG(const QString& statement);
// Runs one statement; true on success.
bool VELTOSQLSTATEMENT(const QString& statement);
