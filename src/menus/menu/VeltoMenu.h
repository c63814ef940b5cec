// The program's menu base class. Items are commands named by an event name;
// each gets a program-wide id, an entry in the item registry {id, event name,
// description, picture number} and a QAction that shows it. Sub-menus attached
// to a menu hand their event names and keys up, so the top menu of a window
// resolves every item below it. A window takes a menu with SETMENUOF: the
// menu bar shows it, its keys work on the window, its toolbar is shown there.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

#include "menus/menu/ToolbarImages.h"
#include "menus/menu/VeltoAccelerator.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;
class VELTOTOOLBARBASE;

// An entry of the item registry.
struct MenuItemEntry {
    int id = 0;
    QString event;       // the hyper label's name
    QString description; // shown in the status bar
    int image = 0;       // picture number of the standard strip, 0 none
};

class VELTOMENU : public QObject {
    Q_OBJECT
public:
    // The owner is the window the menu is built for (or nothing); commands go
    // to it first.
    explicit VELTOMENU(QObject* owner = nullptr);
    ~VELTOMENU() override;

    QObject* OWNER() const { return m_owner; }
    // The Qt menu that shows this menu's entries.
    QMenu* QMENU() const { return m_menu.get(); }
    const SETBIMGLIST& IMAGELIST() const { return m_imageList; }

    int ADDITEM(const QString& text, const QString& event = {}, const QString& description = {},
                int key = 0, bool shift = false, bool ctrl = false, bool alt = false,
                int image = 0);
    int INSERTITEM(const QVariant& before, const QString& text, const QString& event = {},
                   const QString& description = {}, int key = 0, bool shift = false,
                   bool ctrl = false, bool alt = false, int image = 0);
    void ADDSEPARATOR();
    void INSERTSEPARATOR(const QVariant& before);
    // Takes the sub-menu over (it becomes a child of this menu).
    void ADDMENU(const QString& caption, VELTOMENU* submenu);
    void INSERTMENU(const QVariant& before, const QString& caption, VELTOMENU* submenu);
    void ADDIMAGE(int id, int image);

    // An id (number) is returned unchanged; an event name (text, any case)
    // gives the id of its first item; anything else 0.
    int GETITEMID(const QVariant& item) const;
    QString GETMETHODBYID(int id) const;
    int GETIDBYMETHOD(const QString& event) const;
    const QVector<QPair<int, QString>>& METHODIDS() const { return m_methodIds; }
    const QVector<AcceleratorKey>& ACCELERATORKEYS() const { return m_keys; }

    // Disables the item and the same command on the linked toolbar; with hide
    // given as true the toolbar button is hidden too.
    void DISABLEITEM(const QVariant& item, std::optional<bool> hide = std::nullopt);
    void ENABLEITEM(const QVariant& item, std::optional<bool> show = std::nullopt);
    void DELETEITEM(const QVariant& item);
    // The menu itself (id 0) or the sub-menu hanging under the item of an id.
    QMenu* HANDLE(int id = 0) const;
    // Hangs a sub-menu (a new empty one when none is given) under the item of
    // an id anywhere in the tree; null when there is no such item.
    QMenu* SETSUBMENU(int id, QMenu* submenu = nullptr);
    // Makes the item the default (bold) item of the menu holding it, or with
    // false leaves that menu without one; false for an unknown id.
    bool SETDEFAULTITEM(int id, bool isDefault = true);
    void CHECKITEM(int id);
    void UNCHECKITEM(int id);
    // Enables (a logical true) or disables (anything else) an item; the menu.
    VELTOMENU* SETENABLESTATE(const QVariant& item, const QVariant& flag = {});
    // Checks (a logical true) or unchecks an item; the menu.
    VELTOMENU* SETCHECKSTATE(const QVariant& item, const QVariant& flag = {});
    // Shows the first sub-menu as a popup at a screen point (the mouse
    // position without one); its commands go to the menu's owner. False when
    // the menu has no sub-menu.
    bool SHOWASPOPUPOLD(QWidget* owner, std::optional<QPoint> point = std::nullopt);
    // The single-line edit's popup request: shows nothing.
    void SHOWASPOPUPNEW() {}
    // Prepares the menu before it is shown or given to a window: items without
    // a picture take the picture of the linked toolbar's button of their id.
    void INITMENU();

    // Builds the key table from the key list and keeps it as ACCELERATOR; a
    // target widget gets the keys bound at once.
    VELTOACCELERATOR* ACTIVATEACCELERATORKEYS(QWidget* target = nullptr);
    VELTOACCELERATOR* ACCELERATOR() const { return m_accelerator.get(); }

    virtual void POSTINIT() {}
    void PREPARECUSTOMITEMS() {}

    VELTOTOOLBARBASE* TOOLBAR() const;
    void setTOOLBAR(VELTOTOOLBARBASE* toolbar);

    // The QAction of an item (this menu or any menu below it); null when none.
    QAction* ITEMACTION(const QVariant& item) const;
    // The registry entry of an id here or below; null when none.
    const MenuItemEntry* registeredItem(int id) const;
    QList<VELTOMENU*> submenus() const;
    // True when this sub-menu lists the MDI child windows at its end.
    bool carriesWindowList() const { return m_windowList; }

    // The window side: shows the menu in the window's menu bar, binds its keys
    // to the window and shows its toolbar there.
    void SETMENUOF(QMainWindow* window);
    // Shows the top entries in a menu bar (replacing what it held).
    void SHOWIN(QMenuBar* bar);
    // Binds the keys to a widget (activates them first when not yet done).
    void BINDKEYS(QWidget* target);
    // The window the menu was given to, here or at the top menu above.
    QWidget* HOSTWINDOW() const;
    static VELTOMENU* menuOf(const QWidget* window);
    static VELTOMENU* menuOfBar(const QMenuBar* bar);
    // The item id an action of a menu stands for; 0 for entries without one.
    static int itemIdOf(const QAction* action);

    // Carries out the command of an item id: the event name goes to the owner
    // window, its parents, then the host window. True when someone ran it.
    virtual bool RUNCOMMAND(int id);
    // What carries out the item's event name there (CommandDispatch.h);
    // null when nothing does.
    QObject* COMMANDHOLDER(int id) const;
    // A key chose the command: runs it only while its item is enabled.
    void keyChosen(int id);

protected:
    int NEWITEM(const QVariant& before, const QString& text, const QString& event,
                const QString& description, int key, bool shift, bool ctrl, bool alt, int image);
    void NEWMENU(const QVariant& before, const QString& caption, VELTOMENU* submenu);

private:
    MenuItemEntry* findEntry(int id);
    QAction* beforeAction(int beforeId) const;
    void refreshWindowList();
    const VELTOMENU* topMenu() const;

    QPointer<QObject> m_owner;
    std::unique_ptr<QMenu> m_menu;
    SETBIMGLIST m_imageList;
    QVector<MenuItemEntry> m_items;
    QVector<QPair<int, QString>> m_methodIds;
    QVector<AcceleratorKey> m_keys;
    QList<QPointer<VELTOMENU>> m_submenus; // null entries are separators
    std::unique_ptr<VELTOACCELERATOR> m_accelerator;
    QPointer<VELTOTOOLBARBASE> m_toolbar;
    QPointer<VELTOMENU> m_parentMenu;
    QPointer<QWidget> m_host;
    bool m_windowList = false;
};
