/*
 * Keeps a tree of menus in parallel records: the QActions on screen, the item registry, the list
 * of event names and the list of keys. A new item enters all of them under one id, and later calls
 * find it again by id or by event name. Attaching a sub-menu copies its names and keys upwards
 * once, so a tree has to be filled from the bottom up, before the key table is built. A click or a
 * bound key ends in RUNCOMMAND of the menu that created the item, which looks up the event name
 * and sends it to the owner and the host window.
 */
#include "menus/menu/VeltoMenu.h"

#include <QAction>
#include <QCursor>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "menus/menu/CommandDispatch.h"
#include "menus/menu/CommandRouting.h"
#include "menus/menu/MenuIds.h"
#include "menus/menu/MenuXpStyle.h"
#include "menus/menu/VeltoToolbarBase.h"
#include "menus/menu/ViewScheme.h"

namespace {

// Dynamic property that ties a QAction to its item id. Separators and the entries of attached
// sub-menus do not carry it and read as 0.
const char* const kItemId = "veltoItemId";
// Marks the entries refreshWindowList adds, so that its next run can remove them without touching
// the menu's own items.
const char* const kWindowListEntry = "veltoWindowListEntry";

// Which menu a window or menu bar was given.
QHash<const QWidget*, QPointer<VELTOMENU>>& menusOfWidgets() {
    static QHash<const QWidget*, QPointer<VELTOMENU>> map;
    return map;
}

// The destroyed connection is made once per widget, on its first entry. Without that removal a new
// widget at a reused address would seem to have a menu already.
void rememberMenu(QWidget* widget, VELTOMENU* menu) {
    auto& map = menusOfWidgets();
    if (!map.contains(widget))
        QObject::connect(widget, &QObject::destroyed,
                         [widget] { menusOfWidgets().remove(widget); });
    map.insert(widget, menu);
}

int idOf(const QAction* action) {
    const QVariant v = action->property(kItemId);
    return v.isValid() ? v.toInt() : 0;
}

// The description a caption gives: no "&", nothing from the first tab on.
QString descriptionFromText(const QString& text) {
    // "&Save\tCtrl+S" becomes "Save".
    QString d = text;
    d.remove(QLatin1Char('&'));
    const int tab = d.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        d.truncate(tab);
    return d;
}

// The action of an id in a menu or below it, and the menu that holds it.
QAction* findAction(QMenu* menu, int id, QMenu** holder = nullptr) {
    // Id 0 has to be refused here: entries without the id property read as 0, so the search would
    // otherwise return the first separator or sub-menu entry.
    if (!menu || id == 0)
        return nullptr;
    // Pre-order: an item, then what hangs under it, then the next item.
    const auto actions = menu->actions();
    for (QAction* a : actions) {
        if (idOf(a) == id) {
            // Inserting, removing and setting a default act on the menu that directly contains the
            // action, so callers need that menu and not the one the search began in.
            if (holder)
                *holder = menu;
            return a;
        }
        if (QAction* found = findAction(a->menu(), id, holder))
            return found;
    }
    return nullptr;
}

} // namespace

// The owner is kept as a command target and not as the QObject parent, so it does not delete this
// menu. Each showing of the menu runs INITMENU again and so picks up pictures of toolbar buttons
// made in the meantime.
VELTOMENU::VELTOMENU(QObject* owner) : m_owner(owner), m_menu(std::make_unique<QMenu>()) {
    // Every menu of the program looks alike: drawn by the owner-drawn menu
    // style with the shared scheme.
    m_menu->setStyle(SEMENUXPSTYLE::shared());
    connect(m_menu.get(), &QMenu::aboutToShow, this, &VELTOMENU::INITMENU);
}

// The key table goes first, because its callback captures this menu.
VELTOMENU::~VELTOMENU() {
    m_accelerator.reset();
    // Sub-menus are children of this object; their QMenus go with them.
}

VELTOTOOLBARBASE* VELTOMENU::TOOLBAR() const {
    return m_toolbar;
}

void VELTOMENU::setTOOLBAR(VELTOTOOLBARBASE* toolbar) {
    m_toolbar = toolbar;
}

// The 0 passed as the position matches no item, so the entry goes to the end. The result is the
// new item's id.
int VELTOMENU::ADDITEM(const QString& text, const QString& event, const QString& description,
                       int key, bool shift, bool ctrl, bool alt, int image) {
    return NEWITEM(0, text, event, description, key, shift, ctrl, alt, image);
}

