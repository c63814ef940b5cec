// Locks between processes: the test binary runs itself a second time as the
// other workstation, which holds a record lock until told to let go.
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "common/TestChildProcess.h"
#include "common/TestEnv.h"
#include "platform/dbf/DbfTable.h"

namespace {

// OtherProcess hands this name and the table path to ChildProcess, and the child test reads the
// path back from its environment.
const char* const kChildTable = "DBF_LOCK_CHILD_TABLE";

// Run only as the child: opens the table shared, locks record 2, appends a
// record, says so and waits for a line on its input before it ends.
TEST(DbfLockChild, DISABLED_HoldRecordLock) {
    // The DISABLED_ prefix keeps this test out of an ordinary run, where the variable is not set
    // and the check on the path would fail.
    const QString path = qEnvironmentVariable(kChildTable);
    ASSERT_FALSE(path.isEmpty());
    DbfTable table;
    ASSERT_TRUE(table.open(path, DbfTable::OpenMode::Shared));
    ASSERT_TRUE(table.lockRecord(2));
    ASSERT_TRUE(table.appendRow({QStringLiteral("από αλλού")}));
    // Printed after the lock and the append have both succeeded, since a failed ASSERT returns
    // earlier; a parent that sees the word can count on both.
    std::cout << "LOCKED" << std::endl;
    std::string line;
    // Blocks with the table still open, so the lock lasts as long as the parent needs it. End of
    // input also ends the wait.
    std::getline(std::cin, line);
    table.close();
}

// The filter picks the test the child runs, and the word waitLocked() expects must match the one
// that test prints.
class OtherProcess : public testenv::ChildProcess {
public:
    explicit OtherProcess(const QString& tablePath)
        : ChildProcess(QStringLiteral("DbfLockChild.*"), QString::fromLatin1(kChildTable), tablePath)
    {
    }
    bool waitLocked() { return waitFor("LOCKED"); }
};

TEST(DbfLocks, AnotherProcessSeesARecordLock) {
    const QString path = testenv::root() + "/locks.dbf";
    ASSERT_TRUE(DbfTable::create(path, {{"NAME", u'C', 10, 0}}));
    {
        DbfTable table;
        ASSERT_TRUE(table.open(path));
        for (const char* name : {"one", "two", "three"})
            ASSERT_TRUE(table.appendRow({QString::fromLatin1(name)}));
    }
    DbfTable ordered;
    ASSERT_TRUE(ordered.open(path));
    // The order is built over three records before the child starts. The seek below therefore
    // succeeds only if the order picks up a fourth record written by another process.
    ASSERT_TRUE(ordered.setOrder(ordered.addOrder("NAME", QStringList{"NAME"})));

    OtherProcess other(path);
    ASSERT_TRUE(other.waitLocked());
    EXPECT_TRUE(ordered.seek(QStringLiteral("από"))) << "the order takes in the other's append";

    DbfTable table;
    ASSERT_TRUE(table.open(path, DbfTable::OpenMode::Shared));
    EXPECT_TRUE(table.isRecordLockedElsewhere(2));
    EXPECT_EQ(table.recCount(), 4) << "the other process's append is seen";
    table.goBottom();
    EXPECT_EQ(table.fieldGet("NAME").toString(), QStringLiteral("από αλλού"));
    // The child holds record 2 alone: the same table can still lock 1 and 3, but not the whole
    // file.
    EXPECT_FALSE(table.lockRecord(2));
    EXPECT_EQ(table.status(), DbfStatus::InUse);
    EXPECT_FALSE(table.error().greek.isEmpty());
    EXPECT_TRUE(table.lockRecord(1));
    EXPECT_TRUE(table.lockRecord(3));
    EXPECT_FALSE(table.lockFile());

    DbfTable exclusive;
    EXPECT_FALSE(exclusive.open(path, DbfTable::OpenMode::Exclusive));
    EXPECT_EQ(exclusive.status(), DbfStatus::InUse);

    // The checks below need the child to have closed its table by the time release() returns.
    ASSERT_TRUE(other.release());
    EXPECT_FALSE(table.isRecordLockedElsewhere(2));
    EXPECT_TRUE(table.lockRecord(2));
    // Drops the locks on records 1, 2 and 3, so the file lock is tried with no record lock held.
    table.unlockAll();
    EXPECT_TRUE(table.lockFile());
}

TEST(DbfLocks, ExclusiveAndSharedOpensExcludeEachOther) {
    const QString path = testenv::root() + "/excl.dbf";
    ASSERT_TRUE(DbfTable::create(path, {{"NAME", u'C', 10, 0}}));
    DbfTable first;
    ASSERT_TRUE(first.open(path, DbfTable::OpenMode::Exclusive));
    DbfTable second;
    EXPECT_FALSE(second.open(path, DbfTable::OpenMode::Shared));
    EXPECT_EQ(second.status(), DbfStatus::InUse);
    first.close();
    ASSERT_TRUE(second.open(path, DbfTable::OpenMode::Shared));
    // The roles are now swapped: a shared open keeps out an exclusive one, just as the exclusive
    // open kept out the shared one.
    EXPECT_FALSE(first.open(path, DbfTable::OpenMode::Exclusive));

    // Two shared tables of one program lock records against each other too.
    DbfTable third;
    ASSERT_TRUE(third.open(path, DbfTable::OpenMode::Shared));
    ASSERT_TRUE(second.append());
    ASSERT_TRUE(second.commit());
    ASSERT_TRUE(second.lockRecord(1));
    EXPECT_FALSE(third.lockRecord(1));
    EXPECT_EQ(third.recCount(), 1) << "a shared table sees the other's append";
    second.close();
    EXPECT_TRUE(third.lockRecord(1)) << "closing one table releases only its own locks";
}

} // namespace
