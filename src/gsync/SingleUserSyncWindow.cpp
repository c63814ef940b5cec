/*
 * Runs a synchronisation, an Init or a clone for the doctor logged in, from one window with three
 * buttons that differ mainly in the mode number they pass to SYNCEXECUTE. That method gathers the
 * doctor, the account and the kinds of entries into a request and hands it to googlesync::runUser,
 * which reports through the window's labels, bar and two callbacks. ACTIONSENABLEDISABLE switches
 * the close box and the buttons together, and closeEvent and keyPressEvent consult the close box
 * so that the window stays open during a run. Init first asks for confirmation in a small modal
 * dialog whose fields are read after it closes.
 */
#include "gsync/SingleUserSyncWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Glt.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"
#include "dialogs/ProgressBars.h"
#include "gsync/GoogleComponents.h"
#include "gsync/GoogleSyncConfig.h"
#include "gsync/GoogleSyncLists.h"
#include "gsync/GoogleSyncRun.h"
#include "gsync/GoogleSyncUsers.h"
#include "gui/CloseBox.h"
#include "gui/DialogResource.h"
#include "sql/SqlSelect.h"

DWGOOGLESYNC::DWGOOGLESYNC(QWidget* owner) : QWidget(owner, Qt::Window) {
    // Closing destroys the window, so it must be created with new, and a pointer to it is dead
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Creates the controls from the resource; the lookups by name below work only after it.
    DialogResource::build(this, QStringLiteral("DWGoogleSync"));
    using DialogResource::control;
    m_account = control<QLineEdit>(this, QStringLiteral("ACCOUNT"));
    m_user = control<QComboBox>(this, QStringLiteral("XUSERID"));
    m_info[0] = control<QLabel>(this, QStringLiteral("INFO1"));
    m_info[1] = control<QLabel>(this, QStringLiteral("INFO2"));
    QFont bold = m_info[0]->font();
    bold.setBold(true);
    for (QLabel* info : m_info) {
        info->setFont(bold);
        info->clear();
    }
    // Added by hand, not by the resource, and placed in dialog units that toPixels converts with
    // the window's font.
    m_progress = new VELTOPROGRESSBAR(this);
    m_progress->setObjectName(QStringLiteral("PROGRESS1"));
    m_progress->setGeometry(DialogResource::toPixels(QRect(10, 110, 344, 15), font()));
    m_progress->setTextVisible(false);
    // The frames are siblings of the controls they surround. Sent to the back, they don't cover
    // them or take their clicks.
    for (const char* frame : {"GB_ACCOUNT", "GB_FILTERS", "GB_PROGRESS"})
        findChild<QWidget*>(QLatin1String(frame))->lower();
    control<QPushButton>(this, QStringLiteral("EDITBUTTON"))->hide();
    connect(control<QPushButton>(this, QStringLiteral("SYNCBUTTON")), &QPushButton::clicked, this,
            &DWGOOGLESYNC::SYNCBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("INITBUTTON")), &QPushButton::clicked, this,
            &DWGOOGLESYNC::INITBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CLONEBUTTON")), &QPushButton::clicked, this,
            &DWGOOGLESYNC::CLONEBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &DWGOOGLESYNC::CANCELBUTTON);
    setWindowTitle(QString::fromUtf8("Συγχρονισμός Google Calendar"));
    // Comes after the Greek title is set, because in English it replaces that title.
    VELTOTRANSLATE();

    // Always the doctor logged in.
    for (const QVariant& user : googlesync::usersList())
        m_user->addItem(user.toList().value(0).toString(), user.toList().value(1));
    // The items carry the doctor's code as data, and XUSERID reads it back. A code that isn't in
    // the list gives index -1, no selection, and XUSERID then returns 0.
    m_user->setCurrentIndex(m_user->findData(googlesync::loggedInDoctor()));
    SETREADONLY(m_user, true);
    // Trimmed here because VELTOGOOGLESYNC_GETUSERACCOUNT returns the column as it stands.
    m_account->setText(VELTOGOOGLESYNC_GETUSERACCOUNT(googlesync::loggedInDoctor()).trimmed());
    // No password is kept: the box stays empty.
    SETREADONLY(control<QLineEdit>(this, QStringLiteral("PASSWORD")), true);
}

// Defined here and not in the header because destroying m_calendar needs the complete calendar
// class at this point.
DWGOOGLESYNC::~DWGOOGLESYNC() = default;

// Does nothing unless English is forced: the resource's own texts then stay.
void DWGOOGLESYNC::VELTOTRANSLATE() {
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Google Calendar Synchronization"));
    const std::pair<const char*, const char*> texts[] = {
        {"GB_ACCOUNT", "Google Account Information"}, {"TXTACCOUNT", "Account"}, {"TXTPASSWORD", "Password"},
        {"GB_FILTERS", "Filters"}, {"TXTUSER", "User"}, {"GB_PROGRESS", "Procedure Progress"}};
    for (const auto& [name, text] : texts) {
        QWidget* control = findChild<QWidget*>(QLatin1String(name));
        // A label shows its "text" and a group box its "title", so TXTUSER gets text "User" and
        // GB_FILTERS gets title "Filters". Setting the wrong property would change nothing on
        // screen. Each name in the table must exist in the resource, as the pointer is used
        // unchecked.
        control->setProperty(qobject_cast<QLabel*>(control) ? "text" : "title", QString::fromLatin1(text));
    }
}

