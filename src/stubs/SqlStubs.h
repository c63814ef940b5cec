// Stand-ins for the SQL layer until it is merged: the start-up calls these.
// The stub connection always succeeds and the stub statements do nothing.
#pragma once

#include <QString>

#include "sql/SqlQueries.h"

class APP;

// Opens and checks the database at start-up; false ends the start-up.
bool VELTOSQLCONNECTATSTART(APP* app, const QString& extra);
// Checks (and creates) the ODBC data source; false ends the start-up.
bool VELTOODBCCHECK();
