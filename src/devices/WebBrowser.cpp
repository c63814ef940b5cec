/*
 * Shows web pages inside the program and decides which addresses may be opened. The webaddress
 * functions build host lists from settings and test an address against such a list.
 * MICROSOFTWEBBROWSER uses that test in Navigate, for addresses the program gives, and in the
 * mayOpen rule it hands to the page view; VELTOINIT has to succeed before Navigate can load a
 * page. VELTOWEBBROWSERWINDOW puts such an area into a window that deletes itself when closed, and
 * VELTOWEBPRESENTATION opens that window once the user agrees.
 */
#include "devices/WebBrowser.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "controls/EscControls.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "gui/WebPageView.h"
#include "platform/files/RegularFile.h"

namespace webaddress {

QStringList hostList(const QString& setting) {
    // Commas, semicolons and white space separate names in any mixture, and empty parts are
    // dropped. "A.com; b.com,,c.com" gives a.com, b.com and c.com, in lower case because isAllowed
    // looks them up that way.
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QStringList hosts;
    for (const QString& host : setting.split(separators, Qt::SkipEmptyParts))
        hosts << host.toLower();
    return hosts;
}

bool isAllowed(const QUrl& url, const QStringList& hosts) {
    return url.isValid() &&
           url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0 &&
           url.userInfo().isEmpty() && !url.host().isEmpty() &&
           hosts.contains(url.host().toLower());
}

QStringList browserHosts() {
    QStringList hosts = hostList(VELTOGETSTRREGISTRYVALUE(QLatin1String(WEB_BROWSER_HOSTS_VALUE)));
    // This setting holds a full address, of which only the host joins the list. A value without a
    // scheme, such as "example.org/page", parses with no host and adds nothing.
    const QUrl site(VELTOGETSTRREGISTRYVALUE(QLatin1String(PRESENTATION_SITE_VALUE)).trimmed());
    if (!site.host().isEmpty())
        hosts << site.host().toLower();
    return hosts;
}

QStringList videoHosts() {
    return hostList(VELTOGETSTRREGISTRYVALUE(QLatin1String(VIDEO_HOSTS_VALUE),
                                             QStringLiteral("www.youtube.com,youtube.com"),
                                             QStringLiteral("www.youtube.com,youtube.com")));
}

} // namespace webaddress

QList<QByteArray> webaddress::trustedCertificates() {
    const QString path = VELTOGETSTRREGISTRYVALUE(QLatin1String(WEB_CA_FILE_VALUE)).trimmed();
    QFile file(path);
    // No path, a file that does not open or one above 1 << 20 = 1048576 bytes gives an empty list.
    // Otherwise the whole content is returned as a single entry, however many certificates it
    // holds.
    if (path.isEmpty() || !regularfile::open(file) || file.size() > (1 << 20))
        return {};
    return {file.readAll()};
}

// Knows a single program identifier, in upper or lower case, and for it answers whether a web view
// is available.
bool VELTOCHECKOCX(const QString& programId) {
    return programId.compare(QStringLiteral("Shell.Explorer"), Qt::CaseInsensitive) == 0 && webview::available();
}

