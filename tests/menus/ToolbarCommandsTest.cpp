// The toolbar as a user rearranges and drives it: the customise dialog and
// its saved arrangement, drop-down buttons, the overflow (chevron) popup, the
// command table, the context menu's captions.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/menus/ProgramToolbars.h"
#include "app/menus/ShellMenus.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/RegistrySettings.h"
#include "menus/MenuTestKit.h"
#include "menus/menu/RebarWindows.h"
#include "menus/menu/ToolbarCustomizeDialog.h"
#include "menus/menu/VeltoToolbarBase.h"

using namespace menustest;
using testenv::expectModal;

namespace {

// The menu is a heap object built with the window's address, so window has to be declared before
// it. As a child of the window the menu is deleted with it. toolbar() dereferences TOOLBAR()
// unchecked and so relies on the one-argument menu constructor having made one.
struct CustomizableFindWindow {
    VELTOFINDWINDOW window;
    CUSTOMSTANDARDMENU* menu = new CUSTOMSTANDARDMENU(&window);
    CustomizableFindWindow() { menu->setParent(&window); }
    VELTOTOOLBARBASE& toolbar() { return *menu->TOOLBAR(); }
};

QStringList captionsOf(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Selects the first item whose text matches exactly. A missing caption records a failure but does
// not stop the test, and the list keeps the selection it had.
void selectCaption(QListWidget* list, const QString& caption) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == caption) {
            list->setCurrentRow(i);
            return;
        }
    ADD_FAILURE() << "no item " << caption.toStdString();
}

// Finds the button by object name, not by caption. The assertions return from this helper alone,
// so after a failure the calling dialog script still goes on with its next step.
void click(QDialog& dialog, const char* name) {
    auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// Three windows are opened one after another, and the arrangement travels between them through the
// saved settings alone, since each scope closes its window before the next one opens.
TEST(ToolbarCustomize, ArrangementIsSavedRestoredAndReset) {
    QVector<int> defaults;
    {
        CustomizableFindWindow w;
        defaults = w.toolbar().OCONFIG()->DEFINITION();
        EXPECT_FALSE(w.toolbar().savedArrangement().has_value());
        // Remove "Διαγραφή", add "Εκτύπωση" after "Νέο", move "Μεταβολή" up.
        expectModal([](QDialog& d) {
            // This script runs while the dialog is open, so it must be registered before CONFIGURE
            // is called. The cast to a reference throws when another kind of dialog appears.
            auto& dialog = dynamic_cast<ToolbarCustomizeDialog&>(d);
            EXPECT_EQ(captionsOf(dialog.currentList()).mid(0, 3),
                      (QStringList{"Νέο", "Μεταβολή", "Διαγραφή"}));
            selectCaption(dialog.currentList(), QStringLiteral("Διαγραφή"));
            click(d, "REMOVE");
            EXPECT_TRUE(captionsOf(dialog.availableList()).contains(QStringLiteral("Διαγραφή")));
            // Two selections steer the next ADD: the current list gives the place, the available
            // list gives the button. Νέο, Μεταβολή becomes Νέο, Εκτύπωση, Μεταβολή.
            selectCaption(dialog.currentList(), QStringLiteral("Μεταβολή"));
            selectCaption(dialog.availableList(), QStringLiteral("Εκτύπωση"));
            click(d, "ADD"); // goes before the selected button
            EXPECT_FALSE(captionsOf(dialog.availableList()).contains(QStringLiteral("Εκτύπωση")));
            // Μεταβολή is third, so it needs two moves: Νέο, Μεταβολή, Εκτύπωση after the first,
            // then Μεταβολή, Νέο, Εκτύπωση. It is selected only once, so the selection has to
            // follow the moved item.
            selectCaption(dialog.currentList(), QStringLiteral("Μεταβολή"));
            click(d, "MOVEUP");
            click(d, "MOVEUP");
            EXPECT_EQ(captionsOf(dialog.currentList()).mid(0, 3),
                      (QStringList{"Μεταβολή", "Νέο", "Εκτύπωση"}));
            click(d, "CLOSE");
            return d.result();
        });
        w.toolbar().CONFIGURE();
        const QStringList shown = dumpToolbar(w.toolbar());
        EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("Μεταβολή |")));
        EXPECT_TRUE(shown.at(1).startsWith(QStringLiteral("Νέο |")));
        EXPECT_TRUE(shown.at(2).startsWith(QStringLiteral("Εκτύπωση |")));
        EXPECT_TRUE(shown.filter(QStringLiteral("DELETEBUTTON")).isEmpty());
    }
    // "Reopening the program": a new window of the class shows the arrangement.
    {
        CustomizableFindWindow w;
        const QStringList shown = dumpToolbar(w.toolbar());
        ASSERT_GE(shown.size(), 3);
        EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("Μεταβολή |")));
        EXPECT_TRUE(shown.filter(QStringLiteral("DELETEBUTTON")).isEmpty());
        EXPECT_TRUE(w.toolbar().savedArrangement().has_value());

        expectModal([](QDialog& d) {
            click(d, "RESET");
            click(d, "CLOSE");
            return d.result();
        });
        w.toolbar().CONFIGURE();
        // The open toolbar goes back to its defaults at once, and the saved value is removed, not
        // rewritten with the default ids. The third window below confirms that nothing was left to
        // load.
        EXPECT_EQ(w.toolbar().OCONFIG()->DEFINITION(), defaults);
        EXPECT_FALSE(w.toolbar().savedArrangement().has_value());
    }
    CustomizableFindWindow again;
    EXPECT_EQ(again.toolbar().OCONFIG()->DEFINITION(), defaults);
}

