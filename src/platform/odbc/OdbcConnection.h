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
#include <QStringList>
#include <functional>
#include <sql.h>

#include "platform/odbc/OdbcError.h"
#include "platform/odbc/ResultColumns.h"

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
    // After a lost connection: connects again with the settings of the last
    // open, on this same object, so everything that holds it works on (its
    // statements take new handles at their next execute). The transaction
    // the loss cut off stays refused until its owner ends it: its statements
    // fail with 25P02 and its commit fails, so it never half-applies on the
    // new session. False with lastError() when the server does not answer.
    bool reconnect();
    // True while the transaction a lost connection cut off, or one the server
    // ended by itself at a failed statement, is not ended yet.
    bool transactionCutOff() const { return m_cutOff; }
    // A refusal of a statement or a commit of such a transaction: the failure
    // that ended it has been told already.
    static bool isCutOffRefusal(const Error& error);
    // For a driver that keeps a flag of its own for the open transaction and
    // sends BEGIN only while the flag is down (the SQLite driver): `begin`,
    // run directly, opens a transaction on the server. It succeeds only where
    // the server holds none, so after a failed statement it tells whether the
    // server ended the work by itself (SQLite rolls a transaction back at a
    // full disk, an I/O error or a lack of memory), and the transaction it
    // opens gives the driver's own rollback something to end: the driver's
    // flag then falls with it. Without it the flag stays up, every later
    // statement is committed at once outside any transaction, and every
    // commit and rollback fails for want of one.
    void setServerTransactionProbe(const QString& begin) { m_probe = begin; }
    QString dataSourceName() const { return m_dataSource; }
    // The schema the session's unqualified names resolve in, as the program
    // fixed it when the session opened (empty where the server has none).
    void setSessionSchema(const QString& schema) { m_sessionSchema = schema; }
    QString sessionSchema() const { return m_sessionSchema; }
    // Whether the server keeps its texts in UTF-8, as the program found when
    // the session opened: texts it compares by their bytes then compare as
    // their code points do here.
    void setServerTextsInUtf8(bool utf8) { m_serverTextsUtf8 = utf8; }
    bool serverTextsInUtf8() const { return m_serverTextsUtf8; }

    // Transactions (SQLEndTran).
    void beginTransaction() { ++m_transactionDepth; }
    bool inTransaction() const { return m_transactionDepth > 0; }
    // True while the server may hold locks for this connection: a transaction
    // is open, or a statement ran since the last commit or rollback (with
    // autocommit off every statement starts a transaction on the server).
    bool holdsServerWork() const
    {
        return isOpen() && !m_lost && !m_heldForNoAnswer && (m_transactionDepth > 0 || m_workOpen);
    }
    // A connection that stands for another workstation in this process (a
    // tool, a test): what it holds is not this program's wait to answer for.
    void markAsAnotherWorkstation() { m_heldForNoAnswer = true; }
    // A connection whose work runs on by itself, on a thread of its own (the
    // whole-file check beside the start-up): what it holds waits for no
    // answer of the user, so a dialog shown meanwhile is no such wait.
    void markAsWorkingOnItsOwn() { m_heldForNoAnswer = true; }
    // The statement that started the work still open (for the wait check).
    QString openWorkStatement() const { return m_workStatement; }
    int transactionDepth() const { return m_transactionDepth; }
    bool commit();
    bool rollback();
    // Ends the work of one statement run outside a transaction: commit when it
    // succeeded, rollback when it failed. Inside a transaction it does nothing.
    bool finishImplicit(bool succeeded);

    // SQLGetInfo text items (SQL_DBMS_NAME, SQL_DBMS_VER, SQL_DATABASE_NAME, ...).
    QString infoText(SQLUSMALLINT item) const;
    QString dbmsName() const { return m_dbmsName; }
    // True when texts (the connection string, statements, column names,
    // messages) go to and come from the driver as UTF-8 through its narrow
    // entry points: a driver without wide ones gets every other letter of the
    // wide calls cut or mangled by the driver manager (DriverText.h).
    bool sendsUtf8Statements() const { return m_utf8Text; }
    // True when the driver reads a column by SQLGetData whatever columns are
    // bound (SQL_GD_ANY_COLUMN): a statement then binds its number columns.
    bool getsAnyColumn() const { return m_getsAnyColumn; }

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

    // Connection string text for the data source and attributes ({}-quoted);
    // a data source written in this run goes in as written (OdbcInstaller.h).
    static QString connectionString(const QString& dataSource, const Attributes& attributes);

    // Counts the statements run on this connection that may change the
    // database's catalogue (CREATE, ALTER, DROP, ...): what was read of the
    // catalogue at an earlier count may be out of date. Unique to this
    // connection object among every connection of the process.
    quint64 catalogueGeneration() const { return m_catalogueGeneration; }

