// The tree-and-list window over a DBF code table (code tables stored as DBF
// files): the same user's moves as over SQL, on the file.
#include <QMessageBox>
#include <QTreeWidget>

#include "SplitWindowFixture.h"
#include "common/TestEnv.h"
#include "core/Globals.h"
#include "framework/OpenWindowRegistry.h"
#include "grid/VeltoBBrowser.h"

using testenv::expectModal;

namespace {

// Drives the tree-and-list window in DBF mode, on a file built anew for each test. SetUp switches
// the global mode, creates the file and fills it; the driver then opens the window and plays the
// user's clicks, and the tests compare the tree, the list and the records read back directly from
// the file. The mode is global, so TearDown has to restore it for the tests that follow.
class SplitWindowDbfTest : public testing::Test, protected SplitWindowDriver {
protected:
    void SetUp() override {
        GLSQLMODE = false;
        DTSPLITFIXCODES::create();
        // The records are stored out of code order on purpose, so a tree in the right order proves
        // sorting by code and not by position in the file.
        add({{1, "02", "Μάτια"},
             {2, "01.02", "Τύπου 2"},
             {3, "01", "Διαβήτης"},
             {4, "01.01.001", "Νεανικός"},
             {5, "01.01", "Τύπου 1"}});
    }
    void TearDown() override {
        // The windows close while the mode is still the one they were opened in; only then is it
        // switched back.
        closeAll();
        AppOpenWindowsRegistry.clear();
        GLSQLMODE = true;
    }
    struct Row {
        qint64 id;
        const char* code;
        const char* name;
    };
    static void add(const QList<Row>& rows) {
        DbfTable table;
        ASSERT_TRUE(table.open(DTSPLITFIXCODES::path()));
        // Values go in the field order of DTSPLITFIXCODES::create(): ID, code, description.
        for (const Row& r : rows)
            ASSERT_TRUE(
                table.appendRow({r.id, QString::fromUtf8(r.code), QString::fromUtf8(r.name)}));
        table.close();
    }
    // The live records as "id|code|name", in file order.
    static QStringList stored() {
        QStringList rows;
        DbfTable table;
        if (!table.open(DTSPLITFIXCODES::path()))
            return rows;
        // Field numbers start at 1. Character fields have a fixed width, so their padding is
        // trimmed before comparing.
        for (table.goTop(); !table.eof(); table.skip())
            rows << table.fieldGet(1).toString() + QLatin1Char('|') +
                        table.fieldGet(2).toString().trimmed() + QLatin1Char('|') +
                        table.fieldGet(3).toString().trimmed();
        table.close();
        return rows;
    }
    static QString lastShown() {
        // With no box shown the index is -1 and value() gives an empty string, so the check fails
        // instead of the program stopping.
        return testenv::shownModals().value(testenv::shownModals().size() - 1);
    }
};

TEST_F(SplitWindowDbfTest, TheTreeAndTheListReadTheFileThroughTwoServers) {
    VELTOSPLITWINDOW* split = open(parameters(false));
    // Each server has its own current record, so reading the list does not move the tree's
    // position.
    EXPECT_NE(split->OTREESERVERDBF, split->OLISTSERVERDBF);
    EXPECT_EQ(treeLines(split),
              QStringList({"Όλες οι κατηγορίες", "  01|Διαβήτης", "    01.01|Τύπου 1",
                           "      01.01.001|Νεανικός", "    01.02|Τύπου 2", "  02|Μάτια"}));
    // Nothing has been clicked yet: the list shows the first level.
    EXPECT_EQ(listCodes(split), QStringList({"01", "02"}));
    // Only direct children are listed: "01" gives its two children but not 01.01.001, and a leaf
    // gives an empty list.
    const struct {
        const char* code;
        QStringList list;
    } cases[] = {
        {"01", {"01.01", "01.02"}}, {"01.01", {"01.01.001"}}, {"01.01.001", {}}, {"02", {}}};
    for (const auto& c : cases) {
        clickItem(split, QString::fromLatin1(c.code));
        EXPECT_EQ(listCodes(split), c.list) << c.code;
    }
}

TEST_F(SplitWindowDbfTest, EditMovesTheItemAndDeleteTakesTheRecordFromTheFile) {
    VELTOSPLITWINDOW* split = open(parameters(false));
    clickItem(split, QStringLiteral("01.02"));
    ASSERT_TRUE(choose(split->treePopup(), "TREEEDIT"));
    QWidget* window = recordWindow();
    ASSERT_TRUE(window);
    type(window, "BaCode", QStringLiteral("02.01"));
    click(window, "OKButton");
    // Four lines come first: the caption, 01, 01.01 and 01.01.001. The edited item has left 01 and
    // hangs under 02.
    EXPECT_EQ(treeLines(split).mid(4), QStringList({"  02|Μάτια", "    02.01|Τύπου 2"}));

    clickItem(split, QStringLiteral("01"));
    clickListRow(split, 0); // 01.01 has a child
    expectModal(testenv::clickButton(QMessageBox::Ok));
    choose(split->listPopup(), "LISTDELETE");
    EXPECT_NE(lastShown().indexOf(QStringLiteral("Υπάρχουν εξαρτημένες εγγραφές")), -1);

    clickItem(split, QStringLiteral("02"));
    clickListRow(split, 0);
    // The answer is queued before the command, because choose() does not return until the box is
    // closed.
    expectModal(testenv::clickButton(QMessageBox::Yes));
    choose(split->listPopup(), "LISTDELETE");
    EXPECT_TRUE(listCodes(split).isEmpty());
    EXPECT_FALSE(split->itemByName(QStringLiteral("02.01")));
    // Record 2 is the one that was edited to 02.01; the others keep their IDs and their place.
    EXPECT_EQ(stored(), QStringList({"1|02|Μάτια", "3|01|Διαβήτης", "4|01.01.001|Νεανικός",
                                     "5|01.01|Τύπου 1"}));
}

TEST_F(SplitWindowDbfTest, ANewRecordFromTheListGetsTheNextIdAndItsPlace) {
    VELTOSPLITWINDOW* split = open(parameters(false));
    clickItem(split, QStringLiteral("01"));
    creator->button("NEWBUTTON")->click();
    QWidget* window = recordWindow();
    ASSERT_TRUE(window);
    // "01.00" sorts before its sisters, so a record merely added at the end of the list or tree
    // would be noticed.
    type(window, "BaCode", QStringLiteral("01.00"));
    type(window, "BaName", QStringLiteral("Προδιαβήτης"));
    click(window, "OKButton");
    EXPECT_EQ(listCodes(split), QStringList({"01.00", "01.01", "01.02"}));
    EXPECT_EQ(treeLines(split).mid(1, 2), QStringList({"  01|Διαβήτης", "    01.00|Προδιαβήτης"}));
    // The highest ID in the file was 5.
    EXPECT_TRUE(stored().contains(QStringLiteral("6|01.00|Προδιαβήτης")));
}

TEST_F(SplitWindowDbfTest, ARecordWithoutIdIsReportedAndOnlyItIsDeleted) {
    add({{0, "03", "Χωρίς ID"}, {0, "04", "Κι αυτό"}});
    // One box for each record without ID, in the order Yes for 03 and No for 04. They are queued
    // before open() because the boxes appear while the window opens.
    expectModal(testenv::clickButton(QMessageBox::Yes));
    expectModal(testenv::clickButton(QMessageBox::No));
    VELTOSPLITWINDOW* split = open(parameters(false));
    EXPECT_NE(testenv::shownModals().value(0).indexOf(QStringLiteral("Κωδικός :  03")), -1);
    // Both records carry ID 0, so a deletion that went by ID alone would take this one too.
    EXPECT_TRUE(stored().contains(QStringLiteral("0|04|Κι αυτό")));
    EXPECT_FALSE(stored().contains(QStringLiteral("0|03|Χωρίς ID")));
    // The caption and the five numbered records: 04 stays in the file but gets no tree item.
    EXPECT_EQ(treeLines(split).size(), 6);
}

} // namespace
