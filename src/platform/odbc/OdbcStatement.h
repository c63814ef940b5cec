// A statement and its result set on one ODBC connection.
//
//   odbc::Statement st(connection);
//   st.execute("SELECT id, name FROM Doctor WHERE name LIKE ? ESCAPE '!'", {pattern});
//   while (st.next()) { qint64 id = st.getInt64("ID"); QString n = st.getString("name"); }
//
// Values are bound as parameters (SQLBindParameter): QString as wide text,
// integers as BIGINT, doubles as DOUBLE, bool as SMALLINT 1/0, QDate and
// QDateTime as the 23-character date text, a null QVariant as NULL. Each
// fetched row is read whole; columns are found by name ignoring case.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <sql.h>
#include <vector>

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcError.h"

namespace odbc {

// Called after every statement a Statement executes (successful or not) with
// its text as sent, ? markers included; bound values are not passed on.
// One observer for the process; nullptr removes it.
using StatementObserver = void (*)(const QString& sql, const QDateTime& started, bool succeeded);
void setStatementObserver(StatementObserver observer);

// How many result columns the driver was asked about in this process (the
// columns a connection already knew by the statement's text are not asked).
quint64 columnsAskedOfDriver();
// How many values the driver was asked for one by one (SQLGetData) in this
// process; the number columns a statement binds come with the fetch itself.
quint64 valuesAskedOfDriver();

class Statement {
public:
    explicit Statement(Connection& connection);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares a statement with ? markers; bind values, then execute().
    bool prepare(const QString& sql);
    // Asks the driver to describe the prepared statement's result, which makes
    // it compile the text on the server without running it.
    bool describe();
    void bindValue(int index, const QVariant& value); // 0-based marker number
    void addBindValue(const QVariant& value);
    void clearBindings() { m_params.clear(); }
    bool execute();
    // Runs a statement at once with the given parameter values.
    bool execute(const QString& sql, const QVariantList& params = {});

    // Moves to the next row; false at the end or on an error (see lastError()).
    bool next();
    bool atEnd() const { return m_atEnd; }
    // Closes the cursor so the statement can run again.
    void closeCursor();

    int columnCount() const { return int(m_columns.size()); }
    QString columnName(int column) const;
    QStringList columnNames() const;
    // The result's columns (shared: a copy costs nothing).
    const ResultColumns& columns() const { return m_columns; }
    int columnIndex(const QString& name) const; // -1 when there is no such column
    SQLSMALLINT columnSqlType(int column) const;
    // The width the driver gives a column (characters of a text column; 0 when unknown).
    qint64 columnSize(int column) const;

    QVariant value(int column) const;
    QVariant value(const QString& name) const;
    bool isNull(int column) const { return value(column).isNull(); }
    QString getString(int column) const;
    QString getString(const QString& name) const { return getString(columnIndex(name)); }
    qint64 getInt64(int column) const;
    qint64 getInt64(const QString& name) const { return getInt64(columnIndex(name)); }
    double getDouble(int column) const;
    double getDouble(const QString& name) const { return getDouble(columnIndex(name)); }
    // A date column holds "yyyy-mm-dd hh:mm:ss.mmm"; NULL and "" give a null QDate.
    QDate getDate(int column) const;
    QDate getDate(const QString& name) const { return getDate(columnIndex(name)); }
    QDateTime getDateTime(int column) const;
    const QVector<QVariant>& row() const { return m_row; }

    // Rows changed by the last INSERT, UPDATE or DELETE (-1 when unknown).
    qint64 rowsAffected() const;

    const Error& lastError() const { return m_lastError; }
    // What the server said of the last statement that ran with a warning
    // (SQL_SUCCESS_WITH_INFO: a notice, a truncation); empty when it said nothing.
    const Error& warnings() const { return m_warnings; }
    QString lastStatement() const { return m_sql; }
    Connection& connection() const { return m_connection; }

private:
    friend class Connection;
    // Frees the handle when the connection closes under the statement.
    void releaseHandle();

    struct Param {
        QVariant value;
        QString text;
        qint64 integer = 0;
        double number = 0;
        SQLSMALLINT smallint = 0;
        SQLLEN indicator = 0;
    };

    bool start(const QString& sql);
    bool refusedAfterCutOff();
    bool allocate();
    bool fail(SQLRETURN rc);
    bool bindParameters();
    bool afterExecute(SQLRETURN rc);

    bool describeColumns();
    // Binds the result's whole-number and floating columns to m_bound, so the
    // fetch fills them and only texts and bytes are asked one by one.
    void bindNumberColumns();
    void unbindColumns();
    SQLRETURN wideColumnInfo(SQLUSMALLINT number, QString& name, SQLSMALLINT& type, SQLULEN& size) const;
    bool readRow();

    Connection& m_connection;
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
    QString m_sql;
    QDateTime m_started;
    QVector<Param> m_params;
    QString m_paramKinds; // one letter for the kind of each value bound
    ResultColumns m_columns;
    // What the fetch writes into for a bound column (by column; allocated
    // before binding and not resized while bound).
    struct BoundNumber {
        qint64 integer = 0;
        double number = 0;
        SQLLEN indicator = 0;
    };
    std::vector<BoundNumber> m_bound;
    bool m_columnsBound = false;
    QVector<QVariant> m_row;
    bool m_atEnd = true;
    bool m_cursorOpen = false;
    Error m_lastError;
    Error m_warnings;
};

// Runs a query and gives column 1 of its first row (null when there is no
// row or the query failed; `error`, when given, then holds why it failed). The
// statement's work is ended (finishImplicit) before the value is returned.
QVariant firstValue(Connection& connection, const QString& query, const QVariantList& params = {},
                    Error* error = nullptr);

// Whether a statement that ran may have changed the database: a query that
// returned rows did not, nor an INSERT, UPDATE or DELETE that changed no row;
// anything else (definitions, settings, an unknown count) may have.
bool statementMayChange(QStringView sql, bool returnedRows, qint64 rowsChanged);
// Whether `sql` may change the database's catalogue (tables, columns, indexes).
bool statementChangesCatalogue(QStringView sql);

// How a column's values are read: by its SQL type.
ValueKind valueKindOf(SQLSMALLINT sqlType);

// The stored form of dates: "yyyy-mm-dd hh:mm:ss.mmm" (23 characters), a date
// without time at "00:00:00.000"; the empty date is the empty text.
QString dateText(const QDate& date);
QString dateTimeText(const QDateTime& dateTime);
// Reads the stored form (or its first 10 or 19 characters); anything else is the empty date.
QDate dateFromText(const QString& text);
QDateTime dateTimeFromText(const QString& text);

} // namespace odbc
