#include "sql/OdbcChecks.h"

#include <QFile>
#include <sqlext.h>

#include "core/AppSettings.h"
#include "core/ApplicationControl.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "platform/odbc/OdbcInstaller.h"
#include "sql/DataSourceSetup.h"
#include "sql/DatabaseFileAccess.h"
#include "sql/EmbeddedDatabaseFile.h"
#include "sql/ServerWire.h"
#include "sql/SqlConnection.h"
#include "sql/SqlMaintenance.h"
#include "sql/SqlStartup.h"
#include "sql/StartupConnections.h"

namespace {


int leadingVersionField(const QString& field) {
    int digits = 0;
    while (digits < field.size() && field.at(digits).isDigit())
        ++digits;
    return field.left(digits).toInt();
}

bool createFromFileOrWindow() {
    return QFile::exists(DataSourceSetup::settingsFilePath()) ? VELTOCREATEODBCFROMFILE()
                                                              : VELTOCREATEODBCFROMWINDOW();
}

QString driverNotFound(const QString& dataSource, const QString& driver) {
    return GLFORCEENGLISH
               ? QStringLiteral("The ODBC driver \"") + driver +
                     QStringLiteral("\" of the data source ") + dataSource +
                     QStringLiteral(" was not found on this computer.")
               : QStringLiteral("Ο οδηγός ODBC \"") + driver +
                     QStringLiteral("\" της σύνδεσης ") + dataSource +
                     QStringLiteral(" δεν βρέθηκε σε αυτόν τον υπολογιστή.");
}

// Why the data source that exists cannot be used: its driver is missing, or
// the trial connection failed (the server's own message); empty when it works.
// The connection that works is kept: it becomes the application connection.
// A refusal that a restore's hold caused is put in `heldOff` as the user is
// told it: the data source is not at fault.
QString trialConnectionFailure(const QString& dataSource, const QString& driver, QString* heldOff) {
    if (!DataSourceSetup::driverInstalled(driver))
        return driverNotFound(dataSource, driver);
    // An embedded database's file this user may not work in is named with
    // its cause, before SQLite says only "connect failed" (or opens it for
    // reading and makes its journals read-only beside it).
    if (const QString refused = databaseFileRefusal(embeddedDatabaseFile(dataSource)); !refused.isEmpty())
        return refused;
    // A missing embedded database is made by the start-up's own connection,
    // once it has looked at what a restore left; a trial would make it here.
    // One the program does not open is told there too.
    if (!startupconnections::databaseFileReady(dataSource))
        return {};
    const odbc::Attributes attributes = sqlLoginAttributes();
    std::unique_ptr<odbc::Connection> trial =
        startupconnections::take(startupconnections::Purpose::Application, dataSource, attributes);
    if (!trial) {
        trial = std::make_unique<odbc::Connection>();
        if (!trial->open(dataSource, attributes)) {
            const odbc::Error error = trial->lastError();
            *heldOff = restoreRefusalText(dataSource, attributes, error.message());
            return ServerWire::failureText(error.state(), error.message());
        }
    }
    startupconnections::keepForApplication(std::move(trial), dataSource, attributes);
    return {};
}

} // namespace

QString refusedDriverVersion(const QString& serverName) {
    // SQLite ODBC driver 0.9998 is the one of this platform; the PostgreSQL
    // driver before 10 lacks what the Unicode connection relies on.
    if (serverName == QLatin1String("PostgreSQL"))
        return QStringLiteral("09.06.0000");
    return QStringLiteral("0.9990");
}

bool driverVersionAccepted(const QString& version, const QString& refused) {
    const QStringList have = version.trimmed().split(QLatin1Char('.'));
    const QStringList limit = refused.split(QLatin1Char('.'));
    const int major = leadingVersionField(have.value(0));
    const int limitMajor = leadingVersionField(limit.value(0));
    if (major != limitMajor)
        return major > limitMajor;
    return leadingVersionField(have.value(1)) > leadingVersionField(limit.value(1));
}

bool ISODBCCONNECTIONEXISTS(const QString& dataSource) {
    return OdbcInstaller::dataSourceExists(dataSource);
}

bool VELTOCREATEODBCFROMFILE() {
    const auto file = DataSourceSetup::readSettingsFile(DataSourceSetup::settingsFilePath());
    if (!file)
        return false;
    DataSourceSetup::ServerSettings server = DataSourceSetup::serverFromText(file->server);
    server.database = file->database;
    server.description = file->description;
    server.user = AppSettings.sqlLoginName;
    return DataSourceSetup::createServer(file->dataSource, server);
}

