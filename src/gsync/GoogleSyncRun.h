// One run of one user, as the service windows perform it: the running mark,
// the engine, the log-in, the run's log row, the run procedure and the
// closing of the row. The window lends its display and is told when the
// run's row appears and changes.
#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class GoogleSyncOwner;
class QLabel;
class QWidget;
class VELTOPROGRESSBAR;

namespace googlesync {

struct SyncRunRequest {
    int mode = 1; // 1 synchronise, 2 initialise, 3 clone
    qint64 userId = 0;
    QString account;
    bool appointments = true;
    bool allDay = true;
    bool allowDelete = false;
    bool automatic = false; // started by the timer
    bool oneUser = false;   // messages only for a run started for one user
    bool confirmDelete = false;
    // A run refused before any work leaves no row (the service window); the
    // timed dialog closes it as not completed.
    bool dropRefusedRow = true;
    QWidget* browserOwner = nullptr;
    QLabel* info1 = nullptr;
    QLabel* info2 = nullptr;
    QLabel* info3 = nullptr;
    VELTOPROGRESSBAR* progress = nullptr;
    // The window's part: after a successful log-in (blinking on, actions
    // off), whenever the run's row was written, and at the end (whatever
    // happened).
    std::function<void()> loggedIn;
    std::function<void()> logChanged;
    std::function<void()> finished;
};

struct SyncRunOutcome {
    bool loggedIn = false;
    bool completed = false;
    qint64 logId = 0;
    QString summary;
};

SyncRunOutcome runUser(GoogleSyncOwner* owner, const SyncRunRequest& request);

// The closing messages of a run's row.
inline const char* const kCompletedMessage = "Ο ΣΥΓΧΡΟΝΙΣΜΟΣ ΟΛΟΚΛΗΡΩΘΗΚΕ ΜΕ ΕΠΙΤΥΧΙΑ";
inline const char* const kNotCompletedMessage = "Ο ΣΥΓΧΡΟΝΙΣΜΟΣ ΔΕΝ ΟΛΟΚΛΗΡΩΘΗΚΕ";

} // namespace googlesync
