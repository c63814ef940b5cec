// The folder this workstation writes its database backups into: the setting
// "SQLBackupFolder" of the workstation (never the shared database, whose other
// workstations see other folders), else <data folder>/backups. The default is
// created owner-only (0700) when it is first used.
#pragma once

#include <QString>

namespace backupfolder {

// The folder to propose: the stored one, else the default (created when missing).
QString current();
// <data folder>/backups.
QString defaultFolder();
// The stored folder; empty when none is stored.
QString stored();
// Remembers the folder for this workstation; an empty text forgets it.
void store(const QString& folder);

} // namespace backupfolder
