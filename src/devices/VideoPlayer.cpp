/*
 * Turns a video address into a page in the web area or, when that cannot be, into a text laid over
 * its place. SETUP stores kind, address and mode, then shows the address as text or goes through
 * present, which checks the connection and the address before it navigates. Each new state first
 * removes the earlier text, since one label at a time is tracked. The select dialog plays what the
 * user types and marks it as confirmed on OK; the selector opens that dialog and then brings its
 * address and icon up to date.
 */
#include "devices/VideoPlayer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrlQuery>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/InternetAccess.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"

std::optional<QString> videoPlayerAddress(int kind, const QString& address, bool autoplay) {
    const QString trimmed = address.trimmed();
    const QStringList hosts = webaddress::videoHosts();
    // Strict parsing makes a malformed address invalid instead of quietly repairing it, so what is
    // tested is what was entered.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!webaddress::isAllowed(url, hosts))
        return std::nullopt;
    if (kind != 1)
        return trimmed;
    const QString parameters =
        (autoplay ? QStringLiteral("?autoplay=1") : QStringLiteral("?autoplay=0")) +
        QStringLiteral("&vq=hd1080");
    if (!trimmed.contains(QStringLiteral("watch?v="))) {
        // The address has changed by the added text, so it is parsed and tested again before it is
        // handed out.
        const QString opened = trimmed + parameters;
        return webaddress::isAllowed(QUrl(opened, QUrl::StrictMode), hosts) ? std::optional(opened)
                                                                            : std::nullopt;
    }
    // The player address is built from the key alone; whatever else the page
    // address carries stays behind.
    static const QRegularExpression videoKey(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    const QString key = QUrlQuery(url).queryItemValue(QStringLiteral("v"));
    if (url.path() != QStringLiteral("/watch") || !videoKey.match(key).hasMatch())
        return std::nullopt;
    // QUrl::port() is -1 when the address names no port, so a port is written only when one was
    // given.
    const QString host = url.host().toLower() + (url.port() > 0 ? QStringLiteral(":%1").arg(url.port()) : QString());
    return QStringLiteral("https://%1/v/%2%3").arg(host, key, parameters);
}

VELTOVIDEOPLAYER::VELTOVIDEOPLAYER(QWidget* owner) : MICROSOFTWEBBROWSER(owner) {
    // The base constructor starts with the browser's hosts; the video hosts are set before the
    // page view is made.
    setAllowedHosts(webaddress::videoHosts());
    VELTOINIT();
}

// One check, made on first use, serves all players; assigning through the returned reference
// changes it for all of them.
std::function<bool()>& VELTOVIDEOPLAYER::internetCheck() {
    static std::function<bool()> check = [] { return VELTOISINTERNETACCESSEXIST(); };
    return check;
}

QString VELTOVIDEOPLAYER::noAddressText() const {
    return greekOrEnglish(QStringLiteral("< Δεν έχει οριστεί URL >"),
                          QStringLiteral("< No URL is defined >"));
}

void VELTOVIDEOPLAYER::forgetText() {
    // A forgotten text box goes, so that texts never pile up over the player.
    delete OFIXEDTEXT.data();
    OFIXEDTEXT = nullptr;
}

void VELTOVIDEOPLAYER::putText(const QString& name, const QString& text, const QRect& where) {
    // The label belongs to the player's parent, so it stays visible while the player is hidden,
    // and its rectangle is in the parent's coordinates, as geometry() is. A player without a
    // parent shows no text.
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    auto* label = new QLabel(text, owner);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setGeometry(where);
    label->show();
    label->raise();
    OFIXEDTEXT = label;
}

void VELTOVIDEOPLAYER::SETUP(int kind, const QString& address, int mode) {
    NVIDEOTYPE = kind;
    CURL = address;
    NMODE = mode;
    forgetText();
    // Mode 0 shows the address as text, 1 previews and 2 plays; another value only stores the
    // fields and removes the text.
    if (mode == 0)
        SHOWTEXTURL();
    else if (mode == 1)
        PREVIEW();
    else if (mode == 2)
        PLAY();
}

void VELTOVIDEOPLAYER::present(int mode) {
    forgetText();
    // The connection is tested before the address, so without Internet access that is the message,
    // even when no address is set.
    if (!internetCheck()()) {
        hide();
        SHOWTEXTNOURL(false);
        return;
    }
    if (CURL.isEmpty()) {
        hide();
        SHOWTEXTNOURL(true);
        return;
    }
    // Needed when PREVIEW or PLAY is called directly; SETUP has already stored the mode.
    NMODE = mode;
    const std::optional<QString> address = videoPlayerAddress(NVIDEOTYPE, CURL, mode == 2);
    if (!address) {
        hide();
        putText(QStringLiteral("NoVideoCaption"),
                greekOrEnglish(
                    QStringLiteral("< Η διεύθυνση δεν είναι διεύθυνση video που επιτρέπεται >"),
                    QStringLiteral("< The address is not an allowed video address >")),
                geometry().adjusted(3, 3, -3, -3));
        return;
    }
    // A preview shows the video without letting it be used.
    setEnabled(mode == 2);
    Navigate(*address);
    QWidget::show();
}

void VELTOVIDEOPLAYER::CLEAR() {
    forgetText();
    CURL.clear();
    NMODE = 1;
    setEnabled(false);
    // An empty address unloads the page. Hiding alone would leave the video loaded behind the
    // text.
    Navigate(QString());
    hide();
    // Passing true leads to the "no URL" text here, because CURL was emptied above.
    SHOWTEXTNOURL(true);
}

void VELTOVIDEOPLAYER::SHOWTEXTNOURL(bool reachable) {
    const QString text =
        !reachable ? greekOrEnglish(QStringLiteral("< Δεν υπάρχει πρόσβαση στο Internet >"),
                                    QStringLiteral("< There is no Internet access >"))
        : CURL.isEmpty() ? noAddressText()
                         : CURL;
    // Leaves a margin of 3 pixels on each side: a player of 200 by 100 at (10, 10) gets a text of
    // 194 by 94 at (13, 13).
    putText(QStringLiteral("NoVideoCaption"), text, geometry().adjusted(3, 3, -3, -3));
}

void VELTOVIDEOPLAYER::SHOWTEXTURL() {
    const QRect where = geometry();
    putText(QStringLiteral("URLCaption"), CURL.isEmpty() ? noAddressText() : CURL,
            QRect(where.x() + 3, where.y() + 3, where.width() - 6, 21));
}

TOLVARIN_REGISTER_CLASS(VELTOVIDEOPLAYER, MICROSOFTWEBBROWSER, QWidget)

VELTOVIDEOSELECTDIALOG::VELTOVIDEOSELECTDIALOG(QWidget* owner, const QString& address)
    : VELTODIALOG(owner) {
    DialogResource::build(this, QStringLiteral("VeltoVideoSelectDialog"));
    using DialogResource::control;
    m_player = control<VELTOVIDEOPLAYER>(this, QStringLiteral("PLAYER"));
    m_player->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_url = control<QLineEdit>(this, QStringLiteral("URL"));
    const std::pair<const char*, void (VELTOVIDEOSELECTDIALOG::*)()> buttons[] = {
        {"PLAYBUTTON", &VELTOVIDEOSELECTDIALOG::PLAYBUTTON},
        {"CLEARBUTTON", &VELTOVIDEOSELECTDIALOG::CLEARBUTTON},
        {"OKBUTTON", &VELTOVIDEOSELECTDIALOG::OKBUTTON},
        {"CANCELBUTTON", &VELTOVIDEOSELECTDIALOG::CANCELBUTTON}};
    for (const auto& [name, slot] : buttons)
        connect(control<QPushButton>(this, QLatin1String(name)), &QPushButton::clicked, this, slot);
    POSTINIT();
    CURL = address;
    SETDIALOGCAPTION();
    m_player->SETUP(1, CURL, 2);
    m_url->setText(CURL);
    m_url->setFocus();
}

void VELTOVIDEOSELECTDIALOG::SETDIALOGCAPTION() {
    setWindowTitle(greekOrEnglish(QStringLiteral("Διαχείριση Youtube Video"),
                                  QStringLiteral("Youtube video management")));
    DialogResource::control<QPushButton>(this, QStringLiteral("CLEARBUTTON"))
        ->setText(greekOrEnglish(QStringLiteral("Καθαρισμός"), QStringLiteral("Clear")));
}

void VELTOVIDEOSELECTDIALOG::PLAYBUTTON() {
    const QString address = m_url->text().trimmed();
    // Empty input goes to CLEAR, which also unloads the page shown before; SETUP would only hide
    // the player.
    if (address.isEmpty())
        m_player->CLEAR();
    else
        m_player->SETUP(1, address, 2);
}

void VELTOVIDEOSELECTDIALOG::CLEARBUTTON() {
    m_url->clear();
    PLAYBUTTON();
}

void VELTOVIDEOSELECTDIALOG::OKBUTTON() {
    LOKPRESSED = true;
    // An empty text is a valid answer too: it is how the user removes the video.
    CURL = m_url->text().trimmed();
    accept();
}

void VELTOVIDEOSELECTDIALOG::CANCELBUTTON() {
    reject();
}

void VELTOVIDEOSELECTOR::SETUP(QWidget* owner, QLabel* icon, const QString& address) {
    OOWNER = owner;
    OFIXEDICON = icon;
    CURL = address.trimmed();
    LHASURL = !CURL.isEmpty();
    SETICON();
}

void VELTOVIDEOSELECTOR::SETICON() {
    iconClass = CURL.isEmpty() ? QStringLiteral("ICON_YOUTUBE_32_256_GRAY")
                               : QStringLiteral("ICON_YOUTUBE_32_256");
    if (!OFIXEDICON)
        return;
    // When the icon cannot be made, the label keeps its former picture, though iconClass already
    // names the new one.
    if (const auto icon = createIcon(iconClass, std::nullopt, 32, 32))
        OFIXEDICON->setPixmap(icon->pixmap());
    OFIXEDICON->setProperty("iconClass", iconClass);
}

bool VELTOVIDEOSELECTOR::EDIT() {
    if (OOWNER)
        OOWNER->setCursor(Qt::BusyCursor);
    VELTOVIDEOSELECTDIALOG dialog(GOMAINWINDOW, CURL);
    dialog.SHOW();
    // The dialog worked on its own CURL, so after a cancel the address and the icon here are
    // unchanged.
    if (dialog.LOKPRESSED) {
        CURL = dialog.CURL;
        SETICON();
    }
    // Tested again because the owner may have been destroyed while the dialog was open, which
    // makes the QPointer null.
    if (OOWNER)
        OOWNER->unsetCursor();
    return dialog.LOKPRESSED;
}
