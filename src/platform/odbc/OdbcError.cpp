#include "platform/odbc/OdbcError.h"

#include <QStringList>
#include <sqlext.h>

namespace odbc {

Error Error::fromHandle(SQLSMALLINT handleType, SQLHANDLE handle, SQLRETURN returnCode)
{
    Error error;
    error.returnCode = returnCode;
    if (handle == SQL_NULL_HANDLE)
        return error;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR text[2048] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &native, text,
                                            SQLSMALLINT(std::size(text)), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        Diagnostic diag;
        diag.state = QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5);
        diag.nativeError = native;
        const int shown = qMin<int>(length, int(std::size(text)) - 1);
        // Each line without the indent servers give their hint lines (libpq: a
        // tab), so the message reads as plain lines wherever it is shown.
        const QString message = QString::fromUtf16(reinterpret_cast<const char16_t*>(text), shown);
        QStringList lines = message.trimmed().split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = line.trimmed();
        diag.message = lines.join(QLatin1Char('\n'));
        error.records << diag;
    }
    return error;
}

Error Error::local(const QString& state, const QString& message)
{
    Error error;
    error.returnCode = SQL_ERROR;
    error.records << Diagnostic{state, 0, message};
    return error;
}

QString Error::state() const
{
    return records.isEmpty() ? QString() : records.first().state;
}

int Error::nativeError() const
{
    return records.isEmpty() ? 0 : records.first().nativeError;
}

QString Error::message() const
{
    QStringList lines;
    for (const Diagnostic& diag : records)
        lines << diag.message;
    return lines.join(QLatin1Char('\n'));
}

bool Error::isConnectionLost() const
{
    for (const Diagnostic& diag : records)
        if (isConnectionLostState(diag.state))
            return true;
    return false;
}

bool isConnectionLostState(const QString& state)
{
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01");
}

} // namespace odbc
