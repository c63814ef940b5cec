/*
 * Checks the bookkeeping around open windows: finding them by class and key, bringing them
 * forward, placing new ones in the work area, and disabling the others while a modal one is up.
 * Most tests build their own registry or MDI area, so they do not depend on each other. The
 * placement test first opens real windows and then checks the position arithmetic alone with fixed
 * sizes.
 */
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMainWindow>
#include <gtest/gtest.h>
#include <memory>

#include "framework/ModalSiblings.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/VeltoWindow.h"

TEST(OpenWindowRegistryTest, KeysMatchByClassAndExactKey)
{
    OpenWindowRegistry registry;
    QWidget a, b, c;
    registry.add(QStringLiteral("ASTHEN"), 5, &a);
    registry.add(QStringLiteral("ASTHEN"), QStringLiteral("AB1"), &b);
    registry.add(QStringLiteral("ASTHEN"), QStringLiteral("AB"), &c);
    // The class name matches whatever its case, and an int key is found again as a qint64.
    EXPECT_EQ(registry.find(QStringLiteral("asthen"), qint64(5)), &a);
    EXPECT_EQ(registry.find(QStringLiteral("DOCTOR"), 5), nullptr);
    // Text keys keep their text: no prefix or number collisions.
    EXPECT_EQ(registry.find(QStringLiteral("ASTHEN"), QStringLiteral("AB")), &c);
    EXPECT_EQ(registry.find(QStringLiteral("ASTHEN"), QStringLiteral("AB1")), &b);
    // The text "5" must not find the window stored under the number 5, and the next line shows
    // that a trailing space counts too.
    EXPECT_EQ(registry.find(QStringLiteral("ASTHEN"), QStringLiteral("5")), nullptr);
    EXPECT_EQ(registry.find(QStringLiteral("ASTHEN"), QStringLiteral("AB ")), nullptr);
}

TEST(OpenWindowRegistryTest, RemovalTakesTheFirstMatchAndForgetsDestroyedWindows)
{
    OpenWindowRegistry registry;
    QWidget first, second;
    registry.add(QStringLiteral("ASTHEN"), 7, &first);
    registry.add(QStringLiteral("ASTHEN"), 7, &second);
    EXPECT_TRUE(registry.remove(QStringLiteral("ASTHEN"), 7));
    // With two windows under one key, a single removal uncovers the second instead of dropping
    // both.
    EXPECT_EQ(registry.find(QStringLiteral("ASTHEN"), 7), &second);
    EXPECT_FALSE(registry.remove(QStringLiteral("ASTHEN"), 8));
    EXPECT_TRUE(UNREGISTERWINDOW(QStringLiteral("NONE"), 1) == false);

    auto gone = std::make_unique<QWidget>();
    registry.add(QStringLiteral("DOCTOR"), 1, gone.get());
    // The window dies without being removed from the registry, so find must return null and not a
    // dangling pointer.
    gone.reset();
    EXPECT_EQ(registry.find(QStringLiteral("DOCTOR"), 1), nullptr);
}

TEST(OpenWindowRegistryTest, ActivationRestoresAMinimisedWindow)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto* one = area.addSubWindow(new QWidget);
    auto* two = area.addSubWindow(new QWidget);
    one->show();
    two->show();
    one->showMinimized();
    ACTIVATEREGISTERWINDOW(one);
    EXPECT_FALSE(one->isMinimized());
    ACTIVATEREGISTERWINDOW(two);
    EXPECT_EQ(area.activeSubWindow(), two);
}

TEST(WindowPlacementTest, FiveDataWindowsOpenInsideTheWorkArea)
{
    QMainWindow shell;
    auto* area = new QMdiArea;
    shell.setCentralWidget(area);
    shell.resize(1280, 1024);
    shell.show();
    const QSize room = area->viewport()->size();
    // Integer percentages of the visible area: a room of 1000 by 800 gives 930 by 600, the size
    // used in the cascade below.
    const QSize expected(room.width() * 93 / 100, room.height() * 75 / 100);
    for (int i = 0; i < 5; ++i) {
        auto* window = new VELTOWINDOW;
        window->resize(expected); // its designed size
        showDataWindow(window, area);
        const QRect placed = window->geometry();
        EXPECT_EQ(placed.size(), expected) << i;
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(placed)) << i;
    }
    // The first centred, the later ones a step apart from the top left, so
    // none hides another exactly; never past the edges.
    const struct { int index; QPoint at; } cascade[] = {
        {0, QPoint(35, 100)}, {1, QPoint(0, 0)}, {2, QPoint(24, 24)}, {3, QPoint(48, 48)},
    };
    // Index 0 is centred: (1000 - 930) / 2 = 35 and (800 - 600) / 2 = 100. From index 1 on, the
    // offset is (index - 1) * 24, so index 3 lands at 48.
    for (const auto& c : cascade)
        EXPECT_EQ(dataWindowPlacement(QSize(1000, 800), QSize(930, 600), c.index).topLeft(), c.at) << c.index;
    // Unbounded steps would put index 50 at 49 * 24 = 1176, far beyond the 70 by 200 pixels of
    // free room.
    const QRect last = dataWindowPlacement(QSize(1000, 800), QSize(930, 600), 50);
    EXPECT_TRUE(QRect(0, 0, 1000, 800).contains(last));
    // A window larger than the room is cut down to it and starts at the corner, whatever its
    // index.
    EXPECT_EQ(dataWindowPlacement(QSize(1000, 800), QSize(2000, 900), 3), QRect(0, 0, 1000, 800));
}

TEST(ModalSiblingLockTest, RestoresExactlyTheStateItFound)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto* modal = area.addSubWindow(new QWidget);
    auto* enabled = area.addSubWindow(new QWidget);
    auto* disabled = area.addSubWindow(new QWidget);
    for (QMdiSubWindow* sub : area.subWindowList())
        sub->show();
    // Disabled before the lock exists, so the lock must neither mark it nor enable it on release.
    disabled->setEnabled(false);
    QWidget other;
    other.show();
    {
        // The inner block ends the lock's life, and its destructor restores the windows. ModalDW
        // marks those the lock itself disabled.
        ModalSiblingLock lock(modal);
        EXPECT_TRUE(modal->isEnabled());
        EXPECT_FALSE(enabled->isEnabled());
        EXPECT_FALSE(other.isEnabled());
        EXPECT_EQ(enabled->property("ModalDW").toInt(), 1);
        EXPECT_FALSE(disabled->property("ModalDW").isValid());
        EXPECT_TRUE(area.isEnabled()); // the modal window's own frame stays usable
    }
    EXPECT_TRUE(enabled->isEnabled());
    EXPECT_TRUE(other.isEnabled());
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_FALSE(enabled->property("ModalDW").isValid());
}
