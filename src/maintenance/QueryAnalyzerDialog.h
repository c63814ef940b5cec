// DDVELTOSQLQUERYANALYZER: a typed statement checked by the server (compiled,
// not run) or run, with the outcome as text. Only an administrator who passed
// the gate may run statements, one at a time. A SELECT runs without a
// question where nothing can be written: on a connection of its own that
// takes one statement and only reads (SqlDialect::runTypedReadOnly). Any other
// statement runs on the program's connection, and is committed, only after
// the user agrees. Loading native code is switched off on every connection.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class SqlDialect;
struct TypedStatementOutcome;

namespace odbc {
class Error;
}

// The outcome of an ODBC return code as a short text.
QString VELTOSQLRETURNERRORCODE(int code);

class DDVELTOSQLQUERYANALYZER : public QDialog {
    Q_OBJECT
public:
    explicit DDVELTOSQLQUERYANALYZER(QWidget* owner = nullptr);

    QString QUERY() const;
    void QUERY(const QString& text);
    QString RESULTS() const;
    void RESULTS(const QString& text);

    void CHECKBUTTON();
    void RUNBUTTON();
    void CANCELBUTTON();

private:
    static QString errorBlock(const odbc::Error& error);
    static QString severalStatementsText();
    bool loginConfirmed();
    // False (with the reason shown) for a text of more than one statement.
    bool oneStatement(const QString& text, const SqlDialect& dialect);
    void showOutcome(const TypedStatementOutcome& outcome, const QString& success);

    QPlainTextEdit* m_query = nullptr;
    QPlainTextEdit* m_results = nullptr;
    bool m_confirmed = false;
};
