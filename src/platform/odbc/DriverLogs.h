// The driver logs off for this process.
//
// Debian's driver list (odbcinst.ini) switches the PostgreSQL driver's
// communication log on (CommLog=1), and the driver then leaves a
// psqlodbc_<program>_<user><pid>.log in /tmp. A data source's own CommLog=0
// keeps the log quiet only while its connection is open: the driver writes the
// disconnect at the driver list's level. So the process gets a copy of the
// system's driver list with the logs off, and the driver manager reads that
// copy (ODBCSYSINI); the system's data sources stay reachable through a link.
#pragma once

#include <QString>

namespace odbc {

// The driver list with every CommLog and Debug value set to 0; every other
// line as it stands.
QString quietDriverList(const QString& odbcinstIni);

// Points the driver manager at a copy of the system's driver list, written in
// `folder` (made 0700), when that list switches a driver log on. Must run
// before the first ODBC call. False when nothing was changed: no log was on,
// the copy could not be made, or the list is past 1 MiB (the system's list is
// then used as it is).
bool switchOffDriverLogs(const QString& folder);

} // namespace odbc
