/*
 * Checks a modal dialog that lists the records of a dBase table whose order value matches a key
 * and hands back the one picked. The fixture creates a table of five rows with an order over CODE,
 * and a helper builds the parameters that tie the dialog to that table, order and key. Each test
 * queues an answer that clicks through the dialog, runs it, and then reads the dialog's result
 * fields. The dialogs work on the fixture's own table object, so the scope one of them sets can be
 * seen on the table afterwards.
 */
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/ModalRunner.h"
#include "dialogs/TreeSelectDialog.h"
#include "grid/VeltoBBrowser.h"
#include "platform/dbf/DbfTable.h"

class TreeSelectTest : public testing::Test {
protected:
    void SetUp() override {
        const QString path = testenv::root() + "/tree.dbf";
        ASSERT_TRUE(DbfTable::create(path, {{"ID", 'N', 6, 0},
                                            {"CODE", 'C', 4, 0},
                                            {"NAME", 'C', 20, 0},
                                            {"NOTE", 'C', 80, 0},
                                            {"ACTIVE", 'L', 1, 0}}));
        ASSERT_TRUE(table.open(path));
        // Three rows share A1 and stand at record numbers 2, 3 and 4 in order of appending. One of
        // them has ID 0, which the dialog takes as an empty key.
        const QVariantList rows[] = {{5, "B2", "Other", "", false},
                                     {3, "A1", "Third", "a long note that wraps over lines", true},
                                     {1, "A1", "First", "", false},
                                     {0, "A1", "No key", "", true},
                                     {9, "C3", "Last", "", false}};
        for (const QVariantList& row : rows)
            ASSERT_TRUE(table.appendRow(row));
        // The order covers CODE alone, so the A1 rows tie in it. The first test therefore finds
        // its rows by field value, not by position.
        order = table.addOrder("CODEID", QStringList{"CODE"});
        ASSERT_GT(order, 0);
    }
    TreeSelectParams params(const QVariant& key) {
        TreeSelectParams p;
        p.caption = "Codes";
        p.table = &table;
        p.keyField = "ID";
        p.order = order;
        p.key = key;
        p.headers = {"Code", "Name", "Note", "Active"};
        p.columns = {"CODE", "NAME", "NOTE", "ACTIVE"};
        p.widths = {6, 20, 30, 4};
        return p;
    }
    // visualRect answers in viewport coordinates, so the click has to go to the viewport and not
    // to the grid itself.
    static void clickRow(VELTOTREESELECTDIALOG& dialog, int row) {
        VELTOBBROWSER* grid = dialog.grid();
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    DbfTable table;
    int order = 0;
};

TEST_F(TreeSelectTest, ShowsTheKeysRecordsAndHandsBackThePick) {
    VELTOTREESELECTDIALOG dialog(nullptr, params(QString("A1")));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Επιλογή Codes"));
    EXPECT_EQ(dialog.grid()->knownRows(true), 3);
    EXPECT_NE(dialog.grid()->itemDelegateForColumn(dialog.grid()->modelColumnAt(4)),
              nullptr); // check boxes
    EXPECT_TRUE(dialog.grid()->wordWrap());

    testenv::expectModal([](QDialog& shown) {
        auto& d = static_cast<VELTOTREESELECTDIALOG&>(shown);
        // A record whose key is empty does not end the dialog.
        int emptyRow = -1;
        for (int r = 0; r < 3; ++r)
            if (d.grid()->fieldValue(r, "ID").toInt() == 0)
                emptyRow = r;
        clickRow(d, emptyRow);
        QTest::mouseClick(d.findChild<QPushButton*>("OKBUTTON"), Qt::LeftButton);
        // OK on the record with ID 0 must leave the dialog open, because the same answer goes on
        // to pick another row.
        EXPECT_FALSE(d.result() == QDialog::Accepted);
        int third = -1;
        for (int r = 0; r < 3; ++r)
            if (d.grid()->fieldValue(r, "NAME").toString() == "Third")
                third = r;
        clickRow(d, third);
        QTest::mouseClick(d.findChild<QPushButton*>("OKBUTTON"), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.XRETURNKEY.toInt(), 3);
    // "Third" was appended second, so its record number is 2 while its ID is 3.
    EXPECT_EQ(dialog.NSELECTEDRECNO, 2);
}

TEST_F(TreeSelectTest, EmptyKeyShowsAllAndCancelKeepsTheScope) {
    {
        // A key of blanks counts as empty: all five records are shown.
        VELTOTREESELECTDIALOG all(nullptr, params(QString("  ")));
        EXPECT_EQ(all.grid()->knownRows(true), 5);
    }
    VELTOTREESELECTDIALOG dialog(nullptr, params(QString("A1")));
    testenv::expectModal([](QDialog& d) {
        clickRow(static_cast<VELTOTREESELECTDIALOG&>(d), 0);
        QTest::mouseClick(d.findChild<QPushButton*>("CANCELBUTTON"), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(runModal(dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.XRETURNKEY.isValid());
    qint64 scoped = 0;
    // The dialog is still alive here and the table keeps its A1 scope after Cancel, so the walk
    // meets 3 records and not 5.
    for (table.goTop(); !table.eof(); table.skip())
        ++scoped;
    EXPECT_EQ(scoped, 3);

    VELTOTREESELECTDIALOG none(nullptr, params(QString("Z9")));
    // No row has the code Z9, so there is nothing to pick and OK is disabled.
    EXPECT_FALSE(none.LATLEASTONERECORD);
    EXPECT_FALSE(none.findChild<QPushButton*>("OKBUTTON")->isEnabled());
}
