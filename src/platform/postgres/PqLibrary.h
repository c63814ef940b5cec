// libpq, loaded when the query tool first talks to a PostgreSQL server itself
// (dlopen of libpq.so.5, which the PostgreSQL ODBC driver brings anyway): the
// program's own connections go through ODBC, but only the server's extended
// protocol sends a typed text as one prepared statement, which the server
// refuses to take as several. The types and constants are libpq's own.
#pragma once

#include <libpq-fe.h>

#include "platform/system/LoadedLibrary.h"

#define TOLVARIN_PQ_FUNCTIONS(F)                                                                   \
    F(PQclear) F(PQconnectdbParams) F(PQdescribePrepared) F(PQerrorMessage) F(PQexec)              \
    F(PQexecParams) F(PQfinish) F(PQgetResult) F(PQprepare) F(PQresultErrorField)                  \
    F(PQresultStatus) F(PQsendQueryParams) F(PQsetSingleRowMode) F(PQstatus)

namespace pqapi {

struct Functions {
    TOLVARIN_PQ_FUNCTIONS(LOADED_LIBRARY_POINTER)
};

const Functions* load();
const Functions& fn();
QString loadError();

} // namespace pqapi
