/*
 * Keeps the history of synchronisation runs in GoogleSyncLog. create() inserts a row and holds a
 * lock on it while the run lasts; update() writes the outcome and lets the lock go. REPAIRSTATUS
 * relies on that lock and on the run's age to find rows still marked running whose run is over,
 * and marks them failed. The last functions read when a user's latest completed run ended. Result
 * codes are 1 running, 2 completed and 3 failed.
 */
#include "gsync/GoogleSyncLog.h"

#include <QTimeZone>

#include "core/ClassRegistry.h"
#include "gsync/GoogleSyncClock.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(GOOGLESYNCLOG, VELTOSQLTABLE)

namespace {

const QString kLogTable = QStringLiteral("GoogleSyncLog");

// A run older than the stale age, by its start.
bool startedLongAgo(const QVariant& date, const QVariant& time) {
    const QDate day = SQL2DATE(date);
    const QTime at = QTime::fromString(time.toString().trimmed(), QStringLiteral("HH:mm:ss"));
    // Without a readable date the age cannot be known, so the run counts as old.
    if (!day.isValid())
        return true;
    // An unreadable time is taken as midnight, the earliest start that day: such a run of today is
    // still young at 05:00 but old at 07:00. The zone is that of the synchronisation's clock,
    // matching the time it is compared with.
    const QDateTime started(day, at.isValid() ? at : QTime(0, 0), googlesync::now().timeZone());
    return started.secsTo(googlesync::now()) > googlesync::kStaleRunSeconds;
}

} // namespace

// Describes the columns the table class works with. LSession is not among them; create() and
// REPAIRSTATUS reach it through their own SQL.
const TableDef& googleSyncLogTableDef() {
    static const TableDef def{"GOOGLESYNCLOG",
                              "GoogleSyncLog",
                              "GoogleSyncLog",
                              "LID = -1",
                              {{"LId", 'N', 11, 0, true},
                               {"LDateFrom", 'C', 23, 0, false},
                               {"LTimeFrom", 'C', 8, 0, false},
                               {"LDateUpto", 'C', 23, 0, false},
                               {"LTimeUpTo", 'C', 8, 0, false},
                               {"LUserId", 'N', 11, 0, true},
                               {"LTypeId", 'N', 11, 0, true},
                               {"LKindId", 'N', 11, 0, true},
                               {"LResultId", 'N', 11, 0, true},
                               {"LSyncMode", 'N', 11, 0, true},
                               {"LMessage", 'C', 200, 0, false},
                               {"LInfo", 'M', 10, 0, false}}};
    return def;
}

std::shared_ptr<const FIELDSPEC> googleSyncLogColumnSpec(const QString& column) {
    const int position = googleSyncLogTableDef().position(column);
    // A column name the definition does not know gives a null pointer, which the caller must
    // expect.
    return position > 0 ? std::make_shared<const ModelColumnSpec>(googleSyncLogTableDef(), position) : nullptr;
}

GOOGLESYNCLOG::GOOGLESYNCLOG(const QString& tableName, odbc::Connection* connection) {
    initModelTable(*this, googleSyncLogTableDef(), tableName, connection);
}

QVariant GOOGLESYNCLOG::column(const QString& name) const {
    return FieldGet(googleSyncLogTableDef().position(name));
}

