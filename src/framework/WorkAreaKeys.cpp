#include "framework/WorkAreaKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// The work area's window the focus is in, else the area's active one when
// the focus is on the area itself.
QMdiSubWindow* workAreaWindowOfFocus()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* window = qobject_cast<QMdiSubWindow*>(w); window && window->mdiArea())
            return window;
        if (auto* area = qobject_cast<QMdiArea*>(w))
            return area->activeSubWindow();
        if (w->isWindow())
            break;
    }
    return nullptr;
}

class CtrlF4Close : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F4 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
            return false;
        QMdiSubWindow* window = workAreaWindowOfFocus();
        if (!window)
            return false;
        if (!key->isAutoRepeat())
            // After the key's own handling: the close may ask, in a loop of its own.
            QMetaObject::invokeMethod(window, [window = QPointer<QMdiSubWindow>(window)] {
                if (window)
                    window->close();
            }, Qt::QueuedConnection);
        return true;
    }
};

} // namespace

void closeWorkAreaWindowOnCtrlF4()
{
    static QPointer<CtrlF4Close> installed;
    if (installed || !qApp)
        return;
    installed = new CtrlF4Close(qApp);
    qApp->installEventFilter(installed);
}
