// Deleting a row with its detail rows, and the activity log of the windows.
//
// The detail rows, the row itself and the log entry are one transaction: all of
// it is stored or, when any step fails, nothing (after the failure report).
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "core/ActivityLog.h"
#include "sql/SqlDetails.h"

// The actions the windows log are the activity log's (LOG_NEW_RECORD, LOG_EDIT, ...).

// A writer in place of the program's activity log (AppVeltoLog, the default);
// it runs on the application connection inside the caller's transaction and
// answers false when it could not write. An empty one restores the default.
using RecordActivityLogger =
    std::function<bool(int action, const QString& table, qint64 key, const QString& description)>;
void setRecordActivityLogger(RecordActivityLogger logger);
// Writes one entry (true when no log is switched on).
bool recordActivityLog(int action, const QString& table, qint64 key, const QString& description);

namespace odbc {
class Connection;
}
// Runs one statement of the caller's open transaction; false after the
// failure report. `rows` receives the rows it changed.
bool runInTransaction(odbc::Connection& db, const QString& sql, const QVariantList& params,
                      qint64* rows = nullptr);

enum class DeleteResult { Deleted, Missing, Failed, KeptByDetails };

// Runs `cascade` (a window's own detail deletion; false to undo), deletes the
// details of the key, then the row, then logs `action`: one transaction.
// Missing: the row was not stored (its details are removed all the same).
// KeptByDetails: one of the `keptBy` tables holds a row of the key, found
// after the row's own DELETE, which holds the row against any write that
// gives it a new detail row meanwhile (holdMasterRow); nothing was deleted.
DeleteResult deleteRecordWithDetails(const QString& table, const QString& keyColumn, const QVariant& key,
                                     const SqlDetails& details, int action, const QString& description = {},
                                     const std::function<bool()>& cascade = {}, const SqlDetails& keptBy = {});

// After a write refused because the row it belongs to (`table`, `key`) was
// deleted by another workstation: the lists of that table follow, and the
// user is told that the entry was not stored. Shown once no work is held.
void tellMasterRowGone(const QString& table, const QVariant& key);

// The question before a record is deleted ("Προσοχή, Η Εγγραφή Θα Διαγραφεί"),
// Greek or, under the force-English switch, English; true for Yes.
bool confirmRecordDeletion();
