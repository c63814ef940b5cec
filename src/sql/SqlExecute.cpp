/*
 * Runs one SQL statement on an ODBC connection and turns a failure into what the user is told or
 * asked. SQLStatement::Execute() adapts the text to the connection's dialect, runs it, lets the
 * connection finish its implicit transaction and keeps the row count or the error. The wrappers
 * around it repeat the run while another program holds the database file and the user chooses to
 * retry, and pass what remains to reportSqlFailure(). That function sorts the error from the
 * gravest cause to the plainest, since a lost connection or damaged storage may end the program
 * while the rest ends in a message.
 */
#include "sql/SqlExecute.h"

#include <QWidget>

#include "core/ApplicationControl.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDamage.h"
#include "sql/SqlReconnect.h"
#include "sql/SqlRights.h"

namespace {


QString cautionTitle()
{
    return GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Caution")});
}

// The words are looked for anywhere in the text, whatever their case, and the first found in the
// order below gives the label. It only words the message; nothing is decided by it.
QString statementKind(const QString& statement)
{
    const QString upper = statement.toUpper();
    if (upper.contains(QLatin1String("UPDATE ")))
        return GLT({QStringLiteral("Η Ενημέρωση "), QStringLiteral("The Update "), QStringLiteral("The Update ")});
    if (upper.contains(QLatin1String("DELETE ")))
        return GLT({QStringLiteral("Η Διαγραφή "), QStringLiteral("The Delete "), QStringLiteral("The Delete ")});
    if (upper.contains(QLatin1String("INSERT ")))
        return GLT({QStringLiteral("Η Εισαγωγή "), QStringLiteral("The Insert "), QStringLiteral("The Insert ")});
    return GLT({QStringLiteral("Το Παρακάτω Statement "), QStringLiteral("The Following Statement "),
                QStringLiteral("The Following Statement ")});
}

// The application connection's dialect judges the error, so without that connection no error
// counts as busy.
bool databaseBusy(const odbc::Error& error)
{
    return appSqlConnection() && appSqlDialect().isBusy(error.nativeError(), error.message());
}

QString busyText()
{
    return GLT({QStringLiteral("Άλλο πρόγραμμα κρατά το αρχείο της βάσης δεδομένων (γράφει σε αυτό), οπότε η "
                               "αλλαγή δεν αποθηκεύτηκε."),
                QStringLiteral("Another program holds the database file (it is writing to it), so the change was not "
                               "saved."),
                QStringLiteral("Başka bir program veritabanı dosyasını tutuyor (ona yazıyor), bu yüzden değişiklik "
                               "kaydedilmedi.")});
}

} // namespace

// Asks only when no connection holds work, so no transaction stays open while the user thinks.
// With work held, a busy error also gives NotBusy, and the caller's reportSqlFailure() then tells
// of it without offering a retry.
BusyAnswer askRetryWhenBusy(const odbc::Error& error)
{
    if (!databaseBusy(error) || !odbc::connectionsHoldingWork().isEmpty())
        return BusyAnswer::NotBusy;
    const QVariant answer =
        MSGBOX(cautionTitle(),
               busyText() + CR + CR +
                   GLT({QStringLiteral("Όταν τελειώσει, πατήστε «Επανάληψη» για να αποθηκευτεί· το «Άκυρο» την "
                                       "αφήνει χωρίς να αποθηκευτεί."),
                        QStringLiteral("When it has finished, press \"Retry\" to save it; \"Cancel\" leaves it "
                                       "unsaved."),
                        QStringLiteral("Bittiğinde kaydetmek için \"Yeniden Dene\"ye basın; \"İptal\" onu "
                                       "kaydetmeden bırakır.")}),
               QStringLiteral("!"), QStringLiteral("RC"), 1, true);
    // Any answer but Retry gives up, so closing the box in another way never repeats the write.
    return answer.toInt() == IDRETRY ? BusyAnswer::Retry : BusyAnswer::GaveUp;
}

void setSqlApplicationObject(ApplicationControl* app)
{
    setApplicationControl(app);
}

void sqlQuitProgram()
{
    VELTOAPPLQUIT(applicationControl());
}

