// Ending a read: a select's rows are in memory once it reached its end, and the
// connection should hold no snapshot (PostgreSQL) or shared lock (SQLite) while
// the program goes on. Inside a named transaction nothing is ended.
#pragma once

#include "sql/SqlSelect.h"

inline void closeSqlRead(SQLSelect& select)
{
    select.Close();
    if (select.connection())
        select.connection()->finishImplicit(true);
}
