/*
 * Finds which build the database is at and records the new one after an upgrade. CONNECT opens the
 * connection that the select and statement methods share, and they fall back to 0, an empty text
 * or false while it is not open. GETCURRENTINSTALLEDVERSION reads the Version table, or asks the
 * user through the dialog and creates the table, and leaves the build in NSERVERVERSION.
 * UPDATETOCURRENTVERSION writes the program's own build back. Messages gather in CERRORTEXT, and
 * the last database error in NLASTNATIVEERROR and CLASTNATIVEERROR.
 */
#include "maintenance/VersionTable.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <sqlext.h>

#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlDialect.h"
#include "sql/SqlMaintenance.h"
#include "sql/SqlStartup.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString connectionFailedText()
{
    return greekOrEnglish(QString::fromUtf8("Η σύνδεση με την βάση απέτυχε"),
                          QStringLiteral("The Connection with the database failed"));
}

} // namespace

int VELTOBUILDNUMBER(const QString& versionText)
{
    // For "3.1.120b" the part after the last point is "120b" and the result is 120. With no point
    // lastIndexOf gives -1, so mid(0) keeps the whole text. The cut to nine digits keeps the value
    // at 999,999,999 or less, which fits an int; a longer number could overflow, and toInt would
    // then give 0.
    const QString text = versionText.trimmed();
    const QString last = text.mid(text.lastIndexOf(QLatin1Char('.')) + 1);
    static const QRegularExpression digits(QStringLiteral("^\\d+"));
    const auto match = digits.match(last);
    return match.hasMatch() ? match.captured(0).left(9).toInt() : 0;
}

VELTOSQLAUTOUPDATE::VELTOSQLAUTOUPDATE(QWidget* shellWindow, const QString& versionText)
    : OSHELLWINDOW(shellWindow), NPROGRAMVERSION(VELTOBUILDNUMBER(versionText))
{
}

VELTOSQLAUTOUPDATE::~VELTOSQLAUTOUPDATE() = default;

void VELTOSQLAUTOUPDATE::log(const QString& greek, const QString& english)
{
    // Without an English text the Greek one is logged in both languages. Each entry ends with a
    // blank line, so the entries read as separate paragraphs.
    CERRORTEXT += greekOrEnglish(greek, english.isEmpty() ? greek : english) + kCrLf + kCrLf;
}

bool VELTOSQLAUTOUPDATE::GETSQLSERVERINFO()
{
    // The probe is a local connection used only to read the server and database names into the
    // program's globals. OADOCONNECTION is not opened here; CONNECT does that.
    odbc::Connection probe;
    if (probe.open(AppSettings.dataSourceName, sqlLoginAttributes())) {
        AppSqlDatabaseName = SqlDialect::forConnection(probe).databaseName(probe.infoText(SQL_DATABASE_NAME));
        AppSqlServerName = probe.infoText(SQL_SERVER_NAME);
        return true;
    }
    MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή!"), QStringLiteral("Warning!")), connectionFailedText(),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
    OADOCONNECTION.reset();
    return false;
}

bool VELTOSQLAUTOUPDATE::CONNECT()
{
    // A new connection object replaces any earlier one, so calling CONNECT again starts afresh.
    OADOCONNECTION = std::make_unique<odbc::Connection>();
    if (OADOCONNECTION->open(AppSettings.dataSourceName, sqlLoginAttributes())) {
        log(QString::fromUtf8("Εγινε σύνδεση με τη βάση δεδομένων"),
            QStringLiteral("The connection with the database was established"));
        return true;
    }
    log(QString::fromUtf8("Απέτυχε η σύνδεση με τη βάση δεδομένων"),
        QStringLiteral("The connection with the database was failed"));
    MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή!"), QStringLiteral("Warning!")),
           connectionFailedText() + CR + OADOCONNECTION->lastError().message(), QStringLiteral("*"),
           QStringLiteral("O"), 1, true);
    // Dropped only after its error text has gone into the message above. From here on the null
    // pointer is what tells the other methods that there is no connection.
    OADOCONNECTION.reset();
    return false;
}

