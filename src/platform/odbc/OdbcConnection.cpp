#include "platform/odbc/OdbcConnection.h"

#include <atomic>

#include "platform/odbc/DriverText.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/sqlitefiles/SqliteOwnFiles.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QTimer>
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

// The open connections of the process, for connectionsHoldingWork(); work
// off the GUI thread opens and closes connections too. These lists outlive
// every connection, those of static objects closed at exit included.
QMutex& openConnectionsLock()
{
    static auto* lock = new QMutex;
    return *lock;
}

QList<const Connection*>& openConnections()
{
    static auto* list = new QList<const Connection*>;
    return *list;
}

void noteOpened(const Connection* connection)
{
    QMutexLocker locker(&openConnectionsLock());
    openConnections().append(connection);
}

void noteClosed(const Connection* connection)
{
    QMutexLocker locker(&openConnectionsLock());
    openConnections().removeOne(connection);
}

std::function<void(Connection&)>& openedHook()
{
    static auto* hook = new std::function<void(Connection&)>;
    return *hook;
}

std::function<Attributes(const QString&, const Attributes&)>& attributesHook()
{
    static auto* hook = new std::function<Attributes(const QString&, const Attributes&)>;
    return *hook;
}

// What waits for every connection to end its work.
QList<std::function<void()>>& waitingForNoWork()
{
    static auto* list = new QList<std::function<void()>>;
    return *list;
}

// Runs what waited, once no connection holds work any more.
void tellWhatWaited()
{
    // Messages are the GUI thread's; work ended elsewhere leaves them waiting.
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    // A message's own loop may end more work; the first caller tells the rest.
    static bool telling = false;
    if (telling)
        return;
    telling = true;
    while (!waitingForNoWork().isEmpty() && connectionsHoldingWork().isEmpty()) {
        const std::function<void()> tell = waitingForNoWork().takeFirst();
        tell();
    }
    telling = false;
}

} // namespace

void setConnectionOpenedHook(std::function<void(Connection&)> hook)
{
    openedHook() = std::move(hook);
}

void setConnectionAttributesHook(std::function<Attributes(const QString& dataSource, const Attributes& given)> hook)
{
    attributesHook() = std::move(hook);
}

void whenNoWorkHeld(std::function<void()> tell)
{
    waitingForNoWork().append(std::move(tell));
    tellWhatWaited();
    if (waitingForNoWork().isEmpty() || !QCoreApplication::instance())
        return;
    // Work that nobody ends by the time the message loop runs again, outside
    // every transaction, was left by its caller: the message is not lost for
    // it (the wait check then names the caller that left it open).
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        {
            QMutexLocker locker(&openConnectionsLock());
            for (const Connection* connection : openConnections())
                if (connection->holdsServerWork() && connection->inTransaction())
                    return;
        }
        while (!waitingForNoWork().isEmpty()) {
            const std::function<void()> tell = waitingForNoWork().takeFirst();
            tell();
        }
    });
}

QStringList connectionsHoldingWork()
{
    QStringList held;
    QMutexLocker locker(&openConnectionsLock());
    for (const Connection* connection : openConnections())
        if (connection->holdsServerWork())
            held << QStringLiteral("%1: transaction depth %2, open since: %3")
                        .arg(connection->dataSourceName().isEmpty() ? QStringLiteral("(driver)")
                                                                    : connection->dataSourceName())
                        .arg(connection->transactionDepth())
                        .arg(connection->openWorkStatement().left(200));
    return held;
}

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

Connection::Connection()
{
    noteCatalogueChanged(); // a generation of its own from the start
}

Connection::~Connection()
{
    close();
}

QString Connection::connectionString(const QString& dataSource, const Attributes& attributes)
{
    QStringList parts;
    if (const auto written = OdbcInstaller::writtenThisRun(dataSource)) {
        // Written in this run: the driver manager may still hold what it read
        // before (OdbcInstaller.h), so the data source goes in as written.
        parts << QStringLiteral("DRIVER={") + written->driver + QLatin1Char('}');
        for (const auto& [key, value] : written->attributes)
            parts << key + QLatin1Char('=') + quoted(value);
    } else {
        // A data source name cannot hold []{}(),;?*=!@ (ODBC forbids them), and
        // not every driver takes a braced name, so it goes in as it stands.
        parts << QStringLiteral("DSN=") + dataSource;
    }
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
    // What every connection takes goes after the caller's own.
    Attributes all = attributes;
    if (attributesHook())
        all << attributesHook()(dataSource, attributes);
    const auto written = OdbcInstaller::writtenThisRun(dataSource);
    const QString driver = written ? written->driver : OdbcInstaller::attribute(dataSource, QStringLiteral("Driver"));
    return connect(connectionString(dataSource, all), dataSource, driver);
}

