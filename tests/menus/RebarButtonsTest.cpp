// Buttons of a band changed at run time (caption, state, width, picture,
// command id), the width range, caption rows and padding of all buttons, the
// band's configuration and the tips.
#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/menus/ShellMenus.h"
#include "menus/MenuTestKit.h"
#include "menus/menu/VeltoToolbarBase.h"

using namespace menustest;

namespace {

struct FindWindow {
    VELTOFINDWINDOW window;
    CUSTOMSTANDARDMENU* menu = new CUSTOMSTANDARDMENU(&window);
    FindWindow() {
        menu->setParent(&window);
        window.resize(900, 300);
    }
    VELTOTOOLBARBASE& toolbar() { return *menu->TOOLBAR(); }
    int id(const char* event) { return menu->GETITEMID(QString::fromLatin1(event)); }
    // Shown, every caption below its picture: the edit button.
    QToolButton* shownWithCaptionsBelow() {
        window.show();
        if (toolbar().OCONFIG()->TEXTTORIGHT)
            toolbar().TEXTRIGHTICONSCOMMAND();
        return button(id("EDITBUTTON"));
    }
    QToolButton* button(int commandId) {
        return qobject_cast<QToolButton*>(
            toolbar().toolBar()->widgetForAction(toolbar().buttonAction(commandId)));
    }
};

// What the user sees change when the window rewrites a button.
TEST(RebarButtons, ButtonInfoChangedAtRunTimeShowsOnScreen) {
    FindWindow w;
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    VELTOTOOLBARBASE& t = w.toolbar();
    const int newId = w.id("NEWBUTTON");
    QToolButton* button = w.button(newId);
    ASSERT_NE(button, nullptr);

    SETOOLBAR::ButtonInfo info;
    info.text = QStringLiteral("Καινούργια Κάρτα");
    info.state = 0; // not enabled
    info.width = 140;
    info.image = -5; // no picture
    EXPECT_TRUE(t.SETBUTTONINFO(newId, {}, info));
    QTRY_COMPARE(button->text(), QStringLiteral("Καινούργια Κάρτα"));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->width(), 140);
    EXPECT_TRUE(button->icon().isNull());

    // Checked and enabled (5), then a new command id under which it is found.
    info = {};
    info.state = 5;
    info.commandId = 4711;
    EXPECT_TRUE(t.SETBUTTONINFO(newId, QStringLiteral("TOOLBARFIND"), info));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(t.GETBUTTONTEXT({}, 4711), QStringLiteral("Καινούργια Κάρτα"));
    EXPECT_EQ(t.GETBUTTONTEXT({}, newId), QString());

    // Only an id: nothing to change, still answered; no such button or band: false.
    EXPECT_TRUE(t.SETBUTTONINFO(4711, {}, {}));
    EXPECT_FALSE(t.SETBUTTONINFO(987654, {}, {}));
    EXPECT_FALSE(t.SETBUTTONINFO(4711, QStringLiteral("NOSUCH"), {}));
}

