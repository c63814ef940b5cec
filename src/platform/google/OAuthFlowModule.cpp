// The OAuth 2.0 flow over Qt Network Authorization, built as a module of its
// own (tolvarin_oauth.so) that GoogleOAuth loads with the first sign-in
// (OAuthFlow.h): the authorization-code flow in the system browser with a
// loopback redirect on 127.0.0.1 that takes only callbacks with the sign-in's
// state (errors included), PKCE (S256), and the refresh-token grant. Nothing here logs a token, a code or a secret.
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>
#include <QOAuthOobReplyHandler>
#include <QPointer>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <memory>

#include "platform/google/OAuthFlow.h"
#include "platform/system/LoadedLibrary.h"

namespace {

// The most a token reply may hold.
constexpr qint64 kMaxTokenReplyBytes = 64 * 1024;

// The token requests go through Qt's network access; this manager trusts what
// the endpoints name (a test server's certificate) in place of the system's
// certificates, keeps the checks on, and bounds every transfer.
class OAuthNetworkManager : public QNetworkAccessManager {
public:
    OAuthNetworkManager(const QString& caFile, int timeoutMs, QObject* parent)
        : QNetworkAccessManager(parent), m_timeoutMs(timeoutMs) {
        if (!caFile.isEmpty())
            m_trusted = QSslCertificate::fromPath(caFile, QSsl::Pem);
        m_trustOnly = !caFile.isEmpty();
    }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& original,
                                 QIODevice* data) override {
        QNetworkRequest request(original);
        if (m_trustOnly) {
            QSslConfiguration config = request.sslConfiguration();
            config.setCaCertificates(m_trusted);
            request.setSslConfiguration(config);
        }
        request.setTransferTimeout(m_timeoutMs);
        QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, data);
        // A token reply is a few kilobytes: one past its bound ends as it arrives.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
            if (received > kMaxTokenReplyBytes || total > kMaxTokenReplyBytes) {
                reply->setProperty("tooLarge", true);
                reply->abort();
            }
        });
        return reply;
    }

private:
    QList<QSslCertificate> m_trusted;
    bool m_trustOnly = false;
    int m_timeoutMs;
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

// The loopback redirect, passing on only the callbacks that carry the state of
// this sign-in. While the sign-in waits, any program of this computer may call
// the loopback address; without the state a call is not the provider's answer
// to this sign-in, errors included, so it ends nothing and nothing of it is
// shown.
class StateCheckingReplyHandler : public BoundedReplyHandler {
public:
    StateCheckingReplyHandler(QString state, QObject* parent)
        : BoundedReplyHandler(parent), m_state(std::move(state)),
          m_server(new QOAuthHttpServerReplyHandler(QHostAddress::LocalHost, 0, this)) {
        m_server->setCallbackText(QStringLiteral(
            "Tolvarin: the authorization reached the program. This page can be closed."));
        QObject::connect(m_server, &QAbstractOAuthReplyHandler::callbackReceived, this,
                         [this](const QVariantMap& values) {
                             const QString state = QUrl::fromPercentEncoding(
                                 values.value(QStringLiteral("state")).toByteArray());
                             if (!m_state.isEmpty() && state == m_state)
                                 Q_EMIT callbackReceived(values);
                         });
    }
    bool isListening() const { return m_server->isListening(); }
    QString callback() const override { return m_server->callback(); }

private:
    QString m_state;
    QOAuthHttpServerReplyHandler* m_server;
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

    std::unique_ptr<QNetworkAccessManager> manager(
        new OAuthNetworkManager(request.endpoints.caFile, request.endpoints.timeoutMs, nullptr));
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
        auto* handler = new StateCheckingReplyHandler(state, &flow);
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
