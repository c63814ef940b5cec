/*
 * Answers what kind of window an object is by comparing class-name text along its meta-object
 * chain, from its own class up to QObject. The four kind tests rest on isWindowOfClass(), which
 * makes a null object false for them all.
 */
#include "menus/program/WindowKinds.h"

#include <QMetaObject>
#include <QObject>
#include <QVariant>

bool isWindowOfClass(const QObject* object, const char* className) {
    if (!object)
        return false;
    const QString wanted = QString::fromLatin1(className);
    const QString scoped = QStringLiteral("::") + wanted;
    for (const QMetaObject* m = object->metaObject(); m; m = m->superClass()) {
        const QString name = QString::fromLatin1(m->className());
        // The leading :: keeps the match to whole names: ui::VELTOWINDOW passes for VELTOWINDOW,
        // MYVELTOWINDOW does not.
        if (name == wanted || name.endsWith(scoped))
            return true;
    }
    return false;
}

bool isFindWindow(const QObject* owner) {
    return isWindowOfClass(owner, "VELTOFINDWINDOW") ||
           isWindowOfClass(owner, "VELTOSQLFINDWINDOW");
}

bool isRecordWindow(const QObject* owner) {
    return isWindowOfClass(owner, "VELTOMAINWINDOW") ||
           isWindowOfClass(owner, "VELTOSQLMAINWINDOW");
}

bool isCodeTableWindow(const QObject* owner) {
    return isWindowOfClass(owner, "VELTOFINDHELPFILES");
}

bool isDataWindow(const QObject* owner) {
    return isWindowOfClass(owner, "VELTOWINDOW");
}

bool windowSwitch(const QObject* owner, const char* name) {
    return owner && owner->property(name).toBool();
}
