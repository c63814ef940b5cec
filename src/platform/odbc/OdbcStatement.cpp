/*
 * Runs SQL text through an ODBC statement handle and turns fetched rows into QVariant values. Both
 * ways of running, prepare() followed by execute(), or execute() with the text, bind m_params and
 * meet in afterExecute(), which describes the columns. next() then fetches one row into m_row,
 * where value() and the typed getters read it. Column indexes are 0-based here, while the numbers
 * passed to ODBC start at 1. The connection is told of work, errors and possible changes, and can
 * refuse a statement after a cut-off transaction.
 */
#include "platform/odbc/OdbcStatement.h"
#include "platform/system/PracticeTime.h"

#include <QDateTime>
#include <atomic>
#include <sqlext.h>

namespace odbc {

namespace {

// Null means nobody observes; the start time is then not taken either.
std::atomic<StatementObserver> g_observer{nullptr};
// Grows by the column count when the driver describes a result; a description the connection kept
// adds nothing.
std::atomic<quint64> g_columnsAsked{0};
// Counts SQLGetData calls rather than values: a long text read in three pieces adds three, a
// number from a bound column adds none.
std::atomic<quint64> g_valuesAsked{0};

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// The cast only satisfies ODBC's non-const signatures. The pointer belongs to the text, so the
// QString must stay alive and unchanged during the call; utf16() ends it with a NUL, which SQL_NTS
// relies on.
SQLWCHAR* wideText(const QString& text)
{
    return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16()));
}

} // namespace

void setStatementObserver(StatementObserver observer)
{
    g_observer.store(observer);
}

quint64 columnsAskedOfDriver()
{
    return g_columnsAsked.load();
}

quint64 valuesAskedOfDriver()
{
    return g_valuesAsked.load();
}

// Decides which C type readRow() asks for. Dates, times and unknown types fall to Text, which is
// why getDate() and getDateTime() parse strings; NUMERIC and DECIMAL are read as double.
ValueKind valueKindOf(SQLSMALLINT type)
{
    switch (type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT:
        return ValueKind::Integer;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
        return ValueKind::Floating;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return ValueKind::Binary;
    default:
        return ValueKind::Text;
    }
}

// A date is written as midnight in the layout of dateTimeText(), so both kinds compare alike as
// text. An invalid date gives a null string.
QString dateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000")
                          : QString();
}

QString dateTimeText(const QDateTime& dateTime)
{
    return dateTime.isValid() ? dateTime.toString(kDateTimeFormat) : QString();
}

// Reads by fixed positions: in "2024-03-05 14:30:15.250" the date is characters 0-9, the time
// 11-18 and the milliseconds 20-22. The character between date and time is not checked, so a "T"
// passes too. A text without a time, or with an unreadable one, starts from midnight; one without
// a valid date gives an invalid QDateTime.
QDateTime dateTimeFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 10)
        return {};
    const QDate date = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    if (trimmed.size() >= 19) {
        const QTime parsed = QTime::fromString(trimmed.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (parsed.isValid())
            time = parsed;
        if (trimmed.size() >= 23 && trimmed.at(19) == QLatin1Char('.'))
            time = time.addMSecs(trimmed.mid(20, 3).toInt());
    }
    return QDateTime(date, time);
}

QDate dateFromText(const QString& text)
{
    return dateTimeFromText(text).date();
}

// Gives a null QVariant for a failure, an empty result and a NULL value alike; only the error
// argument tells a failure apart, and it is left untouched on success.
QVariant firstValue(Connection& connection, const QString& query, const QVariantList& params, Error* error)
{
    Statement statement(connection);
    QVariant value;
    if (!statement.execute(query, params)) {
        if (error)
            *error = statement.lastError();
    } else if (statement.next()) {
        value = statement.value(0);
    }
    // The cursor is closed before the implicit transaction is ended, so no open result stands in
    // its way; this happens after a failure too.
    statement.closeCursor();
    connection.finishImplicit(true);
    return value;
}