qint64 VELTOSQLAUTOUPDATE::ADOSELECTLONG(const QString& statement)
{
    // With no connection the answer is 0, which a caller cannot tell from a stored 0.
    return OADOCONNECTION ? odbc::firstValue(*OADOCONNECTION, statement).toLongLong() : 0;
}

QString VELTOSQLAUTOUPDATE::ADOSELECTSTRING(const QString& statement)
{
    return OADOCONNECTION ? odbc::firstValue(*OADOCONNECTION, statement).toString() : QString();
}

bool VELTOSQLAUTOUPDATE::RUNADOSTATEMENTLOGIC(const QString& statement)
{
    // Both error fields are cleared first, so after a success they do not show the failure of an
    // earlier statement.
    NLASTNATIVEERROR = 0;
    CLASTNATIVEERROR.clear();
    if (!OADOCONNECTION) {
        CLASTNATIVEERROR = QStringLiteral("no connection");
        return false;
    }
    odbc::Statement run(*OADOCONNECTION);
    const bool ok = run.execute(statement);
    // The error is copied before the cursor is closed and the transaction finished, so those later
    // calls cannot replace it.
    const odbc::Error error = run.lastError();
    run.closeCursor();
    // The statement's outcome is passed on to the end of its transaction, and success needs both
    // to work. When the statement itself failed its own error is reported; when only the finish
    // failed, the error comes from the connection.
    const bool committed = OADOCONNECTION->finishImplicit(ok);
    if (!ok || !committed) {
        const odbc::Error& failure = ok ? OADOCONNECTION->lastError() : error;
        NLASTNATIVEERROR = failure.nativeError();
        CLASTNATIVEERROR = failure.message();
        return false;
    }
    return true;
}

bool VELTOSQLAUTOUPDATE::ISTABLEEXISTS(const QString& table)
{
    if (!OADOCONNECTION)
        return false;
    // Letter case is ignored, so a server that lists the table as "VERSION" or "version" still
    // matches.
    return SqlMaintenance::forConnection(*OADOCONNECTION).tables(*OADOCONNECTION).contains(table, Qt::CaseInsensitive);
}

bool VELTOSQLAUTOUPDATE::ISVERSIONRECORDEXISTS()
{
    return ADOSELECTLONG(QStringLiteral("SELECT COUNT(*) FROM Version")) > 0;
}

qint64 VELTOSQLAUTOUPDATE::SELECTVERSIONFROMSERVER()
{
    return ADOSELECTLONG(QStringLiteral("SELECT Build FROM Version"));
}

QString VELTOSQLAUTOUPDATE::LOADBACKUPPATH()
{
    return ADOSELECTSTRING(QStringLiteral("SELECT BackupDir FROM Version"));
}

// With create true the table is made first and its row gets NSERVERVERSION, the build the user
// typed; with false the table must already exist, and the new row gets NPROGRAMVERSION. Each step
// runs only if the one before it worked.
bool VELTOSQLAUTOUPDATE::CREATEVERSIONTABLE(bool create)
{
    bool ok = true;
    if (create) {
        ok = RUNADOSTATEMENTLOGIC(QStringLiteral("CREATE TABLE Version (Build NUMERIC(11, 0), LastUpdate VARCHAR(23), "
                                                 "BackupDir VARCHAR(250), BackupFile VARCHAR(250), Options TEXT)"));
        if (ok)
            log(QString::fromUtf8("Δημιουργήθηκε το αρχείο ελέγχου έκδοσης"));
    }
    if (ok)
        ok = RUNADOSTATEMENTLOGIC(QStringLiteral("INSERT INTO Version DEFAULT VALUES"));
    if (ok) {
        // No WHERE is needed because the table holds a single row. With create true and a typed
        // build of 115 the statement ends in "SET Build = 115".
        ok = RUNADOSTATEMENTLOGIC(QStringLiteral("UPDATE Version SET Build = %1")
                                      .arg(create ? NSERVERVERSION : NPROGRAMVERSION));
        log(ok ? QString::fromUtf8("Ενημερώθηκε η αρχική έκδοση του προγράμματος στο αντίστοιχο αρχείο.")
               : QString::fromUtf8("Δεν ενημερώθηκε η αρχική έκδοση του προγράμματος στο αντίστοιχο αρχείο."));
    }
    return ok;
}

