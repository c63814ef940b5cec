/*
 * Writes, tries and reads back the ODBC data sources the program connects through, either an
 * embedded SQLite file or a PostgreSQL server. ServerSettings carries a server's values:
 * createServer stores them as a data source, tryServer uses them for a connection without one, and
 * readDataSource fills them from what is stored. A separate one-line, comma separated settings
 * file is read and written under shared rules for its values, and serverFromText splits a typed
 * server into host and port.
 */
#include "sql/DataSourceSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/AppSettings.h"
#include "platform/files/RegularFile.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/settings/AppPaths.h"
#include "sql/ServerWire.h"
#include "sql/SqlStartup.h"

namespace DataSourceSetup {

namespace {
// Where a server data source connects; the login is not among them.
odbc::Attributes hostAttributes(const ServerSettings& server) {
    // Shared by createServer and tryServer, so a trial reaches the same host, port and database as
    // the data source written from the same settings.
    return {
        {QStringLiteral("Servername"), server.host.trimmed()},
        {QStringLiteral("Port"), QString::number(server.port)},
        {QStringLiteral("Database"), server.database.trimmed()},
    };
}

// Gives ServerWire the one set of values from which it derives both the stored attributes and
// those of a trial connection.
ServerWire::Settings wireOf(const ServerSettings& server) {
    return {server.host.trimmed(), server.sslMode, server.pqopt};
}

// The data source as written: where it connects and how it guards the wire,
// the login's name, never its password.
odbc::Attributes serverAttributes(const ServerSettings& server) {
    odbc::Attributes attributes = hostAttributes(server);
    attributes << ServerWire::dataSourceAttributes(wireOf(server));
    // The driver's communication log would leave a file in /tmp.
    attributes << qMakePair(QStringLiteral("CommLog"), QStringLiteral("0"));
    // A blank user leaves the attribute out altogether instead of storing an empty name.
    if (!server.user.trimmed().isEmpty())
        attributes << qMakePair(QStringLiteral("Username"), server.user.trimmed());
    return attributes;
}
} // namespace

QString embeddedDatabasePath(const QString& dataSource) {
    return AppPaths::dataDir() + QLatin1Char('/') + dataSource.trimmed().toLower() +
           QStringLiteral(".db");
}

// Looks beside the program's executable and returns an empty path when the library is not there;
// createEmbedded then leaves the extension out.
QString greekUpperExtensionPath() {
    const QFileInfo file(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/tolvarin_greek_upper.so"));
    return file.isFile() ? file.absoluteFilePath() : QString();
}

// Prepares the folder first, since the database is to live in it, and then writes the data source.
// The database itself is not opened here.
bool createEmbedded(const QString& dataSource, QString* error) {
    if (!AppPaths::ensurePrivateDir(AppPaths::dataDir())) {
        if (error)
            *error = QStringLiteral("cannot create the data folder ") + AppPaths::dataDir();
        return false;
    }
    OdbcInstaller::Attributes attributes{
        {QStringLiteral("Description"), QStringLiteral("Tolvarin database")},
        {QStringLiteral("Database"), embeddedDatabasePath(dataSource)},
        {QStringLiteral("Timeout"), QStringLiteral("5000")},
        {QStringLiteral("JournalMode"), QStringLiteral("WAL")},
    };
    const QString extension = greekUpperExtensionPath();
    if (!extension.isEmpty())
        attributes << qMakePair(QStringLiteral("LoadExt"), extension);
    return OdbcInstaller::writeUserDataSource(dataSource, QString::fromLatin1(kSqliteDriver),
                                              attributes, error);
}

// Host and database must hold more than blanks, or nothing is written and the reason goes into
// `error`. The user may be blank, and the password is not stored.
bool createServer(const QString& dataSource, const ServerSettings& server, QString* error) {
    if (server.host.trimmed().isEmpty() || server.database.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("server and database are required");
        return false;
    }
    OdbcInstaller::Attributes attributes{{QStringLiteral("Description"), server.description}};
    attributes << serverAttributes(server);
    return OdbcInstaller::writeUserDataSource(dataSource, QString::fromLatin1(kPostgresDriver),
                                              attributes, error);
}

// Connects through the driver directly, so settings can be tested before any data source exists. A
// login name in AppSettings takes precedence over the user in the settings, while the password
// comes from AppSettings in both cases.
bool tryServer(const ServerSettings& server, odbc::Error* error) {
    // The login goes as the connection's own user and password (an odd name
    // needs the driver's own form, see sqlLoginAttributes).
    odbc::Attributes attributes = hostAttributes(server);
    attributes << ServerWire::driverAttributes(wireOf(server));
    attributes << sqlLoginAttributes(
        AppSettings.sqlLoginName.isEmpty() ? server.user.trimmed() : AppSettings.sqlLoginName,
        AppSettings.sqlLoginPassword);
    odbc::Connection trial;
    const bool connected =
        trial.openDriver(QString::fromLatin1(kPostgresDriver), attributes);
    if (!connected && error)
        *error = trial.lastError();
    trial.close();
    return connected;
}

// An empty optional means there is no data source of that name. For an embedded one only the
// driver and database are filled, and the server settings keep their defaults.
std::optional<Existing> readDataSource(const QString& dataSource) {
    if (!OdbcInstaller::dataSourceExists(dataSource))
        return std::nullopt;
    auto value = [&](const char* key) {
        return OdbcInstaller::attribute(dataSource, QString::fromLatin1(key)).trimmed();
    };
    Existing existing;
    existing.driver = value("Driver");
    existing.database = value("Database");
    // A server name is enough to count as a server, so a data source registered under another
    // driver name is still recognised.
    existing.server = existing.driver == QLatin1String(kPostgresDriver) ||
                      !value("Servername").isEmpty();
    if (existing.server) {
        existing.settings.host = value("Servername");
        bool numeric = false;
        const int port = value("Port").toInt(&numeric);
        // "5433" is taken; "abc", "0" or "70000" leaves the default port of ServerSettings in
        // place.
        if (numeric && port > 0 && port < 65536)
            existing.settings.port = port;
        existing.settings.database = existing.database;
        existing.settings.user = value("Username");
        existing.settings.description = value("Description");
        existing.settings.sslMode = value("SSLmode");
        existing.settings.pqopt = value("pqopt");
    }
    return existing;
}

// Accepts a driver given by its registered name or by the absolute path of its library, as a data
// source may hold either. A relative path is refused unless it is itself a registered name.
bool driverInstalled(const QString& driver) {
    if (driver.isEmpty())
        return false;
    if (OdbcInstaller::installedDrivers().contains(driver))
        return true;
    return driver.startsWith(QLatin1Char('/')) && QFileInfo(driver).isFile();
}

// Semicolon and equals sign separate attributes in an ODBC connection string, and control
// characters such as a line break would split a line of a settings file. An empty value passes, so
// callers check for required ones themselves.
bool settingsValueAccepted(const QString& value) {
    for (const QChar c : value)
        if (c == QLatin1Char(';') || c == QLatin1Char('=') || c.unicode() < 0x20)
            return false;
    return true;
}

QString settingsFilePath() {
    return AppPaths::configDir() + QStringLiteral("/VeltoSW/VelOdbc.Ini");
}

// Expects data source, database, server and description in this order, and looks at no more than
// the first 500 bytes. "Praxis,main,host1:5433,Front desk" gives four values; "Praxis,main,host1"
// is refused for lacking the fourth. Only the data source must be non-empty.
std::optional<SettingsFile> readSettingsFile(const QString& path) {
    QFile file(path);
    if (!regularfile::open(file))
        return std::nullopt;
    const QString text = QString::fromUtf8(file.read(500)).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QStringList values = text.split(QLatin1Char(','));
    for (QString& value : values)
        value = value.trimmed();
    if (values.size() < 4 || values[0].isEmpty())
        return std::nullopt;
    // Fields after the fourth are not returned but are checked too, so one bad character anywhere
    // refuses the whole file.
    for (const QString& value : values)
        if (!settingsValueAccepted(value))
            return std::nullopt;
    return SettingsFile{values[0], values[1], values[2], values[3]};
}

bool writeSettingsFile(const QString& path, const SettingsFile& values) {
    if (values.dataSource.trimmed().isEmpty() || values.database.trimmed().isEmpty() ||
        values.server.trimmed().isEmpty())
        return false; // never a file a later start would take for empty
    // The format has no quoting: a description "Main, east" would come back as two fields, so a
    // comma is refused here in addition to the shared rule.
    for (const QString& value :
         {values.dataSource, values.database, values.server, values.description})
        if (value.contains(QLatin1Char(',')) || !settingsValueAccepted(value))
            return false;
    // QSaveFile does not create missing folders, so the path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringList{values.dataSource, values.database, values.server, values.description}
                   .join(QStringLiteral(","))
                   .toUtf8());
    // The commit also fails when the write before it failed, so this one result covers both, and
    // an existing file is replaced only on success.
    return file.commit();
}

// "host1:5433" gives host1 and port 5433. Without a valid port after the last colon, as in "host1"
// or "host1:abc", the whole text becomes the host and the default port stays.
ServerSettings serverFromText(const QString& server) {
    ServerSettings settings;
    const QString text = server.trimmed();
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    bool numeric = false;
    const int port = colon > 0 ? text.mid(colon + 1).toInt(&numeric) : 0;
    if (numeric && port > 0 && port < 65536) {
        settings.host = text.left(colon);
        settings.port = port;
    } else {
        settings.host = text;
    }
    return settings;
}

} // namespace DataSourceSetup
