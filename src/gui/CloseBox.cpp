#include "gui/CloseBox.h"

#include <QCloseEvent>
#include <QEvent>
#include <QWidget>
#include <QWindow>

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
        // Without the customise hint the window manager keeps its own buttons.
        Qt::WindowFlags flags = top->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        flags.setFlag(Qt::WindowCloseButtonHint, enable);
        if (QWindow* native = top->windowHandle()) {
            // A window on screen keeps its native window: setWindowFlags()
            // would hide it, which ends the modal loop of a dialog that runs
            // one, and its modality would outlive it on the re-created window.
            top->overrideWindowFlags(flags);
            native->setFlags(flags);
        } else {
            top->setWindowFlags(flags);
        }
    }
    return true;
}

bool closeBoxEnabled(const QWidget* window)
{
    const CloseBoxGuard* guard = window ? guardOf(window) : nullptr;
    return !guard || !guard->disabled;
}
