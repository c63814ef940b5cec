/*
 * A sign-in is run by a flow object from a library loaded on first use, while its token requests
 * come back here and leave through the program's own HTTP client. authorize() hands the flow two
 * callbacks, one for the browser and one for the token form, blocks in run() and then copies the
 * result into the members the getters read. m_flow is set only during that run: interrupt()
 * reaches the flow through it, and a nested authorize() is turned away by it.
 */
#include "platform/google/GoogleOAuth.h"

#include <memory>

#include "platform/http/HttpClient.h"
#include "platform/system/LoadedLibrary.h"

namespace {

// The static is made at the first call and kept until the program ends, so the library's code
// outlasts every flow made from it.
LoadedLibrary& oauthModule() {
    static LoadedLibrary module(LoadedLibrary::besideProgram("tolvarin_oauth.so"));
    return module;
}

// A token request (the code grant, the refresh grant): the form carries the
// client's secret, the code or the refresh token, so it goes over https
// alone, to the token endpoint itself (a redirect is an answer, never
// followed), and its answer is bounded.
OAuthTokenReply postTokenForm(const GoogleEndpoints& endpoints, const QUrl& url, const QByteArray& form) {
    OAuthTokenReply reply;
    // Refused before anything is sent; `completed` stays false, which the flow takes as a failed
    // transfer.
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        reply.error = QStringLiteral("the token address is not https");
        return reply;
    }
    HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.body = form;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}};
    request.caFile = endpoints.caFile;
    request.timeoutMs = endpoints.timeoutMs;
    request.followRedirects = false;
    request.httpsOnly = true;
    request.maxBodyBytes = kMaxOAuthTokenReplyBytes;
    const HttpResponse response = HttpClient::performResponsive(request);
    // The status is not judged here: a 400 is passed on with its body, where the flow finds the
    // provider's words.
    reply.completed = response.completed;
    reply.status = response.status;
    reply.contentType = response.header("Content-Type");
    reply.body = response.body;
    reply.error = response.error;
    reply.tooLarge = response.tooLarge;
    return reply;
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
    // Cleared first, so a library that fails to load leaves no earlier token to be read.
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
    // The values follow the order of OAuthFlowRequest's members. Capturing `this` holds because
    // run() returns before authorize() does.
    const OAuthFlowRequest request{m_endpoints, m_client, m_scopes, refreshToken, timeoutMs,
                                   [this](const QUrl& url) { Q_EMIT launchBrowser(url); },
                                   [endpoints = m_endpoints](const QUrl& url, const QByteArray& form) {
                                       return postTokenForm(endpoints, url, form);
                                   }};
    const OAuthFlowResult result = flow->run(request);
    // Reset before `flow` is destroyed at the return, or interrupt() would call a dead object.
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
    // Both the JSON true and the string "true" count. A missing field reads as an empty string and
    // is refused.
    if (!(verified.isBool() ? verified.toBool() : verified.toString() == QLatin1String("true"))) {
        if (error)
            *error = QStringLiteral("the provider has not verified the e-mail");
        return false;
    }
    *email = reply.json.value(QStringLiteral("email")).toString();
    return !email->isEmpty();
}