Statement::Statement(Connection& connection) : m_connection(connection) {}

// Only a statement that still holds a handle is attached, so detach() belongs inside the test.
Statement::~Statement()
{
    if (m_stmt != SQL_NULL_HSTMT) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        m_connection.detach(this);
    }
}

// Frees the handle without detaching from the connection, and resets the state so that next()
// reports the end and the destructor does nothing more. A later start() allocates a new handle; a
// prepared text has to be prepared again.
void Statement::releaseHandle()
{
    if (m_stmt != SQL_NULL_HSTMT)
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
    m_stmt = SQL_NULL_HSTMT;
    m_columnsBound = false;
    m_cursorOpen = false;
    m_atEnd = true;
}

// An existing handle is reused with its cursor closed and its old parameter addresses dropped.
// Only a new handle is attached to the connection, so a statement is attached once per handle.
bool Statement::allocate()
{
    if (m_stmt != SQL_NULL_HSTMT) {
        closeCursor();
        SQLFreeStmt(m_stmt, SQL_RESET_PARAMS);
        return true;
    }
    if (!m_connection.isOpen()) {
        m_lastError = Error::local(QStringLiteral("08003"), QStringLiteral("Connection not open"));
        return false;
    }
    const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, m_connection.handle(), &m_stmt);
    if (!SQL_SUCCEEDED(rc)) {
        // A failed allocation must leave the null handle, since the other methods test for it.
        m_stmt = SQL_NULL_HSTMT;
        m_lastError = Error::fromHandle(SQL_HANDLE_DBC, m_connection.handle(), rc, m_connection.sendsUtf8Statements());
        m_connection.noteError(m_lastError);
        return false;
    }
    m_connection.attach(this);
    return true;
}

// Always returns false, so callers can end with "return fail(rc)". It must run before another call
// on the handle replaces the diagnostics, and it sets m_atEnd so that loops over rows stop.
bool Statement::fail(SQLRETURN rc)
{
    m_lastError = Error::fromHandle(SQL_HANDLE_STMT, m_stmt, rc, m_connection.sendsUtf8Statements());
    // Without a diagnostic record the error would be empty and look like success.
    if (m_lastError.isEmpty())
        m_lastError = Error::local(QStringLiteral("HY000"), QStringLiteral("ODBC call failed"));
    m_connection.noteStatementFailed(m_lastError);
    m_atEnd = true;
    return false;
}

// Columns are unbound first, while the handle still exists, because the next result may have
// another shape. The refusal is tested before allocate(), so a refused statement does not touch
// the handle.
bool Statement::start(const QString& sql)
{
    m_sql = sql;
    m_lastError = Error();
    unbindColumns();
    m_columns.clear();
    m_row.clear();
    return !refusedAfterCutOff() && allocate();
}

bool Statement::refusedAfterCutOff()
{
    if (!m_connection.transactionCutOff())
        return false;
    // The rest of a transaction a lost connection cut off would run alone on
    // the new session (the rest of one the server rolled back, alone outside
    // it): it is refused until the transaction is ended.
    m_lastError = m_connection.cutOffRefusal();
    m_atEnd = true;
    return true;
}

// Values bound earlier stay in m_params; only execute() with a text clears them.
bool Statement::prepare(const QString& sql)
{
    if (!start(sql))
        return false;
    SQLRETURN rc;
    if (m_connection.sendsUtf8Statements()) {
        // The UTF-8 bytes need a named variable that lives through the call; their length is
        // passed in bytes, not characters.
        QByteArray text = sql.toUtf8();
        rc = SQLPrepare(m_stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size()));
    } else {
        rc = SQLPrepareW(m_stmt, wideText(sql), SQL_NTS);
    }
    return SQL_SUCCEEDED(rc) || fail(rc);
}

// Asks for the column count of the prepared statement only to see whether the driver accepts it:
// the number is dropped and m_columns is not filled. It needs a successful prepare().
bool Statement::describe()
{
    m_connection.noteWork(m_sql);
    SQLSMALLINT columns = 0;
    const SQLRETURN rc = SQLNumResultCols(m_stmt, &columns);
    return SQL_SUCCEEDED(rc) || fail(rc);
}

