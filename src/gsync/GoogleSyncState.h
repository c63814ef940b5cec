// What the service windows share for the whole run of the program: the
// synchronisation connection (a second connection on the application's data
// source, on which the engine's agenda statements run) and the ends of the
// running user's last completed runs, which the conflict rule reads.
#pragma once

#include <QString>

#include "gsync/GoogleSyncStamps.h"

namespace odbc {
class Connection;
}

namespace googlesync {

// The synchronisation connection; null when none is open.
odbc::Connection* syncConnection();
// Opens it on the application's data source and login; false after the message
// that the synchronisation cannot start (the connection object stays).
bool CREATEGOOGLESYNCSQLCONN();
// Opens it again (before each user's run); false after the message.
bool reopenSyncConnection();
void dropSyncConnection();

// The last completed run values of the user about to run.
LastRuns& lastRuns();
bool GETUSERLASTDATESANDTIMES(qint64 userId);

} // namespace googlesync