int VELTOMENU::INSERTITEM(const QVariant& before, const QString& text, const QString& event,
                          const QString& description, int key, bool shift, bool ctrl, bool alt,
                          int image) {
    return NEWITEM(before, text, event, description, key, shift, ctrl, alt, image);
}

// NEWMENU without a sub-menu makes a separator.
void VELTOMENU::ADDSEPARATOR() {
    NEWMENU(0, QString(), nullptr);
}

void VELTOMENU::INSERTSEPARATOR(const QVariant& before) {
    NEWMENU(before, QString(), nullptr);
}

void VELTOMENU::ADDMENU(const QString& caption, VELTOMENU* submenu) {
    NEWMENU(0, caption, submenu);
}

void VELTOMENU::INSERTMENU(const QVariant& before, const QString& caption, VELTOMENU* submenu) {
    NEWMENU(before, caption, submenu);
}

QAction* VELTOMENU::beforeAction(int beforeId) const {
    return findAction(m_menu.get(), beforeId);
}

// The event name is stored in upper case because GETIDBYMETHOD compares exactly and GETITEMID
// raises the text it is given. Registry, action, name list and key list all receive the same id.
int VELTOMENU::NEWITEM(const QVariant& before, const QString& text, const QString& eventName,
                       const QString& description, int key, bool shift, bool ctrl, bool alt,
                       int image) {
    const QString event = eventName.toUpper();
    const QString desc = description.isEmpty() ? descriptionFromText(text) : description;
    const int id = VELTOGETNEXTMENUID();
    const int beforeId = GETITEMID(before);

    m_items.append({id, event, desc, 0});
    auto* action = new QAction(text, m_menu.get());
    action->setProperty(kItemId, id);
    action->setStatusTip(desc);
    connect(action, &QAction::triggered, this, [this, id] { RUNCOMMAND(id); });

    QMenu* holder = nullptr;
    // When the reference item sits in a nested menu, the new one appears there beside it, while
    // its registry entry and its command stay with this menu. An unknown or zero reference
    // appends.
    if (QAction* b = beforeId ? findAction(m_menu.get(), beforeId, &holder) : nullptr) {
        holder->insertAction(b, action);
    } else {
        m_menu->addAction(action);
    }
    // Must follow both the registry append and the insertion above, since ADDIMAGE looks up the
    // entry first and then the action in the tree.
    if (image != 0)
        ADDIMAGE(id, image);
    m_methodIds.append({id, event});
    if (key != 0)
        m_keys.append({key, id, shift, ctrl, alt});
    return id;
}

// Attaches a sub-menu, or adds a separator when there is none. The parent link set here is what
// topMenu follows to reach the host window and the toolbar.
void VELTOMENU::NEWMENU(const QVariant& before, const QString& caption, VELTOMENU* submenu) {
    if (submenu) {
        submenu->setParent(this);
        submenu->m_parentMenu = this;
        m_submenus.append(submenu);
        // A sub-menu captioned "Windows" lists the child windows; the same
        // menu under its Greek or Turkish caption keeps only its own items.
        if (caption.toUpper().contains(QLatin1String("WINDOW"))) {
            // The test ignores case and accepts more text around the word, so "&Windows" matches.
            // The list is rebuilt on each showing because child windows come and go.
            submenu->m_windowList = true;
            connect(submenu->QMENU(), &QMenu::aboutToShow, submenu, &VELTOMENU::refreshWindowList);
        }
        // The sub-menu's names and keys as they are now; later ones stay below.
        for (const auto& entry : std::as_const(submenu->m_methodIds))
            m_methodIds.append(entry);
        // The copied keys keep their item ids, so the key table of the top menu can trigger items
        // far below it.
        for (const auto& k : std::as_const(submenu->m_keys))
            m_keys.append(k);
    }
    QAction* entry = nullptr;
    if (submenu) {
        // This action belongs to the sub-menu's QMenu and has no item id, so it cannot serve as
        // the reference of a later insertion.
        entry = submenu->QMENU()->menuAction();
        entry->setText(caption);
        submenu->QMENU()->setTitle(caption);
    } else {
        entry = new QAction(m_menu.get());
        entry->setSeparator(true);
    }
    QMenu* holder = nullptr;
    if (QAction* b = findAction(m_menu.get(), GETITEMID(before), &holder))
        holder->insertAction(b, entry);
    else
        m_menu->addAction(entry);
}

MenuItemEntry* VELTOMENU::findEntry(int id) {
    for (MenuItemEntry& e : m_items)
        if (e.id == id)
            return &e;
    return nullptr;
}

