// The menu-bar band (its entries, ids, drop-downs and keys), a button's menu
// shown below it, context menus per band, and the rebar windows that offer
// every menu command to their toolbar first.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/menus/ProgramToolbars.h"
#include "app/menus/ShellMenus.h"
#include "framework/RebarDataWindow.h"
#include "menus/MenuTestKit.h"
#include "menus/menu/RebarWindows.h"
#include "menus/menu/VeltoAccelerator.h"
#include "menus/menu/VeltoToolbarBase.h"

using namespace menustest;

// A rebar window with two commands of its own.
class RebarCommandShell : public SETOPAPPWINDOW {
    Q_OBJECT
public:
    using SETOPAPPWINDOW::SETOPAPPWINDOW;
    QStringList ran;

public Q_SLOTS:
    void NEWBUTTON() { ran << QStringLiteral("NEWBUTTON"); }
    void EDITBUTTON() { ran << QStringLiteral("EDITBUTTON"); }
};

namespace {

// "Αρχείο" | separator | "Βοήθεια": two entries, the second at place 3.
VELTOMENU* menuWithSeparator(QObject* parent) {
    auto* menu = new VELTOMENU();
    menu->setParent(parent);
    auto* file = new VELTOMENU();
    file->ADDITEM(QStringLiteral("Νέο"), QStringLiteral("NEWBUTTON"), {}, 0x74 /* F5 */);
    menu->ADDMENU(QStringLiteral("&Αρχείο"), file);
    menu->ADDSEPARATOR();
    auto* help = new VELTOMENU();
    help->ADDITEM(QStringLiteral("Μεταβολή"), QStringLiteral("EDITBUTTON"));
    menu->ADDMENU(QStringLiteral("&Βοήθεια"), help);
    return menu;
}

struct RebarShell {
    RebarCommandShell window;
    CUSTOMSTANDARDMENU* menu = new CUSTOMSTANDARDMENU(&window, false);
    VELTOTOOLBARFIND toolbar{&window, menu};
    RebarShell() {
        menu->setParent(&window);
        window.setTOOLBAR(&toolbar);
        window.resize(900, 300);
    }
};

TEST(RebarMenuBar, EntriesAreNumberedPerBarAndOpenTheirOwnSubMenu) {
    RebarShell w;
    VELTOMENU* menu = menuWithSeparator(&w.window);
    EXPECT_FALSE(w.toolbar.SETMENUBAR(menu)); // no menu bar yet
    ASSERT_TRUE(w.toolbar.ADDMENUBAR());
    ASSERT_TRUE(w.toolbar.ADDMENUBAR(false, 0, QStringLiteral("SECOND")));
    EXPECT_FALSE(w.toolbar.SETMENUBAR(menu, QStringLiteral("TOOLBARFIND"))); // no menu bar
    ASSERT_TRUE(w.toolbar.SETMENUBAR(menu, QStringLiteral("SECOND")));
    auto* bar = w.toolbar.HANDLE(QStringLiteral("SECOND"))->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2); // the separator has no entry
    EXPECT_EQ(bar->actions().at(0)->text(), QStringLiteral("&Αρχείο"));
    EXPECT_EQ(w.toolbar.menuBarCommandId(bar->actions().at(0)), 200);
    EXPECT_EQ(w.toolbar.menuBarCommandId(bar->actions().at(1)), 201);
    EXPECT_EQ(w.toolbar.menuBarEntry(202), nullptr);
    // The window had no keys: it takes the menu's.
    ASSERT_NE(menu->ACCELERATOR(), nullptr);
    EXPECT_EQ(menu->ACCELERATOR()->target(), &w.window);

    // Entry 201 stands at place 3 of the menu: its drop-down is "Βοήθεια".
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    QMenu* help = menu->submenus().last()->QMENU();
    w.toolbar.SHOWBUTTONMENU(201, menu, 3, QStringLiteral("SECOND"));
    QTRY_VERIFY(help->isVisible());
    EXPECT_GE(help->y(),
              bar->mapToGlobal(bar->actionGeometry(bar->actions().at(1)).bottomLeft()).y());
    help->actions().first()->trigger();
    help->close();
    EXPECT_EQ(w.window.ran, QStringList{"EDITBUTTON"});

