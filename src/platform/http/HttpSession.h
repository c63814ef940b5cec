// The HTTP client object of the program's internet calls (`CHTTP`): one kept
// libcurl handle per object, so calls to the same server reuse the open
// connection, and GETDOCUMENTBYGETORPOST to send a request with any verb, a
// body and the caller's header block.
//
// Certificate and host checks stay on; nothing of a header or body is logged.
// Failures answer an empty text and leave their reason in lastResponse():
// an HTTP error status (4xx, 5xx) is a failure with its code, never an answer.
// A call from the GUI thread waits in a local event loop (windows keep painting).
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "platform/http/HttpClient.h"

class CurlHandle;

// The connection flag of the secure (https) form of a call.
inline constexpr int INTERNET_FLAG_SECURE = 0x00800000;

class CHTTP {
public:
    CHTTP();
    // A client that names itself to servers with `agent` (the User-Agent).
    explicit CHTTP(const QString& agent);
    ~CHTTP();
    CHTTP(const CHTTP&) = delete;
    CHTTP& operator=(const CHTTP&) = delete;

    // Log-in sent with every request to the current server (basic
    // authentication); empty: none.
    QString userName;
    QString password;
    // The port of calls that name none and are not secure (80 until set).
    quint16 port() const { return m_port; }
    void setPort(quint16 port) { m_port = port; }
    QString remoteHost() const { return m_remoteHost; }
    QString agent() const { return m_agent; }

    int timeoutMs = 30000;
    int connectTimeoutMs = 10000;

    // Sends `method` (default "GET") for `document` (path and query) on
    // `server`, with `data` as the body and `header` as the request's header
    // lines (each ended by CR LF, the block by an empty line). An empty header
    // block gives "Accept: */*", and for "POST" also the form content type.
    // A port given is used as it is; without one a secure call goes to 443
    // and any other to port(). Answers the response body; empty on failure.
    QString GETDOCUMENTBYGETORPOST(const QString& server, const QString& document = {},
                                   const QByteArray& data = {}, const QString& header = {},
                                   const QString& method = QStringLiteral("GET"),
                                   std::optional<int> port = std::nullopt, int flags = 0);

    // The last call's outcome: HTTP status, libcurl code and text, time-out.
    const HttpResponse& lastResponse() const { return m_last; }
    // True when the last call answered a 2xx status.
    bool lastSucceeded() const { return m_last.ok(); }
    // How many connections this object has opened so far.
    int connectionsOpened() const { return m_connections; }

    // The header lines of a header block; nothing when a line is not
    // "Name: value" (the block is refused).
    static std::optional<QList<QPair<QByteArray, QByteArray>>> parseHeaderBlock(
        const QString& block);

private:
    std::unique_ptr<CurlHandle> m_handle;
    QString m_remoteHost;
    QString m_agent;
    quint16 m_port = 80;
    HttpResponse m_last;
    int m_connections = 0;
};
