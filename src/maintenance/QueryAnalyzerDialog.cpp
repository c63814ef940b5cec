/*
 * Lets the user check, run and stop one typed SQL statement and shows what came of it. The buttons
 * vet the text and call start(), which hands a job to a worker thread; finished() then collects
 * the outcome on the GUI thread, and either shows it or asks whether to run the text again with
 * its changes kept. m_worker and m_current are set together in start() and released together in
 * finished(), so they describe the same run. The GUI thread reads a run's outcome only after the
 * worker has ended, while the cancel handle is used by both threads meanwhile.
 */
#include "maintenance/QueryAnalyzerDialog.h"

#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <sqlext.h>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/TextFunctions.h"
#include "gui/DialogResource.h"
#include "maintenance/UpgradeSecurityDialog.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/system/CancelHandle.h"
#include "sql/ServerWire.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/StatementText.h"

// Other codes give an empty text, so errorBlock then shows its first label with nothing after it.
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

namespace {
// How often a stop is sent again while the statement has not ended.
constexpr int kStopAgainMs = 300;
} // namespace

// One statement on the worker thread: how it is stopped, and what became of it.
struct DDVELTOSQLQUERYANALYZER::Run {
    // The GUI thread cancels through this while the worker's job holds a reference to it.
    CancelHandle cancel;
    // Written by the worker as its last act and read after wait(), so it needs no lock.
    TypedStatementOutcome outcome;
    // Kept because the same text may have to be started again after a question, when the edit may
    // already hold something else.
    QString text;
    TypedStatementRun how = TypedStatementRun::ReadOnly;
    QString success;
};

DDVELTOSQLQUERYANALYZER::DDVELTOSQLQUERYANALYZER(QWidget* owner) : QDialog(owner) {
    DialogResource::build(this, QStringLiteral("DDVeltoSqlQueryAnalyzer"));
    m_query = DialogResource::control<QPlainTextEdit>(this, QStringLiteral("QUERY"));
    m_results = DialogResource::control<QPlainTextEdit>(this, QStringLiteral("RESULTS"));
    m_results->setReadOnly(true);
    QFont courier(QStringLiteral("Courier"), 7);
    courier.setStyleHint(QFont::Monospace);
    m_results->setFont(courier);
    m_check = DialogResource::control<QPushButton>(this, QStringLiteral("CHECKBUTTON"));
    m_run = DialogResource::control<QPushButton>(this, QStringLiteral("RUNBUTTON"));
    m_stop = DialogResource::control<QPushButton>(this, QStringLiteral("STOPBUTTON"));
    // Enabled by start() and disabled again by finished(), in step with the worker.
    m_stop->setEnabled(false);
    m_stopAgain.setInterval(kStopAgainMs);
    // finished() empties m_current, so a timeout that comes late finds nothing to cancel.
    connect(&m_stopAgain, &QTimer::timeout, this, [this] {
        if (m_current)
            m_current->cancel.cancel();
    });
    connect(m_check, &QPushButton::clicked, this, &DDVELTOSQLQUERYANALYZER::CHECKBUTTON);
    connect(m_run, &QPushButton::clicked, this, &DDVELTOSQLQUERYANALYZER::RUNBUTTON);
    connect(m_stop, &QPushButton::clicked, this, &DDVELTOSQLQUERYANALYZER::STOPBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")),
            &QPushButton::clicked, this, &DDVELTOSQLQUERYANALYZER::CANCELBUTTON);
    m_query->setFocus();
}

// A QThread must not be destroyed while it runs, so the statement is cancelled and waited for
// before the delete. This blocks the GUI thread until the job returns.
DDVELTOSQLQUERYANALYZER::~DDVELTOSQLQUERYANALYZER() {
    m_closing = true;
    if (m_worker) {
        m_current->cancel.cancel();
        m_worker->wait();
        delete m_worker;
    }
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
    // A server that failed the wire's demands is told as at the start-up, first.
    const QString why = ServerWire::refusalText(error.message());
    // The refusal text is put in front only when there is one; the four labelled lines follow in
    // either case.
    return (why.isEmpty() ? QString() : why + crlf + crlf) + QStringLiteral("SQL Return Code   : ") +
           VELTOSQLRETURNERRORCODE(error.returnCode) +
           crlf + QStringLiteral("SQL Error Message : ") + error.message() + crlf +
           QStringLiteral("Native SQL Error  : ") + QString::number(error.nativeError()) + crlf +
           QStringLiteral("SQL Error State   : ") + error.state();
}

