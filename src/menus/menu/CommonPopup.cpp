#include "menus/menu/CommonPopup.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QContextMenuEvent>

#include "menus/menu/CommandDispatch.h"

namespace {
const char* const kId = "veltoPopupId";
const char* const kEvent = "veltoPopupEvent";
} // namespace

VELTOCOMMONPOPUP::VELTOCOMMONPOPUP(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("VeltoCommonPopup"));
    struct Item {
        int id;
        const char* caption;
        const char* event;
    };
    const Item items[] = {{ID_UNDO, "Αναίρεση", "UNDO"},
                          {0, nullptr, nullptr},
                          {ID_CUT, "Αποκοπή", "CUT"},
                          {ID_COPY, "Αντιγραφή", "COPY"},
                          {ID_PASTE, "Επικόλληση", "PASTE"}};
    for (const Item& item : items) {
        if (!item.caption) {
            addSeparator();
            continue;
        }
        QAction* a = addAction(QString::fromUtf8(item.caption));
        a->setProperty(kId, item.id);
        a->setProperty(kEvent, QString::fromLatin1(item.event));
    }
    connect(this, &QMenu::triggered, this, [this](QAction* a) {
        // The window holding the control carries the command out; nothing
        // happens when it has no operation of that name.
        QWidget* holder = m_control ? m_control->parentWidget() : parentWidget();
        dispatchEventName(eventOf(a), {holder});
    });
}

int VELTOCOMMONPOPUP::idOf(const QAction* action) {
    return action ? action->property(kId).toInt() : 0;
}

QString VELTOCOMMONPOPUP::eventOf(const QAction* action) {
    return action ? action->property(kEvent).toString() : QString();
}

void VELTOCOMMONPOPUP::attachTo(QWidget* control) {
    if (!control)
        return;
    m_control = control;
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click's own screen position places the popup: a window without a
    // frame may stand elsewhere than the window system last told, and its
    // controls' positions mapped to the screen go with it.
    control->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        area->viewport()->installEventFilter(this);
    connect(control, &QWidget::customContextMenuRequested, this, [this, control](const QPoint& pos) {
        const QPoint at = m_requestedAt.value_or(control->mapToGlobal(pos));
        m_requestedAt.reset();
        popup(at);
    });
}

bool VELTOCOMMONPOPUP::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu)
        m_requestedAt = static_cast<QContextMenuEvent*>(event)->globalPos();
    return QMenu::eventFilter(watched, event);
}
