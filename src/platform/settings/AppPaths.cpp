#include "platform/settings/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace {
QString fromEnvOr(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}
} // namespace

namespace AppPaths {

QString configDir()
{
    return fromEnvOr("TOLVARIN_CONFIG_HOME",
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString dataDir()
{
    return fromEnvOr("TOLVARIN_DATA_HOME",
                     QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/tolvarin"));
}

QString tempDir()
{
    return fromEnvOr("TOLVARIN_TMPDIR",
                     QDir::tempPath() + QStringLiteral("/tolvarin-") + QString::number(getuid()));
}

QString settingsFile(const QString& applicationKey)
{
    return configDir() + QStringLiteral("/VeltoSW/") + applicationKey + QStringLiteral(".conf");
}

bool ensurePrivateDir(const QString& path)
{
    QDir dir(path);
    if (!dir.exists() && !QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
}

} // namespace AppPaths
