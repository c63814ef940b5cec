// OAuth 2.0 with Google for an installed program (Qt Network Authorization, in
// a module loaded with the first sign-in: OAuthFlow.h):
// the authorization-code flow in the system browser with a loopback redirect
// on 127.0.0.1, the state check and PKCE (S256), and the refresh-token grant
// that later runs need no browser for. The access token lives in memory only;
// nothing here logs a token, a code or a secret.
//
// authorize() blocks in a local event loop (windows keep working, so a
// waiting window's Break can interrupt it) until the tokens are granted, the
// flow fails, it is interrupted or the time given runs out.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/google/GoogleApi.h"
#include "platform/google/OAuthFlow.h"

class GoogleOAuth : public QObject {
    Q_OBJECT
public:
    GoogleOAuth(GoogleEndpoints endpoints, OAuthClient client, QStringList scopes,
                QObject* parent = nullptr);
    ~GoogleOAuth() override;

    using Outcome = OAuthOutcome;

    // With a refresh token, the refresh grant (no browser); without one, the
    // browser flow: launchBrowser() asks the caller to open the address.
    Outcome authorize(const QString& refreshToken = QString(), int timeoutMs = 10 * 60 * 1000);
    // Ends a running authorize() with Interrupted.
    void interrupt();

    QString accessToken() const { return m_accessToken; }
    QString refreshToken() const { return m_refreshToken; }
    QDateTime expiry() const { return m_expiry; }
    // Why the last authorize() did not grant (the provider's words when it gave
    // any, or why the flow's module could not be loaded).
    QString error() const { return m_error; }

    // The signed-in identity's e-mail (openid email scope), read from the
    // provider's user information with the access token; false when it could
    // not be read or the provider has not verified it.
    static bool signedInEmail(const GoogleEndpoints& endpoints, const QString& accessToken,
                              QString* email, QString* error = nullptr);

    // The PKCE challenge (S256) of a verifier, base64url without padding.
    static QByteArray pkceChallenge(const QByteArray& verifier);

Q_SIGNALS:
    // The browser must show `url` (the provider's sign-in and consent).
    void launchBrowser(const QUrl& url);

private:
    GoogleEndpoints m_endpoints;
    OAuthClient m_client;
    QStringList m_scopes;
    QString m_accessToken;
    QString m_refreshToken;
    QDateTime m_expiry;
    QString m_error;
    OAuthFlowRunner* m_flow = nullptr; // while authorize() runs
};
