// The OAuth 2.0 flow of GoogleOAuth, over Qt Network Authorization, lives in
// a module of its own (tolvarin_oauth.so beside the program, OAuthFlowModule.cpp)
// that GoogleOAuth loads with the first sign-in: Qt Network and its
// authorization library would otherwise be loaded, relocated and kept by every
// run, and only the Google calendar sign-in needs them. This is all the two share.
#pragma once

#include <QCryptographicHash>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "platform/google/GoogleApi.h"

struct OAuthClient {
    QString clientId;
    QString clientSecret; // an installed program's "secret" is not secret, but Google asks for it
};

enum class OAuthOutcome { Granted, Failed, Interrupted, TimedOut };

// What the token endpoint answered a form posted to it.
struct OAuthTokenReply {
    bool completed = false; // the transfer completed (whatever the status)
    long status = 0;
    QByteArray contentType;
    QByteArray body;
    QString error;          // why the transfer did not complete
    bool tooLarge = false;  // the reply passed its bound and was refused
};

struct OAuthFlowRequest {
    GoogleEndpoints endpoints;
    OAuthClient client;
    QStringList scopes;
    QString refreshToken; // the refresh grant when set, else the browser flow
    int timeoutMs = 0;
    std::function<void(const QUrl&)> launchBrowser;
    // Posts a form to the token endpoint and waits for its answer: the
    // program's HTTP client (libcurl: https only, no redirect followed, the
    // header lines and the body bounded), never Qt's network access.
    std::function<OAuthTokenReply(const QUrl&, const QByteArray& form)> postForm;
};

// The most a token reply may hold.
constexpr qint64 kMaxOAuthTokenReplyBytes = 64 * 1024;

struct OAuthFlowResult {
    OAuthOutcome outcome = OAuthOutcome::Failed;
    QString accessToken;
    QString refreshToken;
    QDateTime expiry;
    QString error;
};

// One flow at a time; run() waits in a local event loop, interrupt() (from a
// window's Break inside that loop) ends it.
class OAuthFlowRunner {
public:
    virtual ~OAuthFlowRunner() = default;
    virtual OAuthFlowResult run(const OAuthFlowRequest& request) = 0;
    virtual void interrupt() = 0;
};

// The module's entry: a new flow, owned by the caller.
using MakeOAuthFlow = OAuthFlowRunner* (*)();
constexpr const char* kOAuthFlowEntry = "tolvarin_oauth_flow";

// The PKCE challenge (S256) of a verifier, base64url without padding.
inline QByteArray oauthPkceChallenge(const QByteArray& verifier) {
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}
