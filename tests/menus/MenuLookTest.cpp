// What a user sees of the menus and toolbars, rendered offscreen: the
// owner-drawn pop-up (band, picture, key at the right, frame), and toolbar
// buttons that look disabled when they are and show their whole caption.
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/menus/ShellMenus.h"
#include "common/TestEnv.h"
#include "menus/MenuTestKit.h"
#include "menus/menu/MenuXpStyle.h"
#include "menus/menu/VeltoToolbarBase.h"
#include "menus/menu/ViewScheme.h"

using namespace menustest;

namespace {

QImage render(QWidget* w) {
    w->ensurePolished();
    w->adjustSize();
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool nearColour(QColor a, QColor b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Pixels in a rectangle that differ clearly from a background colour.
int inkIn(const QImage& img, const QRect& r, QColor background) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.rect().contains(x, y) && !nearColour(img.pixelColor(x, y), background, 40))
                ++n;
    return n;
}

} // namespace

TEST(MenuLook, PopupHasBandPictureRightAlignedKeyAndFrame) {
    CommandWindow window;
    auto* menu = new CUSTOMEMPTYSHELLMENU();
    menu->setParent(&window);
    menu->SETMENUOF(&window);
    // Files: Appointments (picture 2, Alt+R) is the first item.
    QMenu* files = menu->submenus().first()->QMENU();
    const QImage img = render(files);
    img.save(testenv::root() + QStringLiteral("/tolvarin-menu-files.png"));
    const SEVIEWSCHEME& s = SEGETDEFAULTSCHEME();
    SEMENUXPSTYLE* style = SEMENUXPSTYLE::shared();
    const int column = style->IMAGECOLUMNWIDTH();
    const QRect first = files->actionGeometry(files->actions().first());
    ASSERT_EQ(first.height(), style->ITEMHEIGHT());
    EXPECT_EQ(column, 24);
    EXPECT_EQ(first.height(), 22);

    // The band: start colour at its left edge, end colour at its right, in a row
    // of a separator (nothing else drawn there).
    QAction* sep = nullptr;
    for (QAction* a : files->actions())
        if (a->isSeparator()) {
            sep = a;
            break;
        }
    ASSERT_NE(sep, nullptr);
    const QRect sepRect = files->actionGeometry(sep);
    EXPECT_TRUE(nearColour(img.pixelColor(sepRect.left(), sepRect.top() + 1), s.COLORBANDLEFT, 3));
    EXPECT_TRUE(nearColour(img.pixelColor(sepRect.left() + column, sepRect.top() + 1),
                           s.COLORBANDRIGHT, 3));

    // The picture sits in the band at (left + 3, top + 3): there the item
    // differs from the bare band of the separator row.
    int picturePixels = 0;
    for (int y = first.top() + 3; y < first.top() + 19; ++y)
        for (int x = first.left() + 3; x < first.left() + 19; ++x)
            if (!nearColour(img.pixelColor(x, y), img.pixelColor(x, sepRect.top() + 1), 40))
                ++picturePixels;
    EXPECT_GT(picturePixels, 20);

    // The caption starts after the band; the key ends 18 pixels before the right
    // edge: ink in the last quarter left of that margin, none inside it.
    const QRect keyArea(first.right() - 18 - 40, first.top() + 2, 40, first.height() - 4);
    const QRect margin(first.right() - 16, first.top() + 2, 14, first.height() - 4);
    EXPECT_GT(inkIn(img, keyArea, s.COLORBACKGROUND), 10);
    EXPECT_EQ(inkIn(img, margin, s.COLORBACKGROUND), 0);
    const QRect captionStart(first.left() + column + 1, first.top() + 2, 6, first.height() - 4);
    EXPECT_EQ(inkIn(img, captionStart, s.COLORBACKGROUND), 0); // left margin kept
    // The frame: the pop-up's outermost pixels are not the background.
    EXPECT_FALSE(
        nearColour(img.pixelColor(img.width() - 1, img.height() / 2), s.COLORBACKGROUND, 4));
    EXPECT_FALSE(
        nearColour(img.pixelColor(img.width() / 2, img.height() - 1), s.COLORBACKGROUND, 4));
}