bool VELTOSQLAUTOUPDATE::UPDATETOCURRENTVERSION()
{
    // Stays false when there is no connection, so that case is logged as a failed update too.
    bool ok = false;
    if (OADOCONNECTION) {
        odbc::Statement run(*OADOCONNECTION);
        // The values go in as parameters, so a quote in the backup path cannot break the
        // statement. A null path is replaced by an empty text.
        ok = run.execute(QStringLiteral("UPDATE Version SET Build = ?, LastUpdate = ?, BackupDir = ?"),
                         {NPROGRAMVERSION, odbc::dateText(QDate::currentDate()), CBACKUPPATH.isNull() ? QStringLiteral("") : CBACKUPPATH});
        if (!ok) {
            NLASTNATIVEERROR = run.lastError().nativeError();
            CLASTNATIVEERROR = run.lastError().message();
        }
        run.closeCursor();
        // finishImplicit stands on the left of && so that it is called even when the update
        // failed; the other way round, a false ok would skip it.
        ok = OADOCONNECTION->finishImplicit(ok) && ok;
    }
    CERRORTEXT += kCrLf;
    log(ok ? QString::fromUtf8("Εγινε ενημέρωση της νέας έκδοσης προγράμματος στο αντίστοιχο αρχείο.")
           : QString::fromUtf8("Δεν ενημερώθηκε η νέα έκδοση του προγράμματος στο αντίστοιχο αρχείο."),
        ok ? QStringLiteral("The respective table was updated with the new program version.")
           : QStringLiteral("The respective table failed to be updated with the new program version."));
    return ok;
}

// Returns true only with a build above 0 in NSERVERVERSION. The reason number picks the message: 1
// the table could not be created, 2 the user cancelled, 3 the build is not above 0, 4 the table
// has no row.
bool VELTOSQLAUTOUPDATE::GETCURRENTINSTALLEDVERSION()
{
    bool result = true;
    int reason = 0;
    if (!ISTABLEEXISTS(QStringLiteral("Version"))) {
        DDGETUPDATEVERSION ask;
        runModal(ask);
        NSERVERVERSION = ask.NVERSION;
        if (ask.LOKPRESSED) {
            result = CREATEVERSIONTABLE(true);
            // Set before the outcome is known; it matters only if CREATEVERSIONTABLE returned
            // false.
            reason = 1;
            CBACKUPPATH = LOADBACKUPPATH();
        } else {
            result = false;
            reason = 2;
        }
    } else if (ISVERSIONRECORDEXISTS()) {
        NSERVERVERSION = qint32(SELECTVERSIONFROMSERVER());
        CBACKUPPATH = LOADBACKUPPATH();
    } else {
        NSERVERVERSION = 0;
        CBACKUPPATH.clear();
        result = false;
        reason = 4;
    }
    // Tested only while result is still true, so an earlier reason is not overwritten. It catches
    // an existing row whose Build is 0 or negative, as the dialog does not accept such a number.
    if (result && NSERVERVERSION <= 0) {
        result = false;
        reason = 3;
    }
    if (!result) {
        // The first text is empty because reason 0 goes with success and is not shown; the other
        // positions must stay in step with the reason numbers above.
        static const char* const lines[] = {"", "Πρόβλημα με τη δημιουργία του πίνακα έκδοσης.",
                                            "Δεν δώσατε έκδοση του προγράμματος.",
                                            "Η έκδοση πρέπει να είναι μεγαλύτερη από το 0.",
                                            "Ο πίνακας έκδοσης υπάρχει, αλλά δεν έχει εγγραφή"};
        // These texts exist in Greek only.
        const QString text = AppEnglish ? QString()
                                        : QString::fromUtf8(lines[reason]) + CR +
                                              QString::fromUtf8("Η διαδικασία δεν θα συνεχισθεί.");
        MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή!"), QStringLiteral("Warning!")), text, QStringLiteral("*"),
               QStringLiteral("O"), 1, true);
    }
    return result;
}

