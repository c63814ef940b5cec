// What a data window running modally does beside disabling its siblings: the
// menu bar of its shell greyed, and the events of its nested loop filtered:
// an Alt key release is dropped anywhere, and a click (or the keyboard's menu
// access) aimed at another window of the same top-level window is dropped
// with a beep. Dialogs and popups the modal window opens are top-level
// windows of their own and are never filtered.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QEvent;
class QWidget;

// True when the event for `target` must be dropped while `modal` runs.
bool FILTERMESSAGE(QObject* target, QEvent* event, QWidget* modal);

// The shell (main window) a window belongs to; none when it stands alone.
QWidget* GETSHELLWINDOWHANDLE(QWidget* window);

class ModalMessageFilter : public QObject {
    Q_OBJECT
public:
    explicit ModalMessageFilter(QWidget* modal);
    ~ModalMessageFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_modal;
};

// Greys every item of the shell's menu bar; the items it greyed are enabled
// again when the lock goes (items greyed before stay so).
class MenuBarLock {
public:
    explicit MenuBarLock(QWidget* window);
    ~MenuBarLock();
    MenuBarLock(const MenuBarLock&) = delete;
    MenuBarLock& operator=(const MenuBarLock&) = delete;

private:
    QList<QPointer<QAction>> m_greyed;
};
