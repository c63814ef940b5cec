/*
 * Computes the controls' rectangles at a window resize from the geometry and window size stored at
 * registration, not from the previous resize, so clamping leaves no lasting error. One helper
 * object per window holds the entries and watches the window as its event filter.
 */
#include "controls/OwnerAlignment.h"

#include <QEvent>
#include <QWidget>

OwnerAlignment::OwnerAlignment(QWidget* window) : QObject(window) {
    setObjectName(QStringLiteral("OwnerAlignment"));
    window->installEventFilter(this);
}

// The constructor's object name is the lookup key, so a window keeps a single helper; as a child
// it is deleted with the window.
OwnerAlignment* OwnerAlignment::of(QWidget* window, bool create) {
    if (auto* found = window->findChild<OwnerAlignment*>(QStringLiteral("OwnerAlignment"),
                                                         Qt::FindDirectChildrenOnly))
        return found;
    return create ? new OwnerAlignment(window) : nullptr;
}

void OwnerAlignment::__AddAlign(QWidget* window, QWidget* control, int value) {
    if (!window || !control)
        return;
    if (value == 0) {
        if (OwnerAlignment* alignment = of(window, false))
            alignment->m_entries.remove(control);
        return;
    }
    OwnerAlignment* alignment = of(window, true);
    // Registering a control again replaces its entry and takes the present sizes as the new
    // reference.
    alignment->m_entries.insert(control,
                                Entry{control, value, control->geometry(), window->size()});
}

int OwnerAlignment::alignmentOf(QWidget* window, QWidget* control) {
    OwnerAlignment* alignment = window ? of(window, false) : nullptr;
    return alignment ? alignment->m_entries.value(control).value : 0;
}

bool OwnerAlignment::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        const QSize size = static_cast<QWidget*>(watched)->size();
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            Entry& entry = it.value();
            // The QPointer turns null once the control is destroyed; the raw key is not
            // dereferenced.
            if (!entry.control) {
                it = m_entries.erase(it);
                continue;
            }
            const int dx = size.width() - entry.windowSize.width();
            const int dy = size.height() - entry.windowSize.height();
            QRect rect = entry.geometry;
            if (entry.value & MoveRight)
                rect.translate(dx, 0);
            if (entry.value & MoveDown)
                rect.translate(0, dy);
            // A width of 30 with dx = -50 is held at 1, and returns to 30 at dx = 0.
            if (entry.value & GrowWidth)
                rect.setWidth(qMax(1, rect.width() + dx));
            if (entry.value & GrowHeight)
                rect.setHeight(qMax(1, rect.height() + dy));
            entry.control->setGeometry(rect);
            ++it;
        }
    }
    return QObject::eventFilter(watched, event);
}
