// What every call to Google's REST services shares: where the services are,
// which certificates to trust, and one JSON request with a bearer token.
//
// A call never logs or returns its request: the token travels only in the
// Authorization header, and only over https (a call to any other address is
// refused before anything is sent). A failure answers the HTTP status and Google's own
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

#include "platform/http/HttpClient.h"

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
    // The most pages one listing may take, and the most its pages may hold
    // together: bytes of the replies and entries (events, calendars, files).
    // A calendar of 200,000 events of about 600 bytes each is some 120 MiB.
    int maxListPages = 400;
    qint64 maxListBytes = 128 * 1024 * 1024;
    qint64 maxListEntries = 200000;
};

struct GoogleReply {
    // A 2xx answer whose body (when any) is a JSON object.
    bool ok = false;
    // The HTTP status; 0 when no answer arrived.
    long status = 0;
    QJsonObject json;
    // Google's words for a refused call, or the transfer's; empty when ok.
    QString error;
    // The bytes of the reply's body.
    qint64 bytes = 0;
};

namespace googleapi {

// The pages of one paged listing: a listing ends when a token comes again (a
// service going round in circles), when the pages pass their bound, or when
// what they hold together passes the bounds of bytes or entries.
class PageTrail {
public:
    explicit PageTrail(const GoogleEndpoints& endpoints)
        : m_maxPages(endpoints.maxListPages), m_maxBytes(endpoints.maxListBytes),
          m_maxEntries(endpoints.maxListEntries) {}
    // Counts a page that arrived; false, with the reason, when the listing
    // holds more than its bounds allow (what it read is then dropped).
    bool take(const GoogleReply& page, qint64 entries, QString* why);
    // Takes the token of the next page; false, with the reason, when the
    // listing must stop there.
    bool follow(const QString& token, QString* why);
    void reset();

private:
    int m_maxPages;
    qint64 m_maxBytes;
    qint64 m_maxEntries;
    int m_pages = 0;
    qint64 m_bytes = 0;
    qint64 m_entries = 0;
    QSet<QString> m_seen;
};

// Sends `method` to `url` (query included) with the bearer token and, when
// `body` is not empty, the JSON body.
GoogleReply call(const GoogleEndpoints& endpoints, const QByteArray& method, const QUrl& url,
                 const QString& accessToken, const QJsonObject& body = {});
// The same with a body of any content type and further header lines; `raw`,
// when given, takes the answer as it came (its header lines and body, within
// the reply's bound).
GoogleReply call(const GoogleEndpoints& endpoints, const QByteArray& method, const QUrl& url,
                 const QString& accessToken, const QByteArray& body, const QByteArray& contentType,
                 HttpResponse* raw = nullptr, const QList<QPair<QByteArray, QByteArray>>& headers = {});
// A failed reply of the program's own making (no answer is taken), with the reason.
GoogleReply refused(const QString& why);
// The address of a service path with its query: base + "/" + the encoded segments.
QUrl address(const QUrl& base, const QStringList& segments, const QUrlQuery& query = {});

} // namespace googleapi
