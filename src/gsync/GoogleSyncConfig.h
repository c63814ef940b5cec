// Where this installation reaches Google and as which program: the OAuth
// client registered for the installation (settings "GoogleClientId" and
// "GoogleClientSecret"; no client is built into the program) and, for a
// practice that must reach other addresses (or a test server), the service
// addresses and the certificates to trust ("GoogleAuthUrl", "GoogleTokenUrl",
// "GoogleUserInfoUrl", "GoogleCalendarUrl", "GoogleDriveUrl", "GoogleCaFile").
// Empty values keep Google's own addresses and the system's certificates.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/google/GoogleApi.h"
#include "platform/google/GoogleOAuth.h"

namespace googlesync {

GoogleEndpoints endpoints();
OAuthClient oauthClient();
// Every address setting that is set names an https address: the tokens and
// the client's secret travel over nothing else. False, with the message that
// names the first setting that does not (Greek first), otherwise.
bool endpointsSecure(QString* message);

// The scopes of an authorization: the identity's e-mail always (the account is
// verified by it); the calendar's events for scope id 1, Drive files the
// program made for 2, both for 0.
QStringList scopesFor(int scopeId);

// The services can be tried: the connectivity check when one is set up
// ("InternetCheckAddress"), otherwise yes (each call reports its own failure).
bool internetReachable();

} // namespace googlesync
