// Diagnostics of a failed ODBC call: every record's SQL state, native error and
// message as SQLGetDiagRec gives them, plus the call's return code.
#pragma once

#include <QList>
#include <QString>
#include <sql.h>

namespace odbc {

struct Diagnostic {
    QString state;       // five-character SQL state, e.g. "42S02"
    int nativeError = 0; // the driver's or server's own error number
    QString message;
};

class Error {
public:
    Error() = default;
    // Reads every diagnostic record of the handle; `utf8` for a driver whose
    // texts come through the narrow calls (Connection::sendsUtf8Statements).
    static Error fromHandle(SQLSMALLINT handleType, SQLHANDLE handle, SQLRETURN returnCode, bool utf8 = false);
    // An error raised by this layer itself (no ODBC call failed).
    static Error local(const QString& state, const QString& message);

    bool isEmpty() const { return records.isEmpty(); }
    QString state() const;   // of the first record
    int nativeError() const; // of the first record
    QString message() const; // messages of every record, one per line
    // A state of class 08 (connection exception) or PostgreSQL's 57P01 (the server
    // terminated the session).
    bool isConnectionLost() const;

    SQLRETURN returnCode = SQL_SUCCESS;
    QList<Diagnostic> records;
};

bool isConnectionLostState(const QString& state);

} // namespace odbc
