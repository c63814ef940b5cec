// DWGOOGLESYNCSERVICE: the window in which a user starts a synchronisation
// (Sync) or an Init by hand, for one user or for every user who may
// synchronise; it lists those users, shows the log and the progress of the
// running step. It is normally hosted in DDGOOGLESYNCSERVICESHELLDIALOG for
// one user (VELTOGOOGLESYNC_SELECTEDUSER_SHELL_DIALOG).
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "gsync/GoogleCalendarApi.h"
#include "gsync/SyncDialogBase.h"
#include "gsync/SyncServiceParts.h"

class BLINKINGFIXEDTEXT;
class QLabel;
class QPushButton;
class VELTOANIMATEDGIF;
class VELTOGOOGLEINTEGRATORCALENDAR;
class VELTOPROGRESSBAR;
class DDGOOGLESYNCSERVICESHELLDIALOG;

class DWGOOGLESYNCSERVICE : public QWidget, public GoogleSyncOwner {
    Q_OBJECT
public:
    // Hosted in `shell`, or (no shell) a window of its own; extra {one user, user id}.
    DWGOOGLESYNCSERVICE(DDGOOGLESYNCSERVICESHELLDIALOG* shell, const QVariantList& extra = {});
    ~DWGOOGLESYNCSERVICE() override;

    VELTOGOOGLEINTEGRATORCALENDAR* ODCGCALENDAR() override;
    void CONTROLBLINKING(bool on, int mode) override;

    void SYNCBUTTON(bool automatic = false);
    void INITBUTTON();
    // One run of one user.
    void SYNCEXECUTE(int mode, const SyncUser& user, bool automatic);
    void ACTIONSENABLEDISABLE(bool enable);
    void CANCELBUTTON();
    bool QUERYCLOSE();
    void SETWINDOWCAPTION();
    void HYPERHELPCLICK();
    // The closing steps of the service (once, whoever closes it).
    void finishOnce();

    SyncServiceParts parts;
    bool LONEUSERMODE = false;
    qint64 NONEUSERID = 0;
    bool LSYNCCOMPLETEDOK = false;
    bool LCANCELPRESSED = false;
    bool LOPENASWINDOW = false;
    QPointer<QWidget> OCALLERWINDOW;
    QString SCALLERMETHOD;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void closeWindow();
    void UPDATECALLERWINDOW();

    QPointer<DDGOOGLESYNCSERVICESHELLDIALOG> m_shell;
    std::unique_ptr<VELTOGOOGLEINTEGRATORCALENDAR> m_calendar;
    BLINKINGFIXEDTEXT* m_activity = nullptr;
    VELTOANIMATEDGIF* m_gif = nullptr;
    VELTOPROGRESSBAR* m_progress = nullptr;
    QLabel* m_info[3] = {};
    bool m_closed = false;
};

class DDGOOGLESYNCSERVICESHELLDIALOG : public SyncDialogBase {
    Q_OBJECT
public:
    // extra: {one user, user id}.
    DDGOOGLESYNCSERVICESHELLDIALOG(QWidget* owner, const QVariantList& extra);
    bool QUERYCLOSE() override;

    DWGOOGLESYNCSERVICE* OSFDWGOOGLESYNCSERVICE = nullptr;
    bool LONEUSERMODE = false;
    qint64 NONEUSERID = 0;
    bool LSYNCCOMPLETEDOK = false;

public Q_SLOTS:
    void done(int result) override;
};

// The rights check for the user, then the service for that user alone,
// shown until it closes; with `refreshOwner` the owner's REFRESHBUTTON runs
// after a run that passed its log-in.
void VELTOGOOGLESYNC_SELECTEDUSER_SHELL_DIALOG(QWidget* owner, qint64 userId, bool refreshOwner);
