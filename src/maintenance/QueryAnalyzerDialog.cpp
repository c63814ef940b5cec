#include "maintenance/QueryAnalyzerDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <sqlext.h>

#include "core/ClassRegistry.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/TextFunctions.h"
#include "gui/DialogResource.h"
#include "maintenance/UpgradeSecurityDialog.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/StatementText.h"

namespace {

// Runs the program's own statements in order; false at the first failure.
bool runOwnStatements(odbc::Connection& connection, const QStringList& statements, odbc::Error* error) {
    for (const QString& text : statements) {
        odbc::Statement statement(connection);
        const bool ran = statement.execute(text);
        if (!ran && error)
            *error = statement.lastError();
        statement.closeCursor();
        if (!ran)
            return false;
    }
    return true;
}

} // namespace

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

bool DDVELTOSQLQUERYANALYZER::oneStatement(const QString& text) {
    const StatementCount count = countStatements(text);
    if (!count.complete)
        RESULTS(QStringLiteral("Το statement δεν είναι πλήρες: κάποιο εισαγωγικό ή σχόλιο δεν κλείνει."));
    else if (count.statements > 1)
        RESULTS(QStringLiteral("Εκτελείται ένα statement κάθε φορά: γράψτε τα statements ένα ένα."));
    return count.complete && count.statements <= 1;
}

void DDVELTOSQLQUERYANALYZER::CHECKBUTTON() {
    const QString text = QUERY().trimmed();
    if (text.isEmpty()) {
        RESULTS(QStringLiteral("Δεν υπάρχουν στοιχεία προς εκτέλεση."));
        return;
    }
    if (!oneStatement(text))
        return;
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return;
    // Compiled only: the server checks the text and runs nothing.
    odbc::Statement statement(*connection);
    const QString compileOnly = SqlDialect::forConnection(*connection).compileOnlyStatement(text);
    const bool prepared = compileOnly.isEmpty() ? statement.prepare(text) && statement.describe()
                                                : statement.execute(compileOnly);
    RESULTS(prepared ? QStringLiteral("Η σύνταξη του statement είναι σωστή.")
                     : errorBlock(statement.lastError()));
    statement.closeCursor();
    connection->finishImplicit(false);
}

void DDVELTOSQLQUERYANALYZER::RUNBUTTON() {
    const QString text = QUERY().trimmed();
    if (text.isEmpty()) {
        RESULTS(QStringLiteral("Δεν υπάρχουν στοιχεία προς εκτέλεση"));
        return;
    }
    if (!oneStatement(text))
        return;
    odbc::Connection* connection = appSqlConnection();
    if (!connection || !loginConfirmed())
        return;
    const bool select = FULLGREEKUPPER(text.left(6)) == QStringLiteral("SELECT");
    if (!select) {
        const QVariant answer = MSGBOX(
            QStringLiteral("Προσοχή!"),
            QStringLiteral("Το statement μπορεί να αλλάξει δεδομένα της βάσης και οι αλλαγές θα "
                           "αποθηκευτούν.") +
                CR + CR + QStringLiteral("Θέλετε να εκτελεστεί;"),
            QStringLiteral("!"), QStringLiteral("YN"), 2);
        if (!answer.toBool())
            return;
    }
    const SqlDialect& dialect = SqlDialect::forConnection(*connection);
    connection->beginTransaction();
    // A SELECT runs where nothing can be written, whatever functions it calls,
    // and is rolled back.
    bool ran = true;
    odbc::Error error;
    if (select)
        ran = runOwnStatements(*connection, dialect.readOnlyBegin(), &error);
    if (ran) {
        odbc::Statement statement(*connection);
        ran = statement.execute(text);
        error = statement.lastError();
        statement.closeCursor();
    }
    bool ended = true;
    if (select || !ran)
        connection->rollback();
    else
        ended = connection->commit();
    if (select)
        runOwnStatements(*connection, dialect.readOnlyEnd(), nullptr);
    if (ran && ended)
        RESULTS(QStringLiteral("Το statement ολοκληρώθηκε με επιτυχία."));
    else
        RESULTS(errorBlock(ran ? connection->lastError() : error));
}

void DDVELTOSQLQUERYANALYZER::CANCELBUTTON() {
    reject();
}

TOLVARIN_REGISTER_CLASS(DDVELTOSQLQUERYANALYZER, QDialog, QWidget)
