/*
 * Drives the Google synchronisation console. Runs started by hand and by the timer meet in runAll,
 * which reads the users afresh and hands them one by one to SYNCEXECUTE, and that gives
 * googlesync::runUser a request with the progress controls and callbacks. ONOFFBUTTON flips
 * LISSERVICERUNNING, STARTTIMER arms m_timer from the schedule controls, and ONTIMER decides
 * whether a tick becomes an automatic SYNCBUTTON. The grids, the user list, the questions and the
 * log belong to SyncServiceParts; its opening() runs in the constructor, and its closing() runs
 * once, from done() or the destructor, whichever comes first.
 */
#include "gsync/SyncServiceDialog.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "controls/TimeEdits.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"
#include "dialogs/ProgressBars.h"
#include "gsync/GoogleComponents.h"
#include "gsync/GoogleSyncClock.h"
#include "gsync/GoogleSyncConfig.h"
#include "gsync/GoogleSyncFlags.h"
#include "gsync/GoogleSyncLists.h"
#include "gsync/GoogleSyncRun.h"
#include "gsync/GoogleSyncState.h"
#include "gsync/GoogleSyncUsers.h"
#include "gui/CloseBox.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "menus/controls/BlinkingText.h"
#include "sql/SqlExecute.h"
#include "sql/SqlSelect.h"

namespace {

// {text, code, seconds} of the periods.
struct SyncPeriod {
    const char* text;
    // Stored as the combo item's data and in the GoogleSyncPeriod column, so renumbering a code
    // changes the meaning of a saved setting.
    int code;
    // STARTTIMER multiplies this by 1000 as an int, so it must stay below 2,147,484; the longest
    // here, 21600, gives 21,600,000 ms.
    int seconds;
};
// PREPARESYNCPERIODS fills the combo from this table and GETTIMERSECONDS looks the chosen code up
// in it, so a new period needs just one row here.
const SyncPeriod kPeriods[] = {{"15 Λεπτά", 1, 900},
                               {"30 Λεπτά", 2, 1800},
                               {"1 Ωρα", 3, 3600},
                               {"2 Ωρες", 4, 7200},
                               {"6 Ωρες", 5, 21600}};

// An icon class that cannot be created yields an empty pixmap, so callers can set the result
// without a check.
QPixmap smallIcon(const char* iconClass) {
    const auto icon = createIcon(QLatin1String(iconClass));
    return icon ? icon->icon.pixmap(16, 16) : QPixmap();
}

} // namespace