namespace googlesynclog {

// Returns the new row's key, or 0 when there is no connection or the insert failed.
qint64 create(const QDate& startDate, const QString& startTime, qint64 userId, int kind, int mode, int result,
              const QString& message, bool appointments, bool allDay) {
    odbc::Connection* db = appSqlConnection();
    if (!db)
        return 0;
    const SqlDialect& dialect = SqlDialect::forConnection(*db);
    // LKindId stands before LTypeId, and the values below follow that order: kind goes to LKindId
    // and mode to LTypeId. LSyncMode does not take the mode; it is 1 only when both switches are
    // on. Change columns and values together.
    const QString insert = QStringLiteral(
        "INSERT INTO GoogleSyncLog (LDateFrom, LTimeFrom, LDateUpTo, LTimeUpTo, LUserId, LKindId, LTypeId, "
        "LResultId, LSyncMode, LMessage, LInfo, LSession) VALUES (?, ?, NULL, '', ?, ?, ?, ?, ?, ?, ' ', ?)");
    QString failed;
    const qint64 id = dialect.insertReturningKey(
        *db, insert,
        {DATE2SQL(startDate), startTime.left(8), userId, kind, mode, result, (appointments && allDay) ? 1 : 0,
         message, dialect.lockSession(*db)},
        QStringLiteral("LId"), &failed);
    // The error is copied before the next call on the connection, which could replace it.
    const odbc::Error error = db->lastError();
    db->finishImplicit(id > 0);
    if (id <= 0) {
        reportSqlFailure(error, failed.isEmpty() ? insert : failed, false);
        return 0;
    }
    // The run's session holds its row while it runs (PostgreSQL: a lock the
    // server drops with the session; SQLite: the holder's process).
    dialect.holdRowLock(*db, kLogTable, id);
    db->finishImplicit(true);
    return id;
}

// Closes a run: the lock is released even when the update failed, so call it only once the run has
// ended. An empty summary is stored as one blank, as create() does.
bool update(qint64 logId, const QDate& endDate, const QString& endTime, int result, const QString& message,
            const QString& summary) {
    SQLStatement statement(
        QStringLiteral("UPDATE GoogleSyncLog SET LDateUpTo = ?, LTimeUpTo = ?, LResultId = ?, LMessage = ?, "
                       "LInfo = ? WHERE LId = ?"),
        nullptr, {DATE2SQL(endDate), endTime.left(8), result, message, summary.isEmpty() ? QStringLiteral(" ") : summary,
                  logId});
    const bool ok = statement.VELTOSQLEXECUTE();
    if (odbc::Connection* db = appSqlConnection())
        SqlDialect::forConnection(*db).releaseRowLock(*db, kLogTable, logId);
    return ok;
}

bool remove(qint64 logId) {
    SQLStatement statement(QStringLiteral("DELETE FROM GoogleSyncLog WHERE LId = ?"), nullptr, {logId});
    const bool ok = statement.VELTOSQLEXECUTE();
    // The lock is released whether or not the row could be deleted.
    if (odbc::Connection* db = appSqlConnection())
        SqlDialect::forConnection(*db).releaseRowLock(*db, kLogTable, logId);
    return ok;
}

// An id of 0 or less means everyone: the whole log is emptied, so a caller must not pass an unset
// id by mistake.
bool removeAll(qint64 userId) {
    if (userId > 0) {
        SQLStatement statement(QStringLiteral("DELETE FROM GoogleSyncLog WHERE LUserId = ?"), nullptr, {userId});
        return statement.VELTOSQLEXECUTE();
    }
    SQLStatement statement(QStringLiteral("DELETE FROM GoogleSyncLog"));
    return statement.VELTOSQLEXECUTE();
}

// Works in two passes: it first collects the keys of dead runs, then closes the query and updates
// them one by one. False means there was no connection, the query failed or at least one update
// failed.
bool REPAIRSTATUS() {
    odbc::Connection* db = appSqlConnection();
    if (!db)
        return false;
    SQLSelect running(
        QStringLiteral("SELECT LId, LSession, LDateFrom, LTimeFrom FROM GoogleSyncLog WHERE LResultId = 1"));
    if (!running.VELTOSQLEXECUTE())
        return false;
    QList<qint64> crashed;
    const SqlDialect& dialect = SqlDialect::forConnection(*db);
    for (; !running.Eof(); running.Skip()) {
        const qint64 id = running.GETSQLDATA(QStringLiteral("LId"), 0).toLongLong();
        const QString session = running.GETSQLDATA(QStringLiteral("LSession"), QString()).toString().trimmed();
        // A run past the stale age is given up without asking about its session; only younger ones
        // need the lock check.
        if (startedLongAgo(running.GETSQLDATA(QStringLiteral("LDateFrom"), QString()),
                           running.GETSQLDATA(QStringLiteral("LTimeFrom"), QString())) ||
            !dialect.lockSessionAlive(*db, session, kLogTable, id))
            crashed << id;
    }
    running.Close();
    db->finishImplicit(true);
    bool ok = true;
    for (const qint64 id : crashed) {
        // The result is tested again because a run may have finished since it was read; its own
        // outcome then stays.
        SQLStatement statement(
            QStringLiteral("UPDATE GoogleSyncLog SET LResultId = 3, LMessage = 'SYSTEM CRASH' "
                           "WHERE LId = ? AND LResultId = 1"),
            nullptr, {id});
        // The statement stands before "&& ok" so that it still runs after an earlier one failed.
        ok = statement.VELTOSQLEXECUTE() && ok;
    }
    return ok;
}

} // namespace googlesynclog

namespace {

// The user's last completed run, newest end first.
SQLSelect* lastRun(SQLSelect& select) {
    // The pointer refers to the caller's own query and is valid only as long as that is; null
    // covers both a failure and no rows.
    return select.VELTOSQLEXECUTE() && !select.Eof() ? &select : nullptr;
}

// Variant 1 accepts completed runs of either sync mode; any other value only those with LSyncMode
// 1. Times have a fixed width, so sorting them as text also puts them in order within a day.
QString lastRunQuery(int variant) {
    return QStringLiteral("SELECT LDateUpTo, LTimeUpTo FROM GoogleSyncLog WHERE LUserId = ? AND LResultId = 2") +
           (variant == 1 ? QString() : QStringLiteral(" AND LSyncMode = 1")) +
           QStringLiteral(" ORDER BY LDateUpTo DESC, LTimeUpTo DESC");
}

} // namespace

// Gives a null date when no completed run fits. Ask for date and time with the same variant, since
// different variants can pick different runs.
QDate VELTOGOOGLESYNC_GETUSERLASTSYNCDATE(qint64 userId, int variant) {
    SQLSelect select(lastRunQuery(variant), nullptr, {userId});
    const SQLSelect* row = lastRun(select);
    return row ? SQL2DATE(row->GETSQLDATA(QStringLiteral("LDateUpTo"), QString())) : QDate();
}

QString VELTOGOOGLESYNC_GETUSERLASTSYNCTIME(qint64 userId, int variant) {
    SQLSelect select(lastRunQuery(variant), nullptr, {userId});
    const SQLSelect* row = lastRun(select);
    return row ? row->GETSQLDATA(QStringLiteral("LTimeUpTo"), QString()).toString().trimmed() : QString();
}
