// The simple toolbar family and the product-neutral menu set, driven through
// their keys, menus and buttons.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "menus/MenuTestKit.h"
#include "menus/menu/BaseMenuSet.h"
#include "menus/menu/SimpleToolbar.h"

using namespace menustest;

namespace {

// A record window that records what its menu and toolbar ask of it.
class RecordWindow : public QMainWindow {
    Q_OBJECT
public:
    // Holds the slot names in call order. The tests compare the whole list, so a repeated, extra
    // or misplaced call fails as well as one that never came.
    QStringList ran;
public Q_SLOTS:
    void NEWBUTTON() { ran << QStringLiteral("NEWBUTTON"); }
    void CUT() { ran << QStringLiteral("CUT"); }
    void FILEEXIT() { ran << QStringLiteral("FILEEXIT"); }
    void QUICKHELP() { ran << QStringLiteral("QUICKHELP"); }
    void DELETEBUTTON() { ran << QStringLiteral("DELETEBUTTON"); }
};

// Visible buttons by tooltip, groups split by separators ("|").
QString visibleGroups(const VELTOTOOLBARBASE& toolbar) {
    // Walks the actions in toolbar order and collects names until a separator closes the group.
    // Visible but disabled buttons are listed too, since only visibility is tested.
    QStringList parts;
    QString group;
    for (QAction* a : toolbar.toolBar()->actions()) {
        if (a->isSeparator()) {
            // A group whose buttons are all hidden adds no part, so two separators in a row never
            // give "||" in the result.
            if (!group.isEmpty())
                parts << group;
            group.clear();
        } else if (a->isVisible()) {
            // The name comes from the linked menu, looked up by the command id stored on the
            // action, so the toolbar must have its menu linked before this is called.
            group += (group.isEmpty() ? QString() : QStringLiteral(",")) +
                     toolbar.OLINKEDMENU()->GETMETHODBYID(a->property("veltoCommandId").toInt());
        }
    }
    // No separator need follow the last group, so it is added here.
    if (!group.isEmpty())
        parts << group;
    return parts.join(QLatin1Char('|'));
}

// A menu holding the commands the simple toolbars bind to.
VELTOMENU* recordMenu(QWidget* window) {
    auto* menu = new VELTOMENU(window);
    // The window owns the menu. In the tests the toolbar is declared after the window and is
    // destroyed first, so the menu outlives it.
    menu->setParent(window);
    for (const char* event : {"NEWBUTTON", "EDITBUTTON", "DELETEBUTTON", "CUT", "COPY", "PASTE",
                              "PRINTBUTTON", "MEDIAVIEWERBUTTON"})
        menu->ADDITEM(QString::fromLatin1(event), QString::fromLatin1(event));
    return menu;
}

// Goes from event name to command id through the linked menu, then from id to button. The cast
// lets callers pass a const toolbar.
QAction* button(const VELTOTOOLBARBASE& toolbar, const char* event) {
    return const_cast<VELTOTOOLBARBASE&>(toolbar).buttonAction(
        toolbar.OLINKEDMENU()->GETITEMID(QString::fromLatin1(event)));
}

} // namespace

TEST(SimpleToolbar, StandardButtonsInThreeGroupsWithPrintAndMediaHidden) {
    RecordWindow window;
    VELTOMENU* menu = recordMenu(&window);
    VELTOSTANDARDMENUTOOLBAR toolbar(&window, menu);

    EXPECT_EQ(visibleGroups(toolbar),
              QStringLiteral("NEWBUTTON,EDITBUTTON|DELETEBUTTON|CUT,COPY,PASTE"));
    // The groups above only show that these two are not visible. This loop shows that the buttons
    // do exist, hidden and disabled.
    for (const char* hidden : {"PRINTBUTTON", "MEDIAVIEWERBUTTON"}) {
        QAction* a = button(toolbar, hidden);
        ASSERT_NE(a, nullptr) << hidden;
        EXPECT_FALSE(a->isVisible()) << hidden;
        EXPECT_FALSE(a->isEnabled()) << hidden;
    }
    // Pressing a button is choosing the menu item of the same name.
    window.show();
    button(toolbar, "NEWBUTTON")->trigger();
    EXPECT_EQ(window.ran, QStringList{QStringLiteral("NEWBUTTON")});
}

