// What every call to Google's REST services shares: where the services are,
// which certificates to trust, and one JSON request with a bearer token.
//
// A call never logs or returns its request: the token travels only in the
// Authorization header. A failure answers the HTTP status and Google's own
// words (the "error.message" of the reply), or libcurl's for a transfer that
// did not complete. Calls from the GUI thread wait in a local event loop
// (windows keep painting).
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

struct GoogleEndpoints {
    QUrl authorizationUrl{QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth")};
    QUrl tokenUrl{QStringLiteral("https://oauth2.googleapis.com/token")};
    QUrl userInfoUrl{QStringLiteral("https://openidconnect.googleapis.com/v1/userinfo")};
    QUrl calendarApi{QStringLiteral("https://www.googleapis.com/calendar/v3")};
    QUrl driveApi{QStringLiteral("https://www.googleapis.com/drive/v3")};
    // A PEM file of the certificates trusted instead of the system's (a test
    // server's); empty: the system's. Certificate and host checks stay on.
    QString caFile;
    int timeoutMs = 30000;
    // The most one reply may hold (a calendar page of 2,500 events is a few
    // megabytes); a longer one is refused as it arrives.
    qint64 maxReplyBytes = 32 * 1024 * 1024;
    // The most pages one listing may take.
    int maxListPages = 400;
};

struct GoogleReply {
    // A 2xx answer whose body (when any) is a JSON object.
    bool ok = false;
    // The HTTP status; 0 when no answer arrived.
    long status = 0;
    QJsonObject json;
    // Google's words for a refused call, or the transfer's; empty when ok.
    QString error;
};

namespace googleapi {

// The page tokens of one paged listing: a listing ends when a token comes
// again (a service going round in circles) or the pages pass their bound.
class PageTrail {
public:
    explicit PageTrail(int maxPages) : m_maxPages(maxPages) {}
    // Takes the token of the next page; false, with the reason, when the
    // listing must stop there.
    bool follow(const QString& token, QString* why);
    void reset();

private:
    int m_maxPages;
    int m_pages = 0;
    QSet<QString> m_seen;
};

// Sends `method` to `url` (query included) with the bearer token and, when
// `body` is not empty, the JSON body.
GoogleReply call(const GoogleEndpoints& endpoints, const QByteArray& method, const QUrl& url,
                 const QString& accessToken, const QJsonObject& body = {});
// A failed reply of the program's own making (no answer is taken), with the reason.
GoogleReply refused(const QString& why);
// The address of a service path with its query: base + "/" + the encoded segments.
QUrl address(const QUrl& base, const QStringList& segments, const QUrlQuery& query = {});

} // namespace googleapi
