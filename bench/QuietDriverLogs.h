// The driver logs off for a benchmark program, as the program's own start-up
// has them: Debian's driver list switches psqlODBC's communication log on, and
// every connection would otherwise leave a log file in /tmp. Declared in
// main() before the first connection is opened.
#pragma once

#include <QTemporaryDir>

#include "platform/odbc/DriverLogs.h"

struct QuietDriverLogs {
    QTemporaryDir folder; // the quiet copy of the driver list, for this run
    QuietDriverLogs() { odbc::switchOffDriverLogs(folder.path()); }
};
