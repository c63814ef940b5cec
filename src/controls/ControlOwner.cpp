/*
 * Finds a control's owner window by walking up its parents, and calls that window's methods by
 * name through Qt's meta-object.
 */
#include "controls/ControlOwner.h"

#include <QMetaObject>
#include <QVariant>
#include <QWidget>

QWidget* ownerWindowOf(const QWidget* control) {
    // Starting at the parent means a window passed in yields the next window further out, never
    // itself.
    QWidget* widget = control ? control->parentWidget() : nullptr;
    while (widget && !widget->isWindow() && !widget->property("tolvarinWindow").toBool())
        widget = widget->parentWidget();
    return widget;
}

bool ownerHasMethod(const QWidget* control, const char* name) {
    const QWidget* owner = ownerWindowOf(control);
    return owner && owner->metaObject()->indexOfMethod(QByteArray(name) + "()") >= 0;
}

bool callOwnerMethod(const QWidget* control, const char* name) {
    if (!ownerHasMethod(control, name))
        return false;
    return QMetaObject::invokeMethod(ownerWindowOf(control), name, Qt::DirectConnection);
}