    // Filled again: the earlier entries and drop-downs go.
    ASSERT_TRUE(w.toolbar.SETMENUBAR(nullptr, QStringLiteral("SECOND")));
    EXPECT_EQ(w.toolbar.menuBarEntry(200), nullptr);
}

TEST(RebarMenuBar, AdoptedKeysRunTheMenuCommands) {
    RebarShell w;
    VELTOMENU* menu = menuWithSeparator(&w.window);
    ASSERT_TRUE(w.toolbar.ADDMENUBAR());
    ASSERT_TRUE(w.toolbar.SETMENUBAR(menu));
    w.window.show();
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    QTest::keyClick(&w.window, Qt::Key_F5);
    EXPECT_EQ(w.window.ran, QStringList{"NEWBUTTON"});
}

// Left and Right step over entries that cannot open; with none to go to the
// open drop-down stays where it is (the search ends).
TEST(RebarMenuBar, ArrowKeysStepOverDisabledEntriesAndEnd) {
    RebarShell w;
    VELTOMENU* menu = menuWithSeparator(&w.window);
    auto* tools = new VELTOMENU();
    tools->ADDITEM(QStringLiteral("Εργαλείο"), QStringLiteral("EDITBUTTON"));
    menu->ADDMENU(QStringLiteral("&Εργαλεία"), tools);
    ASSERT_TRUE(w.toolbar.ADDMENUBAR());
    ASSERT_TRUE(w.toolbar.SETMENUBAR(menu));
    w.window.show();
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    auto* bar = w.toolbar.firstMenuBar()->findChild<QMenuBar*>();
    ASSERT_EQ(bar->actions().size(), 3);
    QAction* file = bar->actions().at(0);
    QAction* help = bar->actions().at(1);
    QAction* third = bar->actions().at(2);
    help->setEnabled(false);

    bar->setActiveAction(file);
    QTRY_VERIFY(file->menu()->isVisible());
    QTest::keyClick(file->menu(), Qt::Key_Right); // over the disabled one
    QTRY_COMPARE(bar->activeAction(), third);
    QTRY_VERIFY(third->menu()->isVisible());

    third->setEnabled(false);
    file->menu()->close();
    third->menu()->close();
    bar->setActiveAction(file);
    QTRY_VERIFY(file->menu()->isVisible());
    QTest::keyClick(file->menu(), Qt::Key_Left); // nothing else can open
    QTest::keyClick(file->menu(), Qt::Key_Right);
    QTRY_COMPARE(bar->activeAction(), file);
    file->menu()->close();
}

TEST(RebarMenuBar, ButtonMenuOpensBelowTheButtonDrawnPressed) {
    RebarShell w;
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    VELTOMENU* menu = menuWithSeparator(&w.window);
    const int newId = w.menu->GETITEMID(QStringLiteral("NEWBUTTON"));
    auto* button = qobject_cast<QToolButton*>(
        w.toolbar.toolBar()->widgetForAction(w.toolbar.buttonAction(newId)));
    ASSERT_NE(button, nullptr);
    QMenu* file = menu->submenus().first()->QMENU();
    w.toolbar.SHOWBUTTONMENU(newId, menu);
    QTRY_VERIFY(file->isVisible());
    EXPECT_TRUE(button->isDown());
    EXPECT_GE(file->y(), button->mapToGlobal(QPoint(0, button->height())).y());
    file->close();
    QTRY_VERIFY(!button->isDown());
    // An id the band lacks, or a place without sub-menu, shows nothing.
    w.toolbar.SHOWBUTTONMENU(987654, menu);
    w.toolbar.SHOWBUTTONMENU(newId, menu, 2);
    QTest::qWait(0);
    EXPECT_FALSE(file->isVisible());
}