// Indexes are 0-based, and gaps are filled with empty parameters that are sent as NULL: binding
// only index 2 makes three parameters. To run a prepared statement again, replace values here,
// because addBindValue() appends to those of the previous run.
void Statement::bindValue(int index, const QVariant& value)
{
    if (index < 0)
        return;
    if (index >= m_params.size())
        m_params.resize(index + 1);
    // A fresh Param drops the buffers left from the value bound before.
    m_params[index] = Param();
    m_params[index].value = value;
}

void Statement::addBindValue(const QVariant& value)
{
    Param param;
    param.value = value;
    m_params.append(param);
}

// ODBC keeps the addresses given here and reads the values only when the statement runs. The Param
// elements hold those buffers, so m_params must not grow, shrink or be copied and changed between
// this call and the execution.
bool Statement::bindParameters()
{
    SQLFreeStmt(m_stmt, SQL_RESET_PARAMS);
    // One letter per parameter records the type bound; describeColumns() makes it part of its key,
    // since the same text may give other column types for other values.
    m_paramKinds.clear();
    for (int i = 0; i < m_params.size(); ++i) {
        Param& p = m_params[i];
        const SQLUSMALLINT number = SQLUSMALLINT(i + 1);
        SQLRETURN rc = SQL_SUCCESS;
        const QMetaType::Type type = QMetaType::Type(p.value.typeId());
        // A QString never becomes NULL, even a null one: it goes on to the text branch and is sent
        // as an empty text. An empty QVariant is sent as NULL.
        if (p.value.isNull() && type != QMetaType::QString) {
            p.indicator = SQL_NULL_DATA;
            m_paramKinds += u'n';
            rc = SQLBindParameter(m_stmt, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0,
                                  nullptr, 0, &p.indicator);
        } else if (type == QMetaType::Bool) {
            p.smallint = p.value.toBool() ? 1 : 0;
            p.indicator = 0;
            m_paramKinds += u'b';
            rc = SQLBindParameter(m_stmt, number, SQL_PARAM_INPUT, SQL_C_SSHORT, SQL_SMALLINT, 0, 0,
                                  &p.smallint, 0, &p.indicator);
        } else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
                   type == QMetaType::Short || type == QMetaType::Long || type == QMetaType::ULongLong) {
            p.integer = p.value.toLongLong();
            p.indicator = 0;
            m_paramKinds += u'i';
            rc = SQLBindParameter(m_stmt, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                  &p.integer, 0, &p.indicator);
        } else if (type == QMetaType::Double || type == QMetaType::Float) {
            p.number = p.value.toDouble();
            p.indicator = 0;
            m_paramKinds += u'd';
            rc = SQLBindParameter(m_stmt, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                                  &p.number, 0, &p.indicator);
        } else if (type == QMetaType::QByteArray) {
            p.text.clear();
            // Points into the QVariant's own storage instead of a copy, so p.value must keep its
            // bytes until the statement has run.
            const QByteArray& bytes = *static_cast<const QByteArray*>(p.value.constData());
            p.indicator = bytes.size();
            m_paramKinds += u'x';
            // The declared size is at least 1 even for empty bytes, as drivers may reject a size
            // of 0; the indicator still carries the true length 0.
            rc = SQLBindParameter(m_stmt, number, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY,
                                  qMax<SQLULEN>(1, bytes.size()), 0,
                                  const_cast<char*>(bytes.constData()), bytes.size(), &p.indicator);
        } else {
            if (type == QMetaType::QDate)
                p.text = dateText(p.value.toDate());
            else if (type == QMetaType::QDateTime)
                p.text = dateTimeText(p.value.toDateTime());
            else
                p.text = p.value.toString();
            // An embedded NUL would cut the text short in the driver.
            p.text.remove(QChar(0));
            // Lengths are in bytes but the declared size is in characters: with two-byte SQLWCHAR,
            // "abc" gives an indicator of 6 and a size of 3.
            const SQLLEN bytes = SQLLEN(p.text.size()) * SQLLEN(sizeof(SQLWCHAR));
            p.indicator = bytes;
            m_paramKinds += u't';
            rc = SQLBindParameter(m_stmt, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                  qMax<SQLULEN>(1, p.text.size()), 0,
                                  p.text.data(), bytes, &p.indicator);
        }
        if (!SQL_SUCCEEDED(rc))
            return fail(rc);
    }
    return true;
}

