// The command side of a toolbar: drop-down menus of buttons, the command
// table, the menu-bar band, and the search for the event name of a command id
// the window's menu does not know.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

#include "menus/menu/CommandDispatch.h"
#include "menus/menu/MenuXpStyle.h"
#include "menus/menu/VeltoAccelerator.h"
#include "menus/menu/VeltoMenu.h"
#include "menus/menu/VeltoToolbarBase.h"

namespace {

// Gives 0 without a menu; the SETDROPDOWN forms take 0 as an unknown button and store nothing.
int resolveButton(VELTOMENU* menu, const QVariant& item) {
    return menu ? menu->GETITEMID(item) : 0;
}

} // namespace

// A drop-down is identified by command id and band together: storing the same pair again replaces
// the entry, so each lookup finds one at most. The same command may have another drop-down on a
// different band.
void VELTOTOOLBARBASE::storeDropDown(const DropDown& d) {
    const auto it = std::find_if(m_dropDowns.begin(), m_dropDowns.end(), [&d](const DropDown& e) {
        return e.commandId == d.commandId && e.band == d.band;
    });
    if (it != m_dropDowns.end())
        *it = d;
    else
        m_dropDowns.append(d);
    // Choices of a menu that no window holds go to this toolbar's window.
    QMenu* shown = dropDownMenu(d);
    if (!d.menu || !shown)
        return;
    // The menu that opens may belong to one of the sub-menus, so the test for an owner or host
    // window is made on that sub-menu rather than on the menu it was given with.
    const VELTOMENU* holder = d.menu;
    for (const VELTOMENU* sub : d.menu->submenus())
        if (sub && sub->QMENU() == shown)
            holder = sub;
    if (!holder->OWNER() && !holder->HOSTWINDOW() &&
        !shown->property("veltoRoutedByToolbar").toBool()) {
        // The mark stays on the QMenu itself, so storing the same menu again, for another button
        // or toolbar, adds no second connection; otherwise one choice would be dispatched twice.
        shown->setProperty("veltoRoutedByToolbar", true);
        // The connection can outlive the VELTOMENU, so the choice is looked up only while that
        // still exists.
        QPointer<VELTOMENU> source(d.menu);
        connect(shown, &QMenu::triggered, this, [this, source](QAction* a) {
            if (const int itemId = VELTOMENU::itemIdOf(a); itemId && source)
                dispatchEventName(source->GETMETHODBYID(itemId), {m_owner.data()});
        });
    }
}

// Replaces or, with a null menu, removes the drop-down of a button. The entry is stored for
// whichever band is named, but only a button of the main band gets its arrow updated here.
void VELTOTOOLBARBASE::SETDROPDOWN(const QVariant& button, VELTOMENU* menu, int position,
                                   const QString& band) {
    const int id = resolveButton(m_linkedMenu, button);
    if (id == 0)
        return;
    const QString name = band.isEmpty() ? mainBand() : band;
    if (!menu) {
        CLEARDROPDOWN(id, name);
        return;
    }
    storeDropDown({id, name, menu, {}, position});
    if (name == mainBand())
        applyDropDown(buttonAction(id));
}

void VELTOTOOLBARBASE::SETDROPDOWN(const QVariant& button, const QString& event,
                                   const QString& band) {
    const int id = resolveButton(m_linkedMenu, button);
    if (id == 0)
        return;
    const QString name = band.isEmpty() ? mainBand() : band;
    if (event.isEmpty()) {
        CLEARDROPDOWN(id, name);
        return;
    }
    // Stored without a menu: applyDropDown turns such an entry into an arrow that sends the event,
    // and COMMANDEVENT passes over it when it searches the menus.
    storeDropDown({id, name, nullptr, event, 0});
    if (name == mainBand())
        applyDropDown(buttonAction(id));
}

