// The bands of a toolbar's window: references by place, band and name, styles,
// order, sizes, header and background, deletion, the menu-bar row rule and
// the double click on a gripper.
#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/menus/ShellMenus.h"
#include "menus/MenuTestKit.h"
#include "menus/menu/RebarWindows.h"
#include "menus/menu/VeltoToolbarBase.h"

using namespace menustest;

namespace {

// A find window with its toolbar band and two menu-bar bands below it.
struct ThreeBands {
    VELTOFINDWINDOW window;
    CUSTOMSTANDARDMENU* menu = new CUSTOMSTANDARDMENU(&window);
    ThreeBands() {
        menu->setParent(&window);
        window.resize(900, 300);
        toolbar().ADDMENUBAR(false, 0, QStringLiteral("MENUBAR"));
        toolbar().ADDMENUBAR(false, 0, QStringLiteral("EXTRA"));
        toolbar().SETMENUBAR(menu, QStringLiteral("MENUBAR"));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The first menu bar takes a row of its own: three rows in all.
        EXPECT_TRUE(QTest::qWaitFor([this] {
            return band("MENUBAR")->y() > band("TOOLBARFIND")->y() &&
                   band("EXTRA")->y() > band("MENUBAR")->y();
        }));
    }
    VELTOTOOLBARBASE& toolbar() { return *menu->TOOLBAR(); }
    QToolBar* band(const char* name) { return toolbar().HANDLE(QString::fromLatin1(name)); }
};

TEST(RebarBands, ReferencesByPlaceBandAndName) {
    ThreeBands w;
    VELTOTOOLBARBASE& t = w.toolbar();
    const struct {
        QVariant ref;
        int index;
    } cases[] = {
        {1, 1},
        {3, 3},
        {7, 7}, // a place is not checked against the band count
        {0, 0},
        {-2, 0},
        {QStringLiteral("MENUBAR"), 2},
        {QStringLiteral("EXTRA"), 3},
        {QStringLiteral("NOSUCH"), 0},
        {QStringLiteral("MAINTOOLBAR"), 1},
        {QVariant(), 1}, // nothing: the main band
        {2.5, 1},        // not a whole number: the main band
        {SETOOLBAR::ref(w.band("EXTRA")), 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.GETBANDINDEX(c.ref), c.index) << c.ref.toString().toStdString();

    // Without a band every operation answers its failure value.
    const QVariant none = QStringLiteral("NOSUCH");
    EXPECT_EQ(t.GETBANDSTYLE(none), 0);
    EXPECT_EQ(t.SETBANDSTYLE(none, RBBS_BREAK), 0);
    EXPECT_EQ(t.GETBANDWIDTH(none), 0);
    EXPECT_FALSE(t.ISBANDVISIBLE(none));
    EXPECT_FALSE(t.SHOWBAND(none));
    EXPECT_FALSE(t.MAXIMIZEBAND(0));
    EXPECT_TRUE(t.MAXIMIZEBAND(7)); // a place beyond the bands: sent, nothing there
    EXPECT_FALSE(t.SETBANDSIZE(none, 10, 10));
    EXPECT_FALSE(t.SETBANDHEADER(none, QStringLiteral("x")));
    EXPECT_FALSE(t.SETBANDBACKGROUND(none, QColor(Qt::red)));
    EXPECT_FALSE(t.DELETEBAND(0));
    EXPECT_EQ(t.GETSIZE(QStringLiteral("NOSUCH"), true), QSize(0, 0));
    EXPECT_FALSE(t.MOVEBAND(1, 1)); // the same band
}

TEST(RebarBands, StylesVisibilityAndOrder) {
    ThreeBands w;
    VELTOTOOLBARBASE& t = w.toolbar();
    const QVariant extra = QStringLiteral("EXTRA");
    const int before = t.GETBANDSTYLE(extra);
    EXPECT_TRUE(before & RBBS_BREAK); // below the menu bar's row
    EXPECT_EQ(t.SETBANDSTYLE(extra, RBBS_NOGRIPPER), before);
    EXPECT_EQ(t.SETBANDSTYLE(extra, RBBS_NOGRIPPER), before | RBBS_NOGRIPPER);
    EXPECT_FALSE(w.band("EXTRA")->isMovable());

    t.SETBANDSTYLE(extra, RBBS_HIDDEN);
    EXPECT_TRUE(w.band("EXTRA")->isHidden());
    EXPECT_FALSE(t.ISBANDVISIBLE(extra));
    EXPECT_TRUE(t.SHOWBAND(extra));
    EXPECT_TRUE(t.ISBANDVISIBLE(extra));
    EXPECT_TRUE(w.band("EXTRA")->isVisible());

    // The third band takes the first one's place.
    EXPECT_TRUE(t.MOVEBAND(3, 1));
    QTRY_COMPARE(t.GETBANDINDEX(extra), 1);
    EXPECT_EQ(t.GETBANDINDEX(QStringLiteral("TOOLBARFIND")), 2);

    // The layout value names the bands in their order; applied in another
    // order it moves them back, an unknown id and a partial triple ignored.
    const QVector<int> layout = t.LAYOUT();
    ASSERT_EQ(layout.size(), 9);
    EXPECT_EQ(layout.at(0), SETOOLBAR::bandId(w.band("EXTRA")));
    const int findId = SETOOLBAR::bandId(w.band("TOOLBARFIND"));
    t.SETLAYOUT({424242, 50, 0, findId, 100, 0, layout.at(0), 100, 0, 7});
    QTRY_COMPARE(t.GETBANDINDEX(QStringLiteral("TOOLBARFIND")), 1);
    EXPECT_EQ(t.LAYOUT().size(), 9);
}

TEST(RebarBands, ChevronSizesHeaderAndBackground) {
    ThreeBands w;
    VELTOTOOLBARBASE& t = w.toolbar();
    QToolBar* find = w.band("TOOLBARFIND");
    const QSize ideal = t.GETSIZE(QStringLiteral("TOOLBARFIND"), true);
    EXPECT_TRUE(t.GETBANDSTYLE(1) & RBBS_USECHEVRON);
    // Without the chevron the band never becomes narrower than its buttons.
    EXPECT_TRUE(t.ENABLECHEVRON(false, QStringLiteral("TOOLBARFIND")));
    EXPECT_EQ(find->minimumWidth(), ideal.width());
    EXPECT_FALSE(t.GETBANDSTYLE(1) & RBBS_USECHEVRON);
    EXPECT_TRUE(t.ENABLECHEVRON(true, QStringLiteral("TOOLBARFIND")));
    EXPECT_EQ(find->minimumWidth(), 0);
    EXPECT_TRUE(t.GETBANDSTYLE(1) & RBBS_USECHEVRON);

    // A header needs something to show; then it leads the band.
    EXPECT_FALSE(t.SETBANDHEADER(1, std::nullopt, -1, -1, std::nullopt));
    EXPECT_TRUE(t.SETBANDHEADER(1, QStringLiteral("Εύρεση"), std::nullopt, 80, QColor(Qt::blue)));
    auto* header = find->findChild<QToolButton*>(QStringLiteral("veltoBandHeader"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), QStringLiteral("Εύρεση"));
    EXPECT_EQ(header->width(), 80);
    EXPECT_EQ(header->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    EXPECT_EQ(find->widgetForAction(find->actions().first()), header);

    // The program's band picture is held once however often it is given.
    const TBBACKGROUND picture;
    ASSERT_EQ(picture.size(), QSize(795, 24));
    EXPECT_TRUE(t.SETBANDBACKGROUND(1, QVariant(picture)));
    EXPECT_TRUE(t.SETBANDBACKGROUND(1, QVariant(picture)));
    EXPECT_EQ(t.heldBitmapCount(), 1);
    EXPECT_EQ(find->palette().brush(QPalette::Window).texture().cacheKey(), picture.cacheKey());
    // A COLORREF is blue-green-red; the picture still covers it.
    EXPECT_TRUE(t.SETBANDBACKGROUND(1, 0x0000FF));
    EXPECT_FALSE(find->palette().brush(QPalette::Window).texture().isNull());
    EXPECT_TRUE(t.SETBANDBACKGROUND(1, QVariant())); // the picture goes, the colour shows
    EXPECT_EQ(find->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_FALSE(t.SETBANDBACKGROUND(1, QStringLiteral("red")));

    EXPECT_TRUE(t.SETBANDVARHEIGHTSIZE(1, 30, 80));
    EXPECT_EQ(find->minimumHeight(), 30);
    EXPECT_EQ(find->maximumHeight(), 80);
    EXPECT_TRUE(t.SETBANDVARHEIGHTSIZE(1, std::nullopt, std::nullopt, 4));
    EXPECT_EQ(find->minimumHeight(), 30);
    EXPECT_FALSE(t.SETBANDVARHEIGHTSIZE(QStringLiteral("NOSUCH"), 1));
}

TEST(RebarBands, DeletingAMiddleBandKeepsTheOthersKnown) {
    ThreeBands w;
    VELTOTOOLBARBASE& t = w.toolbar();
    ASSERT_NE(t.menuBarEntry(100), nullptr);
    EXPECT_TRUE(t.DELETEBAND(QStringLiteral("MENUBAR")));
    EXPECT_EQ(t.HANDLE(QStringLiteral("MENUBAR")), nullptr);
    EXPECT_EQ(t.menuBarEntry(100), nullptr);
    EXPECT_NE(t.HANDLE(QStringLiteral("EXTRA")), nullptr);
    QTRY_COMPARE(t.GETBANDINDEX(QStringLiteral("EXTRA")), 2);
    EXPECT_TRUE(t.HASMENUBAR()); // EXTRA is one still
    EXPECT_EQ(t.MENUBAR(w.band("EXTRA"), 0), 1);
    // The toolbar's buttons still answer.
    w.menu->DISABLEITEM(QStringLiteral("NEWBUTTON"));
    EXPECT_FALSE(t.buttonAction(w.menu->GETITEMID(QStringLiteral("NEWBUTTON")))->isEnabled());
}

TEST(RebarBands, MenuBarRowRuleStopsForAChevronBand) {
    SETOPAPPWINDOW window;
    auto* menu = new CUSTOMSTANDARDMENU(&window, false);
    menu->setParent(&window);
    VELTOTOOLBARFIND toolbar(&window, menu);
    window.setTOOLBAR(&toolbar);
    window.resize(800, 300);
    ASSERT_TRUE(toolbar.ADDMENUBAR(true)); // with the chevron: shares the row
    toolbar.SETMENUBAR(menu);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(0);
    EXPECT_FALSE(toolbar.GETBANDSTYLE(QStringLiteral("MENUBAR")) & RBBS_BREAK);
    EXPECT_EQ(toolbar.HANDLE(QStringLiteral("MENUBAR"))->minimumWidth(), 0);
}

// Double clicks as the user gives them: on the gripper the band shrinks to
// its gripper and chevron, again and it is whole; no customise dialog opens.
TEST(RebarBands, DoubleClickOnTheGripperMinimisesAndMaximises) {
    ThreeBands w;
    QToolBar* band = w.band("TOOLBARFIND");
    QTRY_VERIFY(band->width() > 100);
    const int whole = band->width();
    QTest::mouseDClick(band, Qt::LeftButton, {}, QPoint(2, band->height() / 2));
    QTRY_VERIFY(band->width() < whole / 2);
    EXPECT_TRUE(w.toolbar().ISBANDMINIMIZED(1));
    QTest::mouseDClick(band, Qt::LeftButton, {}, QPoint(2, band->height() / 2));
    QTRY_COMPARE(band->width(), whole);
    EXPECT_FALSE(w.toolbar().ISBANDMINIMIZED(1));
}

TEST(RebarBands, AWindowThatIsNoMainWindowHasNoBands) {
    QWidget window;
    new QVBoxLayout(&window);
    auto* menu = new CUSTOMSTANDARDMENU(&window);
    menu->setParent(&window);
    VELTOTOOLBARBASE& t = *menu->TOOLBAR();
    EXPECT_EQ(t.GETBANDINDEX(1), 0);
    EXPECT_TRUE(t.LAYOUT().isEmpty());
    EXPECT_FALSE(t.ENABLECHEVRON(false));
    EXPECT_FALSE(t.ADDMENUBAR());
    EXPECT_FALSE(t.SETMENUBAR(menu));
    EXPECT_NE(t.HANDLE(QStringLiteral("MAINTOOLBAR")), nullptr); // the band itself is there
}

} // namespace
