/*
 * Maps each number to a tray icon and passes that icon's clicks on as signals carrying the number.
 * The icons have no parent, so this object deletes them itself. Two records follow the balloons:
 * the last text per icon, and the one icon whose balloon was shown last.
 */
#include "platform/tray/TrayIcons.h"

#include <QSystemTrayIcon>

TrayIcons::TrayIcons(QObject* parent) : QObject(parent) {}

TrayIcons::~TrayIcons() {
    qDeleteAll(m_icons);
}

void TrayIcons::addIcon(const QIcon& icon, int id, const QString& tooltip) {
    // A number already in use gets a fresh icon, and its old balloon is forgotten.
    deleteIcon(id);
    auto* tray = new QSystemTrayIcon(icon);
    tray->setToolTip(tooltip);
    connect(tray, &QSystemTrayIcon::activated, this, [this, id](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Context:
            reportClick(id, true, false);
            break;
        case QSystemTrayIcon::DoubleClick:
            reportClick(id, false, true);
            break;
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::MiddleClick:
            // A middle click is reported just like a single left click.
            reportClick(id, false, false);
            break;
        default:
            break;
        }
    });
    connect(tray, &QSystemTrayIcon::messageClicked, this, [this, id] { reportBalloonClick(id); });
    m_icons.insert(id, tray);
    tray->show();
}

void TrayIcons::deleteIcon(int id) {
    m_balloons.remove(id);
    if (m_shown == id)
        m_shown = -1;
    // For an unknown number take gives null, and deleting null does nothing.
    delete m_icons.take(id);
}

void TrayIcons::showBalloon(int id, const QString& title, const QString& text) {
    QSystemTrayIcon* tray = m_icons.value(id);
    if (!tray)
        return;
    if (title.isEmpty() && text.isEmpty()) {
        m_balloons.remove(id);
        // Only the icon shown last sends the blank message; from another icon it would replace a
        // balloon that is not its own.
        if (m_shown == id) {
            // Qt shows no empty message, and one message replaces another: a
            // blank one that lasts a millisecond takes the visible one away.
            tray->showMessage(QStringLiteral(" "), QStringLiteral(" "), QSystemTrayIcon::NoIcon, 1);
            m_shown = -1;
        }
        return;
    }
    // Both records are set before balloonShown is emitted, so a handler can read them. Balloon
    // texts of other icons stay stored.
    m_balloons.insert(id, {title, text});
    m_shown = id;
    tray->showMessage(title, text, QSystemTrayIcon::Information);
    Q_EMIT balloonShown(id);
}

QList<int> TrayIcons::iconIds() const {
    return m_icons.keys();
}

QString TrayIcons::tooltip(int id) const {
    QSystemTrayIcon* tray = m_icons.value(id);
    return tray ? tray->toolTip() : QString();
}

void TrayIcons::reportClick(int id, bool rightButton, bool doubleClick) {
    Q_EMIT iconClicked(id, rightButton, doubleClick);
}

void TrayIcons::reportBalloonClick(int id) {
    Q_EMIT balloonClicked(id);
}
