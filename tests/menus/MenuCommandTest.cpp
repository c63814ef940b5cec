// Commands reach the window by event name from the menu, the keys and the
// toolbar; keys belong to the window they were bound to; a disabled item's key
// does nothing.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "app/menus/ProgramToolbars.h"
#include "app/menus/ShellMenus.h"
#include "core/Globals.h"
#include "menus/MenuTestKit.h"
#include "menus/menu/MenuIds.h"

using namespace menustest;

namespace {

class ShellFixture : public testing::Test {
protected:
    void SetUp() override {
        shell.setCentralWidget(area);
        menu = new CUSTOMEMPTYSHELLMENU();
        menu->setParent(&shell);
        menu->SETMENUOF(&shell);
        toolbar = std::make_unique<TOLVARINIKOSHELLTOOLBAR>(&shell, shell.menuBar());
        shell.resize(800, 600);
        shell.show();
        shell.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    }

    void clickButton(const char* event) {
        QAction* a = toolbar->buttonAction(menu->GETITEMID(QString::fromLatin1(event)));
        ASSERT_NE(a, nullptr);
        QTest::mouseClick(toolbar->toolBar()->widgetForAction(a), Qt::LeftButton);
    }

    // A find window inside the shell with its own menu, keys bound to it.
    VELTOFINDWINDOW* openFindWindow() {
        auto* child = new VELTOFINDWINDOW;
        auto* edit = new QPushButton(QStringLiteral("x"), child);
        child->setCentralWidget(edit);
        QMdiSubWindow* sub = area->addSubWindow(child);
        childMenu = new CUSTOMSTANDARDMENU(child);
        childMenu->setParent(child);
        childMenu->SETMENUOF(child);
        sub->show();
        area->setActiveSubWindow(sub);
        edit->setFocus();
        return child;
    }

