/*
 * Finds windows, their owners and their toolbars, and uses them to route commands that plain event
 * dispatch does not cover. Climbing from window to owner drives PREMENUCOMMAND, which asks
 * toolbarOfWindow at each level. Text editor commands take a separate path that climbs the parents
 * of the control and matches a method by name.
 */
#include "menus/menu/CommandRouting.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMetaObject>

#include "menus/menu/DataWindowMenu.h"
#include "menus/menu/RebarWindows.h"
#include "menus/menu/VeltoMenu.h"
#include "menus/menu/VeltoToolbarBase.h"

QWidget* commandWindowOf(QObject* object)
{
    for (QObject* o = object; o; o = o->parent()) {
        auto* widget = qobject_cast<QWidget*>(o);
        // An MDI child is embedded in its area, so isWindow() is false for it and it needs its own
        // test.
        if (widget && (qobject_cast<QMdiSubWindow*>(widget) || widget->isWindow()))
            return widget;
    }
    return nullptr;
}

QWidget* commandOwnerOf(QWidget* window)
{
    // Starts at the parent, since starting at the window would return the window itself.
    return window ? commandWindowOf(window->parent()) : nullptr;
}

VELTOTOOLBARBASE* toolbarOfWindow(QWidget* window)
{
    if (!window)
        return nullptr;
    // The order decides when several toolbars exist: the window's own rebar toolbar, its menu's,
    // that of a data window's menu inside an MDI child, and last a direct child toolbar that names
    // this window as its owner.
    if (auto* rebar = qobject_cast<SETOPAPPWINDOW*>(window); rebar && rebar->TOOLBAR())
        return rebar->TOOLBAR();
    if (VELTOMENU* menu = VELTOMENU::menuOf(window); menu && menu->TOOLBAR())
        return menu->TOOLBAR();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window))
        if (DataWindowMenuSource* source = dataWindowOf(sub); source && source->windowMenu())
            if (VELTOTOOLBARBASE* toolbar = source->windowMenu()->TOOLBAR())
                return toolbar;
    for (auto* toolbar : window->findChildren<VELTOTOOLBARBASE*>(QString(), Qt::FindDirectChildrenOnly))
        if (toolbar->OOWNERWINDOW() == window)
            return toolbar;
    return nullptr;
}

bool PREMENUCOMMAND(QWidget* window, int commandId, bool hasEventName)
{
    if (hasEventName)
        return false; // the window's own handling takes it
    // The climb changes whose toolbar is asked, but the starting window is passed each time, so a
    // shell's toolbar can act on the MDI child where the command began.
    for (QWidget* w = window; w; w = commandOwnerOf(w))
        if (VELTOTOOLBARBASE* toolbar = toolbarOfWindow(w); toolbar && toolbar->COMMANDEVENT(commandId, window))
            return true;
    return false;
}

bool routeTextEditorCommand(const QString& itemName, QObject* control)
{
    const QString name = itemName.toUpper();
    const int at = name.indexOf(QLatin1String("_TEXTEDITOR_"));
    if (at < 0)
        return false;
    // The leading underscore is dropped: "MYEDIT_TEXTEDITOR_BOLD" matches at 6 and gives
    // "TEXTEDITOR_BOLD", looked up as "TEXTEDITOR_BOLD(QObject*)". The name was upper-cased, so
    // the method must be declared in capitals.
    const QByteArray method = name.mid(at + 1).toLatin1();
    const QByteArray signature = method + "(QObject*)";
    // The window that holds the editor; its method gets the editor itself,
    // whichever control has the focus.
    for (QObject* o = control; o; o = o->parent())
        if (o->metaObject()->indexOfMethod(signature.constData()) >= 0) {
            // The nearest object with the method takes the command, starting with the control
            // itself, and the climb stops there.
            QMetaObject::invokeMethod(o, method.constData(), Qt::DirectConnection, Q_ARG(QObject*, control));
            break;
        }
    return true;
}