// The parts start in all-users mode because extra is not read yet; the real mode is copied into
// them below, before any grid, list or log is loaded.
DDGOOGLESYNCSERVICE::DDGOOGLESYNCSERVICE(QWidget* owner, const QVariantList& extra)
    : SyncDialogBase(owner), parts(this, false, 0) {
    DialogResource::build(this, QStringLiteral("DDGoogleSyncService"));
    using DialogResource::control;
    setWindowTitle(QStringLiteral("Google Auto Sync"));
    // With any other number of values the defaults stand and the console serves all users.
    if (extra.size() == 2) {
        LONEUSERMODE = extra.value(0).toBool();
        NONEUSERID = extra.value(1).toLongLong();
    }
    // Must precede parts.opening() and GETUSERSGOOGLEDATA, which choose their rows by these two
    // fields.
    parts.LONEUSERMODE = LONEUSERMODE;
    parts.NONEUSERID = LONEUSERMODE ? NONEUSERID : 0;

    m_activityBox = control<QGroupBox>(this, QStringLiteral("GB_ACTIVITY"));
    const SyncActivityDisplay display =
        parts.buildActivity(QStringLiteral("SYNCHRONIZING NOW"), QRect(69, 19, 168, 14),
                            QStringLiteral("color: rgb(0, 128, 0); font-size: 14pt; font-weight: bold"),
                            QStringLiteral("PROGRESS1"), QRect(242, 14, 376, 13));
    m_activity = display.activity;
    m_progress = display.progress;
    // Copies the label pointers; the labels themselves stay children of this window.
    std::copy(std::begin(display.info), std::end(display.info), m_info);
    control<QLabel>(this, QStringLiteral("TXTSTATUSRUNNING"))->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0); font-size: 14pt"));
    control<QLabel>(this, QStringLiteral("TXTSTATUSSTOPPED"))->setStyleSheet(QStringLiteral("font-size: 14pt"));
    QFont italic = control<QLabel>(this, QStringLiteral("TXTINITINFO"))->font();
    italic.setItalic(true);
    control<QLabel>(this, QStringLiteral("TXTINITINFO"))->setFont(italic);
    if (const auto icon = createIcon(QStringLiteral("ICON_GOOGLE_SYNC_48_256")))
        control<QLabel>(this, QStringLiteral("FIXED_ICON"))->setPixmap(icon->icon.pixmap(32, 32));
    for (const char* hidden : {"TXTSYNCINFO", "TXTTOOLUSER", "TESTBUTTON"})
        findChild<QWidget*>(QLatin1String(hidden))->hide();
    // The frames are made first; they must not cover their controls.
    for (const char* frame : {"GB_ACTIVITY", "GB_USERS", "RADIOGROUP_TIMERSETTINGS", "GB_TOOLS", "GB_SYNCLOG"})
        findChild<QWidget*>(QLatin1String(frame))->lower();
    parts.buildGrids(QRect(66, 71, 179, 69), QRect(66, 160, 430, 59));
    parts.TOOLSUSERSCOMBO = control<QComboBox>(this, QStringLiteral("TOOLSUSERSCOMBO"));
    parts.USERS = control<QComboBox>(this, QStringLiteral("USERS"));
    m_byTime = control<QRadioButton>(this, QStringLiteral("RADIOBUTTONTIME"));
    m_byPeriod = control<QRadioButton>(this, QStringLiteral("RADIOBUTTONPERIOD"));
    const char* times[] = {"TIME1", "TIME2", "TIME3"};
    for (int i = 0; i < 3; ++i)
        m_times[i] = control<QLineEdit>(this, QLatin1String(times[i]));
    m_period = control<QComboBox>(this, QStringLiteral("SYNCPERIOD"));
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TIMER500"));
    connect(m_timer, &QTimer::timeout, this, &DDGOOGLESYNCSERVICE::ONTIMER);

    // The users' list of the log filter (all users first).
    parts.USERS->addItem(QString(), 0);
    // Each entry of usersList is a pair, name first and id second; the id becomes the item's data,
    // which the filter passes on.
    for (const QVariant& user : googlesync::usersList())
        parts.USERS->addItem(user.toList().value(0).toString(), user.toList().value(1));
    // activated fires on a choice by the user and not on setCurrentIndex, so filling or presetting
    // the combo does not reload the log.
    connect(parts.USERS, &QComboBox::activated, this,
            [this] { parts.SETUSERFILTER(parts.USERS->currentData().toLongLong()); });
    connect(parts.TOOLSUSERSCOMBO, &QComboBox::activated, this,
            [this] { parts.NTOOLSUSERID = parts.TOOLSUSERSCOMBO->currentData().toLongLong(); });
    connect(control<QPushButton>(this, QStringLiteral("SYNCBUTTON")), &QPushButton::clicked, this,
            [this] { SYNCBUTTON(false); });
    connect(control<QPushButton>(this, QStringLiteral("INITBUTTON")), &QPushButton::clicked, this,
            &DDGOOGLESYNCSERVICE::INITBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("RESETLOGBUTTON")), &QPushButton::clicked, this,
            [this] { parts.RESETLOGBUTTON(); });
    connect(control<QPushButton>(this, QStringLiteral("LOGBUTTON")), &QPushButton::clicked, this,
            [this] { parts.LOGBUTTON(); });
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this, [this] {
        LCANCELPRESSED = true;
        reject();
    });
    connect(control<QPushButton>(this, QStringLiteral("SAVESETTINGSBUTTON")), &QPushButton::clicked, this,
            &DDGOOGLESYNCSERVICE::SAVESETTINGSBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("ONOFFBUTTON")), &QPushButton::clicked, this,
            &DDGOOGLESYNCSERVICE::ONOFFBUTTON);
    // One connection covers both directions, since m_byTime also toggles when the other radio
    // button is chosen. It is in place before LOADSETTINGS, so loading may already trigger
    // PREVALIDATE.
    connect(m_byTime, &QRadioButton::toggled, this, [this] { PREVALIDATE(); });

    // Opening.
    CGB_ACTIVITY_CAPTION = m_activityBox->title();
    LCANCELPRESSED = false;
    LACTIVETIMER = true;
    LISSERVICERUNNING = false;
    // Prepares the connection and repairs the log before the settings and users are read; done()
    // or the destructor undoes it through closing().
    parts.opening();
    // Has to come before LOADSETTINGS, which selects the saved period by searching the combo's
    // items.
    PREPARESYNCPERIODS();
    LOADSETTINGS();
    parts.GETUSERSGOOGLEDATA();
    if (!LONEUSERMODE) {
        parts.NTOOLSUSERID = 0;
        parts.TOOLSUSERSCOMBO->setCurrentIndex(parts.TOOLSUSERSCOMBO->findData(0));
    }
    // Starts with the blinking text hidden and, through SETACTIVEINACTIVEICONS, the stopped state
    // shown.
    CONTROLBLINKING(false, 0);
    PREVALIDATE();
    // Arms nothing at this point, because LISSERVICERUNNING is still false; the service waits for
    // ONOFFBUTTON.
    STARTTIMER();
    // Comes last because the window title is taken from the current text of TOOLSUSERSCOMBO, which
    // GETUSERSGOOGLEDATA has just filled.
    if (LONEUSERMODE)
        ONEUSERSETREADONLY();
    LSYNCCOMPLETEDOK = false;
}

