// One ODBC connection over unixODBC, opened by data source name.
//
// Autocommit is switched off when the connection opens: work is committed or
// rolled back with SQLEndTran. A caller that runs single statements outside an
// explicit transaction ends each with finishImplicit(ok); between
// beginTransaction() and commit()/rollback() nothing is ended implicitly.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <sql.h>

#include "platform/odbc/OdbcError.h"

namespace odbc {

class Statement;

// Connection-string attributes in order, e.g. {{"UID", "doctor"}}.
using Attributes = QList<QPair<QString, QString>>;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects to the data source; a value with ; { } = or edge blanks is quoted
    // with {} in the connection string. False with lastError() on failure.
    bool open(const QString& dataSource, const Attributes& attributes = {});
    // Connects through a driver without a data source: every setting is one of
    // the attributes (a trial of settings before they are written anywhere).
    bool openDriver(const QString& driver, const Attributes& attributes);
    void close();
    bool isOpen() const { return m_dbc != SQL_NULL_HDBC; }
    QString dataSourceName() const { return m_dataSource; }

    // Transactions (SQLEndTran).
    void beginTransaction() { ++m_transactionDepth; }
    bool inTransaction() const { return m_transactionDepth > 0; }
    int transactionDepth() const { return m_transactionDepth; }
    bool commit();
    bool rollback();
    // Ends the work of one statement run outside a transaction: commit when it
    // succeeded, rollback when it failed. Inside a transaction it does nothing.
    bool finishImplicit(bool succeeded);

    // SQLGetInfo text items (SQL_DBMS_NAME, SQL_DBMS_VER, SQL_DATABASE_NAME, ...).
    QString infoText(SQLUSMALLINT item) const;
    QString dbmsName() const { return m_dbmsName; }
    // True when statement texts go to the driver as UTF-8 through its narrow
    // entry points: the SQLite driver's wide ones cut or mangle characters
    // outside the Basic Multilingual Plane (surrogate pairs) in statement text.
    bool sendsUtf8Statements() const { return m_utf8Statements; }

    // Set once any call on this connection reported a lost connection.
    bool isLost() const { return m_lost; }
    void noteError(const Error& error);
    // Called with every failure noted on this connection, its statements' too.
    void setFailureObserver(std::function<void(const Error&)> observer) { m_failureObserver = std::move(observer); }
    // Asked before a commit of work that may have changed the database (a
    // statement other than a query ran since the last commit or rollback). An
    // error refuses the commit: the work is rolled back and commit() fails
    // with that error. Queries' commits are never asked about.
    void setCommitGate(std::function<Error()> gate) { m_commitGate = std::move(gate); }
    // True once a statement that may have changed the database ran in the open work.
    bool workMayHaveChanged() const { return m_workChanged; }
    const Error& lastError() const { return m_lastError; }

    SQLHDBC handle() const { return m_dbc; }

    // Connection string text for the data source and attributes ({}-quoted).
    static QString connectionString(const QString& dataSource, const Attributes& attributes);

private:
    friend class Statement;
    // Statements with a handle on this connection; close() frees their handles
    // first, so a statement may outlive the connection's close or destruction.
    void attach(Statement* statement);
    void detach(Statement* statement);
    bool endTransaction(SQLSMALLINT completion);
    void noteExecuted(bool mayHaveChanged) { m_workChanged = m_workChanged || mayHaveChanged; }
    bool connect(const QString& text, const QString& dataSource);

    QList<Statement*> m_statements;

    SQLHDBC m_dbc = SQL_NULL_HDBC;
    QString m_dataSource;
    QString m_dbmsName;
    bool m_utf8Statements = false;
    int m_transactionDepth = 0;
    bool m_lost = false;
    bool m_workChanged = false;
    Error m_lastError;
    std::function<void(const Error&)> m_failureObserver;
    std::function<Error()> m_commitGate;
};

// The process's one ODBC environment (ODBC 3 behaviour), allocated on first use.
SQLHENV environment();

} // namespace odbc