bool Connection::openDriver(const QString& driver, const Attributes& attributes)
{
    close();
    m_lastError = Error();
    m_lost = false;
    QStringList parts{QStringLiteral("DRIVER={") + driver + QLatin1Char('}')};
    for (const auto& [key, value] : attributes)
        parts << key + QLatin1Char('=') + quoted(value);
    return connect(parts.join(QLatin1Char(';')), QString(), driver);
}

bool Connection::connect(const QString& text, const QString& dataSource, const QString& driver)
{
    // The SQLite driver's files are the user's own, as the program's are.
    sqliteownfiles::install();
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_DBC, environment(), &dbc);
    if (!SQL_SUCCEEDED(rc)) {
        m_lastError = Error::fromHandle(SQL_HANDLE_ENV, environment(), rc);
        return false;
    }
    // Paths in the connection string (a database file, an extension) reach a
    // driver without wide entry points whole only as UTF-8 (DriverText.h).
    const bool utf8 = !driverTakesWideText(driver);
    if (utf8) {
        const QByteArray narrow = text.toUtf8();
        rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(narrow.constData())),
                              SQLSMALLINT(narrow.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    } else {
        rc = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR*>(wide(text)), SQL_NTS, nullptr, 0,
                               nullptr, SQL_DRIVER_NOPROMPT);
    }
    if (!SQL_SUCCEEDED(rc)) {
        m_lastError = Error::fromHandle(SQL_HANDLE_DBC, dbc, rc, utf8);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return false;
    }
    rc = SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                           SQL_IS_UINTEGER);
    if (!SQL_SUCCEEDED(rc)) {
        m_lastError = Error::fromHandle(SQL_HANDLE_DBC, dbc, rc, utf8);
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return false;
    }
    m_dbc = dbc;
    m_dataSource = dataSource;
    m_connectionText = text;
    m_driver = driver;
    m_utf8Text = utf8;
    m_cutOff = false;
    m_transactionDepth = 0;
    m_workOpen = false;
    m_workStatement.clear();
    m_workChanged = false;
    m_sessionSchema.clear();
    m_serverTextsUtf8 = false;
    m_probe.clear();
    noteOpened(this);
    m_dbmsName = infoText(SQL_DBMS_NAME);
    SQLUINTEGER getData = 0;
    m_getsAnyColumn = SQL_SUCCEEDED(SQLGetInfo(m_dbc, SQL_GETDATA_EXTENSIONS, &getData, sizeof getData, nullptr)) &&
                      (getData & SQL_GD_ANY_COLUMN) != 0;
    // The SQLite driver has no wide entry points, however its library was
    // found: its texts go as UTF-8 through the narrow ones.
    m_utf8Text = m_utf8Text || infoText(SQL_DRIVER_NAME).contains(QLatin1String("sqlite3odbc"), Qt::CaseInsensitive);
    if (openedHook())
        openedHook()(*this);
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
    m_resultColumns.clear();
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
    m_workOpen = false;
    m_workChanged = false;
    noteClosed(this);
    tellWhatWaited();
}

bool Connection::reconnect()
{
    if (m_connectionText.isEmpty()) {
        m_lastError = Error::local(QStringLiteral("08003"), QStringLiteral("Connection not open"));
        return false;
    }
    const int depth = m_transactionDepth;
    const QString text = m_connectionText;
    const QString dataSource = m_dataSource;
    const QString driver = m_driver;
    // The old session is gone with whatever it held: nothing to roll back.
    m_lost = true;
    close();
    if (!connect(text, dataSource, driver)) {
        m_connectionText = text;
        return false;
    }
    m_lost = false;
    m_lastError = Error();
    m_transactionDepth = depth;
    m_cutOff = depth > 0;
    m_endedByServer = false;
    return true;
}

void Connection::noteWork(const QString& sql)
{
    if (!m_workOpen)
        m_workStatement = sql;
    m_workOpen = true;
}

