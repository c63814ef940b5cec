// The virtual-group functions and the multi-level list box, clicked as a user does.
#include <QScopedValueRollback>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/MultiLevelListBox.h"
#include "core/AppSettings.h"
#include "core/VirtualGroup.h"

// Checks how codes such as "A/B/C" split into levels, and how the list box folds rows by those
// levels. The first test calls the three decoding functions on a table of codes. The others fill a
// list through SETUP, click rows by their text and compare the whole list as "text=value" lines,
// so the clicks in a test build on each other. A folded group shows " [...]" and the value -1.
TEST(VirtualGroup, DecodesLevelsPartsAndGroups) {
    struct Case {
        QString code;
        int level;
        QString last;
        QString parent;
        QString group;
    };
    // A trailing slash adds no level but does close a group: "A/B" and "A/B/" are both level 1,
    // yet their groups are "A" and "A/B". Outer blanks are trimmed from the parts only if the code
    // has a slash.
    const Case cases[] = {
        {QString(), 0, QString(), QString(), QString()},
        {QStringLiteral("A"), 0, QStringLiteral("A"), QString(), QString()},
        {QStringLiteral(" A "), 0, QStringLiteral(" A "), QString(), QString()},
        {QStringLiteral("A/"), 0, QStringLiteral("A/"), QString(), QStringLiteral("A")},
        {QStringLiteral("A/B"), 1, QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("A")},
        {QStringLiteral(" A/B "), 1, QStringLiteral("B"), QStringLiteral("A"), QStringLiteral(" A")},
        {QStringLiteral("A/B/"), 1, QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("A/B")},
        {QStringLiteral("A/B/C"), 2, QStringLiteral("C"), QStringLiteral("A/B"), QStringLiteral("A/B")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VELTOGETVIRTUALGROUPLEVEL(c.code), c.level) << c.code.toStdString();
        // Filled beforehand to prove that both outputs are overwritten, even for an empty code.
        QString last = QStringLiteral("x"), parent = QStringLiteral("y");
        VELTOGETVIRTUALGROUPPARTS(c.code, last, parent);
        EXPECT_EQ(last, c.last) << c.code.toStdString();
        EXPECT_EQ(parent, c.parent) << c.code.toStdString();
        EXPECT_EQ(VELTOGETLASTVIRTUALGROUP(c.code), c.group) << c.code.toStdString();
    }
}

namespace {

// Items count from 1 here, while currentRow in the tests counts from 0.
QStringList rows(const VELTOMULTILEVELLISTBOX& list) {
    QStringList out;
    for (int i = 1; i <= list.ITEMCOUNT(); ++i)
        out << QStringLiteral("%1=%2").arg(list.GETITEM(i)).arg(list.GETITEMVALUE(i));
    return out;
}

void click(VELTOMULTILEVELLISTBOX& list, const QString& text,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
    // The text must match exactly one row. On failure ASSERT leaves only this helper, and the
    // calling test runs on.
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    const QRect rect = list.visualItemRect(found.first());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rect.center());
}

} // namespace

TEST(MultiLevelListBox, FoldsAndUnfoldsTheOutlineAsTheUserClicks) {
    // Fixes the setting for this test, as the expected row order relies on it, and puts the old
    // value back at the end.
    const QScopedValueRollback plainOrder(AppSettings.sqlStorage, false);
    VELTOMULTILEVELLISTBOX list;
    list.resize(300, 400);
    list.show();
    list.SETUP({{QStringLiteral("Diabetes/Type 2/Insulin"), 7},
                {QStringLiteral("Diabetes/Type 1"), 4},
                {QStringLiteral("Obesity"), 9},
                {QStringLiteral("Diabetes2/Other"), 5}});
    // Diabetes2 stays apart from Diabetes: a group is matched up to its slash, not by its first
    // letters.
    EXPECT_EQ(rows(list), QStringList({"Diabetes [...]=-1", "Diabetes2 [...]=-1", "Obesity=9"}));

    click(list, QStringLiteral("Diabetes [...]"));
    // Unfolding goes one level at a time, so Insulin, two levels down, still hides behind its own
    // folded row.
    EXPECT_EQ(rows(list), QStringList({"Diabetes/Type 1=4", "Diabetes/Type 2 [...]=-1",
                                       "Diabetes2 [...]=-1", "Obesity=9"}));
    EXPECT_EQ(list.currentRow(), 0);

    click(list, QStringLiteral("Diabetes/Type 2 [...]"));
    EXPECT_EQ(rows(list), QStringList({"Diabetes/Type 1=4", "Diabetes/Type 2/Insulin=7",
                                       "Diabetes2 [...]=-1", "Obesity=9"}));
    // The longest row, "Diabetes/Type 2/Insulin", has 23 characters, counted as 7 pixels each.
    EXPECT_EQ(list.horizontalExtent(), 23 * 7);

    // A plain click on a leaf, and an Alt-click on a top-level row, change nothing.
    click(list, QStringLiteral("Obesity"));
    click(list, QStringLiteral("Diabetes2 [...]"), Qt::AltModifier);
    EXPECT_EQ(rows(list).size(), 4);
    EXPECT_EQ(list.currentRow(), 2);

    // Alt-click folds the group back; the folded row says "group" (-1), not its position.
    click(list, QStringLiteral("Diabetes/Type 2/Insulin"), Qt::AltModifier);
    EXPECT_EQ(rows(list), QStringList({"Diabetes/Type 1=4", "Diabetes/Type 2 [...]=-1",
                                       "Diabetes2 [...]=-1", "Obesity=9"}));
    EXPECT_EQ(list.currentRow(), 1);
    // Folding from a direct member of Diabetes takes the folded Type 2 row in as well.
    click(list, QStringLiteral("Diabetes/Type 1"), Qt::AltModifier);
    EXPECT_EQ(rows(list), QStringList({"Diabetes [...]=-1", "Diabetes2 [...]=-1", "Obesity=9"}));
    EXPECT_EQ(list.toolTip(), QStringLiteral("Diabetes [...]"));
}

// No row lies directly under A, so opening it has to create the row for A/B instead of showing
// nothing or jumping to the leaves.
TEST(MultiLevelListBox, OpensAGroupWhoseRowsAllLieDeeper) {
    VELTOMULTILEVELLISTBOX list;
    list.resize(200, 200);
    list.show();
    list.SETUP({{QStringLiteral("A/B/c"), 1}, {QStringLiteral("A/B/d"), 2}});
    EXPECT_EQ(rows(list), QStringList({"A [...]=-1"}));
    click(list, QStringLiteral("A [...]"));
    EXPECT_EQ(rows(list), QStringList({"A/B [...]=-1"}));
    click(list, QStringLiteral("A/B [...]"));
    EXPECT_EQ(rows(list), QStringList({"A/B/c=1", "A/B/d=2"}));
}