// The entry is erased before applyDropDown runs, which then finds none for the button and takes
// its arrow away. The SETDROPDOWN forms call this with an id already resolved, so GETITEMID has to
// give a numeric id back unchanged.
void VELTOTOOLBARBASE::CLEARDROPDOWN(const QVariant& button, const QString& band) {
    const int id = resolveButton(m_linkedMenu, button);
    const QString name = band.isEmpty() ? mainBand() : band;
    m_dropDowns.erase(std::remove_if(m_dropDowns.begin(), m_dropDowns.end(),
                                     [id, &name](const DropDown& e) {
                                         return e.commandId == id && e.band == name;
                                     }),
                      m_dropDowns.end());
    if (name == mainBand())
        applyDropDown(buttonAction(id));
}

// Drops what is remembered for a band by name. fillMenuBar also calls it for a band that stays, to
// empty the band's drop-downs before new ones are stored.
void VELTOTOOLBARBASE::bandDeleted(const QString& name) {
    if (name == mainBand())
        m_buttonActions.clear(); // they go with the band
    m_dropDowns.erase(std::remove_if(m_dropDowns.begin(), m_dropDowns.end(),
                                     [&name](const DropDown& e) { return e.band == name; }),
                      m_dropDowns.end());
}

QMenu* VELTOTOOLBARBASE::dropDownMenu(const DropDown& d) const {
    if (!d.menu)
        return nullptr;
    // The position counts every entry of the menu; the entry there must open
    // a sub-menu. A menu without sub-menus is its own first drop-down.
    const QList<QAction*> entries = d.menu->QMENU()->actions();
    // Positions count from 1, and 0 means the first as well. With the entries File, separator,
    // Edit, position 3 gives index 2 and the menu of Edit, while position 2 hits the separator and
    // gives null.
    const int index = d.position > 0 ? d.position - 1 : 0;
    if (std::none_of(entries.cbegin(), entries.cend(), [](const QAction* a) { return a->menu(); }))
        return index == 0 ? d.menu->QMENU() : nullptr;
    return index < entries.size() ? entries.at(index)->menu() : nullptr;
}

// Brings one main-band button in line with m_dropDowns: no entry means a plain button, an event
// means an arrow that sends it, and a menu is attached as it is. It can be called repeatedly,
// since it starts by removing what an earlier call created.
void VELTOTOOLBARBASE::applyDropDown(QAction* action) {
    if (!action || !m_bar)
        return;
    auto* button = qobject_cast<QToolButton*>(m_bar->widgetForAction(action));
    if (!button)
        return;
    const int id = action->property(kCommandIdProperty).toInt();
    const QString name = mainBand();
    const auto it =
        std::find_if(m_dropDowns.cbegin(), m_dropDowns.cend(), [id, &name](const DropDown& e) {
            return e.commandId == id && e.band == name;
        });
    // Only the arrow menu made below is deleted; it is a child of the button. Menus taken from a
    // VELTOMENU are merely detached or replaced, as setMenu takes no ownership.
    delete button->findChild<QMenu*>(QStringLiteral("veltoArrowCommand"));
    if (it == m_dropDowns.cend()) {
        button->setMenu(nullptr);
        button->setPopupMode(QToolButton::DelayedPopup);
        return;
    }
    // In this mode the main part of the button still sends its own command, and only the arrow
    // opens the menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    if (!it->event.isEmpty()) {
        // The arrow is a command of its own: an empty menu that sends it.
        auto* arrow = new QMenu(button);
        arrow->setObjectName(QStringLiteral("veltoArrowCommand"));
        const QString event = it->event;
        connect(arrow, &QMenu::aboutToShow, this, [this, arrow, event] {
            // aboutToShow comes before the menu is visible, so the close is queued to run from the
            // event loop; a direct call would come too early to close it.
            QMetaObject::invokeMethod(arrow, &QMenu::close, Qt::QueuedConnection);
            dispatchEventName(event, {m_owner.data()});
        });
        button->setMenu(arrow);
        return;
    }
    button->setMenu(dropDownMenu(*it));
}

