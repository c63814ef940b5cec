/*
 * Obtains a Google authorization for one scope and hands the key and tokens back to the caller.
 * OPENGOOGLEAUTHORIZATIONDIALOG creates the dialog, whose request fills in the OAuth component and
 * waits in GetAuthorization. When that component asks for a browser, the address is opened and a
 * small waiting window appears with a Break button. Break interrupts the request and ends the
 * dialog. Dialog and window point at each other, so endBrowserWindow cuts both links before
 * closing. In direct mode the whole exchange takes place inside the dialog's constructor.
 */
#include "gsync/GoogleAuthorization.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"
#include "gsync/GoogleComponents.h"
#include "gsync/GoogleSyncConfig.h"
#include "gui/DialogResource.h"
#include "platform/google/GoogleOAuth.h"

namespace {

// Returned by reference so that setGoogleBrowserLauncher can replace the function in place. The
// static is created at first use, and an empty function means the desktop's own browser.
std::function<bool(const QUrl&)>& browserLauncher() {
    static std::function<bool(const QUrl&)> launcher;
    return launcher;
}

// A QPointer turns null by itself when the window is destroyed, so hGoogleWebBrowserWindow does
// not hand out a dangling pointer.
QPointer<QWidget>& openBrowserWindow() {
    static QPointer<QWidget> window;
    return window;
}

const QString kAuthCrLf = QStringLiteral("\r\n");

void showWrongAccount(const QString& account) {
    MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")),
           greekOrEnglish(QString::fromUtf8("Κάνατε authorization σε λάθος λογαριασμό. "
                                            "Πρέπει να κάνετε authorization στον λογαριασμό του χρήστη \"") +
                              account + QStringLiteral("\"") + kAuthCrLf + kAuthCrLf,
                          QStringLiteral("You authorize wrong account. You must authorize the account of the user \"") +
                              account + QStringLiteral("\"") + kAuthCrLf + kAuthCrLf),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

} // namespace

void setGoogleBrowserLauncher(std::function<bool(const QUrl&)> launcher) {
    browserLauncher() = std::move(launcher);
}

QWidget* hGoogleWebBrowserWindow() {
    return openBrowserWindow();
}

// --- the waiting window ---------------------------------------------------------

VELTOGOOGLEWEBBROWSERWINDOW::VELTOGOOGLEWEBBROWSERWINDOW(QWidget* owner, const QVariantList& parameters)
    : QWidget(owner, Qt::Window) {
    // The window frees itself after close(), so its users just close it and do not delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    DialogResource::build(this, QStringLiteral("VeltoGoogleWebBrowserWindow"));
    setWindowTitle(QString());
    m_address = DialogResource::control<QLineEdit>(this, QStringLiteral("HTML"));
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("BREAKBUTTON")), &QPushButton::clicked, this,
            &VELTOGOOGLEWEBBROWSERWINDOW::BREAKBUTTON);
    // The parameters are the calling dialog, the address and an optional caption. If the first is
    // not an authorization dialog the cast gives null, and Break then merely closes the window.
    OCALLERDIALOG = qobject_cast<VELTOGOOGLEAUTHORIZATIONDIALOG*>(parameters.value(0).value<QObject*>());
    NAVIGATE(parameters.value(1).toString(), parameters.size() == 3 ? parameters.value(2).toString() : QString());
    openBrowserWindow() = this;
}

VELTOGOOGLEWEBBROWSERWINDOW::~VELTOGOOGLEWEBBROWSERWINDOW() {
    // A newer window may have registered itself meanwhile, and its entry must survive the end of
    // this one.
    if (openBrowserWindow() == this)
        openBrowserWindow() = nullptr;
}

void VELTOGOOGLEWEBBROWSERWINDOW::NAVIGATE(const QString& url, const QString& caption) {
    if (!caption.isEmpty())
        setWindowTitle(caption);
    CLASTVALURL = url;
    m_address->setText(url);
    // Shows the beginning of a long address instead of its end.
    m_address->setCursorPosition(0);
}

void VELTOGOOGLEWEBBROWSERWINDOW::BREAKBUTTON() {
    // The dialog closes this window as part of the interruption, so no close() is needed on that
    // path.
    if (OCALLERDIALOG)
        OCALLERDIALOG->INTERRUPTAUTHORIZATION();
    else
        close();
}

