/*
 * Carries a single user's synchronisation from the running mark to the closed log row. The tokens
 * and the request set up an engine, and the rest depends on its log-in: without it no row is
 * written and the outcome keeps its defaults. After it the row is opened, SYNCPROCEDURE runs, and
 * its result decides how the row ends. The window follows through optional callbacks, each tested
 * before it is called.
 */
#include "gsync/GoogleSyncRun.h"

#include <QLabel>

#include "dialogs/ProgressBars.h"
#include "gsync/GoogleCalendarApi.h"
#include "gsync/GoogleSyncClock.h"
#include "gsync/GoogleSyncFlags.h"
#include "gsync/GoogleSyncLog.h"
#include "gsync/GoogleSyncState.h"
#include "gsync/GoogleSyncUsers.h"

namespace googlesync {

SyncRunOutcome runUser(GoogleSyncOwner* owner, const SyncRunRequest& request) {
    SyncRunOutcome outcome;
    const int kind = request.automatic ? SYNC_BY_TIMER : SYNC_BY_PERSON;
    // Paired with UNLOCKSYNC at the end; there is no return in between, and a new early exit would
    // have to unlock as well.
    LOCKSYNC();
    QString access;
    QString refresh;
    VELTOGOOGLESYNC_GETUSERTOKENS(request.userId, access, refresh);
    VELTOGOOGLECALENDARAPI engine(owner, request.account, QString(), request.userId, request.appointments,
                                  request.allDay, access, refresh);
    engine.LCONFIRMDELETEVELTORECORD = request.confirmDelete;
    engine.LDELETEPENDINGLOGRECORD = false;
    engine.OAUTHWEBBROWSERWINDOWOWNER = request.browserOwner;
    if (engine.LOGIN()) {
        outcome.loggedIn = true;
        if (request.loggedIn)
            request.loggedIn();
        engine.LALLOWDELETE = request.allowDelete;
        engine.LONEUSERMODE = request.oneUser;
        // Must precede SYNCPROCEDURE: the values sit in the shared lastRuns(), so without this
        // call the conflict rule would judge by whatever an earlier run left there.
        GETUSERLASTDATESANDTIMES(request.userId);
        const QDateTime started = now();
        outcome.logId = engine.CREATELOGRECORD(started.date(), started.time().toString(QStringLiteral("HH:mm:ss")),
                                               request.userId, kind, request.mode, SYNC_RUNNING, QString(),
                                               request.appointments, request.allDay);
        if (request.logChanged)
            request.logChanged();
        engine.OEXTERNALINFOTEXT1 = request.info1;
        engine.OEXTERNALINFOTEXT2 = request.info2;
        engine.OEXTERNALINFOTEXT3 = request.info3;
        engine.OEXTERNALPROGRESSBAR = request.progress;
        engine.LEXTERNALINFOOBJECTS = true;
        outcome.completed = engine.SYNCPROCEDURE(request.mode, kind, outcome.summary);
        const QDateTime ended = now();
        const QString endTime = ended.time().toString(QStringLiteral("HH:mm:ss"));
        // The row is deleted when the engine raised its flag, reset above, and the request allows
        // it; outcome.logId then still holds the deleted row's id.
        if (outcome.completed)
            engine.UPDATELOGRECORD(outcome.logId, ended.date(), endTime, SYNC_COMPLETED,
                                   QString::fromUtf8(kCompletedMessage), outcome.summary);
        else if (engine.LDELETEPENDINGLOGRECORD && request.dropRefusedRow)
            engine.DELETELOGRECORD(outcome.logId);
        else
            engine.UPDATELOGRECORD(outcome.logId, ended.date(), endTime, SYNC_FAILED,
                                   QString::fromUtf8(kNotCompletedMessage), outcome.summary);
        if (request.logChanged)
            request.logChanged();
    }
    if (request.finished)
        request.finished();
    engine.CLOSE();
    UNLOCKSYNC();
    return outcome;
}

} // namespace googlesync