TEST(ToolbarCustomize, UnknownSavedButtonsAreIgnoredAndTheLayoutResetClearsTheArrangement) {
    QString key;
    {
        CustomizableFindWindow w;
        key = w.toolbar().registryKey();
    }
    REGISTRYLOCALMACHINE registry;
    registry.WRITESTRING(key, QStringLiteral("ToolBarButtons"), QStringLiteral("7,999,x,0,6"));
    {
        CustomizableFindWindow w;
        // Of 7,999,x,0,6 the unknown number 999 and the non-number x are dropped, and the rest
        // keep their order. A plain conversion would turn x into 0, so the single 0 in the result
        // shows that x was skipped and the stored 0 was kept.
        EXPECT_EQ(w.toolbar().OCONFIG()->DEFINITION(), (QVector<int>{7, 0, 6}));
    }
    EXPECT_TRUE(VELTOTOOLBARBASE::DELETESAVEDLAYOUTS());
    CustomizableFindWindow w;
    EXPECT_EQ(w.toolbar().OCONFIG()->DEFINITION(), w.toolbar().OCONFIG()->DEFAULT());
}

TEST(ToolbarCustomize, DoubleClickOnTheBandOpensTheDialog) {
    CustomizableFindWindow w;
    w.window.show();
    bool shown = false;
    expectModal([&shown](QDialog& d) {
        shown = qobject_cast<ToolbarCustomizeDialog*>(&d) != nullptr;
        return int(QDialog::Rejected);
    });
    QToolBar* bar = w.toolbar().toolBar();
    // The point lies 3 pixels inside the right edge at half height, so the click is meant for the
    // band itself and not for a button. The dialog may open only once events are processed, so the
    // flag is polled.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
    QTRY_VERIFY(shown);
}

