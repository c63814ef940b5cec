// The one-list select dialog as a user marks items in it.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/ModalRunner.h"
#include "dialogs/ListSelectDialog.h"
#include "gui/DialogResource.h"

// Marks two items by mouse, confirms, and feeds the result to a second dialog, which must show the
// same marks and return them untouched on Escape. This round trip needs the returned rows to be
// valid as the existing selection.
TEST(ListSelectDialog, MarkedItemsComeBackInListOrderWithTheirPositions)
{
    ListSelectParams p;
    p.caption = QStringLiteral("Κατηγοριών");
    p.useItems = true;
    // Given out of order on purpose: the dialog lists a, b, c.
    p.items = {{QStringLiteral("b"), 2}, {QStringLiteral("a"), 1}, {QStringLiteral("c"), 3}};
    p.filter = SqlCondition::equals(QStringLiteral("BaId"), 1); // not applied to items
    VELTOLISTSELECTDIALOG dialog(nullptr, p);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Επιλογή Κατηγοριών"));
    EXPECT_TRUE(dialog.excludeBox()->isHidden());
    testenv::expectModal([](QDialog& d) {
        // Shown first so that the list is laid out and visualItemRect gives usable click points.
        d.show();
        QListWidget* list = static_cast<VELTOLISTSELECTDIALOG&>(d).ITEMLIST();
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("a"));
        // Item views take mouse events on the viewport. The plain click selects b alone; the Ctrl
        // click then adds c.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(2)).center());
        QTest::mouseClick(DialogResource::control<QPushButton>(&d, QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return d.result();
    });
    runModal(dialog);
    EXPECT_TRUE(dialog.LACCEPTCHANGES);
    // Each row is text, value and position counted from 1, so b at index 1 gives 2.
    const QList<QVariantList> expected = {{QStringLiteral("b"), 2, 2}, {QStringLiteral("c"), 3, 3}};
    EXPECT_EQ(dialog.ARETURNARRAY, expected);

    // The result passed back marks the same positions; Escape hands it back unchanged.
    p.existing = dialog.ARETURNARRAY;
    VELTOLISTSELECTDIALOG again(nullptr, p);
    EXPECT_TRUE(again.ITEMLIST()->item(1)->isSelected());
    EXPECT_TRUE(again.ITEMLIST()->item(2)->isSelected());
    EXPECT_FALSE(again.ITEMLIST()->item(0)->isSelected());
    testenv::expectModal([](QDialog& d) {
        QTest::keyClick(DialogResource::control<QPushButton>(&d, QStringLiteral("OKBUTTON")), Qt::Key_Escape);
        return d.result();
    });
    runModal(again);
    EXPECT_FALSE(again.LACCEPTCHANGES);
    EXPECT_EQ(again.ARETURNARRAY, p.existing);
}
