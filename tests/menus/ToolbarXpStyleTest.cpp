// The flat toolbar look: where picture, caption and arrow go, which frame a
// button state gets, and a rendered band as a user sees it.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/menus/ShellMenus.h"
#include "menus/MenuTestKit.h"
#include "menus/menu/ToolbarXpStyle.h"
#include "menus/menu/VeltoToolbarBase.h"
#include "menus/menu/ViewScheme.h"

using namespace menustest;

TEST(ToolbarXpStyle, PictureAndCaptionOffsets) {
    struct Case {
        int height, image, text;
        bool beside;
        int imageTop, textTop;
    } cases[] = {
        {42, 24, 13, false, 2, 27}, // 42 >= 24 + 13 + 3
        {38, 24, 13, false, 7, -1}, // too low: no caption
        {40, 24, 13, false, 1, 26}, // exactly enough
        {22, 16, 13, true, 3, 4},   // caption beside the picture
        {15, 16, 13, true, -1, 1},  // halves towards minus infinity
    };
    for (const Case& c : cases) {
        const ToolbarButtonOffsets at = toolbarButtonOffsets(c.height, c.image, c.text, c.beside);
        EXPECT_EQ(at.imageTop, c.imageTop) << c.height;
        EXPECT_EQ(at.textTop, c.textTop) << c.height;
    }
}

TEST(ToolbarXpStyle, DropDownArrowSitsNineLeftOfTheRightEdge) {
    const QRect button(0, 0, 60, 24); // right edge at x = 60
    // The separate part was cut off (13 px), the inside arrow took 8 px.
    const QRect separate = button.adjusted(0, 0, -kSeparateArrowWidth, 0);
    const QRect inside = button.adjusted(0, 0, -kInsideArrowWidth, 0);
    EXPECT_EQ(dropDownArrowOrigin(separate, DropDownArrow::Separate, false, true, false, {16, 16}),
              QPoint(51, 11));
    EXPECT_EQ(dropDownArrowOrigin(inside, DropDownArrow::Inside, false, true, false, {16, 16}),
              QPoint(51, 11));
    // With a caption below, the arrow sits right of the centred picture.
    EXPECT_EQ(dropDownArrowOrigin(button, DropDownArrow::Inside, true, true, false, {16, 16}),
              QPoint(16 + ((60 - 16) >> 1) + 4, 7));
}

TEST(ToolbarXpStyle, FrameByState) {
    const SEVIEWSCHEME s(false, 24);
    struct Case {
        bool menuBar, hot, pressed, checked, disabled;
        bool draw;
        QColor fill;
    } cases[] = {
        {false, false, false, false, false, false, {}},
        {false, true, false, false, false, true, s.COLORBUTTONHOT},
        {false, false, false, true, false, true, s.COLORBUTTONHOT},   // checked, not hot
        {false, true, false, true, false, true, s.COLORBUTTONSELECT}, // checked and hot
        {false, true, true, false, false, true, s.COLORBUTTONSELECT},
        {false, true, false, false, true, false, {}}, // disabled: no frame even when hot
        {true, true, false, false, false, true, s.COLORBUTTONHOT},
        {true, false, true, false, false, true, s.COLORBARBUTTONSELECT},
    };
    for (const Case& c : cases) {
        const ToolbarButtonFrame f =
            toolbarButtonFrame(s, c.menuBar, c.hot, c.pressed, c.checked, c.disabled);
        EXPECT_EQ(f.draw, c.draw);
        if (c.draw) {
            EXPECT_EQ(f.fill, c.fill);
        }
    }
    EXPECT_EQ(s.COLORBUTTONHOT, QColor(193, 210, 238));
    EXPECT_EQ(s.COLORBUTTONFRAME, QColor(49, 106, 197));
}

TEST(ToolbarXpStyle, CheckedButtonIsPaintedWithTheFrameAndFill) {
    VELTOFINDWINDOW window;
    auto* menu = new CUSTOMSTANDARDMENU(&window);
    menu->setParent(&window);
    window.resize(1200, 200);
    window.show();
    VELTOTOOLBARBASE* toolbar = menu->TOOLBAR();
    toolbar->SETCHECK(QStringLiteral("SEARCHBUTTON"), true);
    QAction* a = toolbar->buttonAction(menu->GETITEMID(QStringLiteral("SEARCHBUTTON")));
    auto* b = qobject_cast<QToolButton*>(toolbar->toolBar()->widgetForAction(a));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->style(), SETOOLBARXP::shared());
    const QImage img = b->grab().toImage();
    // Frame on the edge, the hot colour inside (a checked button not under the mouse).
    EXPECT_EQ(img.pixelColor(0, img.height() / 2), SEGETDEFAULTSCHEME().COLORBUTTONFRAME);
    EXPECT_EQ(img.pixelColor(2, 2), SEGETDEFAULTSCHEME().COLORBUTTONHOT);
}

// The band's extension button (the chevron) offers the buttons that do not
// fit, and choosing one runs its command.
namespace {
class MovingFindWindow : public VELTOFINDWINDOW {
    Q_OBJECT
public Q_SLOTS:
    void GOBOTTOM() { ran << QStringLiteral("GOBOTTOM"); }
};
} // namespace

TEST(ToolbarChevron, HiddenButtonsAreOfferedAndRun) {
    MovingFindWindow window;
    auto* menu = new CUSTOMSTANDARDMENU(&window);
    menu->setParent(&window);
    window.resize(120, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QToolBar* bar = menu->TOOLBAR()->toolBar();
    auto* chevron = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(chevron, nullptr);
    ASSERT_TRUE(chevron->isVisible());
    QAction* last = menu->TOOLBAR()->buttonAction(menu->GETITEMID(QStringLiteral("GOBOTTOM")));
    ASSERT_NE(last, nullptr);
    // The last move button lies beyond the band's width: the chevron offers it,
    // in a popup menu or by unfolding the band.
    bool offered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup || !popup->isVisible())
            return;
        poll.stop();
        offered = popup->actions().contains(last);
        if (offered)
            QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(last).center());
        else
            popup->close();
    });
    poll.start(10);
    QTest::mouseClick(chevron, Qt::LeftButton);
    if (!chevron->menu()) {
        QWidget* lastButton = bar->widgetForAction(last);
        offered = QTest::qWaitFor([&] { return lastButton->isVisible(); });
        QTest::mouseClick(lastButton, Qt::LeftButton);
    }
    EXPECT_TRUE(offered);
    EXPECT_EQ(window.ran, QStringList{QStringLiteral("GOBOTTOM")});
}

#include "ToolbarXpStyleTest.moc"
