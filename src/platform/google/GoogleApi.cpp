/*
 * Turns one request to a Google service into one GoogleReply, and keeps the running totals that
 * end a paged listing. The JSON form of call() only picks the body and its content type, then
 * hands over to the byte form, which sends through HttpClient and sorts the outcome. Failures come
 * back as replies with ok false and a reason, so callers test ok first. A listing gives each
 * arrived page to take() and then its next token to follow(); both add to the same PageTrail, so
 * one trail serves one listing until reset().
 */
#include "platform/google/GoogleApi.h"

#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGoogle, "tolvarin.google")

namespace googleapi {

namespace {

// Google's words: {"error": {"message": ...}} of the REST services, or
// {"error": "...", "error_description": "..."} of the token endpoint.
QString errorText(const QJsonObject& json) {
    // A missing "error" is neither object nor string and ends in the empty string, on which call()
    // falls back to the bare HTTP status.
    const QJsonValue error = json.value(QStringLiteral("error"));
    if (error.isObject()) {
        const QString message = error.toObject().value(QStringLiteral("message")).toString();
        if (!message.isEmpty())
            return message;
    }
    if (error.isString()) {
        const QString description = json.value(QStringLiteral("error_description")).toString();
        return description.isEmpty() ? error.toString()
                                     : error.toString() + QStringLiteral(": ") + description;
    }
    return {};
}

} // namespace

bool PageTrail::follow(const QString& token, QString* why) {
    // Counts the page that carried this token, not the one it leads to. With a bound of 400, the
    // 400th page may still arrive, but a token on it is refused; a listing whose 400th page has no
    // token ends normally.
    ++m_pages;
    if (m_seen.contains(token)) {
        *why = QStringLiteral("the service gave a page token twice");
        return false;
    }
    if (m_pages >= m_maxPages) {
        *why = QStringLiteral("the listing passed %1 pages").arg(m_maxPages);
        return false;
    }
    m_seen.insert(token);
    return true;
}

bool PageTrail::take(const GoogleReply& page, qint64 entries, QString* why) {
    // The totals grow before they are compared, and a total equal to its bound passes: with a
    // bound of 200,000 entries, 200,000 are taken and 200,001 refused.
    m_bytes += page.bytes;
    m_entries += entries;
    if (m_bytes > m_maxBytes) {
        *why = QStringLiteral("the listing passed %1 bytes").arg(m_maxBytes);
        return false;
    }
    if (m_entries > m_maxEntries) {
        *why = QStringLiteral("the listing passed %1 entries").arg(m_maxEntries);
        return false;
    }
    return true;
}

GoogleReply refused(const QString& why) {
    GoogleReply reply;
    reply.error = why;
    return reply;
}

void PageTrail::reset() {
    m_pages = 0;
    m_bytes = 0;
    m_entries = 0;
    m_seen.clear();
}

QUrl address(const QUrl& base, const QStringList& segments, const QUrlQuery& query) {
    QByteArray text = base.toEncoded(QUrl::StripTrailingSlash);
    // Each segment is encoded on its own, so a slash or hash inside an id stays part of it:
    // "a/b#c" becomes "a%2Fb%23c" and not a further path level or a fragment.
    for (const QString& segment : segments)
        text += '/' + QUrl::toPercentEncoding(segment);
    // Items are decoded fully and encoded again because QUrlQuery leaves a plus sign as it is,
    // which servers read as a space. The time "10:00+02:00" goes out as "10%3A00%2B02%3A00".
    const auto items = query.queryItems(QUrl::FullyDecoded);
    for (qsizetype i = 0; i < items.size(); ++i)
        text += (i == 0 ? '?' : '&') + QUrl::toPercentEncoding(items[i].first) + '=' +
                QUrl::toPercentEncoding(items[i].second);
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

GoogleReply call(const GoogleEndpoints& endpoints, const QByteArray& method, const QUrl& url,
                 const QString& accessToken, const QJsonObject& body) {
    // An empty object counts as no body: it is not sent as "{}".
    if (!body.isEmpty())
        return call(endpoints, method, url, accessToken, QJsonDocument(body).toJson(QJsonDocument::Compact),
                    "application/json; charset=utf-8");
    // An empty POST still names its (empty) body, as the services expect.
    return call(endpoints, method, url, accessToken, QByteArray(),
                method != "GET" && method != "DELETE" ? QByteArray("application/json; charset=utf-8") : QByteArray());
}

GoogleReply call(const GoogleEndpoints& endpoints, const QByteArray& method, const QUrl& url,
                 const QString& accessToken, const QByteArray& body, const QByteArray& contentType,
                 HttpResponse* raw, const QList<QPair<QByteArray, QByteArray>>& headers) {
    // The token goes over https alone: an address of another scheme (a
    // setting pointing at http) is refused before anything is sent.
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return refused(QStringLiteral("the address is not https: ") + HttpClient::addressForLog(url));
    HttpRequest request;
    request.url = url;
    request.httpsOnly = true;
    request.method = method;
    request.caFile = endpoints.caFile;
    request.timeoutMs = endpoints.timeoutMs;
    request.maxBodyBytes = endpoints.maxReplyBytes;
    request.headers.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
    if (!accessToken.isEmpty())
        request.headers.append(qMakePair(QByteArray("Authorization"), "Bearer " + accessToken.toUtf8()));
    request.body = body;
    if (!contentType.isEmpty())
        request.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    request.headers.append(headers);
    const HttpResponse response = HttpClient::performResponsive(request);
    // Copied before the outcome is sorted, so the caller gets the header lines of a failed or 308
    // answer too. A refused address returns earlier and leaves raw untouched.
    if (raw)
        *raw = response;

    GoogleReply reply;
    reply.status = response.status;
    reply.bytes = response.body.size();
    if (!response.completed) {
        reply.error = response.error;
        return reply;
    }
    QJsonParseError parseError;
    // Parsed before the status is looked at, since refusals carry their reason as JSON too.
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &parseError);
    if (document.isObject())
        reply.json = document.object();
    if (!response.ok()) {
        reply.error = errorText(reply.json);
        if (reply.error.isEmpty())
            reply.error = QStringLiteral("HTTP %1").arg(response.status);
        // An upload session's 308 says how much of the file it holds: no failure.
        if (response.status != 308)
            qCWarning(lcGoogle).noquote() << method << HttpClient::addressForLog(url) << "answered"
                                          << response.status;
        return reply;
    }
    // An empty or blank body passes with an empty json, as a 204 after a DELETE needs. An array or
    // plain text fails even with a good status, so callers may read json as an object.
    if (!response.body.trimmed().isEmpty() && !document.isObject()) {
        reply.error = QStringLiteral("the answer is not JSON: ") + parseError.errorString();
        return reply;
    }
    reply.ok = true;
    return reply;
}

} // namespace googleapi
