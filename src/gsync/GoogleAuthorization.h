// OAuth 2.0 authorization with Google: the dialog that runs one request
// (shown, or in the automatic mode of the runs not shown at all), the small
// window that waits while the provider's pages are open in the system
// browser (Break ends the request), and the check that an authorization is
// the account's own (the signed-in identity's e-mail).
#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <functional>

#include "gsync/SyncDialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class VELTOGOOGLEINTEGRATOROAUTH;
class VELTOGOOGLEAUTHORIZATIONDIALOG;

// How the system browser is opened (QDesktopServices by default); tests and
// trials put a stand-in here. An empty function gives the default back.
void setGoogleBrowserLauncher(std::function<bool(const QUrl&)> launcher);

// The waiting window of an authorization, while it is open; null otherwise.
QWidget* hGoogleWebBrowserWindow();

// Scope ids: 1 the calendar's events, 2 Drive files the program made, 0 both.
// The authorization string is empty when none was obtained (the new tokens
// then too).
QString OPENGOOGLEAUTHORIZATIONDIALOG(QWidget* owner, int scopeId, bool automatic, const QString& accessToken,
                                      const QString& refreshToken, QString& newAccessToken,
                                      QString& newRefreshToken);
// True when the authorization's signed-in identity is `account` (blanks
// around and letter case aside); otherwise the wrong-account message, false.
bool VELTOGOOGLESYNC_VERIFYAUTHORIZATIONACCOUNT(const QString& account, const QString& authorization);

class VELTOGOOGLEWEBBROWSERWINDOW : public QWidget {
    Q_OBJECT
public:
    // parameters: {caller dialog, address, caption (optional)}.
    VELTOGOOGLEWEBBROWSERWINDOW(QWidget* owner, const QVariantList& parameters);
    ~VELTOGOOGLEWEBBROWSERWINDOW() override;

    void NAVIGATE(const QString& url, const QString& caption);
    void BREAKBUTTON();
    QString CLASTVALURL;
    QPointer<VELTOGOOGLEAUTHORIZATIONDIALOG> OCALLERDIALOG;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* m_address = nullptr;
};

class VELTOGOOGLEAUTHORIZATIONDIALOG : public SyncDialogBase {
    Q_OBJECT
public:
    // parameters: {browser window owner, scope id, automatic, access token, refresh token}.
    VELTOGOOGLEAUTHORIZATIONDIALOG(QWidget* owner, const QVariantList& parameters);
    ~VELTOGOOGLEAUTHORIZATIONDIALOG() override;

    void INTERRUPTAUTHORIZATION();
    void SETDIALOGCAPTION();
    void SETAUTHORIZATIONSCOPE();
    void SETBEFORERUNREQUEST();
    void OKBUTTON();
    void CANCELBUTTON();
    bool RUNREQUEST();
    void OAUTHLAUNCHBROWSER(const QUrl& url);
    void EXECUTEBUTTON();

    QPointer<QWidget> OWEBBROWSERWINDOWOWNER;
    int NGOOGLESCOPEID = 0;
    bool LDIRECTMODE = false;
    QString CUSERACCESSTOKEN;
    QString CUSERREFRESHTOKEN;
    QString CAUTHORIZATIONSCOPE;
    QString CAUTHORIZATIONKEY;
    QString CRETURN_ACCESSTOKEN;
    QString CRETURN_REFRESHTOKEN;
    QPointer<VELTOGOOGLEWEBBROWSERWINDOW> OWEBBROWSERWINDOW;
    bool LOKPRESSED = false;
    // The dialog ended (in the automatic mode before it was ever shown).
    bool ended() const { return m_ended; }

public Q_SLOTS:
    void done(int result) override;

private:
    void endBrowserWindow();

    VELTOGOOGLEINTEGRATOROAUTH* m_oauth = nullptr;
    QLabel* m_info = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_execute = nullptr;
    bool m_running = false;
    bool m_ended = false;
};