// The result points into the vector of the menu that registered the item. Adding an item to that
// menu can move the entries, so do not keep the pointer.
const MenuItemEntry* VELTOMENU::registeredItem(int id) const {
    for (const MenuItemEntry& e : m_items)
        if (e.id == id)
            return &e;
    // NEWMENU appends real sub-menus alone, so a null pointer in this list is a sub-menu that has
    // since been deleted.
    for (const auto& sub : m_submenus)
        if (sub)
            if (const MenuItemEntry* e = sub->registeredItem(id))
                return e;
    return nullptr;
}

// The menu that registered the id stores the number and draws the icon from its own image list.
// Other menus pass the call down, and an id registered nowhere changes nothing.
void VELTOMENU::ADDIMAGE(int id, int image) {
    if (MenuItemEntry* e = findEntry(id)) {
        e->image = image;
        if (QAction* a = findAction(m_menu.get(), id))
            a->setIcon(m_imageList.icon(image));
        return;
    }
    for (const auto& sub : m_submenus)
        if (sub)
            sub->ADDIMAGE(id, image);
}

// A number is not checked against the registry, so callers still have to handle a missing action.
// With an item of event "SAVE", the text "save" gives its id, while a bool or an empty variant
// gives 0, which the other methods take as no item.
int VELTOMENU::GETITEMID(const QVariant& item) const {
    switch (item.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return item.toInt();
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return GETIDBYMETHOD(item.toString().toUpper());
    default:
        return 0;
    }
}

// Unknown ids and items without an event name both give an empty string, and RUNCOMMAND treats
// them alike.
QString VELTOMENU::GETMETHODBYID(int id) const {
    for (const auto& [entryId, event] : m_methodIds)
        if (entryId == id)
            return event;
    return {};
}

// Items without an event are listed under an empty name, so an empty search would return the first
// of them if it were not stopped here. With duplicate names the earliest entry wins.
int VELTOMENU::GETIDBYMETHOD(const QString& event) const {
    if (event.isEmpty())
        return 0;
    for (const auto& [id, name] : m_methodIds)
        if (name == event)
            return id;
    return 0;
}

QAction* VELTOMENU::ITEMACTION(const QVariant& item) const {
    return findAction(m_menu.get(), GETITEMID(item));
}

QList<VELTOMENU*> VELTOMENU::submenus() const {
    QList<VELTOMENU*> list;
    for (const auto& sub : m_submenus)
        if (sub)
            list.append(sub);
    return list;
}

// The toolbar gets the resolved id even when the menu holds no such action. Hiding concerns the
// toolbar button; the menu item stays visible and greyed.
void VELTOMENU::DISABLEITEM(const QVariant& item, std::optional<bool> hide) {
    const int id = GETITEMID(item);
    if (id == 0)
        return;
    if (QAction* a = findAction(m_menu.get(), id))
        a->setEnabled(false);
    if (m_toolbar) {
        m_toolbar->DISABLEITEM(id);
        if (hide.value_or(false))
            m_toolbar->HIDEITEM(id);
    }
}

// A button hidden earlier stays hidden unless show is given as true.
void VELTOMENU::ENABLEITEM(const QVariant& item, std::optional<bool> show) {
    const int id = GETITEMID(item);
    if (id == 0)
        return;
    if (QAction* a = findAction(m_menu.get(), id))
        a->setEnabled(true);
    if (m_toolbar) {
        m_toolbar->ENABLEITEM(id);
        if (show.value_or(false))
            m_toolbar->SHOWITEM(id);
    }
}

// Removes the visible entry alone. The registry entry, event name and key record remain, so the
// name can still give the id, but no action is found for it and a bound key does nothing.
void VELTOMENU::DELETEITEM(const QVariant& item) {
    const int id = GETITEMID(item);
    QMenu* holder = nullptr;
    if (QAction* a = findAction(m_menu.get(), id, &holder)) {
        holder->removeAction(a);
        delete a;
    }
}

// Null means either an unknown id or an item with nothing hanging under it.
QMenu* VELTOMENU::HANDLE(int id) const {
    if (id == 0)
        return m_menu.get();
    QAction* a = findAction(m_menu.get(), id);
    return a ? a->menu() : nullptr;
}