// spontaneous() is true only for a close that comes from the window system. A close() from the
// program, as in endBrowserWindow, therefore passes even while the close box is off.
void VELTOGOOGLEWEBBROWSERWINDOW::closeEvent(QCloseEvent* event) {
    // Break is the way out; the frame's close stays off.
    if (event->spontaneous() && !closeBoxEnabled(this)) {
        event->ignore();
        return;
    }
    // Deletion follows later than the close, so the entry is dropped now and the closing window is
    // no longer found.
    if (openBrowserWindow() == this)
        openBrowserWindow() = nullptr;
    QWidget::closeEvent(event);
}

// --- the dialog -------------------------------------------------------------------

VELTOGOOGLEAUTHORIZATIONDIALOG::VELTOGOOGLEAUTHORIZATIONDIALOG(QWidget* owner, const QVariantList& parameters)
    : SyncDialogBase(owner) {
    DialogResource::build(this, QStringLiteral("VeltoGoogleAuthorizationDialog"));
    using DialogResource::control;
    m_info = control<QLabel>(this, QStringLiteral("TXTAUTHORIZATIONINFO"));
    QFont bold = m_info->font();
    bold.setBold(true);
    bold.setPointSize(10);
    m_info->setFont(bold);
    m_ok = control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    m_cancel = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    m_execute = control<QPushButton>(this, QStringLiteral("EXECUTEBUTTON"));
    connect(m_ok, &QPushButton::clicked, this, &VELTOGOOGLEAUTHORIZATIONDIALOG::OKBUTTON);
    connect(m_cancel, &QPushButton::clicked, this, &VELTOGOOGLEAUTHORIZATIONDIALOG::CANCELBUTTON);
    connect(m_execute, &QPushButton::clicked, this, &VELTOGOOGLEAUTHORIZATIONDIALOG::EXECUTEBUTTON);
    setWindowTitle(QStringLiteral("Google Authorization"));

    // The order matches the list OPENGOOGLEAUTHORIZATIONDIALOG builds: owner, scope, direct mode,
    // access token, refresh token. They are read before the caption and the scope text, which
    // depend on NGOOGLESCOPEID.
    OWEBBROWSERWINDOWOWNER = parameters.value(0).value<QWidget*>();
    NGOOGLESCOPEID = parameters.value(1).toInt();
    LDIRECTMODE = parameters.value(2).toBool();
    CUSERACCESSTOKEN = parameters.value(3).toString();
    CUSERREFRESHTOKEN = parameters.value(4).toString();
    SETDIALOGCAPTION();
    SETBEFORERUNREQUEST();
    m_oauth = new VELTOGOOGLEINTEGRATOROAUTH(this);
    m_oauth->VELTOGOOGLEINTEGRATOROAUTHINIT();
    // Connected before a direct run can start, otherwise the request to open the browser would
    // reach nobody.
    connect(m_oauth, &VELTOGOOGLEINTEGRATOROAUTH::LaunchBrowser, this,
            &VELTOGOOGLEAUTHORIZATIONDIALOG::OAUTHLAUNCHBROWSER);
    SETAUTHORIZATIONSCOPE();
    // Stays last, since the request runs to its end here and needs the fields, the scope and the
    // signal connection set up above. The dialog may already be ended when the constructor
    // returns.
    if (LDIRECTMODE)
        EXECUTEBUTTON();
}

VELTOGOOGLEAUTHORIZATIONDIALOG::~VELTOGOOGLEAUTHORIZATIONDIALOG() {
    // The waiting window may outlive the dialog and must not keep a pointer to it.
    endBrowserWindow();
}

void VELTOGOOGLEAUTHORIZATIONDIALOG::SETDIALOGCAPTION() {
    QString caption = QStringLiteral("Google Authorization ");
    if (NGOOGLESCOPEID == 1)
        caption += greekOrEnglish(QString::fromUtf8("για το Ημερολόγιο"), QStringLiteral("for the Calendar"));
    else if (NGOOGLESCOPEID == 2)
        caption += greekOrEnglish(QString::fromUtf8("για το Drive"), QStringLiteral("for the Drive"));
    setWindowTitle(caption);
}

// OAuth expects several scopes as one text separated by spaces. A scope number outside 0 to 2
// gives an empty text.
void VELTOGOOGLEAUTHORIZATIONDIALOG::SETAUTHORIZATIONSCOPE() {
    CAUTHORIZATIONSCOPE = NGOOGLESCOPEID >= 0 && NGOOGLESCOPEID <= 2
                              ? googlesync::scopesFor(NGOOGLESCOPEID).join(QLatin1Char(' '))
                              : QString();
}

