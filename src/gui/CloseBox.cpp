#include "gui/CloseBox.h"

#include <QCloseEvent>
#include <QEvent>
#include <QWidget>

namespace {

const char* const kGuardName = "tolvarin_closebox_guard";

// Refuses the close that comes from the window frame while the box is off; a
// close the program itself asks for still goes through.
class CloseBoxGuard : public QObject {
public:
    explicit CloseBoxGuard(QWidget* window) : QObject(window) { setObjectName(QLatin1String(kGuardName)); }
    bool disabled = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (disabled && watched == parent() && event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

CloseBoxGuard* guardOf(const QWidget* window)
{
    return window->findChild<CloseBoxGuard*>(QLatin1String(kGuardName), Qt::FindDirectChildrenOnly);
}

} // namespace

bool ENABLECLOSEBOX(QWidget* window, bool enable)
{
    if (!window || !window->testAttribute(Qt::WA_WState_Created))
        return true;
    CloseBoxGuard* guard = guardOf(window);
    if (!guard) {
        guard = new CloseBoxGuard(window);
        window->installEventFilter(guard);
    }
    guard->disabled = !enable;
    QWidget* top = window->window();
    if (top->windowFlags().testFlag(Qt::WindowCloseButtonHint) != enable) {
        const bool visible = top->isVisible();
        // Without the customise hint the window manager keeps its own buttons.
        top->setWindowFlags(top->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        top->setWindowFlag(Qt::WindowCloseButtonHint, enable);
        if (visible)
            top->show(); // changing the frame flags hides a shown window
    }
    return true;
}

bool closeBoxEnabled(const QWidget* window)
{
    const CloseBoxGuard* guard = window ? guardOf(window) : nullptr;
    return !guard || !guard->disabled;
}
