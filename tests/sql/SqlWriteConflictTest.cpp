// Writing back a row that another connection changed since it was read: the
// write is refused as a conflict instead of silently undoing the other change.
#include "core/Globals.h"
#include "sql/SqlFixture.h"
#include "sql/SqlQueries.h"
#include "sql/SqlTable.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;

// Gives each test one row in Counter and a second connection, so that two readers of the same row
// can be played in one process. The row starts with Hits 0, Weight 70.35 and Note NULL, and the
// conflict checks depend on these first readings.
class SqlWriteConflict : public SqlTest {
protected:
    void SetUp() override
    {
        SqlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTable("Counter", "Hits NUMERIC(11, 0), Weight NUMERIC(6, 2), Note VARCHAR(20), Other VARCHAR(20)");
        exec("INSERT INTO Counter (Hits, Weight, Note, Other) VALUES (0, 70.35, NULL, 'a')");
        ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
    }
    void TearDown() override
    {
        other.close();
        SqlTest::TearDown();
    }

    // The same row read on a connection.
    static std::unique_ptr<SQLTable> readRow(odbc::Connection* connection)
    {
        auto table = std::make_unique<SQLTable>(connection);
        // EXPECT is used because ASSERT can only stand in a function that returns nothing. The
        // table is returned even after a failure.
        EXPECT_TRUE(table->open("Counter", {"ID", "Hits", "Weight", "Note", "Other"}, connection));
        EXPECT_FALSE(table->Eof());
        return table;
    }
    // Commit is reached only when the update succeeded. After a refusal the transaction is left
    // for the caller to roll back.
    static bool write(SQLTable& table) { return table.Update() && table.Commit(); }

    odbc::Connection other;
};

TEST_P(SqlWriteConflict, AWriteFromAStaleReadingIsAConflict)
{
    auto mine = readRow(appSqlConnection());
    auto theirs = readRow(&other);

    theirs->FieldPut("Hits", 1);
    ASSERT_TRUE(write(*theirs));
    // Both sides read 0 and both write 1. The server already holds the new value, yet the write is
    // refused, because the comparison is with the value read and not with the one to be written.
    mine->FieldPut("Hits", 1);
    EXPECT_FALSE(mine->Update());
    EXPECT_EQ(mine->lastWriteResult(), odbc::WriteResult::Changed);
    EXPECT_TRUE(mine->lastWriteConflict());
    EXPECT_EQ(mine->Status()->Caption, "01001");
    db().rollback();

    // The user keeps his value: the server's value becomes the one read.
    ASSERT_TRUE(mine->takeServerValuesAsRead());
    mine->FieldPut("Hits", 5);
    ASSERT_TRUE(write(*mine));
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT Hits FROM Counter"), 5);
}

TEST_P(SqlWriteConflict, OnlyTheColumnsWrittenAreCompared)
{
    auto mine = readRow(appSqlConnection());
    auto theirs = readRow(&other);

    // NULL read is matched as NULL, and a decimal read back compares equal.
    theirs->FieldPut("Other", QStringLiteral("theirs"));
    ASSERT_TRUE(write(*theirs));
    // Note and Weight are compared with the NULL and 70.35 first read. Other has changed meanwhile
    // but is not written here, so it does not matter.
    mine->FieldPut("Note", QStringLiteral("mine"));
    mine->FieldPut("Weight", 71.5);
    ASSERT_TRUE(write(*mine)) << mine->ErrInfo().message().toStdString();
    EXPECT_EQ(VELTOSQLSELECTSTRING("SELECT Note FROM Counter"), "mine");
    EXPECT_EQ(VELTOSQLSELECTSTRING("SELECT Other FROM Counter"), "theirs");

    // A NULL read that another connection has filled in meanwhile.
    theirs->FieldPut("Note", QStringLiteral("again"));
    // This side still has Note as NULL from its first reading, while the server now holds the text
    // written above.
    EXPECT_FALSE(theirs->Update());
    EXPECT_EQ(theirs->lastWriteResult(), odbc::WriteResult::Changed);
    other.rollback();
}

