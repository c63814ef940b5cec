#include "maintenance/QueryAnalyzerDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <sqlext.h>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/ResponsiveWork.h"
#include "core/TextFunctions.h"
#include "gui/DialogResource.h"
#include "maintenance/UpgradeSecurityDialog.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/StatementText.h"

QString VELTOSQLRETURNERRORCODE(int code) {
    switch (code) {
    case SQL_SUCCESS:
        return QStringLiteral("Επιτυχής εκτέλεση.");
    case SQL_SUCCESS_WITH_INFO:
        return QStringLiteral("Επιτυχής εκτέλεση με warnings όμως.");
    case SQL_ERROR:
        return QStringLiteral("Λάθος στο statement.");
    default:
        return QString();
    }
}

DDVELTOSQLQUERYANALYZER::DDVELTOSQLQUERYANALYZER(QWidget* owner) : QDialog(owner) {
    DialogResource::build(this, QStringLiteral("DDVeltoSqlQueryAnalyzer"));
    m_query = DialogResource::control<QPlainTextEdit>(this, QStringLiteral("QUERY"));
    m_results = DialogResource::control<QPlainTextEdit>(this, QStringLiteral("RESULTS"));
    m_results->setReadOnly(true);
    QFont courier(QStringLiteral("Courier"), 7);
    courier.setStyleHint(QFont::Monospace);
    m_results->setFont(courier);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CHECKBUTTON")),
            &QPushButton::clicked, this, &DDVELTOSQLQUERYANALYZER::CHECKBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("RUNBUTTON")),
            &QPushButton::clicked, this, &DDVELTOSQLQUERYANALYZER::RUNBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")),
            &QPushButton::clicked, this, &DDVELTOSQLQUERYANALYZER::CANCELBUTTON);
    m_query->setFocus();
}

QString DDVELTOSQLQUERYANALYZER::QUERY() const {
    return m_query->toPlainText();
}
void DDVELTOSQLQUERYANALYZER::QUERY(const QString& text) {
    m_query->setPlainText(text);
}
QString DDVELTOSQLQUERYANALYZER::RESULTS() const {
    return m_results->toPlainText();
}
void DDVELTOSQLQUERYANALYZER::RESULTS(const QString& text) {
    m_results->setPlainText(text);
}

QString DDVELTOSQLQUERYANALYZER::errorBlock(const odbc::Error& error) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("SQL Return Code   : ") + VELTOSQLRETURNERRORCODE(error.returnCode) +
           crlf + QStringLiteral("SQL Error Message : ") + error.message() + crlf +
           QStringLiteral("Native SQL Error  : ") + QString::number(error.nativeError()) + crlf +
           QStringLiteral("SQL Error State   : ") + error.state();
}

bool DDVELTOSQLQUERYANALYZER::loginConfirmed() {
    if (!m_confirmed) {
        DDUPDATESECURITY login(this, -1000, 0);
        runModal(login);
        m_confirmed = login.LOKPRESSED;
    }
    return m_confirmed;
}

QString DDVELTOSQLQUERYANALYZER::severalStatementsText()
{
    return GLT({QString::fromUtf8("Εκτελείται ένα statement κάθε φορά: γράψτε τα statements ένα ένα."),
                QStringLiteral("One statement runs at a time: write the statements one by one."),
                QStringLiteral("Bir seferde bir statement çalışır: statementları tek tek yazın.")});
}

bool DDVELTOSQLQUERYANALYZER::oneStatement(const QString& text, const SqlDialect& dialect)
{
    const StatementCount count = countStatements(text, dialect.statementSyntax());
    if (!count.complete)
        RESULTS(GLT({QString::fromUtf8("Το statement δεν είναι πλήρες: κάποιο εισαγωγικό ή σχόλιο δεν κλείνει."),
                     QStringLiteral("The statement is not complete: a quote or a comment is never closed."),
                     QStringLiteral("Statement tamamlanmamış: bir tırnak ya da açıklama kapanmıyor.")}));
    else if (count.statements > 1)
        RESULTS(severalStatementsText());
    return count.complete && count.statements <= 1;
}