void Connection::noteCatalogueChanged()
{
    // Taken from one counter for the whole process: a connection made anew at
    // the address of one gone never meets a generation read on the other.
    static std::atomic<quint64> generations{0};
    m_catalogueGeneration = ++generations;
    ResultColumnCache::noteCatalogueChanged();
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
            m_workOpen = false;
            m_workStatement.clear();
            noteError(refused);
            tellWhatWaited();
            return false;
        }
    }
    m_workChanged = false;
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc, completion);
    bool ended = SQL_SUCCEEDED(rc);
    if (!ended) {
        const Error failed = Error::fromHandle(SQL_HANDLE_DBC, m_dbc, rc, m_utf8Text);
        noteError(failed);
        // A rollback that found nothing left to end has done its work; a
        // commit that failed has not, whatever the server then holds.
        const bool settled = !m_lost && settleAfterFailedEnd();
        ended = settled && completion == SQL_ROLLBACK;
        if (ended)
            m_lastError = Error();
    }
    // Whatever the outcome the server's transaction is over: committed,
    // rolled back, or gone with a lost connection.
    m_workOpen = false;
    m_workStatement.clear();
    tellWhatWaited();
    return ended;
}

bool Connection::settleAfterFailedEnd()
{
    // A commit the server refused may leave its transaction open (and its
    // locks held): it is rolled back, so the connection is left as a failed
    // write found it. A driver whose own flag says a transaction is open
    // where the server ended it fails that rollback too; the probe gives the
    // driver's rollback a transaction to end, and the flag falls with it.
    if (SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK)))
        return true;
    return serverHadNoTransaction() && SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
}

bool Connection::serverHadNoTransaction()
{
    if (m_probe.isEmpty() || m_dbc == SQL_NULL_HDBC)
        return false;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt)))
        return false;
    const QByteArray text = m_probe.toUtf8();
    const SQLRETURN rc =
        SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.constData())), SQLINTEGER(text.size()));
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return SQL_SUCCEEDED(rc);
}

void Connection::noteStatementFailed(const Error& error)
{
    noteError(error);
    if (m_lost || !m_workOpen || m_cutOff || !serverHadNoTransaction())
        return;
    // The server rolled the work back by itself: what the owner runs after
    // this would be committed alone, so the rest of it is refused until the
    // owner ends it, as after a lost connection. The probe's transaction
    // holds nothing and ends with the owner's rollback.
    m_cutOff = true;
    m_endedByServer = true;
}

bool Connection::commit()
{
    if (m_transactionDepth > 0)
        --m_transactionDepth;
    if (m_cutOff) {
        // The work of this transaction died with the old session, or the
        // server rolled it back: nothing of what came after may be committed.
        const Error refusal = cutOffRefusal();
        m_cutOff = m_transactionDepth > 0;
        m_endedByServer = m_endedByServer && m_cutOff;
        if (isOpen())
            SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
        m_workOpen = false;
        m_workChanged = false;
        m_lastError = refusal;
        tellWhatWaited();
        return false;
    }
    return endTransaction(SQL_COMMIT);
}

bool Connection::rollback()
{
    if (m_transactionDepth > 0)
        --m_transactionDepth;
    m_cutOff = m_cutOff && m_transactionDepth > 0;
    m_endedByServer = m_endedByServer && m_cutOff;
    return endTransaction(SQL_ROLLBACK);
}

Error Connection::cutOffError()
{
    return Error::local(QStringLiteral("25P02"),
                        QStringLiteral("The transaction was cut off by the lost connection and rolled back"));
}

Error Connection::serverEndedError()
{
    return Error::local(QStringLiteral("25P02"),
                        QStringLiteral("The server rolled the transaction back at a failed statement"));
}

bool Connection::isCutOffRefusal(const Error& error)
{
    return error.state() == QLatin1String("25P02") &&
           (error.message() == cutOffError().message() || error.message() == serverEndedError().message());
}

bool Connection::finishImplicit(bool succeeded)
{
    if (m_transactionDepth > 0 || m_dbc == SQL_NULL_HDBC)
        return succeeded;
    if (m_cutOff) {
        commit(); // refused: rolled back, with the refusal as the last error
        return false;
    }
    return endTransaction(succeeded ? SQL_COMMIT : SQL_ROLLBACK) && succeeded;
}

QString Connection::infoText(SQLUSMALLINT item) const
{
    if (m_dbc == SQL_NULL_HDBC)
        return {};
    SQLSMALLINT length = 0;
    if (m_utf8Text) {
        char buffer[1024] = {};
        if (!SQL_SUCCEEDED(SQLGetInfo(m_dbc, item, buffer, sizeof buffer, &length)))
            return {};
        return QString::fromUtf8(buffer, qBound<int>(0, length, int(sizeof buffer) - 1));
    }
    SQLWCHAR buffer[512] = {};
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
