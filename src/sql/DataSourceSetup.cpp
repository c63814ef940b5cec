#include "sql/DataSourceSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/odbc/OdbcInstaller.h"
#include "platform/settings/AppPaths.h"

namespace DataSourceSetup {

QString embeddedDatabasePath()
{
    return AppPaths::dataDir() + QStringLiteral("/tolvarin.db");
}

QString greekUpperExtensionPath()
{
    const QFileInfo file(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/tolvarin_greek_upper.so"));
    return file.isFile() ? file.absoluteFilePath() : QString();
}

QString embeddedBackupFolder()
{
    return AppPaths::dataDir() + QStringLiteral("/backups");
}

bool createEmbedded(const QString& dataSource, QString* error)
{
    if (!AppPaths::ensurePrivateDir(AppPaths::dataDir())) {
        if (error)
            *error = QStringLiteral("cannot create the data folder ") + AppPaths::dataDir();
        return false;
    }
    OdbcInstaller::Attributes attributes{
        {QStringLiteral("Description"), QStringLiteral("Tolvarin database")},
        {QStringLiteral("Database"), embeddedDatabasePath()},
        {QStringLiteral("Timeout"), QStringLiteral("5000")},
        {QStringLiteral("JournalMode"), QStringLiteral("WAL")},
    };
    const QString extension = greekUpperExtensionPath();
    if (!extension.isEmpty())
        attributes << qMakePair(QStringLiteral("LoadExt"), extension);
    return OdbcInstaller::writeUserDataSource(dataSource, QString::fromLatin1(kSqliteDriver),
                                              attributes, error);
}

bool createServer(const QString& dataSource, const ServerSettings& server, QString* error)
{
    if (server.host.trimmed().isEmpty() || server.database.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("server and database are required");
        return false;
    }
    OdbcInstaller::Attributes attributes{
        {QStringLiteral("Description"), server.description},
        {QStringLiteral("Servername"), server.host.trimmed()},
        {QStringLiteral("Port"), QString::number(server.port)},
        {QStringLiteral("Database"), server.database.trimmed()},
    };
    if (!server.user.trimmed().isEmpty())
        attributes << qMakePair(QStringLiteral("Username"), server.user.trimmed());
    return OdbcInstaller::writeUserDataSource(dataSource, QString::fromLatin1(kPostgresDriver),
                                              attributes, error);
}

QString settingsFilePath()
{
    return AppPaths::configDir() + QStringLiteral("/VeltoSW/VelOdbc.Ini");
}

std::optional<SettingsFile> readSettingsFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(file.read(500)).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QStringList values = text.split(QLatin1Char(','));
    for (QString& value : values)
        value = value.trimmed();
    if (values.size() < 4 || values[0].isEmpty())
        return std::nullopt;
    return SettingsFile{values[0], values[1], values[2], values[3]};
}

bool writeSettingsFile(const QString& path, const SettingsFile& values)
{
    for (const QString& value : {values.dataSource, values.database, values.server, values.description})
        if (value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('\n')))
            return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringList{values.dataSource, values.database, values.server, values.description}
                   .join(QStringLiteral(","))
                   .toUtf8());
    return file.commit();
}

ServerSettings serverFromText(const QString& server)
{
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