// Covers a dialog destroyed without passing through done(); m_closed keeps closing() from running
// twice.
DDGOOGLESYNCSERVICE::~DDGOOGLESYNCSERVICE() {
    if (!m_closed) {
        m_closed = true;
        parts.closing();
    }
}

// Created on first use and kept for the life of the dialog. The caller gets a borrowed pointer and
// must not delete it.
VELTOGOOGLEINTEGRATORCALENDAR* DDGOOGLESYNCSERVICE::ODCGCALENDAR() {
    if (!m_calendar)
        m_calendar = std::make_unique<VELTOGOOGLEINTEGRATORCALENDAR>(googlesync::endpoints());
    return m_calendar.get();
}

// Locks the schedule and the user choice for a console opened for one user, and pins the log
// filter to that user. Sync, Init and the log buttons stay usable.
void DDGOOGLESYNCSERVICE::ONEUSERSETREADONLY() {
    for (const char* name : {"ONOFFBUTTON", "SAVESETTINGSBUTTON", "TESTBUTTON", "RADIOBUTTONTIME", "RADIOBUTTONPERIOD"})
        findChild<QWidget*>(QLatin1String(name))->setEnabled(false);
    for (QWidget* control : {static_cast<QWidget*>(parts.TOOLSUSERSCOMBO), static_cast<QWidget*>(m_times[0]),
                             static_cast<QWidget*>(m_times[1]), static_cast<QWidget*>(m_times[2]),
                             static_cast<QWidget*>(m_period)})
        SETREADONLY(control, true);
    parts.USERS->setCurrentIndex(parts.USERS->findData(NONEUSERID));
    SETREADONLY(parts.USERS, true);
    parts.USERS->hide();
    findChild<QWidget*>(QStringLiteral("FIXEDTEXT4"))->hide();
    setWindowTitle(QStringLiteral("Google Sync ") +
                   greekOrEnglish(QString::fromUtf8("Για Χρήστη"), QStringLiteral("For User")) + QLatin1Char(' ') +
                   parts.TOOLSUSERSCOMBO->currentText().trimmed());
}

// While a run is on, the blinking text takes the place of both status texts; switching it off lets
// SETACTIVEINACTIVEICONS show the one that fits the service. Modes other than 1 and 2 leave the
// text as it was, and mode has no effect when on is false.
void DDGOOGLESYNCSERVICE::CONTROLBLINKING(bool on, int mode) {
    if (on) {
        if (mode == 1)
            m_activity->setText(QStringLiteral("SYNCHRONIZING NOW"));
        else if (mode == 2)
            m_activity->setText(QStringLiteral("INITIALIZING NOW"));
        findChild<QWidget*>(QStringLiteral("TXTSTATUSRUNNING"))->hide();
        findChild<QWidget*>(QStringLiteral("TXTSTATUSSTOPPED"))->hide();
        m_activity->show();
        m_activity->BLINKING(true);
        return;
    }
    m_activity->BLINKING(false);
    m_activity->hide();
    SETACTIVEINACTIVEICONS();
}

