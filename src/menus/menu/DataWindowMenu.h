// What a data window (find window, record window, code table, ...) offers the
// MDI shell: its kind, which shapes its menu and toolbar, and its menu, which
// the shell shows in its menu bar while the window is the active child.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class VELTOMENU;

class DataWindowMenuSource {
public:
    virtual ~DataWindowMenuSource() = default;
    // One of the kinds the menus tell apart: VELTOFINDWINDOW, VELTOSQLFINDWINDOW,
    // VELTOMAINWINDOW, VELTOSQLMAINWINDOW, VELTOFINDHELPFILES or VELTOWINDOW.
    virtual QString windowKind() const = 0;
    // The window's menu (a CUSTOMSTANDARDMENU with the window as owner); null
    // while it has none.
    virtual VELTOMENU* windowMenu() const = 0;
};

#define DataWindowMenuSource_iid "org.tolvarin.DataWindowMenuSource"
Q_DECLARE_INTERFACE(DataWindowMenuSource, DataWindowMenuSource_iid)

// The data window a sub-window is or holds, when there is one.
DataWindowMenuSource* dataWindowOf(QMdiSubWindow* subWindow);

// A data window tells the shell that its menu changed (a window takes its menu
// once it is open and may already be the active one).
void dataWindowMenuChanged(QMdiSubWindow* subWindow);

// Keeps the shell's menu bar showing the active data window's menu, and the
// shell's own menu while no data window is active.
class MdiMenuSwitcher : public QObject {
    Q_OBJECT
public:
    MdiMenuSwitcher(QMainWindow* shell, QMdiArea* area, VELTOMENU* shellMenu);
    // Shows the menu that belongs to the active child now.
    void update();
    // The menu shown in the shell's menu bar.
    VELTOMENU* shownMenu() const;
    QMdiArea* area() const;

private:
    QMainWindow* m_shell;
    QPointer<QMdiArea> m_area;
    QPointer<VELTOMENU> m_shellMenu;
    QPointer<VELTOMENU> m_shown;
};