TEST(RebarMenuBar, ContextMenusPerBandAndForTheWholeToolbar) {
    RebarShell w;
    VELTOTOOLBARFIND& t = w.toolbar;
    ASSERT_TRUE(t.ADDMENUBAR());
    VELTOMENU* whole = t.OCONTEXT(); // the settings popup serves the whole toolbar
    EXPECT_EQ(t.CONTEXTMENU(QStringLiteral("TOOLBARFIND")), whole);
    auto* own = new VELTOMENU();
    own->setParent(&w.window);
    EXPECT_EQ(t.setCONTEXTMENU(own, QStringLiteral("MENUBAR")), own);
    EXPECT_EQ(t.CONTEXTMENU(QStringLiteral("MENUBAR")), own);
    EXPECT_EQ(t.CONTEXTMENU(QStringLiteral("NOSUCH")), whole);
    t.setCONTEXTMENU(nullptr, QStringLiteral("MENUBAR"));
    EXPECT_EQ(t.CONTEXTMENU(QStringLiteral("MENUBAR")), whole);
    t.setCONTEXTMENU(nullptr);
    EXPECT_EQ(t.CONTEXTMENU(QStringLiteral("MENUBAR")), nullptr);
    EXPECT_EQ(t.CONTEXTMENU(), nullptr);

    // On a window that is no main window a band's menu is the whole toolbar's.
    QWidget plain;
    new QVBoxLayout(&plain);
    auto* plainMenu = new CUSTOMSTANDARDMENU(&plain);
    plainMenu->setParent(&plain);
    VELTOTOOLBARBASE& p = *plainMenu->TOOLBAR();
    p.setCONTEXTMENU(nullptr);
    p.setCONTEXTMENU(own, QStringLiteral("TOOLBARFIND"));
    EXPECT_EQ(p.CONTEXTMENU(QString()), own);
}

// A rebar window's toolbar sees every menu command first: a command it knows
// runs its way; the window's own item runs when it declines.
TEST(RebarWindowsRouting, EveryMenuCommandIsOfferedToTheToolbarFirst) {
    RebarShell w;
    QAction* item = w.menu->ITEMACTION(QStringLiteral("NEWBUTTON"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(w.window.ran, QStringList{"NEWBUTTON"});
    w.toolbar.ADDCOMMAND(w.menu->GETITEMID(QStringLiteral("NEWBUTTON")),
                         QStringLiteral("EDITBUTTON"));
    item->trigger();
    EXPECT_EQ(w.window.ran, (QStringList{"NEWBUTTON", "EDITBUTTON"}));

    // The same table on a plain window's toolbar does not take named items.
    VELTOFINDWINDOW plain;
    auto* menu = new CUSTOMSTANDARDMENU(&plain);
    menu->setParent(&plain);
    menu->TOOLBAR()->ADDCOMMAND(menu->GETITEMID(QStringLiteral("NEWBUTTON")),
                                QStringLiteral("EDITBUTTON"));
    menu->ITEMACTION(QStringLiteral("NEWBUTTON"))->trigger();
    EXPECT_EQ(plain.ran, QStringList{"NEWBUTTON"});
}

TEST(RebarWindowsRouting, DataWindowKeepsTheToolbarAsMenuBarOnlyWithAMenuBarBand) {
    SETOPDATAWINDOW window;
    EXPECT_FALSE(window.PREMENUCOMMAND(5));
    QMainWindow host; // the toolbar's bands live on a main window
    auto* menu = new CUSTOMSTANDARDMENU(&host, false);
    menu->setParent(&host);
    VELTOTOOLBARFIND toolbar(&host, menu);
    window.setTOOLBAR(&toolbar);
    EXPECT_EQ(window.OMENUBAR(), nullptr);
    toolbar.ADDCOMMAND(77, QStringLiteral("WINDOWCASCADE"));
    EXPECT_TRUE(window.PREMENUCOMMAND(77)); // still offered
    EXPECT_FALSE(window.PREMENUCOMMAND(78));

    // The toolbar tells the window that holds it about its menu bars.
    RebarShell shell;
    EXPECT_EQ(shell.window.OMENUBAR(), nullptr);
    ASSERT_TRUE(shell.toolbar.ADDMENUBAR());
    EXPECT_EQ(shell.window.OMENUBAR(), &shell.toolbar);
    EXPECT_TRUE(shell.toolbar.DELETEBAND(QStringLiteral("MENUBAR")));
    EXPECT_FALSE(shell.toolbar.HASMENUBAR());
    EXPECT_EQ(shell.window.OMENUBAR(), nullptr);
}

} // namespace

#include "RebarMenuBarTest.moc"