TEST(MenuLook, DisabledItemIsEmbossedGrey) {
    CommandWindow window;
    auto* menu = new CUSTOMEMPTYSHELLMENU();
    menu->setParent(&window);
    menu->SETMENUOF(&window);
    menu->DISABLEITEM(QStringLiteral("OPENAJENDA"));
    QMenu* files = menu->submenus().first()->QMENU();
    const QImage img = render(files);
    const QRect first = files->actionGeometry(files->actions().first());
    // No pixel of the caption is (near) black: the text is grey with a light copy.
    int dark = 0;
    int grey = 0;
    for (int y = first.top(); y <= first.bottom(); ++y)
        for (int x = first.left() + SEMENUXPSTYLE::shared()->IMAGECOLUMNWIDTH() + 2;
             x < first.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.lightness() < 60)
                ++dark;
            else if (c.lightness() < 190)
                ++grey;
        }
    EXPECT_EQ(dark, 0);
    EXPECT_GT(grey, 10);
}

TEST(MenuLook, FadeAndProperCase) {
    QImage img(30, 4, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    FADEHOR(&p, QRect(2, 0, 24, 4), QColor(0, 0, 0), QColor(240, 120, 24));
    p.end();
    EXPECT_EQ(img.pixelColor(2, 1), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(26, 1), QColor(240, 120, 24)); // 25 columns, last on the edge
    EXPECT_EQ(img.pixelColor(14, 1), QColor(120, 60, 12));

    EXPECT_EQ(properCase(QStringLiteral("CTRL+x")), QStringLiteral("Ctrl+X"));
    EXPECT_EQ(properCase(QStringLiteral("alt+f4")), QStringLiteral("Alt+F4"));
}

TEST(ToolbarLook, DisabledButtonsLookDisabledAndCaptionsAreWhole) {
    VELTOFINDWINDOW window;
    auto* menu = new CUSTOMSTANDARDMENU(&window);
    menu->setParent(&window);
    window.resize(1400, 300);
    window.show();
    VELTOTOOLBARBASE* toolbar = menu->TOOLBAR();
    QToolBar* bar = toolbar->toolBar();
    window.grab().save(testenv::root() + QStringLiteral("/tolvarin-findtoolbar.png"));

    // The sort button's caption is shown whole.
    QAction* sort = menu->ITEMACTION(QStringLiteral("CHANGEINDEX"));
    QAction* sortButton = toolbar->buttonAction(menu->GETITEMID(QStringLiteral("CHANGEINDEX")));
    ASSERT_NE(sort, nullptr);
    ASSERT_NE(sortButton, nullptr);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(sortButton));
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->width(), button->sizeHint().width());
    EXPECT_GE(button->maximumWidth(), button->sizeHint().width());

    // A disabled button's caption has no black pixel; an enabled one has.
    // Counted right of the picture, where the caption is.
    auto darkPixels = [&window](QWidget* w) {
        const QImage img = window.grab(QRect(w->mapTo(&window, QPoint(0, 0)), w->size())).toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 26; x < img.width(); ++x)
                if (img.pixelColor(x, y).lightness() < 50)
                    ++n;
        return n;
    };
    EXPECT_GT(darkPixels(button), 10);
    menu->DISABLEITEM(QStringLiteral("CHANGEINDEX"));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(darkPixels(button), 0);
}

// Switching texts to the right rebuilds the band; what the window did to its
// buttons stays: disabled, hidden, checked.
TEST(ToolbarLook, TextToTheRightKeepsButtonStates) {
    VELTOFINDWINDOW window;
    auto* menu = new CUSTOMSTANDARDMENU(&window);
    menu->setParent(&window);
    VELTOTOOLBARBASE* toolbar = menu->TOOLBAR();
    toolbar->LTREATDISABLED = false; // no memory: the rebuild itself must keep them
    menu->DISABLEITEM(QStringLiteral("DELETEBUTTON"));
    toolbar->HIDEITEM(QStringLiteral("GOTOP"));
    toolbar->SETCHECK(QStringLiteral("SEARCHBUTTON"), true);
    for (int round = 0; round < 2; ++round) {
        toolbar->TEXTRIGHTICONSCOMMAND();
        auto button = [&](const char* event) {
            return toolbar->buttonAction(menu->GETITEMID(QString::fromLatin1(event)));
        };
        ASSERT_NE(button("DELETEBUTTON"), nullptr);
        EXPECT_FALSE(button("DELETEBUTTON")->isEnabled()) << round;
        EXPECT_FALSE(button("GOTOP")->isVisible()) << round;
        EXPECT_TRUE(button("SEARCHBUTTON")->isChecked()) << round;
        EXPECT_TRUE(button("NEWBUTTON")->isEnabled()) << round;
    }
}
