// DDGOOGLESYNCSERVICE, "Google Auto Sync": the practice's console of the
// synchronisation. It runs Sync and Init for every user who may synchronise
// (or one of them), shows the log, and keeps a timed service that, switched
// on, synchronises every user at up to three times of day (each once a day)
// or every period. Opening it for all users needs the right to synchronise
// every user (openGoogleSyncService).
#pragma once

#include <QDate>
#include <QSet>
#include <QTimer>
#include <memory>

#include "gsync/GoogleCalendarApi.h"
#include "gsync/SyncDialogBase.h"
#include "gsync/SyncServiceParts.h"

class BLINKINGFIXEDTEXT;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class VELTOGOOGLEINTEGRATORCALENDAR;
class VELTOPROGRESSBAR;

class DDGOOGLESYNCSERVICE : public SyncDialogBase, public GoogleSyncOwner {
    Q_OBJECT
public:
    // extra: {one user, user id}, or nothing for every user.
    DDGOOGLESYNCSERVICE(QWidget* owner, const QVariantList& extra = {});
    ~DDGOOGLESYNCSERVICE() override;

    VELTOGOOGLEINTEGRATORCALENDAR* ODCGCALENDAR() override;
    void CONTROLBLINKING(bool on, int mode) override;

    void SYNCBUTTON(bool automatic = false);
    void INITBUTTON();
    // The clone run of every user (no control offers it): asks, then runs
    // mode 3 for each user of the run list on the one connection.
    void ___CLONEBUTTON_IDLE();
    void SYNCEXECUTE(int mode, const SyncUser& user, bool automatic);
    void ACTIONSENABLEDISABLE(bool enable);
    void ONEUSERSETREADONLY();
    bool QUERYCLOSE() override;

    // The schedule and the timer.
    void PREPARESYNCPERIODS();
    void LOADSETTINGS();
    bool SAVESETTINGS();
    void SAVESETTINGSBUTTON();
    void PREVALIDATE();
    void ONOFFBUTTON();
    void SETACTIVEINACTIVEICONS();
    int GETTIMERSECONDS() const;
    void STARTTIMER();
    void STOPTIMER();
    // Now (the synchronisation's clock) within a set time's minute or the
    // next, and that time not yet run today.
    bool ISTIMEFORTIMER();
    // A tick of the timer: a due run unless another live run is marked.
    void ONTIMER();

    SyncServiceParts parts;
    bool LONEUSERMODE = false;
    qint64 NONEUSERID = 0;
    bool LACTIVETIMER = true;
    bool LISSERVICERUNNING = false;
    bool LCANCELPRESSED = false;
    bool LSYNCCOMPLETEDOK = false;
    QString CGB_ACTIVITY_CAPTION;
    QTimer* timer() const { return m_timer; }

public Q_SLOTS:
    void done(int result) override;

private:
    QString timeText(QLineEdit* edit) const;
    void runAll(int mode, bool automatic);

    std::unique_ptr<VELTOGOOGLEINTEGRATORCALENDAR> m_calendar;
    QTimer* m_timer = nullptr;
    BLINKINGFIXEDTEXT* m_activity = nullptr;
    VELTOPROGRESSBAR* m_progress = nullptr;
    QLabel* m_info[3] = {};
    QGroupBox* m_activityBox = nullptr;
    QRadioButton* m_byTime = nullptr;
    QRadioButton* m_byPeriod = nullptr;
    QLineEdit* m_times[3] = {};
    QComboBox* m_period = nullptr;
    // The times of day already run, as "yyyy-MM-dd HH:mm".
    QSet<QString> m_ran;
    QString m_dueSlot;
    bool m_closed = false;
};

// The rights check (every user), then the console, shown until it closes.
void openGoogleSyncService(QWidget* owner);
