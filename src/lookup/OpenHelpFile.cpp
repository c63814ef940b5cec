/*
 * Makes a window from a class name known only at run time, keeps it if it is a VELTOWINDOW, and
 * shows it in the owner's MDI area when there is one.
 */
#include "lookup/OpenHelpFile.h"

#include <QMainWindow>
#include <QMdiArea>
#include <memory>

#include "core/ClassRegistry.h"
#include "core/MessageBox.h"
#include "framework/VeltoWindow.h"

VELTOWINDOW* OPENHELPFILE(QWidget* owner, const QString& windowClass)
{
    std::unique_ptr<QObject> made(ClassRegistry::create(windowClass, owner));
    auto* window = qobject_cast<VELTOWINDOW*>(made.get());
    if (!window) {
        SERVICENOTAVAILIABLE();
        return nullptr;
    }
    // The smart pointer gives the object up only after the cast succeeded; an object of another
    // class is deleted on the early return.
    made.release();
    window->setObjectName(windowClass);
    // The main window's work area is its central widget.
    QWidget* area = owner;
    if (auto* main = qobject_cast<QMainWindow*>(owner); main && qobject_cast<QMdiArea*>(main->centralWidget()))
        area = main->centralWidget();
    showDataWindow(window, area);
    return window;
}
