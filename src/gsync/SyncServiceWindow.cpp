/*
 * Starts Google Calendar runs by hand, in a widget that is either hosted in a modal shell dialog
 * or a window of its own. Sync and Init load the users, reopen the connection before each run and
 * call SYNCEXECUTE, which locks the controls and hands a request to the engine. The result comes
 * back in LSYNCCOMPLETEDOK, which decides whether the window closes and its caller is refreshed.
 * parts.opening() in the constructor is paired with one parts.closing(), reached from several
 * closing paths through finishOnce().
 */
#include "gsync/SyncServiceWindow.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

#include "core/Glt.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"
#include "dialogs/ProgressBars.h"
#include "grid/VeltoBBrowser.h"
#include "gsync/GoogleComponents.h"
#include "gsync/GoogleSyncConfig.h"
#include "gsync/GoogleSyncRun.h"
#include "gsync/GoogleSyncState.h"
#include "gsync/GoogleSyncUsers.h"
#include "gui/CloseBox.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "menus/controls/BlinkingText.h"
#include "menus/controls/HostedControls.h"

namespace {

QRect units(int x, int y, int w, int h) {
    return QRect(x, y, w, h);
}

} // namespace

DWGOOGLESYNCSERVICE::DWGOOGLESYNCSERVICE(DDGOOGLESYNCSERVICESHELLDIALOG* shell, const QVariantList& extra)
    : QWidget(shell, shell ? Qt::Widget : Qt::Window), parts(this, false, 0), m_shell(shell) {
    DialogResource::build(this, QStringLiteral("DWGoogleSyncService"));
    using DialogResource::control;
    LOPENASWINDOW = !shell;
    // A shell's mode wins and extra is then ignored. Without a shell, extra {true, 42} gives
    // one-user mode for user 42, while {false, 42} gives all users and id 0.
    LONEUSERMODE = shell ? shell->LONEUSERMODE : extra.size() == 2 && extra.value(0).toBool();
    NONEUSERID = shell ? shell->NONEUSERID : (LONEUSERMODE ? extra.value(1).toLongLong() : 0);
    // parts was constructed for all users before the mode was known, so it needs the real mode
    // before opening() and the loading of users.
    parts.LONEUSERMODE = LONEUSERMODE;
    parts.NONEUSERID = LONEUSERMODE ? NONEUSERID : 0;

    const SyncActivityDisplay display = parts.buildActivity(
        QStringLiteral("Syncronizing Now"), units(250, 116, 86, 12),
        QStringLiteral("color: rgb(0, 128, 0); font-weight: bold"), QStringLiteral("PROGRESS_BAR"), units(52, 27, 300, 11));
    m_activity = display.activity;
    m_progress = display.progress;
    std::copy(std::begin(display.info), std::end(display.info), m_info);
    m_gif = new VELTOANIMATEDGIF(this);
    m_gif->setObjectName(QStringLiteral("GIF"));
    m_gif->setGeometry(DialogResource::toPixels(units(12, 40, 20, 20), font()));
    m_gif->VELTOANIMATEDGIFINIT();
    m_gif->hide();
    control<QLabel>(this, QStringLiteral("TXTINITINFO"))->setStyleSheet(QStringLiteral("color: rgb(100, 100, 100)"));
    if (const auto icon = createIcon(QStringLiteral("ICON_GOOGLE_SYNC_48_256")))
        control<QLabel>(this, QStringLiteral("FIXED_ICON"))->setPixmap(icon->icon.pixmap(32, 32));
    parts.buildGrids(units(6, 64, 206, 70), units(12, 148, 420, 68));
    parts.TOOLSUSERSCOMBO = control<QComboBox>(this, QStringLiteral("TOOLSUSERSCOMBO"));
    parts.USERS = control<QComboBox>(this, QStringLiteral("USERS"));
    // Never shown: the selector stays at all users, the log unfiltered.
    for (const char* hidden : {"LOGBUTTON", "FIXEDTEXT4", "USERS", "TOOLSUSERSCOMBO"})
        findChild<QWidget*>(QLatin1String(hidden))->hide();
    connect(control<QPushButton>(this, QStringLiteral("SYNCBUTTON")), &QPushButton::clicked, this,
            [this] { SYNCBUTTON(false); });
    connect(control<QPushButton>(this, QStringLiteral("INITBUTTON")), &QPushButton::clicked, this,
            &DWGOOGLESYNCSERVICE::INITBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("RESETLOGBUTTON")), &QPushButton::clicked, this,
            [this] { parts.RESETLOGBUTTON(); });
    connect(control<QPushButton>(this, QStringLiteral("LOGBUTTON")), &QPushButton::clicked, this,
            [this] { parts.LOGBUTTON(); });
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &DWGOOGLESYNCSERVICE::CANCELBUTTON);
    connect(control<QLabel>(this, QStringLiteral("HYPERHELP")), &QLabel::linkActivated, this,
            &DWGOOGLESYNCSERVICE::HYPERHELPCLICK);
    connect(parts.TOOLSUSERSCOMBO, &QComboBox::activated, this,
            [this] { parts.NTOOLSUSERID = parts.TOOLSUSERSCOMBO->currentData().toLongLong(); });
    if (GLFORCEENGLISH)
        control<QLabel>(this, QStringLiteral("TXTINITINFO"))->setText(QStringLiteral("(*) CAUTION : Deletes all entries in Google!"));
    control<QLabel>(this, QStringLiteral("HYPERHELP"))
        ->setText(QStringLiteral("<a href=\"#\">%1</a>")
                      .arg(greekOrEnglish(QString::fromUtf8("Οδηγίες Χρήσης Sync"), QStringLiteral("Sync Instructions"))));

    // The order matters: opening() sets up the synchronisation connection, then the users are
    // loaded, and the caption comes later because it reads the selector's text.
    parts.opening();
    parts.GETUSERSGOOGLEDATA();
    if (!LONEUSERMODE) {
        // QComboBox::activated fires for a choice made by the user, not for setCurrentIndex, so
        // the id is set by hand beside the index.
        parts.NTOOLSUSERID = 0;
        parts.TOOLSUSERSCOMBO->setCurrentIndex(parts.TOOLSUSERSCOMBO->findData(0));
    } else {
        SETREADONLY(parts.TOOLSUSERSCOMBO, true);
    }
    CONTROLBLINKING(false, 0);
    SETWINDOWCAPTION();
    LSYNCCOMPLETEDOK = false;
}

