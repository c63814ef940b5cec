// The backup taken before a schema upgrade: a database that holds the
// program's tables at a level below the program's is copied into a new file
// of this workstation's backup folder (sql/BackupFolder.h) or of a folder the
// user chose, and the copy is recorded in BackupSet, before any upgrade script runs. A
// brand-new database (no `Version` table yet) needs none.
#pragma once

#include <QDateTime>
#include <QString>

#include "core/PracticeTime.h"

namespace odbc {
class Connection;
}

// How long a backup may take before it counts as failed.
inline constexpr int kSchemaBackupTimeoutMs = 60 * 60 * 1000;

struct SchemaBackup {
    bool ok = false;    // nothing stands in the upgrade's way
    bool taken = false; // a backup file was written and recorded
    QString file;       // the backup file, when one was made
    QString reason;     // why the backup failed, in the user's language
};

// Makes a new, empty, owner-only file "tolvarin-<yyyyMMdd-HHmmss>-level<N>.<suffix>"
// in the folder (created when missing) with an exclusive create; on a clash
// (a file, a folder, or a link even where it leads nowhere) the next number
// ("-2", "-3", ...) is tried, so two workstations never write into one file.
// Empty with `error` set on failure.
QString claimBackupFile(const QString& folder, int level, const QString& suffix, QString* error,
                        const QDateTime& at = practiceNow());
// "tolvarin-<yyyyMMdd-HHmmss>-level<N>", the name of a backup of that level at `at`.
QString backupFileStem(int level, const QDateTime& at = practiceNow());

// Into `folder`, or this workstation's backup folder when none is given.
SchemaBackup backupBeforeUpgrade(odbc::Connection& connection,
                                 int timeoutMs = kSchemaBackupTimeoutMs, const QString& folder = QString());