// serverInUse() accepts a null connection and then names the server's kind alone, so the text can
// be built without one.
QString VELTOSQLGETCONNLOSTTEXTMESSAGE()
{
    const QString server = appSqlDialect().serverInUse(appSqlConnection());
    if (GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK)
        return QStringLiteral("The communication between the program and the Database (%1) has "
                              "been interrupted. Please choose O\u039a TO terminate The program, and try TO run it "
                              "again.")
                   .arg(server) +
               CR + CR +
               QStringLiteral("If the problem persists, please contact your system administrator or technician "
                              "to check for problems with your computer's connection to the database.");
    return QStringLiteral("Διακόπηκε η επικοινωνία του προγράμματος με την Βάση Δεδομένων (%1). "
                          "Παρακαλώ επιλέξτε ΟΚ για να τερματίσετε την λειτουργία του, και δοκιμάστε "
                          "επανεκκίνηση του προγράμματος.")
               .arg(server) +
           CR + CR +
           QStringLiteral("Εφόσον το πρόβλημα παραμένει επικοινωνήστε με την τεχνική υποστήριξη του δικτύου σας "
                          "για να διερευνήσει πιθανά προβλήματα επικοινωνίας του Η/Υ σας με τη βάση δεδομένων.");
}

// The driver's own classification comes first; the message text is searched only when that does
// not call the connection lost.
bool sqlConnectionLost(const odbc::Error& error)
{
    if (error.isConnectionLost())
        return true;
    const QString text = error.message();
    return text.contains(QLatin1String("ConnectionRead")) || text.contains(QLatin1String("ConnectionWrite")) ||
           text.contains(QLatin1String("Communication link failure"));
}

// Returns false on every path, so a caller can return its result directly as "the statement
// failed". The order of the tests matters: each cause that is recognised returns at once, so one
// failure gives one kind of message, and the raw statement text is shown only when nothing more
// specific fits.
bool reportSqlFailure(const odbc::Error& error, const QString& statement, bool select)
{
    const QString title = cautionTitle();
    if (sqlConnectionLost(error)) {
        // The failed work is undone by the server; the user may wait for it
        // and go on with what the windows hold, or end the program.
        switch (offerReconnect()) {
        // The failed statement is not run again here, even after a reconnect; the caller gets
        // false and its work has to be started anew.
        case ReconnectAnswer::Reconnected:
        case ReconnectAnswer::AlreadyAsked:
            return false;
        case ReconnectAnswer::EndProgram:
            break;
        }
        // The method is called by its name, so it is looked up first and a main window without it
        // is passed over.
        if (GOMAINWINDOW && GOMAINWINDOW->metaObject()->indexOfMethod("CLOSEMESSAGETIMER()") >= 0)
            QMetaObject::invokeMethod(GOMAINWINDOW, "CLOSEMESSAGETIMER");
        sqlQuitProgram();
        return false;
    }
    // The rest of a transaction the lost connection cut off (or the server
    // rolled back) was refused: the user has been told at the reconnect (or
    // of the failure that ended it).
    if (odbc::Connection::isCutOffRefusal(error))
        return false;
    if (appSqlDialect().isDamage(error.state(), error.nativeError())) {
        reportDatabaseDamage(error.state() + QStringLiteral(": ") + error.message());
        sqlQuitProgram();
        return false;
    }
    // A commit refused because the whole-file check found damage, or any
    // failure after it: the damage message (once), not a statement's.
    if (databaseDamageMet()) {
        reportDatabaseDamage();
        sqlQuitProgram();
        return false;
    }
    if (tellRefusedRight(error))
        return false;
    // Reached when askRetryWhenBusy() did not ask because work was held, or when the caller never
    // asked. There is only an OK button here, as the statement is not repeated.
    if (databaseBusy(error)) {
        const QString text = busyText() + CR + CR +
                             GLT({QStringLiteral("Δοκιμάστε ξανά όταν τελειώσει."),
                                  QStringLiteral("Try again when it has finished."),
                                  QStringLiteral("Bittiğinde yeniden deneyin.")});
        // Title and text are captured by value because the box may be shown after this function
        // has returned.
        odbc::whenNoWorkHeld([title, text] { MSGBOX(title, text, QStringLiteral("!"), QStringLiteral("O"), 1, true); });
        return false;
    }
    if (appSqlConnection() && appSqlDialect().isDiskFull(error.state(), error.nativeError(), error.message())) {
        // What to do about it, not the server's words and the statement.
        const QString text = appSqlDialect().diskFullText(*appSqlConnection());
        odbc::whenNoWorkHeld([title, text] { MSGBOX(title, text, QStringLiteral("!"), QStringLiteral("O"), 1, true); });
        return false;
    }
    const QString failed = GLT({QStringLiteral("Απέτυχε..."), QStringLiteral("Failed..."), QStringLiteral("Failed...")});
    const QString head = select ? GLT({QStringLiteral("Το Παρακάτω SELECT Statement "),
                                       QStringLiteral("The Following SELECT Statement "),
                                       QStringLiteral("The Following SELECT Statement ")})
                                : statementKind(statement);
    // A failed "UPDATE T SET A = 1" reads in English "The Update Failed...", then the server's
    // message, the SQLState line when there is a state, and last the statement.
    QString text = head + failed + CR + error.message();
    if (!error.state().isEmpty())
        text += CR + QStringLiteral("SQLState : ") + error.state() + QStringLiteral("   NativeError : ") +
                QString::number(error.nativeError());
    text += CR + CR + statement;
    // Told once the failed work is rolled back: never while its locks stand.
    odbc::whenNoWorkHeld([title, text] { MSGBOX(title, text, QStringLiteral("*"), QStringLiteral("O"), 1, true); });
    return false;
}

