/*
 * An event filter on the list sees each Tab press before the list does and sets the list's Tab
 * navigation from its edit triggers at that moment. A plain Tab then goes on to the list. Ctrl+Tab
 * in a read-only list is instead swallowed and sent again as a plain Tab.
 */
#include "grid/ListTabKeys.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>

namespace {

class ReadOnlyListTab : public QObject {
public:
    explicit ReadOnlyListTab(QAbstractItemView* list) : QObject(list), m_list(list)
    {
        setObjectName(QLatin1String(kName));
        list->installEventFilter(this);
    }
    static constexpr const char* kName = "ReadOnlyListTab";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_list || m_moving || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return false;
        const bool readOnly = m_list->editTriggers() == QAbstractItemView::NoEditTriggers;
        // Decided at each key, so a list whose cells become editable later
        // takes Tab from cell to cell again.
        m_list->setTabKeyNavigation(!readOnly);
        if (!readOnly || !(key->modifiers() & Qt::ControlModifier))
            return false;
        // Ctrl+Tab: the cell move Qt makes for a plain Tab in a list that keeps it.
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        // Ctrl is dropped, and Ctrl+Shift+Tab becomes Backtab with Shift whichever of the two key
        // codes it came as.
        QKeyEvent move(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                       forward ? Qt::NoModifier : Qt::ShiftModifier);
        m_list->setTabKeyNavigation(true);
        // The key sent below passes through this filter too; without the flag it would be taken
        // for a plain Tab and navigation switched off before the list saw it.
        m_moving = true;
        QCoreApplication::sendEvent(m_list, &move);
        m_moving = false;
        m_list->setTabKeyNavigation(false);
        return true;
    }

private:
    QAbstractItemView* m_list;
    bool m_moving = false;
};

} // namespace

void tabLeavesReadOnlyList(QAbstractItemView* list)
{
    if (!list || list->findChild<QObject*>(QLatin1String(ReadOnlyListTab::kName), Qt::FindDirectChildrenOnly))
        return;
    list->setTabKeyNavigation(list->editTriggers() != QAbstractItemView::NoEditTriggers);
    new ReadOnlyListTab(list);
}
