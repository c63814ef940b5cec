// Creating the program's data source: the embedded SQLite database (a file in
// the data folder, greek_upper() loaded through LoadExt) or a PostgreSQL
// server through the "PostgreSQL Unicode" driver. Always a user data source;
// no password is ever written (PostgreSQL: ~/.pgpass or peer authentication).
#pragma once

#include <QString>
#include <optional>

#include "platform/odbc/OdbcError.h"

namespace DataSourceSetup {

inline constexpr const char* kSqliteDriver = "SQLite3";
inline constexpr const char* kPostgresDriver = "PostgreSQL Unicode";
inline constexpr int kPostgresDefaultPort = 5432;

// The embedded database file of a data source, named after it in lower case
// ("tolvarin.db" for "TOLVARIN") in the data folder, so the data source and
// the database it reaches carry the same name.
QString embeddedDatabasePath(const QString& dataSource);
// The greek_upper() extension beside the program; empty when it is not there.
QString greekUpperExtensionPath();

bool createEmbedded(const QString& dataSource, QString* error = nullptr);

struct ServerSettings {
    QString host;
    int port = kPostgresDefaultPort;
    QString database;
    QString user; // empty: the login of the account the program runs under
    QString description;
    // How the data source guards its wire (ServerWire), kept as it has them
    // when it is written again: SSLmode and the driver's further libpq options.
    QString sslMode;
    QString pqopt;
};
bool createServer(const QString& dataSource, const ServerSettings& server,
                  QString* error = nullptr);
// A trial connection with these settings before they are written anywhere,
// under the program's SQL login; false with the server's diagnostics in `error`.
bool tryServer(const ServerSettings& server, odbc::Error* error);

// A data source as odbc.ini holds it.
struct Existing {
    QString driver;
    bool server = false;   // the PostgreSQL driver
    ServerSettings settings; // the server's values when `server`
    QString database;        // the Database attribute (the file of an embedded one)
};
// Nothing when no data source of that name exists.
std::optional<Existing> readDataSource(const QString& dataSource);
// True when the data source's driver is a driver name registered with the
// driver manager or an existing driver library.
bool driverInstalled(const QString& driver);

// The ODBC settings file "VelOdbc.Ini" (in the settings folder): one line
// "data source, database, server[:port], description".
struct SettingsFile {
    QString dataSource;
    QString database;
    QString server;
    QString description;
};
QString settingsFilePath();
// A value the settings file and odbc.ini can hold: no ";", "=" or control characters.
bool settingsValueAccepted(const QString& value);
// The file's values; nothing when the file is missing, blank, has fewer
// than four values or a value with ";", "=" or a control character.
std::optional<SettingsFile> readSettingsFile(const QString& path);
bool writeSettingsFile(const QString& path, const SettingsFile& values);
// "host" or "host:port" into the server settings.
ServerSettings serverFromText(const QString& server);

} // namespace DataSourceSetup
