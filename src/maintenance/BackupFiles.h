// Names and files of the database backups: the proposed name, a free name when
// the proposed one is taken (two backups in one minute), the zip beside a
// backup, the folder a user typed made canonical and checked for writing, and
// the backup and its zip, taken off the GUI thread while the windows keep
// painting and written under a temporary name until they are complete.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "core/PracticeTime.h"
#include "sql/SqlMaintenance.h"

namespace odbc {
class Connection;
}

// The history row of a backup about to be taken into `file` now, under
// `name` ("Manual Backup"): the program's database, the connection's login
// (else the workstation's user); its finish and size come once it is taken.
BackupRecord newBackupRecord(odbc::Connection* connection, const QString& file, const QString& name);

// "<database>_BUILD_<version from its sixth character, trimmed>_<yyyyMMdd>_<hhmm>.Bak".
QString CREATEBACKUPFILENAME(const QString& databaseName, const QString& versionText,
                             const QDateTime& now = practiceNow());
// The database's name as a backup file name takes it: without a folder or an
// ending (an embedded database is named by its file), characters a backup
// name may not hold replaced by "_".
QString backupNameOfDatabase(const QString& databaseName);
// The zip beside a backup file: same folder and name, ".Zip".
QString backupZipName(const QString& backupFile);
// `fileName` when nothing stands at its name nor at its zip's in the folder
// (not even a link that leads nowhere), else the first "<name>_2.Bak",
// "<name>_3.Bak", ... that is free so.
QString freeBackupFileName(const QString& folder, const QString& fileName);

// The typed folder as an absolute, canonical path ending in "/" ("~" is the
// home folder); empty with `error` set when it is not an existing folder this
// user can write into.
QString canonicalWritableFolder(const QString& typed, QString* error);

// A full backup of the connection's database into `file`, written in a
// staging folder and renamed into place when complete (an existing file is
// replaced: the caller has asked). Runs on a worker thread while a local event
// loop keeps the windows painted. False with the server's or the tool's
// reason; nothing of a failed backup stays behind.
bool takeDatabaseBackup(odbc::Connection& connection, const QString& file, QString* reason);

// The zip beside a backup file (backupZipName), AES-256 encrypted with
// `password`, written in a staging folder and renamed into place when
// complete, owner-only. `progress` (file, percentage) is called on a worker
// thread. A zip is never written without a password.
bool makeBackupZip(const QString& backupFile, const QString& password,
                   const std::function<void(const QString&, int)>& progress, QString* reason);
