// The start-up reminders about backups: no backup folder (this workstation's
// own: its setting, else its default folder), and a last backup older than the
// backup days. The last backup is the newest finished one in the program's own
// record of its backups (table BackupSet) for this database; a database never
// backed up counts from its creation.
#pragma once

#include <QDate>
#include <QString>

// Always true; reminds when no backup folder is set.
bool VELTOSQLCHECKBACKUPFOLDER();
// Always true; reminds when the last backup (else the database's creation) is as
// old as the backup days or older.
bool VELTOSQLCHECKLASTBACKUP(const QString& databaseName);
// The date of the last finished backup; the empty date when none or on failure.
QDate VELTOSQLGETLASTBACKUP(const QString& databaseName);