DWGOOGLESYNCSERVICE::~DWGOOGLESYNCSERVICE() {
    finishOnce();
}

// The destructor, closeWindow(), closeEvent() and the shell's done() can all arrive here for one
// closing. The flag is set before parts.closing(), so a nested call returns at once.
void DWGOOGLESYNCSERVICE::finishOnce() {
    if (m_closed)
        return;
    m_closed = true;
    parts.closing();
}

// Created on first use and then shared by the runs of several users. The window owns the object
// through m_calendar, so callers must not delete it.
VELTOGOOGLEINTEGRATORCALENDAR* DWGOOGLESYNCSERVICE::ODCGCALENDAR() {
    if (!m_calendar) {
        m_calendar = std::make_unique<VELTOGOOGLEINTEGRATORCALENDAR>(googlesync::endpoints());
        m_calendar->VELTOGOOGLEINTEGRATORCALENDARINIT();
    }
    return m_calendar.get();
}

void DWGOOGLESYNCSERVICE::SETWINDOWCAPTION() {
    const QString caption =
        QStringLiteral("Google Sync ") +
        (LONEUSERMODE ? greekOrEnglish(QString::fromUtf8("Για Χρήστη"), QStringLiteral("For User")) + QLatin1Char(' ') +
                            parts.TOOLSUSERSCOMBO->currentText().trimmed()
                      : greekOrEnglish(QString::fromUtf8("Για Ολους τους Χρήστες"), QStringLiteral("For All Users")));
    if (m_shell)
        m_shell->setWindowTitle(caption);
    else
        setWindowTitle(caption);
}

// The activity text is hidden in both states, so the animation is what marks a run. A mode other
// than 1 or 2 leaves the text unchanged.
void DWGOOGLESYNCSERVICE::CONTROLBLINKING(bool on, int mode) {
    m_activity->hide();
    m_progress->show();
    if (on) {
        if (mode == 1)
            m_activity->setText(QStringLiteral("Syncronizing Now"));
        else if (mode == 2)
            m_activity->setText(QStringLiteral("Initializing Now"));
        m_gif->show();
        m_gif->VELTOSTART();
    } else {
        m_gif->VELTOSTOP();
        m_gif->hide();
    }
    VELTOEXECWHILEEVENT();
}

// Called in pairs around a run. The close box is included because closeEvent() checks it and
// refuses a user's close while it is disabled.
void DWGOOGLESYNCSERVICE::ACTIONSENABLEDISABLE(bool enable) {
    ENABLECLOSEBOX(window(), enable);
    if (m_shell)
        ENABLECLOSEBOX(m_shell, enable);
    for (const char* name : {"SYNCBUTTON", "INITBUTTON", "CANCELBUTTON", "TOOLSUSERSCOMBO", "RESETLOGBUTTON",
                             "LOGBUTTON", "HYPERHELP"})
        if (QWidget* control = findChild<QWidget*>(QLatin1String(name)))
            control->setEnabled(enable);
}

