#include "framework/PageKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTabWidget>

#include "framework/VeltoTabWidget.h"

namespace {

// The window a control lives in, as the keys see it: its MDI child or top-level window.
QWidget* keysWindowOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w))
            return w;
    return nullptr;
}

// True when no tab control of the window holds this one.
bool outermost(const QTabWidget* tabs, const QWidget* window)
{
    for (QWidget* w = tabs->parentWidget(); w && w != window; w = w->parentWidget())
        if (qobject_cast<QTabWidget*>(w))
            return false;
    return true;
}

class PageKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        // A key goes to the focus first, then up through its parents: taken
        // at the focus, nothing below it sees the key.
        auto* focus = qobject_cast<QWidget*>(watched);
        if (!focus || focus != QApplication::focusWidget())
            return false;
        const int step = pageKeyStep(*static_cast<QKeyEvent*>(event));
        if (step == 0)
            return false;
        QTabWidget* tabs = pageKeysTabControl(focus);
        if (!tabs)
            return false;
        event->accept(); // a shortcut of the same key does not take it either
        if (type == QEvent::KeyPress)
            stepPage(tabs, step);
        return true;
    }
};

} // namespace

void installPageKeys()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new PageKeyFilter(qApp));
}

int pageKeyStep(const QKeyEvent& key)
{
    if (key.modifiers() != Qt::ControlModifier && key.modifiers() != (Qt::ControlModifier | Qt::KeypadModifier))
        return 0;
    if (key.key() == Qt::Key_PageDown)
        return 1;
    if (key.key() == Qt::Key_PageUp)
        return -1;
    return 0;
}

QTabWidget* pageKeysTabControl(QWidget* focus)
{
    QWidget* window = keysWindowOf(focus);
    if (!window)
        return nullptr;
    for (QWidget* w = focus; w && w != window; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->isVisible() && tabs->count() > 1)
            return tabs;
    // A control outside the pages (a header field): the window's own tab control.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        if (keysWindowOf(tabs) == window && tabs->isVisible() && tabs->count() > 1 && outermost(tabs, window))
            return tabs;
    return nullptr;
}

bool stepPage(QTabWidget* tabs, int step)
{
    const int count = tabs ? tabs->count() : 0;
    if (count < 2 || step == 0)
        return false;
    int index = tabs->currentIndex();
    for (int tried = 1; tried < count; ++tried) {
        index = ((index + step) % count + count) % count;
        if (!tabs->isTabEnabled(index) || !tabs->isTabVisible(index))
            continue;
        if (auto* pages = qobject_cast<VeltoTabWidget*>(tabs))
            return pages->selectTab(index);
        tabs->setCurrentIndex(index);
        return true;
    }
    return false;
}
