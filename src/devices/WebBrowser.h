// Web pages in the program's own windows. There is no embedded web engine
// (Qt WebEngine is not part of the build): the browser area hands its page to
// the desktop's browser through the safe opener and shows the address as a
// link to open it again. Only https addresses on an allowed host are opened.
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

#include "controls/IconPushButton.h"

class QLabel;

// Settings: the presentation site (no built-in address), the further hosts
// the browser window may open, and the hosts of the video service.
inline const char* const PRESENTATION_SITE_VALUE = "PresentationSite";
inline const char* const WEB_BROWSER_HOSTS_VALUE = "WebBrowserHosts";
inline const char* const VIDEO_HOSTS_VALUE = "VideoHosts";

namespace webaddress {
// The hosts of a setting: names separated by commas, semicolons or blanks.
QStringList hostList(const QString& setting);
// An https address whose host is one of `hosts` (letter case ignored).
bool isAllowed(const QUrl& url, const QStringList& hosts);
// The browser window's hosts: the presentation site's and those of the setting.
QStringList browserHosts();
// The video service's hosts (by default its two web names).
QStringList videoHosts();
} // namespace webaddress

// True when the program has a stand-in for the control: "Shell.Explorer" (the
// desktop's browser, when the desktop can open web addresses).
bool VELTOCHECKOCX(const QString& programId);

class MICROSOFTWEBBROWSER : public QFrame {
    Q_OBJECT
public:
    explicit MICROSOFTWEBBROWSER(QWidget* owner = nullptr);

    // Creates the area; shows "Microsoft Web Browser Not Initiated !" and
    // answers false when the desktop cannot open web pages.
    bool VELTOINIT();
    // Shows the address and, while the area is enabled, opens it in the
    // desktop's browser. An address that is not https on an allowed host is
    // refused (nothing opens, the area says so); false then.
    bool Navigate(const QString& address);
    void setAllowedHosts(const QStringList& hosts) { m_hosts = hosts; }
    QString address() const { return m_address; }
    QLabel* link() const { return m_link; }
    bool refused() const { return m_refused; }

private:
    QLabel* m_link = nullptr;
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
    // Nothing to read: the program keeps no scrambled configuration record.
    bool CONFIGINIT() { return true; }
    void GOTOPAGE();
};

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
