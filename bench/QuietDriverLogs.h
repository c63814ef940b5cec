// The driver logs off for a benchmark program, as the program's own start-up
// has them: Debian's driver list switches psqlODBC's communication log on, and
// every connection would otherwise leave a log file in /tmp. Declared in
// main() before the first connection is opened; the program's connection is
// closed before the copy of the driver list goes, since the driver reads
// that list again when it disconnects.
#pragma once

#include <QTemporaryDir>

#include "platform/odbc/DriverLogs.h"
#include "sql/SqlConnection.h"

struct QuietDriverLogs {
    QTemporaryDir folder; // the quiet copy of the driver list, for this run
    QuietDriverLogs() { odbc::switchOffDriverLogs(folder.path()); }
    ~QuietDriverLogs() { dropAppSqlConnection(); }
    QuietDriverLogs(const QuietDriverLogs&) = delete;
    QuietDriverLogs& operator=(const QuietDriverLogs&) = delete;
};
