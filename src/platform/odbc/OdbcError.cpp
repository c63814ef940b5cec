/*
 * Copies the diagnostics that a failed ODBC call leaves on its handle into an Error value, which
 * can be read long after the handle has moved on. Error::fromHandle asks diagnosticRecord for one
 * record after another until it gets nothing back, while Error::local builds the same shape
 * without touching ODBC. The readers then work on the stored records alone: state and nativeError
 * take the first, message and isConnectionLost go through the whole list.
 */
#include "platform/odbc/OdbcError.h"

#include <QStringList>
#include <optional>
#include <sqlext.h>

namespace odbc {

namespace {

// One diagnostic record, or nothing past the last one.
std::optional<Diagnostic> diagnosticRecord(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT record, bool utf8)
{
    Diagnostic diag;
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    QString message;
    if (utf8) {
        SQLCHAR state[6] = {};
        SQLCHAR text[4096] = {};
        if (!SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, record, state, &native, text,
                                         SQLSMALLINT(std::size(text)), &length)))
            return std::nullopt;
        diag.state = QString::fromLatin1(reinterpret_cast<const char*>(state), 5);
        // The reported length is that of the full message, even when the buffer cut it. A message
        // of 5000 bytes is therefore read as the 4095 that fit before the closing zero.
        message = QString::fromUtf8(reinterpret_cast<const char*>(text),
                                    qBound<int>(0, length, int(std::size(text)) - 1));
    } else {
        SQLWCHAR state[6] = {};
        SQLWCHAR text[2048] = {};
        // The wide call counts its buffer in characters, not bytes, so the element count is passed
        // here and sizeof would claim twice the room or more.
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, record, state, &native, text,
                                          SQLSMALLINT(std::size(text)), &length)))
            return std::nullopt;
        diag.state = QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5);
        message = QString::fromUtf16(reinterpret_cast<const char16_t*>(text),
                                     qBound<int>(0, length, int(std::size(text)) - 1));
    }
    diag.nativeError = native;
    // Each line without the indent servers give their hint lines (libpq: a
    // tab), so the message reads as plain lines wherever it is shown.
    QStringList lines = message.trimmed().split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    diag.message = lines.join(QLatin1Char('\n'));
    return diag;
}

} // namespace

Error Error::fromHandle(SQLSMALLINT handleType, SQLHANDLE handle, SQLRETURN returnCode, bool utf8)
{
    Error error;
    error.returnCode = returnCode;
    // Without a handle there are no records to read: isEmpty() is then true and only returnCode
    // tells how the call ended.
    if (handle == SQL_NULL_HANDLE)
        return error;
    // ODBC numbers diagnostic records from 1.
    for (SQLSMALLINT record = 1;; ++record) {
        const std::optional<Diagnostic> diag = diagnosticRecord(handleType, handle, record, utf8);
        if (!diag)
            break;
        error.records << *diag;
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
    // The first two characters are the class, so 08003 and 08S01 both match. 57P01 is compared
    // whole, because other states of class 57, such as 57014 for a cancelled query, leave the
    // session alive.
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01");
}

} // namespace odbc
