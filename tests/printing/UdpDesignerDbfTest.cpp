// The printout designer in DBF storage: printouts are records of
// UDPMaster.DBF, their columns records of UDPDetail.DBF in the current folder.
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "common/Typing.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"
#include "platform/dbf/DbfTable.h"
#include "printing/udp/UdpDbfTables.h"
#include "printing/udp/UdpDefinitions.h"
#include "printing/udp/UdpDesigner.h"

using testenv::expectModal;

namespace udpdesignerdbftest {

// Gives each test its own pair of DBF files in a temporary folder. The folder becomes the current
// one because the designer looks for its files there, and GLSQLMODE off selects DBF storage. Both
// are process-wide, so TearDown puts them back; it runs before the folder member is destroyed, so
// the folder is no longer the current one when it is removed.
class UdpDesignerDbf : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        kept = QDir::currentPath();
        QDir::setCurrent(folder.path());
        GLSQLMODE = false;
        // Deleting a printout asks this check for permission. TearDown clears it with an empty
        // function.
        setAdministratorCheck([] { return true; });
        ASSERT_TRUE(DbfTable::create(file("UDPMaster.DBF"), udpMasterDbfStructure()));
        ASSERT_TRUE(DbfTable::create(file("UDPDetail.DBF"), udpDetailDbfStructure()));
        // The two rows become records 1 and 2 in this order; the tests lock record 1 and look for
        // a new printout at record 3.
        DbfTable master;
        ASSERT_TRUE(master.open(file("UDPMaster.DBF")));
        // A printout whose number passes five digits, and one of another table.
        ASSERT_TRUE(master.appendRow({100001, QStringLiteral("Μηνύματα"), UDP_TABLE_SMSLOG, 2, 9, 12, false, 2}));
        // This holds the highest number in the file, so a new printout gets 100003 although the
        // highest of its own table is 100001.
        ASSERT_TRUE(master.appendRow({100002, QStringLiteral("Άλλος πίνακας"), 5, 1, 8, 10, false, 1}));
        DbfTable detail;
        ASSERT_TRUE(detail.open(file("UDPDetail.DBF")));
        ASSERT_TRUE(detail.appendRow({1, 100001, 2, 1, QStringLiteral("Πότε")}));
        // The designer doesn't list such a column, yet a save has to leave it in the file;
        // deleting the printout removes it too.
        ASSERT_TRUE(detail.appendRow({2, 100001, 999, 2, QStringLiteral("kept")})); // not in the catalogue
    }
    void TearDown() override
    {
        setAdministratorCheck({});
        GLSQLMODE = true;
        QDir::setCurrent(kept);
    }

    QString file(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    // "master:expr:order:caption" of the records of UDPDetail.DBF not deleted, in file order.
    QStringList details() const
    {
        // Opens the file anew at each call, so it can be used while the dialog is running and
        // shows what has been written so far. A file that can't be opened gives an empty list.
        DbfTable t;
        QStringList rows;
        if (!t.open(file("UDPDetail.DBF")))
            return rows;
        for (t.goTop(); !t.eof(); t.skip(1))
            rows << QStringLiteral("%1:%2:%3:%4")
                        .arg(t.fieldGet(QStringLiteral("MASTERID")).toInt())
                        .arg(t.fieldGet(QStringLiteral("EXPRID")).toInt())
                        .arg(t.fieldGet(QStringLiteral("PRINTORDER")).toInt())
                        .arg(t.fieldGet(QStringLiteral("CAPTION")).toString().trimmed());
        return rows;
    }
    static void click(QDialog& d, const char* name)
    {
        QTest::mouseClick(d.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    static QTreeWidget* grid(QDialog& d, const char* name)
    {
        return d.findChild<QTreeWidget*>(QString::fromLatin1(name));
    }
    static QStringList column(QTreeWidget* tree, int col)
    {
        QStringList texts;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(col);
        return texts;
    }

    QTemporaryDir folder;
    QString kept;
};

TEST_F(UdpDesignerDbf, ANewPrintoutHasGridLinesAndItsColumnsAreRecordsOfTheDetailFile)
{
    DLGUDP dialog(nullptr, {UDP_TABLE_SMSLOG, false});
    int made = 0;
    expectModal([&](QDialog& d) {
        // The table's printout with its stored columns; the other table's is not listed.
        EXPECT_EQ(column(grid(d, "LIST"), 0), QStringList{"100001"});
        // The stored column 999 is missing here, as the catalogue doesn't know it.
        EXPECT_EQ(column(grid(d, "LISTPRINT"), 1), QStringList{"2"});
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("TITLEFSIZE"))->text(), QStringLiteral("12"));

        click(d, "NEWBUTTON");
        // Kept outside the handler's widgets so that the new number can be compared with the
        // records.
        made = dialog.currentMasterId();
        EXPECT_EQ(made, 100003);
        EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("HASGRID"))->isChecked());
        EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("TITLE"))->text().isEmpty());
        testenv::typeText(d.findChild<QLineEdit*>(QStringLiteral("TITLE")), QStringLiteral("Νέα"));
        grid(d, "LISTFIELD")->clearSelection();
        // Rows 0 and 2 of the catalogue are expressions 1 and 3, stored below with print orders 1
        // and 2.
        grid(d, "LISTFIELD")->topLevelItem(0)->setSelected(true);
        grid(d, "LISTFIELD")->topLevelItem(2)->setSelected(true);
        click(d, "SELECTBUTTON");
        // Column 3 of this list is the caption. The first row keeps an empty one, which is stored
        // as empty text.
        grid(d, "LISTPRINT")->topLevelItem(1)->setText(3, QStringLiteral("Δικό μου"));
        click(d, "OKBUTTON");
        // The save has cleared the flag, so Cancel closes without a question; no answer is queued
        // for one.
        EXPECT_FALSE(dialog.LSOMETHINGCHANGED);
        click(d, "CANCELBUTTON");
        return d.result();
    });
    runModal(dialog);
    // The columns of the existing printout come first and unchanged, and the new ones are appended
    // behind them.
    EXPECT_EQ(details(), (QStringList{"100001:2:1:Πότε", "100001:999:2:kept", "100003:1:1:", "100003:3:2:Δικό μου"}));

    DbfTable master;
    ASSERT_TRUE(master.open(file("UDPMaster.DBF")));
    ASSERT_TRUE(master.goTo(3));
    // Apart from title and table, the values checked from here on were not entered by the test:
    // they are what a new printout starts with.
    EXPECT_EQ(master.fieldGet(QStringLiteral("ID")).toInt(), 100003);
    EXPECT_EQ(master.fieldGet(QStringLiteral("TITLE")).toString().trimmed(), QStringLiteral("Νέα"));
    EXPECT_EQ(master.fieldGet(QStringLiteral("TABLEID")).toInt(), UDP_TABLE_SMSLOG);
    EXPECT_EQ(master.fieldGet(QStringLiteral("FONTID")).toInt(), 1);
    EXPECT_EQ(master.fieldGet(QStringLiteral("FONTSIZE")).toInt(), UDP_DEFAULT_FONTSIZE);
    EXPECT_EQ(master.fieldGet(QStringLiteral("TITLEFSIZE")).toInt(), UDP_DEFAULT_TITLEFONTSIZE);
    EXPECT_EQ(master.fieldGet(QStringLiteral("PORTLANDID")).toInt(), UDP_DEFAULT_ORIENTATION);
    EXPECT_TRUE(master.fieldGet(QStringLiteral("HASGRID")).toBool());
}

