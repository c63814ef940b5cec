// Settings of the workstation: values of the application key
// (RegistryRootPath\AppRegistryKey), read and written by value name.
// Getters create a missing value with its default; setters always answer true
// (a failed write has shown the registry message unless GLREGISTRYQUIET).
#pragma once

#include <QString>
#include <optional>

#include "platform/settings/RegistryManager.h"

// RegistryRootPath + "\" + AppRegistryKey.
QString applicationRegistryKeyPath();

QString VELTOGETSTRREGISTRYVALUE(const QString& valueName, const QString& defaultValue = {},
                                 const std::optional<QString>& defaultIfEmpty = std::nullopt);
bool VELTOSETSTRREGISTRYVALUE(const QString& valueName, const QString& value);
qint32 VELTOGETINTREGISTRYVALUE(const QString& valueName, qint32 defaultValue = 0,
                                const std::optional<qint32>& defaultIfZero = std::nullopt);
bool VELTOSETINTREGISTRYVALUE(const QString& valueName, qint32 value);
// Reads only; 0 when missing.
qint32 GETREGISTRYINT(const QString& valueName);
// The computer's name (the host name on this platform).
QString GETREGISTRYCOMPUTERNAME();

// The bilingual "registry was not written" message (installed as the registry's reporter).
void showRegistryErrorMessage();
void installRegistryErrorMessage();
