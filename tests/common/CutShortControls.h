// The text controls a window shows that are lower than their font needs (a
// list, an edit, a spin box whose letters would be cut at the top and bottom),
// as "name: height < needed".
#pragma once

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace testenv {

inline QStringList cutShortTextControls(const QWidget* window)
{
    QStringList cut;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const QWidget* parent = w->parentWidget();
        const bool text = qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
                          (qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QComboBox*>(parent) &&
                           !qobject_cast<const QAbstractSpinBox*>(parent));
        if (text && w->height() < w->minimumSizeHint().height())
            cut << QStringLiteral("%1: %2 < %3").arg(w->objectName()).arg(w->height()).arg(w->minimumSizeHint().height());
    }
    return cut;
}

} // namespace testenv
