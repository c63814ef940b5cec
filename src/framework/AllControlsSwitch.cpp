/*
 * Switches a window's table controls to read-only and back. disable records each control's state
 * in m_found before locking it, enable plays those records back and empties the list, and both
 * then pass the call on to the nearest nested data windows. The two calls are linked by m_found,
 * so they belong on the same object and with the same keep list.
 */
#include "framework/AllControlsSwitch.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <utility>

#include "core/SystemFunctions.h"
#include "framework/ControlTable.h"

namespace {

bool switchReadOnly(const QWidget* control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(control))
        return text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->isReadOnly();
    // Other kinds, such as combo boxes, have no read-only flag handled here; their state is
    // carried by the enabled flag, focus policy and palette.
    return false;
}

void setSwitchReadOnly(QWidget* control, bool readOnly)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setReadOnly(readOnly);
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        text->setReadOnly(readOnly);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setReadOnly(readOnly);
}

void collectNested(QObject* parent, QList<DataWindowControls*>* found)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Windows of their own (dialogs, popups) are not nested in this one.
        if (!widget || widget->isWindow())
            continue;
        // DataWindowControls is not a QObject class, so dynamic_cast is needed to find it. The
        // search stops at a hit, since that window passes the call on to its own nested ones;
        // plain containers are searched through.
        if (auto* nested = dynamic_cast<DataWindowControls*>(widget)) {
            *found << nested;
            continue;
        }
        collectNested(widget, found);
    }
}

} // namespace

QList<DataWindowControls*> nestedDataWindows(QWidget* window)
{
    QList<DataWindowControls*> found;
    if (window)
        collectNested(window, &found);
    return found;
}

AllControlsSwitch::Found AllControlsSwitch::find(QWidget* control)
{
    Found found;
    found.control = control;
    // isEnabled() would also be false under a disabled parent; this attribute tells whether the
    // control itself was disabled.
    found.enabled = !control->testAttribute(Qt::WA_ForceDisabled);
    found.readOnly = switchReadOnly(control);
    found.focus = control->focusPolicy();
    found.palette = control->palette();
    found.ownPalette = control->testAttribute(Qt::WA_SetPalette);
    return found;
}

void AllControlsSwitch::giveBack(const Found& found)
{
    QWidget* control = found.control;
    if (!control)
        return;
    setSwitchReadOnly(control, found.readOnly);
    control->setFocusPolicy(found.focus);
    control->setEnabled(found.enabled);
    // A control without a palette of its own gets an empty one, which makes it inherit again
    // instead of freezing the colours it had when found.
    if (found.ownPalette)
        control->setPalette(found.palette);
    else
        control->setPalette(QPalette());
}

bool AllControlsSwitch::holds(const QWidget* control) const
{
    for (const Found& found : m_found)
        if (found.control == control)
            return true;
    return false;
}

void AllControlsSwitch::disable(const ControlTable& table, QWidget* window, const QStringList& keep)
{
    for (QWidget* control : table.switchableControls(keep)) {
        // Disabled twice: the first finding is what enabling gives back.
        if (!holds(control))
            m_found << find(control);
        SETREADONLY(control, true);
    }
    for (DataWindowControls* nested : nestedDataWindows(window))
        nested->DISABLEALLCONTROLS();
}

void AllControlsSwitch::enable(const ControlTable& table, QWidget* window, const QStringList& keep)
{
    // Emptied first so the next disable records afresh. Records of controls left out by keep are
    // dropped as well.
    const QList<Found> found = std::exchange(m_found, {});
    for (QWidget* control : table.switchableControls(keep)) {
        bool restored = false;
        for (const Found& f : found)
            if (f.control == control) {
                giveBack(f);
                restored = true;
                break;
            }
        if (!restored)
            SETREADONLY(control, false);
    }
    for (DataWindowControls* nested : nestedDataWindows(window))
        nested->ENABLEALLCONTROLS();
}
