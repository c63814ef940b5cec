// The files a restore of an embedded database makes beside the database file,
// and the start-up's look at what an interrupted restore left there.
//
// A backup is opened (a zip extracted, a file copied) into a staging folder
// beside the database (StagingFolder::kRestorePrefix), checked there, and
// takes the database's place by one rename(2), so there is never a moment
// without a database file. The database it replaces stays as
// "<database>.before-restore-<yyyyMMdd-HHmmss>", a copy no later restore
// removes. Before it keeps that copy, the restore notes in its staging folder
// which copy it keeps and which file is to take the database's place, so a
// start after an interruption tells whether the swap happened and names this
// restore's own copy, never an earlier one.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/PracticeTime.h"
#include "sql/StagingFolder.h"

// "<database>.before-restore-<yyyyMMdd-HHmmss>" of the moment `at`, a name
// nothing stands at yet (no file, no link); "-2", "-3"... follow a name taken.
QString datedCopyName(const QString& database, const QDateTime& at = practiceNow());
// The dated copies of a database, oldest first.
QStringList datedCopies(const QString& database);

// The restore's first note, in its staging folder before the backup is
// opened: which backup it restores, so a start after a cut names it. On a
// server, the marker the restore leaves there tells from its hold on the
// database (SqlMaintenance::holdOffNewSessions): serverMarkerTells() takes
// the note away then, and the start says nothing of the staging folder.
bool noteRestoreBegun(const QString& stagingFolder, const QString& backup);
void serverMarkerTells(const QString& stagingFolder);

// The restore's note, in its staging folder, that `staged` (a file there) is
// about to take the database's place and `keptCopy` to keep the database as
// it is; written and synced to the disk before either happens. False with
// the reason when it could not be.
bool noteRestoreSwap(const QString& staged, const QString& keptCopy, QString* error);

// What the start-up says of a restore that was cut off: that the backup had
// replaced the database (the previous one kept as `keptCopy`), or that the
// database is as it was; naming the backup when it is known.
QString interruptedRestoreText(bool replaced, const QString& keptCopy, const QString& backup = {});

// What the start-up found of an interrupted restore of the database file.
struct RestoreLeftovers {
    bool stopStart = false; // the database file is missing: do not make a new one
    QString message;        // empty when there was nothing to say
};
// Looks beside the embedded database (the data source's file; nothing for a
// server's database), removes what an interrupted restore left and says what
// became of the database. Never creates anything. What a restore of a
// server's database left in the temporary folder goes too: cut before its
// hold on the database it is told as a restore that changed nothing (later
// the server's marker tells). A staging folder of a program that died in
// the backup folder (the copy a server's restore keeps is written there)
// goes silently.
RestoreLeftovers findRestoreLeftovers(const QString& dataSource);
// The same, with its message shown; false when the start must stop.
bool checkRestoreLeftovers(const QString& dataSource);