// Blocks a second run and the closing of the window while one is under way. ONOFFBUTTON is not in
// the list, so the service can still be switched during a run.
void DDGOOGLESYNCSERVICE::ACTIONSENABLEDISABLE(bool enable) {
    ENABLECLOSEBOX(this, enable);
    for (const char* name :
         {"SYNCBUTTON", "INITBUTTON", "CANCELBUTTON", "SAVESETTINGSBUTTON", "TOOLSUSERSCOMBO", "RESETLOGBUTTON"})
        findChild<QWidget*>(QLatin1String(name))->setEnabled(enable);
}

// Runs one user with the timer stopped. The window is locked and the text blinks from the loggedIn
// callback on, not from the start, and the finished callback reverses both.
void DDGOOGLESYNCSERVICE::SYNCEXECUTE(int mode, const SyncUser& user, bool automatic) {
    LSYNCCOMPLETEDOK = false;
    // Needed besides STOPTIMER: ONOFFBUTTON can arm the timer again during a run, and this flag
    // makes ONTIMER ignore such a tick.
    LACTIVETIMER = false;
    STOPTIMER();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    googlesync::SyncRunRequest request;
    request.mode = mode;
    request.userId = user.id;
    request.account = user.account;
    request.appointments = user.appointments;
    request.allDay = user.allDay;
    // The service deletes no agenda row and asks nothing of its own.
    request.allowDelete = false;
    request.automatic = automatic;
    request.dropRefusedRow = false;
    request.info1 = m_info[0];
    request.info2 = m_info[1];
    request.info3 = m_info[2];
    request.progress = m_progress;
    // The callbacks capture this, so the dialog must outlive the run.
    request.loggedIn = [this, mode] {
        CONTROLBLINKING(true, mode);
        ACTIONSENABLEDISABLE(false);
    };
    request.logChanged = [this] { parts.REFRESHLOGSERVER(); };
    request.finished = [this, mode] {
        ACTIONSENABLEDISABLE(true);
        CONTROLBLINKING(false, mode);
    };
    // Holds whether this user's login succeeded. The next user overwrites it, so after runAll it
    // tells of the last user run.
    LSYNCCOMPLETEDOK = googlesync::runUser(this, request).loggedIn;
    QApplication::restoreOverrideCursor();
    // Starts a full interval anew, so a period counts from the end of a run, including one started
    // by hand: with 15 minutes chosen and a run ending at 10:07, the next tick falls at 10:22.
    STARTTIMER();
    LACTIVETIMER = true;
}

// Runs mode 1 (Sync) or 2 (Init) for the chosen users in name order. The users are read again
// here, so changed rights or accounts count without reopening the console.
void DDGOOGLESYNCSERVICE::runAll(int mode, bool automatic) {
    // Timed Syncs ignore the combo and take all users. The choice must be read before
    // GETUSERSGOOGLEDATA, which resets NTOOLSUSERID to 0 when the chosen user is no longer listed;
    // read afterwards, that 0 would turn a run for one user into a run for all.
    const qint64 only = mode == 1 && automatic ? 0 : parts.NTOOLSUSERID;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<SyncUser> users = parts.GETUSERSGOOGLEDATA();
    const int n = int(users.size());
    for (int i = 0; i < n; ++i) {
        const SyncUser& user = users[i];
        if (only != 0 && user.id != only)
            continue;
        // A run for all users also shows its place, as " (2/5)" for the second of five; a run for
        // one user shows the name alone.
        m_activityBox->setTitle(CGB_ACTIVITY_CAPTION + QStringLiteral(" : ") +
                                (mode == 2 ? QString::fromUtf8("Init για τον xρήστη ")
                                           : QString::fromUtf8("Συγχρονισμός για τον χρήστη ")) +
                                user.name + (only == 0 ? QStringLiteral(" (%1/%2)").arg(i + 1).arg(n) : QString()));
        // Without a connection the remaining users are given up too, and the caption and labels
        // are still restored below.
        if (!googlesync::reopenSyncConnection())
            break;
        SYNCEXECUTE(mode, user, automatic);
    }
    m_activityBox->setTitle(CGB_ACTIVITY_CAPTION);
    for (QLabel* info : m_info)
        info->clear();
    // An automatic run stays silent here, since a message box would hold up the service with
    // nobody there to answer it.
    if (n == 0 && !automatic)
        MSGBOX(QString::fromUtf8("Προσοχή!!!"),
               mode == 2 ? QString::fromUtf8("Δεν βρέθηκαν χρήστες για Init.")
                         : QString::fromUtf8("Δεν βρέθηκαν χρήστες για συγχρονισμό"),
               QStringLiteral("!"), QStringLiteral("O"), 1, false);
    QApplication::restoreOverrideCursor();
}

