// Taking the server's next key of a table before its row is written, for a
// record that is typed first and inserted (with that key) only when it is saved.
#pragma once

#include <QString>

namespace odbc {
class Connection;
}

// The key taken, or 0 after the failure was reported. Names are the program's
// own constants. Runs and commits its own transaction on the connection (the
// application connection by default).
qint64 VELTOSQLRESERVEKEY(const QString& table, const QString& keyColumn, odbc::Connection* connection = nullptr);
