// The one HTTP (and FTP) client of the program, a thin layer over libcurl.
//
// Every call has a time-out; TLS certificate and host checks are always on.
// Request and response headers and bodies are never logged: they may carry
// tokens or passwords. A failure is logged with the address's host and path only.
//
// perform() blocks the calling thread and may run on any thread.
// performResponsive() is for the GUI thread: the request runs on a worker thread
// while the window keeps painting (see ResponsiveWait.h).
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

struct HttpRequest {
    QUrl url;
    // When set, the address exactly as it goes out (already percent-encoded;
    // QUrl would decode the codes of plain characters); `url` still names the
    // host and path for log lines.
    QByteArray encodedUrl;
    // "GET", "POST", "PUT", "HEAD" or any other method text.
    QByteArray method = "GET";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray userAgent;
    // The whole transfer, and the connection alone.
    int timeoutMs = 30000;
    int connectTimeoutMs = 10000;
    bool followRedirects = false;
    // Only https is spoken (a request for another scheme fails before any
    // connection, and a redirect is never followed to one): for requests
    // that carry a token or a secret.
    bool httpsOnly = false;
    // A PEM file of the certificates to trust for this call instead of the
    // system's; empty: the system's. Checks stay on either way.
    QString caFile;
    // The most the reply's body may hold, in bytes. A reply that announces
    // more, or whose bytes pass it while they arrive, is refused at once
    // (tooLarge), never kept whole first. Each service sets its own.
    qint64 maxBodyBytes = kDefaultMaxBody;
    static constexpr qint64 kDefaultMaxBody = 4 * 1024 * 1024;
    // The most the reply's header lines may hold together.
    static constexpr qint64 kMaxHeaderBytes = 256 * 1024;
};

struct HttpResponse {
    // The transfer completed (whatever the HTTP status).
    bool completed = false;
    // The HTTP status of the last response, 0 when none arrived.
    long status = 0;
    // The raw header lines of the last response, CR LF separated.
    QByteArray headerText;
    QByteArray body;
    // libcurl's result code and its text; 0 and empty on success.
    int curlCode = 0;
    QString error;
    bool timedOut = false;
    // The reply (body or headers) passed its bound and was refused; the body
    // holds nothing then.
    bool tooLarge = false;

    // A 2xx status over a completed transfer.
    bool ok() const { return completed && status >= 200 && status < 300; }
    // The value of the first header of that name (name compared without case), trimmed.
    QByteArray header(const QByteArray& name) const;
};

class CurlHandle;

class HttpClient {
public:
    static HttpResponse perform(const HttpRequest& request);
    // The same on a handle the caller keeps: its open connection to the same
    // server is used again by the next request.
    static HttpResponse perform(CurlHandle& handle, const HttpRequest& request);
    static HttpResponse performResponsive(const HttpRequest& request);

    // Address for log lines: scheme, host, port and path, never the query or user info.
    static QString addressForLog(const QUrl& url);
};

// Loads libcurl and runs its global set-up, once per process, before the first
// handle on any thread (CurlLibrary.h).
void ensureCurlInitialised();
