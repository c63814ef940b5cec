// The saved toolbar layout: written at the first creation, read by the next,
// changed by the settings popup, shared by a toolbar class, cleared by a reset.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/menus/ProgramToolbars.h"
#include "app/menus/ShellMenus.h"
#include "core/RegistrySettings.h"
#include "menus/MenuTestKit.h"

using namespace menustest;

namespace {

// Reads the letters saved for one toolbar class. An absent value is expected to come back as an
// empty string, which the checks after the reset rely on.
QString storedDefinition(const QString& toolbarClass) {
    REGISTRYLOCALMACHINE registry;
    return registry.GETSTRING(VELTOTOOLBARBASE::layoutsKey() + QLatin1Char('\\') + toolbarClass,
                              QStringLiteral("ToolBarDefinition"));
}

// Has to run before the window opens, because a toolbar reads the letters when it is created.
void storeDefinition(const QString& toolbarClass, const QString& definition) {
    REGISTRYLOCALMACHINE registry;
    registry.WRITESTRING(VELTOTOOLBARBASE::layoutsKey() + QLatin1Char('\\') + toolbarClass,
                         QStringLiteral("ToolBarDefinition"), definition);
}

// The popup items as "caption" or "caption (checked)".
QStringList popupItems(const VELTOTOOLBARBASE& toolbar) {
    QStringList out;
    for (const QAction* a : toolbar.OCONTEXT()->submenus().first()->QMENU()->actions())
        out << a->text() + (a->isChecked() ? QStringLiteral(" (checked)") : QString());
    return out;
}

QAction* popupItem(const VELTOTOOLBARBASE& toolbar, const QString& event) {
    return toolbar.OCONTEXT()->ITEMACTION(event);
}

// A window of a kind with its menu and toolbar, as a data window opens.
struct FindWindowWithMenu {
    VELTOFINDWINDOW window;
    CUSTOMSTANDARDMENU* menu = new CUSTOMSTANDARDMENU(&window);
    FindWindowWithMenu() { menu->setParent(&window); }
    VELTOTOOLBARBASE& toolbar() { return *menu->TOOLBAR(); }
};

// The toolbar is declared last, so it is destroyed before the window it was built on, which in
// turn deletes the menu. It is built in the constructor body because SETMENUOF must first attach
// the menu to the window.
struct ShellWithToolbar {
    CommandWindow window;
    CUSTOMEMPTYSHELLMENU* menu = new CUSTOMEMPTYSHELLMENU();
    std::unique_ptr<TOLVARINIKOSHELLTOOLBAR> toolbar;
    ShellWithToolbar() {
        menu->setParent(&window);
        menu->SETMENUOF(&window);
        toolbar = std::make_unique<TOLVARINIKOSHELLTOOLBAR>(&window, window.menuBar());
    }
};

TEST(ToolbarLayout, FindToolbarWritesItsDefaultsOnceAndReadsThemBack) {
    {
        FindWindowWithMenu first;
        EXPECT_EQ(storedDefinition(QStringLiteral("VELTOTOOLBARFIND")), QStringLiteral("FT"));
        REGISTRYLOCALMACHINE registry;
        EXPECT_EQ(registry.GETSTRING(first.toolbar().registryKey(), QStringLiteral("ToolBarName")),
                  QStringLiteral("VELTOTOOLBARFIND"));
        EXPECT_EQ(first.toolbar().toolBar()->iconSize(), QSize(16, 16));
        EXPECT_EQ(popupItems(first.toolbar()),
                  (QStringList{"Εμφάνιση Κειμένου (checked)",
                               "Κείμενο Δεξιά Από Τα Εικονίδια (checked)"}));
    }
    FindWindowWithMenu second;
    // A stored layout now exists, so the popup no longer offers the text-to-the-right item,
    // although TEXTTORIGHT itself stays on.
    EXPECT_EQ(popupItems(second.toolbar()), QStringList{"Εμφάνιση Κειμένου (checked)"});
    EXPECT_TRUE(second.toolbar().OCONFIG()->TEXTTORIGHT);

    // Hiding the text from the popup is saved at once and read by the next window.
    popupItem(second.toolbar(), QStringLiteral("CHILD_TEXTBELLOWICONS"))->trigger();
    // The second letter holds the text choice, so hiding the text turns FT into FF, and the first
    // button is then dumped as icon.
    EXPECT_EQ(storedDefinition(QStringLiteral("VELTOTOOLBARFIND")), QStringLiteral("FF"));
    EXPECT_EQ(dumpToolbar(second.toolbar()).first(),
              QStringLiteral("Νέο | Νέα Εγγραφή | NEWBUTTON | icon"));
    FindWindowWithMenu third;
    EXPECT_EQ(third.toolbar().OCONFIG()->BUTTONSTYLE(), 1);
    EXPECT_TRUE(dumpToolbar(third.toolbar()).filter(QStringLiteral("beside")).isEmpty());
}

TEST(ToolbarLayout, StoredLettersOfAChildToolbarNeverGiveLargeIcons) {
    // A child toolbar goes by the second letter alone: T gives style 2 and F gives style 1. The
    // first letter has no effect, so even TF and TT leave large icons off. X has no second letter
    // and ends at style 1.
    const struct {
        const char* stored;
        bool large;
        int style;
    } cases[] = {{"TF", false, 1}, {"X", false, 1}, {"FT", false, 2}, {"TT", false, 2}};
    for (const auto& c : cases) {
        storeDefinition(QStringLiteral("VELTOTOOLBARFIND"), QString::fromLatin1(c.stored));
        FindWindowWithMenu w;
        EXPECT_EQ(w.toolbar().OCONFIG()->LARGEICONS(), c.large) << c.stored;
        EXPECT_EQ(w.toolbar().OCONFIG()->BUTTONSTYLE(), c.style) << c.stored;
    }
}

TEST(ToolbarLayout, ShellLargeIconsAreSavedRestoredAndClearedByTheReset) {
    {
        ShellWithToolbar shell;
        EXPECT_EQ(storedDefinition(QStringLiteral("TOLVARINIKOSHELLTOOLBAR")),
                  QStringLiteral("TT"));
        EXPECT_EQ(shell.toolbar->toolBar()->iconSize(), QSize(24, 24));
        EXPECT_EQ(popupItems(*shell.toolbar),
                  (QStringList{"Μεγάλα Εικονίδια (checked)", "Εμφάνιση Κειμένου (checked)"}));

        // A button disabled through the menu stays disabled across the rebuild.
        shell.menu->DISABLEITEM(QStringLiteral("OPENASTHEN"));
        popupItem(*shell.toolbar, QStringLiteral("SHELL_LARGEICONS"))->trigger();
        EXPECT_EQ(shell.toolbar->toolBar()->iconSize(), QSize(16, 16));
        EXPECT_FALSE(
            shell.toolbar->buttonAction(shell.menu->GETITEMID(QStringLiteral("OPENASTHEN")))
                ->isEnabled());
        // The counterpart of the check above: the rebuild must keep the disabled button disabled
        // without disabling the others.
        EXPECT_TRUE(shell.toolbar->buttonAction(shell.menu->GETITEMID(QStringLiteral("OPENAJENDA")))
                        ->isEnabled());
        EXPECT_EQ(popupItems(*shell.toolbar).first(), QStringLiteral("Μεγάλα Εικονίδια"));
        // For the shell the first letter holds the icon size, so switching large icons off turns
        // TT into FT while the text letter stays.
        EXPECT_EQ(storedDefinition(QStringLiteral("TOLVARINIKOSHELLTOOLBAR")),
                  QStringLiteral("FT"));
    }
    {
        // The next start reads the small icons back.
        ShellWithToolbar shell;
        EXPECT_EQ(shell.toolbar->toolBar()->iconSize(), QSize(16, 16));
        EXPECT_FALSE(shell.toolbar->OCONFIG()->LARGEICONS());
    }
    // Opening this window writes FT under the second class's key, so the reset below has two
    // classes to clear.
    FindWindowWithMenu other; // a second toolbar class has its own key
    EXPECT_EQ(storedDefinition(QStringLiteral("VELTOTOOLBARFIND")), QStringLiteral("FT"));

    EXPECT_TRUE(VELTOTOOLBARBASE::DELETESAVEDLAYOUTS());
    EXPECT_EQ(storedDefinition(QStringLiteral("TOLVARINIKOSHELLTOOLBAR")), QString());
    EXPECT_EQ(storedDefinition(QStringLiteral("VELTOTOOLBARFIND")), QString());
    // With its letters gone the shell toolbar starts from its defaults again, 24 by 24 icons, and
    // writes TT back as on a first run.
    ShellWithToolbar afterReset;
    EXPECT_EQ(afterReset.toolbar->toolBar()->iconSize(), QSize(24, 24));
    EXPECT_EQ(storedDefinition(QStringLiteral("TOLVARINIKOSHELLTOOLBAR")), QStringLiteral("TT"));
}

TEST(ToolbarLayout, PopupCommandsGoToTheOwnerWindowFirst) {
    TextSwitchingFindWindow owner;
    auto* menu = new CUSTOMSTANDARDMENU(&owner);
    menu->setParent(&owner);
    // The owner window has an operation of this name, so the toolbar hands the command over and
    // keeps style 2. Without such an operation the same choice gives style 1, as in the first
    // test.
    popupItem(*menu->TOOLBAR(), QStringLiteral("CHILD_TEXTBELLOWICONS"))->trigger();
    EXPECT_EQ(owner.ran, QStringList{"CHILD_TEXTBELLOWICONS"});
    EXPECT_EQ(menu->TOOLBAR()->OCONFIG()->BUTTONSTYLE(), 2); // the window's operation ran instead

    // Without a stored layout the popup offers text to the right; off, every
    // button shows its text below the icon.
    ASSERT_TRUE(VELTOTOOLBARBASE::DELETESAVEDLAYOUTS());
    FindWindowWithMenu w;
    const QStringList before = dumpToolbar(w.toolbar());
    QAction* right = popupItem(w.toolbar(), QStringLiteral("CHILD_TEXTRIGHTICONS"));
    ASSERT_NE(right, nullptr);
    right->trigger();
    EXPECT_FALSE(w.toolbar().OCONFIG()->TEXTTORIGHT);
    // Separators are dumped as a dash and have no text, so they are subtracted. The filter matches
    // a dash anywhere in a line, so a caption or hint with a hyphen would upset the count.
    EXPECT_EQ(dumpToolbar(w.toolbar()).filter(QStringLiteral("| under")).size(),
              before.size() - before.filter(QStringLiteral("-")).size());
    // The two letters do not record whether the text is beside or below the icon, so the stored
    // value is still FT.
    EXPECT_EQ(storedDefinition(QStringLiteral("VELTOTOOLBARFIND")), QStringLiteral("FT"));
}

} // namespace

TEST(ToolbarPlacement, PlainWindowShowsItsToolbarAboveItsControls) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Ονομα")));
    auto* menu = new CUSTOMSTANDARDMENU(&window);
    menu->setParent(&window);
    ASSERT_NE(menu->TOOLBAR(), nullptr);
    // The label was added to the layout first, so finding the bar at index 0 shows that the
    // toolbar is inserted at the top and not appended.
    EXPECT_EQ(layout->itemAt(0)->widget(), menu->TOOLBAR()->toolBar());
    EXPECT_EQ(menu->TOOLBAR()->className(), QStringLiteral("VELTOTOOLBARFIND"));
}
