// The folder this workstation writes its database backups into: the setting
// "SQLBackupFolder" of the workstation (never the shared database, whose other
// workstations see other folders), else <data folder>/backups. The default is
// created owner-only (0700) when it is first used.
#pragma once

#include <QFileInfoList>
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

// Why no backup goes into the folder, in the user's language: others may
// write into it or into a folder above it (every user; the members of a
// group, unless the sticky bit keeps each file to its owner; another user
// who owns one of them), and could leave a backup or a link of theirs in it,
// or take the user's away. Empty when the folder is sound (or missing: that
// is said where it is made).
QString refusal(const QString& folder);
// Who else may make, replace or take away names in the folder, in the
// user's language, as `refusal` says it ("every user of the computer may
// write into it", ...); empty when nobody may (or the folder is missing).
QString whoElseMayWrite(const QString& folder);

// The owner of a backup file that is not the user's own (the link's or,
// where it leads, the file's); empty when it is the user's.
QString otherOwner(const QString& file);
// The backups of the folder that are the user's own (no link, no other
// user's file), newest first.
QFileInfoList ownBackups(const QString& folder);

} // namespace backupfolder
