// The OAuth 2.0 flow over Qt Network Authorization, built as a module of its
// own (tolvarin_oauth.so) that GoogleOAuth loads with the first sign-in
// (OAuthFlow.h): the authorization-code flow in the system browser with a
// bounded loopback redirect on 127.0.0.1 that takes only callbacks with the
// sign-in's state (errors included), PKCE (S256), and the refresh-token
// grant. The token requests go out through the program's HTTP client
// (libcurl), never Qt's network access. Nothing here logs a token, a code or
// a secret.
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthOobReplyHandler>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <cstring>
#include <memory>

#include "platform/google/OAuthFlow.h"
#include "platform/system/LoadedLibrary.h"

namespace {

constexpr qint64 kMaxTokenReplyBytes = kMaxOAuthTokenReplyBytes;

// The answer of the token endpoint as the flow reads a reply: made whole by
// the program's HTTP client (OAuthFlowRequest::postForm) before the flow
// sees it, delivered from the event loop as a finished transfer is.
class TokenReply : public QNetworkReply {
public:
    TokenReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
               const OAuthTokenReply& answer, QObject* parent)
        : QNetworkReply(parent), m_body(answer.body) {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        if (answer.status)
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, int(answer.status));
        if (!answer.contentType.isEmpty())
            setHeader(QNetworkRequest::ContentTypeHeader, QString::fromLatin1(answer.contentType));
        if (answer.tooLarge)
            setProperty("tooLarge", true);
        open(QIODevice::ReadOnly);
        if (!answer.completed)
            setError(QNetworkReply::UnknownNetworkError, answer.error);
        else if (answer.status < 200 || answer.status >= 300)
            setError(answer.status == 401 ? QNetworkReply::AuthenticationRequiredError
                                          : QNetworkReply::ProtocolInvalidOperationError,
                     QStringLiteral("HTTP %1").arg(answer.status));
        setFinished(true);
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (error() != QNetworkReply::NoError)
                    Q_EMIT errorOccurred(error());
                Q_EMIT metaDataChanged();
                if (!m_body.isEmpty())
                    Q_EMIT readyRead();
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    }
    void abort() override {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_body.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 count = qMin(maxSize, qint64(m_body.size()) - m_read);
        if (count <= 0)
            return -1;
        memcpy(data, m_body.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

// The flow's token requests (the code grant, the refresh grant) leave
// through the program's HTTP client, not Qt's network access: libcurl with
// https alone, no redirect followed (a 307 to another host would carry the
// form, and the refresh token in it, there), header lines and body bounded.
// Nothing else is sent from here.
class TokenPostManager : public QNetworkAccessManager {
public:
    TokenPostManager(std::function<OAuthTokenReply(const QUrl&, const QByteArray&)> post, QObject* parent)
        : QNetworkAccessManager(parent), m_post(std::move(post)) {}

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override {
        OAuthTokenReply answer;
        if (operation != PostOperation || !m_post)
            answer.error = QStringLiteral("only the token request is sent");
        else
            answer = m_post(request.url(), data ? data->readAll() : QByteArray());
        return new TokenReply(operation, request, answer, this);
    }

private:
    std::function<OAuthTokenReply(const QUrl&, const QByteArray&)> m_post;
};

// Letters, digits and the unreserved marks of RFC 7636, from the system's
// cryptographic generator.
QByteArray randomUnreserved(int length) {
    static const char characters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    QByteArray text(length, Qt::Uninitialized);
    for (char& c : text)
        c = characters[QRandomGenerator::system()->bounded(int(sizeof(characters) - 1))];
    return text;
}

// The token replies read as by the stock handler, but for one past its bound,
// which is marked and read no further (the flow then fails with it).
class BoundedReplyHandler : public QOAuthOobReplyHandler {
public:
    using QOAuthOobReplyHandler::QOAuthOobReplyHandler;

protected:
    void networkReplyFinished(QNetworkReply* reply) override {
        if (reply->property("tooLarge").toBool() || reply->bytesAvailable() > kMaxTokenReplyBytes) {
            reply->setProperty("tooLarge", true);
            return;
        }
        QOAuthOobReplyHandler::networkReplyFinished(reply);
    }
};

// The loopback redirect, a listener of our own on 127.0.0.1, passing on only
// the callbacks that carry the state of this sign-in. While the sign-in
// waits, any program of this computer may call the loopback address: without
// the state a call is not the provider's answer to this sign-in, errors
// included, so it ends nothing and nothing of it is shown. Each connection
// may send one request line and its header lines, within their bounds and
// its time; it is then answered and closed, whatever it sent, so no caller
// can make the program keep more than the bounds (the socket's own buffer is
// bounded too) or hold a connection open.
class LoopbackReplyHandler : public BoundedReplyHandler {
public:
    static constexpr qint64 kMaxRequestLine = 8 * 1024;
    static constexpr qint64 kMaxHeaderBytes = 32 * 1024;
    static constexpr int kMaxConnections = 16;
    static constexpr int kConnectionMs = 20000;

    LoopbackReplyHandler(QString state, QObject* parent) : BoundedReplyHandler(parent), m_state(std::move(state)) {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    }
    bool isListening() const { return m_server.isListening(); }
    QString callback() const override { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            if (m_open >= kMaxConnections) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            ++m_open;
            QObject::connect(socket, &QObject::destroyed, this, [this] { --m_open; });
            socket->setReadBufferSize(kMaxRequestLine + kMaxHeaderBytes);
            auto* limit = new QTimer(socket);
            limit->setSingleShot(true);
            QObject::connect(limit, &QTimer::timeout, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
            limit->start(kConnectionMs);
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] { read(socket, *request); });
        }
    }

    void read(QTcpSocket* socket, QByteArray& request) {
        if (socket->property("answered").toBool()) {
            socket->skip(socket->bytesAvailable());
            return;
        }
        request += socket->read(kMaxRequestLine + kMaxHeaderBytes - request.size());
        const qsizetype lineEnd = request.indexOf("\r\n");
        if (lineEnd < 0 ? request.size() > kMaxRequestLine : lineEnd > kMaxRequestLine)
            return answer(socket, "414 URI Too Long", {});
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end < 0) {
            if (request.size() >= kMaxRequestLine + kMaxHeaderBytes)
                answer(socket, "431 Request Header Fields Too Large", {});
            return;
        }
        const QList<QByteArray> line = request.left(lineEnd).split(' ');
        if (line.size() != 3 || line[0] != "GET" || !line[2].startsWith("HTTP/"))
            return answer(socket, "400 Bad Request", {});
        // The values as the stock handler passes them on: the query's items,
        // percent-encoded where the address keeps them so.
        const QUrl target = QUrl::fromEncoded(line[1]);
        QVariantMap values;
        const auto items = QUrlQuery(target.query()).queryItems();
        for (const auto& [key, value] : items)
            values.insert(key, value);
        const QString state = QUrl::fromPercentEncoding(values.value(QStringLiteral("state")).toByteArray());
        if (m_state.isEmpty() || state != m_state)
            return answer(socket, "404 Not Found", {});
        answer(socket, "200 OK", "Tolvarin: the authorization reached the program. This page can be closed.");
        // Passed on from the event loop, once this connection is done with.
        QMetaObject::invokeMethod(this, [this, values] { Q_EMIT callbackReceived(values); }, Qt::QueuedConnection);
    }

    static void answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& text) {
        socket->setProperty("answered", true);
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                      QByteArray::number(text.size()) + "\r\nConnection: close\r\n\r\n" + text);
        socket->disconnectFromHost();
    }

    QString m_state;
    QTcpServer m_server;
    int m_open = 0;
};