QMenu* VELTOMENU::SETSUBMENU(int id, QMenu* submenu) {
    QAction* a = findAction(m_menu.get(), id);
    if (!a)
        return nullptr;
    if (!submenu) {
        // A menu created here belongs to this menu's QMenu. One passed in keeps its own owner,
        // because QAction::setMenu does not take ownership.
        submenu = new QMenu(m_menu.get());
        submenu->setStyle(SEMENUXPSTYLE::shared());
    }
    a->setMenu(submenu);
    return submenu;
}

bool VELTOMENU::SETDEFAULTITEM(int id, bool isDefault) {
    QMenu* holder = nullptr;
    QAction* a = id > 0 ? findAction(m_menu.get(), id, &holder) : nullptr;
    if (!a)
        return false;
    // Passing false clears the default of the holding menu, even when a different item was the
    // default.
    holder->setDefaultAction(isDefault ? a : nullptr);
    return true;
}

// Once the action is checkable, Qt flips its check on every click before the command runs, so a
// command that tracks its own state should set the check again afterwards.
void VELTOMENU::CHECKITEM(int id) {
    if (QAction* a = findAction(m_menu.get(), id)) {
        a->setCheckable(true);
        a->setChecked(true);
    }
}

void VELTOMENU::UNCHECKITEM(int id) {
    if (QAction* a = findAction(m_menu.get(), id))
        a->setChecked(false);
}

// The flag must really be of type bool: the number 1 or the text "true" disables the item, as does
// a missing flag.
VELTOMENU* VELTOMENU::SETENABLESTATE(const QVariant& item, const QVariant& flag) {
    if (flag.typeId() == QMetaType::Bool && flag.toBool())
        ENABLEITEM(item);
    else
        DISABLEITEM(item);
    return this;
}

VELTOMENU* VELTOMENU::SETCHECKSTATE(const QVariant& item, const QVariant& flag) {
    const int id = GETITEMID(item);
    if (flag.typeId() == QMetaType::Bool && flag.toBool())
        CHECKITEM(id);
    else
        UNCHECKITEM(id);
    return this;
}

// The assignment inside the test is intended: first ends up as the earliest live sub-menu, or null
// when there is none.
bool VELTOMENU::SHOWASPOPUPOLD(QWidget* owner, std::optional<QPoint> point) {
    VELTOMENU* first = nullptr;
    for (const auto& sub : std::as_const(m_submenus))
        if ((first = sub.data()))
            break;
    if (!first)
        return false;
    if (owner && !m_owner)
        m_owner = owner;
    first->INITMENU();
    // Not a nested loop: the choice arrives as the item's command.
    first->QMENU()->popup(point.value_or(QCursor::pos()));
    return first->QMENU()->isVisible();
}

// Looks at the toolbar of the top menu, so a sub-menu needs none of its own, but fills items of
// this menu and below. An item with picture 0 whose id belongs to a button with picture 7 gets 7;
// a picture set earlier stays.
void VELTOMENU::INITMENU() {
    const VELTOMENU* top = topMenu();
    VELTOTOOLBARBASE* toolbar = top ? top->TOOLBAR() : TOOLBAR();
    if (!toolbar)
        return;
    for (const auto& button : toolbar->BUTTONS()) {
        const MenuItemEntry* entry = registeredItem(button.first);
        if (entry && entry->image == 0)
            ADDIMAGE(button.first, button.second);
    }
}

// Takes a snapshot of the key list and replaces the previous table, so a pointer from an earlier
// call is no longer valid. Keys added later need another call. The table's number comes from the
// same counter as the item ids.
VELTOACCELERATOR* VELTOMENU::ACTIVATEACCELERATORKEYS(QWidget* target) {
    const VELTOACCELERATORKEYS keys(m_keys);
    const int number = VELTOGETNEXTMENUID();
    m_accelerator = std::make_unique<VELTOACCELERATOR>(number, keys.records());
    if (target)
        m_accelerator->bind(target, [this](int id) { keyChosen(id); });
    return m_accelerator.get();
}

// An existing table is bound as it is and is not rebuilt from the key list.
void VELTOMENU::BINDKEYS(QWidget* target) {
    if (!m_accelerator)
        ACTIVATEACCELERATORKEYS();
    m_accelerator->bind(target, [this](int id) { keyChosen(id); });
}

// Triggering the action, instead of calling RUNCOMMAND here, lets the menu that created the item
// run the command with its own owner, just as a click does.
void VELTOMENU::keyChosen(int id) {
    QAction* a = findAction(m_menu.get(), id);
    // A disabled item's key does nothing, as the menu item itself would.
    if (a && a->isEnabled())
        a->trigger();
}