// Asks for the login until it is confirmed once, after which this dialog does not ask again. A
// cancelled login leaves m_confirmed false, so the next run asks anew.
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

// Writes the reason into the results itself when it returns false, so callers just return.
// Completeness is tested first, because the count means little when a quote or comment is left
// open. A count of 0 passes.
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

// The refusals that end the matter return early, so the error or success line at the end is
// reached only when none of them applies.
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
                                           "σε αρχεία ή σε κλειδώματα που μένουν, ή εκτελεί SQL που δεν γράφτηκε "
                                           "εδώ: ένα κείμενο statement ή τις όψεις ενός σχήματος): δεν εκτελείται "
                                           "από εδώ."),
                     QStringLiteral("The statement calls ") + outcome.detail +
                         QStringLiteral(", which acts beyond the statement (on other sessions, the server, files "
                                        "or locks that stay, or runs SQL not written here: a statement's text or "
                                        "the views of a schema): it is not run from here."),
                     QStringLiteral("Statement ") + outcome.detail +
                         QStringLiteral(" çağırıyor; bu statement dışında etki eder: buradan çalıştırılmaz.")}));
        return;
    // The first two are turned into questions by finished() before it calls this method.
    case TypedStatementOutcome::Refusal::CallsFunctionsThatMayAct:
    case TypedStatementOutcome::Refusal::FunctionsNotKnown:
    case TypedStatementOutcome::Refusal::None:
        break;
    }
    RESULTS(outcome.error.isEmpty() ? success : errorBlock(outcome.error));
}

// There must be no worker when this is called, since m_worker and m_current are overwritten. The
// buttons test running() first, and finished() has already released the old worker when it asks
// its question.
void DDVELTOSQLQUERYANALYZER::start(const QString& text, TypedStatementRun how, const QString& success)
{
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return;
    // Shared between the dialog and the thread's function, so the run lives until both have let go
    // of it.
    auto run = std::make_shared<Run>();
    run->text = text;
    run->how = how;
    run->success = success;
    // Made ready here, on the program's connection; run there, on its own.
    const TypedStatementJob job = SqlDialect::forConnection(*connection).typedStatement(*connection, text, how);
    m_current = run;
    // The function holds copies of `run` and `job` and does not touch the dialog or its widgets,
    // which belong to the GUI thread.
    m_worker = QThread::create([run, job] { run->outcome = job(run->cancel); });
    // The signal comes from the worker thread and is queued to the dialog's thread, so finished()
    // may use the widgets.
    connect(m_worker, &QThread::finished, this, &DDVELTOSQLQUERYANALYZER::finished);
    m_check->setEnabled(false);
    m_run->setEnabled(false);
    m_stop->setEnabled(true);
    RESULTS(GLT({QString::fromUtf8("Το statement εκτελείται... Η «Διακοπή» το σταματά."),
                 QStringLiteral("The statement is running... \"Stop\" stops it."),
                 QStringLiteral("Statement çalışıyor... \"Durdur\" onu durdurur.")}));
    m_worker->start();
}

