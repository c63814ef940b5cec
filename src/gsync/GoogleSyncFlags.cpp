/*
 * Marks in the single settings row that a synchronisation is running, and judges whether such a
 * mark can still be believed. Starting takes a row lock and then writes session and start time;
 * stopping clears the mark and then releases the lock. Readers combine the flag, its age and the
 * state of the holder's session, because a run that broke off leaves its flag behind.
 */
#include "gsync/GoogleSyncFlags.h"

#include "gsync/GoogleSyncClock.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlSelect.h"

namespace {

const QString kSettingsTable = QStringLiteral("GoogleSyncSettings");
constexpr qint64 kSettingsRow = 1;

struct Mark {
    bool running = false;
    QString session;
    QDateTime since;
};

bool readMark(Mark* mark) {
    SQLSelect select(QStringLiteral("SELECT GoogleSyncRunning, GoogleSyncRunSession, GoogleSyncRunSince "
                                    "FROM GoogleSyncSettings WHERE ID = 1"));
    if (!select.VELTOSQLEXECUTE() || select.Eof())
        return false;
    mark->running = select.GETSQLDATA(1, 0).toInt() == 1;
    mark->session = select.GETSQLDATA(2, QString()).toString().trimmed();
    // An empty or unreadable start gives an invalid time, which liveMark treats as stale.
    mark->since = QDateTime::fromString(select.GETSQLDATA(3, QString()).toString().trimmed(), Qt::ISODate);
    return true;
}

// A mark of a holder that still runs, and not too old to be believed.
bool liveMark(const Mark& mark) {
    odbc::Connection* db = appSqlConnection();
    if (!mark.running || !db)
        return false;
    // Age is tested before the session. A mark of exactly 21600 seconds still passes; one second
    // more makes it stale even if its holder is alive.
    if (!mark.since.isValid() || mark.since.secsTo(googlesync::now()) > googlesync::kStaleRunSeconds)
        return false;
    const bool alive = SqlDialect::forConnection(*db).lockSessionAlive(*db, mark.session, kSettingsTable, kSettingsRow);
    db->finishImplicit(true);
    return alive;
}

} // namespace

bool VELTOGOOGLESYNC_UPDATESYNCRUNNING(bool running) {
    odbc::Connection* db = appSqlConnection();
    if (!db)
        return false;
    const SqlDialect& dialect = SqlDialect::forConnection(*db);
    const QString session = dialect.lockSession(*db);
    if (running) {
        // The lock comes before the mark, so whoever reads the new mark can already find its
        // holder alive.
        dialect.holdRowLock(*db, kSettingsTable, kSettingsRow);
        db->finishImplicit(true);
        // The start is stored in UTC, so its age comes out right whatever time zone the reader
        // uses and across clock changes.
        SQLStatement mark(QStringLiteral("UPDATE GoogleSyncSettings SET GoogleSyncRunning = 1, "
                                         "GoogleSyncRunSession = ?, GoogleSyncRunSince = ? WHERE ID = 1"),
                          nullptr, {session, googlesync::now().toUTC().toString(Qt::ISODate)});
        return mark.VELTOSQLEXECUTE();
    }
    // Only this session's own mark is cleared.
    SQLStatement clear(QStringLiteral("UPDATE GoogleSyncSettings SET GoogleSyncRunning = 0, "
                                      "GoogleSyncRunSession = '', GoogleSyncRunSince = '' "
                                      "WHERE ID = 1 AND GoogleSyncRunSession = ?"),
                       nullptr, {session});
    // The result tells whether the statement ran, not whether a row matched; another session's
    // mark simply stays. The lock is released even when clearing failed.
    const bool ok = clear.VELTOSQLEXECUTE();
    dialect.releaseRowLock(*db, kSettingsTable, kSettingsRow);
    db->finishImplicit(true);
    return ok;
}

bool VELTOGOOGLESYNC_UPDATETOOLRUNNING(bool running) {
    // Unlike the run mark, this flag carries no session or time, so its age and holder cannot be
    // judged.
    SQLStatement statement(QStringLiteral("UPDATE GoogleSyncSettings SET GoogleToolRunning = ? WHERE ID = 1"),
                           nullptr, {running ? 1 : 0});
    return statement.VELTOSQLEXECUTE();
}

namespace googlesync {

bool ISSYNCRUNNING() {
    Mark mark;
    return readMark(&mark) && liveMark(mark);
}

bool clearStaleSyncMark() {
    Mark mark;
    // Nothing to clear counts as success, and so does a row that could not be read.
    if (!readMark(&mark) || !mark.running || liveMark(mark))
        return true;
    // Matching the session just read protects a run that another session marks between the reading
    // and this update.
    SQLStatement clear(QStringLiteral("UPDATE GoogleSyncSettings SET GoogleSyncRunning = 0, "
                                      "GoogleSyncRunSession = '', GoogleSyncRunSince = '' "
                                      "WHERE ID = 1 AND GoogleSyncRunSession = ?"),
                       nullptr, {mark.session});
    return clear.VELTOSQLEXECUTE();
}

} // namespace googlesync