TEST_P(SqlWriteConflict, TheTableLayerReportsChangedAndDeletedRows)
{
    GLFORCEENGLISH = true;
    auto mine = readRow(appSqlConnection());
    auto theirs = readRow(&other);
    theirs->FieldPut("Hits", 7);
    ASSERT_TRUE(write(*theirs));

    mine->FieldPut("Hits", 1);
    // The failed update shows two dialogs, first the failure and then its cause.
    expectModal(clickButton(QMessageBox::Ok));
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(mine->VELTOSQLUPDATE());
    EXPECT_TRUE(testenv::shownModals().value(0).contains("UPDATE failed on VeltoSQLUpdate() Counter"));
    EXPECT_TRUE(testenv::shownModals().value(1).contains("changed by another user"));
    EXPECT_TRUE(testenv::shownModals().value(1).contains("SQLState : 01001"));
    EXPECT_TRUE(mine->lastWriteConflict());
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT Hits FROM Counter"), 7);

    // The other side can delete without reading again, since the last change to the row was its
    // own.
    ASSERT_TRUE(theirs->Delete() && theirs->Commit());
    expectModal(clickButton(QMessageBox::Ok));
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(mine->VELTOSQLUPDATE());
    // Texts 2 and 3 belong to the second attempt, so this is its cause: the row is gone, which is
    // told apart from a changed one.
    EXPECT_TRUE(testenv::shownModals().value(3).contains("no longer exists"));
    EXPECT_EQ(mine->lastWriteResult(), odbc::WriteResult::Deleted);
    GLFORCEENGLISH = false;
}

// Run by the counter test in four processes: increments the counter through
// the table layer, retrying after a conflict, until its share is written.
TEST(WriteConflictWorker, Increment)
{
    const auto connection = connectToParentDatabase();
    if (!connection)
        GTEST_SKIP() << "runs only as a worker of the counter test";
    ASSERT_TRUE(connection->isOpen());
    SQLTable counter;
    ASSERT_TRUE(counter.open("Counter", {"ID", "Hits"}, appSqlConnection()));
    // Without the variable this is 0 and the loop does nothing.
    const int increments = qEnvironmentVariableIntValue("TOLVARIN_COUNTER_INCREMENTS");
    int done = 0;
    // Conflicts are expected, so attempts are allowed up to a hundred times the share, 5000 for
    // 50. A write that never succeeds thus ends in a failed count instead of an endless loop.
    for (int attempt = 0; done < increments && attempt < 100 * increments; ++attempt) {
        // Each attempt reads the row anew; adding to an old reading would only meet the same
        // conflict again.
        ASSERT_TRUE(counter.Refresh());
        counter.FieldPut("Hits", counter.FieldGet("Hits").toLongLong() + 1);
        // A refused write is rolled back before the next attempt, and only a committed one counts
        // towards the share.
        if (counter.Update() && counter.Commit())
            ++done;
        else
            appSqlConnection()->rollback();
    }
    EXPECT_EQ(done, increments);
}

TEST_P(SqlWriteConflict, FourProcessesIncrementingOneCounterLoseNothing)
{
    constexpr int kWorkers = 4;
    constexpr int kIncrements = 50;
    std::vector<std::unique_ptr<QProcess>> workers;
    // All workers are started before any is waited for, so that their writes overlap.
    for (int i = 0; i < kWorkers; ++i)
        workers.push_back(startWorker(GetParam(), "WriteConflictWorker.Increment",
                                      {{"TOLVARIN_COUNTER_INCREMENTS", QString::number(kIncrements)}}));
    for (auto& worker : workers) {
        EXPECT_TRUE(worker->waitForFinished(300000));
        // A failed check in a worker shows as a nonzero exit code, and its output is passed on in
        // the message.
        EXPECT_EQ(worker->exitCode(), 0) << worker->readAll().toStdString();
    }
    // Four times 50 makes 200. Had one process overwritten another's step, the sum would be lower
    // although each worker counted its full share.
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT Hits FROM Counter"), kWorkers * kIncrements);
}

TOLVARIN_SQL_SERVERS(SqlWriteConflict);

} // namespace
