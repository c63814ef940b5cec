/*
 * Turns an event name into a call on a QObject found by walking up parent chains. operationHolder
 * makes the choice and dispatchEventName acts on it, so asking who would handle a command gives
 * the same answer as running it. The Qt meta-object is the only source of method names, so an
 * ordinary C++ method is not found.
 */
#include "menus/menu/CommandDispatch.h"

#include <QDebug>
#include <QMainWindow>
#include <QMdiArea>
#include <QMetaObject>
#include <QObject>
#include <QStringList>

bool hasOperation(const QObject* object, const QString& name) {
    if (!object || name.isEmpty())
        return false;
    // "COPY" becomes "COPY()", so an overload that takes arguments does not match. Methods
    // inherited from base classes count too.
    const QByteArray signature =
        QMetaObject::normalizedSignature((name + QStringLiteral("()")).toLatin1());
    return object->metaObject()->indexOfMethod(signature.constData()) >= 0;
}

QMdiArea* mdiAreaOf(QObject* object) {
    // A main window whose central widget is something else is passed over and the climb goes on.
    for (QObject* o = object; o; o = o->parent()) {
        if (auto* window = qobject_cast<QMainWindow*>(o))
            if (auto* area = qobject_cast<QMdiArea*>(window->centralWidget()))
                return area;
    }
    return nullptr;
}

namespace {

// The shell's own operation of the window library.
bool isCloseAllChildren(const QString& event) {
    return event == QLatin1String("CLOSEALLCHILDREN");
}

} // namespace

QObject* operationHolder(const QString& event, std::initializer_list<QObject*> starts) {
    if (event.isEmpty())
        return nullptr;
    // The whole parent chain of one start is searched before the next start, so a distant parent
    // of the first start wins over the second start itself.
    for (QObject* start : starts)
        for (QObject* o = start; o; o = o->parent())
            if (hasOperation(o, event))
                return o;
    // Reached only after every chain has failed, so a window's own CLOSEALLCHILDREN takes
    // precedence over the MDI area.
    if (isCloseAllChildren(event))
        for (QObject* start : starts)
            if (QMdiArea* area = mdiAreaOf(start))
                return area;
    return nullptr;
}

bool dispatchEventName(const QString& event, std::initializer_list<QObject*> starts) {
    if (event.isEmpty())
        return false;
    QObject* holder = operationHolder(event, starts);
    if (!holder) {
        QStringList offered;
        for (QObject* start : starts)
            if (start)
                offered << QString::fromLatin1(start->metaObject()->className());
        qWarning().noquote() << "menus: no operation" << event << "in" << offered.join(QLatin1String(", "));
        return false;
    }
    // The area may have been chosen by the fallback, without a method of that name to invoke. One
    // that does declare the operation skips this branch and is called like any other holder.
    if (auto* area = qobject_cast<QMdiArea*>(holder); area && isCloseAllChildren(event) &&
                                                      !hasOperation(area, event)) {
        area->closeAllSubWindows();
        return true;
    }
    // A direct connection runs the operation before this returns. The result says that the call
    // was made, not that the operation succeeded.
    return QMetaObject::invokeMethod(holder, event.toLatin1().constData(), Qt::DirectConnection);
}