void DDGOOGLESYNCSERVICE::SYNCBUTTON(bool automatic) {
    if (!automatic) {
        // Serves the wording of the question; runAll makes its own choice of users.
        const qint64 only = LONEUSERMODE ? NONEUSERID : parts.NTOOLSUSERID;
        if (!SyncServiceParts::askSync(only))
            return;
    }
    runAll(1, automatic);
    // A Sync asked for by hand ends the console; the timer's runs keep the
    // service going for its next time.
    if (LSYNCCOMPLETEDOK && !automatic)
        done(QDialog::Accepted);
}

// Unlike a Sync asked for by hand, a finished Init leaves the console open.
void DDGOOGLESYNCSERVICE::INITBUTTON() {
    if (!SyncServiceParts::askInit())
        return;
    runAll(2, false);
}

// Closing the all-users console also ends the timed service, hence the question; a console for one
// user cannot switch the service on and closes without asking.
bool DDGOOGLESYNCSERVICE::QUERYCLOSE() {
    if (LONEUSERMODE)
        return true;
    return MSGBOX(QString::fromUtf8("Προσοχή - Επιβεβαίωση"),
                  QString::fromUtf8("Θέλετε να τερματιστεί η εφαρμογή συγχρονισμού με το Google Calendar ;"),
                  QStringLiteral("!"), QStringLiteral("YN"), 2, true)
        .toBool();
}

// The timer stops first so that no tick can start a run while the connection is being dropped.
void DDGOOGLESYNCSERVICE::done(int result) {
    STOPTIMER();
    if (!m_closed) {
        m_closed = true;
        parts.closing();
    }
    QDialog::done(result);
}

// --- the schedule -------------------------------------------------------------------

void DDGOOGLESYNCSERVICE::PREPARESYNCPERIODS() {
    m_period->clear();
    for (const SyncPeriod& period : kPeriods)
        m_period->addItem(QString::fromUtf8(period.text), period.code);
}

// If the row is missing or unreadable, the fallbacks apply: by time, three blank times and period
// code 1. Any kind other than 2 is taken as by time.
void DDGOOGLESYNCSERVICE::LOADSETTINGS() {
    SQLSelect select(QStringLiteral("SELECT GoogleSyncType, GoogleSyncTime1, GoogleSyncTime2, GoogleSyncTime3, "
                                    "GoogleSyncPeriod FROM GoogleSyncSettings WHERE ID = 1"));
    const bool read = select.VELTOSQLEXECUTE() && !select.Eof();
    const auto data = [&](int column, const QVariant& fallback) {
        return read ? select.GETSQLDATA(column, fallback) : fallback;
    };
    // The radio button is set before the values because its toggled signal may run PREVALIDATE,
    // which blanks the times or resets the period.
    const int kind = data(1, 1).toInt() == 2 ? 2 : 1;
    (kind == 1 ? m_byTime : m_byPeriod)->setChecked(true);
    // The cast is unchecked, so TIME1 to TIME3 must be built as TIMESLE controls.
    for (int i = 0; i < 3; ++i)
        static_cast<TIMESLE*>(m_times[i])->setControlValue(data(2 + i, QString()).toString());
    int period = data(5, 1).toInt();
    if (period == 0)
        period = 1;
    // A code not in kPeriods selects nothing; GETTIMERSECONDS then returns 0 and no timer is
    // armed.
    m_period->setCurrentIndex(m_period->findData(period));
}