void DDVELTOSQLQUERYANALYZER::finished()
{
    // Both the queued signal and stopAndWait() lead here for the same run; whichever comes second
    // finds no worker and leaves.
    if (!m_worker)
        return;
    // The signal is sent shortly before the thread really ends, and deleting it earlier would
    // abort the program.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_stopAgain.stop();
    // Moved out so that m_current is empty at once: the timer and STOPBUTTON then have nothing to
    // cancel, and a run started further down can take its place.
    const std::shared_ptr<Run> run = std::move(m_current);
    m_check->setEnabled(true);
    m_run->setEnabled(true);
    // Read before the button is disabled, because disabling it makes Qt pass the focus on. It goes
    // to the query instead.
    const bool stopHadFocus = m_stop->hasFocus();
    m_stop->setEnabled(false);
    if (stopHadFocus)
        m_query->setFocus();
    // A dialog that is closing has its worker cleaned up, but shows no result and asks no
    // question.
    if (m_closing)
        return;
    // A stopped run is reported as stopped whatever its outcome holds, so an error caused by the
    // cancelling is not shown as a fault of the statement.
    if (run->cancel.cancelled()) {
        RESULTS(GLT({QString::fromUtf8("Η εκτέλεση του statement διακόπηκε."),
                     QStringLiteral("The statement was stopped."), QStringLiteral("Statement durduruldu.")}));
        return;
    }
    // A reference into `run`, which this method keeps alive even when runAfterYes replaces
    // m_current.
    const TypedStatementOutcome& outcome = run->outcome;
    // The statement was held back because of the functions it calls. The user sees their names and
    // may have it run again as a Commit.
    if (outcome.refusal == TypedStatementOutcome::Refusal::CallsFunctionsThatMayAct) {
        // Takes away the "is running" text, which would otherwise stand behind the question.
        RESULTS({});
        runAfterYes(run->text,
                    GLT({QString::fromUtf8("Το statement καλεί, άμεσα ή μέσα από όψεις (views), τις "
                                           "συναρτήσεις ") +
                             outcome.detail +
                             QString::fromUtf8(", που ο server δεν τις χαρακτηρίζει μόνο για ανάγνωση, δεν είναι "
                                               "δικές του ή εκτελούν οι ίδιες SQL (ένα κείμενο statement ή τις "
                                               "όψεις ενός σχήματος): μπορεί να αλλάξουν δεδομένα της βάσης, να "
                                               "δράσουν σε "
                                               "άλλες συνδέσεις ή στον server ή να γράψουν έξω από τη βάση, και ό,τι "
                                               "αλλάξουν θα αποθηκευτεί."),
                         QStringLiteral("The statement calls, itself or through views, the functions ") +
                             outcome.detail +
                             QStringLiteral(", which the server does not mark read-only, which are not the "
                                            "server's own or which run SQL themselves (a statement's text or the "
                                            "views of a schema): they may change data of the database, act on other "
                                            "sessions or the server, or write outside the database, and what they "
                                            "change will be kept."),
                         QStringLiteral("Statement doğrudan ya da görünümler (view) üzerinden ") + outcome.detail +
                             QStringLiteral(" fonksiyonlarını çağırıyor; sunucu bunları salt okunur olarak "
                                            "işaretlemiyor, bunlar sunucunun kendi fonksiyonları değil ya da kendileri "
                                            "SQL çalıştırıyor (bir statement metni ya da bir şemanın görünümleri): "
                                            "veritabanının verilerini değiştirebilir, başka oturumlara ya da sunucuya "
                                            "etki edebilir veya veritabanının dışına yazabilirler ve değiştirdikleri "
                                            "saklanır.")}));
        return;
    }
    // The same question for the case where the functions could not be determined; here `detail`
    // goes in brackets after that explanation.
    if (outcome.refusal == TypedStatementOutcome::Refusal::FunctionsNotKnown) {
        RESULTS({});
        runAfterYes(run->text,
                    GLT({QString::fromUtf8("Δεν ήταν δυνατό να διαπιστωθεί ποιες συναρτήσεις καλεί το statement (") +
                             outcome.detail +
                             QString::fromUtf8("): μπορεί να αλλάξει δεδομένα της βάσης και οι αλλαγές θα "
                                               "αποθηκευτούν."),
                         QStringLiteral("The functions the statement calls could not be found out (") +
                             outcome.detail +
                             QStringLiteral("): it may change data of the database, and the changes will be kept."),
                         QStringLiteral("Statement'ın çağırdığı fonksiyonlar bulunamadı (") + outcome.detail +
                             QStringLiteral("): veritabanının verilerini değiştirebilir ve değişiklikler saklanır.")}));
        return;
    }
    showOutcome(outcome, run->success);
}

