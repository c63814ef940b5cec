#include "menus/menu/CommandDispatch.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMetaObject>
#include <QObject>

bool hasOperation(const QObject* object, const QString& name) {
    if (!object || name.isEmpty())
        return false;
    const QByteArray signature =
        QMetaObject::normalizedSignature((name + QStringLiteral("()")).toLatin1());
    return object->metaObject()->indexOfMethod(signature.constData()) >= 0;
}

QMdiArea* mdiAreaOf(QObject* object) {
    for (QObject* o = object; o; o = o->parent()) {
        if (auto* window = qobject_cast<QMainWindow*>(o))
            if (auto* area = qobject_cast<QMdiArea*>(window->centralWidget()))
                return area;
    }
    return nullptr;
}

bool dispatchEventName(const QString& event, std::initializer_list<QObject*> starts) {
    if (event.isEmpty())
        return false;
    for (QObject* start : starts) {
        for (QObject* o = start; o; o = o->parent()) {
            if (hasOperation(o, event))
                return QMetaObject::invokeMethod(o, event.toLatin1().constData(),
                                                 Qt::DirectConnection);
        }
    }
    // The shell's own operation of the window library.
    if (event == QLatin1String("CLOSEALLCHILDREN")) {
        for (QObject* start : starts) {
            if (QMdiArea* area = mdiAreaOf(start)) {
                area->closeAllSubWindows();
                return true;
            }
        }
    }
    return false;
}
