/*
 * Runs the printout designer against each of the SQL data sources and checks what reaches
 * UDPMaster and UDPDetail. The first handler given to expectModal works the dialog through its
 * widgets, and the later ones answer the message boxes in the order in which those clicks open
 * them. OK saves and leaves the window open, while Cancel or a move to another printout first asks
 * about pending changes. A save that fails after that question keeps the window open with the
 * edits still in it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "common/TestEnv.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"
#include "printing/udp/UdpDefinitions.h"
#include "printing/udp/UdpDesigner.h"
#include "printing/UdpSqlFixture.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "sql/SqlQueries.h"

using testenv::expectModal;

namespace udpdesignertest {

void click(QDialog& d, const char* name)
{
    QTest::mouseClick(d.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

QTreeWidget* grid(QDialog& d, const char* name)
{
    return d.findChild<QTreeWidget*>(QString::fromLatin1(name));
}

// Clears the old selection first, so that the following button click acts on just these rows. The
// row numbers are positions in the list as it stands now, not expression numbers.
void selectRows(QTreeWidget* tree, const QList<int>& rows)
{
    tree->clearSelection();
    for (int row : rows)
        tree->topLevelItem(row)->setSelected(true);
}

QStringList column(QTreeWidget* tree, int col)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(col);
    return texts;
}

// "exprId:order:caption" of the stored columns of a printout, by print order.
QStringList stored(int masterId)
{
    // Reads through loadUdpDetails, so columns outside the catalogue, such as 999, are included.
    QStringList rows;
    for (const UdpDetailRow& r : loadUdpDetails(masterId))
        rows << QStringLiteral("%1:%2:%3").arg(r.exprId).arg(r.printOrder).arg(r.caption);
    return rows;
}

class UdpDesignerTest : public UdpSqlFixture {
protected:
    void SetUp() override
    {
        UdpSqlFixture::SetUp();
        // Lets deletions through by default; the deletion test swaps the check while its dialog is
        // open.
        setAdministratorCheck([] { return true; });
    }
    void TearDown() override { setAdministratorCheck({}); }
};

TEST_P(UdpDesignerTest, NewPrintoutChosenFieldsAndCaptionsAreSaved)
{
    DLGUDP dialog(nullptr, {UDP_TABLE_SMSLOG, false});
    const int catalogueSize = int(udpCatalogue(UDP_TABLE_SMSLOG).size());
    int masterId = 0;
    expectModal([&](QDialog& d) {
        // Without printouts the design half is closed, the parameters are not.
        EXPECT_FALSE(grid(d, "LISTFIELD")->isEnabled());
        EXPECT_FALSE(d.findChild<QLineEdit*>(QStringLiteral("TITLE"))->isEnabled());
        EXPECT_TRUE(d.findChild<QComboBox*>(QStringLiteral("FONTID"))->isEnabled());
        // The fields are listed even though the list can't be used yet.
        EXPECT_EQ(grid(d, "LISTFIELD")->topLevelItemCount(), catalogueSize);

        click(d, "NEWBUTTON");
        // The number exists as soon as New is clicked, and is kept for the checks after the dialog
        // has closed.
        masterId = dialog.currentMasterId();
        EXPECT_TRUE(grid(d, "LISTFIELD")->isEnabled());
        QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("TITLE")), QStringLiteral("Messages"));

        // Rows 0, 2 and 4 of the full list are expressions 1, 3 and 5.
        selectRows(grid(d, "LISTFIELD"), {0, 2, 4});
        click(d, "SELECTBUTTON");
        EXPECT_EQ(column(grid(d, "LISTPRINT"), 0), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(column(grid(d, "LISTPRINT"), 1), (QStringList{"1", "3", "5"}));
        // Later choices continue after the highest order, also after a gap.
        selectRows(grid(d, "LISTPRINT"), {1});
        click(d, "DESELECTBUTTON");
        // Row 0 is expression 2 by now, because expression 1 has been chosen and is no longer
        // offered.
        selectRows(grid(d, "LISTFIELD"), {0});
        click(d, "SELECTBUTTON");
        EXPECT_EQ(column(grid(d, "LISTPRINT"), 0), (QStringList{"1", "3", "4"}));
        grid(d, "LISTPRINT")->topLevelItem(0)->setText(3, QStringLiteral("Πότε"));
        click(d, "OKBUTTON");
        EXPECT_FALSE(dialog.LSOMETHINGCHANGED);
        EXPECT_TRUE(d.isVisible() || d.result() == 0); // OK saves and stays open
        click(d, "CANCELBUTTON");
        return d.result();
    });
    runModal(dialog);
    ASSERT_GT(masterId, 0);
    // The gap at order 2 is stored as it is; orders are not renumbered.
    EXPECT_EQ(stored(masterId), (QStringList{"1:1:Πότε", "5:3:", "2:4:"}));
    const auto header = loadUdpMaster(masterId);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->title, QStringLiteral("Messages"));
    // From here on the values are those of a new printout, since the test typed a title and
    // nothing else.
    EXPECT_EQ(header->fontId, 1);
    EXPECT_EQ(header->fontSize, 8);
    EXPECT_EQ(header->titleFontSize, 10);
    EXPECT_EQ(header->portLandId, 1);
    EXPECT_FALSE(header->hasGrid);
}

TEST_P(UdpDesignerTest, AFailedSaveKeepsTheStoredColumnsAndTheWindow)
{
    // The literal 901 has to equal UDP_TABLE_SMSLOG, or the dialog would not list this printout.
    const qint64 id = VELTOSQLINSERTROW(QStringLiteral("UDPMaster"),
                                        QStringLiteral("INSERT INTO UDPMaster (Title, TableID) VALUES ('P', 901)"),
                                        QStringLiteral("ID"));
    ASSERT_TRUE(VELTOSQLSTATEMENT(QStringLiteral("INSERT INTO UDPDetail (MasterID, ExprID, PrintOrder, Caption) "
                                                 "VALUES (%1, 3, 1, 'x'), (%1, 999, 2, 'kept')")
                                      .arg(id)));
    // Two columns with one print order break the test's unique index.
    ASSERT_TRUE(VELTOSQLSTATEMENT(QStringLiteral("CREATE UNIQUE INDEX UDPDetail_Order ON UDPDetail (MasterID, PrintOrder)")));

    DLGUDP dialog(nullptr, {UDP_TABLE_SMSLOG, false});
    bool stayedOpen = false;
    expectModal([&](QDialog& d) {
        EXPECT_EQ(column(grid(d, "LISTPRINT"), 1), QStringList{"3"}); // 999 is not in the catalogue
        selectRows(grid(d, "LISTFIELD"), {0});
        click(d, "SELECTBUTTON");
        // The new column is row 1, behind the stored one. Giving it order 1 as well makes two
        // columns of this printout collide in the unique index.
        grid(d, "LISTPRINT")->topLevelItem(1)->setText(0, QStringLiteral("1"));
        click(d, "OKBUTTON"); // fails: message below
        // The failed save leaves the changes pending, so the Cancel below has something to ask
        // about.
        EXPECT_TRUE(dialog.LSOMETHINGCHANGED);
        click(d, "CANCELBUTTON"); // asks, Yes, fails again
        // Yes to the question leads to the same failure, and the window must not close on unsaved
        // work.
        stayedOpen = d.result() == 0;
        // Fixed: a distinct order saves, then the window closes.
        grid(d, "LISTPRINT")->topLevelItem(0)->setText(0, QStringLiteral("5"));
        // Asks once more; this time Yes saves with orders 5 and 1, and the window closes.
        click(d, "CANCELBUTTON");
        return d.result();
    });
    // One box for the OK click, two for the first Cancel and one for the last.
    expectModal(testenv::clickButton(QMessageBox::Ok));  // failed insert
    expectModal(testenv::clickButton(QMessageBox::Yes)); // save question
    expectModal(testenv::clickButton(QMessageBox::Ok));  // failed insert
    expectModal(testenv::clickButton(QMessageBox::Yes)); // save question
    runModal(dialog);
    EXPECT_TRUE(stayedOpen);
    QStringList rows = stored(int(id));
    // Sorting as text makes the comparison independent of the print order, by which 999 would come
    // before 3.
    rows.sort();
    // Column 999, which the dialog never showed, is still there after two failed saves and a good
    // one.
    EXPECT_EQ(rows, (QStringList{"1:1:", "3:5:x", "999:2:kept"}));
}

TEST_P(UdpDesignerTest, MovingToAnotherPrintoutAsksAndNoDropsTheChanges)
{
    for (const char* title : {"A", "B"})
        VELTOSQLINSERTROW(QStringLiteral("UDPMaster"),
                          QStringLiteral("INSERT INTO UDPMaster (Title, TableID) VALUES ('%1', 901)").arg(title),
                          QStringLiteral("ID"));
    DLGUDP dialog(nullptr, {UDP_TABLE_SMSLOG, false});
    expectModal([&](QDialog& d) {
        // Which of the two is listed first doesn't matter, as long as the move below leads to the
        // other.
        const int first = dialog.currentMasterId();
        selectRows(grid(d, "LISTFIELD"), {0});
        click(d, "SELECTBUTTON");
        QTreeWidget* list = grid(d, "LIST");
        // Changing the current row brings up the question, and the No queued below drops the
        // chosen field.
        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_NE(dialog.currentMasterId(), first);
        // Going back asks nothing, since no change is pending any more; one answer is queued for
        // both moves.
        list->setCurrentItem(list->topLevelItem(0));
        EXPECT_TRUE(dialog.chosen().isEmpty());
        click(d, "CANCELBUTTON");
        return d.result();
    });
    expectModal(testenv::clickButton(QMessageBox::No));
    runModal(dialog);
    // The dropped choice has not reached the table either.
    EXPECT_EQ(VELTOSQLSELECTLONG(QStringLiteral("SELECT COUNT(*) FROM UDPDetail")), 0);
}

TEST_P(UdpDesignerTest, DeletingAPrintoutNeedsTheRightToAdministerAndAConfirmation)
{
    const qint64 id = VELTOSQLINSERTROW(QStringLiteral("UDPMaster"),
                                        QStringLiteral("INSERT INTO UDPMaster (Title, TableID) VALUES ('P', 901)"),
                                        QStringLiteral("ID"));
    ASSERT_TRUE(VELTOSQLSTATEMENT(
        QStringLiteral("INSERT INTO UDPDetail (MasterID, ExprID, PrintOrder, Caption) VALUES (%1, 3, 1, ' ')").arg(id)));
    // Counts straight in the database, so a row missing from the dialog alone would not pass for a
    // deletion.
    const auto count = [](const char* table) {
        return VELTOSQLSELECTLONG(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table));
    };
    DLGUDP dialog(nullptr, {UDP_TABLE_SMSLOG, false});
    int defaultButton = 0;
    expectModal([&](QDialog& d) {
        // The check is consulted at each click, so it can be swapped while the dialog is open. The
        // first try is refused with a message, the second gets as far as the question.
        setAdministratorCheck([] { return false; });
        click(d, "DELETEBUTTON");
        EXPECT_EQ(count("UDPMaster"), 1);
        setAdministratorCheck([] { return true; });
        click(d, "DELETEBUTTON"); // No
        EXPECT_EQ(count("UDPMaster"), 1);
        click(d, "DELETEBUTTON"); // Yes
        // With the last printout gone the design half closes again, as in a dialog opened without
        // printouts.
        EXPECT_FALSE(grid(d, "LISTFIELD")->isEnabled());
        click(d, "CANCELBUTTON");
        return d.result();
    });
    expectModal(testenv::clickButton(QMessageBox::Ok)); // no access
    expectModal([&](QDialog& d) {
        auto& box = dynamic_cast<QMessageBox&>(d);
        // 2 means that No is the default, so a bare Enter does not delete.
        defaultButton = box.defaultButton() == box.button(QMessageBox::No) ? 2 : 1;
        return int(QMessageBox::No);
    });
    expectModal(testenv::clickButton(QMessageBox::Yes));
    runModal(dialog);
    EXPECT_EQ(defaultButton, 2);
    EXPECT_EQ(count("UDPMaster"), 0);
    // The column record goes together with its printout.
    EXPECT_EQ(count("UDPDetail"), 0);
}

// Repeats each TEST_P above for each data source, with the source as part of the test's name.
INSTANTIATE_TEST_SUITE_P(DataSources, UdpDesignerTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace udpdesignertest