// Returns when the engine has finished with this user. Each call overwrites LSYNCCOMPLETEDOK, so
// after a loop over users 3 and 9 it holds the result of 9.
void DWGOOGLESYNCSERVICE::SYNCEXECUTE(int mode, const SyncUser& user, bool automatic) {
    LSYNCCOMPLETEDOK = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ACTIONSENABLEDISABLE(false);
    CONTROLBLINKING(true, mode);
    googlesync::SyncRunRequest request;
    request.mode = mode;
    request.userId = user.id;
    request.account = user.account;
    request.appointments = user.appointments;
    request.allDay = user.allDay;
    request.allowDelete = user.allowDelete;
    request.automatic = automatic;
    request.oneUser = LONEUSERMODE;
    request.confirmDelete = true;
    request.dropRefusedRow = true;
    request.browserOwner = LOPENASWINDOW ? window() : nullptr;
    request.info1 = m_info[0];
    request.info2 = m_info[1];
    request.info3 = m_info[2];
    request.progress = m_progress;
    request.logChanged = [this] { parts.REFRESHLOGSERVER(); };
    const googlesync::SyncRunOutcome outcome = googlesync::runUser(this, request);
    // This records a passed log-in, not the fate of single calendar entries.
    LSYNCCOMPLETEDOK = outcome.loggedIn;
    ACTIONSENABLEDISABLE(true);
    CONTROLBLINKING(false, mode);
    QApplication::restoreOverrideCursor();
}

void DWGOOGLESYNCSERVICE::SYNCBUTTON(bool automatic) {
    if (SyncServiceParts::CHECKFOROPENGOOGLEAUTORIZATIONWINDOW())
        return;
    // 0 lets the loop take the whole list. The question and the selector's id apply to a
    // hand-started Sync for all users; automatic and one-user runs start without asking.
    qint64 only = 0;
    if (!automatic && !LONEUSERMODE) {
        only = parts.NTOOLSUSERID;
        if (!SyncServiceParts::askSync(only))
            return;
    }
    const QList<SyncUser> users = parts.GETUSERSGOOGLEDATA();
    if (users.isEmpty()) {
        if (!automatic)
            MSGBOX(QString::fromUtf8("Προσοχή!!!"), QString::fromUtf8("Δεν βρέθηκαν χρήστες για συγχρονισμό"),
                   QStringLiteral("!"), QStringLiteral("O"), 1, false);
    }
    // With only = 7 and users 3, 7 and 9, SYNCEXECUTE runs once, for 7. A connection that cannot
    // be reopened ends the loop, so later users are not run either.
    for (const SyncUser& user : users) {
        if (only != 0 && user.id != only)
            continue;
        if (!googlesync::reopenSyncConnection())
            break;
        SYNCEXECUTE(1, user, automatic);
    }
    for (QLabel* info : m_info)
        info->clear();
    if (LSYNCCOMPLETEDOK) {
        // Set before closing, because the function that opened the shell reads this flag after
        // runModal() returns and does the refresh itself. A window of its own notifies its caller
        // below instead.
        if (m_shell)
            m_shell->LSYNCCOMPLETEDOK = true;
        closeWindow();
        if (!m_shell)
            UPDATECALLERWINDOW();
    }
}

void DWGOOGLESYNCSERVICE::INITBUTTON() {
    if (SyncServiceParts::CHECKFOROPENGOOGLEAUTORIZATIONWINDOW())
        return;
    const qint64 only = parts.NTOOLSUSERID;
    if (!SyncServiceParts::askInit())
        return;
    const QList<SyncUser> users = parts.GETUSERSGOOGLEDATA();
    if (users.isEmpty())
        MSGBOX(QString::fromUtf8("Προσοχή!!!"), QString::fromUtf8("Δεν βρέθηκαν χρήστες για Init."), QStringLiteral("!"),
               QStringLiteral("O"), 1, false);
    for (const SyncUser& user : users) {
        if (only != 0 && user.id != only)
            continue;
        if (!googlesync::reopenSyncConnection())
            break;
        SYNCEXECUTE(2, user, false);
    }
    for (QLabel* info : m_info)
        info->clear();
    // A hosted window stays open after an Init; a window of its own closes and notifies its
    // caller.
    if (LSYNCCOMPLETEDOK && !m_shell) {
        closeWindow();
        UPDATECALLERWINDOW();
    }
}

