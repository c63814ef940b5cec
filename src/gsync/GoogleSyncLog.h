// The synchronisation log GoogleSyncLog: one row per run, written "running"
// (1) when the run starts, closed completed (2) or not completed (3) when it
// ends, or deleted when the run was refused before any work. Each row names
// its holder's session; a row left running by a program that died is closed
// "SYSTEM CRASH" by the next service window that opens, never a row whose
// holder still runs (on another workstation) unless it is older than
// kStaleRunSeconds.
#pragma once

#include <QDate>
#include <QString>
#include <memory>

#include "model/ModelTables.h"

// Result codes of LResultId, kinds of LKindId, modes of LTypeId.
enum GoogleSyncResult { SYNC_RUNNING = 1, SYNC_COMPLETED = 2, SYNC_FAILED = 3 };
enum GoogleSyncKind { SYNC_BY_TIMER = 1, SYNC_BY_PERSON = 2 };
enum GoogleSyncRunMode { SYNC_MODE_SYNC = 1, SYNC_MODE_INIT = 2, SYNC_MODE_CLONE = 3 };

const TableDef& googleSyncLogTableDef();
std::shared_ptr<const FIELDSPEC> googleSyncLogColumnSpec(const QString& column);

// The table class over the log; a new object selects no row ("LID = -1").
class GOOGLESYNCLOG : public VELTOSQLTABLE {
public:
    explicit GOOGLESYNCLOG(const QString& tableName = QString(), odbc::Connection* connection = nullptr);
    QString className() const override { return QStringLiteral("GOOGLESYNCLOG"); }
    QVariant column(const QString& name) const;
};

namespace googlesynclog {

// The new row's LId, 0 after a failure (shown). Sync mode 1 when both switches are on.
qint64 create(const QDate& startDate, const QString& startTime, qint64 userId, int kind, int mode,
              int result, const QString& message, bool appointments, bool allDay);
bool update(qint64 logId, const QDate& endDate, const QString& endTime, int result, const QString& message,
            const QString& summary);
bool remove(qint64 logId);
// Every row (userId 0) or one user's rows; true when the statement ran.
bool removeAll(qint64 userId);
// Rows left running by a holder that is gone (or older than the stale age)
// become failed with "SYSTEM CRASH"; true when the statements ran.
bool REPAIRSTATUS();

} // namespace googlesynclog

// The end of the user's last completed run: variant 1 of any sync mode,
// any other variant of sync mode 1 only. Empty when there is none.
QDate VELTOGOOGLESYNC_GETUSERLASTSYNCDATE(qint64 userId, int variant);
QString VELTOGOOGLESYNC_GETUSERLASTSYNCTIME(qint64 userId, int variant);
