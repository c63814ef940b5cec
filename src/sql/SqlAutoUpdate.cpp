/*
 * Brings the database tables up to the program's level by running numbered scripts and keeps the
 * table Version in step. UPDATE leads a user through it with messages, a log-in and a backup,
 * while upgradeSchema asks nothing and returns a result. Both pick the scripts above the installed
 * level with GETVERSIONSCRIPTS and run them with RUNVERSIONSCRIPTS. Each script shares one
 * transaction with the record of its level, so a failure leaves the database at the last finished
 * level. CERRORTEXT gathers the report text along the way, and CONNECT must succeed first unless a
 * connection was given.
 */
#include "sql/SqlAutoUpdate.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <sqlext.h>

#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/ProgramVersion.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/BackupFolder.h"
#include "sql/SchemaBackup.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlStartup.h"

namespace {

const QString kUpgradeCrLf = QStringLiteral("\r\n");
// Selecting all columns lets the statement run whether or not the table has the column
// SchemaLevel; readVersion finds the columns by name afterwards.
const QString kVersionRowQuery = QStringLiteral("SELECT * FROM Version");

// The position of a column among the names a statement gave (any case); -1 when none.
int positionOf(const QStringList& columns, QLatin1String name) {
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// One set of dialogs serves the whole process and is made at first use, so installing it does not
// depend on the order of static initialisation. A dialog may be empty, so the callers test each
// one before calling it.
UpgradeDialogs& installedDialogs() {
    static UpgradeDialogs dialogs;
    return dialogs;
}

QString warningTitle() {
    return greekOrEnglish(QString::fromUtf8("Προσοχή!"), QStringLiteral("Warning!"));
}

QString connectionFailedText() {
    return greekOrEnglish(QString::fromUtf8("Η σύνδεση με την βάση απέτυχε"),
                          QStringLiteral("The Connection with the database failed"));
}

} // namespace

void setUpgradeDialogs(UpgradeDialogs dialogs) {
    // The whole set is replaced: a dialog left empty in the new set is switched off, even if the
    // earlier set had it.
    installedDialogs() = std::move(dialogs);
}

bool upgradeDialogsInstalled() {
    // The log-in dialog stands for the whole set, because CHECKSECURITY refuses when it is
    // missing.
    return bool(installedDialogs().confirmLogin);
}

// Leaves OADOCONNECTION unset; CONNECT finds or opens a connection later.
VELTOSQLAUTOUPDATE::VELTOSQLAUTOUPDATE(QWidget* shellWindow)
    : NPROGRAMVERSION(programBuild()), OSHELLWINDOW(shellWindow) {}

// The connection is borrowed, so the caller must keep it alive as long as this object uses it.
VELTOSQLAUTOUPDATE::VELTOSQLAUTOUPDATE(odbc::Connection& connection, QWidget* shellWindow)
    : OADOCONNECTION(&connection), NPROGRAMVERSION(programBuild()), OSHELLWINDOW(shellWindow) {}

void VELTOSQLAUTOUPDATE::setProgramVersion(const QString& versionText) {
    // Replaces the build taken from the running program. The comparison in UPDATE and the build
    // written to Version both follow this value.
    NPROGRAMVERSION = buildOfVersionText(versionText);
}

VELTOSQLAUTOUPDATE::~VELTOSQLAUTOUPDATE() = default;

void VELTOSQLAUTOUPDATE::log(const QString& greek, const QString& english) {
    // A call without an English text logs the Greek one in either language. The two line ends
    // leave an empty line after each entry.
    CERRORTEXT += greekOrEnglish(greek, english.isEmpty() ? greek : english) + kUpgradeCrLf + kUpgradeCrLf;
}

QString VELTOSQLAUTOUPDATE::dialectFolder() {
    // The dialect's name in lower case selects the set of scripts to load. Without a connection
    // the dialect is unknown and the name is empty.
    return OADOCONNECTION ? SqlDialect::forConnection(*OADOCONNECTION).name().toLower() : QString();
}

int VELTOSQLAUTOUPDATE::programLevel() {
    // This is the highest level among the program's own scripts for this dialect, not the
    // program's build; the two numbers move independently.
    return OADOCONNECTION ? SchemaScripts::latestLevel(dialectFolder()) : 0;
}

bool VELTOSQLAUTOUPDATE::GETSQLSERVERINFO() {
    // The names come from the connection the upgrade will work on, the way
    // the start-up reads them.
    odbc::Connection* program = OADOCONNECTION ? OADOCONNECTION : appSqlConnection();
    if (program && program->isOpen()) {
        AppSqlDatabaseName = program->infoText(SQL_DATABASE_NAME);
        AppSqlServerName = program->infoText(SQL_SERVER_NAME);
        return true;
    }
    // This connection serves just to read the two names and is local to the function. CONNECT
    // opens another one for the upgrade itself.
    odbc::Connection probe;
    if (probe.open(AppSettings.dataSourceName, sqlLoginAttributes())) {
        AppSqlDatabaseName = probe.infoText(SQL_DATABASE_NAME);
        AppSqlServerName = probe.infoText(SQL_SERVER_NAME);
        return true;
    }
    MSGBOX(warningTitle(), connectionFailedText() + CR + probe.lastError().message(), QStringLiteral("*"),
           QStringLiteral("O"), 1, true);
    return false;
}

bool VELTOSQLAUTOUPDATE::CONNECT() {
    if (!OADOCONNECTION) {
        // The program's own connection: a second one would wait on what the
        // program's reads hold while the scripts change the tables.
        if (odbc::Connection* program = appSqlConnection(); program && program->isOpen()) {
            // The pointer is borrowed here and m_ownConnection stays empty, so the program's
            // connection outlives this object.
            OADOCONNECTION = program;
        } else {
            // m_ownConnection is the owner and OADOCONNECTION just points into it, so the two must
            // be set and cleared together.
            m_ownConnection = std::make_unique<odbc::Connection>();
            if (m_ownConnection->open(AppSettings.dataSourceName, sqlLoginAttributes())) {
                OADOCONNECTION = m_ownConnection.get();
            } else {
                log(QString::fromUtf8("Απέτυχε η σύνδεση με τη βάση δεδομένων"),
                    QStringLiteral("The connection with the database was failed"));
                MSGBOX(warningTitle(), connectionFailedText() + CR + m_ownConnection->lastError().message(),
                       QStringLiteral("*"), QStringLiteral("O"), 1, true);
                // Released after the message, which still reads the error from it. OADOCONNECTION
                // was not set on this path, so a later call starts afresh.
                m_ownConnection.reset();
                return false;
            }
        }
    }
    log(QString::fromUtf8("Εγινε σύνδεση με τη βάση δεδομένων"),
        QStringLiteral("The connection with the database was established"));
    return true;
}

qint64 VELTOSQLAUTOUPDATE::ADOSELECTLONG(const QString& statement) {
    // No error is asked for, so a failed select looks the same as an empty one and gives 0. Use
    // this where 0 is an acceptable answer for both.
    return OADOCONNECTION ? odbc::firstValue(*OADOCONNECTION, statement).toLongLong() : 0;
}

QString VELTOSQLAUTOUPDATE::ADOSELECTSTRING(const QString& statement) {
    return OADOCONNECTION ? odbc::firstValue(*OADOCONNECTION, statement).toString() : QString();
}

bool VELTOSQLAUTOUPDATE::RUNADOSTATEMENTLOGIC(const QString& statement) {
    // The error of an earlier statement is cleared first, so after a success the two fields are 0
    // and empty.
    NLASTNATIVEERROR = 0;
    CLASTNATIVEERROR.clear();
    if (!OADOCONNECTION) {
        CLASTNATIVEERROR = QStringLiteral("no connection");
        return false;
    }
    odbc::Statement run(*OADOCONNECTION);
    const bool ok = run.execute(statement);
    // The error is copied before the cursor is closed and the work is finished, since either step
    // could replace it.
    const odbc::Error error = run.lastError();
    run.closeCursor();
    const bool committed = OADOCONNECTION->finishImplicit(ok);
    if (!ok || !committed) {
        // There are two ways to fail. If the statement itself failed, its own error counts; if it
        // ran but could not be committed, the error is on the connection.
        const odbc::Error& failure = ok ? OADOCONNECTION->lastError() : error;
        NLASTNATIVEERROR = failure.nativeError();
        CLASTNATIVEERROR = failure.message();
        return false;
    }
    return true;
}

bool VELTOSQLAUTOUPDATE::ISTABLEEXISTS(const QString& table) {
    // The table's name is bound as a value to the dialect's query, and a null first value means
    // there is no such table. Without a connection the answer is false as well.
    return OADOCONNECTION &&
           !odbc::firstValue(*OADOCONNECTION, SqlDialect::forConnection(*OADOCONNECTION).tableExistsQuery(), {table})
                .isNull();
}

bool VELTOSQLAUTOUPDATE::ISVERSIONRECORDEXISTS() {
    // A failed count gives 0 through ADOSELECTLONG and so reads as no record.
    return ADOSELECTLONG(QStringLiteral("SELECT COUNT(*) FROM Version")) > 0;
}

qint64 VELTOSQLAUTOUPDATE::SELECTVERSIONFROMSERVER() {
    // Gives the first row's Build. readVersion is the one that looks at all the rows and at the
    // level's own column.
    return ADOSELECTLONG(QStringLiteral("SELECT Build FROM Version"));
}

QString VELTOSQLAUTOUPDATE::LOADBACKUPPATH() {
    return ADOSELECTSTRING(QStringLiteral("SELECT BackupDir FROM Version"));
}

// Makes the row in Version, and with create also the table. Each step runs just when the one
// before succeeded. NSERVERVERSION must already hold the typed build when create is true, since it
// decides the table's columns and the values written.
bool VELTOSQLAUTOUPDATE::CREATEVERSIONTABLE(bool create) {
    bool ok = true;
    // The level typed for a table made anew: from the level that brought the
    // level's own column on, the table is made with that column, so the
    // scripts above it record their levels there as on any such database.
    const bool typedWithColumn = create && NSERVERVERSION >= SchemaScripts::kFirstLevelWithItsOwnColumn;
    if (create) {
        ok = RUNADOSTATEMENTLOGIC(QStringLiteral("CREATE TABLE Version (Build NUMERIC(11, 0), LastUpdate VARCHAR(23), "
                                                 "BackupDir VARCHAR(250), BackupFile VARCHAR(250), Options TEXT%1)")
                                      .arg(typedWithColumn ? QStringLiteral(", SchemaLevel INTEGER") : QString()));
        if (ok)
            log(QString::fromUtf8("Δημιουργήθηκε το αρχείο ελέγχου έκδοσης"));
    }
    // The row starts with nothing but defaults, so the statement fits the table with or without
    // SchemaLevel; the UPDATE below fills in the numbers.
    if (ok)
        ok = RUNADOSTATEMENTLOGIC(QStringLiteral("INSERT INTO Version DEFAULT VALUES"));
    if (ok) {
        // A row made for a table that was there records the program's level
        // with the build; one made with the table, the build typed.
        ok = RUNADOSTATEMENTLOGIC(!create         ? levelRecord(programLevel(), hasLevelColumn())
                                  : typedWithColumn ? QStringLiteral("UPDATE Version SET SchemaLevel = %1, Build = %1")
                                                          .arg(NSERVERVERSION)
                                                    : QStringLiteral("UPDATE Version SET Build = %1").arg(NSERVERVERSION));
        log(ok ? QString::fromUtf8("Ενημερώθηκε η αρχική έκδοση του προγράμματος στο αντίστοιχο αρχείο.")
               : QString::fromUtf8("Δεν ενημερώθηκε η αρχική έκδοση του προγράμματος στο αντίστοιχο αρχείο."));
    }
    return ok;
}

// Records the program's build, today's date and the backup path in every row of Version.
// SchemaLevel is left alone, because the scripts have already recorded it.
bool VELTOSQLAUTOUPDATE::UPDATETOCURRENTVERSION() {
    bool ok = false;
    if (OADOCONNECTION) {
        odbc::Statement run(*OADOCONNECTION);
        ok = run.execute(QStringLiteral("UPDATE Version SET Build = ?, LastUpdate = ?, BackupDir = ?"),
                         {NPROGRAMVERSION, odbc::dateText(practiceNow().date()),
                          CBACKUPPATH.isNull() ? QStringLiteral("") : CBACKUPPATH});
        if (!ok) {
            NLASTNATIVEERROR = run.lastError().nativeError();
            CLASTNATIVEERROR = run.lastError().message();
        }
        run.closeCursor();
        // finishImplicit stands first in the condition so that it also runs after a failed
        // statement and ends its work.
        ok = OADOCONNECTION->finishImplicit(ok) && ok;
    }
    CERRORTEXT += kUpgradeCrLf;
    log(ok ? QString::fromUtf8("Εγινε ενημέρωση της νέας έκδοσης προγράμματος στο αντίστοιχο αρχείο.")
           : QString::fromUtf8("Δεν ενημερώθηκε η νέα έκδοση του προγράμματος στο αντίστοιχο αρχείο."),
        ok ? QStringLiteral("The respective table was updated with the new program version.")
           : QStringLiteral("The respective table failed to be updated with the new program version."));
    return ok;
}

// Sets NSERVERVERSION and CBACKUPPATH from Version, or from a typed build when the table is
// missing. The variable reason indexes the message lines below and matters just when result is
// false.
bool VELTOSQLAUTOUPDATE::GETCURRENTINSTALLEDVERSION() {
    bool result = true;
    int reason = 0;
    if (!ISTABLEEXISTS(QStringLiteral("Version"))) {
        qint32 build = 0;
        const auto& ask = installedDialogs().askInstalledBuild;
        const bool given = ask && ask(OSHELLWINDOW, &build);
        // A missing dialog counts the same as a cancelled one: no build is given and no table is
        // made.
        NSERVERVERSION = given ? build : 0;
        if (given) {
            result = CREATEVERSIONTABLE(true);
            // Set even when the table was made, since it is read just if result is false.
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
    // Catches a Build that is null, 0 or negative. An earlier failure keeps its own reason,
    // because result is already false then.
    if (result && NSERVERVERSION <= 0) {
        result = false;
        reason = 3;
    }
    if (!result) {
        // Entry 0 is empty because reason 0 means no failure; the other entries must stay in the
        // order of the reason numbers.
        static const char* const lines[] = {"", "Πρόβλημα με τη δημιουργία του πίνακα έκδοσης.",
                                            "Δεν δώσατε έκδοση του προγράμματος.",
                                            "Η έκδοση πρέπει να είναι μεγαλύτερη από το 0.",
                                            "Ο πίνακας έκδοσης υπάρχει, αλλά δεν έχει εγγραφή"};
        // These texts exist in Greek only.
        const QString text = GLFORCEENGLISH ? QString()
                                        : QString::fromUtf8(lines[reason]) + CR +
                                              QString::fromUtf8("Η διαδικασία δεν θα συνεχισθεί.");
        MSGBOX(warningTitle(), text, QStringLiteral("*"), QStringLiteral("O"), 1, true);
    }
    return result;
}

// Reads level and build in one pass over Version. Without a connection or without the table, the
// row comes back as made by default and the error is left untouched, so an empty error can mean a
// missing table.
VELTOSQLAUTOUPDATE::VersionRow VELTOSQLAUTOUPDATE::readVersion(odbc::Error* error) {
    VersionRow row;
    if (!OADOCONNECTION || !ISTABLEEXISTS(QStringLiteral("Version")))
        return row;
    odbc::Connection& connection = *OADOCONNECTION;
    odbc::Statement statement(connection);
    row.read = statement.execute(kVersionRowQuery);
    if (row.read) {
        const QStringList columns = statement.columnNames();
        const int level = SchemaScripts::levelColumnOf(columns);
        const int build = positionOf(columns, QLatin1String("Build"));
        // On a table without a column of its own for the level, the position found can be that of
        // Build. The flag is true just when the level stands in a different column.
        row.levelColumn = level >= 0 && level != build;
        // Every row counts, the highest value each: a second row never
        // lowers what the first says.
        while (statement.next()) {
            // Rows holding 12 and 15 give 15, whatever order the server returns them in.
            if (level >= 0)
                row.level = qMax(row.level, int(statement.getInt64(level)));
            // Build counts as a build just when the level has its own column; otherwise the number
            // in Build is the level and row.build keeps its default.
            if (row.levelColumn && build >= 0)
                row.build = qMax(row.build, int(statement.getInt64(build)));
        }
    }
    if (!row.read && error)
        *error = statement.lastError();
    statement.closeCursor();
    // runScript calls this inside its own transaction, so finishImplicit has to leave a
    // transaction started with beginTransaction open.
    connection.finishImplicit(row.read);
    return row;
}

int VELTOSQLAUTOUPDATE::installedLevel(odbc::Error* error) {
    const VersionRow row = readVersion(error);
    // -1 means that Version could not be read, while a table that was read but has no rows gives
    // the default level. Callers test for less than 0 before they trust the number.
    return row.read ? row.level : -1;
}

int VELTOSQLAUTOUPDATE::installedBuild() {
    const VersionRow row = readVersion();
    // 0 stands for an unread table and also for one whose Build column still holds the level.
    return row.read ? row.build : 0;
}

bool VELTOSQLAUTOUPDATE::hasLevelColumn() {
    return readVersion().levelColumn;
}

// Builds the text without running it. The text must end within its SET list, with no WHERE,
// because runScript appends the assignment of LastUpdate to it.
QString VELTOSQLAUTOUPDATE::levelRecord(int level, bool levelColumn) const {
    // A table without the level's column holds the level in Build, and no
    // level above the last one before the column came.
    if (!levelColumn)
        return QStringLiteral("UPDATE Version SET Build = %1")
            .arg(qMin(level, SchemaScripts::kFirstLevelWithItsOwnColumn - 1));
    return QStringLiteral("UPDATE Version SET SchemaLevel = %1, Build = %2").arg(level).arg(NPROGRAMVERSION);
}

// Fills m_scripts and ASCRIPTS side by side with the levels above the installed one. Both are
// emptied first, so it can be called again.
QStringList VELTOSQLAUTOUPDATE::GETVERSIONSCRIPTS() {
    m_scripts.clear();
    ASCRIPTS.clear();
    m_serverLevel = installedLevel();
    for (const SchemaScript& script : SchemaScripts::load(dialectFolder())) {
        // With level 7 installed and scripts 6 to 9, just 8 and 9 are kept. An unread level of -1
        // holds back no script from 0 up; runScript reads the level again and stops there.
        if (script.level <= m_serverLevel)
            continue;
        m_scripts << script;
        ASCRIPTS << QString::number(script.level);
    }
    NTOTALSCRIPTS = quint32(ASCRIPTS.size());
    return ASCRIPTS;
}

namespace {

QString nativeErrorDetail(const odbc::Error& error) {
    return QStringLiteral(" ( Native Error : %1, %2  )").arg(error.nativeError()).arg(error.message());
}

// Two SQLSTATE values mark a statement the server could not accept as written. The message is
// searched as well, for drivers that report a syntax error under another state.
bool isSyntaxError(const odbc::Error& error) {
    return error.state() == QLatin1String("42601") || error.state() == QLatin1String("42000") ||
           error.message().contains(QLatin1String("syntax error"), Qt::CaseInsensitive);
}

} // namespace

// Runs one level as a single transaction. True means the database has reached the level, whether
// through this run or another workstation's. On false, CFAILEDSTATEMENT, OLASTERROR and m_problems
// describe the failure for scriptEntry, RUNVERSIONSCRIPTS and the retry in runScriptInTurn.
// OADOCONNECTION must be set.
bool VELTOSQLAUTOUPDATE::runScript(const SchemaScript& script) {
    odbc::Connection& connection = *OADOCONNECTION;
    CFAILEDSTATEMENT.clear();
    OLASTERROR = {};
    m_problems.clear();
    connection.beginTransaction();
    // Workstations starting together take turns; the one that waited finds
    // the level already there.
    const QString serialize = SqlDialect::forConnection(connection).serializeStatement();
    // A dialect that has no such statement gives an empty text, and the step is left out.
    if (!serialize.isEmpty()) {
        odbc::Statement turn(connection);
        turn.execute(serialize, {QStringLiteral("tolvarin-schema")});
        turn.closeCursor();
    }
    // The level is read again inside the transaction, after the turn was taken, because the one
    // GETVERSIONSCRIPTS read may be out of date by now.
    const int reached = installedLevel(&OLASTERROR);
    if (reached >= script.level) {
        // Nothing was changed, but the transaction has to end before the next level can begin its
        // own.
        connection.commit();
        m_serverLevel = reached;
        return true;
    }
    if (reached < 0) {
        connection.rollback();
        // No script statement has run yet, so the query on Version is named as the one that
        // failed; OLASTERROR was filled by installedLevel.
        CFAILEDSTATEMENT = kVersionRowQuery;
        return false;
    }
    // The script that brings the level's own column is the first to record
    // the level there.
    QStringList statements = script.statements;
    // The level's record is the last statement of the same transaction: the recorded level moves
    // just when every statement before it succeeded. For a table with the column the text becomes
    // UPDATE Version SET SchemaLevel = 12, Build = ..., LastUpdate = '...'.
    statements << levelRecord(script.level, script.level >= SchemaScripts::kFirstLevelWithItsOwnColumn)
                  + QStringLiteral(", LastUpdate = '%1'").arg(odbc::dateTimeText(practiceNow()));
    for (const QString& text : statements) {
        odbc::Statement statement(connection);
        if (!statement.execute(text)) {
            CFAILEDSTATEMENT = text;
            OLASTERROR = statement.lastError();
            // A syntax error in a script saved as UTF-16 points to its text.
            m_problems.append({true, script.unicode && isSyntaxError(OLASTERROR)
                                         ? greekOrEnglish(QStringLiteral(" ( ΕΙΝΑΙ UNICODE )"),
                                                          QStringLiteral(" ( IS UNICODE )"))
                                         : nativeErrorDetail(OLASTERROR)});
            break;
        }
        // Warnings are kept for the report and do not stop the script.
        if (!statement.warnings().isEmpty())
            m_problems.append({false, nativeErrorDetail(statement.warnings())});
    }
    // The commit is tried just when no statement failed. m_serverLevel moves after it, so it does
    // not run ahead of the database.
    if (CFAILEDSTATEMENT.isEmpty() && connection.commit()) {
        m_serverLevel = script.level;
        return true;
    }
    // An empty CFAILEDSTATEMENT at this point means that the commit was refused. It stays empty,
    // as no single statement is to blame, and the error comes from the connection.
    if (CFAILEDSTATEMENT.isEmpty()) {
        OLASTERROR = connection.lastError();
        m_problems.append({true, nativeErrorDetail(OLASTERROR)});
    }
    // Comes after the errors were copied, and before the level is read again, so that the read
    // sees what is committed and not this script's own changes.
    connection.rollback();
    // Another workstation may have brought the database up meanwhile.
    if (const int now = installedLevel(); now >= script.level) {
        // The failure no longer matters, so its traces are cleared; scriptEntry then reports the
        // level as run correctly.
        CFAILEDSTATEMENT.clear();
        OLASTERROR = {};
        m_problems.clear();
        m_serverLevel = now;
        return true;
    }
    return false;
}

bool VELTOSQLAUTOUPDATE::runScriptInTurn(const SchemaScript& script) {
    // On SQLite another workstation starting at the same time holds the
    // file's write lock for a whole level; a statement waits for it only
    // briefly. A level refused so is run again once the other has finished
    // it (the run then finds the level there), within a bound.
    const SqlDialect& dialect = SqlDialect::forConnection(*OADOCONNECTION);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (runScript(script))
            return true;
        // The decision rests on the error runScript left in OLASTERROR. An error that is not a
        // busy one ends the loop at once. The time is checked after a failed run, so the level is
        // tried at least once and a run under way is not cut short.
        if (!dialect.isBusy(OLASTERROR.nativeError(), OLASTERROR.message()) || waited.elapsed() > kBusyLevelWaitMs)
            return false;
        // A short pause keeps the loop from spinning while the other workstation works.
        QThread::msleep(50);
    }
}

// Describes the last run from m_problems, so it must be called before the next runScript clears
// them.
QString VELTOSQLAUTOUPDATE::scriptEntry(const SchemaScript& script) const {
    // The file the script came from; the program's own scripts are named by
    // their place among its resources.
    const QString file = script.file.startsWith(QLatin1String(":/")) ? script.file.mid(2) : script.file;
    const QString name = greekOrEnglish(QStringLiteral("Το script "), QStringLiteral("The script ")) +
                         QDir::toNativeSeparators(file);
    if (m_problems.isEmpty())
        return name + greekOrEnglish(QStringLiteral(" εκτελέσθηκε σωστά."), QStringLiteral(" executed successfully."));
    const QString header = name + (m_problems.first().failure
                                       ? greekOrEnglish(QStringLiteral(" ΑΠΕΤΥΧΕ."), QStringLiteral(" FAILED."))
                                       : greekOrEnglish(QStringLiteral(" εκτελέσθηκε με warnings."),
                                                        QStringLiteral(" executed with warnings.")));
    // Every later detail on a line of its own, under the first.
    QString entry = header + m_problems.first().detail;
    // The indent is as long as the header, so with a header of 40 characters the later details
    // begin after 40 spaces, in line with the first one.
    for (qsizetype i = 1; i < m_problems.size(); ++i)
        entry += kUpgradeCrLf + QString(header.size(), QLatin1Char(' ')) + m_problems.at(i).detail;
    return entry;
}

// Runs the chosen scripts in order and stops at the first that fails, so the recorded level cannot
// pass a level that is missing. GETVERSIONSCRIPTS must come first, as it sets m_scripts, ASCRIPTS
// and NTOTALSCRIPTS.
bool VELTOSQLAUTOUPDATE::RUNVERSIONSCRIPTS() {
    if (!OADOCONNECTION)
        return false;
    // Holds the progress window for the length of the run; both returns below let go of it.
    std::shared_ptr<QObject> progress;
    const UpgradeDialogs& dialogs = installedDialogs();
    if (m_interactive && NTOTALSCRIPTS > 0 && dialogs.showProgress)
        progress = dialogs.showProgress(OSHELLWINDOW, QStringLiteral("Διαδικασία αναβάθμισης - Παρακαλώ περιμένετε..."),
                                        int(NTOTALSCRIPTS));
    for (const SchemaScript& script : std::as_const(m_scripts)) {
        // A script runs just if its number is still listed in ASCRIPTS, so that list decides what
        // is run and m_scripts holds the texts.
        if (!ASCRIPTS.contains(QString::number(script.level)))
            continue;
        if (progress && dialogs.advanceProgress)
            dialogs.advanceProgress(progress.get());
        const bool ran = runScriptInTurn(script);
        // The entry is added before the result is looked at, so the report also describes the
        // script that failed.
        CERRORTEXT += scriptEntry(script) + kUpgradeCrLf;
        if (ran)
            continue;
        NLASTNATIVEERROR = OLASTERROR.nativeError();
        CLASTNATIVEERROR = OLASTERROR.message();
        // If level 11 was finished and 12 failed, this names 11, since a failed script leaves
        // m_serverLevel where it was.
        CERRORTEXT += greekOrEnglish(QStringLiteral("Η βάση δεδομένων παραμένει στην έκδοση "),
                                     QStringLiteral("The database stays at level ")) +
                      QString::number(m_serverLevel) + QLatin1Char('.') + kUpgradeCrLf;
        return false;
    }
    return true;
}

// The path without questions: it works on the connection it already has and does not call CONNECT.
// Without one it returns the result as made by default.
SchemaUpgrade VELTOSQLAUTOUPDATE::upgradeSchema() {
    SchemaUpgrade result;
    if (!OADOCONNECTION)
        return result;
    // Both levels start out equal, so a return before the scripts run reports that nothing moved.
    result.fromLevel = result.toLevel = installedLevel(&result.error);
    if (result.toLevel < 0) {
        result.failedStatement = kVersionRowQuery;
        return result;
    }
    // A database at the program's level (every start but the first after an
    // update) has nothing to run: the scripts are not read.
    if (result.fromLevel >= programLevel()) {
        // A database above the program's level comes here too and counts as done.
        result.ok = true;
        return result;
    }
    GETVERSIONSCRIPTS();
    result.ok = RUNVERSIONSCRIPTS();
    // After a failure this is the last level that was finished, which can still be higher than
    // fromLevel.
    result.toLevel = m_serverLevel;
    result.failedStatement = CFAILEDSTATEMENT;
    result.error = OLASTERROR;
    return result;
}

// Leads the user through the upgrade: connect, log-in, installed version, backup, scripts, record
// of the build, results. Each step depends on result, and the returned value tells the caller
// whether to go on into the program.
bool VELTOSQLAUTOUPDATE::UPDATE() {
    m_interactive = true;
    // CONNECT is not tried when the server's names could not be read; that step has already shown
    // its own message.
    bool result = GETSQLSERVERINFO() && CONNECT();
    bool results = false;
    if (result) {
        // A table without its row gets it at the program's level; a database
        // without the table asks the log-in now, and once only.
        if (!ISTABLEEXISTS(QStringLiteral("Version"))) {
            result = CHECKSECURITY();
            // Set whatever the answer was, so the log-in before the scripts is not asked a second
            // time.
            m_securityAsked = true;
        } else if (!ISVERSIONRECORDEXISTS()) {
            // The result is not looked at here: if no row came of it, GETCURRENTINSTALLEDVERSION
            // below finds none and stops with its own message.
            CREATEVERSIONTABLE(false);
        }
    }
    if (result)
        result = GETCURRENTINSTALLEDVERSION();
    // The program is older than the database, for example build 410 against 412. No script runs
    // and Version is not written; the user's answer alone decides whether to go on.
    if (result && NPROGRAMVERSION < NSERVERVERSION) {
        const QVariant answer = MSGBOX(
            QStringLiteral("Σφάλμα στην διαδικασία αναβάθμισης !"),
            QStringLiteral("Προσοχή ! Λόγω κάποιου σφάλματος στην διαδικασία της αναβάθμισης η έκδοση του "
                           "προγράμματος που τρέχετε (%1) εμφανίζεται να είναι παλαιότερη από την έκδοση της "
                           "βάσης δεδομένων (%2).")
                    .arg(NPROGRAMVERSION)
                    .arg(NSERVERVERSION) +
                CR + CR + kUpgradeSupportLine + QLatin1Char(' ') +
                QStringLiteral("Εφόσον θέλετε να χρησιμοποιήσετε το πρόγραμμα συνιστούμε να μην εισάγετε νέα "
                               "δεδομένα μέχρι να αντιμετωπιστεί το συγκεκριμένο θέμα. ") +
                CR + CR + QStringLiteral("Θέλετε να συνεχίσετε;"),
            QStringLiteral("!"), QStringLiteral("YN"), 2);
        result = answer.toBool();
    } else if (result && (NPROGRAMVERSION > NSERVERVERSION || installedLevel() < programLevel())) {
        // The scripts go by the level, which a newer build need not move.
        GETVERSIONSCRIPTS();
        // A newer build without new scripts skips the log-in, the backup and the results, and goes
        // straight to recording the build.
        if (NTOTALSCRIPTS > 0) {
            // An online update goes to the scripts without the log-in and without the backup
            // question.
            if (!LONLINEUPDATE) {
                if (!m_securityAsked)
                    result = CHECKSECURITY();
                if (result) {
                    const QVariant answer = MSGBOX(
                        QStringLiteral("Αναβάθμιση δεδομένων προγράμματος."),
                        QStringLiteral("Απαιτείται η αναβάθμιση των δεδομένων του προγράμματος.") + CR +
                            QStringLiteral("Μην προχωρήσετε αν δεν κρατήσατε backup της βάσης δεδομένων.") + CR +
                            CR + QStringLiteral("Επιλέξτε “No” με δική σας ευθύνη μόνο αν είστε βέβαιοι ότι") +
                            CR + QStringLiteral("έχετε κρατήσει ανεξάρτητα Backup.") + CR + CR +
                            QStringLiteral("Θέλετε να επιχειρήσει το πρόγραμμα να κάνει Backup της βάσης "
                                           "δεδομένων;"),
                        QStringLiteral("!"), QStringLiteral("YN"), 1);
                    // No carries on without a copy. After Yes the backup becomes a condition: if
                    // it is cancelled or fails, the scripts do not run.
                    if (answer.toBool())
                        result = BACKUPDATABASE();
                }
            }
            if (result)
                result = RUNVERSIONSCRIPTS();
            // Set even when the log-in or the backup stopped the upgrade, so the user still gets
            // the closing message and can read the report.
            results = true;
        }
        // The new build is recorded after all scripts have succeeded. Had one failed, the old
        // Build would keep the next start on this same path.
        if (result)
            result = UPDATETOCURRENTVERSION();
    }
    log(result ? QString::fromUtf8("Η διαδικασία αναβάθμισης ολοκληρώθηκε με επιτυχία.")
               : QString::fromUtf8("Η διαδικασία αναβάθμισης δεν ολοκληρώθηκε."),
        result ? QStringLiteral("The update procedure completed successfully.")
               : QStringLiteral("The update procedure failed to complete."));
    // SHOWRESULTS shows the closing message as part of this condition and gives true when the user
    // wants the report; its place after results keeps it quiet when no scripts were due.
    if (results && SHOWRESULTS(result) && !CERRORTEXT.isEmpty() && installedDialogs().showReport)
        installedDialogs().showReport(CERRORTEXT);
    return result;
}

bool VELTOSQLAUTOUPDATE::CHECKSECURITY() {
    const auto& confirm = installedDialogs().confirmLogin;
    // With no dialog installed nobody can confirm, so the answer is a refusal. When the table
    // Version is missing, this runs before NSERVERVERSION has been read.
    const bool confirmed = confirm && confirm(OSHELLWINDOW, NPROGRAMVERSION, NSERVERVERSION);
    if (!confirmed)
        log(QStringLiteral("Λάθος όνομα χρήστη ή κωδικού."));
    return confirmed;
}

// True lets the upgrade go on, false ends it. It needs OADOCONNECTION, which UPDATE has set
// through CONNECT by then.
bool VELTOSQLAUTOUPDATE::BACKUPDATABASE() {
    // Into a folder of this workstation, its own backup folder proposed:
    // Version.BackupDir is shared by every workstation and written back as it was.
    QString folder;
    if (const auto& choose = installedDialogs().chooseBackupFolder) {
        const std::optional<QString> chosen =
            choose(OSHELLWINDOW, backupfolder::current(), backupFileStem(installedLevel()));
        // No value means the user cancelled, which differs from a chosen folder with an empty
        // name. With no dialog installed nobody is asked and the folder stays empty.
        if (!chosen) {
            log(QStringLiteral("Η διαδικασία backup ακυρώθηκε από το χρήστη."),
                QStringLiteral("The backup procedure was cancelled by the user."));
            return false;
        }
        folder = *chosen;
    }
    const SchemaBackup backup = backupBeforeUpgrade(*OADOCONNECTION, kSchemaBackupTimeoutMs, folder);
    // There are three outcomes: a copy was made, none was needed, or the backup failed. Just the
    // first has a file to name and to keep in CBACKUPFILE.
    if (backup.ok && backup.taken) {
        CBACKUPFILE = backup.file;
        log(QStringLiteral("Εγινε backup της βάσης δεδομένων στο ") + backup.file);
        MSGBOX(QStringLiteral("Προληπτικό backup βάσης δεδομένων."),
               QStringLiteral("Προληπτικά, η διαδικασία δημιούργησε αυτόματο backup στο : ") + CR +
                   backup.file.trimmed() + CR + CR +
                   QStringLiteral("Συνιστούμε να φυλάξετε άμεσα σε ένα εναλλακτικό μέσο αποθήκευσης το παραπάνω  "
                                  "αρχείο backup, για να είναι ασφαλή τα δεδομένα σας. ") +
                   CR + CR +
                   QStringLiteral("Προσοχή! Τα αρχεία backup που δημιουργούνται από αυτή την διαδικασία ΔΕΝ "
                                  "ΔΙΑΓΡΑΦΟΝΤΑΙ ΑΥΤΟΜΑΤΑ. Σε μεγάλες βάσεις δεδομένων αυτό ενδέχεται να "
                                  "δημιουργήσει πρόβλημα με τον ελεύθερο χώρο του αντίστοιχου δίσκου του server. "
                                  "Συνιστούμε να ελέγχετε τον διαθέσιμο χώρο στον δίσκο και να διαγράφετε "
                                  "παλιότερα αρχεία Backup."),
               QStringLiteral("!"), QStringLiteral("O"), 1);
        return true;
    }
    if (backup.ok)
        return true; // nothing in the database needed a copy
    log(QStringLiteral("Το backup της βάσης δεδομένων απέτυχε.") + QLatin1Char(' ') + backup.reason);
    MSGBOX(QStringLiteral("Προσοχή! Πρόβλημα στην διαδικασία αναβάθμισης"),
           QStringLiteral("Η λήψη backup απέτυχε. Η λήψη backup είναι απαραίτητη για την ολοκλήρωση της "
                          "αναβάθμισης. Λόγω της αποτυχίας της, η αναβάθμιση δεν μπορεί να ολοκληρωθεί.") +
               CR + CR + backup.reason + CR + CR + kUpgradeSupportLine,
           QStringLiteral("*"), QStringLiteral("O"), 1);
    // UPDATE takes this as its result, so the scripts do not touch a database whose requested copy
    // could not be made.
    return false;
}

// Shows the closing message and returns whether the user wants to read the report. The answer has
// no effect on the result of the upgrade.
bool VELTOSQLAUTOUPDATE::SHOWRESULTS(bool success) {
    const auto text = [](const char* greek, const char* english) {
        return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
    };
    // Warnings are recognised by the word itself, which scriptEntry writes in its Greek text as
    // well as in the English one. A change to that wording has to keep the word or change this
    // test.
    const bool warnings = CERRORTEXT.toUpper().contains(QStringLiteral("WARNINGS"));
    QVariant answer;
    if (success) {
        const QString title = warnings ? text("Επιτυχημένη ολοκλήρωση αναβάθμισης, αλλά με warnings",
                                              "Successful update procedure, but with warnings")
                                       : text("Επιτυχημένη ολοκλήρωση αναβάθμισης!", "Successful update procedure!");
        const QString body =
            (warnings ? text("Η διαδικασία αναβάθμισης ολοκληρώθηκε με επιτυχία, αλλά με warnings. ",
                             "The update procedure completed successfully, but with warnings. ")
                      : text("Η διαδικασία αναβάθμισης ολοκληρώθηκε με επιτυχία. ",
                             "The update procedure completed successfully. ")) +
            text("Ενημερωθείτε για τις νέες δυνατότητες της αναβαθμισμένης έκδοσης από την επιλογή «Βοήθεια / "
                 "Τι νέο υπάρχει» ή το αντίστοιχο παράθυρο κατά την είσοδο στο πρόγραμμα.",
                 "You can get informed about the new capabilities of the updated version from the menu "
                 "selection «Help / What's New» or the respective window during the startup of the program.") +
            CR + CR +
            text("Θέλετε προβολή αναφοράς πριν την είσοδο στο πρόγραμμα;",
                 "Do you wish to view the report before the program startup ?");
        answer = MSGBOX(title, body, QStringLiteral("i"), QStringLiteral("YN"), 2);
    } else {
        const QString body =
            text("Παρατηρήθηκαν σφάλματα κατά την διαδικασία αναβάθμισης.",
                 "Error detected during the update procedure.") +
            CR + CR +
            text("Συνιστούμε να επαναφέρετε την προηγούμενη έκδοση του προγράμματος και των δεδομένων. ",
                 "We suggest to recall the previous version of both the program and the database. ") +
            kUpgradeSupportLine + CR + CR +
            text("Θέλετε προβολή αναφοράς πριν την έξοδο από το πρόγραμμα;",
                 "Do you wish to view the report before the program startup ?");
        answer = MSGBOX(text("ΠΡΟΣΟΧΗ! Προβλήματα καταγράφηκαν κατά την αναβάθμιση!",
                             "CAUTION! Problems were registered during the update!"),
                        body, QStringLiteral("*"), QStringLiteral("YN"), 1);
    }
    return answer.toBool();
}
