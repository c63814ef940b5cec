#include "sql/SqlStartup.h"

#include <sqlext.h>

#include "core/AppSettings.h"
#include "core/ApplicationControl.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ProgramVersion.h"
#include "core/RegistrySettings.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/process/PgDump.h"
#include "sql/BackupJournal.h"
#include "sql/DatabaseFileAccess.h"
#include "sql/EmbeddedDatabaseFile.h"
#include "sql/OdbcChecks.h"
#include "sql/RestoreFiles.h"
#include "sql/SchemaBackup.h"
#include "sql/SchemaScripts.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlAdo.h"
#include "sql/SqlBackupCheck.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDamage.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlMaintenance.h"
#include "sql/SqlRights.h"
#include "sql/SqlStructureCheck.h"
#include "sql/SqlTable.h"
#include "sql/StartupConnections.h"

namespace {


QString caution() {
    return GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή");
}

// The SQL state and the server's message of a failure, for the boxes that
// say why the database could not be used.
QString diagnosticLines(const odbc::Error& error) {
    if (error.isEmpty())
        return {};
    return CR + CR + error.state() + QStringLiteral(": ") + error.message();
}

// A start that stops beside a restore leaves the database before it says
// why: while the user reads the message no connection of this workstation
// holds a place that the restore (or the owner's workstation that clears a
// cut-off one) needs.
void leaveTheDatabase() {
    dropAppAdoConnection();
    dropAppSqlConnection();
    startupconnections::dropUntaken();
}

// Says what a restore left on the server, or that one runs: false when the
// start stops here (a restore runs; a cut-off restore's marker that only a
// workstation of the owner's role may clear), and then the application
// connection is closed before the message.
bool restoreMarkerAllowsStart(odbc::Connection& connection) {
    const RestoreMarker marker = SqlMaintenance::forConnection(connection).restoreMarker(connection);
    if (!marker.present)
        return true;
    if (!marker.runningOn.isEmpty()) {
        leaveTheDatabase();
        MSGBOX(caution(), restoreRunningText(marker.runningOn), QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return false;
    }
    QString text = interruptedRestoreText(marker.replaced, marker.keptCopy);
    if (!marker.letIn)
        text += CR + CR +
                GLT({QStringLiteral("Μέχρι να ξεκινήσει το πρόγραμμα σε σταθμό που συνδέεται με τον ρόλο «") +
                         marker.owner +
                         QStringLiteral("» (τον ιδιοκτήτη της βάσης), η βάση δέχεται λιγότερους σταθμούς από όσους "
                                        "πριν. Ξεκινήστε το πρώτα εκεί· μετά και σε αυτόν τον σταθμό."),
                     QStringLiteral("Until the program starts on a workstation that connects with the role \"") +
                         marker.owner +
                         QStringLiteral("\" (the database's owner), the database takes fewer workstations than "
                                        "before. Start it there first, then on this workstation."),
                     QStringLiteral("Program veritabanının sahibi olan \"") + marker.owner +
                         QStringLiteral("\" rolüyle bağlanan bir iş istasyonunda başlayana kadar veritabanı "
                                        "öncekinden az iş istasyonu kabul eder. Programı önce orada başlatın.")});
    if (!marker.letIn)
        leaveTheDatabase();
    MSGBOX(caution(), text, marker.letIn ? QStringLiteral("!") : QStringLiteral("*"), QStringLiteral("O"), 1, true);
    return marker.letIn;
}

void quit(ApplicationControl* app) {
    dropAppSqlConnection();
    VELTOAPPLQUIT(app);
}

// The first column of the first row of a query on the application connection.
QString firstValue(const QString& query) {
    odbc::Connection* connection = appSqlConnection();
    return connection ? odbc::firstValue(*connection, query).toString().trimmed() : QString();
}

// After a run that ended without its clean end the whole file is checked
// beside the start-up, and nothing is written to it before the check has
// found it sound (startStorageCheck); this run leaves its own marker.
void checkStorageAfterUncleanEnd(odbc::Connection& connection) {
    const QString dataSource = AppSettings.dataSourceName;
    if (lastRunEndedUnclean(dataSource))
        startStorageCheck(connection, sqlLoginAttributes());
    markRunStarted(dataSource);
}

// A schema upgrade copies and rewrites the file: it waits for the check.
bool storageSoundBeforeUpgrade(odbc::Connection& connection) {
    if (!storageCheckPending())
        return true;
    if (VELTOSQLAUTOUPDATE update(connection); update.installedLevel() >= update.programLevel())
        return true;
    if (awaitStorageCheck())
        return true;
    reportDatabaseDamage();
    return false;
}

// A database that a newer program brought to a level above this program's:
// refused, naming its level and the build that brought it there.
bool levelKnown(odbc::Connection& connection) {
    VELTOSQLAUTOUPDATE update(connection);
    const int level = update.installedLevel();
    const int known = update.programLevel();
    if (level <= known)
        return true;
    const QString n = QString::number(level);
    const QString m = QString::number(known);
    const int build = update.installedBuild();
    const QString by = QString::number(build);
    const bool named = build > programBuild();
    const QString text = GLT(
        {QStringLiteral("Η βάση δεδομένων ") + AppSqlDatabaseName +
             QStringLiteral(" είναι στο επίπεδο σχήματος ") + n +
             (named ? QStringLiteral(", στο οποίο την έφερε το build ") + by + QStringLiteral(" του προγράμματος")
                    : QStringLiteral(", στο οποίο την έφερε νεότερη έκδοση του προγράμματος")) +
             QStringLiteral(". Αυτή η έκδοση (") + AppSettings.programVersion +
             QStringLiteral(") γνωρίζει έως το επίπεδο ") + m +
             (named ? QStringLiteral(". Εγκαταστήστε το build ") + by + QStringLiteral(" ή νεότερο")
                    : QStringLiteral(". Εγκαταστήστε τη νεότερη έκδοση")) +
             QStringLiteral(" σε αυτόν τον σταθμό. Το πρόγραμμα δεν μπορεί να ξεκινήσει."),
         QStringLiteral("The database ") + AppSqlDatabaseName + QStringLiteral(" is at schema level ") + n +
             (named ? QStringLiteral(", to which build ") + by + QStringLiteral(" of the program brought it")
                    : QStringLiteral(", to which a newer version of the program brought it")) +
             QStringLiteral(". This version (") + AppSettings.programVersion +
             QStringLiteral(") knows up to level ") + m +
             (named ? QStringLiteral(". Install build ") + by + QStringLiteral(" or newer")
                    : QStringLiteral(". Install the newer version")) +
             QStringLiteral(" on this workstation. The application cannot start."),
         QStringLiteral("Veritabanı ") + AppSqlDatabaseName + QStringLiteral(" şema düzeyi ") + n +
             (named ? QStringLiteral("; onu programın ") + by + QStringLiteral(" yapısı getirdi")
                    : QStringLiteral("; onu programın daha yeni bir sürümü getirdi")) +
             QStringLiteral(". Bu sürüm (") + AppSettings.programVersion + QStringLiteral(") en çok düzey ") + m +
             (named ? QStringLiteral("'i biliyor. Bu iş istasyonuna ") + by +
                          QStringLiteral(" veya daha yeni yapıyı kurun")
                    : QStringLiteral("'i biliyor. Bu iş istasyonuna daha yeni sürümü kurun")) +
             QStringLiteral(". Uygulama başlatılamaz.")});
    MSGBOX(caution(), text, QStringLiteral("*"), QStringLiteral("O"), 1, true);
    return false;
}

// Shows the text of a refused start, if there is one; true when there is none.
bool notRefused(const QString& refusal) {
    if (refusal.isEmpty())
        return true;
    MSGBOX(caution(), refusal, QStringLiteral("*"), QStringLiteral("O"), 1, true);
    return false;
}

// The rights the login's role needs on the practice's schema, and none that
// would let it make what the owner's sessions run (CREATE on the schema for a
// role that does not own it). A role that lacks some, or holds such a right,
// is refused with the GRANT and REVOKE statements the owner runs, before
// anything reads a table it may not read (a table it cannot read is no
// missing table: the schema is never made again over it).
bool rightsSufficient(odbc::Connection& connection) {
    return notRefused(roleRightsRefusal(connection));
}

// The functions, aggregates, procedures and operators another role made in
// the practice's schema, and its tables, views and sequences there: each
// start is refused while they are there, naming the DROP statements the
// owner runs. Nothing is changed.
bool onlyOwnersObjects(odbc::Connection& connection) {
    return notRefused(foreignObjectsRefusal(connection));
}

} // namespace

QString updatesWebPage() {
    return VELTOGETSTRREGISTRYVALUE(QStringLiteral("UpdatesWebPage"),
                                    QStringLiteral("https://www.velto.gr/updates"));
}

odbc::Attributes sqlLoginAttributes(const QString& user, const QString& password) {
    // The connection puts a value in braces only when it must (a ";" in it, a
    // "{" in front). The PostgreSQL driver takes a braced password but keeps
    // the braces of a braced UID as part of the name, so such a login name goes
    // to the server as its own connection option instead (pqopt), the data
    // source's user emptied; other drivers ignore both. The password is never
    // written anywhere else.
    odbc::Attributes attributes;
    if (user.contains(QLatin1Char(';')) || user.startsWith(QLatin1Char('{'))) {
        attributes << qMakePair(QStringLiteral("UID"), QString());
        attributes << qMakePair(QStringLiteral("pqopt"), QStringLiteral("user=") + pgConnectionValue(user));
    } else if (!user.isEmpty()) {
        attributes << qMakePair(QStringLiteral("UID"), user);
    }
    if (!password.isEmpty())
        attributes << qMakePair(QStringLiteral("PWD"), password);
    return attributes;
}

odbc::Attributes sqlLoginAttributes() {
    return sqlLoginAttributes(AppSettings.sqlLoginName, AppSettings.sqlLoginPassword);
}

bool VELTOSQLCORRECTUSERANDPASS() {
    QString lines;
    bool result = true;
    const QString invalid = GLFORCEENGLISH ? QStringLiteral("has an invalid character")
                                       : QStringLiteral("έχει μη επιτρεπτό χαρακτήρα");
    const QString the = GLFORCEENGLISH ? QStringLiteral("The") : QStringLiteral("Το");
    if (AppSettings.sqlLoginName.contains(QLatin1Char(';'))) {
        lines += the + QStringLiteral(" SQL User Name, ") + invalid + CR;
        result = false;
    }
    if (AppSettings.sqlLoginPassword.contains(QLatin1Char(';'))) {
        lines += the + QStringLiteral(" SQL Password, ") + invalid + CR;
        result = false;
    }
    if (!result) {
        const QString text =
            GLFORCEENGLISH
                ? QStringLiteral("Errors concerning the SQL connection detected :") + CR + CR +
                      lines + CR + QStringLiteral("The application cannnot start.") + CR +
                      QStringLiteral("Please, contact VELTO.")
                : QStringLiteral("Εντοπίστηκαν λάθη σχετικά με την SQL σύνδεση :") + CR + CR +
                      lines + CR + QStringLiteral("Η εφαρμογή δεν μπορεί να ξεκινήσει.") + CR +
                      QStringLiteral("Παρακαλούμε, επικοινωνήστε με την VELTO.");
        MSGBOX(caution(), text, QStringLiteral("*"), QStringLiteral("O"), 1, true);
    }
    return result;
}

void VELTOSQLGETCONNECTIONINFO() {
    odbc::Connection* connection = appSqlConnection();
    AppSqlDatabaseName = connection ? connection->infoText(SQL_DATABASE_NAME) : QString();
    AppSqlServerName = connection ? connection->infoText(SQL_SERVER_NAME) : QString();
}

bool VELTOSQLCORRECTDATABASE() {
    // The data source carries the name of the practice's database: one that
    // reaches a database of another name (another practice's) is refused. An
    // embedded database is its file, compared by the file's name.
    const QString reached = appSqlConnection()
                                ? appSqlDialect().databaseName(AppSqlDatabaseName)
                                : AppSqlDatabaseName;
    if (AppSettings.dataSourceName.trimmed().toUpper() == reached.trimmed().toUpper())
        return true;
    const QString text =
        GLFORCEENGLISH
            ? QStringLiteral("The ODBC ( ") + AppSettings.dataSourceName + QStringLiteral(" ) ") +
                  QStringLiteral("is connected with a wrong SQL data base ") +
                  QStringLiteral("( ") + AppSqlDatabaseName + QStringLiteral(" ). ") +
                  QStringLiteral("The application cannnot start. ") +
                  QStringLiteral("Please, correct the ODBC setting, ") +
                  QStringLiteral("or contact VELTO.")
            : QStringLiteral("Το ODBC ( ") + AppSettings.dataSourceName + QStringLiteral(" ) ") +
                  QStringLiteral("είναι συνδεδεμένο με λάθος SQL βάση δεδομένων ") +
                  QStringLiteral("( ") + AppSqlDatabaseName + QStringLiteral(" ). ") +
                  QStringLiteral("Η εφαρμογή δεν μπορεί να ξεκινήσει. ") +
                  QStringLiteral("Παρακαλούμε, διορθώστε την ρύθμιση στο ODBC, ") +
                  QStringLiteral("ή επικοινωνήστε με την VELTO.");
    MSGBOX(caution(), text, QStringLiteral("*"), QStringLiteral("O"), 1, true);
    return false;
}

bool VELTOSQLLOCKUNLOCKDATABASE(bool) {
    return true;
}

bool VELTOSQLUNLOCKDATABASE() {
    return VELTOSQLLOCKUNLOCKDATABASE(false);
}

bool VELTOSQLCHECKIDJUMBING() {
    return false;
}

bool VELTOSQLLOGINISSYSADMIN() {
    // Can this login write the practice's data? An update of no row, inside a
    // transaction rolled back: any failure refuses the login. It needs no
    // right on the schema itself, which only its owner changes.
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return false;
    connection->beginTransaction();
    odbc::Statement statement(*connection);
    const bool role = statement.execute(QStringLiteral("UPDATE Version SET Build = Build WHERE 1 = 0"));
    const odbc::Error error = statement.lastError();
    statement.closeCursor();
    connection->rollback();
    if (!role) {
        const QString title =
            GLFORCEENGLISH ? QStringLiteral("Attention! The program will be terminated.")
                       : QStringLiteral("Προσοχή: Η λειτουργία του προγράμματος θα τερματιστεί!");
        MSGBOX(title, appSqlDialect().writeRefusedText(*connection, error), QStringLiteral("!"), QStringLiteral("O"),
               1);
    }
    return role;
}

bool VELTOSQLCHECKAUTOUPDATE(ApplicationControl* app, const QString& programVersion) {
    odbc::Connection* connection = appSqlConnection();
    // Nothing is written to a damaged database, and a schema this program does
    // not know is not worked on.
    if (connection)
        checkStorageAfterUncleanEnd(*connection);
    if (connection && (!rightsSufficient(*connection) || !levelKnown(*connection) ||
                       !storageSoundBeforeUpgrade(*connection))) {
        quit(app);
        return false;
    }
    if (connection && !programVersion.isEmpty() && upgradeDialogsInstalled()) {
        VELTOSQLAUTOUPDATE run(GOMAINWINDOW);
        run.setProgramVersion(programVersion);
        run.LONLINEUPDATE = AppOnlineUpdate;
        if (run.UPDATE())
            return true;
        quit(app);
        return false;
    }
    // A database with data is copied before any script changes it; without
    // that copy it is not upgraded.
    if (const SchemaBackup backup = connection ? backupBeforeUpgrade(*connection) : SchemaBackup{};
        connection && !backup.ok) {
        const QString text =
            GLT({QStringLiteral("Η βάση δεδομένων δεν αναβαθμίστηκε, γιατί δεν ήταν δυνατή η λήψη "
                                "αντιγράφου ασφαλείας πριν από την αναβάθμιση."),
                 QStringLiteral("The database was not upgraded, because the backup before the "
                                "upgrade could not be taken."),
                 QStringLiteral("Yükseltmeden önce yedek alınamadığı için veritabanı "
                                "yükseltilmedi.")}) +
            CR + CR + backup.reason;
        MSGBOX(caution(), text, QStringLiteral("*"), QStringLiteral("O"), 1, true);
        quit(app);
        return false;
    }
    const SchemaUpgrade upgrade = connection ? VELTOSQLAUTOUPDATE(*connection).upgradeSchema() : SchemaUpgrade{};
    if (upgrade.ok)
        return true;
    const QString text =
        GLT({QStringLiteral(
                 "Η αναβάθμιση της βάσης δεδομένων στην έκδοση του προγράμματος απέτυχε."),
             QStringLiteral("The upgrade of the database to the program's version failed."),
             QStringLiteral("Veritabanının program sürümüne yükseltilmesi başarısız oldu.")}) +
        CR + CR + upgrade.failedStatement + diagnosticLines(upgrade.error);
    MSGBOX(caution(), text, QStringLiteral("*"), QStringLiteral("O"), 1, true);
    quit(app);
    return false;
}

QString VELTOSQLGETSERVERVERSION() {
    // "15.5 (Debian 15.5-0+deb12u1)" gives "15.5".
    const QString text = firstValue(appSqlDialect().serverVersionQuery());
    return text.section(QLatin1Char(' '), 0, 0);
}

bool VELTOSQLIS2012ORLATER() {
    return VELTOSQLGETSERVERVERSION().contains(QLatin1Char('.'));
}

void VELTOSQLSETSERVERVERSION() {
    AppSqlOldServer = false;
}

QString VELTOSQLGETSERVERVERSIONNAME() {
    const QString version = VELTOSQLGETSERVERVERSION();
    if (!version.contains(QLatin1Char('.')))
        return appSqlDialect().name() + QStringLiteral(": unknown version");
    return appSqlDialect().name() + QLatin1Char(' ') + version;
}

bool VELTOSQLCONNECTATSTART(ApplicationControl* app, const QString& programVersion) {
    // 1. The login name and password.
    if (!VELTOSQLCORRECTUSERANDPASS()) {
        quit(app);
        return false;
    }
    // A lost connection from here on ends the program through this object.
    setSqlApplicationObject(app);
    // A missing column found by a table class offers the structure check.
    setSqlCheckTablesFunction(VELTOSQLCHECKTABLES);
    // The embedded database is the user's alone whatever folder it lies in:
    // made owner-only before SQLite makes it (this start's connection makes a
    // missing one, once what a restore left has been looked at), and never
    // opened through a link or with another user's files; nothing is made
    // where something stands in the way.
    if (const QString file = embeddedDatabaseFile(AppSettings.dataSourceName); !file.isEmpty()) {
        if (const QString refused = databaseFileRefusal(file); !refused.isEmpty()) {
            MSGBOX(caution(), refused, QStringLiteral("*"), QStringLiteral("O"), 1, true);
            quit(app);
            return false;
        }
        makeDatabaseFilePrivate(file, true);
    }
    // 2-4. The application connection: the data-source check's, when it kept
    // one, else opened here.
    std::unique_ptr<odbc::Connection> connection = startupconnections::take(
        startupconnections::Purpose::Application, AppSettings.dataSourceName, sqlLoginAttributes());
    if (!connection)
        connection = std::make_unique<odbc::Connection>();
    if (!connection->isOpen() && !connection->open(AppSettings.dataSourceName, sqlLoginAttributes())) {
        // A restore's hold is told as such, without the server's words.
        const QString held = restoreRefusalText(AppSettings.dataSourceName, sqlLoginAttributes(),
                                                connection->lastError().message());
        if (!held.isEmpty())
            MSGBOX(caution(), held, QStringLiteral("*"), QStringLiteral("O"), 1, true);
        else
            VELTOWARNINGBOX(GLT({QStringLiteral("Η Σύνδεση Με Τη Βάση ") + AppSettings.dataSourceName +
                                     QStringLiteral(" Απέτυχε..."),
                                 QStringLiteral("The Connection With The Database ") +
                                     AppSettings.dataSourceName + QStringLiteral(" Failed..."),
                                 QStringLiteral("The Connection With The Database ") +
                                     AppSettings.dataSourceName + QStringLiteral(" Failed...")}) +
                            diagnosticLines(connection->lastError()));
        quit(app);
        return false;
    }
    // 5. Statements outside a transaction are committed one by one by the
    // connection layer (finishImplicit), the meaning of auto-commit here.
    startDamageWatch();
    watchForDatabaseDamage(*connection);
    setAppSqlConnection(std::move(connection));
    // 6-7. What the data source reached.
    VELTOSQLGETCONNECTIONINFO();
    if (!VELTOSQLCORRECTDATABASE())
        return false;
    // Before any statement of the program that names a function or an
    // operator: what another role left in the practice's schema would be
    // found by name in this session, and run with its role's rights.
    if (!onlyOwnersObjects(*appSqlConnection())) {
        quit(app);
        return false;
    }
    // A restore running on another workstation is waited for; the marker of
    // one that was cut off is told and cleared, letting the workstations in
    // again, where this role may.
    if (!restoreMarkerAllowsStart(*appSqlConnection())) {
        quit(app);
        return false;
    }
    // The schema comes up to the program's level before anything reads it; an
    // empty data source gets the whole schema here.
    if (!VELTOSQLCHECKAUTOUPDATE(app, programVersion))
        return false;
    // 8-9.
    VELTOSQLUNLOCKDATABASE();
    VELTOSQLSETSERVERVERSION();
    // 10-11. The driver.
    if (!VELTOCHECKODBCSQLDRIVERVERSION(app))
        return false;
    if (!VELTOISODBCPARAMETERSVALID())
        return false;
    // 12-14. The second connection.
    if (!VELTOSQLADOCONNECT(app))
        return false;
    VELTOSQLCHECKIDJUMBING();
    if (!VELTOSQLADOCHECKVERSION(app))
        return false;
    // 15. The login's rights.
    if (!VELTOSQLLOGINISSYSADMIN())
        return false;
    // A backup cut short on this workstation is told, its history row
    // written when its file is whole, before the reminder reads the history.
    if (const QString cut = settleCutBackups(*appSqlConnection()); !cut.isEmpty())
        MSGBOX(caution(), cut, QStringLiteral("!"), QStringLiteral("O"), 1, true);
    // 16-18. Reminders.
    if (!AppOnlineUpdate) {
        VELTOSQLCHECKBACKUPFOLDER();
        VELTOSQLCHECKLASTBACKUP(AppSqlDatabaseName);
    }
    return true;
}
