#include "platform/google/GoogleOAuth.h"

#include <memory>

#include "platform/system/LoadedLibrary.h"

namespace {

LoadedLibrary& oauthModule() {
    static LoadedLibrary module(LoadedLibrary::besideProgram("tolvarin_oauth.so"));
    return module;
}

} // namespace

GoogleOAuth::GoogleOAuth(GoogleEndpoints endpoints, OAuthClient client, QStringList scopes,
                         QObject* parent)
    : QObject(parent), m_endpoints(std::move(endpoints)), m_client(std::move(client)),
      m_scopes(std::move(scopes)) {}

GoogleOAuth::~GoogleOAuth() = default;

QByteArray GoogleOAuth::pkceChallenge(const QByteArray& verifier) {
    return oauthPkceChallenge(verifier);
}

void GoogleOAuth::interrupt() {
    if (m_flow)
        m_flow->interrupt();
}

GoogleOAuth::Outcome GoogleOAuth::authorize(const QString& refreshToken, int timeoutMs) {
    m_accessToken.clear();
    m_refreshToken.clear();
    m_expiry = QDateTime();
    m_error.clear();
    if (m_flow)
        return Outcome::Failed; // one authorization at a time
    MakeOAuthFlow make = nullptr;
    if (!oauthModule().resolve(kOAuthFlowEntry, make)) {
        m_error = oauthModule().error();
        return Outcome::Failed;
    }
    const std::unique_ptr<OAuthFlowRunner> flow(make());
    m_flow = flow.get();
    const OAuthFlowRequest request{m_endpoints, m_client, m_scopes, refreshToken, timeoutMs,
                                   [this](const QUrl& url) { Q_EMIT launchBrowser(url); }};
    const OAuthFlowResult result = flow->run(request);
    m_flow = nullptr;
    m_accessToken = result.accessToken;
    m_refreshToken = result.refreshToken;
    m_expiry = result.expiry;
    m_error = result.error;
    return result.outcome;
}

bool GoogleOAuth::signedInEmail(const GoogleEndpoints& endpoints, const QString& accessToken,
                                QString* email, QString* error) {
    email->clear();
    const GoogleReply reply = googleapi::call(endpoints, "GET", endpoints.userInfoUrl, accessToken);
    if (!reply.ok) {
        if (error)
            *error = reply.error;
        return false;
    }
    const QJsonValue verified = reply.json.value(QStringLiteral("email_verified"));
    if (!(verified.isBool() ? verified.toBool() : verified.toString() == QLatin1String("true"))) {
        if (error)
            *error = QStringLiteral("the provider has not verified the e-mail");
        return false;
    }
    *email = reply.json.value(QStringLiteral("email")).toString();
    return !email->isEmpty();
}
