/*
 * Checks how the next free number under a tree code is proposed and stored, against a real table
 * with a unique index on its code. The tests add codes, then ask for a proposal at a level under a
 * parent or have a node stored. Failure shows in two ways: a proposal falls back to zeros or
 * blanks, while an insert returns an empty string and stores nothing. An expected message box gets
 * its answer registered before the call that raises it.
 */
#include <QMessageBox>

#include "framework/TreeCodes.h"
#include "sql/SqlFixture.h"

namespace {
const CodeLevelLayout kLevels{{1, 2}, {3, 3}, {6, 4}};
const QVector<int> kLengths{2, 5, 9};
} // namespace

class TreeCodesSqlTest : public SqlTest {
protected:
    void SetUp() override {
        SqlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTable("FxTree", "Code VARCHAR(9) NOT NULL, Name VARCHAR(20)");
        exec("CREATE UNIQUE INDEX FxTreeCode ON FxTree (Code)");
    }
    void add(const QString& code) { exec("INSERT INTO FxTree (Code) VALUES (?)", {code}); }
    QString next(int level, const QString& parent) {
        return VELTONEXTSQLTREECODE(kLevels, kLengths, level, ".", "FxTree", "Code", "Code",
                                    parent);
    }
};

TEST_P(TreeCodesSqlTest, ProposalsFillGapsFromBelow) {
    EXPECT_EQ(next(1, ""), QStringLiteral("01"));
    for (const char* code : {"01", "01.01", "01.01.001", "01.02", "02", "02.03", "02.05", "04"})
        add(code);
    EXPECT_EQ(next(1, ""), QStringLiteral("03"));
    EXPECT_EQ(next(2, "01"), QStringLiteral("03"));
    // With 02.03 and 02.05 stored, the number just below the lowest is offered first, then 01;
    // only when nothing is free below does the gap at 04 come. Spaces after the parent do not
    // matter.
    EXPECT_EQ(next(2, "02  "), QStringLiteral("02"));
    EXPECT_EQ(next(3, "01.02"), QStringLiteral("001"));
    add("02.02");
    EXPECT_EQ(next(2, "02"), QStringLiteral("01"));
    add("02.01");
    EXPECT_EQ(next(2, "02"), QStringLiteral("04"));
    EXPECT_TRUE(testenv::shownModals().isEmpty());
}

TEST_P(TreeCodesSqlTest, NoFreeNumberProposesZerosAndAFailedQueryBlanks) {
    add("01");
    for (int n = 1; n <= 99; ++n)
        add("01." + QString::number(n).rightJustified(2, '0'));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(next(2, "01"), QStringLiteral("00")); // not a wrapped 100
    EXPECT_TRUE(testenv::shownModals().last().contains(
        QStringLiteral("Δεν υπάρχουν άλλοι διαθέσιμοι κωδικοί")));
    // Nothing is stored under a code of zeros.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(VELTOINSERTSQLTREENODE(kLevels, kLengths, 2, ".", "FxTree", "Code", "Code", "01"), QString());
    EXPECT_EQ(count("SELECT COUNT(*) FROM FxTree WHERE Code = '01.00'"), 0);

    testenv::expectModal(testenv::clickButton(QMessageBox::Ok)); // the statement layer's report
    EXPECT_EQ(
        VELTONEXTSQLTREECODE(kLevels, kLengths, 2, ".", "FxNoSuchTable", "Code", "Code", "01"),
        QStringLiteral("  "));
}

TEST_P(TreeCodesSqlTest, StoringANodeNeverDuplicatesACode) {
    add("01");
    EXPECT_EQ(VELTOINSERTSQLTREENODE(kLevels, kLengths, 2, ".", "FxTree", "Code", "Code", "01",
                                     {"Name"}, {"a"}),
              QStringLiteral("01.01"));
    EXPECT_EQ(VELTOINSERTSQLTREENODE(kLevels, kLengths, 2, ".", "FxTree", "Code", "Code", "01",
                                     {"Name"}, {"b"}),
              QStringLiteral("01.02"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM FxTree WHERE Name = 'b' AND Code = '01.02'"), 1);

    // A code the proposal cannot see but the unique index guards (as a row another
    // workstation stored a moment ago): refused by the index, never stored twice.
    exec("CREATE UNIQUE INDEX FxTreeDash ON FxTree (REPLACE(Code, '-', '.'))");
    add("02");
    // Stored with a dash, this row is not seen by the proposal, which offers 02.01; the index
    // reads both as 02.01 and refuses the insert.
    add("02-01");
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(VELTOINSERTSQLTREENODE(kLevels, kLengths, 2, ".", "FxTree", "Code", "Code", "02"),
              QString());
    EXPECT_EQ(count("SELECT COUNT(*) FROM FxTree WHERE Code LIKE '02%'"), 2);
}

TOLVARIN_SQL_SERVERS(TreeCodesSqlTest);