QToolButton* VELTOTOOLBARBASE::buttonWidget(int commandId, const QString& band) const {
    QToolBar* bar = HANDLE(band);
    // An action without the command property reads as 0, so a search for id 0 would match such an
    // action instead of a button.
    if (!bar || commandId == 0)
        return nullptr;
    for (QAction* a : bar->actions())
        if (a->property(kCommandIdProperty).toInt() == commandId)
            return qobject_cast<QToolButton*>(bar->widgetForAction(a));
    return nullptr;
}

// Opens a menu under a button of the band or, when there is none with that id, under the entry of
// the band's menu bar. `popup` takes precedence over `menu` and `position`; the stored drop-downs
// are not consulted.
void VELTOTOOLBARBASE::SHOWBUTTONMENU(int commandId, VELTOMENU* menu, int position,
                                      const QString& band, QMenu* popup) {
    const QString name = band.isEmpty() ? mainBand() : band;
    QWidget* on = nullptr;
    QRect rect;
    QToolButton* button = buttonWidget(commandId, name);
    if (button) {
        on = button;
        rect = button->rect();
    } else if (QAction* entry = menuBarEntry(commandId); entry && HANDLE(name)) {
        // menuBarEntry searches the entries of all bands, so the entry may sit in another band's
        // bar; without this check the menu would be placed by a bar that does not hold it.
        if (auto* bar = HANDLE(name)->findChild<QMenuBar*>();
            bar && bar->actions().contains(entry)) {
            on = bar;
            rect = bar->actionGeometry(entry);
        }
    }
    if (!on)
        return;
    QMenu* shown = popup ? popup : dropDownMenu({commandId, name, menu, {}, position});
    if (!shown)
        return;
    if (button) {
        // Drawn pressed while its menu is open.
        button->setDown(true);
        // popup() returns at once, so the button is released when the menu hides. It may have been
        // deleted by then, hence the guard. The connection serves once, because the same menu can
        // be opened again and would otherwise collect connections.
        QPointer<QToolButton> guard(button);
        connect(
            shown, &QMenu::aboutToHide, this,
            [guard] {
                if (guard)
                    guard->setDown(false);
            },
            Qt::SingleShotConnection);
    }
    // QRect::bottom() is the last row inside: for a button 24 high it is 23, and the added 1
    // starts the menu at 24, just below the button.
    shown->popup(on->mapToGlobal(rect.bottomLeft() + QPoint(0, 1)));
}

bool VELTOTOOLBARBASE::ADDMENUBAR(bool chevron, int position, const QString& name) {
    QMainWindow* window = rebar();
    if (!window)
        return false;
    auto* band = new QToolBar(window);
    band->setObjectName(name);
    auto* bar = new QMenuBar(band);
    // Keeps the menu bar inside the band on platforms that would otherwise move it to the system's
    // global menu bar.
    bar->setNativeMenuBar(false);
    bar->setStyle(SEMENUXPSTYLE::shared());
    band->addWidget(bar);
    window->addToolBar(Qt::TopToolBarArea, band);
    registerBand(name, band, position);
    if (chevron)
        SETBANDSTYLE(ref(band), RBBS_USECHEVRON, true);
    MENUBAR(band, 1);
    RESIZE();
    return true;
}

QToolBar* VELTOTOOLBARBASE::ADDMENUBAR(VELTOMENU* menu) {
    if (!menu || !ADDMENUBAR())
        return nullptr;
    // Relies on menuBars() listing the band just added last.
    QToolBar* band = menuBars().last();
    fillMenuBar(band, MENUBAR(band, 0), menu);
    return band;
}

bool VELTOTOOLBARBASE::SETMENUBAR(VELTOMENU* menu, const QString& name) {
    if (!rebar())
        return false;
    QToolBar* band = name.isEmpty() ? firstMenuBar() : HANDLE(name);
    const int k = band ? MENUBAR(band, 0) : 0;
    if (k == 0)
        return false; // no such band, or it is no menu bar
    fillMenuBar(band, k, menu);
    return true;
}