// Made on the first request and reused afterwards. The window keeps ownership, so the pointer
// returned is valid only as long as the window.
VELTOGOOGLEINTEGRATORCALENDAR* DWGOOGLESYNC::ODCGCALENDAR() {
    if (!m_calendar)
        m_calendar = std::make_unique<VELTOGOOGLEINTEGRATORCALENDAR>(googlesync::endpoints());
    return m_calendar.get();
}

qint64 DWGOOGLESYNC::XUSERID() const {
    return m_user->currentData().toLongLong();
}

// The close box and the buttons must change together, since closeEvent and Escape look only at the
// close box to tell whether leaving is allowed.
void DWGOOGLESYNC::ACTIONSENABLEDISABLE(bool enable) {
    ENABLECLOSEBOX(this, enable);
    for (const char* name : {"CLONEBUTTON", "SYNCBUTTON", "INITBUTTON", "CANCELBUTTON"})
        findChild<QWidget*>(QLatin1String(name))->setEnabled(enable);
}

// Mode 1 is the plain synchronisation, 2 the Init and 3 the clone.
void DWGOOGLESYNC::SYNCEXECUTE(int mode) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool mayRun = false;
    QString account;
    QString password;
    qint64 kinds = 0;
    VELTOGOOGLESYNC_GETUSERSETTINGS(XUSERID(), mayRun, account, password, kinds);
    googlesync::SyncRunRequest request;
    request.mode = mode;
    request.userId = XUSERID();
    // Taken from the box on the window, while the row read above supplies the kinds.
    request.account = m_account->text().trimmed();
    // Turns the stored kinds into the request's two switches. If the row couldn't be read, kinds
    // is 0 here.
    googlesync::switchesForMode(kinds, request.appointments, request.allDay);
    request.oneUser = true;
    request.info1 = m_info[0];
    request.info2 = m_info[1];
    request.progress = m_progress;
    // Both callbacks capture this, so the window must outlive the run; the locked close box helps
    // to keep it open.
    request.loggedIn = [this] { ACTIONSENABLEDISABLE(false); };
    request.finished = [this] { ACTIONSENABLEDISABLE(true); };
    googlesync::runUser(this, request);
    // Override cursors are stacked, so each set needs exactly one restore. A return added between
    // the two would leave the wait cursor on for the whole application.
    QApplication::restoreOverrideCursor();
}

// Doesn't lock the buttons itself, unlike Init and clone; here the loggedIn callback does it.
void DWGOOGLESYNC::SYNCBUTTON() {
    SYNCEXECUTE(1);
}

void DWGOOGLESYNC::INITBUTTON() {
    VELTOGOOGLEINITSETTINGS settings(this);
    runModal(settings);
    // Covers Cancel, Escape and the frame's close box alike, since LOKPRESSED starts false and
    // only OK sets it.
    if (!settings.LOKPRESSED)
        return;
    // Locked before the run starts and released after it returns, whether or not the run called
    // its own callbacks.
    ACTIONSENABLEDISABLE(false);
    SYNCEXECUTE(2);
    ACTIONSENABLEDISABLE(true);
}

void DWGOOGLESYNC::CLONEBUTTON() {
    ACTIONSENABLEDISABLE(false);
    SYNCEXECUTE(3);
    ACTIONSENABLEDISABLE(true);
}

void DWGOOGLESYNC::CANCELBUTTON() {
    close();
}

// Only a close coming from the window system is spontaneous and can be refused here; close()
// called by the program goes through.
void DWGOOGLESYNC::closeEvent(QCloseEvent* event) {
    if (event->spontaneous() && !closeBoxEnabled(this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Escape is the window's Cancel, as Exit; not while a run keeps Exit and the close box off.
void DWGOOGLESYNC::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (closeBoxEnabled(this))
            CANCELBUTTON();
        // A plain Escape ends here even when it is refused; with a modifier it goes to the base
        // class.
        return;
    }
    QWidget::keyPressEvent(event);
}

// Offers two choices, of which only the deletion in Google can be changed; it starts unticked so
// that deleting takes a deliberate click.
VELTOGOOGLEINITSETTINGS::VELTOGOOGLEINITSETTINGS(QWidget* owner) : SyncDialogBase(owner) {
    DialogResource::build(this, QStringLiteral("VeltoGoogleInitSettings"));
    using DialogResource::control;
    findChild<QWidget*>(QStringLiteral("GROUPBOX1"))->lower();
    auto* init = control<QCheckBox>(this, QStringLiteral("CHECKINITGOOGLE"));
    auto* remove = control<QCheckBox>(this, QStringLiteral("CHECKDELETEGOOGLE"));
    for (QCheckBox* box : {init, remove})
        box->setLayoutDirection(Qt::RightToLeft); // the text on the left
    init->setChecked(true);
    SETREADONLY(init, true); // clearing the links is always part of an Init
    remove->setChecked(false);
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTOGOOGLEINITSETTINGS::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &VELTOGOOGLEINITSETTINGS::CANCELBUTTON);
    setWindowTitle(QString::fromUtf8("Ρυθμίσεις Google Init"));
}

// The choices are copied to the public fields before accept ends the dialog, because the caller
// reads them from the object once runModal returns.
void VELTOGOOGLEINITSETTINGS::OKBUTTON() {
    LINITGOOGLE = findChild<QCheckBox*>(QStringLiteral("CHECKINITGOOGLE"))->isChecked();
    LDELETEGOOGLE = findChild<QCheckBox*>(QStringLiteral("CHECKDELETEGOOGLE"))->isChecked();
    LOKPRESSED = true;
    accept();
}

void VELTOGOOGLEINITSETTINGS::CANCELBUTTON() {
    LOKPRESSED = false;
    reject();
}