// Returns the text when it is a valid time such as "08:30", and an empty string otherwise, as for
// "25:00". ISTIMEFORTIMER compares these texts as strings, which works because the hours come
// first and have two digits.
QString DDGOOGLESYNCSERVICE::timeText(QLineEdit* edit) const {
    const QString text = edit->text().trimmed();
    return QTime::fromString(text, QStringLiteral("HH:mm")).isValid() ? text : QString();
}

// Updates the row with ID 1 and does not create it. An invalid time is saved as blank.
bool DDGOOGLESYNCSERVICE::SAVESETTINGS() {
    SQLStatement update(QStringLiteral("UPDATE GoogleSyncSettings SET GoogleSyncType = ?, GoogleSyncTime1 = ?, "
                                       "GoogleSyncTime2 = ?, GoogleSyncTime3 = ?, GoogleSyncPeriod = ? WHERE ID = 1"),
                        nullptr,
                        {m_byTime->isChecked() ? 1 : 2, timeText(m_times[0]), timeText(m_times[1]),
                         timeText(m_times[2]), m_period->currentData().toInt()});
    return update.VELTOSQLEXECUTE();
}

void DDGOOGLESYNCSERVICE::SAVESETTINGSBUTTON() {
    if (SAVESETTINGS())
        MSGBOX(greekOrEnglish(QString::fromUtf8("Πληροφορία"), QStringLiteral("Information")),
               greekOrEnglish(QString::fromUtf8("Οι ρυθμίσεις ενημερώθηκαν"), QStringLiteral("The settings were saved")),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
}

// Keeps the schedule to one kind: by period blanks the three times, by time puts the period back
// to code 1. Typed times are therefore lost on switching to the period and back.
void DDGOOGLESYNCSERVICE::PREVALIDATE() {
    const bool byTime = m_byTime->isChecked();
    for (QLineEdit* edit : m_times) {
        if (!byTime)
            static_cast<TIMESLE*>(edit)->setControlValue(QString());
        edit->setEnabled(byTime && !LONEUSERMODE);
    }
    if (byTime)
        m_period->setCurrentIndex(m_period->findData(1));
    m_period->setEnabled(!byTime && !LONEUSERMODE);
}

// The schedule controls are locked while the service runs because the interval is fixed when the
// timer is armed; switching off frees the controls of the chosen kind again.
void DDGOOGLESYNCSERVICE::ONOFFBUTTON() {
    const bool byTime = m_byTime->isChecked();
    if (LISSERVICERUNNING) {
        LISSERVICERUNNING = false;
        for (QLineEdit* edit : m_times)
            edit->setEnabled(byTime);
        m_period->setEnabled(!byTime);
        m_byTime->setEnabled(true);
        m_byPeriod->setEnabled(true);
    } else {
        // An invalid entry counts as blank, so "25:00" alone does not start the service.
        if (byTime && timeText(m_times[0]).isEmpty() && timeText(m_times[1]).isEmpty() &&
            timeText(m_times[2]).isEmpty()) {
            MSGBOX(QString::fromUtf8("Προσοχή!"),
                   QString::fromUtf8("Πρέπει να συμπληρώσετε τουλάχιστον μια συγκεκριμένη ώρα για την εκτέλεση "
                                     "συγχρονισμού"),
                   QStringLiteral("!"), QStringLiteral("O"), 1, true);
            m_times[0]->setFocus();
            m_times[0]->setCursorPosition(0); // ready for the hours
            return;
        }
        LISSERVICERUNNING = true;
        for (QLineEdit* edit : m_times)
            edit->setEnabled(false);
        m_period->setEnabled(false);
        m_byTime->setEnabled(false);
        m_byPeriod->setEnabled(false);
    }
    SETACTIVEINACTIVEICONS();
    // Serves both directions: it stops the timer and arms it again if the service is now on. The
    // first tick comes after a full interval, not at once.
    STARTTIMER();
}

// The small icons show the present state, while the button's icon and tooltip show what pressing
// it will do.
void DDGOOGLESYNCSERVICE::SETACTIVEINACTIVEICONS() {
    const QPixmap state = smallIcon(LISSERVICERUNNING ? "CHECK2_GREEN" : "CHECK2_RED");
    for (const char* name : {"ICON1", "ICON2", "ICON3"})
        findChild<QLabel*>(QLatin1String(name))->setPixmap(state);
    auto* onOff = findChild<QPushButton*>(QStringLiteral("ONOFFBUTTON"));
    onOff->setIcon(QIcon(smallIcon(LISSERVICERUNNING ? "TAPE_STOP" : "TAPE_PLAY")));
    onOff->setToolTip(LISSERVICERUNNING ? QStringLiteral("Off") : QStringLiteral("On"));
    findChild<QWidget*>(QStringLiteral("TXTSTATUSRUNNING"))->setVisible(LISSERVICERUNNING);
    findChild<QWidget*>(QStringLiteral("TXTSTATUSSTOPPED"))->setVisible(!LISSERVICERUNNING);
}

// By time, a tick a minute is enough, because ISTIMEFORTIMER accepts the set minute and the one
// after it.
int DDGOOGLESYNCSERVICE::GETTIMERSECONDS() const {
    if (m_byTime->isChecked())
        return 60;
    for (const SyncPeriod& period : kPeriods)
        if (period.code == m_period->currentData().toInt())
            return period.seconds;
    return 0;
}

void DDGOOGLESYNCSERVICE::STOPTIMER() {
    m_timer->stop();
}

void DDGOOGLESYNCSERVICE::STARTTIMER() {
    STOPTIMER();
    const int seconds = GETTIMERSECONDS();
    // A period the list does not hold arms nothing: never a timer of no interval.
    if (LISSERVICERUNNING && seconds > 0)
        m_timer->start(seconds * 1000);
}

bool DDGOOGLESYNCSERVICE::ISTIMEFORTIMER() {
    // Cleared first so that ONTIMER cannot mark a time found on an earlier tick.
    m_dueSlot.clear();
    const QDateTime now = googlesync::now();
    const QString clock = now.time().toString(QStringLiteral("HH:mm"));
    for (QLineEdit* edit : m_times) {
        const QString start = timeText(edit);
        if (start.isEmpty())
            continue; // a blank time is no time
        const QString end = QTime::fromString(start, QStringLiteral("HH:mm")).addSecs(60).toString(QStringLiteral("HH:mm"));
        // For 08:30 the clock may read 08:30 or 08:31. For 23:59 the end is 00:00, which sorts
        // before the start, so the window is tested as two pieces: from 23:59 on, or up to 00:00.
        const bool within = end > start ? (clock >= start && clock <= end) : (clock >= start || clock <= end);
        // Past midnight the minute after belongs to the day before.
        const QDate day = (end < start && clock <= end) ? now.date().addDays(-1) : now.date();
        // The day is part of the key so that the same time is due again tomorrow. With 23:59 set,
        // a tick at 00:00 on the 5th builds the key of the 4th and so matches a run already made
        // at 23:59.
        const QString slot = day.toString(Qt::ISODate) + QLatin1Char(' ') + start;
        if (within && !m_ran.contains(slot)) {
            m_dueSlot = slot;
            return true;
        }
    }
    return false;
}

void DDGOOGLESYNCSERVICE::ONTIMER() {
    if (!LACTIVETIMER || !LISSERVICERUNNING)
        return;
    // Skipped, not postponed, while a live run is marked anywhere.
    if (googlesync::ISSYNCRUNNING())
        return;
    // The tick skipped above marked no time as run, so a time of day can still be taken by a later
    // tick within its two minutes.
    const bool due = m_byTime->isChecked() ? ISTIMEFORTIMER() : true;
    if (!due)
        return;
    // Marked before the run, so a failed run is not repeated by the tick in the following minute.
    if (!m_dueSlot.isEmpty())
        m_ran.insert(m_dueSlot); // each time of day runs once
    SYNCBUTTON(true);
}

// Returns without a window when the right is missing. The dialog lives on the stack, so the
// service ends when this call returns.
void openGoogleSyncService(QWidget* owner) {
    if (!VELTOGOOGLESYNC_ALLOWED(-1))
        return;
    DDGOOGLESYNCSERVICE dialog(owner);
    runModal(dialog);
}