void VELTOGOOGLEAUTHORIZATIONDIALOG::SETBEFORERUNREQUEST() {
    m_info->setText(greekOrEnglish(QString::fromUtf8("Αναμονή για Authorization..."),
                                   QStringLiteral("Waiting for Authorization...")));
    m_info->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0)"));
    // OK stays off until a request has succeeded, so an authorization cannot be accepted before
    // there is one.
    m_ok->setEnabled(false);
}

// Runs one request and shows its outcome. Cancel and the close box are off meanwhile, which leaves
// Break in the waiting window as the way to stop. After a failure the button is enabled again for
// another try; after a success it stays off.
void VELTOGOOGLEAUTHORIZATIONDIALOG::EXECUTEBUTTON() {
    // Events can arrive while the request waits, so a second start is turned away here.
    if (m_running)
        return;
    m_running = true;
    SETBEFORERUNREQUEST();
    m_execute->setEnabled(false);
    m_cancel->setEnabled(false);
    ENABLECLOSEBOX(this, false);
    const bool ok = RUNREQUEST();
    ENABLECLOSEBOX(this, true);
    m_cancel->setEnabled(true);
    m_running = false;
    // done() has already been called in that case, and going on would show a failure and, in
    // direct mode, end the dialog a second time.
    if (m_ended)
        return; // Break ended it meanwhile
    if (ok) {
        m_info->setText(greekOrEnglish(QString::fromUtf8("Εγινε Authorization"),
                                       QStringLiteral("Authorization was successful")));
        m_info->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0)"));
        m_ok->setEnabled(true);
        // Nobody is there to press a button in direct mode, so the outcome presses OK or Cancel
        // itself.
        if (LDIRECTMODE)
            OKBUTTON();
    } else {
        m_info->setText(greekOrEnglish(QString::fromUtf8("ΔΕΝ έγινε Authorization"),
                                       QStringLiteral("Authorization was NOT successful")));
        m_info->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
        m_execute->setEnabled(true);
        if (LDIRECTMODE)
            CANCELBUTTON();
    }
}

bool VELTOGOOGLEAUTHORIZATIONDIALOG::RUNREQUEST() {
    // Cleared first so that a run which stops early does not leave the key of an earlier one.
    CAUTHORIZATIONKEY.clear();
    const GoogleEndpoints endpoints = googlesync::endpoints();
    const OAuthClient client = googlesync::oauthClient();
    if (client.clientId.isEmpty()) {
        MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QString::fromUtf8("Δεν έχει οριστεί ο κωδικός πελάτη OAuth της Google για αυτή την "
                                                "εγκατάσταση (ρύθμιση \"GoogleClientId\"). Ο διαχειριστής πρέπει να "
                                                "τον ορίσει πριν από τον συγχρονισμό."),
                              QStringLiteral("No Google OAuth client id is set up for this installation (setting "
                                             "\"GoogleClientId\"). The administrator must set it before a "
                                             "synchronisation.")),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return false;
    }
    // The endpoints are checked before the client secret and the stored tokens are handed to the
    // component; `why` holds the text shown to the user.
    if (QString why; !googlesync::endpointsSecure(&why)) {
        MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")), why, QStringLiteral("*"),
               QStringLiteral("O"), 1, true);
        return false;
    }
    m_oauth->VELTOGOOGLEINTEGRATOROAUTHINIT();
    m_oauth->ClientProfile = 0;
    m_oauth->ClientId = client.clientId;
    m_oauth->ClientSecret = client.clientSecret;
    m_oauth->endpoints = endpoints;
    m_oauth->ServerAuthURL = endpoints.authorizationUrl.toString();
    m_oauth->ServerTokenURL = endpoints.tokenUrl.toString();
    m_oauth->AuthorizationScope = CAUTHORIZATIONSCOPE;
    // A stored refresh token is enough for the refresh grant.
    m_oauth->AccessToken = CUSERACCESSTOKEN;
    m_oauth->RefreshToken = CUSERREFRESHTOKEN;
    CAUTHORIZATIONKEY = m_oauth->GetAuthorization();
    // The wait is over whatever the outcome, so the window goes before the result is examined.
    endBrowserWindow();
    if (CAUTHORIZATIONKEY.isEmpty())
        return false;
    // The component may hold other tokens than it was given, so they are read back after the call.
    // They go into separate fields, and a further try starts again from the tokens the caller
    // passed.
    CRETURN_ACCESSTOKEN = m_oauth->AccessToken;
    CRETURN_REFRESHTOKEN = m_oauth->RefreshToken;
    return true;
}