// Another workstation holding the printout's record keeps this one from
// writing or deleting its columns: nothing of them is touched. Once it lets
// go, the save replaces the catalogue's columns and the deletion removes the
// printout with all of its columns.
TEST_F(UdpDesignerDbf, APrintoutHeldElsewhereIsNeitherSavedNorDeleted)
{
    // A second open table on the same file plays the other workstation; its lock on record 1 holds
    // printout 100001.
    DbfTable elsewhere;
    ASSERT_TRUE(elsewhere.open(file("UDPMaster.DBF")));
    ASSERT_TRUE(elsewhere.lockRecord(1));
    DLGUDP dialog(nullptr, {UDP_TABLE_SMSLOG, false});
    expectModal([&](QDialog& d) {
        grid(d, "LISTPRINT")->topLevelItem(0)->setText(3, QStringLiteral("Αλλαγή"));
        click(d, "OKBUTTON");
        // A refused save leaves the change pending, so the same edit can be saved after the lock
        // is gone.
        EXPECT_TRUE(dialog.LSOMETHINGCHANGED);
        click(d, "DELETEBUTTON");
        EXPECT_EQ(column(grid(d, "LIST"), 0), QStringList{"100001"});
        // Neither the refused save nor the refused deletion has changed a column, not even in
        // part.
        EXPECT_EQ(details(), (QStringList{"100001:2:1:Πότε", "100001:999:2:kept"}));

        elsewhere.unlockRecord(1);
        click(d, "OKBUTTON");
        // The catalogue column is replaced by a new record at the end, which is why it now stands
        // behind 999. The unknown column stays where it was.
        EXPECT_EQ(details(), (QStringList{"100001:999:2:kept", "100001:2:1:Αλλαγή"}));
        click(d, "DELETEBUTTON");
        EXPECT_EQ(grid(d, "LIST")->topLevelItemCount(), 0);
        // Unlike the save, the deletion takes column 999 along.
        EXPECT_TRUE(details().isEmpty());
        click(d, "CANCELBUTTON");
        return d.result();
    });
    // These answers are used in the order of the clicks above. The second OK click and the final
    // Cancel succeed without a window, so they have none here.
    expectModal(testenv::clickButton(QMessageBox::Ok));  // the save: held elsewhere
    expectModal(testenv::clickButton(QMessageBox::Yes)); // delete?
    expectModal(testenv::clickButton(QMessageBox::Ok));  // the deletion: held elsewhere
    expectModal(testenv::clickButton(QMessageBox::Yes)); // delete?
    runModal(dialog);
    EXPECT_TRUE(testenv::shownModals().join(u'|').contains(QStringLiteral("άλλο σταθμό εργασίας")));
    DbfTable master;
    ASSERT_TRUE(master.open(file("UDPMaster.DBF")));
    // Record 1 is deleted, so the first record found is the second one.
    master.goTop();
    EXPECT_EQ(master.fieldGet(QStringLiteral("ID")).toInt(), 100002); // the other table's printout stays
}

} // namespace udpdesignerdbftest