const VELTOMENU* VELTOMENU::topMenu() const {
    const VELTOMENU* m = this;
    while (m->m_parentMenu)
        m = m->m_parentMenu;
    return m;
}

QWidget* VELTOMENU::HOSTWINDOW() const {
    return topMenu()->m_host;
}

// The first taker ends the chain: the rebar window by id, then the window's PREMENUCOMMAND for
// items without a usable name, then the text editor, and last the dispatch by event name to the
// owner and the host window.
bool VELTOMENU::RUNCOMMAND(int id) {
    const QString event = GETMETHODBYID(id);
    QObject* start = m_owner ? m_owner.data() : HOSTWINDOW();
    // A window with a rebar toolbar offers every command to it first.
    if (auto* rebarWindow = dynamic_cast<RebarCommandWindow*>(commandWindowOf(start));
        rebarWindow && rebarWindow->PREMENUCOMMAND(id))
        return true;
    if (event.isEmpty() || event == QLatin1String("__SEGENERATED__"))
        return PREMENUCOMMAND(commandWindowOf(start), id);
    // An editor popup's item carries its editor (the menu's owner) along.
    if (routeTextEditorCommand(event, m_owner))
        return true;
    return dispatchEventName(event, {m_owner.data(), HOSTWINDOW()});
}

// Asks about the last step of RUNCOMMAND alone, with the same targets in the same order. The rebar
// offer and the editor route are not considered.
QObject* VELTOMENU::COMMANDHOLDER(int id) const {
    return operationHolder(GETMETHODBYID(id), {m_owner.data(), HOSTWINDOW()});
}

void VELTOMENU::SHOWIN(QMenuBar* bar) {
    if (!bar)
        return;
    bar->clear();
    if (bar->style() != SEMENUXPSTYLE::shared())
        bar->setStyle(SEMENUXPSTYLE::shared());
    // The bar shows the same QAction objects as the menu, so enabling or checking an item shows in
    // both. A top entry added later appears in the bar after another SHOWIN.
    bar->addActions(m_menu->actions());
    rememberMenu(bar, this);
}

// Pictures are filled in first. The host is stored on this menu, and sub-menus reach it through
// topMenu for their commands and the window list.
void VELTOMENU::SETMENUOF(QMainWindow* window) {
    if (!window)
        return;
    INITMENU();
    m_host = window;
    SHOWIN(window->menuBar());
    BINDKEYS(window);
    rememberMenu(window, this);
    if (m_toolbar)
        m_toolbar->showOn(window);
}

VELTOMENU* VELTOMENU::menuOf(const QWidget* window) {
    // A window without an entry, or one whose menu was deleted, gives null.
    return menusOfWidgets().value(window);
}

int VELTOMENU::itemIdOf(const QAction* action) {
    return action ? idOf(action) : 0;
}

VELTOMENU* VELTOMENU::menuOfBar(const QMenuBar* bar) {
    return menusOfWidgets().value(bar);
}

void VELTOMENU::refreshWindowList() {
    const auto actions = m_menu->actions();
    for (QAction* a : actions)
        if (a->property(kWindowListEntry).toBool()) {
            // The loop runs over a copy of the action list, since removing changes the original.
            m_menu->removeAction(a);
            a->deleteLater();
        }
    // The shell's area: above the window the menu was given to, or above its
    // owner when the shell shows the menu of its active child.
    QMdiArea* area = mdiAreaOf(HOSTWINDOW());
    if (!area)
        area = mdiAreaOf(OWNER());
    if (!area)
        return;
    // Without child windows the separator is left out too.
    const auto windows = area->subWindowList();
    if (windows.isEmpty())
        return;
    QAction* sep = m_menu->addSeparator();
    sep->setProperty(kWindowListEntry, true);
    int n = 0;
    for (QMdiSubWindow* sw : windows) {
        // Numbering starts at 1 and the digit is the mnemonic: a first window titled Orders reads
        // "&1 Orders". The title is filled in last, so a percent sign in it is left alone.
        QAction* a = m_menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sw->windowTitle()));
        a->setProperty(kWindowListEntry, true);
        a->setCheckable(true);
        a->setChecked(sw == area->currentSubWindow());
        // The sub-window can be closed before its entry is chosen, so the handler holds a guarded
        // pointer and tests it.
        QPointer<QMdiSubWindow> target(sw);
        connect(a, &QAction::triggered, area, [area, target] {
            if (target)
                area->setActiveSubWindow(target);
        });
    }
}
