// A short most-recently-used list (recent files and the like) shown,
// numbered "&1 ...", inside one or more menus at a chosen position after a
// separator; every change rebuilds those items in every registered menu.
// Entry k has the command id COMMANDID + k; GETITEM maps a chosen id back.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class QAction;
class QMenu;

class SEMENULISTITEM {
public:
    explicit SEMENULISTITEM(const QString& text = {}) : m_text(text) {}
    QString TEXTVALUE() const { return m_text; }
    void setTEXTVALUE(const QString& text) { m_text = text; }
    QString MENUITEMTEXT() const { return m_text; }

private:
    QString m_text;
};

class SEMENULIST : public QObject {
    Q_OBJECT
public:
    // A negative maximum gives 10, a base id below 1 gives 30000.
    explicit SEMENULIST(int maximumCount = 10, int baseCommandId = 30000,
                        QObject* parent = nullptr);

    const QList<SEMENULISTITEM>& ALLITEMS() const { return m_items; }
    void setALLITEMS(const QList<SEMENULISTITEM>& items);
    int COMMANDID() const { return m_commandId; }
    void setCOMMANDID(int id) { m_commandId = id; }
    int MAXITEMCOUNT() const { return m_max; }
    void setMAXITEMCOUNT(int count);

    // Adds an entry first (or last), or moves it there when an entry of the
    // same text (case counts) is already listed; the oldest falls off when full.
    void ADDITEM(const SEMENULISTITEM& item, bool first = true);
    // The entry of a command id of the list's range; null when none.
    const SEMENULISTITEM* GETITEM(int commandId) const;
    // The menu gets the list's items from `position` (0-based; a separator
    // first when the position is above 0). A menu may be registered twice.
    void REGISTERMENU(QMenu* menu, int position);
    // Forgets the registrations of a menu (all menus when null); its items stay.
    void UNREGISTERMENU(QMenu* menu = nullptr);
    void REFRESH();

    // The command id an inserted item carries; 0 for other actions.
    static int commandIdOf(const QAction* action);

Q_SIGNALS:
    // A listed item was chosen: the entry as the list holds it at that moment.
    void itemChosen(const QString& text, int commandId);

private:
    struct Registration {
        QPointer<QMenu> menu;
        int position = 0;
        QList<QPointer<QAction>> inserted; // the separator (if any) and the items
    };

    QList<SEMENULISTITEM> m_items;
    QVector<Registration> m_menus;
    int m_commandId = 30000;
    int m_max = 10;
};
