// The base window and dialog: placement in the work area, geometry kept per
// class, modal use, the close box, tab pages by rows, and the small windows.
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <algorithm>

#include "common/Typing.h"
#include "framework/ReadOnlyEdits.h"
#include "menus/menu/VeltoMenu.h"
#include "framework/VeltoDialog.h"
#include "framework/VeltoWindow.h"
#include "framework/WaitAnimation.h"
#include "framework/WaitWindow.h"
#include "framework/WindowPlacement.h"
#include "gui/CloseBox.h"
#include "gui/WindowGeometry.h"

namespace {

// The class name matters: the geometry test looks the kept entry up as "DWGEOMETRYFIXTURE".
// Q_OBJECT gives the class a meta-object name of its own instead of the base's, so a rename here
// must be repeated in that string.
class DWGEOMETRYFIXTURE : public VELTOWINDOW {
    Q_OBJECT
public:
    DWGEOMETRYFIXTURE() { LSAVEPOSITIONANDDIMENSION = true; }
};

// The window may touch the lower edge but not pass it: 100 + 700 = 800 fits a shell 800 high, 100
// + 701 = 801 does not.
TEST(WindowPlacementFunctions, TopInShellAndPercentSizes) {
    EXPECT_TRUE(VELTOISWINDOWTOPINSHELL(100, 700, 800));
    EXPECT_FALSE(VELTOISWINDOWTOPINSHELL(100, 701, 800));
    struct Case {
        QSize current;
        QRect expected;
    };
    // 93% of 1000 is 930 and 75% of 800 is 600; half of what is left, 70 and 200, gives the corner
    // 35, 100. Width and height are decided apart: 1001 by 300 keeps its width but grows to 600
    // high. Its left edge is half of -1 and must come out as -1, so the halving rounds down and
    // not towards zero.
    for (const Case& c :
         {Case{{500, 300}, {35, 100, 930, 600}},
          // larger than the shares: kept, still centred, starting before the area
          Case{{1200, 900}, {-100, -50, 1200, 900}}, Case{{1001, 300}, {-1, 100, 1001, 600}}})
        EXPECT_EQ(percentWindowGeometry({1000, 800}, c.current, 93, 75), c.expected)
            << c.current.width();
}

TEST(WindowPlacementFunctions, InsideTheShellMaximizeAndMinimize) {
    QMainWindow shell;
    auto* area = new QMdiArea;
    shell.setCentralWidget(area);
    shell.resize(1280, 1024);
    shell.show();
    auto* window = new VELTOWINDOW;
    area->addSubWindow(window);
    window->resize(400, 300);
    // Notes 400 by 300 as the designed size, which MINIMIZEBUTTON brings back further down. It has
    // to follow the resize, or another size would be noted.
    window->GETORIGINALWINDOWMETRICS();
    window->show();
    window->move(10, 10);
    EXPECT_TRUE(VELTOISWINDOWINSHELL(window));
    EXPECT_FALSE(window->ISWINDOWMISPLACED());
    const QSize room = area->viewport()->size();
    // Each point puts one edge a single pixel outside: left, bottom, top. For the bottom, a window
    // 300 high at room height - 299 ends at room height + 1.
    for (const QPoint& outside :
         {QPoint(-1, 10), QPoint(10, room.height() - 299), QPoint(10, -1)}) {
        window->move(outside);
        EXPECT_FALSE(VELTOISWINDOWINSHELL(window)) << outside.x() << "," << outside.y();
    }
    // Still at the last point of the loop, 10, -1.
    EXPECT_TRUE(window->ISWINDOWMISPLACED());

    window->MAXIMIZEBUTTON();
    EXPECT_EQ(window->geometry(), QRect(QPoint(0, 0), room));
    // MAXIMIZEBUTTON fills the work area by setting an ordinary geometry, so Qt's own maximised
    // state stays off and the window keeps its frame.
    EXPECT_FALSE(window->isMaximized());
    window->MINIMIZEBUTTON(); // back to the designed size, top-left corner kept
    EXPECT_EQ(window->geometry(), QRect(0, 0, 400, 300));

    DISABLEMAXIMIZE(window);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

TEST(BaseWindowGeometry, KeptPerClassOnlyWhenClosedInsideAMaximizedShell) {
    QMainWindow shell;
    auto* area = new QMdiArea;
    shell.setCentralWidget(area);
    shell.showMaximized();
    // Each opening starts from the same size and place, and SHOW comes last because it puts a kept
    // geometry over them. A window that opens at 20, 30 therefore found nothing kept.
    const auto open = [&] {
        auto* window = new DWGEOMETRYFIXTURE;
        area->addSubWindow(window);
        window->resize(400, 300);
        window->GETORIGINALWINDOWMETRICS();
        window->move(20, 30);
        window->SHOW();
        return window;
    };
    DWGEOMETRYFIXTURE* first = open();
    EXPECT_TRUE(ISWINDOWINREGISTRY(QStringLiteral("DWGEOMETRYFIXTURE")));
    // The designed size is also the smallest the user can drag the window to.
    EXPECT_EQ(first->minimumSize(), QSize(400, 300));
    const QSize room = area->viewport()->size();
    const QRect kept(5, 6, room.width() - 10, room.height() - 10);
    // Guards the test itself: if the chosen size equalled the one the window opened with, the
    // second opening could match it in size with nothing kept.
    ASSERT_NE(kept.size(), first->size());
    first->setGeometry(kept);
    first->close();

    DWGEOMETRYFIXTURE* second = open();
    EXPECT_EQ(second->geometry(), kept);
    // Closed while the shell is not maximized: nothing is kept.
    shell.showNormal();
    // Differs from the kept rectangle in position (5, 5 against 5, 6) and in size, so the third
    // opening shows which of the two was stored.
    second->setGeometry(5, 5, 450, 320);
    second->close();
    shell.showMaximized();
    DWGEOMETRYFIXTURE* third = open();
    EXPECT_EQ(third->geometry(), kept);
    third->close();
}

// One sub-window is disabled beforehand on purpose. Turning modal use off must enable only what
// turning it on had disabled; enabling all siblings would wake this one as well.
TEST(BaseWindowModal, ModalUseDisablesOnlyTheWindowsItFoundEnabled) {
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    auto* enabled = area.addSubWindow(new QWidget);
    auto* disabled = area.addSubWindow(new QWidget);
    enabled->show();
    disabled->show();
    disabled->setEnabled(false);

    auto* window = new VELTOWINDOW;
    area.addSubWindow(window);
    window->SETMODALPROPERTIES(true);
    EXPECT_FALSE(enabled->isEnabled());
    EXPECT_TRUE(window->isEnabled());
    window->SETMODALPROPERTIES(false);
    EXPECT_TRUE(enabled->isEnabled());
    EXPECT_FALSE(disabled->isEnabled()); // left as it was found

    // Shown modally the window stays in SHOW until it is gone.
    window->LOPENASMODAL = true;
    bool siblingDisabledMeanwhile = false;
    // Queued before SHOW because SHOW does not return while the window is open. The timer fires
    // inside its event loop, looks at the sibling and closes the window; without that close the
    // test would wait for ever.
    QTimer::singleShot(0, window, [&] {
        siblingDisabledMeanwhile = !enabled->isEnabled();
        window->close();
    });
    // After this call the window may be gone, so only the two siblings are looked at.
    window->SHOW();
    EXPECT_TRUE(siblingDisabledMeanwhile);
    EXPECT_TRUE(enabled->isEnabled());
    EXPECT_FALSE(disabled->isEnabled());
}

TEST(DialogBase, ACloseBoxSwitchedOffHoldsAgainstEscapeAndTheFrame) {
    VELTODIALOG dialog;
    dialog.show();
    // The native window must exist before windowHandle() is used below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ENABLECLOSEBOX(&dialog, false);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // Escape arrives as a key press, the frame's request as a close event, so both ways out are
    // tried while the box is off.
    dialog.windowHandle()->close(); // as the frame or the window manager asks
    EXPECT_TRUE(dialog.isVisible());
    ENABLECLOSEBOX(&dialog, true);
    // The same key now closes the dialog, which also proves that the earlier key press did reach
    // it and was held back.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.windowIcon().isNull()); // no application icon unless asked
}

TEST(TabPagesByRows, LazyPagesAreMadeWhenSelectedAndDroppedWhenLeft) {
    VELTOWINDOW window;
    QStringList made;
    // The last function of a row adds the tab's name to the list, so the list logs every building
    // of a page in order, repeats included. It captures the name by copy because the row outlives
    // this call, whose parameter is only a reference.
    const auto row = [&](const QString& name, bool atOpen, bool recreate) {
        return VELTOWINDOW::TabInfoRow{name,
                                       {name},
                                       atOpen,
                                       [](QWidget* parent) { return new QWidget(parent); },
                                       [&made, name](QWidget*) { made << name; },
                                       recreate};
    };
    window.ATABINFO = {row("A", true, false), row("B", false, false), row("C", false, false),
                       row("D", true, true)};
    // Reads the rows, so they must be filled in first. It builds the pages marked for opening, A
    // and D, and leaves the first tab selected.
    window.TABACTIVATE();
    VeltoTabWidget* tabs = window.tabs();
    EXPECT_EQ(made, (QStringList{"A", "D"}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(tabs->builtPage(1));
    // Selecting tab 1 builds B. Going to 2 drops B and builds C, back to 1 builds B afresh, then 3
    // builds D a second time although it was made at opening. Returning to 0 drops D and builds
    // nothing, since A was kept. The log therefore reads A, D, B, C, B, D.
    tabs->selectTab(1);
    tabs->selectTab(2);
    EXPECT_FALSE(tabs->builtPage(1)); // B left: dropped
    EXPECT_TRUE(tabs->builtPage(2));
    tabs->selectTab(1);
    tabs->selectTab(3);
    tabs->selectTab(0);
    EXPECT_FALSE(tabs->builtPage(3)); // D is recreated like a lazy page
    EXPECT_TRUE(tabs->builtPage(0));  // A stays
    EXPECT_EQ(made, (QStringList{"A", "D", "B", "C", "B", "D"}));
}

// No item is triggered here: highlighting alone sets the name, and a highlight in a sub-menu
// reaches the same window field as one in the main menu.
TEST(SmallWindows, TheItemHighlightedInTheWindowsMenuIsRemembered) {
    VELTOWINDOW window;
    auto* menu = new VELTOMENU(&window);
    const int first = menu->ADDITEM(QStringLiteral("Πρώτο"), QStringLiteral("FIRSTITEM"));
    auto* sub = new VELTOMENU(&window);
    const int second = sub->ADDITEM(QStringLiteral("Δεύτερο"), QStringLiteral("SECONDITEM"));
    menu->ADDMENU(QStringLiteral("Υπομενού"), sub);
    window.setMENU(menu);

    menu->QMENU()->popup(QPoint(0, 0));
    menu->QMENU()->setActiveAction(menu->ITEMACTION(first));
    EXPECT_EQ(window.SMENUITEMSELECTED, QStringLiteral("FIRSTITEM"));
    sub->QMENU()->popup(QPoint(0, 0));
    sub->QMENU()->setActiveAction(sub->ITEMACTION(second));
    EXPECT_EQ(window.SMENUITEMSELECTED, QStringLiteral("SECONDITEM")) << "a later choice overwrites it";
    // Closed by hand, so that no open popup is left to catch the input of later tests.
    menu->QMENU()->hide();
    sub->QMENU()->hide();
}

// The call sets 8 points on every control but must leave the weight to each: the label goes from
// 14 bold to 8 bold, the edit stays light.
TEST(SmallWindows, TheMultilingualFontKeepsBoldControlsBold) {
    VELTOWINDOW window;
    auto* title = new QLabel(QStringLiteral("Τίτλος"), window.widget());
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(14);
    title->setFont(big);
    auto* edit = new QLineEdit(window.widget());
    window.SETMULTILINGUALFONT();
    EXPECT_EQ(title->font().pointSize(), 8);
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(edit->font().pointSize(), 8);
    EXPECT_FALSE(edit->font().bold());
}

TEST(SmallWindows, ReadOnlyEditsTitlesAndTheWaitWindow) {
    QWidget form;
    auto* readOnly = new READONLYSLE(&form);
    readOnly->setText(QStringLiteral("12"));
    EXPECT_EQ(readOnly->text(), QStringLiteral("12")); // the program still sets it
    EXPECT_EQ(readOnly->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(readOnly->isEnabled());
    EXPECT_FALSE(readOnly->hasFrame());
    // The edit is disabled, so Qt paints it from the Disabled colour group; a colour set only for
    // the active group would not show.
    EXPECT_EQ(readOnly->palette().color(QPalette::Disabled, QPalette::Text), QColor(0, 0, 128));
    VELTOFIXEDTEXTTITLERED title(QStringLiteral("Τίτλος"));
    EXPECT_EQ(title.palette().color(QPalette::Window), QColor(240, 0, 0));
    EXPECT_EQ(title.palette().color(QPalette::WindowText), QColor(Qt::white));

    // The kind is matched without regard to case, an empty kind falls back to the search film, and
    // a kind without a film gives an empty name.
    for (const auto& [kind, file] : {std::pair{"copy", "FILECOPY.AVI"},
                                     {"Copy", "FILECOPY.AVI"},
                                     {"search", "SEARCH.AVI"},
                                     {"", "SEARCH.AVI"},
                                     {"print", ""}})
        EXPECT_EQ(WAITWINDOW::animationFileName(QString::fromLatin1(kind)),
                  QString::fromLatin1(file))
            << kind;
    WAITWINDOW wait(nullptr, QStringLiteral("COPY"));
    EXPECT_EQ(wait.windowTitle(), QStringLiteral("Αναμονή"));
    ASSERT_TRUE(wait.animation());
    EXPECT_EQ(wait.animation()->kind(), WaitAnimation::Kind::Copy);
    wait.show();
    const int shown = wait.animation()->frame();
    // Polls while events are processed, which lets the animation move on; a plain comparison right
    // after show() could still see the first frame.
    QTRY_VERIFY(wait.animation()->frame() != shown); // it plays
    // A kind without a film gives a window without an animation object, so callers have to check
    // the pointer.
    EXPECT_FALSE(WAITWINDOW(nullptr, QStringLiteral("print")).animation());
    EXPECT_EQ(wait.messageText(), QStringLiteral("Παρακαλώ, Περιμένετε..."));
    wait.SETMESSAGETEXT(QStringLiteral("Αντιγραφή"));
    EXPECT_EQ(wait.messageText(), QStringLiteral("Αντιγραφή"));
}

} // namespace

namespace {

// A work area in a maximised shell, as the program has it.
struct WorkAreaShell {
    // The shell starts at 1280 by 1024 and is not maximised. A test that relies on geometry being
    // kept has to maximise it first, as windows closed in an unmaximised shell store nothing.
    WorkAreaShell()
    {
        window.setCentralWidget(area);
        window.resize(1280, 1024);
        window.show();
    }
    QMainWindow window;
    // Initialised before the constructor body runs, so it can be handed to setCentralWidget there.
    // From then on the main window owns it and deletes it.
    QMdiArea* area = new QMdiArea;
};

} // namespace

// A window that keeps its geometry and asks for the usual share at its first opening.
class DWPERCENTFIXTURE : public VELTOWINDOW {
    Q_OBJECT
public:
    // Passing false gives a window that asks for the share but does not keep its geometry, one of
    // the two cases that must open at the designed size.
    explicit DWPERCENTFIXTURE(bool keeps = true) {
        LSAVEPOSITIONANDDIMENSION = keeps;
        SETPERCENTDIMENSIONSDEFAULT();
        resize(400, 300); // the designed size
    }
};

TEST(WindowPlacementTest, OnlyAWindowThatAsksOpensAtAShareOfTheAreaAndOnlyTheFirstTime)
{
    WorkAreaShell shell;
    shell.window.showMaximized();
    // Lets the maximising take effect before the viewport is measured; the expected share is
    // computed from that size.
    QApplication::processEvents();
    const QSize room = shell.area->viewport()->size();
    // The default request stands for 93 and 75 percent, which is why the same numbers appear here.
    const QRect share = percentWindowGeometry(room, QSize(400, 300), 93, 75);

    auto* first = new DWPERCENTFIXTURE;
    showDataWindow(first, shell.area);
    EXPECT_EQ(first->geometry(), share) << "the first opening of the class";
    EXPECT_EQ(first->minimumSize(), QSize(400, 300)) << "as small as designed";
    const QRect moved(10, 12, 500, 350);
    first->setGeometry(moved);
    first->close();
    QApplication::processEvents();
    auto* second = new DWPERCENTFIXTURE;
    showDataWindow(second, shell.area);
    EXPECT_EQ(second->geometry(), moved) << "later openings: where it was left";
    second->close();

    // Asking without keeping the geometry, or not asking: the designed size, centred.
    for (VELTOWINDOW* window : {static_cast<VELTOWINDOW*>(new DWPERCENTFIXTURE(false)), new VELTOWINDOW}) {
        // The plain window has no designed size from a constructor, so both get 400 by 300 here.
        window->resize(400, 300);
        showDataWindow(window, shell.area);
        EXPECT_EQ(window->size(), QSize(400, 300)) << window->metaObject()->className();
        // An even width has no middle pixel. In a room 1000 wide a 400 wide window starts at 300,
        // and QRect gives its centre as 499 against 500, hence the tolerance of one.
        EXPECT_LE(qAbs(window->geometry().center().x() - room.width() / 2), 1);
        window->close();
        QApplication::processEvents();
    }

    VELTOWINDOW request;
    request.SETPERCENTDIMENSIONS(80, 60);
    EXPECT_TRUE(request.LWINDOWPERCENTACTIVE);
    // A zero in either direction cancels the whole request: neither the 75 given with it nor the
    // earlier 80 and 60 survive.
    request.SETPERCENTDIMENSIONS(0, 75);
    EXPECT_FALSE(request.LWINDOWPERCENTACTIVE);
    EXPECT_EQ(request.NWINDOWPERCENTWIDTH, 0);
    EXPECT_EQ(request.NWINDOWPERCENTHEIGHT, 0);
}

// A record-like window that tells who changed its record last.
class DWLASTUPDATEFIXTURE : public VELTOWINDOW {
    Q_OBJECT
public:
    // The test never calls this itself; it runs on the way through opening. Filling in the field
    // names is enough to make the information non-empty, and that enables the menu item.
    void PREPARELASTUPDATEINFOARRAY() override {
        ALASTUPDATEINFORMATION.userField = QStringLiteral("AUserId");
        ALASTUPDATEINFORMATION.dateField = QStringLiteral("ALastDate");
    }
};

TEST(WindowPlacementTest, AWindowHasNoMaximizeBoxAndItsLastUpdateItemOnlyWithSomethingToShow)
{
    WorkAreaShell shell;
    // The items sit in the Edit sub-menu, yet the tests ask the outer menu for them by name, so
    // ITEMACTION has to search the sub-menus too.
    const auto open = [&](VELTOWINDOW* window) {
        auto* menu = new VELTOMENU(window);
        auto* edit = new VELTOMENU(window);
        edit->ADDITEM(QStringLiteral("Τελευταία Ενημέρωση"), QStringLiteral("SHOWLASTUPDATEINFO"));
        edit->ADDITEM(QStringLiteral("Max"), QStringLiteral("MAXIMIZEBUTTON"));
        menu->ADDMENU(QStringLiteral("Επεξεργασία"), edit);
        window->setMENU(menu);
        showDataWindow(window, shell.area);
        return menu;
    };
    auto* plain = new VELTOWINDOW;
    VELTOMENU* plainMenu = open(plain);
    EXPECT_FALSE(plainMenu->ITEMACTION(QStringLiteral("SHOWLASTUPDATEINFO"))->isEnabled());
    // The menu command stays available although the frame has no maximise box; the two are
    // separate.
    EXPECT_TRUE(plainMenu->ITEMACTION(QStringLiteral("MAXIMIZEBUTTON"))->isEnabled());
    EXPECT_FALSE(plain->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(plain->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    const QList<QAction*> frameMenu = plain->systemMenu()->actions();
    // The mnemonic mark is removed first because it may stand inside the word, and the first
    // letter is left out so that either case matches.
    EXPECT_TRUE(std::none_of(frameMenu.cbegin(), frameMenu.cend(), [](QAction* a) {
        return a->isVisible() && a->text().remove(QLatin1Char('&')).contains(QLatin1String("aximize"));
    })) << "the frame offers no maximize";

    auto* telling = new DWLASTUPDATEFIXTURE;
    VELTOMENU* tellingMenu = open(telling);
    EXPECT_FALSE(telling->ALASTUPDATEINFORMATION.isEmpty());
    EXPECT_TRUE(tellingMenu->ITEMACTION(QStringLiteral("SHOWLASTUPDATEINFO"))->isEnabled());
}

// By default QMdiArea passes the maximised state of its active window on to the next one it
// activates. This test holds that neither the list underneath nor a window opened afterwards
// inherits it.
TEST(WindowPlacementTest, AMaximisedWindowClosedAndOpenedAgainHasItsFrame)
{
    WorkAreaShell shell;
    auto* list = new VELTOWINDOW;
    showDataWindow(list, shell.area);
    auto* first = new VELTOWINDOW;
    // The second argument may be another window instead of the work area; the new one still opens
    // in the same area.
    showDataWindow(first, list);
    first->showMaximized();
    first->close();
    QApplication::processEvents();
    EXPECT_FALSE(list->isMaximized()) << "the list stays as it was";

    auto* again = new VELTOWINDOW;
    showDataWindow(again, list);
    QApplication::processEvents();
    EXPECT_FALSE(again->isMaximized());
    const QSize room = shell.area->viewport()->size();
    EXPECT_LT(again->width(), room.width() * 93 / 100) << "its designed size, no share of the area";
    EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(again->geometry()));
}

// The Edit menu's Κοπή, Αντιγραφή and Επικόλληση work on the window's edit
// that has the focus, one line or many.
TEST(WindowPlacementTest, TheEditMenusClipboardItemsWorkOnTheFocusedEdit)
{
    WorkAreaShell shell;
    auto* window = new VELTOWINDOW;
    window->declareControls({{QStringLiteral("LINE"), ControlKind::Text, {QStringLiteral("Γραμμή")}},
                             {QStringLiteral("MEMO"), ControlKind::Memo, {QStringLiteral("Σχόλια")}}});
    auto* menu = new VELTOMENU(window);
    auto* edit = new VELTOMENU(window);
    for (const char* item : {"CUT", "COPY", "PASTE"})
        edit->ADDITEM(QString::fromLatin1(item), QString::fromLatin1(item));
    menu->ADDMENU(QStringLiteral("Επεξεργασία"), edit);
    window->setMENU(menu);
    showDataWindow(window, shell.area);
    // Qt gives keyboard focus only inside the active window, and the menu commands look for the
    // focused edit.
    QApplication::setActiveWindow(&shell.window);
    const auto choose = [&](const char* item) { menu->ITEMACTION(QString::fromLatin1(item))->trigger(); };
    for (const char* name : {"LINE", "MEMO"}) {
        SCOPED_TRACE(name);
        QWidget* control = window->control(QString::fromLatin1(name));
        ASSERT_TRUE(control);
        // Exactly one of the two casts succeeds; the lambdas below use whichever is set, so the
        // same steps serve both kinds of edit.
        auto* line = qobject_cast<QLineEdit*>(control);
        auto* memo = qobject_cast<QPlainTextEdit*>(control);
        ASSERT_TRUE(line || memo) << control->metaObject()->className();
        const auto text = [&] { return line ? line->text() : memo->toPlainText(); };
        const auto selectAll = [&] { line ? line->selectAll() : memo->selectAll(); };
        control->setFocus();
        testenv::typeText(control, QStringLiteral("ΠΑΠΑΣ"));
        selectAll();
        // Cut empties the edit and fills the clipboard. The first paste leaves the cursor behind
        // the pasted text and the clipboard as it was, so the second appends the same word again.
        choose("CUT");
        EXPECT_EQ(text(), QString());
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ΠΑΠΑΣ"));
        choose("PASTE");
        choose("PASTE");
        EXPECT_EQ(text(), QStringLiteral("ΠΑΠΑΣΠΑΠΑΣ"));
        // Emptied so that what is read after COPY can only have come from COPY.
        QApplication::clipboard()->clear();
        selectAll();
        choose("COPY");
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ΠΑΠΑΣΠΑΠΑΣ"));
        EXPECT_EQ(text(), QStringLiteral("ΠΑΠΑΣΠΑΠΑΣ"));
    }
}

#include "BaseWindowTest.moc"
