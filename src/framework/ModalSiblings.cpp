/*
 * Disables the other visible top-level windows and, for an MDI child, the other children of its
 * area, noting each so that release() can undo it. The list is emptied there, so the destructor
 * does nothing after an explicit release.
 */
#include "framework/ModalSiblings.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

const char* const kModalMark = "ModalDW";

bool holds(QWidget* outer, QWidget* inner)
{
    for (QWidget* w = inner; w; w = w->parentWidget())
        if (w == outer)
            return true;
    return false;
}

} // namespace

ModalSiblingLock::ModalSiblingLock(QWidget* modal)
{
    QWidget* own = modal->window();
    // Disabling a widget disables its children too, so a window that the modal one descends from
    // must stay enabled.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != own && top->isVisible() && !holds(top, modal))
            disable(top);
    auto* sub = qobject_cast<QMdiSubWindow*>(modal);
    if (sub && sub->mdiArea())
        for (QMdiSubWindow* other : sub->mdiArea()->subWindowList())
            if (other != sub)
                disable(other);
}

void ModalSiblingLock::disable(QWidget* widget)
{
    if (!widget->isEnabled())
        return; // left as found
    widget->setEnabled(false);
    widget->setProperty(kModalMark, 1);
    m_disabled.append(widget);
}

void ModalSiblingLock::release()
{
    for (const QPointer<QWidget>& widget : std::as_const(m_disabled))
        if (widget) {
            // An invalid QVariant removes the dynamic property.
            widget->setProperty(kModalMark, QVariant());
            widget->setEnabled(true);
        }
    m_disabled.clear();
}
