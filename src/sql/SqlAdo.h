// The second connection of the run (the "ADO" connection): another ODBC
// connection on the same data source and login as the application connection,
// with its own small statement functions. Work done here is committed at once.
#pragma once

#include <QString>

#include "platform/odbc/OdbcConnection.h"

class ApplicationControl;

// The second connection, or null when none is open.
odbc::Connection* appAdoConnection();
void dropAppAdoConnection();

// Opens it; false after its message and the quit path.
bool VELTOSQLADOCONNECT(ApplicationControl* app);
// The version of the second connection's components (the driver manager's)
// against the minimum "2.8"; false after its message and the quit path.
bool VELTOSQLADOCHECKVERSION(ApplicationControl* app);
// True when the statement ran and changed at least one row.
bool VELTOSQLADOSTATEMENT(const QString& statement);
// The first column of the first row; 0 / the empty text when there is none or
// the select failed (a failure is reported).
qint64 VELTOSQLADOSELECTLONG(const QString& select);
QString VELTOSQLADOSELECTSTRING(const QString& select);
