// The base of the synchronisation's dialogs: a dialog laid out by its
// resource, whose switched-off close box stops Escape, the frame and the
// window manager alike (only its own buttons end it then), and which asks
// QUERYCLOSE before any close by the user.
#pragma once

#include <QCloseEvent>
#include <QDialog>

#include "gui/CloseBox.h"

class SyncDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit SyncDialogBase(QWidget* owner = nullptr) : QDialog(owner) {}

    // May the user close the dialog now (Escape, the frame, Exit)?
    virtual bool QUERYCLOSE() { return true; }

public Q_SLOTS:
    void reject() override {
        if (!closeBoxEnabled(this) || !QUERYCLOSE())
            return;
        QDialog::reject();
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (event->spontaneous() && (!closeBoxEnabled(this) || !QUERYCLOSE())) {
            event->ignore();
            return;
        }
        QDialog::closeEvent(event);
    }
};