bool Statement::execute()
{
    m_lastError = Error();
    if (m_stmt == SQL_NULL_HSTMT) {
        m_lastError = Error::local(QStringLiteral("HY010"), QStringLiteral("Statement not prepared"));
        return false;
    }
    // A cursor left open by the previous run would make SQLExecute fail with an invalid cursor
    // state.
    closeCursor();
    // Tested again here because the transaction may have been cut off after prepare().
    if (refusedAfterCutOff() || !bindParameters())
        return false;
    if (g_observer.load())
        m_started = practiceNow();
    m_connection.noteWork(m_sql);
    return afterExecute(SQLExecute(m_stmt));
}

bool Statement::execute(const QString& sql, const QVariantList& params)
{
    if (!start(sql))
        return false;
    // Replaces whatever was bound before, so the placeholders match exactly the list passed in.
    m_params.clear();
    for (const QVariant& value : params)
        addBindValue(value);
    if (!bindParameters())
        return false;
    if (g_observer.load())
        m_started = practiceNow();
    m_connection.noteWork(sql);
    if (m_connection.sendsUtf8Statements()) {
        QByteArray text = sql.toUtf8();
        return afterExecute(SQLExecDirect(m_stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size())));
    }
    return afterExecute(SQLExecDirectW(m_stmt, wideText(sql), SQL_NTS));
}

// Common end of both execute() forms. The observer is told first, for failures too, and the
// connection hears of a possible change only after the columns are known.
bool Statement::afterExecute(SQLRETURN rc)
{
    m_row.clear();
    m_warnings = rc == SQL_SUCCESS_WITH_INFO ? Error::fromHandle(SQL_HANDLE_STMT, m_stmt, rc) : Error();
    // SQL_NO_DATA: a searched UPDATE or DELETE that touched no row.
    const bool ran = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
    // Loaded once into a local, so the pointer tested is the one called even if another thread
    // clears it meanwhile.
    if (const StatementObserver observer = g_observer.load())
        observer(m_sql, m_started, ran);
    if (!ran)
        return fail(rc);
    // Set for statements without a result as well; SQLFreeStmt with SQL_CLOSE does nothing when no
    // cursor is open.
    m_cursorOpen = true;
    if (!describeColumns())
        return false;
    // True when the statement has columns, not when it found rows: a SELECT with an empty result
    // still counts. The affected count is asked for only without columns.
    const bool rows = !m_columns.isEmpty();
    m_connection.noteExecuted(statementMayChange(m_sql, rows, rows ? -1 : rowsAffected()));
    if (statementChangesCatalogue(m_sql))
        m_connection.noteCatalogueChanged();
    return true;
}

