#include "controls/EscControls.h"

#include <QDialog>
#include <QKeyEvent>

#include "core/ClassRegistry.h"

namespace {
// True when the key was Escape and the owning window has been closed.
bool closeOwnerOnEscape(QWidget* control, QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    if (auto* dialog = qobject_cast<QDialog*>(control->window()))
        dialog->reject();
    else
        control->window()->close();
    return true;
}
} // namespace

ESCSINGLELINEEDIT::ESCSINGLELINEEDIT(QWidget* owner) : QLineEdit(owner) {}

void ESCSINGLELINEEDIT::keyPressEvent(QKeyEvent* event)
{
    if (!closeOwnerOnEscape(this, event))
        QLineEdit::keyPressEvent(event);
}

ESCPUSHBUTTON::ESCPUSHBUTTON(QWidget* owner) : QPushButton(owner) {}

void ESCPUSHBUTTON::keyPressEvent(QKeyEvent* event)
{
    if (!closeOwnerOnEscape(this, event))
        QPushButton::keyPressEvent(event);
}

TOLVARIN_REGISTER_CLASS(ESCSINGLELINEEDIT, QLineEdit, QWidget)
TOLVARIN_REGISTER_CLASS(ESCPUSHBUTTON, QPushButton, QWidget)