TEST(SimpleToolbar, UnknownItemsAppendOrChangeNothing) {
    RecordWindow window;
    VELTOMENU* menu = recordMenu(&window);
    VELTOTOOLBAR toolbar(&window, menu);
    toolbar.ADDITEM(100, QStringLiteral("NEWBUTTON"), QStringLiteral("new"));
    // The first argument names the item to insert before. NOSUCHITEM is not found, so DELETEBUTTON
    // goes to the end; CUT then goes before NEWBUTTON, giving CUT, NEWBUTTON, DELETEBUTTON.
    toolbar.INSERTITEM(QStringLiteral("NOSUCHITEM"), 121, QStringLiteral("DELETEBUTTON"),
                       QStringLiteral("delete"));
    toolbar.INSERTITEM(QStringLiteral("NEWBUTTON"), 101, QStringLiteral("CUT"),
                       QStringLiteral("cut"));
    EXPECT_EQ(visibleGroups(toolbar), QStringLiteral("CUT,NEWBUTTON,DELETEBUTTON"));

    // A name the menu does not know still adds a button, with no command.
    toolbar.ADDITEM(31, QStringLiteral("NOCOMMAND"), QStringLiteral("none"));
    // The three buttons above plus the one without a command.
    EXPECT_EQ(toolbar.toolBar()->actions().size(), 4);
    // The name leads to no command, so the call must leave every button enabled, the new one
    // included.
    toolbar.DISABLEITEM(QStringLiteral("NOCOMMAND"));
    for (QAction* a : toolbar.toolBar()->actions())
        EXPECT_TRUE(a->isEnabled()) << a->toolTip().toStdString();
}

TEST(BaseMenuSet, StandardShellMenuKeysItemsAndToolbar) {
    RecordWindow window;
    auto* menu = new VELTOBASESTANDARDSHELLMENU(&window);
    menu->setParent(&window);
    menu->SETMENUOF(&window);
    window.show();
    // Qt delivers shortcuts only in an active window, so the key clicks below would be lost
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QStringList keys;
    for (const AcceleratorKey& k : menu->ACCELERATORKEYS())
        keys << menu->GETMETHODBYID(k.id);
    EXPECT_EQ(keys, (QStringList{"FILEEXIT", "CUT", "COPY", "PASTE", "CHANGEINDEX", "NEWBUTTON",
                                 "EDITBUTTON", "QUICKHELP"}));
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_X, Qt::ControlModifier);
    // FILEEXIT is only recorded by this window, which stays open to receive the next key.
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(window.ran, (QStringList{"NEWBUTTON", "CUT", "FILEEXIT", "QUICKHELP"}));

    EXPECT_FALSE(menu->ITEMACTION(QStringLiteral("PRINTBUTTON"))->isEnabled());
    // Stops the test here on a wrong count, before at(1) reads the list.
    ASSERT_EQ(menu->submenus().size(), 5);
    EXPECT_TRUE(menu->submenus().at(1)->QMENU()->actions().isEmpty()); // Reports

    ASSERT_NE(menu->TOOLBAR(), nullptr);
    EXPECT_EQ(visibleGroups(*menu->TOOLBAR()),
              QStringLiteral("NEWBUTTON,EDITBUTTON|DELETEBUTTON|CUT,COPY,PASTE|GOTOP,SKIPPREVIOUS,"
                             "SKIPNEXT,GOBOTTOM|CHANGEINDEX"));
    // Disabling through the menu must reach both the menu item and the toolbar button bound to the
    // same command.
    menu->DISABLEITEM(QStringLiteral("DELETEBUTTON"));
    EXPECT_FALSE(menu->ITEMACTION(QStringLiteral("DELETEBUTTON"))->isEnabled());
    EXPECT_FALSE(button(*menu->TOOLBAR(), "DELETEBUTTON")->isEnabled());
}

TEST(BaseMenuSet, EmptyShellMenuHasNoEditWindowsOrToolbar) {
    RecordWindow window;
    auto* menu = new VELTOBASEEMPTYSHELLMENU(&window);
    menu->setParent(&window);
    EXPECT_EQ(menu->submenus().size(), 3);
    EXPECT_EQ(menu->TOOLBAR(), nullptr);
    // An event the menu does not hold has id 0.
    EXPECT_EQ(menu->GETITEMID(QStringLiteral("DELETEBUTTON")), 0);
    menu->DISABLEITEM(QStringLiteral("DELETEBUTTON")); // nothing to change, no crash
    EXPECT_TRUE(menu->ITEMACTION(QStringLiteral("FILEEXIT"))->isEnabled());
}

TEST(BaseMenuSet, WindowsMenuListsChildWindowsOnlyUnderItsEnglishCaption) {
    for (const bool english : {true, false}) {
        // A global flag, set before the menu is built in each pass.
        GLFORCEENGLISH = english;
        QMainWindow shell;
        auto* area = new QMdiArea(&shell);
        shell.setCentralWidget(area);
        area->addSubWindow(new QWidget)->setWindowTitle(QStringLiteral("Καρτέλα"));
        auto* menu = new VELTOBASESTANDARDSHELLMENU(&shell);
        menu->setParent(&shell);
        menu->SETMENUOF(&shell);
        shell.show();
        QMenu* windows = menu->submenus().at(3)->QMENU();
        // The signal is emitted by hand in place of opening the menu, so the window list can be
        // checked without a popup.
        Q_EMIT windows->aboutToShow();
        bool listed = false;
        for (QAction* a : windows->actions())
            listed |= a->text().contains(QStringLiteral("Καρτέλα"));
        // One child window exists in both passes, so only the language decides: listed when
        // English is forced, absent otherwise.
        EXPECT_EQ(listed, english) << "English " << english;
    }
    // Puts the global back for the tests that run later in the same process.
    GLFORCEENGLISH = false;
}

#include "BaseMenuSetTest.moc"
