// Web pages in the program's own windows, drawn by Qt WebEngine (a module
// loaded with the first such window, gui/WebPageView.h). Only https addresses
// on an allowed host are shown: any other address, typed, linked or
// redirected to, is refused and the area says so.
//
// - MICROSOFTWEBBROWSER: the browser area of a window;
// - VELTOWEBBROWSERWINDOW: a window that is all browser area, for one page;
// - VELTOWEBPRESENTATION: offers a short video presentation and opens it;
// - PRESENTATIONPUSHBUTTON, ESCPRESENTATIONPUSHBUTTON: the buttons that mark
//   where a window offers one.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <memory>

#include "controls/IconPushButton.h"

class QLabel;
class WebPageView;

// Settings: the presentation site (no built-in address), the further hosts
// the browser window may open, the hosts of the video service, and a file of
// certificates (PEM) the web pages may present beyond those the system trusts.
inline const char* const PRESENTATION_SITE_VALUE = "PresentationSite";
inline const char* const WEB_BROWSER_HOSTS_VALUE = "WebBrowserHosts";
inline const char* const VIDEO_HOSTS_VALUE = "VideoHosts";
inline const char* const WEB_CA_FILE_VALUE = "WebCaFile";
// The one-byte mask of the scrambled presentation configuration record
// ("sabo.cfg"), 1 to 255; the installer writes it, the program holds none.
inline const char* const PRESENTATION_CONFIG_MASK_VALUE = "PresentationConfigMask";
inline constexpr int PRESENTATION_CONFIG_SIZE = 328;

namespace webaddress {
// The hosts of a setting: names separated by commas, semicolons or blanks.
QStringList hostList(const QString& setting);
// An https address whose host is one of `hosts` (letter case ignored).
bool isAllowed(const QUrl& url, const QStringList& hosts);
// The browser window's hosts: the presentation site's and those of the setting.
QStringList browserHosts();
// The video service's hosts (by default its two web names).
QStringList videoHosts();
// The certificates of the setting's file (PEM, at most 1 MB); none without one.
QList<QByteArray> trustedCertificates();
} // namespace webaddress

// True for the control the program has: "Shell.Explorer", the web area, when
// its module is there.
bool VELTOCHECKOCX(const QString& programId);

class MICROSOFTWEBBROWSER : public QFrame {
    Q_OBJECT
public:
    explicit MICROSOFTWEBBROWSER(QWidget* owner = nullptr);
    ~MICROSOFTWEBBROWSER() override;

    // Makes the web area (loading the web module the first time); shows
    // "Microsoft Web Browser Not Initiated !" and answers false when it cannot.
    bool VELTOINIT();
    // Shows the page of the address. An address that is not https on an
    // allowed host is refused (the area says so, the page goes blank); false
    // then. An empty address: a blank page. A disabled area shows the page
    // without letting it be used.
    bool Navigate(const QString& address);
    void setAllowedHosts(const QStringList& hosts) { m_hosts = hosts; }
    QString address() const { return m_address; }
    // The text over a refused or failed page; hidden otherwise.
    QLabel* note() const { return m_note; }
    bool refused() const { return m_refused; }
    // The page view; none before VELTOINIT or when it failed.
    WebPageView* view() const { return m_view.get(); }

Q_SIGNALS:
    // A page finished loading (ok false: it could not be shown).
    void pageLoaded(const QUrl& address, bool ok);
    // The page tried to go to an address the area does not open.
    void addressRefused(const QUrl& address);

private:
    void showNote(const QString& text);

    std::unique_ptr<WebPageView> m_view;
    QLabel* m_note = nullptr;
    QString m_address;
    QStringList m_hosts;
    bool m_refused = false;
};

class VELTOWEBBROWSERWINDOW : public QWidget {
    Q_OBJECT
public:
    // extra: {address} or {address, caption}.
    VELTOWEBBROWSERWINDOW(QWidget* owner, const QStringList& extra);

    MICROSOFTWEBBROWSER* ODCHTML() const { return m_html; }
    bool LINITIATED = false;
    QString address() const { return m_address; }
    void NAVIGATE(const QString& address, const QString& caption);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<MICROSOFTWEBBROWSER> m_html;
    QString m_address;
};

class VELTOWEBPRESENTATION {
public:
    // Offers the presentation of `pageAddress` (the presentation site when
    // empty) and opens it when the user agrees.
    explicit VELTOWEBPRESENTATION(const QString& pageAddress);

    QString CWEBPAGE;
    qint32 IMAXCONNECT = 0;
    // Reads the count at offset 324 of the configuration record "sabo.cfg" of
    // the current folder (a regular file of the record's whole size; none
    // else, nor without the mask setting), and keeps nothing else of the
    // record: the buffer is wiped before it goes. Always true.
    bool CONFIGINIT();
    void GOTOPAGE();
};

// Unscrambles the configuration record in place with the mask setting;
// false, the buffer untouched, when no mask is set.
bool XORCFG(QByteArray& buffer);

class PRESENTATIONPUSHBUTTON : public ICONPUSHBUTTON {
    Q_OBJECT
public:
    explicit PRESENTATIONPUSHBUTTON(QWidget* owner = nullptr, const QString& caption = QString());
};

// Escape while it has the focus ends the window that holds it.
class ESCPRESENTATIONPUSHBUTTON : public PRESENTATIONPUSHBUTTON {
    Q_OBJECT
public:
    explicit ESCPRESENTATIONPUSHBUTTON(QWidget* owner = nullptr,
                                       const QString& caption = QString());
};
