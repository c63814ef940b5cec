/*
 * Runs statements and single-value queries on the application connection and checks what they
 * return and what the user is shown. A failure opens a message box, so a test queues the answer
 * with expectModal before the call that fails and reads the text from shownModals afterwards.
 * Tests that compare English text set GLFORCEENGLISH and clear it at their end, since it is
 * global. The lost-connection test also registers an application object to observe the quit
 * request.
 */
#include <QMessageBox>
#include <QPushButton>

#include "common/TestApplication.h"
#include "core/Globals.h"
#include "sql/SqlExecute.h"
#include "sql/SqlFixture.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;

class SqlExecute : public SqlTest {};

TEST_P(SqlExecute, FailedStatementIsReportedOnceWithStateNativeErrorMessageAndStatement)
{
    struct Case {
        QString statement;
        QString head;
    };
    GLFORCEENGLISH = true;
    // The heading follows from the statement's text. The INSERT containing 'UPDATE ' gets the
    // update heading, so that word is looked for anywhere and before INSERT; lower case counts
    // too. DELETE followed by a tab gets the general heading, because the word is matched with a
    // blank after it.
    const QList<Case> cases = {
        {"update NoTable set x = 1", "The Update Failed..."},
        {"INSERT INTO NoTable (a) SELECT b FROM c WHERE d = 'UPDATE '", "The Update Failed..."},
        {"DELETE FROM NoTable", "The Delete Failed..."},
        {"DELETE\tFROM NoTable", "The Following Statement Failed..."},
        {"INSERT INTO NoTable VALUES (1)", "The Insert Failed..."},
        {"DROP TABLE NoTable", "The Following Statement Failed..."},
    };
    for (const Case& c : cases) {
        expectModal(clickButton(QMessageBox::Ok));
        EXPECT_FALSE(VELTOSQLSTATEMENT(c.statement));
        const QString shown = testenv::shownModals().last();
        EXPECT_TRUE(shown.startsWith("Caution: " + c.head)) << shown.toStdString();
        EXPECT_TRUE(shown.contains("SQLState : ")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("NativeError : ")) << shown.toStdString();
        // PostgreSQL folds unquoted names to lower case and reports notable, hence the comparison
        // without case.
        EXPECT_TRUE(shown.contains("notable", Qt::CaseInsensitive)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("\n\n" + c.statement)) << shown.toStdString();
    }
    expectModal(clickButton(QMessageBox::Ok));
    // A failed query returns 0, the same as no row; the message is what tells them apart.
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT x FROM NoTable"), 0);
    EXPECT_TRUE(testenv::shownModals().last().startsWith("Caution: The Following SELECT Statement Failed..."));
    // A failed statement leaves the connection usable (PostgreSQL aborts the transaction).
    EXPECT_EQ(VELTOSQLSELECTEXPRLONG("SELECT 7"), 7);
    GLFORCEENGLISH = false;
}

TEST_P(SqlExecute, StatementsCommitOutsideATransaction)
{
    createTable("T", "N INTEGER");
    ASSERT_TRUE(VELTOSQLSTATEMENT("INSERT INTO T (N) VALUES (1)"));
    // A second connection sees the row at once.
    odbc::Connection other;
    ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
    EXPECT_EQ(VELTOSQLSELECTLONGEXTCONN("SELECT COUNT(*) FROM T", &other), 1);
    other.close();
}

