// DDVELTOSQLQUERYANALYZER: a typed statement checked by the server (prepared,
// not run) or run on the program's connection, with the outcome as text. Only
// an administrator who passed the gate may run statements, one at a time; a
// statement that may write is run only after the user agrees, and a SELECT is
// run where nothing can be written (a read-only transaction, rolled back), so
// it changes nothing; loading native code is switched off on every connection.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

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
    bool loginConfirmed();
    // False (with the reason shown) for a text of more than one statement.
    bool oneStatement(const QString& text);

    QPlainTextEdit* m_query = nullptr;
    QPlainTextEdit* m_results = nullptr;
    bool m_confirmed = false;
};
