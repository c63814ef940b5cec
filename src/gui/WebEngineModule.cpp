// Web pages drawn by Qt WebEngine, a module of its own (tolvarin_web.so beside
// the program) that the first web view loads: the browser engine and the
// libraries it brings stay out of every other run.
#include <QApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QSslCertificate>
#include <QWebEngineCertificateError>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "gui/WebPageView.h"
#include "platform/system/LoadedLibrary.h"

// Qt WebEngine's own set-up, which a program that links it runs before its
// application object; loaded later, the module runs it with the first view.
namespace QtWebEngineCore {
extern void initialize();
}

namespace {

// One profile for every view, kept in memory only: no cookies, cache or
// history reach the disk.
QWebEngineProfile* inMemoryProfile() {
    static QWebEngineProfile* profile = [] {
        auto* made = new QWebEngineProfile(qApp); // no storage name: off the record
        made->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        made->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        return made;
    }();
    return profile;
}

class GuardedPage : public QWebEnginePage {
public:
    GuardedPage(const WebPageRules& rules, QObject* parent)
        : QWebEnginePage(inMemoryProfile(), parent), m_rules(rules) {
        for (const QByteArray& pem : rules.trustedCertificates)
            m_trusted << QSslCertificate::fromData(pem, QSsl::Pem);
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        connect(this, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError& error) {
            QWebEngineCertificateError answer = error;
            const QList<QSslCertificate> chain = answer.certificateChain();
            if (answer.type() == QWebEngineCertificateError::CertificateAuthorityInvalid && !chain.isEmpty() &&
                vouchedFor(chain.first(), answer.url()))
                answer.acceptCertificate();
            else
                answer.rejectCertificate();
        });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!isMainFrame || url == QUrl(QStringLiteral("about:blank")))
            return true;
        if (m_rules.mayOpen && m_rules.mayOpen(url))
            return true;
        if (m_rules.refused)
            m_rules.refused(url);
        return false;
    }
    // Pages open no windows of their own.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    // A certificate of the rules' own stands in for an authority only for a
    // host it names and within its dates. Chromium reports an authority it
    // does not know ahead of a wrong name or a date passed, so the error's
    // kind alone says nothing of those: they are checked here, for the main
    // frame, its frames and every resource alike (the address is the
    // request's own).
    bool vouchedFor(const QSslCertificate& certificate, const QUrl& address) const {
        if (!m_trusted.contains(certificate) || certificate.isBlacklisted())
            return false;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (now < certificate.effectiveDate() || now > certificate.expiryDate())
            return false;
        QString host = address.host(QUrl::FullyDecoded).toLower();
        if (host.endsWith(QLatin1Char('.')))
            host.chop(1);
        const QHostAddress ip(host);
        const auto names = certificate.subjectAlternativeNames();
        for (auto it = names.begin(); it != names.end(); ++it) {
            if (ip.isNull() ? it.key() == QSsl::DnsEntry && it.value().compare(host, Qt::CaseInsensitive) == 0
                            : it.key() == QSsl::IpAddressEntry && QHostAddress(it.value()) == ip)
                return true;
        }
        return false;
    }

    WebPageRules m_rules;
    QList<QSslCertificate> m_trusted;
};

class EngineView : public WebPageView {
public:
    EngineView(QWidget* parent, const WebPageRules& rules) : m_view(new QWebEngineView(parent)) {
        m_view->setPage(new GuardedPage(rules, m_view));
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        if (rules.loaded)
            QObject::connect(m_view, &QWebEngineView::loadFinished, m_view,
                             [view = m_view, loaded = rules.loaded](bool ok) { loaded(view->url(), ok); });
    }
    QWidget* widget() override { return m_view; }
    void load(const QUrl& address) override {
        m_view->setUrl(address.isEmpty() ? QUrl(QStringLiteral("about:blank")) : address);
    }
    QUrl address() const override { return m_view->url(); }
    QString title() const override { return m_view->title(); }

private:
    QWebEngineView* m_view;
};

} // namespace

LOADED_MODULE_ENTRY WebPageView* tolvarin_web_page_view(QWidget* parent, const WebPageRules& rules) {
    static const bool initialised = [] {
        // Qt WebEngine shares one OpenGL context with the program's windows.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QtWebEngineCore::initialize();
        return true;
    }();
    (void)initialised;
    return new EngineView(parent, rules);
}