DDGETUPDATEVERSION::DDGETUPDATEVERSION(QWidget* owner) : QDialog(owner)
{
    // The controls have to be built from the resource before they can be looked up by name below.
    DialogResource::build(this, QStringLiteral("DDGetUpdateVersion"));
    using DialogResource::control;
    m_version = control<QLineEdit>(this, QStringLiteral("VERSION"));
    // At most five digits can be typed, so the largest build is 99999. An empty field also passes
    // the validator and is caught in OKBUTTON.
    m_version->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), this));
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DDGETUPDATEVERSION::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &DDGETUPDATEVERSION::CANCELBUTTON);
    auto* info = control<QLabel>(this, QStringLiteral("TXTINFO"));
    info->setWordWrap(true);
    if (AppEnglish) {
        setWindowTitle(QStringLiteral("Build No Update"));
        control<QLabel>(this, QStringLiteral("TXTVERSION"))->setText(QStringLiteral("Current Build No"));
        info->setText(messageTextForScreen(
            QStringLiteral("The program is in a version not compatible with the new automated upgrade") + CR +
            QStringLiteral("procedure of the practice programs, which was introduced in March 2009. Please") + CR +
            QStringLiteral("type the Build No (Attention, NOT Version No), in which your program was prior to") +
            CR + QStringLiteral("this upgrade. If you are not sure of the Build No needed, please abort the operation") +
            CR + QStringLiteral("by pressing the exit button below, and contact us.")));
    } else {
        setWindowTitle(QString::fromUtf8("Ενημέρωση τρέχοντος Build No"));
        info->setText(messageTextForScreen(
            QString::fromUtf8("Επειδή το πρόγραμμά σας είναι σε έκδοση που δεν υποστηρίζει τη νέα,") + CR +
            QString::fromUtf8("αυτοματοποιημένη, μέθοδο αναβάθμισης των προγραμμάτων (Μάρτιος 2009),") + CR +
            QString::fromUtf8("πληκτρολογήστε το Build No (ΟΧΙ το Version No) που είχε το πρόγραμμα") + CR +
            QString::fromUtf8("πριν από την αναβάθμιση. Αν δεν είστε βέβαιοι, πατήστε «Εξοδος»") + CR +
            QString::fromUtf8("και επικοινωνήστε με την υποστήριξη.")));
    }
}

void DDGETUPDATEVERSION::OKBUTTON()
{
    const qint32 value = m_version->text().toInt();
    // An empty field converts to 0, as does "000". The dialog then stays open with the cursor back
    // in the field.
    if (value <= 0) {
        MSGBOX(QString::fromUtf8("Προσοχή!"),
               AppEnglish ? QString()
                          : QString::fromUtf8("Πρέπει να συμπληρώσετε τον αριθμό της έκδοσης του προγράμματος."),
               QStringLiteral("!"), QStringLiteral("O"), 1);
        m_version->setFocus();
        return;
    }
    // The caller reads these two fields after the dialog has closed, so they are set before
    // accept.
    LOKPRESSED = true;
    NVERSION = value;
    accept();
}

void DDGETUPDATEVERSION::CANCELBUTTON()
{
    // The same values the fields start with, so closing the dialog with Esc looks to the caller
    // like pressing this button.
    LOKPRESSED = false;
    NVERSION = 0;
    reject();
}

TOLVARIN_REGISTER_CLASS(DDGETUPDATEVERSION, QDialog, QWidget)
