// While a data window runs modally, the windows beside it are disabled: the
// top-level windows of the program and the other MDI children of its work area.
// Only the windows that were enabled are disabled (and marked "ModalDW"), and
// only those are enabled again, so a window that was disabled before stays so.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class ModalSiblingLock {
public:
    explicit ModalSiblingLock(QWidget* modal);
    ~ModalSiblingLock() { release(); }
    ModalSiblingLock(const ModalSiblingLock&) = delete;
    ModalSiblingLock& operator=(const ModalSiblingLock&) = delete;

    void release();

private:
    void disable(QWidget* widget);
    QList<QPointer<QWidget>> m_disabled;
};