// The one way to a Commit run: `question` states what may change, the closing line asks for the
// go-ahead, and any answer but yes starts nothing.
void DDVELTOSQLQUERYANALYZER::runAfterYes(const QString& text, const QString& question)
{
    const QVariant answer = MSGBOX(QStringLiteral("Προσοχή!"), question + CR + CR + QStringLiteral("Θέλετε να εκτελεστεί;"),
                                   QStringLiteral("!"), QStringLiteral("YN"), 2);
    if (answer.toBool())
        start(text, TypedStatementRun::Commit, QStringLiteral("Το statement ολοκληρώθηκε με επιτυχία."));
}

// Needs no login, unlike RUNBUTTON, since the statement is only compiled.
void DDVELTOSQLQUERYANALYZER::CHECKBUTTON() {
    const QString text = QUERY().trimmed();
    if (text.isEmpty()) {
        RESULTS(QStringLiteral("Δεν υπάρχουν στοιχεία προς εκτέλεση."));
        return;
    }
    odbc::Connection* connection = appSqlConnection();
    // The order matters: oneStatement writes into the results, so it must not be reached while a
    // statement is running, and it needs the connection for its dialect.
    if (running() || !connection || !oneStatement(text, SqlDialect::forConnection(*connection)))
        return;
    // Compiled only, on a connection of its own: the server checks the text and runs nothing.
    start(text, TypedStatementRun::Compile, QStringLiteral("Η σύνταξη του statement είναι σωστή."));
}

void DDVELTOSQLQUERYANALYZER::RUNBUTTON() {
    const QString text = QUERY().trimmed();
    if (text.isEmpty()) {
        RESULTS(QStringLiteral("Δεν υπάρχουν στοιχεία προς εκτέλεση"));
        return;
    }
    odbc::Connection* connection = appSqlConnection();
    // The login comes last, so the user is asked for it only when the text could be run at all.
    if (running() || !connection || !oneStatement(text, SqlDialect::forConnection(*connection)) ||
        !loginConfirmed())
        return;
    // A SELECT runs where nothing can be written, whatever it calls.
    if (FULLGREEKUPPER(text.left(6)) == QStringLiteral("SELECT")) {
        // Chosen by the first six characters in upper case: "select name from t" comes here, while
        // a text that begins with "WITH" or a comment goes on to the question below. If the run is
        // held back because of its functions, finished() asks about it.
        start(text, TypedStatementRun::ReadOnly, QStringLiteral("Το statement ολοκληρώθηκε με επιτυχία."));
        return;
    }
    // Other statements are asked about before they start, because their changes are committed.
    runAfterYes(text, QStringLiteral("Το statement μπορεί να αλλάξει δεδομένα της βάσης και οι αλλαγές θα "
                                     "αποθηκευτούν."));
}

void DDVELTOSQLQUERYANALYZER::STOPBUTTON() {
    if (!m_current)
        return;
    // Again until it has ended: a stop that fell between two of its
    // statements stopped neither.
    m_current->cancel.cancel();
    // With the interval of 300 ms, cancels go out at 0, 300, 600 ms and so on until finished()
    // stops the timer.
    m_stopAgain.start();
}

// On return there is no worker left: the stop is sent and repeated, the end is awaited and the
// clean-up is done.
void DDVELTOSQLQUERYANALYZER::stopAndWait() {
    if (!m_worker)
        return;
    STOPBUTTON();
    // Painted while the statement ends on the server; nothing else is taken.
    QEventLoop loop;
    // Connected before the test below. A thread that ends in between is then caught by
    // isFinished(), and one that ends later quits the loop, so the wait cannot miss the end.
    connect(m_worker, &QThread::finished, &loop, &QEventLoop::quit);
    if (!m_worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Called directly so that the clean-up is done before returning; it does nothing if the queued
    // signal was handled inside the loop.
    finished();
}

// Escape, the window's close button and CANCELBUTTON all come through here, so the dialog does not
// close over a running statement.
void DDVELTOSQLQUERYANALYZER::reject() {
    m_closing = true;
    stopAndWait();
    // Cleared again because the object outlives the closing: if it is shown again, finished() has
    // to report results as before.
    m_closing = false;
    QDialog::reject();
}

void DDVELTOSQLQUERYANALYZER::CANCELBUTTON() {
    reject();
}

TOLVARIN_REGISTER_CLASS(DDVELTOSQLQUERYANALYZER, QDialog, QWidget)
