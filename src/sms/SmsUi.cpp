/*
 * Builds a file path in the temporary folder once that folder is ensured private.
 */
#include "sms/SmsUi.h"

#include "platform/settings/AppPaths.h"

QString smsTempFile(const QString& name)
{
    const QString folder = AppPaths::tempDir();
    return AppPaths::ensurePrivateDir(folder) ? folder + QLatin1Char('/') + name : QString();
}