// Runs after every execution, as a prepared statement may describe itself differently for other
// parameter types. A count of 0 is a success with m_atEnd already set.
bool Statement::describeColumns()
{
    unbindColumns();
    m_columns.clear();
    SQLSMALLINT count = 0;
    SQLRETURN rc = SQLNumResultCols(m_stmt, &count);
    if (!SQL_SUCCEEDED(rc))
        return fail(rc);
    m_atEnd = count == 0;
    if (count == 0)
        return true;
    // The PostgreSQL server gives a statement's columns by its text and the
    // types of the values bound ("SELECT ?"); the SQLite driver gives a
    // column without a declared type the type of its first value, which may
    // differ from one run of the same text to the next, and answers quickly.
    const bool keep = m_connection.dbmsName().startsWith(QLatin1String("PostgreSQL"));
    // The NUL keeps text and type letters apart: "SELECT ?" with an integer becomes "SELECT ?",
    // NUL, "i", and with a text ends in "t", so the two descriptions are kept separately.
    const QString key = keep ? (m_paramKinds.isEmpty() ? m_sql : m_sql + QChar(0) + m_paramKinds) : QString();
    if (const ResultColumns* kept = keep ? m_connection.m_resultColumns.find(key, count) : nullptr) {
        m_columns = *kept;
        // Kept descriptions spare the questions to the driver, not the binding, which belongs to
        // this handle.
        bindNumberColumns();
        return true;
    }
    g_columnsAsked += quint64(count);
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        ResultColumn column;
        if (m_connection.sendsUtf8Statements()) {
            SQLSMALLINT nameLength = 0, digits = 0, nullable = 0;
            SQLCHAR name[1024] = {};
            rc = SQLDescribeCol(m_stmt, SQLUSMALLINT(i), name, SQLSMALLINT(std::size(name)), &nameLength, &type,
                                &size, &digits, &nullable);
            // The driver reports the full name length even when it had to cut the name, so the
            // length is held to the 1023 bytes that fit.
            column.name = QString::fromUtf8(reinterpret_cast<const char*>(name),
                                            qBound<int>(0, nameLength, int(std::size(name)) - 1));
        } else {
            rc = wideColumnInfo(SQLUSMALLINT(i), column.name, type, size);
        }
        if (!SQL_SUCCEEDED(rc))
            return fail(rc);
        // Worked out once here, so columnIndex() need not convert each column on every lookup.
        column.upperName = column.name.toUpper();
        column.sqlType = type;
        column.kind = valueKindOf(type);
        column.size = qint64(size);
        m_columns << column;
    }
    if (keep)
        m_connection.m_resultColumns.keep(key, m_columns);
    bindNumberColumns();
    return true;
}

// Lets SQLFetch write numbers straight into m_bound, which saves one SQLGetData call per number
// and row. Texts and binaries stay unbound because their length is not known beforehand.
void Statement::bindNumberColumns()
{
    // Only where any column may still be asked for after the bound ones: the
    // texts between them are read one by one.
    if (!m_connection.getsAnyColumn())
        return;
    // Sized in full before the first SQLBindCol: the driver keeps addresses of these elements, and
    // growing the vector later would move them.
    m_bound.assign(size_t(m_columns.size()), BoundNumber());
    // From the last column back: the driver makes room for the bindings up to
    // the highest column bound, at once rather than once for every column.
    for (int i = int(m_columns.size()) - 1; i >= 0; --i) {
        const ValueKind kind = m_columns[i].kind;
        if (kind != ValueKind::Integer && kind != ValueKind::Floating)
            continue;
        BoundNumber& bound = m_bound[size_t(i)];
        const SQLRETURN rc = kind == ValueKind::Integer
                                 ? SQLBindCol(m_stmt, SQLUSMALLINT(i + 1), SQL_C_SBIGINT, &bound.integer,
                                              sizeof bound.integer, &bound.indicator)
                                 : SQLBindCol(m_stmt, SQLUSMALLINT(i + 1), SQL_C_DOUBLE, &bound.number,
                                              sizeof bound.number, &bound.indicator);
        // Set before the result is checked, so that unbindColumns() also releases the columns
        // bound before a failing one.
        m_columnsBound = true;
        if (!SQL_SUCCEEDED(rc)) {
            // Read one by one then, as a driver without binding would be.
            unbindColumns();
            return;
        }
    }
}

// Until this is called the driver would go on writing into m_bound at each fetch. The flag also
// sends readRow() back to SQLGetData.
void Statement::unbindColumns()
{
    if (m_columnsBound && m_stmt != SQL_NULL_HSTMT)
        SQLFreeStmt(m_stmt, SQL_UNBIND);
    m_columnsBound = false;
}

