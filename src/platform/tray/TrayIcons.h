// Notification-area ("tray") icons of one owner, each known by a number: add,
// delete, a balloon on an icon, and the user's clicks reported back by number.
// Every icon is a QSystemTrayIcon; the icons and the balloon each one shows
// last are kept here too, so the owner (and a test on a screen without a
// notification area) can see what the user was shown.
#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;

class TrayIcons : public QObject {
    Q_OBJECT
public:
    explicit TrayIcons(QObject* parent = nullptr);
    ~TrayIcons() override;

    struct Balloon {
        QString title;
        QString text;
    };

    void addIcon(const QIcon& icon, int id, const QString& tooltip);
    void deleteIcon(int id);
    // Shows a balloon on the icon; an empty title and text clear its balloon.
    // A balloon on a number without an icon is not shown. The desktop shows
    // one balloon at a time: clearing an icon's balloon takes nothing away
    // that another icon shows.
    void showBalloon(int id, const QString& title, const QString& text);

    bool hasIcon(int id) const { return m_icons.contains(id); }
    QList<int> iconIds() const;
    QString tooltip(int id) const;
    // The balloon the icon shows now (empty when none or cleared).
    Balloon balloon(int id) const { return m_balloons.value(id); }
    // The icon whose balloon is on the screen; -1 none.
    int shownBalloon() const { return m_shown; }

    // The user's clicks, as the system reports them (also callable by a test).
    void reportClick(int id, bool rightButton, bool doubleClick);
    void reportBalloonClick(int id);

Q_SIGNALS:
    void iconClicked(int id, bool rightButton, bool doubleClick);
    void balloonClicked(int id);
    void balloonShown(int id);

private:
    QHash<int, QSystemTrayIcon*> m_icons;
    QHash<int, Balloon> m_balloons;
    int m_shown = -1; // the icon whose balloon is on the screen
};