TEST_P(SqlExecute, SingleValueFunctionsFollowTheirRowRules)
{
    createTable("V", "N INTEGER, S VARCHAR(10), M TEXT");
    // The table is still empty here: the maximum and the number are 0 and the logical value is
    // false, without a message box.
    EXPECT_EQ(VELTOSQLGETMAXVALUE("V", "N"), 0);
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT N FROM V"), 0);
    EXPECT_FALSE(VELTOSQLSELECTLOGIC("SELECT N FROM V"));
    QString memo = "a";
    // The zero character is appended as a QChar, because a plain C string would end at it.
    memo += QChar(0);
    memo += "b";
    exec("INSERT INTO V (N, S, M) VALUES (1, NULL, ?)", {QStringLiteral("x y")});
    EXPECT_EQ(VELTOSQLSELECTSTRING("SELECT S FROM V"), "");
    EXPECT_TRUE(VELTOSQLSELECTLOGIC("SELECT N FROM V"));
    EXPECT_EQ(VELTOSQLSELECTEXPRMEMO("SELECT M FROM V"), "x y");
    // The zero character turns into a blank and is not dropped, so the text keeps its length of 3.
    EXPECT_EQ(VELTOSQLMEMOCLEAR(memo), "a b");
    exec("INSERT INTO V (N, S) VALUES (41, 'two')");
    // With two rows present VELTOSQLSELECTLONG gives 0, while the EXPR form on the next line takes
    // the first row, 1. Swapping one for the other changes the result as soon as a query can
    // return several rows.
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT N FROM V ORDER BY N"), 0);
    EXPECT_EQ(VELTOSQLSELECTEXPRLONG("SELECT N FROM V ORDER BY N"), 1);
    EXPECT_EQ(VELTOSQLSELECTEXPRSTRING("SELECT S FROM V ORDER BY N DESC"), "two");
    // One row matches and holds 41. Being nonzero is not enough for true, whereas the value 1 gave
    // true above.
    EXPECT_FALSE(VELTOSQLSELECTLOGIC("SELECT N FROM V WHERE N = 41"));
    EXPECT_EQ(VELTOSQLGETMAXVALUE("V", "N"), 41);
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT COUNT(*) FROM V"), 2);
    // Column names are compared without case. A table name with the dbo prefix is not found, and
    // neither are the columns of a view.
    EXPECT_TRUE(VELTOSQLCOLUMNEXISTS("V", "s"));
    EXPECT_FALSE(VELTOSQLCOLUMNEXISTS("V", "Nope"));
    EXPECT_FALSE(VELTOSQLCOLUMNEXISTS("dbo.V", "S"));
    exec("CREATE VIEW VView AS SELECT N, S FROM V");
    EXPECT_FALSE(VELTOSQLCOLUMNEXISTS("VView", "S"));
}

TEST_P(SqlExecute, InsertRowGivesTheNewIdentityOrShowsWhyNot)
{
    createTable("P", "BaName VARCHAR(20)");
    const qint64 first = VELTOSQLINSERTROW("P", "INSERT INTO P (BaName) VALUES ('A')", "ID");
    // The dbo prefix and the brackets are accepted within a statement on both servers, and the key
    // still follows the first one directly.
    const qint64 second = VELTOSQLINSERTROW("P", "INSERT INTO dbo.[P] (BaName) VALUES ('B')", "ID");
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(VELTOSQLSELECTSTRING("SELECT BaName FROM P WHERE ID = " + ASSQLSTRING(second)), "B");

    GLFORCEENGLISH = true;
    // Two boxes come up in turn: the statement fails, then no key can be read for the row that was
    // not made. Both answers must be queued beforehand.
    expectModal(clickButton(QMessageBox::Ok)); // the failed statement
    expectModal(clickButton(QMessageBox::Ok)); // the identity
    EXPECT_EQ(VELTOSQLINSERTROW("P", "INSERT INTO P (Missing) VALUES ('C')", "ID"), 0);
    // The server in use is named in its own terms.
    const QString server = isPostgres() ? "PostgreSQL server " : "SQLite ";
    EXPECT_TRUE(testenv::shownModals().last().startsWith("Caution: The attempt to retrieve the new row's key from " +
                                                         server))
        << testenv::shownModals().last().toStdString();
    EXPECT_TRUE(testenv::shownModals().last().endsWith(" failed !\n( Empty IDENTITY value )"));
    expectModal(clickButton(QMessageBox::Ok));
    // This statement is valid but selects nothing, so there is a single box, about the row count,
    // and the key returned is 0.
    EXPECT_EQ(VELTOSQLINSERTROW("P", "INSERT INTO P (BaName) SELECT BaName FROM P WHERE 1 = 0", "ID"), 0);
    EXPECT_TRUE(testenv::shownModals().last().endsWith("( NumSuccessfulRows == 0 )"));
    GLFORCEENGLISH = false;
}

