// Names and files of the database backups: the proposed name, a free name when
// the proposed one is taken (two backups in one minute), the zip beside a
// backup, the folder a user typed made canonical and checked for writing, and
// the backup itself, taken off the GUI thread while the windows keep painting.
#pragma once

#include <QDateTime>
#include <QString>

namespace odbc {
class Connection;
}

// "<database>_BUILD_<version from its sixth character, trimmed>_<yyyyMMdd>_<hhmm>.Bak".
QString CREATEBACKUPFILENAME(const QString& databaseName, const QString& versionText,
                             const QDateTime& now = QDateTime::currentDateTime());
// The zip beside a backup file: same folder and name, ".Zip".
QString backupZipName(const QString& backupFile);
// `fileName` when neither it nor its zip exists in the folder, else the first
// "<name>_2.Bak", "<name>_3.Bak", ... that is free.
QString freeBackupFileName(const QString& folder, const QString& fileName);

// The typed folder as an absolute, canonical path ending in "/" ("~" is the
// home folder); empty with `error` set when it is not an existing folder this
// user can write into.
QString canonicalWritableFolder(const QString& typed, QString* error);

// A full backup of the connection's database into `file`: an existing file is
// replaced (the caller has asked), a new one is made owner-only. Runs on a
// worker thread while a local event loop keeps the windows painted. False with
// the server's or the tool's reason; nothing of a failed backup stays behind.
bool takeDatabaseBackup(odbc::Connection& connection, const QString& file, QString* reason);