// A drop-down registered with a menu: the arrow opens that menu under the
// button and the chosen item runs its command on the window.
TEST(ToolbarDropDown, MenuAndCommandDropDowns) {
    CustomizableFindWindow w;
    w.window.show();
    VELTOTOOLBARBASE& toolbar = w.toolbar();
    auto* dropDown = new VELTOMENU(); // no owner: choices go to the toolbar's window
    dropDown->setParent(&w.window);
    auto* items = new VELTOMENU();
    items->ADDITEM(QStringLiteral("Μεταβολή Εγγραφής"), QStringLiteral("EDITBUTTON"));
    // The button shows the submenu items, not the dropDown that wraps it, so the caption Dummy
    // plays no part in the checks below.
    dropDown->ADDMENU(QStringLiteral("Dummy"), items);
    toolbar.SETDROPDOWN(QStringLiteral("NEWBUTTON"), dropDown);

    const int newId = w.menu->GETITEMID(QStringLiteral("NEWBUTTON"));
    auto* button =
        qobject_cast<QToolButton*>(toolbar.toolBar()->widgetForAction(toolbar.buttonAction(newId)));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    ASSERT_EQ(button->menu(), items->QMENU());
    items->QMENU()->actions().first()->trigger();
    EXPECT_EQ(w.window.ran, QStringList{"EDITBUTTON"});
    // The main part stays the button's own command.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    EXPECT_EQ(w.window.ran, (QStringList{"EDITBUTTON", "NEWBUTTON"}));

    // A rebuild (text to the right) keeps the drop-down.
    toolbar.TEXTRIGHTICONSCOMMAND();
    // The rebuild may replace the button widgets, so the pointer is looked up again before it is
    // used.
    button =
        qobject_cast<QToolButton*>(toolbar.toolBar()->widgetForAction(toolbar.buttonAction(newId)));
    EXPECT_EQ(button->menu(), items->QMENU());

    // An event name as target: the arrow sends that command.
    w.window.ran.clear();
    toolbar.SETDROPDOWN(newId, QStringLiteral("EDITBUTTON"));
    ASSERT_NE(button->menu(), nullptr);
    // showMenu returns only after the popup has closed, and the command may arrive later through
    // the event loop, so the list is polled. The button is still the one fetched after the
    // rebuild, so setting a drop-down must not recreate it.
    button->showMenu();
    QTRY_COMPARE(w.window.ran, QStringList{"EDITBUTTON"});

    toolbar.CLEARDROPDOWN(QStringLiteral("NEWBUTTON"));
    EXPECT_EQ(button->menu(), nullptr);
    EXPECT_NE(button->popupMode(), QToolButton::MenuButtonPopup);
}

TEST(ToolbarDropDown, CommandTableThenDropDownMenusThenThePopup) {
    CustomizableFindWindow w;
    VELTOTOOLBARBASE& toolbar = w.toolbar();
    toolbar.ADDCOMMAND(42, QStringLiteral("NEWBUTTON"));
    toolbar.ADDCOMMAND(42, QStringLiteral("EDITBUTTON")); // the later one wins
    EXPECT_TRUE(toolbar.COMMANDEVENT(42, &w.window));
    EXPECT_EQ(w.window.ran, QStringList{"EDITBUTTON"});

    auto* dropDown = new VELTOMENU();
    dropDown->setParent(&w.window);
    const int id = dropDown->ADDITEM(QStringLiteral("x"), QStringLiteral("NEWBUTTON"));
    toolbar.SETDROPDOWN(QStringLiteral("EDITBUTTON"), dropDown);
    EXPECT_TRUE(toolbar.COMMANDEVENT(id, &w.window));
    EXPECT_EQ(w.window.ran.last(), QStringLiteral("NEWBUTTON"));

    // This id belongs to a registered menu, yet an item with this event name gives no command to
    // send, so the answer is the same as for the unknown id 987654. The final size of 2 counts the
    // two earlier commands and shows that neither call ran anything.
    const int generated = dropDown->ADDITEM(QStringLiteral("y"), QStringLiteral("__SEGENERATED__"));
    EXPECT_FALSE(toolbar.COMMANDEVENT(generated, &w.window));
    EXPECT_FALSE(toolbar.COMMANDEVENT(987654, &w.window));
    EXPECT_EQ(w.window.ran.size(), 2);
}