bool VELTOODBCCHECK() {
    if (!AppSettings.sqlStorage)
        return true;
    const QString name = AppSettings.dataSourceName;
    startupconnections::waitForOpenedAhead();
    QString reason;
    bool result = true;
    auto existing = DataSourceSetup::readDataSource(name);
    if (!existing) {
        // No data source at all: made from the settings file, else in the
        // dialog; then tried like one that was there.
        result = createFromFileOrWindow();
        existing = DataSourceSetup::readDataSource(name);
    }
    QString heldOff;
    if (result && existing && (reason = trialConnectionFailure(name, existing->driver, &heldOff), !reason.isEmpty())) {
        if (!heldOff.isEmpty()) {
            // A restore holds the database: the data source is sound.
            MSGBOX(GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"), heldOff, QStringLiteral("*"),
                   QStringLiteral("O"), 1, true);
            return false;
        }
        // A data source that exists is never rewritten because it did not
        // connect: the dialog shows it as it is, with the reason, and saves
        // only what the user changes there.
        result = VELTOCREATEODBCFROMWINDOW(reason);
    }
    if (!result) {
        QString text =
            GLFORCEENGLISH ? QStringLiteral("The connection with the database cannot be established")
                       : QStringLiteral("Η σύνδεση με τη βάση δεν μπορεί να επιτευχθεί");
        if (!reason.isEmpty())
            text += CR + CR + reason;
        MSGBOX(GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"), text,
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
    }
    return result;
}

bool VELTOCHECKODBCSQLDRIVERVERSION(ApplicationControl* app) {
    odbc::Connection* connection = appSqlConnection();
    const QString version = connection ? connection->infoText(SQL_DRIVER_VER) : QString();
    if (driverVersionAccepted(version, refusedDriverVersion(appSqlDialect().name())))
        return true;
    const QString page = updatesWebPage();
    const QString text =
        GLFORCEENGLISH
            ? QStringLiteral("The ODBC driver version by MS Windows in your workstation") + CR +
                  QStringLiteral("is ") + version +
                  QStringLiteral(" and needs an immediate update from") + CR +
                  QStringLiteral("the appropriate Microsοft web page, otherwise the program will") +
                  CR +
                  QStringLiteral(
                      "not FUNCTION correctly. A newer ODBC driver version can also be") +
                  CR + QStringLiteral("obtained from our updates web page (") + page +
                  QStringLiteral(")")
            : QStringLiteral("Η έκδοση του ODBC driver των Windows στον σταθμό εργασίας σας") + CR +
                  QStringLiteral("είναι η ") + version +
                  QStringLiteral(" και χρειάζεται άμεσα αναβάθμιση") + CR +
                  QStringLiteral("για τη σωστή λειτουργία του προγράμματος. ") + CR + CR +
                  QStringLiteral(
                      "Νεότερη έκδοση του ODBC driver μπορείτε να βρείτε στο site της ") +
                  CR + QStringLiteral("Microsoft ή και στην σελίδα αναβαθμίσεων της εταιρίας μας") +
                  CR + QStringLiteral("(") + page + QStringLiteral(").");
    MSGBOX(GLFORCEENGLISH ? QStringLiteral("Warning!") : QStringLiteral("Προσοχή!"), text,
           QStringLiteral("*"));
    dropAppSqlConnection();
    VELTOAPPLQUIT(app);
    return false;
}

bool VELTOISODBCPARAMETERSVALID() {
    const QString regional =
        OdbcInstaller::attribute(AppSettings.dataSourceName, QStringLiteral("Regional"));
    if (regional.trimmed().toUpper() != QLatin1String("YES"))
        return true;
    MSGBOX(GLFORCEENGLISH ? QStringLiteral("Attention! The program will be terminated.")
                      : QStringLiteral("Προσοχή: Η λειτουργία του προγράμματος θα τερματιστεί!"),
           GLFORCEENGLISH
               ? QStringLiteral("Some settings of your ODBC connection are not correct.") + CR +
                     QStringLiteral("Please contact your system administrator. ")
               : QStringLiteral("Οι ρυθμίσεις της ODBC σύνδεσης με τη βάση δεδομένων (%1) είναι "
                                "εσφαλμένες. ")
                         .arg(appSqlDialect().serverInUse(appSqlConnection())) +
                     CR +
                     QStringLiteral("Παρακαλώ επικοινωνήστε με τον τεχνικό των συστημάτων Η/Υ της "
                                    "εταιρίας σας."),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return false;
}