// A lost connection offers to connect again: Reconnect goes on with the
// same connection object (the failed statement stays failed, the next one
// works), and only the user's choice to end runs the quit path.
TEST_P(SqlExecute, ALostConnectionIsMadeAgainOrEndsTheProgramAsTheUserChooses)
{
    for (const char* choice : {"RECONNECT", "END"}) {
        SCOPED_TRACE(choice);
        // A new application object for each choice, so that a quit request from one round cannot
        // show up in the next.
        testenv::TestApplication app;
        setSqlApplicationObject(&app);
        if (isPostgres()) {
            // Another session ends this one, as a server restart would.
            const qint64 pid = VELTOSQLSELECTLONG("SELECT pg_backend_pid()");
            odbc::Connection admin;
            ASSERT_TRUE(admin.open("TOLVARIN_PG"));
            odbc::Statement kill(admin);
            ASSERT_TRUE(kill.execute("SELECT pg_terminate_backend(" + ASSQLSTRING(pid) + ")"))
                << kill.lastError().message().toStdString();
            kill.closeCursor();
            admin.close();
        } else {
            // The embedded database cannot be cut off: a statement on a closed
            // connection (state 08003) takes the same path.
            db().close();
        }
        QString asked;
        // The text is saved before the click, while the box is still open. The button is found by
        // its object name, which does not depend on the language shown.
        expectModal([&](QDialog& box) {
            asked = static_cast<QMessageBox&>(box).text();
            box.findChild<QPushButton*>(QLatin1String(choice))->click();
            return box.result();
        });
        // The statement reports failure even after a successful reconnect; it is not run again, so
        // the caller has to repeat it.
        EXPECT_FALSE(VELTOSQLSTATEMENT("UPDATE Doctor SET BaName = 'x'"));
        EXPECT_TRUE(asked.startsWith(QStringLiteral("Διακόπηκε η επικοινωνία"))) << asked.toStdString();
        const bool ended = QByteArray(choice) == "END";
        EXPECT_EQ(app.quitRequested(), ended);
        if (!ended) {
            EXPECT_FALSE(db().isLost());
            EXPECT_TRUE(VELTOSQLSTATEMENT("CREATE TABLE Again (Id INTEGER)")) << "the connection works again";
        }
        // The application object ends with this round, so the global pointer to it is cleared
        // first.
        setSqlApplicationObject(nullptr);
    }
}

TEST(SqlExecuteTexts, LostConnectionRuleAndMessage)
{
    // The first two states are enough by themselves. HY000 is a general state, so there the
    // message text decides: the link failure counts, the word connectionread does not. An empty
    // error is not a loss.
    EXPECT_TRUE(sqlConnectionLost(odbc::Error::local("08S01", "x")));
    EXPECT_TRUE(sqlConnectionLost(odbc::Error::local("57P01", "x")));
    EXPECT_TRUE(sqlConnectionLost(odbc::Error::local("HY000", "[x] Communication link failure")));
    EXPECT_FALSE(sqlConnectionLost(odbc::Error::local("HY000", "connectionread")));
    EXPECT_FALSE(sqlConnectionLost(odbc::Error()));
    GLFORCEENGLISH = true;
    // The K of OK is the Greek capital kappa, U+039A, and the lines are separated by bare carriage
    // returns; the comparison is exact on both.
    EXPECT_TRUE(VELTOSQLGETCONNLOSTTEXTMESSAGE().contains("O\u039a TO terminate The program, and try TO run it again.\r\r"
                                                          "If the problem persists"));
    GLFORCEENGLISH = false;
}

TOLVARIN_SQL_SERVERS(SqlExecute);

} // namespace