SQLRETURN Statement::wideColumnInfo(SQLUSMALLINT number, QString& name, SQLSMALLINT& type, SQLULEN& size) const
{
    // Asked one by one, and never the column's nullability, scale, concise
    // type or type name: for those the PostgreSQL driver searches the
    // table's catalogue rows once for every column, which costs more than the
    // statement itself on a row of a hundred columns.
    SQLWCHAR text[256] = {};
    SQLSMALLINT bytes = 0;
    SQLLEN value = 0;
    SQLRETURN rc = SQLColAttributeW(m_stmt, number, SQL_DESC_NAME, text, SQLSMALLINT(sizeof text), &bytes, nullptr);
    if (!SQL_SUCCEEDED(rc))
        return rc;
    // The length comes back in bytes: 12 bytes are 6 two-byte characters. It is held to 255
    // because a cut name reports its full length.
    name = QString::fromUtf16(reinterpret_cast<const char16_t*>(text),
                              qBound<int>(0, bytes / int(sizeof(SQLWCHAR)), int(std::size(text)) - 1));
    rc = SQLColAttributeW(m_stmt, number, SQL_DESC_TYPE, nullptr, 0, nullptr, &value);
    if (!SQL_SUCCEEDED(rc))
        return rc;
    type = SQLSMALLINT(value);
    // A date, a time or a timestamp: its concise type as SQLDescribeColW
    // gives it (not every driver answers for the verbose type's subcode).
    if (type == SQL_DATETIME) {
        // The name is not wanted here, so a tiny buffer will do; cutting it gives
        // SQL_SUCCESS_WITH_INFO, which still passes the check.
        SQLWCHAR unused[8] = {};
        SQLSMALLINT length = 0;
        SQLULEN columnSize = 0;
        rc = SQLDescribeColW(m_stmt, number, unused, SQLSMALLINT(std::size(unused)), &length, &type, &columnSize, nullptr, nullptr);
        if (!SQL_SUCCEEDED(rc))
            return rc;
    }
    // The column's size as SQLDescribeCol gives it: the digits of a number,
    // the characters of a text.
    const bool digits = type == SQL_NUMERIC || type == SQL_DECIMAL;
    rc = SQLColAttributeW(m_stmt, number, digits ? SQL_DESC_PRECISION : SQL_DESC_LENGTH, nullptr, 0, nullptr, &value);
    // A negative size, as for an unknown length, becomes 0 before the unsigned cast. The caller
    // uses it only when rc succeeded.
    size = SQLULEN(qMax<SQLLEN>(0, value));
    return rc;
}

// The row is cleared first, so value() gives null after the end or a failed fetch. False means
// either; lastError() tells them apart, as it is empty at a normal end.
bool Statement::next()
{
    m_row.clear();
    if (m_stmt == SQL_NULL_HSTMT || m_columns.isEmpty() || !m_cursorOpen) {
        m_atEnd = true;
        return false;
    }
    const SQLRETURN rc = SQLFetch(m_stmt);
    if (rc == SQL_NO_DATA) {
        m_atEnd = true;
        return false;
    }
    if (!SQL_SUCCEEDED(rc))
        return fail(rc);
    m_atEnd = false;
    return readRow();
}

