// The tree-and-list window as a picker: records chosen in the list or the
// tree gather in the selection view, whose IDs and records are the creator's
// result; the creator may refuse records, and mode 1 may take only codes of
// the last level and ends with the creator's OK.
#include <QMessageBox>
#include <QTreeWidget>

#include "SplitWindowFixture.h"
#include "common/TestEnv.h"
#include "framework/OpenWindowRegistry.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"
#include "menus/menu/VeltoMenu.h"
#include "sql/SqlFixture.h"

using testenv::expectModal;

namespace {

class SplitWindowSelectionTest : public SqlTest, protected SplitWindowDriver {
protected:
    void SetUp() override {
        SqlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTable(QStringLiteral("SplitCodes"),
                    QStringLiteral("BaCode VARCHAR(20), BaName VARCHAR(50)"));
        for (const char* row : {"01|Διαβήτης", "01.01|Τύπου 1", "01.01.001|Νεανικός",
                                "01.01.002|Ενηλίκων", "01.02|Τύπου 2"}) {
            const QStringList parts = QString::fromUtf8(row).split(QLatin1Char('|'));
            exec(QStringLiteral("INSERT INTO SplitCodes (BaCode, BaName) VALUES (?, ?)"),
                 {parts[0], parts[1]});
        }
    }
    void TearDown() override {
        closeAll();
        AppOpenWindowsRegistry.clear();
        SqlTest::TearDown();
    }
    qint64 idOf(const char* code) {
        return count(QStringLiteral("SELECT ID FROM SplitCodes WHERE BaCode = '") +
                     QLatin1String(code) + QLatin1Char('\''));
    }
    std::shared_ptr<VELTOSPLITWINDOWPARAMETERS> picker(int mode) {
        auto p = parameters(true);
        p->LSELECTIONENABLE = true;
        p->NSELECTIONMODE = mode;
        p->SMETHODCANBESELECTED = QStringLiteral("CANBESELECTED");
        return p;
    }
    static QStringList viewCodes(VELTOSPLITWINDOW* split) {
        QStringList codes;
        for (int row = 0; row < split->OVIEWARRAYSERVER->LastRec(); ++row)
            codes << split->OVIEWARRAYSERVER->FieldGet(row, QStringLiteral("BACODE")).toString();
        return codes;
    }
    static QString lastShown() {
        return testenv::shownModals().value(testenv::shownModals().size() - 1);
    }
};

TEST_P(SplitWindowSelectionTest, SeveralRecordsGatherOnceEachAndMakeTheResult) {
    auto p = picker(2);
    p->AEXISTINGDATA = {{idOf("01.02"), QStringLiteral("01.02"), QStringLiteral("Τύπου 2")}};
    VELTOSPLITWINDOW* split = open(p);
    ASSERT_TRUE(split->OVIEW);
    // Chosen earlier: shown and part of the result from the start.
    EXPECT_EQ(split->CSELECTEDIDLIST, QString::number(idOf("01.02")));
    EXPECT_TRUE(enabled(split->viewPopup(), "VIEWUNSELECTALL"));
    // Selection without the manager's rights: only Select follows the rows.
    clickItem(split, QStringLiteral("01.01"));
    EXPECT_FALSE(enabled(split->listPopup(), "LISTNEW"));
    EXPECT_FALSE(enabled(split->listPopup(), "LISTEDIT"));
    EXPECT_FALSE(creator->button("EDITBUTTON")->isEnabled());
    EXPECT_TRUE(enabled(split->listPopup(), "LISTSELECT"));

    clickListRow(split, 0);
    clickListRow(split, 1, Qt::ControlModifier);
    EXPECT_TRUE(choose(split->listPopup(), "LISTSELECT"));
    EXPECT_EQ(viewCodes(split), QStringList({"01.02", "01.01.001", "01.01.002"}));
    EXPECT_EQ(split->CSELECTEDIDLIST, QString::number(idOf("01.02")) + ", " +
                                          QString::number(idOf("01.01.001")) + ", " +
                                          QString::number(idOf("01.01.002")));
    ASSERT_EQ(split->ASELECTEDDATA.size(), 3);
    EXPECT_EQ(split->ASELECTEDDATA[1], (SplitRecord{idOf("01.01.001"), "01.01.001", "Νεανικός"}));

    // A record chosen twice is told and kept once; a refused one is not added.
    expectModal(testenv::clickButton(QMessageBox::Ok));
    clickListRow(split, 0);
    choose(split->listPopup(), "LISTSELECT");
    EXPECT_NE(
        lastShown().indexOf(QStringLiteral("\"( 01.01.001 ) - Νεανικός\"  είναι ήδη επιλεγμένη")),
        -1);
    creator->refuseSelect.insert(idOf("01.01"));
    clickItem(split, QStringLiteral("01.01"));
    expectModal(testenv::clickButton(QMessageBox::Ok));
    choose(split->treePopup(), "TREESELECT");
    EXPECT_NE(lastShown().indexOf(QStringLiteral("Δεν επιτρέπεται αυτή η επιλογή")), -1);
    EXPECT_EQ(viewCodes(split).size(), 3);
    EXPECT_EQ(creator->okCalls, 0);

    // A double click in the view takes its row out; Unselect All asks first.
    const QRect first = split->OVIEW->visualRect(split->OVIEW->model()->index(0, 0));
    QTest::mouseDClick(split->OVIEW->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(viewCodes(split), QStringList({"01.01.001", "01.01.002"}));
    expectModal(testenv::clickButton(QMessageBox::No));
    choose(split->viewPopup(), "VIEWUNSELECTALL");
    EXPECT_EQ(viewCodes(split).size(), 2);
    expectModal(testenv::clickButton(QMessageBox::Yes));
    choose(split->viewPopup(), "VIEWUNSELECTALL");
    EXPECT_TRUE(split->CSELECTEDIDLIST.isEmpty());
    EXPECT_TRUE(split->ASELECTEDDATA.isEmpty());
    EXPECT_FALSE(enabled(split->viewPopup(), "VIEWUNSELECTONE"));
}

TEST_P(SplitWindowSelectionTest, ModeOneTakesOneLastLevelRecordAndEndsWithTheCreatorsOk) {
    auto p = picker(1);
    p->LSELECTONLYLASTLEVEL = true;
    VELTOSPLITWINDOW* split = open(p);
    // A code of a higher level is refused, whatever padding it was read with.
    clickItem(split, QStringLiteral("01"));
    clickListRow(split, 0);
    expectModal(testenv::clickButton(QMessageBox::Ok));
    choose(split->listPopup(), "LISTSELECT");
    EXPECT_NE(lastShown().indexOf(QStringLiteral("μόνο από το τελαυταίο επίπεδο")), -1);
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(
        split->VIEWAPPEND(idOf("01.01"), QStringLiteral("01.01    "), QStringLiteral("Τύπου 1")));
    EXPECT_TRUE(viewCodes(split).isEmpty());
    EXPECT_EQ(creator->okCalls, 0);

    // A double click on a last-level item runs the creator's operation, then
    // selects it; the creator's OK ends the window and nothing runs on it after.
    clickItem(split, QStringLiteral("01.01.002"));
    creator->endOnOk = false;
    QTreeWidgetItem* item = split->OTREE->currentItem();
    QTest::mouseDClick(split->OTREE->viewport(), Qt::LeftButton, {},
                       split->OTREE->visualItemRect(item).center());
    EXPECT_EQ(creator->treeDoubleClicks, 1);
    EXPECT_EQ(viewCodes(split), QStringList{"01.01.002"});
    EXPECT_EQ(creator->okCalls, 1);

    clickItem(split, QStringLiteral("01.01"));
    clickListRow(split, 0);
    creator->endOnOk = true;
    EXPECT_TRUE(choose(split->listPopup(), "LISTSELECT"));
    EXPECT_EQ(creator->okCalls, 2);
    EXPECT_FALSE(creator->split);
}

TEST_P(SplitWindowSelectionTest, SearchSelectsTheItemOfAnIdAndMayOpenIt) {
    auto p = picker(0);
    p->LMANAGERWHENSELECT = true;
    VELTOSPLITWINDOW* split = open(p);
    EXPECT_EQ(split->OPARAMS->NSELECTIONMODE, 2); // 0 means several
    EXPECT_TRUE(split->SEARCH(idOf("01.01.002"), false));
    EXPECT_EQ(split->GETTREERECORDID(), idOf("01.01.002"));
    EXPECT_FALSE(recordWindow());
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(split->SEARCH(999999, false));
    EXPECT_NE(lastShown().indexOf(QStringLiteral("Η εγγραφή δεν βρέθηκε")), -1);
    EXPECT_EQ(split->GETTREERECORDID(), idOf("01.01.002"));
    EXPECT_TRUE(split->SEARCH(idOf("01.02"), true));
    ASSERT_TRUE(recordWindow());
    EXPECT_EQ(recordWindow()->findChild<QLineEdit*>(QStringLiteral("BaCode"))->text(),
              QStringLiteral("01.02"));
}

INSTANTIATE_TEST_SUITE_P(Servers, SplitWindowSelectionTest,
                         testing::ValuesIn(testenv::sqlDataSources()), testenv::dataSourceTestName);

} // namespace
