#include "platform/settings/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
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

bool preparePrivateFile(const QString& file)
{
    if (!ensurePrivateDir(QFileInfo(file).absolutePath()))
        return false;
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

} // namespace AppPaths