MICROSOFTWEBBROWSER::MICROSOFTWEBBROWSER(QWidget* owner) : QFrame(owner) {
    m_hosts = webaddress::browserHosts();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("ADDRESS"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    // The note stays hidden until there is something to say. The page view joins the layout below
    // it in VELTOINIT.
    m_note->hide();
    layout->addWidget(m_note);
}

MICROSOFTWEBBROWSER::~MICROSOFTWEBBROWSER() {
    // The page goes before the rules that refer to this area.
    if (m_view)
        delete m_view->widget();
}

bool MICROSOFTWEBBROWSER::VELTOINIT() {
    // A repeated call keeps the view that exists, together with its rules.
    if (m_view)
        return true;
    WebPageRules rules;
    // The list is read through this at each call, so a change of m_hosts after this point still
    // takes effect.
    rules.mayOpen = [this](const QUrl& url) { return webaddress::isAllowed(url, m_hosts); };
    rules.trustedCertificates = webaddress::trustedCertificates();
    rules.loaded = [this](const QUrl& url, bool ok) { Q_EMIT pageLoaded(url, ok); };
    rules.refused = [this](const QUrl& url) {
        // The note names only the host, while the signal carries the whole address.
        m_refused = true;
        showNote(greekOrEnglish(QStringLiteral("Η σελίδα ζήτησε διεύθυνση που δεν ανοίγει: ") + url.host(),
                                QStringLiteral("The page asked for an address that is not opened: ") + url.host()));
        Q_EMIT addressRefused(url);
    };
    QString reason;
    m_view = webview::make(this, rules, &reason);
    // m_view stays null after a failure, so Navigate cannot load a page and a later call of
    // VELTOINIT tries again.
    if (!m_view) {
        MSGBOX(QStringLiteral("Microsoft Web Browser Not Initiated !") + CR + reason);
        return false;
    }
    // The stretch of 1 gives the page the spare height, while the note takes only what its text
    // needs.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_view->widget(), 1);
    return true;
}

void MICROSOFTWEBBROWSER::showNote(const QString& text) {
    m_note->setText(text);
    // An empty text hides the label, which returns its height to the page.
    m_note->setVisible(!text.isEmpty());
}

bool MICROSOFTWEBBROWSER::Navigate(const QString& address) {
    m_address = address.trimmed();
    m_refused = false;
    showNote(QString());
    // An empty address is a valid request: it empties the area and counts as success.
    if (m_address.isEmpty()) {
        if (m_view)
            m_view->load(QUrl());
        return true;
    }
    if (!webaddress::isAllowed(QUrl(m_address, QUrl::StrictMode), m_hosts)) {
        // The former page is unloaded as well, so that the note does not stand above a page that
        // has nothing to do with it.
        m_refused = true;
        if (m_view)
            m_view->load(QUrl());
        showNote(greekOrEnglish(QStringLiteral("Η διεύθυνση δεν ανοίγει: επιτρέπονται μόνο διευθύνσεις "
                                               "https των ορισμένων τοποθεσιών."),
                                QStringLiteral("The address is not opened: only https addresses of the "
                                               "sites set are allowed.")));
        return false;
    }
    // The address was allowed but there is no view to load it. m_refused stays false here, which
    // tells this failure from a refusal.
    if (!m_view)
        return false;
    m_view->load(QUrl(m_address, QUrl::StrictMode));
    return true;
}

TOLVARIN_REGISTER_CLASS(MICROSOFTWEBBROWSER, QWidget, QWidget)

VELTOWEBBROWSERWINDOW::VELTOWEBBROWSERWINDOW(QWidget* owner, const QStringList& extra)
    : QWidget(owner, Qt::Window) {
    // Closing destroys the window, so whoever creates it need not delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    DialogResource::build(this, QStringLiteral("VeltoWebBrowserWindow"));
    // The window may be resized; the area follows.
    setMinimumSize(200, 120);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_html = DialogResource::control<MICROSOFTWEBBROWSER>(this, QStringLiteral("HTML"));
    setWindowTitle(QString());
    setObjectName(QStringLiteral("VELTOWEBBROWSERWINDOW"));
    if (const auto icon = createIcon(QStringLiteral("IEALT")))
        setWindowIcon(icon->icon);
    if (m_html && m_html->VELTOINIT()) {
        LINITIATED = true;
        // The second entry is taken as the caption only when the list has exactly two entries; a
        // missing first entry gives an empty address and thus an empty page.
        NAVIGATE(extra.value(0), extra.size() == 2 ? extra.at(1) : QString());
    } else {
        // Ends itself once the creator has seen that it is not ready.
        deleteLater();
        return;
    }
    // Called by hand to fit the area to the window at once; the null event makes resizeEvent skip
    // the base class.
    resizeEvent(nullptr);
}

void VELTOWEBBROWSERWINDOW::NAVIGATE(const QString& address, const QString& caption) {
    if (!caption.isEmpty())
        setWindowTitle(caption);
    m_address = address;
    if (m_html)
        m_html->Navigate(address);
}

void VELTOWEBBROWSERWINDOW::resizeEvent(QResizeEvent* event) {
    if (event)
        QWidget::resizeEvent(event);
    if (m_html)
        m_html->setGeometry(QRect(QPoint(0, 0), size()));
}

void VELTOWEBBROWSERWINDOW::closeEvent(QCloseEvent* event) {
    // Ends the page at once instead of leaving it until the closed window is destroyed.
    delete m_html;
    QWidget::closeEvent(event);
}

VELTOWEBPRESENTATION::VELTOWEBPRESENTATION(const QString& pageAddress) {
    // All the work happens in the constructor. With English forced, or a language number above
    // LANGUAGE_GREEK, it ends with a notice and opens nothing.
    if (GLFORCEENGLISH || GNLANGUAGE > LANGUAGE_GREEK) {
        SERVICENOTAVAILIABLE();
        return;
    }
    CWEBPAGE = pageAddress.trimmed().isEmpty()
                   ? VELTOGETSTRREGISTRYVALUE(QLatin1String(PRESENTATION_SITE_VALUE)).trimmed()
                   : pageAddress.trimmed();
    if (!VELTOCHECKOCX(QStringLiteral("Shell.Explorer"))) {
        MSGBOX(QStringLiteral("Caution"),
               QStringLiteral("The Internet Explorer 3.0 ActiveX Control is required!"),
               QStringLiteral("*"), QStringLiteral("O"), 1);
        return;
    }
    if (CONFIGINIT())
        GOTOPAGE();
}

bool XORCFG(QByteArray& buffer) {
    const qint32 mask = GETREGISTRYINT(QLatin1String(PRESENTATION_CONFIG_MASK_VALUE));
    // The mask has to fit in one byte, and 0 would change nothing; outside 1 to 255 the buffer is
    // left as it is. XOR undoes itself, so the same call converts both ways: with mask 15, byte 90
    // becomes 85, and 85 becomes 90 again.
    if (mask < 1 || mask > 255)
        return false;
    for (char& byte : buffer)
        byte = char(uchar(byte) ^ uchar(mask));
    return true;
}

// Takes IMAXCONNECT from an optional file. Each path returns true, so a missing, short or
// unreadable file leaves the value as it was and the page can still be opened.
bool VELTOWEBPRESENTATION::CONFIGINIT() {
    // The name is relative, so the file is looked for in the current working directory.
    const QFileInfo info(QStringLiteral("sabo.cfg"));
    if (info.isSymLink() || !info.isFile() || info.size() < PRESENTATION_CONFIG_SIZE)
        return true;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return true;
    QByteArray record = file.read(PRESENTATION_CONFIG_SIZE);
    file.close();
    // The size is tested again because the read may return less than asked. The value is the four
    // bytes from offset 324 to 327, lowest byte first on any machine, so the record must be at
    // least 328 bytes long.
    if (record.size() == PRESENTATION_CONFIG_SIZE && XORCFG(record))
        IMAXCONNECT = qFromLittleEndian<qint32>(record.constData() + 324);
    // The record may hold what is nobody's to read: nothing of it stays.
    volatile char* bytes = record.data();
    // Writing through a volatile pointer keeps the compiler from dropping these writes to memory
    // that is about to be released.
    for (qsizetype i = 0; i < record.size(); ++i)
        bytes[i] = 0;
    return true;
}

void VELTOWEBPRESENTATION::GOTOPAGE() {
    const QString text =
        greekOrEnglish(
            QStringLiteral("Με την επιλογή αυτή, μπορείτε να παρακολουθήσετε μία εκπαίδευση"),
            QStringLiteral(
                "You can watch a training session of these specific program capabilities")) +
        CR +
        greekOrEnglish(
            QStringLiteral(
                "των συγκεκριμένων δυνατοτήτων του προγράμματος, διάρκειας λίγων λεπτών."),
            QStringLiteral("which will only take a few minutes.")) +
        CR +
        greekOrEnglish(QStringLiteral("Απαραίτητη είναι η σύνδεση Internet και η ύπαρξη ηχείων"),
                       QStringLiteral("An internet connection and speakers are required")) +
        CR +
        greekOrEnglish(QStringLiteral("για να ακούσετε την αφήγηση."),
                       QStringLiteral("to listen TO the narration.")) +
        CR + CR +
        greekOrEnglish(QStringLiteral("Θέλετε να συνεχίσετε ;"),
                       QStringLiteral("Do you wish to continue ?"));
    const bool yes = MSGBOX(greekOrEnglish(QStringLiteral("Σύντομη video παρουσίαση"),
                                           QStringLiteral("Short video presentation")),
                            text, QStringLiteral("!"), QStringLiteral("YN"), 2, true)
                         .toBool();
    if (!yes)
        return;
    // The window has no owner and is not deleted here: it goes when it is closed or, when its web
    // area could not start, through its own deleteLater. LINITIATED can still be read now, as that
    // deletion waits for the event loop.
    auto* window = new VELTOWEBBROWSERWINDOW(nullptr, {CWEBPAGE});
    if (window->LINITIATED)
        window->show();
}

PRESENTATIONPUSHBUTTON::PRESENTATIONPUSHBUTTON(QWidget* owner, const QString& caption)
    : ICONPUSHBUTTON(owner, caption) {
    setToolTip(greekOrEnglish(QStringLiteral("Σύντομη video παρουσίαση"),
                              QStringLiteral("Short video presentation")));
    // Both states get the same picture; without the icon the button keeps its caption and tool tip
    // only.
    if (const auto icon = createIcon(QStringLiteral("QUEST01"))) {
        setICONUP(icon->icon);
        setICONDOWN(icon->icon);
    }
}

ESCPRESENTATIONPUSHBUTTON::ESCPRESENTATIONPUSHBUTTON(QWidget* owner, const QString& caption)
    : PRESENTATIONPUSHBUTTON(owner, caption) {
    // The escape rule is the only thing this button adds to its base class here.
    installEscapeRule(this);
}

TOLVARIN_REGISTER_CLASS(PRESENTATIONPUSHBUTTON, ICONPUSHBUTTON, QWidget)
TOLVARIN_REGISTER_CLASS(ESCPRESENTATIONPUSHBUTTON, PRESENTATIONPUSHBUTTON, QWidget)