// Goes through the columns in ascending order, which SQLGetData requires of many drivers. NULL
// becomes an empty QVariant for each kind.
bool Statement::readRow()
{
    m_row.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        const SQLUSMALLINT number = SQLUSMALLINT(i + 1);
        SQLLEN indicator = 0;
        SQLRETURN rc;
        const ValueKind kind = m_columns[i].kind;
        if (m_columnsBound && (kind == ValueKind::Integer || kind == ValueKind::Floating)) {
            // Filled by the last SQLFetch and overwritten by the next, hence the copy into m_row.
            const BoundNumber& bound = m_bound[size_t(i)];
            if (bound.indicator == SQL_NULL_DATA)
                m_row[i] = QVariant();
            else
                m_row[i] = kind == ValueKind::Integer ? QVariant(bound.integer) : QVariant(bound.number);
            continue;
        }
        if (kind == ValueKind::Integer) {
            qint64 v = 0;
            g_valuesAsked.fetch_add(1, std::memory_order_relaxed);
            rc = SQLGetData(m_stmt, number, SQL_C_SBIGINT, &v, sizeof v, &indicator);
            if (!SQL_SUCCEEDED(rc))
                return fail(rc);
            m_row[i] = indicator == SQL_NULL_DATA ? QVariant() : QVariant(v);
        } else if (kind == ValueKind::Floating) {
            double v = 0;
            g_valuesAsked.fetch_add(1, std::memory_order_relaxed);
            rc = SQLGetData(m_stmt, number, SQL_C_DOUBLE, &v, sizeof v, &indicator);
            if (!SQL_SUCCEEDED(rc))
                return fail(rc);
            m_row[i] = indicator == SQL_NULL_DATA ? QVariant() : QVariant(v);
        } else if (kind == ValueKind::Binary) {
            QByteArray bytes;
            char buffer[4096];
            // Each call returns the next piece, and the indicator tells what was left before it.
            // 10000 bytes arrive as 4096, 4096 and 1808, with indicators 10000, 5904 and 1808;
            // SQL_SUCCESS on the third ends the loop.
            for (;;) {
                g_valuesAsked.fetch_add(1, std::memory_order_relaxed);
                rc = SQLGetData(m_stmt, number, SQL_C_BINARY, buffer, sizeof buffer, &indicator);
                if (rc == SQL_NO_DATA)
                    break;
                if (!SQL_SUCCEEDED(rc))
                    return fail(rc);
                if (indicator == SQL_NULL_DATA)
                    break;
                const SQLLEN got = (indicator == SQL_NO_TOTAL || indicator > SQLLEN(sizeof buffer))
                                       ? SQLLEN(sizeof buffer)
                                       : indicator;
                bytes.append(buffer, got);
                if (rc == SQL_SUCCESS)
                    break;
            }
            m_row[i] = indicator == SQL_NULL_DATA ? QVariant() : QVariant(bytes);
        } else {
            QString text;
            SQLWCHAR buffer[1024];
            bool isNull = false;
            for (;;) {
                g_valuesAsked.fetch_add(1, std::memory_order_relaxed);
                rc = SQLGetData(m_stmt, number, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
                if (rc == SQL_NO_DATA)
                    break;
                if (!SQL_SUCCEEDED(rc))
                    return fail(rc);
                if (indicator == SQL_NULL_DATA) {
                    isNull = true;
                    break;
                }
                // The driver ends each piece with a NUL, which takes one character of the buffer.
                // With two-byte characters 1023 fit, so a text of 1500 comes as 1023 and then 477.
                const SQLLEN room = SQLLEN(sizeof buffer) - SQLLEN(sizeof(SQLWCHAR));
                const SQLLEN got = (indicator == SQL_NO_TOTAL || indicator > room) ? room : indicator;
                text.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer),
                                               int(got / SQLLEN(sizeof(SQLWCHAR)))));
                if (rc == SQL_SUCCESS)
                    break;
            }
            m_row[i] = isNull ? QVariant() : QVariant(text);
        }
    }
    return true;
}

// Leaves m_columns and m_row alone, so the row read last can still be asked for. The handle stays
// usable for another run.
void Statement::closeCursor()
{
    if (m_stmt != SQL_NULL_HSTMT && m_cursorOpen)
        SQLFreeStmt(m_stmt, SQL_CLOSE);
    m_cursorOpen = false;
    m_atEnd = true;
}

QString Statement::columnName(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].name : QString();
}

QStringList Statement::columnNames() const
{
    QStringList names;
    for (const ResultColumn& column : m_columns)
        names << column.name;
    return names;
}

// Ignores case and surrounding blanks. Of columns with the same name the first wins; an unknown
// name gives -1, which value() answers with a null QVariant.
int Statement::columnIndex(const QString& name) const
{
    const QString upper = name.trimmed().toUpper();
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].upperName == upper)
            return i;
    return -1;
}

