// Windows of each kind the menus tell apart, and readable dumps of a menu tree
// and a toolbar band as a user sees them.
#pragma once

#include <QMainWindow>
#include <QStringList>

class VELTOMENU;
class VELTOTOOLBARBASE;

namespace menustest {

// A window that counts the commands it carries out.
class CommandWindow : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;
    QStringList ran;

public Q_SLOTS:
    void OPENAJENDA() { ran << QStringLiteral("OPENAJENDA"); }
    void OPENASTHEN() { ran << QStringLiteral("OPENASTHEN"); }
    void FILEEXIT() { ran << QStringLiteral("FILEEXIT"); }
};

class VELTOFINDWINDOW : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;
    QStringList ran;

public Q_SLOTS:
    void NEWBUTTON() { ran << QStringLiteral("NEWBUTTON"); }
    void EDITBUTTON() { ran << QStringLiteral("EDITBUTTON"); }
};

class VELTOFINDHELPFILES : public VELTOFINDWINDOW {
    Q_OBJECT
public:
    using VELTOFINDWINDOW::VELTOFINDWINDOW;
};

// A find window that carries out the toolbar's show-text command itself.
class TextSwitchingFindWindow : public VELTOFINDWINDOW {
    Q_OBJECT
public:
    using VELTOFINDWINDOW::VELTOFINDWINDOW;

public Q_SLOTS:
    void CHILD_TEXTBELLOWICONS() { ran << QStringLiteral("CHILD_TEXTBELLOWICONS"); }
};

class VELTOMAINWINDOW : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;
};

// One line per entry: "caption [EVENT] {key} #image (off)", sub-menus indented,
// "-" for a separator.
QStringList dumpMenu(const VELTOMENU& menu);
// One line per button: "caption | tooltip | EVENT | icon/beside/under (off)".
QStringList dumpToolbar(const VELTOTOOLBARBASE& toolbar);

} // namespace menustest