// Called through the LaunchBrowser signal, normally while GetAuthorization is still waiting. It
// only opens the address and shows the waiting window; the answer reaches the component by its own
// way.
void VELTOGOOGLEAUTHORIZATIONDIALOG::OAUTHLAUNCHBROWSER(const QUrl& url) {
    const QString caption = windowTitle();
    const auto& launcher = browserLauncher();
    if (launcher)
        launcher(url);
    else
        QDesktopServices::openUrl(url);
    // A repeated launch replaces the earlier waiting window, so there is at most one for this
    // dialog.
    endBrowserWindow();
    // The stored owner only decides whether the window gets an owner at all; the one used is
    // messageBoxOwner().
    QWidget* owner = OWEBBROWSERWINDOWOWNER ? messageBoxOwner() : nullptr;
    auto* window = new VELTOGOOGLEWEBBROWSERWINDOW(owner, {QVariant::fromValue<QObject*>(this), url.toString(), caption});
    OWEBBROWSERWINDOW = window;
    // Qt hides a visible widget when its window flags change, so they are set before show().
    window->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    window->show();
    ENABLECLOSEBOX(window, false);
    // Centres a window without owner on the primary screen. With a free area of 1920 by 1040 from
    // 0,0 and a window of 400 by 200, the centres 959,519 and 199,99 put its corner at 760,420.
    if (!owner)
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window->move(screen->availableGeometry().center() - window->rect().center());
    window->raise();
    window->activateWindow();
}

// Several paths lead here, so having no window is a normal case. The member is emptied before
// close(), which makes a nested call do nothing, and the window's link back is cut so that a late
// Break cannot reach the dialog.
void VELTOGOOGLEAUTHORIZATIONDIALOG::endBrowserWindow() {
    if (OWEBBROWSERWINDOW) {
        VELTOGOOGLEWEBBROWSERWINDOW* window = OWEBBROWSERWINDOW;
        OWEBBROWSERWINDOW = nullptr;
        window->OCALLERDIALOG = nullptr;
        window->close();
    }
}

// The request is told to stop first, then the dialog ends as rejected. That sets m_ended, so
// EXECUTEBUTTON leaves quietly once GetAuthorization returns.
void VELTOGOOGLEAUTHORIZATIONDIALOG::INTERRUPTAUTHORIZATION() {
    m_oauth->Interrupt();
    endBrowserWindow();
    CANCELBUTTON();
}

void VELTOGOOGLEAUTHORIZATIONDIALOG::OKBUTTON() {
    // The opener tests this flag and not a dialog result, because a direct run has no modal loop
    // to return one.
    LOKPRESSED = true;
    done(QDialog::Accepted);
}

void VELTOGOOGLEAUTHORIZATIONDIALOG::CANCELBUTTON() {
    done(QDialog::Rejected);
}

void VELTOGOOGLEAUTHORIZATIONDIALOG::done(int result) {
    // Set before the window closes and the dialog ends, so a request still on the stack finds it
    // when it returns.
    m_ended = true;
    endBrowserWindow();
    QDialog::done(result);
}

QString OPENGOOGLEAUTHORIZATIONDIALOG(QWidget* owner, int scopeId, bool automatic, const QString& accessToken,
                                      const QString& refreshToken, QString& newAccessToken,
                                      QString& newRefreshToken) {
    // Emptied at once, so after a failure or a cancel the caller finds no tokens, just as the
    // returned key is empty.
    newAccessToken.clear();
    newRefreshToken.clear();
    VELTOGOOGLEAUTHORIZATIONDIALOG dialog(messageBoxOwner(),
                                          {QVariant::fromValue(owner), scopeId, automatic, accessToken, refreshToken});
    // An automatic run is already finished by the constructor, so only the manual one needs the
    // modal loop.
    if (!automatic && !dialog.ended())
        runModal(dialog);
    if (!dialog.LOKPRESSED)
        return {};
    newAccessToken = dialog.CRETURN_ACCESSTOKEN;
    newRefreshToken = dialog.CRETURN_REFRESHTOKEN;
    return dialog.CAUTHORIZATIONKEY;
}

// Checks that the authorization belongs to the expected account, ignoring case and outer blanks.
// An address that could not be fetched counts as a different account, so a failed lookup also
// shows the wrong account message.
bool VELTOGOOGLESYNC_VERIFYAUTHORIZATIONACCOUNT(const QString& account, const QString& authorization) {
    VELTOEXECWHILEEVENT();
    QString email;
    const bool same = GoogleOAuth::signedInEmail(googlesync::endpoints(), authorization, &email) &&
                      email.trimmed().compare(account.trimmed(), Qt::CaseInsensitive) == 0;
    if (!same)
        showWrongAccount(account.trimmed());
    return same;
}