    CommandWindow shell;
    QMdiArea* area = new QMdiArea;
    CUSTOMEMPTYSHELLMENU* menu = nullptr;
    CUSTOMSTANDARDMENU* childMenu = nullptr;
    std::unique_ptr<TOLVARINIKOSHELLTOOLBAR> toolbar;
};

TEST_F(ShellFixture, MenuKeyAndButtonRunTheSameCommand) {
    menu->ITEMACTION(QStringLiteral("OPENASTHEN"))->trigger();
    QTest::keyClick(&shell, Qt::Key_R, Qt::AltModifier);
    QTest::keyClick(&shell, Qt::Key_A, Qt::AltModifier);
    clickButton("OPENAJENDA");
    clickButton("OPENASTHEN");
    EXPECT_EQ(shell.ran,
              (QStringList{"OPENASTHEN", "OPENAJENDA", "OPENASTHEN", "OPENAJENDA", "OPENASTHEN"}));
    // A command no window carries out does nothing (and does not fail).
    menu->ITEMACTION(QStringLiteral("QUICKHELP"))->trigger();
    QTest::keyClick(&shell, Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(shell.ran.size(), 5);
}

TEST_F(ShellFixture, DisabledItemGreysItsButtonAndItsKeyDoesNothing) {
    menu->DISABLEITEM(QStringLiteral("openajenda"), true);
    QAction* button = toolbar->buttonAction(menu->GETITEMID(QStringLiteral("OPENAJENDA")));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(menu->ITEMACTION(QStringLiteral("OPENAJENDA"))->isEnabled());
    QTest::keyClick(&shell, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(shell.ran.isEmpty());

    // Enabling again: the key, the button and the item work.
    menu->ENABLEITEM(QStringLiteral("OPENAJENDA"), true);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isVisible());
    QTest::keyClick(&shell, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(shell.ran, QStringList{"OPENAJENDA"});
    // An event the menu lacks is passed over.
    menu->DISABLEITEM(QStringLiteral("NOSUCHEVENT"));
    EXPECT_TRUE(toolbar->ADISABLEDITEMS.isEmpty());
}

TEST_F(ShellFixture, ChildWindowKeysWinWhileItHasTheFocus) {
    VELTOFINDWINDOW* child = openFindWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && child->isAncestorOf(focus));

    QTest::keyClick(focus, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(child->ran, QStringList{"NEWBUTTON"});
    // The child's own Alt+R reaches the shell's operation through the owners.
    QTest::keyClick(focus, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(shell.ran, QStringList{"OPENAJENDA"});

    // Greyed-out edit commands: buttons off, keys silent, and the shell's
    // same key does not stand in for the child's disabled one.
    childMenu->DISABLEEDITITEMS();
    VELTOTOOLBARBASE* childBar = childMenu->TOOLBAR();
    for (const char* event :
         {"CHANGEINDEX", "SEARCHBUTTON", "NEWBUTTON", "EDITBUTTON", "DELETEBUTTON"})
        EXPECT_FALSE(
            childBar->buttonAction(childMenu->GETITEMID(QString::fromLatin1(event)))->isEnabled())
            << event;
    EXPECT_TRUE(childBar->buttonAction(childMenu->GETITEMID(QStringLiteral("GOTOP")))->isEnabled());
    QTest::keyClick(focus, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(child->ran, QStringList{"NEWBUTTON"});
    childMenu->DISABLEITEM(QStringLiteral("OPENAJENDA"));
    QTest::keyClick(focus, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(shell.ran, QStringList{"OPENAJENDA"});

    // Focus back on the shell itself: its own Alt+R works again.
    area->setFocus();
    QTest::keyClick(area, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(shell.ran, (QStringList{"OPENAJENDA", "OPENAJENDA"}));
}

TEST_F(ShellFixture, NewRecordWindowGreysEditAndMovement) {
    VELTOFINDWINDOW* child = openFindWindow();
    childMenu->SETMENUOF(child);
    child->setProperty("nUserAction", 1);
    DISABLESTDMENUITEMS(child);
    for (const char* event :
         {"NEWBUTTON", "EDITBUTTON", "DELETEBUTTON", "CHANGEINDEX", "GOTOP", "GOBOTTOM"})
        EXPECT_FALSE(childMenu->ITEMACTION(QString::fromLatin1(event))->isEnabled()) << event;
    EXPECT_TRUE(childMenu->ITEMACTION(QStringLiteral("CUT"))->isEnabled());
}

TEST_F(ShellFixture, CloseAllWindowsAndTheWindowList) {
    openFindWindow();
    openFindWindow();
    ASSERT_EQ(area->subWindowList().size(), 2);
    // The Greek "Παράθυρα" keeps only its own items; Close All still works.
    VELTOMENU* windows = childMenu->submenus().at(3);
    EXPECT_FALSE(windows->carriesWindowList());
    childMenu->ITEMACTION(QStringLiteral("CLOSEALLCHILDREN"))->trigger();
    QTRY_COMPARE(area->subWindowList().size(), 0);
}

TEST(MenuIds, ItemsAndTablesTakeIdsFromOneCounterNeverReused) {
    VELTOMENU a;
    const int first = a.ADDITEM(QStringLiteral("Νέα Εγγραφή\tCtrl+N"), QStringLiteral("NEWBUTTON"),
                                {}, 'N', false, true, false, 6);
    const int second = a.ADDITEM(QStringLiteral("&Δεύτερο"), QStringLiteral("SECOND"));
    const int third = a.ADDITEM(QStringLiteral("Τρίτο"), QStringLiteral("NEWBUTTON"));
    a.ACTIVATEACCELERATORKEYS();
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);
    EXPECT_EQ(a.ACCELERATOR()->resourceId(), first + 3);
    VELTOMENU b;
    EXPECT_EQ(b.ADDITEM(QStringLiteral("x")), first + 4);

    // Descriptions drop "&" and everything from the tab on; the first item of
    // a name wins; any case of the name finds it; a number stays a number.
    EXPECT_EQ(a.registeredItem(first)->description, QStringLiteral("Νέα Εγγραφή"));
    EXPECT_EQ(a.registeredItem(first)->image, 6);
    EXPECT_EQ(a.registeredItem(second)->description, QStringLiteral("Δεύτερο"));
    EXPECT_EQ(a.GETITEMID(QStringLiteral("newbutton")), first);
    EXPECT_EQ(a.GETITEMID(99999), 99999);
    EXPECT_EQ(a.GETITEMID(QVariant()), 0);
    EXPECT_EQ(a.GETMETHODBYID(12345678), QString());
    ASSERT_EQ(a.ACCELERATOR()->table().size(), 1);
    EXPECT_EQ(a.ACCELERATOR()->table().at(0).fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(a.ACCELERATOR()->table().at(0).key, 'N');

    // An insert before an unknown item lands at the end; a sub-menu's names
    // are copied when it is attached, later ones stay below.
    a.INSERTITEM(QStringLiteral("NOSUCH"), QStringLiteral("Τέλος"), QStringLiteral("LAST"));
    EXPECT_EQ(a.QMENU()->actions().last()->text(), QStringLiteral("Τέλος"));
    auto* sub = new VELTOMENU;
    sub->ADDITEM(QStringLiteral("Πριν"), QStringLiteral("BEFORE"), {}, 115, false, false, true);
    a.ADDMENU(QStringLiteral("Sub"), sub);
    sub->ADDITEM(QStringLiteral("Μετά"), QStringLiteral("AFTER"));
    EXPECT_NE(a.GETITEMID(QStringLiteral("BEFORE")), 0);
    EXPECT_EQ(a.GETITEMID(QStringLiteral("AFTER")), 0);
    EXPECT_EQ(a.ACCELERATORKEYS().last().key, 115);
    VELTOMENU empty;
    EXPECT_TRUE(empty.ACTIVATEACCELERATORKEYS()->isNull());

    // Items anywhere in the tree: sub-menu by id, default item.
    const int before = a.GETITEMID(QStringLiteral("BEFORE"));
    EXPECT_EQ(a.HANDLE(), a.QMENU());
    EXPECT_EQ(a.HANDLE(before), nullptr);
    QMenu* hung = a.SETSUBMENU(before);
    ASSERT_NE(hung, nullptr);
    EXPECT_EQ(a.HANDLE(before), hung);
    EXPECT_EQ(a.SETSUBMENU(424242), nullptr);
    EXPECT_TRUE(a.SETDEFAULTITEM(before));
    EXPECT_EQ(sub->QMENU()->defaultAction(), a.ITEMACTION(before));
    EXPECT_TRUE(a.SETDEFAULTITEM(before, false));
    EXPECT_EQ(sub->QMENU()->defaultAction(), nullptr);
    EXPECT_FALSE(a.SETDEFAULTITEM(0));
    EXPECT_FALSE(a.SETDEFAULTITEM(-3));
}

TEST(MenuIds, KeysKeepWorkingPastSixteenBitIds) {
    // A long run opens many windows, each building its menu with new ids.
    while (VELTOGETNEXTMENUID() < 70000) {
    }
    CommandWindow window;
    auto* menu = new CUSTOMEMPTYSHELLMENU();
    menu->setParent(&window);
    menu->SETMENUOF(&window);
    ASSERT_GT(menu->GETITEMID(QStringLiteral("OPENASTHEN")), 65535);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(window.ran, QStringList{"OPENASTHEN"});
}

TEST(MenuIds, EnglishWindowsMenuListsTheChildWindows) {
    GNLANGUAGE = LANGUAGE_ENGLISH;
    QMainWindow shell;
    auto* area = new QMdiArea;
    shell.setCentralWidget(area);
    auto* menu = new CUSTOMSTANDARDMENU(&shell);
    menu->setParent(&shell);
    menu->SETMENUOF(&shell);
    area->addSubWindow(new QWidget)->setWindowTitle(QStringLiteral("Ασθενείς"));
    VELTOMENU* windows = menu->submenus().at(3);
    ASSERT_TRUE(windows->carriesWindowList());
    Q_EMIT windows->QMENU()->aboutToShow();
    EXPECT_EQ(windows->QMENU()->actions().last()->text(), QStringLiteral("&1 Ασθενείς"));
    Q_EMIT windows->QMENU()->aboutToShow(); // listed once, not twice
    EXPECT_EQ(windows->QMENU()->actions().size(), 5);
}

} // namespace
