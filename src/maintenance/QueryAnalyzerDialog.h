// DDVELTOSQLQUERYANALYZER: a typed statement checked by the server (compiled,
// not run) or run, with the outcome as text. Only an administrator who passed
// the gate may run statements, one at a time. Every statement goes on a
// connection of its own that takes one statement (SqlDialect::typedStatement),
// on a worker thread: the window stays usable while it runs, "Διακοπή" stops
// it on the server, and the exit button, Escape and the close box stop it
// before the window closes. A SELECT runs without a question where nothing
// can be written; one that calls a function outside the server's catalogue
// (PostgreSQL), and any other statement, runs and is committed only after the
// user agrees. Loading native code is switched off on every such connection.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <memory>

#include "sql/SqlDialect.h"

class QPlainTextEdit;
class QPushButton;
class QThread;

namespace odbc {
class Error;
}

// The outcome of an ODBC return code as a short text.
QString VELTOSQLRETURNERRORCODE(int code);

class DDVELTOSQLQUERYANALYZER : public QDialog {
    Q_OBJECT
public:
    explicit DDVELTOSQLQUERYANALYZER(QWidget* owner = nullptr);
    ~DDVELTOSQLQUERYANALYZER() override;

    QString QUERY() const;
    void QUERY(const QString& text);
    QString RESULTS() const;
    void RESULTS(const QString& text);

    void CHECKBUTTON();
    void RUNBUTTON();
    void STOPBUTTON();
    void CANCELBUTTON();
    // True while a statement runs.
    bool running() const { return m_worker != nullptr; }

    // Escape, the close box and the exit button: a running statement is
    // stopped first.
    void reject() override;

private:
    struct Run;
    static QString errorBlock(const odbc::Error& error);
    static QString severalStatementsText();
    bool loginConfirmed();
    // False (with the reason shown) for a text of more than one statement.
    bool oneStatement(const QString& text, const SqlDialect& dialect);
    void showOutcome(const TypedStatementOutcome& outcome, const QString& success);
    // Starts the statement on the worker thread.
    void start(const QString& text, TypedStatementRun how, const QString& success);
    void finished();
    // After the question for a statement that may write: run and commit it.
    void runAfterYes(const QString& text, const QString& question);
    void stopAndWait();

    QPlainTextEdit* m_query = nullptr;
    QPlainTextEdit* m_results = nullptr;
    QPushButton* m_check = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_stop = nullptr;
    bool m_confirmed = false;
    bool m_closing = false;
    QThread* m_worker = nullptr;
    std::shared_ptr<Run> m_current;
    QTimer m_stopAgain;
};
