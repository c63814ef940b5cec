/*
 * Keeps two function-local statics that live as long as the program: the owned synchronisation
 * connection and one LastRuns record. Callers borrow the connection as a plain pointer, so they
 * should ask syncConnection() again after a create, reopen or drop. The record is overwritten for
 * each user and holds one user's values at a time, which suits runs that follow one another.
 */
#include "gsync/GoogleSyncState.h"

#include <memory>

#include "core/AppSettings.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "gsync/GoogleSyncLog.h"
#include "sql/SqlFlush.h"
#include "sql/SqlStartup.h"

namespace googlesync {

namespace {

// Returns the owning pointer by reference, so that the functions below can replace or release the
// connection in place.
std::unique_ptr<odbc::Connection>& connectionHolder() {
    static std::unique_ptr<odbc::Connection> connection;
    return connection;
}

} // namespace

odbc::Connection* syncConnection() {
    return connectionHolder().get();
}

bool CREATEGOOGLESYNCSQLCONN() {
    auto connection = std::make_unique<odbc::Connection>();
    const bool opened = connection->open(AppSettings.dataSourceName,
                                         sqlLoginAttributes(AppSettings.sqlLoginName, AppSettings.sqlLoginPassword));
    // Stored even when opening failed, so a non-null syncConnection() does not prove an open one;
    // the return value does. An earlier connection is destroyed here.
    connectionHolder() = std::move(connection);
    if (!opened)
        MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QString::fromUtf8("Παρουσιάστηκε πρόβλημα στην σύνδεση με τη βάση ") +
                                  AppSettings.dataSourceName + QStringLiteral(". ") +
                                  QString::fromUtf8("H εφαρμογή συγχρονισμού με το Google Calendar δεν μπορεί να εκκινήσει."),
                              QStringLiteral("A problem occured in connection with database ") +
                                  AppSettings.dataSourceName + QStringLiteral(". ") +
                                  QStringLiteral("The Google Calendar synchronization application cannot start.")),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
    return opened;
}

bool reopenSyncConnection() {
    return FLUSHSQLDATAEXTCONN(AppSettings.dataSourceName, AppSettings.sqlLoginName, AppSettings.sqlLoginPassword,
                               connectionHolder());
}

void dropSyncConnection() {
    if (connectionHolder())
        connectionHolder()->close();
    connectionHolder().reset();
}

LastRuns& lastRuns() {
    static LastRuns runs;
    return runs;
}

// Variant 1 fills the reference of timed events, variant 2 that of all-day events. The result is
// true even without a completed run; the empty date then makes ISVELTOPREVAILS favour the agenda.
bool GETUSERLASTDATESANDTIMES(qint64 userId) {
    LastRuns& runs = lastRuns();
    runs.anyDate = VELTOGOOGLESYNC_GETUSERLASTSYNCDATE(userId, 1);
    runs.anyTime = VELTOGOOGLESYNC_GETUSERLASTSYNCTIME(userId, 1);
    runs.allKindsDate = VELTOGOOGLESYNC_GETUSERLASTSYNCDATE(userId, 2);
    runs.allKindsTime = VELTOGOOGLESYNC_GETUSERLASTSYNCTIME(userId, 2);
    return true;
}

} // namespace googlesync
