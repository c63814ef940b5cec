#include "gui/EnterOnButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class EnterOnButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!enter || !button || (key->modifiers() & ~Qt::KeypadModifier) || !button->hasFocus() ||
            !button->isEnabled() || button->menu())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void enterPressesFocusedButton()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    qApp->installEventFilter(new EnterOnButton(qApp));
    installed = true;
}
