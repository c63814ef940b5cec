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

struct OAuthFlowRequest {
    GoogleEndpoints endpoints;
    OAuthClient client;
    QStringList scopes;
    QString refreshToken; // the refresh grant when set, else the browser flow
    int timeoutMs = 0;
    std::function<void(const QUrl&)> launchBrowser;
};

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
