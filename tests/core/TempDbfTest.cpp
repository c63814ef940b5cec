// Temporary DBF tables: names, structure adjustment, orders, replacement,
// failure messages and the clean-up of the program's own files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/TempDbf.h"
#include "core/TempSpace.h"
#include "platform/settings/AppPaths.h"

namespace {

// The memo field NOTES gives the table a companion file, which the tests look for as .Fpt or .Dbt.
// Each test works on its own copy, because the creation call may change the structure it is given.
const DbfStructure kListFields = {
    {"CODE", u'N', 6, 0}, {"NAME", u'C', 20, 0}, {"NOTES", u'M', 10, 0}};

QString tempFile(const QString& name) {
    return AppPaths::tempDir() + u'/' + name;
}

// Reports a fixed 2^40 free bytes, so that a nearly full disk can't bring up the low-space warning
// in a test that expects no box. The empty function afterwards takes the stub away, and the
// clean-up removes the files the test made.
class TempDbf : public testing::Test {
protected:
    void SetUp() override {
        tempspace::setFreeSpaceProbe([](const QString&) { return qint64(1) << 40; });
    }
    void TearDown() override {
        tempspace::setFreeSpaceProbe({});
        tempdbf::cleanUp();
    }
};

TEST_F(TempDbf, NamesTheTableAndItsOrdersAfterTheUpperCasedBaseName) {
    DbfStructure fields = kListFields;
    ASSERT_TRUE(VELTOCREATETEMPDBF(tempFile("list.dbf"), fields, {"NAME", "CODE + NAME"}));
    const QString table = tempFile("LIST.Dbf");
    EXPECT_EQ(tempdbf::tablePathFor(tempFile("list.dbf")), table);
    EXPECT_TRUE(QFileInfo::exists(table));
    EXPECT_TRUE(QFileInfo::exists(tempFile("LIST.Fpt"))) << "driver 1 makes FoxPro tables";
    EXPECT_FALSE(QFileInfo::exists(tempFile("LIST.Cdx"))) << "orders are kept in memory";

    const auto orders = tempdbf::ordersOf(table);
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(orders[0].tag, "LIST1");
    EXPECT_EQ(orders[1].tag, "LIST2");
    // The second order was given as "CODE + NAME"; the expression is split at the plus into its
    // field names.
    EXPECT_EQ(orders[1].fields, (QStringList{"CODE", "NAME"}));

    DbfTable t;
    ASSERT_TRUE(t.open(table, DbfTable::OpenMode::Exclusive)) << "the table is left closed";
    EXPECT_EQ(t.codePage(), DbfCodePage::Cp737) << "created with the ANSI mode off";
    EXPECT_TRUE(dbfsettings::ansi()) << "the ANSI mode is restored";
    ASSERT_TRUE(t.appendRow({2, "Βήτα"}));
    ASSERT_TRUE(t.appendRow({1, "Άλφα"}));
    // With no index file on disk, a freshly opened table doesn't know its orders. They have to be
    // applied to it before setOrder can find LIST1.
    EXPECT_EQ(tempdbf::applyTempDbfOrders(t), 2);
    ASSERT_TRUE(t.setOrder("LIST1"));
    // LIST1 orders by NAME, so the two letters "Βή" are enough to land on "Βήτα", whose CODE is 2.
    EXPECT_TRUE(t.seek("Βή"));
    EXPECT_EQ(t.fieldGet("CODE").toDouble(), 2);
}

TEST_F(TempDbf, AdjustsTheStructureInPlace) {
    // Numeric lengths are cut to 19 and keep their decimals: 25,2 becomes 19,2. The character
    // fields of 23 and 48 whose names end in DATE, in either letter case, become dates of 8. Notes
    // has the same 23 but not the name, and DATEX has only 22; both stay as they are.
    DbfStructure fields = {{"TOTAL", u'N', 25, 2},    {"SMALL", u'N', 19, 0},
                           {"ADate", u'C', 23, 0},    {"Notes", u'C', 23, 0},
                           {"LASTDATE", u'C', 48, 0}, {"DATEX", u'C', 22, 0}};
    ASSERT_TRUE(VELTOCREATETEMPDBF(tempFile("adjust"), fields, {}, false, false));
    const DbfStructure expected = {{"TOTAL", u'N', 19, 2},   {"SMALL", u'N', 19, 0},
                                   {"ADate", u'D', 8, 0},    {"Notes", u'C', 23, 0},
                                   {"LASTDATE", u'D', 8, 0}, {"DATEX", u'C', 22, 0}};
    EXPECT_EQ(fields, expected);
    DbfTable t;
    ASSERT_TRUE(t.open(tempFile("ADJUST.Dbf")));
    // Fields count from 1 here, so field 3 is ADate and field 1 is TOTAL.
    EXPECT_EQ(t.field(3).type, u'D');
    EXPECT_EQ(t.field(1).length, 19);
    EXPECT_TRUE(tempdbf::ordersOf(t.path()).isEmpty());
}

TEST_F(TempDbf, ReplacesAnOldTableOfTheSameName) {
    DbfStructure fields = kListFields;
    ASSERT_TRUE(VELTOCREATETEMPDBF(tempFile("REPL.DBF"), fields));
    {
        // The inner block ends this table object before the next creation replaces the files it
        // has open.
        DbfTable t;
        ASSERT_TRUE(t.open(tempFile("REPL.Dbf")));
        ASSERT_TRUE(t.appendRow({1, "old", "old memo"}));
    }
    // The sixth argument picks the driver; 2 also changes the memo file from .Fpt to .Dbt.
    ASSERT_TRUE(VELTOCREATETEMPDBF(tempFile("REPL.DBF"), fields, {}, false, false, 2));
    DbfTable t;
    ASSERT_TRUE(t.open(tempFile("REPL.Dbf")));
    EXPECT_EQ(t.recCount(), 0);
    EXPECT_EQ(t.format(), DbfFormat::DBase3) << "driver 2 makes dBASE III tables";
    EXPECT_TRUE(QFileInfo::exists(tempFile("REPL.Dbt")));
}

TEST_F(TempDbf, FailureShowsTheMessageUnlessSilent) {
    DbfStructure fields = kListFields;
    const QString outside = testenv::root() + "/data/OUT.DBF";
    // The answer is queued before the call, since the box is shown and closed while the call is
    // still running.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOCREATETEMPDBF(outside, fields))
        << "tables are made only in the temporary folder";
    ASSERT_EQ(testenv::shownModals().size(), 1);
    EXPECT_TRUE(testenv::shownModals()[0].startsWith(
        "Προσοχή: Υπήρξε πρόβλημα στην δημιουργία του προσωρινού αρχείου εκτύπωσης"));
    EXPECT_FALSE(QFileInfo::exists(testenv::root() + "/data/OUT.Dbf"));

    // No DBF field has the type Q, so the creation fails inside the right folder too. The last
    // argument asks for silence, and the count of boxes stays at the one from above.
    DbfStructure bad = {{"X", u'Q', 1, 0}};
    EXPECT_FALSE(VELTOCREATETEMPDBF(tempFile("bad"), bad, {}, false, false, 1, true));
    EXPECT_EQ(testenv::shownModals().size(), 1) << "the silent form shows nothing";
}

TEST_F(TempDbf, LowSpaceWarnsButDoesNotStopTheCreation) {
    tempspace::setFreeSpaceProbe([](const QString&) { return qint64(1000); });
    DbfStructure fields = kListFields;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_TRUE(VELTOCREATETEMPDBF(tempFile("low"), fields));
    ASSERT_EQ(testenv::shownModals().size(), 1);
    EXPECT_TRUE(testenv::shownModals()[0].contains("Εχετε υπ' όψιν σας"));
    // The same table is made again in the silent form. No answer is queued for it, and the count
    // still holds just the first warning.
    EXPECT_TRUE(VELTOCREATETEMPDBF(tempFile("low"), fields, {}, false, false, 1, true));
    EXPECT_EQ(testenv::shownModals().size(), 1);
}

TEST_F(TempDbf, UniqueNamesAndCleanUpTouchOnlyOwnFiles) {
    // A reservation leaves a file behind, which is why the second call moves on to REP1. The
    // clean-up below counts REP1.Dbf and REP3.Dbf although no table is created under those names.
    const QString first = tempdbf::reserveUniqueName("rep");
    const QString second = tempdbf::reserveUniqueName("rep");
    EXPECT_EQ(first, tempFile("REP.Dbf"));
    EXPECT_EQ(second, tempFile("REP1.Dbf"));
    QFile foreign(tempFile("REP2.Dbf")); // made by someone else
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();
    EXPECT_EQ(tempdbf::reserveUniqueName("rep"), tempFile("REP3.Dbf"));
    EXPECT_FALSE(QFileInfo(AppPaths::tempDir()).permissions() &
                 (QFileDevice::ReadOther | QFileDevice::ReadGroup));

    DbfStructure fields = kListFields;
    // Creating over a reserved name is allowed: REP.Dbf becomes a real table, and the memo field
    // adds REP.Fpt, the fourth file counted.
    ASSERT_TRUE(VELTOCREATETEMPDBF(first, fields, {"NAME"}));
    EXPECT_EQ(tempdbf::cleanUp(), 4); // REP.Dbf, REP.Fpt, REP1.Dbf, REP3.Dbf
    EXPECT_TRUE(QFileInfo::exists(tempFile("REP2.Dbf")));
    EXPECT_EQ(QDir(AppPaths::tempDir()).entryList(QDir::Files), QStringList{"REP2.Dbf"});
    // The clean-up drops the orders remembered for a table along with its files.
    EXPECT_TRUE(tempdbf::ordersOf(first).isEmpty());
}

} // namespace
