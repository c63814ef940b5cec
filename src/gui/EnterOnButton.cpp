/*
 * Two event filters turn Return or keypad Enter into a button click and swallow the key. One sits
 * on the application and serves the push button that has the focus; the other sits on a host
 * widget and clicks the one button it was given. Both let the key go on when a modifier such as
 * Ctrl is held.
 */
#include "gui/EnterOnButton.h"

#include <QApplication>
#include <QPointer>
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
        // Keypad Enter carries the keypad modifier, so that one is masked out; a button with a
        // menu is left to Qt.
        if (!enter || !button || (key->modifiers() & ~Qt::KeypadModifier) || !button->hasFocus() ||
            !button->isEnabled() || button->menu())
            return false;
        button->click();
        return true;
    }
};

class EnterOnDefault : public QObject {
public:
    EnterOnDefault(QWidget* host, QPushButton* button) : QObject(host), m_host(host), m_button(button)
    {
        host->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_host || event->type() != QEvent::KeyPress || !m_button)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) || !m_button->isVisible() || !m_button->isEnabled())
            return false;
        m_button->click();
        return true;
    }

private:
    QWidget* m_host;
    // Turns null when the button is destroyed, and the filter then lets the key pass.
    QPointer<QPushButton> m_button;
};

} // namespace

void enterPressesDefaultButton(QWidget* host, QPushButton* button)
{
    if (host && button)
        new EnterOnDefault(host, button);
}

void enterPressesFocusedButton()
{
    static bool installed = false;
    // A call made before the application object exists leaves the flag unset, so a later call can
    // still install the filter.
    if (installed || !qApp)
        return;
    qApp->installEventFilter(new EnterOnButton(qApp));
    installed = true;
}
