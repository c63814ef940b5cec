/*
 * Sends an HTTP request and answers its body as text. GETDOCUMENTBYGETORPOST checks host, port and
 * path, turns the header block into name and value pairs through parseHeaderBlock, and runs the
 * request with runWithResponsiveWait. The libcurl handle stays in m_handle between calls and is
 * replaced only when the host changes. Each call overwrites m_last, which is what tells a failed
 * call apart from an empty body.
 */
#include "platform/http/HttpSession.h"

#include <QRegularExpression>
#include <algorithm>
#include <QUrl>

#include "platform/http/CurlHandle.h"
#include "platform/http/ResponsiveWait.h"

CHTTP::CHTTP() = default;
CHTTP::CHTTP(const QString& agent) : m_agent(agent) {}
CHTTP::~CHTTP() = default;

// Splits at line ends and skips blank lines, so the empty line that ends a block adds no pair. One
// bad line refuses the whole block. "X-Id: 7\r\n\r\n" gives the single pair "X-Id" and "7".
std::optional<QList<QPair<QByteArray, QByteArray>>> CHTTP::parseHeaderBlock(
    const QString& block) {
    static const QRegularExpression token(QStringLiteral("^[!#$%&'*+.^_`|~0-9A-Za-z-]+$"));
    QList<QPair<QByteArray, QByteArray>> headers;
    const QString normalised = QString(block).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& line : normalised.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        // CR LF is already LF here, so a CR still present is a stray one that could split the
        // header line.
        if (line.contains(QLatin1Char('\r')))
            return std::nullopt;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Refuses both a line without a colon (-1) and one that starts with it (0), which has no
        // name.
        if (colon <= 0)
            return std::nullopt;
        const QString name = line.left(colon).trimmed();
        if (!token.match(name).hasMatch())
            return std::nullopt;
        headers.append({name.toLatin1(), line.mid(colon + 1).trimmed().toUtf8()});
    }
    return headers;
}

QString CHTTP::GETDOCUMENTBYGETORPOST(const QString& server, const QString& document,
                                      const QByteArray& data, const QString& header,
                                      const QString& method, std::optional<int> port, int flags) {
    // Cleared first, so that an early return below does not leave the previous call's outcome in
    // place.
    m_last = HttpResponse();
    const bool secure = (flags & INTERNET_FLAG_SECURE) != 0;
    // An explicit port always wins; a secure call does not change the
    // object's port for the calls that follow.
    const int usePort = port ? *port : (secure ? 443 : m_port);
    const QString verb = method.isEmpty() ? QStringLiteral("GET") : method;

    const QString host = server.trimmed();
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9._-]+$|^\\[[0-9A-Fa-f:.]+\\]$"));
    if (host.isEmpty() || !hostName.match(host).hasMatch() || usePort <= 0 || usePort > 65535) {
        m_last.error = QStringLiteral("invalid server or port");
        return {};
    }
    QString path = document.isEmpty() ? QStringLiteral("/") : document;
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    // The path is put in last, so percent escapes in it, such as %20, are not taken for place
    // markers by a later arg().
    QUrl url(QStringLiteral("%1://%2:%3%4")
                 .arg(secure ? QStringLiteral("https") : QStringLiteral("http"), host)
                 .arg(usePort)
                 .arg(path),
             QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) {
        m_last.error = QStringLiteral("invalid document");
        return {};
    }
    if (!userName.isEmpty()) {
        url.setUserName(userName);
        url.setPassword(password);
    }

    QString block = header;
    if (block.trimmed().isEmpty())
        block = verb == QLatin1String("POST")
                    ? QStringLiteral(
                          "Content-Type: application/x-www-form-urlencoded\r\nAccept: */*\r\n\r\n")
                    : QStringLiteral("Accept: */*\r\n\r\n");
    const auto headers = parseHeaderBlock(block);
    if (!headers) {
        m_last.error = QStringLiteral("the header block was refused");
        return {};
    }

    // Another server: the connections to the previous one are closed with its handle.
    if (!m_handle || host.compare(m_remoteHost, Qt::CaseInsensitive) != 0) {
        m_handle = std::make_unique<CurlHandle>();
        m_remoteHost = host;
    }

    HttpRequest request;
    request.headers = *headers;
    // libcurl would add a form content type to any body; only the block's own is sent.
    const bool typed = std::any_of(request.headers.cbegin(), request.headers.cend(), [](const auto& h) {
        return h.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    });
    if (!typed)
        request.headers.append({"Content-Type", QByteArray()});
    request.url = url;
    request.userAgent = m_agent.toUtf8();
    request.method = verb.toLatin1();
    request.body = data;
    request.timeoutMs = timeoutMs;
    request.connectTimeoutMs = connectTimeoutMs;
    CurlHandle* handle = m_handle.get();
    long opened = 0;
    // The request is copied into the job, while handle and opened are borrowed. That holds because
    // runWithResponsiveWait returns only after the job has ended.
    const std::function<HttpResponse()> job = [handle, request, &opened] {
        HttpResponse response = HttpClient::perform(*handle, request);
        curlapi::easy_getinfo(handle->get(), CURLINFO_NUM_CONNECTS, &opened);
        return response;
    };
    m_last = runWithResponsiveWait<HttpResponse>(job);
    // CURLINFO_NUM_CONNECTS counts the new connections of the last transfer, so a reused
    // connection adds 0.
    m_connections += int(opened);
    if (!m_last.ok())
        return {};
    return QString::fromUtf8(m_last.body);
}
