// Statement execution with the program's one error report.
//
// VELTOSQLEXECUTE runs a statement (SQLStatement) or a SELECT (SQLSelect,
// SqlSelect.h). On failure it shows the statement kind, the server's message,
// the SQL state and native error and the statement in a message box; when the
// connection is lost (SQL state class 08 or 57P01), or the failure is damage to
// the database's storage (SqlDamage.h), it tells the user and ends the program
// through the common quit path. Callers only test the result.
// Outside a transaction each statement's work is committed (or rolled back
// when it failed) at once.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"

class ApplicationControl;

// The application object whose quit path a lost connection runs (set at start-up;
// the same one that applicationControl() answers).
void setSqlApplicationObject(ApplicationControl* app);

// Ends the program through the common quit path of that application object.
void sqlQuitProgram();

QString VELTOSQLGETCONNLOSTTEXTMESSAGE();
// True for a lost connection: SQL state class 08 or 57P01, or the old server's
// texts "ConnectionRead", "ConnectionWrite", "Communication link failure".
bool sqlConnectionLost(const odbc::Error& error);
// Reports a failed statement once (or runs the lost-connection path); gives false.
// A right the role lost meanwhile is told with the GRANT that gives it back
// (SqlRights.h), another program's hold on the embedded database's file and
// a full disk in those words, none with the server's raw text.
bool reportSqlFailure(const odbc::Error& error, const QString& statement, bool select);

// After a statement failed because another program holds the embedded
// database's file (its write lock, past the short wait): when no work of the
// program is held, says so and asks whether to try again.
enum class BusyAnswer {
    NotBusy, // another failure, or one that cannot be asked about now: report it
    Retry,   // "Επανάληψη": run the statement again
    GaveUp,  // "Άκυρο": the user was told; nothing more to report
};
BusyAnswer askRetryWhenBusy(const odbc::Error& error);

// A statement that returns no rows, on a connection (the application connection
// by default). Values may be bound as ? parameters.
class SQLStatement {
public:
    explicit SQLStatement(const QString& sql, odbc::Connection* connection = nullptr,
                          const QVariantList& params = {});
    ~SQLStatement();

    // Runs the statement without any report.
    bool Execute();
    // Runs the statement; a failure is reported (or ends the program).
    bool VELTOSQLEXECUTE();
    // Same, but a unique-key violation is returned quietly (the caller retries).
    bool executeAllowingUniqueViolation(bool* uniqueViolation);
    bool VELTOSQLEXECUTENOTRUNCATE_IDLE() { return false; }

    qint64 NumSuccessfulRows() const { return m_rows; }
    void FreeStmt(int option = 0);
    const odbc::Error& ErrInfo() const { return m_error; }
    QString SQLString() const { return m_sql; }
    QString NativeSQL() const;
    odbc::Connection* connection() const { return m_connection; }

private:
    // Runs it; while another program holds the embedded database's file the
    // user may have it tried again (`gaveUp`: the user said no more).
    bool executeAskingWhenBusy(bool* gaveUp);

    QString m_sql;
    QVariantList m_params;
    odbc::Connection* m_connection;
    std::unique_ptr<odbc::Statement> m_statement;
    odbc::Error m_error;
    qint64 m_rows = 0;
};