void DDVELTOSQLQUERYANALYZER::showOutcome(const TypedStatementOutcome& outcome, const QString& success)
{
    switch (outcome.refusal) {
    case TypedStatementOutcome::Refusal::SeveralStatements:
        RESULTS(severalStatementsText());
        return;
    case TypedStatementOutcome::Refusal::MayWrite:
        RESULTS(GLT({QString::fromUtf8("Το statement δεν κάνει μόνο ανάγνωση: δεν εκτελείται ως SELECT."),
                     QStringLiteral("The statement does more than read: it does not run as a SELECT."),
                     QStringLiteral("Statement yalnızca okumuyor: SELECT olarak çalışmaz.")}));
        return;
    case TypedStatementOutcome::Refusal::ReachesPastTheStatement:
        RESULTS(GLT({QString::fromUtf8("Το statement καλεί το ") + outcome.detail +
                         QString::fromUtf8(", που δρα έξω από το statement (σε άλλες συνδέσεις, στον server, "
                                           "σε αρχεία ή σε κλειδώματα που μένουν): δεν εκτελείται από εδώ."),
                     QStringLiteral("The statement calls ") + outcome.detail +
                         QStringLiteral(", which acts beyond the statement (on other sessions, the server, files "
                                        "or locks that stay): it is not run from here."),
                     QStringLiteral("Statement ") + outcome.detail +
                         QStringLiteral(" çağırıyor; bu statement dışında etki eder: buradan çalıştırılmaz.")}));
        return;
    case TypedStatementOutcome::Refusal::None:
        break;
    }
    RESULTS(outcome.error.isEmpty() ? success : errorBlock(outcome.error));
}

void DDVELTOSQLQUERYANALYZER::CHECKBUTTON() {
    const QString text = QUERY().trimmed();
    if (text.isEmpty()) {
        RESULTS(QStringLiteral("Δεν υπάρχουν στοιχεία προς εκτέλεση."));
        return;
    }
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return;
    const SqlDialect& dialect = SqlDialect::forConnection(*connection);
    if (!oneStatement(text, dialect))
        return;
    // Compiled only, on a connection of its own: the server checks the text and runs nothing.
    TypedStatementOutcome outcome;
    runResponsive([&] { outcome = dialect.compileTyped(*connection, text); });
    showOutcome(outcome, QStringLiteral("Η σύνταξη του statement είναι σωστή."));
}

void DDVELTOSQLQUERYANALYZER::RUNBUTTON() {
    const QString text = QUERY().trimmed();
    if (text.isEmpty()) {
        RESULTS(QStringLiteral("Δεν υπάρχουν στοιχεία προς εκτέλεση"));
        return;
    }
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return;
    const SqlDialect& dialect = SqlDialect::forConnection(*connection);
    if (!oneStatement(text, dialect) || !loginConfirmed())
        return;
    const QString success = QStringLiteral("Το statement ολοκληρώθηκε με επιτυχία.");
    // A SELECT runs where nothing can be written, whatever it calls.
    if (FULLGREEKUPPER(text.left(6)) == QStringLiteral("SELECT")) {
        TypedStatementOutcome outcome;
        runResponsive([&] { outcome = dialect.runTypedReadOnly(*connection, text); });
        showOutcome(outcome, success);
        return;
    }
    const QVariant answer = MSGBOX(
        QStringLiteral("Προσοχή!"),
        QStringLiteral("Το statement μπορεί να αλλάξει δεδομένα της βάσης και οι αλλαγές θα "
                       "αποθηκευτούν.") +
            CR + CR + QStringLiteral("Θέλετε να εκτελεστεί;"),
        QStringLiteral("!"), QStringLiteral("YN"), 2);
    if (!answer.toBool())
        return;
    connection->beginTransaction();
    odbc::Statement statement(*connection);
    bool ran = statement.execute(text);
    const odbc::Error error = statement.lastError();
    statement.closeCursor();
    const bool ended = ran ? connection->commit() : (connection->rollback(), true);
    if (ran && ended)
        RESULTS(success);
    else
        RESULTS(errorBlock(ran ? connection->lastError() : error));
}

void DDVELTOSQLQUERYANALYZER::CANCELBUTTON() {
    reject();
}

TOLVARIN_REGISTER_CLASS(DDVELTOSQLQUERYANALYZER, QDialog, QWidget)
