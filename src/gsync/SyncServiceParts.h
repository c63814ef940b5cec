// What the two service windows (the service window and the timed service
// dialog) share: the users who may synchronise with their grid and the user
// selector, the log grid with its filter, reset and row views, the activity
// display, and the opening and closing steps of the workstation protocol.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class BLINKINGFIXEDTEXT;
class QComboBox;
class QLabel;
class QWidget;
class VELTOANIMATEDGIF;
class VELTOARRAYSERVER;
class VELTOBBROWSER;
class VELTOPROGRESSBAR;
class QRect;

// The activity display of a service window: the activity text (hidden until
// a run), the progress bar and the engine's three info texts.
struct SyncActivityDisplay {
    BLINKINGFIXEDTEXT* activity = nullptr;
    VELTOPROGRESSBAR* progress = nullptr;
    QLabel* info[3] = {};
};

// One user of a run list.
struct SyncUser {
    qint64 id = 0;
    QString name;
    QString account;
    bool appointments = false;
    bool allDay = false;
    qint64 mode = 0;
    bool allowDelete = false;
};

class SyncServiceParts {
public:
    SyncServiceParts(QWidget* window, bool oneUser, qint64 oneUserId);

    // The grids, placed at their rectangles (dialog units of the window's font).
    void buildGrids(const QRect& usersUnits, const QRect& logUnits);

    // The activity display at its rectangles (dialog units); the first two
    // info texts and the Sync button bold.
    SyncActivityDisplay buildActivity(const QString& text, const QRect& textUnits, const QString& style,
                                      const QString& progressName, const QRect& progressUnits);

    // The users who may synchronise (the right, an account), by name; the
    // users grid and the selector follow (selector: "ALL" first, all users).
    QList<SyncUser> GETUSERSGOOGLEDATA();
    void REFRESHLOGSERVER();
    void SETUSERFILTER(qint64 userId);
    bool DELETEALLLOGRECORDS(qint64 userId);
    // Asks, then deletes this user's rows (one-user mode) or every row.
    void RESETLOGBUTTON();
    void EDITBUTTON();
    void LOGBUTTON();
    // The questions before a Sync of one user (or every user at 0) and before an Init.
    static bool askSync(qint64 userId);
    static bool askInit();
    // The name of a user in the program's users list.
    static QString userName(qint64 userId);

    // Opening: the synchronisation connection, the repair of runs that died,
    // the log, the users, the service-open flag. Closing: the reverse.
    void opening();
    void closing();
    // The authorization's waiting window is open: brought forward, true.
    static bool CHECKFOROPENGOOGLEAUTORIZATIONWINDOW();

    QWidget* window;
    bool LONEUSERMODE;
    qint64 NONEUSERID;
    qint64 NTOOLSUSERID = 0;
    QList<SyncUser> AUSERSGOOGLEDATA;
    VELTOBBROWSER* LISTUSERS = nullptr;
    VELTOBBROWSER* LIST = nullptr;
    QComboBox* TOOLSUSERSCOMBO = nullptr;
    QComboBox* USERS = nullptr;

private:
    std::shared_ptr<VELTOARRAYSERVER> m_usersServer;
    qint64 m_filterUser = 0;
};
