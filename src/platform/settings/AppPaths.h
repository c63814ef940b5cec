// Where the program keeps its settings, data and temporary files.
// XDG locations by default; each can be moved by an environment variable so
// tests and second workstations run side by side:
//   TOLVARIN_CONFIG_HOME  settings folder (the program's key lives below it)
//   TOLVARIN_DATA_HOME    data folder (embedded database, backups)
//   TOLVARIN_TMPDIR       per-user temporary folder (created 0700)
//   ODBCINI               the user's ODBC data sources (read by unixODBC itself)
#pragma once

#include <QString>

namespace AppPaths {
QString configDir();
QString dataDir();
QString tempDir();
// The settings file that holds the program's key (organisation "VeltoSW").
QString settingsFile(const QString& applicationKey);
// Creates the folder (and parents) with owner-only permissions when missing.
bool ensurePrivateDir(const QString& path);
// Makes a settings file ready to hold secrets: its folder owner-only (0700),
// the file itself made owner-only (0600) before anything is written into it.
bool preparePrivateFile(const QString& file);
} // namespace AppPaths