TEST(ToolbarContextMenu, RightClickShowsTheGreekSettingsItems) {
    CustomizableFindWindow w;
    w.window.show();
    QToolBar* bar = w.toolbar().toolBar();
    QMenu* popup = w.toolbar().OCONTEXT()->submenus().first()->QMENU();
    // Emitting the signal stands in for a right click at that point. The slot has to open the
    // popup without blocking, because the visibility check runs only after it returns.
    Q_EMIT bar->customContextMenuRequested(QPoint(2, 2));
    QTRY_VERIFY(popup->isVisible());
    QStringList captions;
    for (QAction* a : popup->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Εμφάνιση Κειμένου", "Κείμενο Δεξιά Από Τα Εικονίδια"}));
    popup->close();
}

// The appointment toolbar, built directly (no window of this edition has it).
TEST(AgendaToolbar, ButtonsGroupsAndCommands) {
    VELTOFINDWINDOW window;
    // This menu takes a toolbar that is built separately: constructing the agenda toolbar with it
    // makes that toolbar the menu's TOOLBAR(), as the check below confirms.
    auto* menu = new CUSTOMSTANDARDMENU(&window, false);
    menu->setParent(&window);
    VELTOTOOLBARAJENDA toolbar(&window, menu);
    EXPECT_EQ(menu->TOOLBAR(), &toolbar);
    const QStringList shown = dumpToolbar(toolbar);
    ASSERT_EQ(shown.size(), 19);
    EXPECT_EQ(shown.at(0), QStringLiteral("Νέο | Νέο | NEWBUTTON | icon"));
    EXPECT_EQ(shown.at(4), QStringLiteral("Εταιρία (F10) | Εμφάνιση Καρτέλας Εταιρίας |  | icon"));
    EXPECT_TRUE(
        shown.at(5).startsWith(QStringLiteral("Εκτύπωση | Εκτύπωση | PRINTBUTTON | beside")));
    EXPECT_EQ(shown.at(11), QStringLiteral("Λίστα | Λίστα Ραντεβού |  | beside"));
    EXPECT_EQ(shown.at(13), QStringLiteral("Ξεχασμένα | Ξεχασμένα |  | beside"));
    EXPECT_EQ(shown.at(18), QStringLiteral("Min | Minimize Window | MINIMIZEBUTTON | beside"));
    EXPECT_EQ(shown.count(QStringLiteral("-")), 6);
    // The record card of the edition names the customer button.
    const int edition = AppSettings.applicationId;
    for (const auto& [id, text] : {std::pair{1, "Επαφή (F10) | Εμφάνιση Καρτέλας Επαφής"},
                                   std::pair{13, "Πελάτης (F10) | Εμφάνιση Καρτέλας Πελάτη"},
                                   std::pair{7, "Ασθενής (F10) | Εμφάνιση Καρτέλας Ασθενούς"},
                                   std::pair{14, "Εταιρία (F10) | Εμφάνιση Καρτέλας Εταιρίας"}}) {
        // The id is set before the window, menu and toolbar of this round are built. With 13,
        // entry 4 of the dump then begins with Πελάτης (F10).
        AppSettings.applicationId = id;
        VELTOFINDWINDOW other;
        auto* otherMenu = new CUSTOMSTANDARDMENU(&other, false);
        otherMenu->setParent(&other);
        VELTOTOOLBARAJENDA edition(&other, otherMenu);
        EXPECT_TRUE(dumpToolbar(edition).at(4).startsWith(QString::fromUtf8(text))) << id;
    }
    AppSettings.applicationId = edition;
    // Buttons whose command the menu holds run it on the window.
    toolbar.buttonAction(menu->GETITEMID(QStringLiteral("EDITBUTTON")))->trigger();
    EXPECT_EQ(window.ran, QStringList{"EDITBUTTON"});
}

// Bands: a menu-bar band beside the toolbar; the layout value read and
// applied (order, rows, hidden), unknown band ids passed over.
TEST(ToolbarBands, MenuBarBandAndLayoutValue) {
    CustomizableFindWindow w;
    w.window.resize(900, 300);
    w.window.show();
    QToolBar* menuBand = w.toolbar().ADDMENUBAR(w.menu);
    ASSERT_NE(menuBand, nullptr);
    auto* bar = menuBand->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 6);
    EXPECT_EQ(bar->actions().at(2)->text(), QStringLiteral("&Επεξεργασία"));
    // A choice in the band's menus runs on the window.
    w.menu->ITEMACTION(QStringLiteral("NEWBUTTON"))->trigger();
    EXPECT_EQ(w.window.ran, QStringList{"NEWBUTTON"});
    QToolBar* band = w.toolbar().toolBar();
    QTRY_VERIFY(band->isVisible() && menuBand->isVisible());
    QTRY_VERIFY(menuBand->x() > band->x() || menuBand->y() > band->y());
    const int toolbarId = VELTOTOOLBARBASE::bandId(band);
    const int menuId = VELTOTOOLBARBASE::bandId(menuBand);
    ASSERT_NE(toolbarId, menuId);
    QVector<int> layout = VELTOTOOLBARBASE::LAYOUT(&w.window);
    // The layout is a flat list of three numbers per band, starting with the band id, so two bands
    // give 6 numbers with the ids at 0 and 3.
    ASSERT_EQ(layout.size(), 6);
    EXPECT_EQ(layout.at(0), toolbarId);
    EXPECT_EQ(layout.at(3), menuId);

    // The menu bar first, the toolbar on a row of its own; an unknown id and a
    // trailing partial triple are ignored.
    VELTOTOOLBARBASE::SETLAYOUT(&w.window, {999, 10, 0, menuId, 100, 0, toolbarId, 100, 1, 5});
    // Of the ten numbers passed, 999, 10, 0 is dropped as a whole triple and the final 5 as a
    // remainder. The two triples left put the menu band first.
    QTRY_VERIFY(band->isVisible());
    QTRY_VERIFY(band->y() > menuBand->y());
    layout = VELTOTOOLBARBASE::LAYOUT(&w.window);
    ASSERT_EQ(layout.size(), 6);
    EXPECT_EQ(layout.at(0), menuId);
    EXPECT_EQ(layout.at(3), toolbarId);
    // Index 5 is the third number of the toolbar's triple. Its lowest bit marks a band that starts
    // a new row, and the mask lets other bits be set as well.
    EXPECT_EQ(layout.at(5) & 0x1, 0x1);

    VELTOTOOLBARBASE::SETLAYOUT(&w.window, {menuId, 100, 0x8});
    EXPECT_FALSE(menuBand->isVisible());
    // Bit 0x8 hid the menu band, but it still counts in the layout, and so does the toolbar, which
    // the value just applied did not name.
    EXPECT_EQ(VELTOTOOLBARBASE::LAYOUT(&w.window).size(), 6);
}

TEST(ToolbarBands, RebarWindowOffersCommandsToItsToolbar) {
    SETOPAPPWINDOW window;
    EXPECT_FALSE(window.PREMENUCOMMAND(5)); // no toolbar: the window handles it
    auto* menu = new CUSTOMSTANDARDMENU(&window, false);
    menu->setParent(&window);
    VELTOTOOLBARFIND toolbar(&window, menu);
    window.setTOOLBAR(&toolbar);
    EXPECT_EQ(window.OMENUBAR(), nullptr);
    toolbar.ADDCOMMAND(77, QStringLiteral("CLOSEALLCHILDREN"));
    EXPECT_TRUE(window.PREMENUCOMMAND(77));  // found and sent
    EXPECT_FALSE(window.PREMENUCOMMAND(78)); // unknown: left to the window
    toolbar.ADDMENUBAR(menu);
    // The menu bar band comes only with ADDMENUBAR, so OMENUBAR() was still null when just the
    // toolbar had been set.
    EXPECT_NE(window.OMENUBAR(), nullptr);
}
