/*
 * Holds a bounded list of texts and mirrors it into the registered menus. Changes to the listed
 * entries end in REFRESH, which deletes the actions it inserted earlier and builds new ones from
 * m_items. An action carries only a command id; when it is chosen, GETITEM finds the entry and
 * itemChosen reports its text.
 */
#include "menus/menu/MenuList.h"

#include <QAction>
#include <QMenu>

namespace {
const char* const kListCommandId = "veltoListCommandId";
} // namespace

SEMENULIST::SEMENULIST(int maximumCount, int baseCommandId, QObject* parent)
    : QObject(parent), m_commandId(baseCommandId > 0 ? baseCommandId : 30000),
      m_max(maximumCount >= 0 ? maximumCount : 10) {}

int SEMENULIST::commandIdOf(const QAction* action) {
    return action ? action->property(kListCommandId).toInt() : 0;
}

void SEMENULIST::setALLITEMS(const QList<SEMENULISTITEM>& items) {
    m_items = items.mid(0, m_max);
    REFRESH();
}

void SEMENULIST::setMAXITEMCOUNT(int count) {
    m_max = std::max(0, count);
    if (m_items.size() > m_max) {
        m_items = m_items.mid(0, m_max);
        REFRESH();
    }
}

void SEMENULIST::ADDITEM(const SEMENULISTITEM& item, bool first) {
    if (m_max == 0)
        return;
    // A text already listed is moved, so the count stays the same and nothing falls off: adding B
    // first to A, B, C gives B, A, C.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).TEXTVALUE() == item.TEXTVALUE()) {
            m_items.removeAt(i);
            if (first)
                m_items.prepend(item);
            else
                m_items.append(item);
            REFRESH();
            return;
        }
    if (first) {
        m_items.prepend(item);
        if (m_items.size() > m_max)
            m_items.removeLast();
    } else {
        // The opposite end makes room: with a maximum of 3, adding D last to A, B, C leaves B, C,
        // D.
        if (m_items.size() >= m_max)
            m_items.removeFirst();
        m_items.append(item);
    }
    REFRESH();
}

const SEMENULISTITEM* SEMENULIST::GETITEM(int commandId) const {
    // Entries count from 1: with base 30000, id 30001 is the first entry and 30000 itself gives
    // null.
    const int k = commandId - m_commandId;
    if (commandId < m_commandId || k < 1 || k > m_items.size())
        return nullptr;
    // Points into m_items, so it holds only until the list next changes.
    return &m_items.at(k - 1);
}

void SEMENULIST::REGISTERMENU(QMenu* menu, int position) {
    if (!menu || position < 0)
        return;
    m_menus.append({menu, position, {}});
    REFRESH();
}

void SEMENULIST::UNREGISTERMENU(QMenu* menu) {
    m_menus.erase(std::remove_if(m_menus.begin(), m_menus.end(),
                                 [menu](const Registration& r) { return !menu || r.menu == menu; }),
                  m_menus.end());
}

void SEMENULIST::REFRESH() {
    const int n = std::min<int>(int(m_items.size()), m_max);
    for (Registration& r : m_menus) {
        // Only the items this list inserted go; the menu's own stay.
        for (const QPointer<QAction>& a : std::as_const(r.inserted))
            delete a.data();
        r.inserted.clear();
        if (!r.menu || n == 0)
            continue;
        // Read after the old insertions are deleted, so they do not shift the position. A position
        // past the end leaves before null, and insertAction then appends.
        const QList<QAction*> own = r.menu->actions();
        QAction* before = r.position < own.size() ? own.at(r.position) : nullptr;
        auto insert = [&](QAction* a) {
            r.menu->insertAction(before, a);
            r.inserted.append(a);
        };
        if (r.position > 0) {
            auto* sep = new QAction(r.menu);
            sep->setSeparator(true);
            insert(sep);
        }
        for (int k = 1; k <= n; ++k) {
            auto* a = new QAction(
                QStringLiteral("&%1 %2").arg(k).arg(m_items.at(k - 1).MENUITEMTEXT()), r.menu);
            const int id = m_commandId + k;
            a->setProperty(kListCommandId, id);
            // The entry is looked up when chosen, so a changed list never
            // hands out the entry an item showed before the change.
            connect(a, &QAction::triggered, this, [this, id] {
                if (const SEMENULISTITEM* e = GETITEM(id))
                    Q_EMIT itemChosen(e->TEXTVALUE(), id);
            });
            insert(a);
        }
    }
}
