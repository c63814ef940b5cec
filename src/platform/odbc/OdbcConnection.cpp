#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"

#include <algorithm>
#include <sqlext.h>

namespace odbc {

namespace {

const SQLWCHAR* wide(const QString& text)
{
    return reinterpret_cast<const SQLWCHAR*>(text.utf16());
}

// Only a value that would end the attribute (a ";") or that begins with a brace
// goes in braces, its closing braces doubled. Everything else stays bare: the
// drivers read a bare value up to the next ";", while some keep the braces of a
// braced one as part of the value (the PostgreSQL driver does for UID).
QString quoted(const QString& value)
{
    if (!value.contains(QLatin1Char(';')) && !value.startsWith(QLatin1Char('{')))
        return value;
    QString inner = value;
    inner.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + inner + QLatin1Char('}');
}

} // namespace

SQLHENV environment()
{
    static SQLHENV env = [] {
        SQLHENV handle = SQL_NULL_HENV;
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle);
        SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return handle;
    }();
    return env;
}

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

QString Connection::connectionString(const QString& dataSource, const Attributes& attributes)
{
    QStringList parts;
    // A data source name cannot hold []{}(),;?*=!@ (ODBC forbids them), and
    // not every driver takes a braced name, so it goes in as it stands.
    parts << QStringLiteral("DSN=") + dataSource;
    for (const auto& [key, value] : attributes)
        parts << key + QLatin1Char('=') + quoted(value);
    return parts.join(QLatin1Char(';'));
}

bool Connection::open(const QString& dataSource, const Attributes& attributes)
{
    close();
    m_lastError = Error();
    m_lost = false;
    const auto forbidden = [](QChar c) { return QStringView(u"[]{}(),;?*=!@").contains(c); };
    if (dataSource.trimmed().isEmpty() || std::any_of(dataSource.cbegin(), dataSource.cend(), forbidden)) {
        m_lastError = Error::local(QStringLiteral("IM002"), QStringLiteral("Invalid data source name"));
        return false;
    }
    return connect(connectionString(dataSource, attributes), dataSource);
}

bool Connection::openDriver(const QString& driver, const Attributes& attributes)
{
    close();
    m_lastError = Error();
    m_lost = false;
    QStringList parts{QStringLiteral("DRIVER={") + driver + QLatin1Char('}')};
    for (const auto& [key, value] : attributes)
        parts << key + QLatin1Char('=') + quoted(value);
    return connect(parts.join(QLatin1Char(';')), QString());
}

bool Connection::connect(const QString& text, const QString& dataSource)
{
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_DBC, environment(), &dbc);
    if (!SQL_SUCCEEDED(rc)) {
        m_lastError = Error::fromHandle(SQL_HANDLE_ENV, environment(), rc);
        return false;
    }
    rc = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR*>(wide(text)), SQL_NTS, nullptr, 0,
                           nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        m_lastError = Error::fromHandle(SQL_HANDLE_DBC, dbc, rc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return false;
    }
    rc = SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                           SQL_IS_UINTEGER);
    if (!SQL_SUCCEEDED(rc)) {
        m_lastError = Error::fromHandle(SQL_HANDLE_DBC, dbc, rc);
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return false;
    }
    m_dbc = dbc;
    m_dataSource = dataSource;
    m_transactionDepth = 0;
    m_workChanged = false;
    m_dbmsName = infoText(SQL_DBMS_NAME);
    // The SQLite driver converts wide statement text to UTF-8 one UTF-16 unit
    // at a time: a surrogate pair (an emoji, 𝔸) becomes garbage that cuts or
    // changes the statement. Its narrow entry points take UTF-8 as it stands.
    m_utf8Statements = infoText(SQL_DRIVER_NAME).contains(QLatin1String("sqlite3odbc"), Qt::CaseInsensitive);
    return true;
}

void Connection::attach(Statement* statement)
{
    m_statements.append(statement);
}

void Connection::detach(Statement* statement)
{
    m_statements.removeOne(statement);
}

void Connection::close()
{
    const QList<Statement*> statements = m_statements;
    m_statements.clear();
    for (Statement* statement : statements)
        statement->releaseHandle();
    if (m_dbc == SQL_NULL_HDBC)
        return;
    if (!m_lost)
        SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
    SQLDisconnect(m_dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    m_dbc = SQL_NULL_HDBC;
    m_transactionDepth = 0;
    m_workChanged = false;
}

bool Connection::endTransaction(SQLSMALLINT completion)
{
    if (m_dbc == SQL_NULL_HDBC) {
        m_lastError = Error::local(QStringLiteral("08003"), QStringLiteral("Connection not open"));
        return false;
    }
    if (completion == SQL_COMMIT && m_workChanged && m_commitGate) {
        const Error refused = m_commitGate();
        if (!refused.isEmpty()) {
            SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
            m_workChanged = false;
            noteError(refused);
            return false;
        }
    }
    m_workChanged = false;
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc, completion);
    if (!SQL_SUCCEEDED(rc)) {
        noteError(Error::fromHandle(SQL_HANDLE_DBC, m_dbc, rc));
        return false;
    }
    return true;
}

bool Connection::commit()
{
    if (m_transactionDepth > 0)
        --m_transactionDepth;
    return endTransaction(SQL_COMMIT);
}

bool Connection::rollback()
{
    if (m_transactionDepth > 0)
        --m_transactionDepth;
    return endTransaction(SQL_ROLLBACK);
}

bool Connection::finishImplicit(bool succeeded)
{
    if (m_transactionDepth > 0 || m_dbc == SQL_NULL_HDBC)
        return succeeded;
    return endTransaction(succeeded ? SQL_COMMIT : SQL_ROLLBACK) && succeeded;
}

QString Connection::infoText(SQLUSMALLINT item) const
{
    if (m_dbc == SQL_NULL_HDBC)
        return {};
    SQLWCHAR buffer[512] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(m_dbc, item, buffer, sizeof buffer, &length)))
        return {};
    const int chars = qMin<int>(length / int(sizeof(SQLWCHAR)), int(std::size(buffer)) - 1);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), chars);
}

void Connection::noteError(const Error& error)
{
    m_lastError = error;
    if (error.isConnectionLost())
        m_lost = true;
    if (m_failureObserver)
        m_failureObserver(error);
}

} // namespace odbc
