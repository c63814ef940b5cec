/*
 * Narrows input while one window runs modally: an application-wide event filter passes each event
 * to FILTERMESSAGE and swallows those it names, while MenuBarLock disables the menu items of the
 * main window above. Both act by lifetime, starting in the constructor and ending in the
 * destructor, so the objects must live as long as the modal run. Guarded pointers allow the modal
 * window or a menu action to be destroyed first.
 */
#include "framework/ModalMessageFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

namespace {

bool isClick(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
    default:
        return false;
    }
}

} // namespace

bool FILTERMESSAGE(QObject* target, QEvent* event, QWidget* modal)
{
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
        return true;
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget || !modal || widget == modal || modal->isAncestorOf(widget))
        return false;
    // Only the windows beside the modal one, inside the same top-level window.
    if (widget->window() != modal->window())
        return false;
    if (isClick(event))
        return true;
    return event->type() == QEvent::Shortcut && qobject_cast<QMenuBar*>(widget);
}

QWidget* GETSHELLWINDOWHANDLE(QWidget* window)
{
    for (QWidget* w = window; w; w = w->parentWidget())
        if (qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

ModalMessageFilter::ModalMessageFilter(QWidget* modal) : m_modal(modal)
{
    qApp->installEventFilter(this);
}

ModalMessageFilter::~ModalMessageFilter()
{
    qApp->removeEventFilter(this);
}

bool ModalMessageFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_modal || !FILTERMESSAGE(watched, event, m_modal))
        return false;
    // Only a press sounds. A double click follows a press that has already beeped, so it is
    // dropped silently, as are shortcuts and Alt releases.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::NonClientAreaMouseButtonPress)
        QApplication::beep();
    return true;
}

MenuBarLock::MenuBarLock(QWidget* window)
{
    auto* shell = qobject_cast<QMainWindow*>(GETSHELLWINDOWHANDLE(window));
    // Asked through menuWidget() because QMainWindow::menuBar() would create an empty bar where
    // there is none.
    QMenuBar* bar = shell ? qobject_cast<QMenuBar*>(shell->menuWidget()) : nullptr;
    if (!bar)
        return;
    // A second lock on the same bar finds these items disabled and notes none of them, so its end
    // does not enable them early.
    for (QAction* item : bar->actions())
        if (item->isEnabled()) {
            item->setEnabled(false);
            m_greyed.append(item);
        }
}

MenuBarLock::~MenuBarLock()
{
    for (const QPointer<QAction>& item : std::as_const(m_greyed))
        if (item)
            item->setEnabled(true);
}
