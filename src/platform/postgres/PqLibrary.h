// libpq, loaded when the query tool or the administrator gate first talks to
// a PostgreSQL server itself (dlopen of libpq.so.5, which the PostgreSQL ODBC
// driver brings anyway): the program's own connections go through ODBC, but
// only the server's extended protocol sends a typed text as one prepared
// statement, which the server refuses to take as several, and only libpq
// tells that the server asked for a password it was not given. The types and
// constants are libpq's own.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <libpq-fe.h>

#include "platform/system/LoadedLibrary.h"

#define TOLVARIN_PQ_FUNCTIONS(F)                                                                   \
    F(PQcancel) F(PQclear) F(PQconnectdbParams) F(PQconnectionNeedsPassword)                       \
    F(PQconnectionUsedPassword) F(PQdescribePrepared) F(PQerrorMessage) F(PQexec) F(PQexecParams)  \
    F(PQfinish) F(PQfreeCancel) F(PQgetCancel) F(PQgetResult) F(PQgetvalue) F(PQntuples)           \
    F(PQprepare) F(PQresultErrorField) F(PQresultStatus) F(PQsendQueryParams)                      \
    F(PQsetSingleRowMode) F(PQstatus)

namespace pqapi {

struct Functions {
    TOLVARIN_PQ_FUNCTIONS(LOADED_LIBRARY_POINTER)
};

const Functions* load();
const Functions& fn();
QString loadError();

// libpq's keyword and value options of a connection, in order; an empty
// value is left out (libpq's own default then).
using Options = QList<QPair<const char*, QString>>;
// Connects with them and the further options given by name
// (PQconnectdbParams), once load() succeeded; null only when out of memory.
PGconn* connect(const Options& options, const QList<QPair<QString, QString>>& further = {});

} // namespace pqapi
