// Dialog resources built into widgets: names, kinds, dialog units and classes.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "gui/DialogResource.h"

namespace {

using DialogResource::control;

// Loads or parses dialog specifications, builds them onto plain QDialogs and checks the widgets
// that come out. Controls are found again by the name in the specification, which ties the
// specification, the built widget and the assertions together. The tests cover the shipped
// resources, the conversion of dialog units to pixels at two font sizes, and keyboard travel over
// links in a small dialog written inline.
TEST(DialogResource, EveryShippedResourceParsesAndNamesItsControls)
{
    int count = 0;
    for (QDirIterator it(QStringLiteral(":/dialogs")); it.hasNext();) {
        const QString path = it.next();
        const QString name = QFileInfo(path).completeBaseName();
        const auto spec = DialogResource::load(name);
        // An ASSERT, since the specification is dereferenced on the following lines.
        ASSERT_TRUE(spec) << path.toStdString();
        EXPECT_EQ(spec->name, name);
        QDialog dialog;
        ASSERT_TRUE(DialogResource::build(&dialog, *spec));
        for (const DialogControlSpec& c : spec->controls)
            EXPECT_NE(control<QWidget>(&dialog, c.name), nullptr) << c.name.toStdString();
        ++count;
    }
    // Without a lower bound the test would pass with no resource found at all, as the loop would
    // simply not run.
    EXPECT_GE(count, 5);
}

TEST(DialogResource, DialogUnitsFollowTheFontMetrics)
{
    QDialog dialog;
    ASSERT_TRUE(DialogResource::build(&dialog, QStringLiteral("DLGStartUp")));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ελεγχος Πρόσβασης"));
    const QFontMetrics metrics(dialog.font());
    // Average letter width over the 52 letters, rounded in whole numbers: an advance of 364 gives
    // 364 / 26 = 14, then (14 + 1) / 2 = 7.
    const int cx = (metrics.horizontalAdvance(QStringLiteral(
                        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    auto* ok = control<QPushButton>(&dialog, QStringLiteral("OKBUTTON"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    // A horizontal unit is a quarter of the average letter width and a vertical one an eighth of
    // the font's height. With cx = 7, x is 88 * 7 / 4 = 154 and the width 53 * 7 / 4 = 92.75,
    // rounded to 93.
    EXPECT_EQ(ok->x(), qRound(88 * cx / 4.0));
    EXPECT_EQ(ok->y(), qRound(49 * metrics.height() / 8.0));
    EXPECT_EQ(ok->width(), qRound(53 * cx / 4.0));
    EXPECT_EQ(dialog.width(), qRound(209 * cx / 4.0));
    EXPECT_EQ(control<QLineEdit>(&dialog, QStringLiteral("PASSWORD"))->echoMode(),
              QLineEdit::Password);
    EXPECT_NE(control<QComboBox>(&dialog, QStringLiteral("DOCTORID")), nullptr);
    EXPECT_EQ(control<QLabel>(&dialog, QStringLiteral("TXTUSER"))->text(), QStringLiteral("Ιατρός"));
    // The keys: a picture of the program's own resources.
    EXPECT_FALSE(control<QLabel>(&dialog, QStringLiteral("KEYSICON"))->pixmap().isNull());

    // A larger font keeps the proportions.
    const auto spec = DialogResource::load(QStringLiteral("DLGStartUp"));
    // A copy, so that `spec` keeps its own font size for the rebuild further down.
    DialogResourceSpec large = *spec;
    large.fontPointSize = 16;
    QDialog big;
    DialogResource::build(&big, large);
    // The proportions hold only roughly, because letter width and font height are each whole
    // pixels and do not grow by exactly the same factor.
    EXPECT_NEAR(double(big.width()) / big.height(), double(dialog.width()) / dialog.height(), 0.15);
    EXPECT_GT(big.width(), dialog.width() * 3 / 2);
    // Back to the first font: its own measure again, not the last one's.
    QDialog again;
    DialogResource::build(&again, *spec);
    EXPECT_EQ(again.size(), dialog.size());
    EXPECT_EQ(control<QPushButton>(&again, QStringLiteral("OKBUTTON"))->geometry(), ok->geometry());
}

// Tab onto a link marks it, so Enter opens it; Tab past the last link goes on
// to the next control, Shift+Tab comes back onto the link, and from one link
// back onto the one before it and on to the control before them.
TEST(DialogResource, ALinkReachedByTabOpensWithEnter)
{
    const auto spec = DialogResource::parse(R"({"name": "Links", "caption": "Links", "size": [120, 60],
        "controls": [
          {"id": 1, "kind": "edit", "name": "FIRST", "text": "", "pos": [5, 5], "size": [60, 12]},
          {"id": 2, "kind": "link", "name": "ONE", "text": "One", "pos": [5, 20], "size": [60, 10]},
          {"id": 3, "kind": "link", "name": "TWO", "text": "Two", "pos": [5, 32], "size": [60, 10]},
          {"id": 4, "kind": "button", "name": "EXIT", "text": "Exit", "pos": [70, 44], "size": [45, 14]}]})");
    ASSERT_TRUE(spec);
    QDialog dialog;
    ASSERT_TRUE(DialogResource::build(&dialog, *spec));
    QStringList opened;
    // `name` is captured by value, so each link reports its own name and not the one the loop
    // ended on.
    for (const char* name : {"ONE", "TWO"})
        QObject::connect(control<QLabel>(&dialog, QLatin1String(name)), &QLabel::linkActivated, &dialog,
                         [&opened, name] { opened << QLatin1String(name); });
    dialog.show();
    dialog.activateWindow();
    // Keys go to the application's focus widget, and there is none until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // A known starting point: the first Tab must lead from here to ONE.
    control<QLineEdit>(&dialog, QStringLiteral("FIRST"))->setFocus(Qt::OtherFocusReason);

    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    };
    // Each row gives a key, the control that must have the focus after it, and the link Return
    // must then open, or null where the focus is not on a link. The rows depend on their order,
    // each starting where the last one ended.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* focused;
        const char* opens;
    } steps[] = {{Qt::Key_Tab, Qt::NoModifier, "ONE", "ONE"},
                 {Qt::Key_Tab, Qt::NoModifier, "TWO", "TWO"},
                 {Qt::Key_Tab, Qt::NoModifier, "EXIT", nullptr},
                 {Qt::Key_Backtab, Qt::ShiftModifier, "TWO", "TWO"},
                 {Qt::Key_Backtab, Qt::ShiftModifier, "ONE", "ONE"},
                 {Qt::Key_Backtab, Qt::ShiftModifier, "FIRST", nullptr}};
    for (const auto& step : steps) {
        press(step.key, step.modifiers);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(step.focused));
        if (!step.opens)
            continue;
        // Emptied first, so the comparison sees this step alone and fails on a link opened twice
        // as well as on a wrong one.
        opened.clear();
        press(Qt::Key_Return);
        EXPECT_EQ(opened, QStringList{QLatin1String(step.opens)}) << step.focused;
    }
}

} // namespace
