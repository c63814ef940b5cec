/*
 * Checks a search for dependent rows, and their deletion, over a list of tables that share a key.
 * Each detail names a table, its key column and an optional extra condition. Every test gets its
 * own connection and freshly made tables, in which key 7 has a row in both Cure and Nefro and key
 * 8 in Cure alone.
 */
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDetails.h"
#include "sql/SqlQueries.h"

namespace {

class SqlDetailsTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        connection = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(connection->isOpen());
        for (const char* sql : {"CREATE TABLE Cure (ACode INTEGER, Code2 VARCHAR(8), Note VARCHAR(10))",
                                "CREATE TABLE Nefro (ACode INTEGER)",
                                "INSERT INTO Cure VALUES (7, 'x7', 'a')", "INSERT INTO Cure VALUES (8, 'x8', 'b')",
                                "INSERT INTO Nefro VALUES (7)"})
            ASSERT_TRUE(VELTOSQLSTATEMENT(QString::fromLatin1(sql)));
    }
    // The logger installed by a test holds references to that test's local variables, so it is
    // taken out here before another test can call it.
    void TearDown() override
    {
        setSqlActivityLogger({});
        connection.reset();
    }
    std::unique_ptr<ScopedAppSqlConnection> connection;
};

const SqlDetail kCure{QStringLiteral("Cure"), QStringLiteral("ACode"), QString()};
const SqlDetail kNefro{QStringLiteral("Nefro"), QStringLiteral("ACode"), QString()};
// This table is not created in SetUp, so a statement on it fails; the tests use it to show where
// the walk over the list stops.
const SqlDetail kMissing{QStringLiteral("NoSuchTable"), QStringLiteral("ACode"), QString()};

} // namespace

TEST_P(SqlDetailsTest, TheCheckStopsAtTheFirstTableWithRows)
{
    EXPECT_FALSE(CHECKFORSQLDETAILS(7, {}));
    // The wrong table after a table with rows is never asked (no report).
    EXPECT_TRUE(CHECKFORSQLDETAILS(7, {kCure, kMissing}));
    EXPECT_TRUE(CHECKFORSQLDETAILS(QStringLiteral("x8"), {{QStringLiteral("Cure"), QStringLiteral("Code2"), QString()}}));
    // Row 7 exists, but its Note is 'a', so the extra condition leaves nothing to find.
    EXPECT_FALSE(CHECKFORSQLDETAILS(7, {{QStringLiteral("Cure"), QStringLiteral("ACode"), QStringLiteral("Note = 'z'")}}));
    // The quote in the key must stay part of the value. If it ended the literal, the OR would
    // match every row and the answer would be true.
    EXPECT_FALSE(CHECKFORSQLDETAILS(QStringLiteral("x' OR '1'='1"),
                                    {{QStringLiteral("Cure"), QStringLiteral("Code2"), QString()}}));
}

TEST_P(SqlDetailsTest, DeletesAllTablesInOneTransactionAndLogsEach)
{
    QStringList logged;
    setSqlActivityLogger([&](int action, const QString& table, qint64 key, const QString&) {
        EXPECT_EQ(action, SQL_LOG_DETAILS_DELETED);
        logged << table + QLatin1Char(':') + QString::number(key);
    });
    // A failing table undoes the deletions before it and logs nothing.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // Cure comes before the failing table, so its row 7 has to be restored by the rollback; the
    // count of 1 below shows that.
    EXPECT_FALSE(DELETESQLDETAILRECORDS(7, {kCure, kMissing, kNefro}));
    EXPECT_EQ(VELTOSQLSELECTEXPRLONG(QStringLiteral("SELECT COUNT(*) FROM Cure WHERE ACode = 7")), 1);
    EXPECT_TRUE(logged.isEmpty());

    EXPECT_TRUE(DELETESQLDETAILRECORDS(7, {kCure, kNefro}));
    // The row left over is key 8, which the deletion must not touch.
    EXPECT_EQ(VELTOSQLSELECTEXPRLONG(QStringLiteral("SELECT COUNT(*) FROM Cure")), 1);
    EXPECT_EQ(VELTOSQLSELECTEXPRLONG(QStringLiteral("SELECT COUNT(*) FROM Nefro")), 0);
    // The log follows the order of the list, one entry per table.
    EXPECT_EQ(logged, (QStringList{QStringLiteral("Cure:7"), QStringLiteral("Nefro:7")}));
}

INSTANTIATE_TEST_SUITE_P(Sql, SqlDetailsTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