// The provider's words of a refused token request.
QString tokenErrorText(QNetworkReply* reply) {
    if (reply->property("tooLarge").toBool())
        return QStringLiteral("the token reply is larger than %1 bytes").arg(kMaxTokenReplyBytes);
    const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object();
    const QString error = json.value(QStringLiteral("error")).toString();
    const QString description = json.value(QStringLiteral("error_description")).toString();
    if (!error.isEmpty())
        return description.isEmpty() ? error : error + QStringLiteral(": ") + description;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status ? QStringLiteral("HTTP %1").arg(status) : reply->errorString();
}


class QtOAuthFlow : public OAuthFlowRunner {
public:
    OAuthFlowResult run(const OAuthFlowRequest& request) override {
    m_result = OAuthFlowResult();
    if (m_loop)
        return m_result; // one authorization at a time

    std::unique_ptr<QNetworkAccessManager> manager(new TokenPostManager(request.postForm, nullptr));
    QOAuth2AuthorizationCodeFlow flow(manager.get());
    flow.setAuthorizationUrl(request.endpoints.authorizationUrl);
    flow.setAccessTokenUrl(request.endpoints.tokenUrl);
    flow.setClientIdentifier(request.client.clientId);
    flow.setClientIdentifierSharedKey(request.client.clientSecret);
    flow.setScope(request.scopes.join(QLatin1Char(' ')));
    const QString state = QString::fromLatin1(randomUnreserved(32));
    flow.setState(state);

    const QByteArray verifier = randomUnreserved(64);
    const QByteArray challenge = oauthPkceChallenge(verifier);
    flow.setModifyParametersFunction(
        [verifier, challenge](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant>* parameters) {
            switch (stage) {
            case QAbstractOAuth::Stage::RequestingAuthorization:
                parameters->insert(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
                parameters->insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
                // A refresh token for the runs that follow, asked for every time.
                parameters->insert(QStringLiteral("access_type"), QStringLiteral("offline"));
                parameters->insert(QStringLiteral("prompt"), QStringLiteral("consent"));
                break;
            case QAbstractOAuth::Stage::RequestingAccessToken: {
                // The code arrives percent-encoded from the redirect and the
                // flow encodes it again: send it encoded once.
                const QString code = parameters->value(QStringLiteral("code")).toString();
                parameters->replace(QStringLiteral("code"), QUrl::fromPercentEncoding(code.toUtf8()));
                parameters->insert(QStringLiteral("code_verifier"), QString::fromLatin1(verifier));
                break;
            }
            default:
                break;
            }
        });

    QEventLoop loop;
    m_loop = &loop;
    // A refused token request: the flow itself only warns about it.
    QObject::connect(manager.get(), &QNetworkAccessManager::finished, &loop, [this](QNetworkReply* reply) {
        if (reply->error() != QNetworkReply::NoError || reply->property("tooLarge").toBool())
            finish(OAuthOutcome::Failed, tokenErrorText(reply));
    });
    QObject::connect(&flow, &QAbstractOAuth::granted, &loop, [this, &flow] {
        m_result.accessToken = flow.token();
        m_result.refreshToken = flow.refreshToken();
        m_result.expiry = flow.expirationAt();
        finish(m_result.accessToken.isEmpty() ? OAuthOutcome::Failed : OAuthOutcome::Granted);
    });
    // The provider's refusal arrives at the redirect (the user said no).
    QObject::connect(&flow, &QAbstractOAuth2::error, &loop,
                     [this](const QString& error, const QString& description, const QUrl&) {
                         finish(OAuthOutcome::Failed,
                                description.isEmpty() ? error : error + QStringLiteral(": ") + description);
                     });
    QObject::connect(&flow, &QAbstractOAuth::authorizeWithBrowser, &loop, [&request](const QUrl& url) {
        if (request.launchBrowser)
            request.launchBrowser(url);
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop,
                     [this] { finish(OAuthOutcome::TimedOut, QStringLiteral("no answer in time")); });
    limit.start(request.timeoutMs);

    if (!request.refreshToken.isEmpty()) {
        flow.setReplyHandler(new BoundedReplyHandler(&flow));
        flow.setRefreshToken(request.refreshToken);
        QTimer::singleShot(0, &flow, &QOAuth2AuthorizationCodeFlow::refreshAccessToken);
    } else {
        auto* handler = new LoopbackReplyHandler(state, &flow);
        if (!handler->isListening()) {
            m_loop = nullptr;
            m_result.error = QStringLiteral("no loopback port for the redirect");
            return m_result;
        }
        flow.setReplyHandler(handler);
        QTimer::singleShot(0, &flow, &QOAuth2AuthorizationCodeFlow::grant);
    }
    loop.exec();
    m_loop = nullptr;
    QObject::disconnect(manager.get(), nullptr, &loop, nullptr);
    QObject::disconnect(&flow, nullptr, &loop, nullptr);
    if (m_result.outcome != OAuthOutcome::Granted) {
        m_result.accessToken.clear();
        m_result.refreshToken.clear();
        m_result.expiry = QDateTime();
    }
    return m_result;
}

    void interrupt() override { finish(OAuthOutcome::Interrupted, QStringLiteral("interrupted")); }

private:
    void finish(OAuthOutcome outcome, const QString& error = QString()) {
        if (!m_loop)
            return;
        m_result.outcome = outcome;
        m_result.error = error;
        m_loop->quit();
    }

    QPointer<QEventLoop> m_loop;
    OAuthFlowResult m_result;
};

} // namespace

LOADED_MODULE_ENTRY OAuthFlowRunner* tolvarin_oauth_flow() {
    return new QtOAuthFlow;
}