// Fills the menu bar of a band with the top entries of a menu and gives each a command id and a
// drop-down. What was stored for the band is removed first, so a second call leaves no old ids
// behind.
void VELTOTOOLBARBASE::fillMenuBar(QToolBar* band, int k, VELTOMENU* menu) {
    const QString name = bandName(band);
    bandDeleted(name); // the band's earlier drop-downs
    m_menuBarEntries.erase(std::remove_if(m_menuBarEntries.begin(), m_menuBarEntries.end(),
                                          [band](const MenuBarEntry& e) { return e.band == band; }),
                           m_menuBarEntries.end());
    auto* bar = band->findChild<QMenuBar*>();
    if (!menu || !bar)
        return;
    bar->clear();
    // Bar k numbers its entries from k * 100, which leaves room for 100 before the ids of the next
    // bar begin. For k = 2 and the entries File, separator, Edit, File gets id 200 with position 1
    // and Edit gets 201 with position 3.
    int id = k * 100;
    int position = 0;
    for (QAction* entry : menu->QMENU()->actions()) {
        ++position; // a separator keeps its place in the menu, but gets no entry
        if (entry->isSeparator() || entry->text().isEmpty())
            continue;
        // The bar shows the menu's own action, not a copy, which lets menuBarCommandId find the
        // entry by comparing pointers.
        bar->addAction(entry);
        m_menuBarEntries.append({id, entry, band});
        storeDropDown({id, name, menu, {}, position});
        ++id;
    }
    const QSize ideal = bar->sizeHint();
    const bool chevron = GETBANDSTYLE(ref(band)) & RBBS_USECHEVRON;
    SETBANDSIZE(ref(band), chevron ? 0 : ideal.width(), ideal.height(), std::nullopt,
                ideal.width());
    // A window without keys of its own takes the menu's (unless they already
    // serve another window).
    if (m_owner && !VELTOMENU::menuOf(m_owner) && m_owner->findChildren<QShortcut*>().isEmpty() &&
        (!menu->ACCELERATOR() || !menu->ACCELERATOR()->target()))
        menu->BINDKEYS(m_owner);
}

// The reverse of menuBarEntry; 0 means that the action is no entry of a menu bar, or is null.
int VELTOTOOLBARBASE::menuBarCommandId(const QAction* entry) const {
    for (const MenuBarEntry& e : m_menuBarEntries)
        if (entry && e.band && e.action == entry)
            return e.commandId;
    return 0;
}

QAction* VELTOTOOLBARBASE::menuBarEntry(int commandId) const {
    for (const MenuBarEntry& e : m_menuBarEntries)
        if (e.band && e.commandId == commandId)
            return e.action;
    return nullptr;
}

// Empty names are refused because COMMANDEVENT reads an empty event as not found. An id may be
// added again without removing the earlier entry.
void VELTOTOOLBARBASE::ADDCOMMAND(int id, const QString& event) {
    if (id != 0 && !event.isEmpty())
        m_commands.append({id, event});
}

// Looks for the event name in the command table, then in the drop-down menus, then in the context
// menus, and stops at the first name found. The event goes to the window passed in, not to the
// toolbar's owner.
bool VELTOTOOLBARBASE::COMMANDEVENT(int id, QObject* window) {
    QString event;
    for (const auto& c : std::as_const(m_commands))
        if (c.first == id)
            event = c.second; // the last one added wins
    for (int i = 0; event.isEmpty() && i < m_dropDowns.size(); ++i)
        if (m_dropDowns.at(i).menu)
            event = m_dropDowns.at(i).menu->GETMETHODBYID(id);
    for (VELTOMENU* context : contextMenus())
        if (event.isEmpty())
            event = context->GETMETHODBYID(id);
    // Names the menus made up for items without a command are never sent.
    if (event.isEmpty() || event == QLatin1String("__SEGENERATED__"))
        return false;
    dispatchEventName(event, {window});
    return true;
}
