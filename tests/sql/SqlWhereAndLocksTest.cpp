/*
 * Checks the builders of WHERE conditions and the row locks that users share through a table. The
 * condition tests compare generated text, or run it and count the rows. The lock tests let two
 * lock objects compete for one row, and then start a second process that takes the lock and is
 * killed, to see that the lock does not outlive its holder. The lock tests create VELTOLOCKS with
 * its unique index themselves, before the first lock is tried.
 */
#include <QDeadlineTimer>
#include <QThread>
#include <cstdio>

#include "sql/SqlFixture.h"
#include "sql/SqlLocking.h"
#include "sql/SqlQueries.h"
#include "sql/SqlWhere.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;

TEST(SqlWhere, CodeListsBecomeInAndBetweenConditions)
{
    // Single codes are gathered into one IN and each range becomes a BETWEEN, joined by OR:
    // 1,3-5,8 gives IN ( 1,8 ) or 3 to 5. Parts that are no code or rising range are dropped and
    // the rest is kept. When nothing is left the result is empty, so a caller has to handle that
    // before putting it behind WHERE.
    const QList<QPair<QString, QString>> cases = {
        {"5,7,9", "ACode IN ( 5,7,9 )"},
        {"1,3-5,8", "( ACode IN ( 1,8 ) OR ( ACode BETWEEN 3 AND 5 ) )"},
        {"3-5,10-20", "( ( ACode BETWEEN 3 AND 5 ) OR ( ACode BETWEEN 10 AND 20 ) )"},
        {"1-5,11-55", "( ( ACode BETWEEN 1 AND 5 ) OR ( ACode BETWEEN 11 AND 55 ) )"},
        {" 4 , x, 6", "ACode IN ( 4,6 )"},
        {"", ""},
        {"abc,def", ""},
        {"1;DROP TABLE x", ""},
        {"1-2-3,7", "ACode IN ( 7 )"},
        // Normalised inside the builder: blanks, "." for ",", falling ranges, overlong codes.
        {"1, 2. 4", "ACode IN ( 1,2,4 )"},
        {"10-12", "( ( ACode BETWEEN 10 AND 12 ) )"},
        {"9-5,3", "ACode IN ( 3 )"},
        {"007, 99999999999999999999", "ACode IN ( 7 )"},
    };
    for (const auto& [list, expected] : cases)
        EXPECT_EQ(VELTOSQLCREATEIDLISTWHERE("ACode", list), expected) << list.toStdString();
}

class SqlWhereOnServer : public SqlTest {};

TEST_P(SqlWhereOnServer, MediaAndDocumentConditionsSelectByExtension)
{
    createTable("Docs", "Path VARCHAR(100)");
    for (const char* path : {"/a/scan.pdf", "/a/photo.JPG", "/a/pic.png", "/a/voice.mp3", "/a/letter.docx"})
        exec("INSERT INTO Docs (Path) VALUES (?)", {QString::fromLatin1(path)});
    exec("INSERT INTO Docs (Path) VALUES (NULL)");
    auto countOf = [](int kind) {
        return VELTOSQLSELECTEXPRLONG("SELECT COUNT(*) FROM Docs WHERE " + VELTOMEDIAORDOCSWHERESTATEMENT("Path", kind));
    };
    // Kinds 1 and 2 divide the six rows into three and three, the NULL path falling to kind 2.
    // Kind 3 takes only the pictures and finds JPG in upper case too.
    EXPECT_EQ(countOf(1), 3);
    EXPECT_EQ(countOf(2), 3); // pdf, docx and the row without a file
    EXPECT_EQ(countOf(3), 2); // JPG and png
    // The list stands for the keys 1, 3 and 4, so three rows are expected.
    const QString where = VELTOSQLCREATEIDLISTWHERE("ID", "1,3-4");
    EXPECT_EQ(VELTOSQLSELECTEXPRLONG("SELECT COUNT(*) FROM Docs WHERE " + where), 3);
}