private:
    friend class Statement;
    // A statement is about to reach the server with `sql`.
    void noteWork(const QString& sql);
    // Statements with a handle on this connection; close() frees their handles
    // first, so a statement may outlive the connection's close or destruction.
    void attach(Statement* statement);
    void detach(Statement* statement);
    bool endTransaction(SQLSMALLINT completion);
    // After a failed commit or rollback: ends whatever the server still holds.
    // True when it holds nothing any more.
    bool settleAfterFailedEnd();
    // A statement on this connection failed with `error`.
    void noteStatementFailed(const Error& error);
    // Runs the probe: true when the server held no transaction (it holds the
    // probe's empty one now).
    bool serverHadNoTransaction();
    // What the statements and the commit of a cut-off transaction fail with.
    Error cutOffRefusal() const { return m_endedByServer ? serverEndedError() : cutOffError(); }
    static Error cutOffError();
    static Error serverEndedError();
    void noteExecuted(bool mayHaveChanged) { m_workChanged = m_workChanged || mayHaveChanged; }
    void noteCatalogueChanged();
    bool connect(const QString& text, const QString& dataSource, const QString& driver);

    QList<Statement*> m_statements;
    ResultColumnCache m_resultColumns; // of this session's statements

    SQLHDBC m_dbc = SQL_NULL_HDBC;
    QString m_dataSource;
    QString m_connectionText; // what the last open connected with, for reconnect()
    QString m_driver;         // and the driver it went to
    QString m_dbmsName;
    QString m_sessionSchema;
    bool m_serverTextsUtf8 = false;
    QString m_probe;
    bool m_utf8Text = false;
    bool m_getsAnyColumn = false;
    int m_transactionDepth = 0;
    bool m_workOpen = false;
    bool m_cutOff = false;
    bool m_endedByServer = false; // the cut-off is the server's own, not a lost connection's
    bool m_heldForNoAnswer = false;
    QString m_workStatement;
    bool m_lost = false;
    bool m_workChanged = false;
    quint64 m_catalogueGeneration = 0;
    Error m_lastError;
    std::function<void(const Error&)> m_failureObserver;
    std::function<Error()> m_commitGate;
};

// A read that leaves nothing open behind it: when the connection held no work
// at its start, the work its statements began is ended with it (a read of the
// catalogue amid other work leaves that work to its owner).
class ReadScope {
public:
    explicit ReadScope(Connection& connection) : m_connection(connection), m_own(!connection.holdsServerWork()) {}
    ~ReadScope()
    {
        if (m_own && m_connection.isOpen() && !m_connection.isLost())
            m_connection.finishImplicit(true);
    }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    Connection& m_connection;
    bool m_own;
};

// The process's one ODBC environment (ODBC 3 behaviour), allocated on first use.
SQLHENV environment();

// What the open connections of the process hold on their servers (one line
// each: data source, transaction depth, the statement that began the work);
// empty when none holds anything. A wait for the user must not begin while
// this is not empty: the locks would stop every other workstation.
QStringList connectionsHoldingWork();

// Called with every connection the process opens (or opens again), once it
// is connected: where the program names its session on the server.
void setConnectionOpenedHook(std::function<void(Connection&)> hook);

// Gives the attributes every connection to a data source takes besides its
// caller's (`given`): where the program sets what a driver must do for it,
// whatever the data source says. They go after the caller's, and a driver
// keeps the last value of a name: the hook leaves out what the caller chose.
void setConnectionAttributesHook(
    std::function<Attributes(const QString& dataSource, const Attributes& given)> hook);

// Runs `tell` (a message for the user) at once when no connection holds work,
// else as soon as the last one has committed or rolled back: a failure found
// inside a transaction is told after the transaction has ended.
void whenNoWorkHeld(std::function<void()> tell);

} // namespace odbc