TEST(RebarButtons, WidthRangeCaptionRowsAndPadding) {
    FindWindow w;
    VELTOTOOLBARBASE& t = w.toolbar();
    QToolButton* edit = w.shownWithCaptionsBelow();
    ASSERT_TRUE(edit && edit->toolButtonStyle() == Qt::ToolButtonTextUnderIcon);

    EXPECT_TRUE(t.SETBUTTONWIDTH()); // 22 to 100
    EXPECT_EQ(edit->minimumWidth(), 22);
    EXPECT_EQ(edit->maximumWidth(), 100);
    EXPECT_FALSE(t.SETBUTTONWIDTH(10, 20, QStringLiteral("NOSUCH")));

    const Qt::ToolButtonStyle look = edit->toolButtonStyle();
    EXPECT_TRUE(t.SETMAXTEXTROWS(-3)); // below 0: no caption rows
    EXPECT_EQ(edit->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // A rebuild (text to the right switched) keeps the captions hidden.
    t.TEXTRIGHTICONSCOMMAND();
    edit = w.button(w.id("EDITBUTTON"));
    EXPECT_EQ(edit->toolButtonStyle(), Qt::ToolButtonIconOnly);
    t.TEXTRIGHTICONSCOMMAND();
    edit = w.button(w.id("EDITBUTTON"));
    EXPECT_TRUE(t.SETMAXTEXTROWS(1));
    EXPECT_EQ(edit->toolButtonStyle(), look);

    // Only a vertical padding: the horizontal one stays; the old one returned.
    EXPECT_EQ(t.SETPADDING(std::nullopt, 8), 0);
    EXPECT_EQ(t.SETPADDING(6, std::nullopt), 8 << 16);
    EXPECT_EQ(t.SETPADDING(std::nullopt, std::nullopt), 6 | (8 << 16));
    EXPECT_GE(edit->minimumHeight(), edit->iconSize().height() + 8);
    EXPECT_EQ(t.SETPADDING(1, 1, QStringLiteral("NOSUCH")), 0);
}

TEST(RebarButtons, ListAndFlatToolbarStyles) {
    FindWindow w;
    VELTOTOOLBARBASE& t = w.toolbar();
    QToolButton* edit = w.shownWithCaptionsBelow();
    ASSERT_TRUE(edit && edit->toolButtonStyle() == Qt::ToolButtonTextUnderIcon);

    EXPECT_TRUE(t.SETTBSTYLE(0x1000)); // captions to the right
    EXPECT_EQ(edit->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    t.TEXTBELLOWICONSCOMMAND(); // a rebuild keeps the list style
    t.TEXTBELLOWICONSCOMMAND();
    edit = w.button(w.id("EDITBUTTON"));
    EXPECT_EQ(edit->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_TRUE(t.SETTBSTYLE(0x1000, false));
    EXPECT_EQ(edit->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

    EXPECT_TRUE(t.setFLAT(false));
    EXPECT_FALSE(edit->autoRaise());
    EXPECT_TRUE(t.setFLAT(true));
    EXPECT_TRUE(edit->autoRaise());
    EXPECT_EQ(t.GETTBSTYLE(), 0x800);

    EXPECT_TRUE(t.SETTBEXSTYLE(0x8));
    EXPECT_EQ(t.GETTBEXSTYLE(QStringLiteral("TOOLBARFIND")), 0x8);
    EXPECT_FALSE(t.SETTBSTYLE(0x800, true, QStringLiteral("NOSUCH")));
    EXPECT_EQ(t.GETTBSTYLE(QStringLiteral("NOSUCH")), 0);
}

TEST(RebarButtons, ConfigurationAttachedReplacedAndRemoved) {
    FindWindow w;
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    VELTOTOOLBARBASE& t = w.toolbar();
    ASSERT_EQ(t.GETCONFIGURATION(), t.OCONFIG());
    // Tips: by button number first, by command id with another lookup.
    const ToolbarButton& first = t.OCONFIG()->buttons().first();
    EXPECT_EQ(t.GETTIPTEXT(first.number), first.tooltip);
    EXPECT_EQ(t.GETTIPTEXT(first.commandId, QStringLiteral("MENUITEMID")), first.tooltip);
    // A button no configuration knows: its own tooltip.
    const int editId = w.id("EDITBUTTON");
    SETOOLBAR::ButtonInfo renumber;
    renumber.commandId = 4711;
    ASSERT_TRUE(t.SETBUTTONINFO(editId, {}, renumber));
    EXPECT_EQ(t.GETTIPTEXT(4711, QStringLiteral("MENUITEMID")), t.buttonAction(4711)->toolTip());
    EXPECT_FALSE(t.GETTIPTEXT(4711, QStringLiteral("MENUITEMID")).isEmpty());

    VELTOTOOLBARCONFIG other(w.menu);
    other.ADDBUTTON(200, QStringLiteral("EDITBUTTON"), QStringLiteral("Άλλο"),
                    QStringLiteral("Άλλη Συμβουλή"));
    t.SETCONFIGURATION(QStringLiteral("TOOLBARFIND"), &other);
    EXPECT_EQ(t.GETCONFIGURATION(QStringLiteral("TOOLBARFIND")), &other);
    EXPECT_EQ(t.GETTIPTEXT(200), QStringLiteral("Άλλη Συμβουλή"));

    // Without configuration: no tip from it, and neither CONFIGURE nor a
    // double click on the band opens the dialog.
    t.SETCONFIGURATION(QStringLiteral("TOOLBARFIND"), nullptr);
    EXPECT_EQ(t.GETCONFIGURATION(), nullptr);
    EXPECT_EQ(t.GETTIPTEXT(200), QString());
    t.CONFIGURE();
    QToolBar* bar = t.toolBar();
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
    QTest::qWait(0); // a dialog would be an unexpected modal and fail the test
}

} // namespace