// A null connection means the application's, taken once at construction; it may be null too, which
// Execute() answers with an error.
SQLStatement::SQLStatement(const QString& sql, odbc::Connection* connection, const QVariantList& params)
    : m_sql(sql), m_params(params), m_connection(connection ? connection : appSqlConnection())
{
}

SQLStatement::~SQLStatement() = default;

// Uses the dialect of the statement's own connection, which need not be the application's. "SELECT
// A FROM dbo.[T]" becomes "SELECT A FROM T"; m_sql itself keeps the text as given.
QString SQLStatement::NativeSQL() const
{
    return m_connection ? SqlDialect::forConnection(*m_connection).normalize(m_sql) : m_sql;
}

// Shows no message itself: the outcome is the return value, with m_rows and m_error reset at the
// start so nothing of an earlier run remains.
bool SQLStatement::Execute()
{
    m_rows = 0;
    m_error = odbc::Error();
    if (!m_connection || !m_connection->isOpen()) {
        m_error = odbc::Error::local(QStringLiteral("08003"), QStringLiteral("Connection not open"));
        return false;
    }
    // Made at the first run and used again by later ones, until FreeStmt() drops it.
    if (!m_statement)
        m_statement = std::make_unique<odbc::Statement>(*m_connection);
    bool ok = m_statement->execute(NativeSQL(), m_params);
    if (ok) {
        // ODBC reports -1 when the number of rows is not known; that is kept as 0.
        m_rows = qMax<qint64>(0, m_statement->rowsAffected());
    } else {
        m_error = m_statement->lastError();
    }
    m_statement->closeCursor();
    // A statement that ran still counts as failed when finishing its transaction fails, and the
    // connection's error is then taken. When the statement itself failed, its own error stays,
    // whatever finishImplicit() gives. A lost connection is not asked to finish anything.
    if (!m_connection->isLost() && !m_connection->finishImplicit(ok) && ok) {
        m_error = m_connection->lastError();
        ok = false;
    }
    return ok;
}

// Repeats the whole Execute() as often as the user chooses Retry, without a limit. `gaveUp`
// becomes true only when the user declined, which tells a failure already spoken of from one still
// to be reported.
bool SQLStatement::executeAskingWhenBusy(bool* gaveUp)
{
    *gaveUp = false;
    for (;;) {
        if (Execute())
            return true;
        switch (askRetryWhenBusy(m_error)) {
        case BusyAnswer::Retry:
            continue;
        case BusyAnswer::GaveUp:
            *gaveUp = true;
            return false;
        case BusyAnswer::NotBusy:
            return false;
        }
    }
}

// A statement the user gave up on is not reported, since the busy box has already told of it.
bool SQLStatement::VELTOSQLEXECUTE()
{
    // Without any application connection (before the start-up opened it, or
    // after the quit path dropped it) there is nothing to report.
    bool gaveUp = false;
    return executeAskingWhenBusy(&gaveUp) || (m_connection && !gaveUp && reportSqlFailure(m_error, NativeSQL(), false));
}

// False has three meanings: the user gave up (nothing more is shown), the key exists already
// (`uniqueViolation` is true and nothing is shown, so the caller can try another key), or another
// failure, which has gone through reportSqlFailure().
bool SQLStatement::executeAllowingUniqueViolation(bool* uniqueViolation)
{
    *uniqueViolation = false;
    bool gaveUp = false;
    if (executeAskingWhenBusy(&gaveUp))
        return true;
    if (gaveUp)
        return false;
    if (m_connection && SqlDialect::forConnection(*m_connection)
                            .isUniqueViolation(m_error.state(), m_error.nativeError(), m_error.message())) {
        *uniqueViolation = true;
        return false;
    }
    return reportSqlFailure(m_error, NativeSQL(), false);
}

// The argument is ignored. Row count and error outlast the call, and the next Execute() makes a
// new statement handle.
void SQLStatement::FreeStmt(int)
{
    m_statement.reset();
}
