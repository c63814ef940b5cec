/*
 * Focuses the control and selects its text; RIGHTSLE is tested before QLineEdit so that its own
 * selection method is used, and other widgets get just the focus.
 */
#include "controls/RefusedEntry.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include "controls/RightSle.h"

void takeBackRefusedEntry(QWidget* control)
{
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<RIGHTSLE*>(control))
        edit->selectForReplacing();
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        spin->selectAll();
}
