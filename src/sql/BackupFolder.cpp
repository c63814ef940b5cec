#include "sql/BackupFolder.h"

#include <QDir>

#include "core/RegistrySettings.h"
#include "platform/settings/AppPaths.h"

namespace backupfolder {

namespace {
const QString kValue = QStringLiteral("SQLBackupFolder");
} // namespace

QString defaultFolder()
{
    return AppPaths::dataDir() + QStringLiteral("/backups");
}

QString stored()
{
    REGISTRYLOCALMACHINE registry;
    return registry.GETSTRING(applicationRegistryKeyPath(), kValue).trimmed();
}

QString current()
{
    const QString folder = stored();
    if (!folder.isEmpty())
        return folder;
    const QString fallback = defaultFolder();
    // Its parent, the data folder, is owner-only as well.
    AppPaths::ensurePrivateDir(AppPaths::dataDir());
    if (!QDir(fallback).exists())
        AppPaths::ensurePrivateDir(fallback);
    return fallback;
}

void store(const QString& folder)
{
    VELTOSETSTRREGISTRYVALUE(kValue, folder.trimmed());
}

} // namespace backupfolder