// The QPointer turns null if the caller is destroyed first. The method is looked up by name at run
// time, so it must be a slot or Q_INVOKABLE that needs no arguments.
void DWGOOGLESYNCSERVICE::UPDATECALLERWINDOW() {
    if (OCALLERWINDOW && !SCALLERMETHOD.isEmpty())
        QMetaObject::invokeMethod(OCALLERWINDOW, SCALLERMETHOD.toLatin1().constData());
}

bool DWGOOGLESYNCSERVICE::QUERYCLOSE() {
    if (SyncServiceParts::CHECKFOROPENGOOGLEAUTORIZATIONWINDOW())
        return false;
    if (LONEUSERMODE)
        return true;
    return MSGBOX(QString::fromUtf8("Προσοχή - Επιβεβαίωση"),
                  QString::fromUtf8("Θέλετε να τερματιστεί η εφαρμογή συγχρονισμού με το Google Calendar ;"),
                  QStringLiteral("!"), QStringLiteral("YN"), 2, true)
        .toBool();
}

void DWGOOGLESYNCSERVICE::CANCELBUTTON() {
    LCANCELPRESSED = true;
    if (m_shell)
        m_shell->reject();
    else if (QUERYCLOSE())
        closeWindow();
}

void DWGOOGLESYNCSERVICE::HYPERHELPCLICK() {
    showGoogleSyncBriefing();
}

// finishOnce() sets m_closed first, so the closeEvent() triggered by close() finds the window
// finished and asks nothing.
void DWGOOGLESYNCSERVICE::closeWindow() {
    finishOnce();
    if (m_shell)
        m_shell->done(QDialog::Rejected);
    else
        close();
}

void DWGOOGLESYNCSERVICE::closeEvent(QCloseEvent* event) {
    // spontaneous() is true for a close from the window system, such as the title bar's box;
    // close() from code passes without a question. The close box is tested before QUERYCLOSE(), so
    // during a run the event is ignored without asking.
    if (!m_closed && event->spontaneous() && (!closeBoxEnabled(this) || !QUERYCLOSE())) {
        event->ignore();
        return;
    }
    finishOnce();
    QWidget::closeEvent(event);
}

// --- the shell ------------------------------------------------------------------

DDGOOGLESYNCSERVICESHELLDIALOG::DDGOOGLESYNCSERVICESHELLDIALOG(QWidget* owner, const QVariantList& extra)
    : SyncDialogBase(owner) {
    DialogResource::build(this, QStringLiteral("DDGoogleSyncServiceShellDialog"));
    // The mode must be stored before the service is created, because its constructor reads both
    // fields from this shell.
    if (extra.size() == 2) {
        LONEUSERMODE = extra.value(0).toBool();
        NONEUSERID = extra.value(1).toLongLong();
    }
    OSFDWGOOGLESYNCSERVICE = new DWGOOGLESYNCSERVICE(this);
    OSFDWGOOGLESYNCSERVICE->move(0, 0);
    OSFDWGOOGLESYNCSERVICE->show();
}

bool DDGOOGLESYNCSERVICESHELLDIALOG::QUERYCLOSE() {
    return !OSFDWGOOGLESYNCSERVICE || OSFDWGOOGLESYNCSERVICE->QUERYCLOSE();
}

void DDGOOGLESYNCSERVICESHELLDIALOG::done(int result) {
    if (OSFDWGOOGLESYNCSERVICE) {
        // The pointer is cleared before finishOnce(), so a nested done() skips this block and
        // QUERYCLOSE() answers true. The widget lives on as the shell's child, but nothing may
        // reach it through OSFDWGOOGLESYNCSERVICE after this.
        DWGOOGLESYNCSERVICE* hosted = OSFDWGOOGLESYNCSERVICE;
        OSFDWGOOGLESYNCSERVICE = nullptr;
        hosted->finishOnce();
    }
    QDialog::done(result);
}

void VELTOGOOGLESYNC_SELECTEDUSER_SHELL_DIALOG(QWidget* owner, qint64 userId, bool refreshOwner) {
    if (!VELTOGOOGLESYNC_ALLOWED(userId))
        return;
    DDGOOGLESYNCSERVICESHELLDIALOG shell(owner, {true, userId});
    if (refreshOwner) {
        shell.OSFDWGOOGLESYNCSERVICE->OCALLERWINDOW = owner;
        shell.OSFDWGOOGLESYNCSERVICE->SCALLERMETHOD = QStringLiteral("REFRESHBUTTON");
    }
    runModal(shell);
    // A hosted service leaves the refresh to this place, so it happens after the shell has closed.
    // SYNCBUTTON() sets the flag; INITBUTTON() does not.
    if (shell.LSYNCCOMPLETEDOK && refreshOwner && owner)
        QMetaObject::invokeMethod(owner, "REFRESHBUTTON");
}