TEST_P(SqlWhereOnServer, RowLocksAreSharedThroughTheLockTable)
{
    exec("CREATE TABLE VELTOLOCKS (OL_TableName VARCHAR(50), OL_RowId BIGINT, OL_UserId INTEGER, OL_Session VARCHAR(200))");
    // This index is what stops two locks on one row: the second insert fails on the server, even
    // if both sides saw the row free.
    exec("CREATE UNIQUE INDEX VeltoLocksRow ON VELTOLOCKS (OL_TableName, OL_RowId)");
    createTable("Doctor", "BaId INTEGER, BaName VARCHAR(40)");
    exec("INSERT INTO Doctor (BaId, BaName) VALUES (7, ' ΙΑΤΡΟΣ Α ')");

    // The lower-case name is turned into upper case, so both objects speak of the same table.
    VELTOSQLLOCKING mine("asthen", 7, "Doctor");
    VELTOSQLLOCKING theirs("ASTHEN", 8, "Doctor");
    EXPECT_EQ(mine.CCLIENTTABLENAME, "ASTHEN");
    EXPECT_EQ(mine.GETUSERNAME(), " ΙΑΤΡΟΣ Α ");
    // User 8 has no row in Doctor, which gives an empty name and no failure.
    EXPECT_EQ(theirs.GETUSERNAME(), "");
    EXPECT_TRUE(mine.LOCKROW(42));
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT OL_UserId FROM VELTOLOCKS WHERE OL_TableName = 'ASTHEN' AND OL_RowId = 42"), 7);

    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(theirs.LOCKROW(42));
    EXPECT_EQ(testenv::shownModals().last(), "Προσοχή...: Η Εγγραφή Χρησιμοποιήται Από τον Χρήστη\n(7)  ΙΑΤΡΟΣ Α");
    // Two workstations racing for a free row: the lock table's key lets one win.
    expectModal(clickButton(QMessageBox::Ok));
    // Calling this step directly stands for a caller that has already found the row free. The
    // insert is refused and the count below stays at 1.
    EXPECT_FALSE(theirs.CREATEROWLOCK(42));
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT COUNT(*) FROM VELTOLOCKS"), 1);

    EXPECT_TRUE(theirs.UNLOCKROW(42)); // whoever holds it
    EXPECT_FALSE(mine.SCANROWLOCK(42));
    EXPECT_TRUE(theirs.LOCKROW(42));
}

// Run by the crash test in a second process: locks row 42 of ASTHEN as user 9,
// says so, and waits to be killed.
TEST(RowLockWorker, HoldUntilKilled)
{
    // There is a parent database only when another test started this process; in an ordinary run
    // the test skips itself.
    const auto connection = connectToParentDatabase();
    if (!connection)
        GTEST_SKIP() << "runs only as a worker of the crash test";
    ASSERT_TRUE(connection->isOpen());
    VELTOSQLLOCKING lock("ASTHEN", 9, "Doctor");
    ASSERT_TRUE(lock.LOCKROW(42));
    std::printf("LOCKED\n");
    // Output to a pipe is buffered, so without the flush the parent would not see the word while
    // this process sleeps.
    std::fflush(stdout);
    QThread::sleep(300); // the test kills this process long before
}

TEST_P(SqlWhereOnServer, TheLockOfAWorkstationThatDiedIsReleased)
{
    exec("CREATE TABLE VELTOLOCKS (OL_TableName VARCHAR(50), OL_RowId BIGINT, OL_UserId INTEGER, OL_Session VARCHAR(200))");
    exec("CREATE UNIQUE INDEX VeltoLocksRow ON VELTOLOCKS (OL_TableName, OL_RowId)");
    createTable("Doctor", "BaId INTEGER, BaName VARCHAR(40)");
    exec("INSERT INTO Doctor (BaId, BaName) VALUES (9, 'ΑΛΛΟΣ')");

    auto holder = startWorker(GetParam(), "RowLockWorker.HoldUntilKilled");
    QByteArray output;
    // The word may arrive in pieces, so the output is collected until it is complete. The loop
    // also ends when nothing more comes.
    while (!output.contains("LOCKED") && holder->waitForReadyRead(60000))
        output += holder->readAll();
    ASSERT_TRUE(output.contains("LOCKED")) << output.toStdString();

    VELTOSQLLOCKING mine("ASTHEN", 7, "Doctor");
    EXPECT_TRUE(mine.SCANROWLOCK(42)) << "a living holder keeps its lock";
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(mine.LOCKROW(42));

    // A killed process runs no cleanup, so its row stays in VELTOLOCKS and has to be recognised as
    // dead.
    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(60000));
    // The server notices the dead client's session a moment after the kill.
    const QDeadlineTimer deadline(60000);
    while (mine.SCANROWLOCK(42) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(mine.LOCKROW(42));
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT OL_UserId FROM VELTOLOCKS WHERE OL_RowId = 42"), 7);
    // The dead holder's row has been replaced, not joined by a second one.
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT COUNT(*) FROM VELTOLOCKS"), 1);
}

TOLVARIN_SQL_SERVERS(SqlWhereOnServer);

} // namespace
