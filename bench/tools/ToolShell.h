// The main window of a tool program: an Escape that no window inside it
// takes (a data window closes itself on its own Escape) closes it, as
// Alt+F4 and its close box do, and with it the tool.
#pragma once

#include <QKeyEvent>
#include <QMainWindow>

class ToolShell : public QMainWindow {
public:
    using QMainWindow::QMainWindow;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            event->accept();
            close();
            return;
        }
        QMainWindow::keyPressEvent(event);
    }
};
