#include "platform/google/GoogleOAuth.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>
#include <QOAuthOobReplyHandler>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

namespace {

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
        return QNetworkAccessManager::createRequest(operation, request, data);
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

// The provider's words of a refused token request.
QString tokenErrorText(QNetworkReply* reply) {
    const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object();
    const QString error = json.value(QStringLiteral("error")).toString();
    const QString description = json.value(QStringLiteral("error_description")).toString();
    if (!error.isEmpty())
        return description.isEmpty() ? error : error + QStringLiteral(": ") + description;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status ? QStringLiteral("HTTP %1").arg(status) : reply->errorString();
}

} // namespace

GoogleOAuth::GoogleOAuth(GoogleEndpoints endpoints, OAuthClient client, QStringList scopes,
                         QObject* parent)
    : QObject(parent), m_endpoints(std::move(endpoints)), m_client(std::move(client)),
      m_scopes(std::move(scopes)) {}

GoogleOAuth::~GoogleOAuth() = default;

QByteArray GoogleOAuth::pkceChallenge(const QByteArray& verifier) {
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QNetworkAccessManager* GoogleOAuth::makeNetworkManager() {
    return new OAuthNetworkManager(m_endpoints.caFile, m_endpoints.timeoutMs, nullptr);
}

void GoogleOAuth::finish(Outcome outcome, const QString& error) {
    if (!m_loop)
        return;
    m_outcome = outcome;
    m_error = error;
    m_loop->quit();
}

void GoogleOAuth::interrupt() {
    finish(Outcome::Interrupted, QStringLiteral("interrupted"));
}

GoogleOAuth::Outcome GoogleOAuth::authorize(const QString& refreshToken, int timeoutMs) {
    m_accessToken.clear();
    m_refreshToken.clear();
    m_expiry = QDateTime();
    m_error.clear();
    m_outcome = Outcome::Failed;
    if (m_loop)
        return Outcome::Failed; // one authorization at a time

    std::unique_ptr<QNetworkAccessManager> manager(makeNetworkManager());
    QOAuth2AuthorizationCodeFlow flow(manager.get());
    flow.setAuthorizationUrl(m_endpoints.authorizationUrl);
    flow.setAccessTokenUrl(m_endpoints.tokenUrl);
    flow.setClientIdentifier(m_client.clientId);
    flow.setClientIdentifierSharedKey(m_client.clientSecret);
    flow.setScope(m_scopes.join(QLatin1Char(' ')));
    flow.setState(QString::fromLatin1(randomUnreserved(32)));

    const QByteArray verifier = randomUnreserved(64);
    const QByteArray challenge = pkceChallenge(verifier);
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
    connect(manager.get(), &QNetworkAccessManager::finished, this, [this](QNetworkReply* reply) {
        if (reply->error() != QNetworkReply::NoError)
            finish(Outcome::Failed, tokenErrorText(reply));
    });
    connect(&flow, &QAbstractOAuth::granted, this, [this, &flow] {
        m_accessToken = flow.token();
        m_refreshToken = flow.refreshToken();
        m_expiry = flow.expirationAt();
        finish(m_accessToken.isEmpty() ? Outcome::Failed : Outcome::Granted);
    });
    // The provider's refusal arrives at the redirect (the user said no).
    connect(&flow, &QAbstractOAuth2::error, this,
            [this](const QString& error, const QString& description, const QUrl&) {
                finish(Outcome::Failed,
                       description.isEmpty() ? error : error + QStringLiteral(": ") + description);
            });
    connect(&flow, &QAbstractOAuth::authorizeWithBrowser, this, &GoogleOAuth::launchBrowser);
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, this,
            [this] { finish(Outcome::TimedOut, QStringLiteral("no answer in time")); });
    limit.start(timeoutMs);

    if (!refreshToken.isEmpty()) {
        flow.setReplyHandler(new QOAuthOobReplyHandler(&flow));
        flow.setRefreshToken(refreshToken);
        QTimer::singleShot(0, &flow, &QOAuth2AuthorizationCodeFlow::refreshAccessToken);
    } else {
        auto* handler = new QOAuthHttpServerReplyHandler(QHostAddress::LocalHost, 0, &flow);
        if (!handler->isListening()) {
            m_loop = nullptr;
            m_error = QStringLiteral("no loopback port for the redirect");
            return Outcome::Failed;
        }
        handler->setCallbackText(QStringLiteral(
            "Tolvarin: the authorization reached the program. This page can be closed."));
        flow.setReplyHandler(handler);
        QTimer::singleShot(0, &flow, &QOAuth2AuthorizationCodeFlow::grant);
    }
    loop.exec();
    m_loop = nullptr;
    disconnect(manager.get(), nullptr, this, nullptr);
    disconnect(&flow, nullptr, this, nullptr);
    if (m_outcome != Outcome::Granted) {
        m_accessToken.clear();
        m_refreshToken.clear();
        m_expiry = QDateTime();
    }
    return m_outcome;
}

bool GoogleOAuth::signedInEmail(const GoogleEndpoints& endpoints, const QString& accessToken,
                                QString* email, QString* error) {
    email->clear();
    const GoogleReply reply = googleapi::call(endpoints, "GET", endpoints.userInfoUrl, accessToken);
    if (!reply.ok) {
        if (error)
            *error = reply.error;
        return false;
    }
    const QJsonValue verified = reply.json.value(QStringLiteral("email_verified"));
    if (!(verified.isBool() ? verified.toBool() : verified.toString() == QLatin1String("true"))) {
        if (error)
            *error = QStringLiteral("the provider has not verified the e-mail");
        return false;
    }
    *email = reply.json.value(QStringLiteral("email")).toString();
    return !email->isEmpty();
}
