// What the two older Google clients (the calendar engine's Atom feed path and
// the Drive class) share of the services Google has since ended: the
// account-and-password log-in (ClientLogin) and the calendar's Atom feed.
// Their requests are still built as texts, but nothing is sent to a service
// that no longer answers: the user is told so instead.
#pragma once

#include <QString>

namespace googlesync {

// The old feed's host and the account service's path.
inline const QString kLegacyFeedHost = QStringLiteral("www.google.com");
inline const QString kLegacyLoginPath = QStringLiteral("/accounts/ClientLogin");

// True when the internet is reached; else the common message and false.
bool legacyInternetFound();
// Tells the user the old service this operation needs is gone; always false.
bool legacyServiceGone(const QString& greekService, const QString& englishService);

// What follows the first "AUTH=" (any letter case) of a log-in reply, to its
// end, with the reply's own letters; empty when there is none.
QString authorizationKeyOf(const QString& reply);

} // namespace googlesync