qint64 Statement::columnSize(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).size : 0;
}

SQLSMALLINT Statement::columnSqlType(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].sqlType : SQLSMALLINT(0);
}

// A wrong index, no current row and a NULL value all give a null QVariant.
QVariant Statement::value(int column) const
{
    return column >= 0 && column < m_row.size() ? m_row[column] : QVariant();
}

QVariant Statement::value(const QString& name) const
{
    return value(columnIndex(name));
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads "0.3" rather than
// 0.30000000000000004.
QString Statement::getString(int column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Fractions are rounded, not cut: the text "12" gives 12 directly, while "12.6" fails as an
// integer, is read as a double and gives 13. A text that is no number, and NULL, give 0.
qint64 Statement::getInt64(int column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : qRound64(v.toString().trimmed().toDouble());
    }
    return v.toLongLong();
}

// A text is read with a decimal point whatever the locale; NULL and unreadable texts give 0.
double Statement::getDouble(int column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}

// The time part is dropped; NULL or an unreadable text gives an invalid date.
QDate Statement::getDate(int column) const
{
    return dateFromText(value(column).toString());
}

QDateTime Statement::getDateTime(int column) const
{
    return dateTimeFromText(value(column).toString());
}

namespace {

// The statement's first word, past blanks and opening brackets.
QStringView leadingVerb(QStringView sql)
{
    qsizetype at = 0;
    while (at < sql.size() && (sql[at].isSpace() || sql[at] == u'('))
        ++at;
    qsizetype end = at;
    while (end < sql.size() && sql[end].isLetter())
        ++end;
    return sql.mid(at, end - at);
}

} // namespace

// Answers true in doubt. An UPDATE that touched 0 rows changed nothing, while a count of -1,
// meaning unknown, counts as a change.
bool statementMayChange(QStringView sql, bool returnedRows, qint64 rowsChanged)
{
    const QStringView verb = leadingVerb(sql);
    const auto is = [verb](QLatin1StringView word) { return verb.compare(word, Qt::CaseInsensitive) == 0; };
    if (is(QLatin1StringView("SELECT")) || is(QLatin1StringView("WITH")) || is(QLatin1StringView("VALUES")))
        return !returnedRows; // SELECT ... INTO makes a table; WITH may lead a write
    if (is(QLatin1StringView("PRAGMA")))
        return sql.contains(u'='); // a setting; a PRAGMA without a value reads
    if (is(QLatin1StringView("INSERT")) || is(QLatin1StringView("UPDATE")) || is(QLatin1StringView("DELETE"))
        || is(QLatin1StringView("REPLACE")))
        return returnedRows || rowsChanged != 0; // RETURNING gives no count
    return true;
}

bool statementChangesCatalogue(QStringView sql)
{
    // Anything but the statements that read and write rows (and SQLite's
    // settings read without a value) may.
    const QStringView verb = leadingVerb(sql);
    for (const char* reads : {"SELECT", "WITH", "VALUES", "INSERT", "UPDATE", "DELETE", "REPLACE", "BEGIN", "COMMIT",
                              "ROLLBACK", "SAVEPOINT", "RELEASE", "SET", "SHOW", "EXPLAIN", "LOCK"})
        if (verb.compare(QLatin1StringView(reads), Qt::CaseInsensitive) == 0)
            return false;
    return !(verb.compare(QLatin1StringView("PRAGMA"), Qt::CaseInsensitive) == 0 && !sql.contains(u'='));
}

// Returns -1 when there is no handle or the driver cannot tell, which differs from 0, no row
// touched.
qint64 Statement::rowsAffected() const
{
    if (m_stmt == SQL_NULL_HSTMT)
        return -1;
    SQLLEN count = -1;
    if (!SQL_SUCCEEDED(SQLRowCount(m_stmt, &count)))
        return -1;
    return count;
}

} // namespace odbc
