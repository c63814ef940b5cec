/*
 * Checks that actions of the program end up as rows of the VeltoLog table, and when logging stays
 * silent or turns itself off. The SQL tests share a fixture that installs the SQL store, creates
 * the global log and turns the setting on; they act through the log or the SQL layer and read the
 * table back. The tests of the action list and of a failed table creation need no database, the
 * latter using a fake store. The setting, the store and the language are global, so tests that
 * change them put them back.
 */
#include <QDate>
#include <QTime>
#include <gtest/gtest.h>

#include "core/ActivityLog.h"
#include "core/Globals.h"
#include "core/PracticeTime.h"
#include "sql/SqlActivityLog.h"
#include "sql/SqlDetails.h"
#include "sql/SqlFixture.h"
#include "sql/SqlSelect.h"
#include "sql/SqlStructureCheck.h"

namespace {

class ActivityLogTest : public SqlTest {
protected:
    void SetUp() override
    {
        SqlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Connects the log to the SQL storage; TearDown undoes this by emptying both the store and
        // the logger of the SQL layer.
        installSqlActivityLog();
        AppVeltoLog = std::make_shared<VELTOLOG>();
        AppActivityLogOn = true;
    }
    void TearDown() override
    {
        AppActivityLogOn = false;
        AppVeltoLog.reset();
        VELTOLOG::setStore({});
        setSqlActivityLogger({});
        SqlTest::TearDown();
    }
    struct Row {
        QString date, time, computer, table, descr;
        int action = -1;
    };
    // Rows come back in the order they were written, by ID, so tests can compare them by position.
    // A failed query gives an empty list, which the callers' size checks catch.
    QList<Row> rows()
    {
        QList<Row> result;
        SQLSelect select(QStringLiteral("SELECT LogDate, LogTime, Computer, ActionID, TableName, Descr "
                                        "FROM VeltoLog ORDER BY ID"));
        if (!select.VELTOSQLEXECUTE())
            return result;
        // Columns count from 1. ActionID is column 4 but is read last, because action is the last
        // member of Row.
        for (select.GoTop(); !select.Eof(); select.Skip())
            result.append({select.GetData(1).toString(), select.GetData(2).toString(),
                           select.GetData(3).toString(), select.GetData(5).toString(),
                           select.GetData(6).toString(), select.GetData(4).toInt()});
        select.Close();
        return result;
    }
};

} // namespace

// With the setting off both log calls still answer true, so a caller does not take the silence for
// a failure, and CHECKTABLE does not create the table.
TEST_P(ActivityLogTest, WritesNothingWhileTheSettingIsOff)
{
    AppActivityLogOn = false;
    // Not even the table is needed: no statement is sent.
    EXPECT_TRUE(AppVeltoLog->AUTOLOG(LOG_DELETE, QStringLiteral("Asthen"), 125));
    EXPECT_TRUE(AppVeltoLog->FREELOG(LOG_PRINT, QStringLiteral("x")));
    AppVeltoLog->CHECKTABLE();
    EXPECT_FALSE(VELTOSQLTABLEEXISTS(QStringLiteral("VeltoLog")));
}

TEST_P(ActivityLogTest, OneRowPerActionWithItsDescription)
{
    AppVeltoLog->CHECKTABLE(); // creates the missing table
    ASSERT_TRUE(AppActivityLogOn);
    ASSERT_TRUE(VELTOSQLTABLEEXISTS(QStringLiteral("VeltoLog")));

    // Trimming the outer blanks leaves 196 + 4 + 51 = 251 characters. The cut at 200 then ends
    // right after the four inner blanks, and the second trim leaves the 196 letters.
    const QString longText = QStringLiteral("  ") + QString(196, QLatin1Char('a')) +
                             QStringLiteral("    ") + QString(51, QLatin1Char('b')) + QStringLiteral(" ");
    struct Case {
        int action;
        qint32 id;
        QString text;
        QString descr;
    };
    // Without a text, or with blanks alone, the description is built from the id, and deleted
    // detail rows name it as the master's. A given text replaces the id, and its quote must
    // survive the INSERT.
    const QList<Case> cases = {
        {LOG_DELETE, 125, QString(), QStringLiteral("( ID = 125 )")},
        {LOG_DELETE_DETAILS, 125, QString(), QStringLiteral("( Master ID = 125 )")},
        {LOG_EDIT, 7, QStringLiteral("   "), QStringLiteral("( ID = 7 )")},
        {LOG_NEW_RECORD, 7, QStringLiteral(" O'Brien "), QStringLiteral("O'Brien")},
        // 200 characters after the first trim, then trimmed again: the blanks go.
        {LOG_COMMIT, 7, longText, QString(196, QLatin1Char('a'))},
    };
    const QDate today = practiceNow().date();
    for (const Case& c : cases)
        EXPECT_TRUE(AppVeltoLog->AUTOLOG(c.action, QStringLiteral("Asthen"), c.id, c.text));
    EXPECT_TRUE(AppVeltoLog->FREELOG(LOG_PRINT, QStringLiteral("  free text ")));

    const QList<Row> written = rows();
    ASSERT_EQ(written.size(), cases.size() + 1);
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(written[i].action, cases[i].action);
        EXPECT_EQ(written[i].descr, cases[i].descr);
        EXPECT_EQ(written[i].table, QStringLiteral("Asthen"));
        // The date column holds midnight of the day; the time of day is in a column of its own.
        EXPECT_EQ(written[i].date, today.toString(QStringLiteral("yyyy-MM-dd")) +
                                       QStringLiteral(" 00:00:00.000"));
        EXPECT_TRUE(QTime::fromString(written[i].time, QStringLiteral("HH:mm:ss")).isValid())
            << written[i].time.toStdString();
        EXPECT_FALSE(written[i].computer.trimmed().isEmpty());
    }
    EXPECT_EQ(written.last().descr, QStringLiteral("free text"));
    // A free entry belongs to no table; the trim accepts an empty name as well as a blank one.
    EXPECT_EQ(written.last().table.trimmed(), QString());
}

TEST_P(ActivityLogTest, DetailDeletionsOfTheSqlLayerAreLogged)
{
    ASSERT_TRUE(AppVeltoLog->CREATETABLE());
    exec(QStringLiteral("CREATE TABLE Cure (ACode INTEGER)"));
    exec(QStringLiteral("INSERT INTO Cure VALUES (9)"));
    // The test does not call the log itself: the row comes from the logger that the fixture
    // installed in the SQL layer.
    ASSERT_TRUE(DELETESQLDETAILRECORDS(9, {{QStringLiteral("Cure"), QStringLiteral("ACode"), QString()}}));
    const QList<Row> written = rows();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].action, LOG_DELETE_DETAILS);
    EXPECT_EQ(written[0].table, QStringLiteral("Cure"));
    EXPECT_EQ(written[0].descr, QStringLiteral("( Master ID = 9 )"));
}

TEST_P(ActivityLogTest, AFailedInsertIsReportedAndAnsweredFalse)
{
    // The table exists but lacks the log's columns, so the INSERT fails, shows a message and
    // answers false. CHECKTABLE looks at existence alone, which is why logging stays on.
    exec(QStringLiteral("CREATE TABLE VeltoLog (A INTEGER)")); // not the log's shape
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(AppVeltoLog->AUTOLOG(LOG_DELETE, QStringLiteral("Asthen"), 1));
    AppVeltoLog->CHECKTABLE(); // the table exists: nothing is created or switched
    EXPECT_TRUE(AppActivityLogOn);
}

TOLVARIN_SQL_SERVERS(ActivityLogTest);

// The captions are fixed when a log is created. The Greek log therefore keeps its own after the
// language switch, while one created later is English.
TEST(ActivityLogActions, NineActionsInTheLanguageOfCreation)
{
    GLFORCEENGLISH = false;
    VELTOLOG greek;
    ASSERT_EQ(greek.actions().size(), 9);
    EXPECT_EQ(greek.actions()[0].first, QStringLiteral(" "));
    EXPECT_EQ(greek.actions()[4].first, QStringLiteral("ΔΙΑΓΡΑΦΗ"));
    GLFORCEENGLISH = true;
    VELTOLOG english;
    EXPECT_EQ(english.actions()[0].first, QStringLiteral(" "));
    EXPECT_EQ(english.actions()[6].first, QStringLiteral("DELETE DETAIL RECORDS"));
    EXPECT_EQ(greek.actions()[8].first, QStringLiteral("ΣΩΣΙΜΟ")); // kept from creation
    GLFORCEENGLISH = false;
    // Without a registration the friendly name is the name itself, untouched.
    EXPECT_EQ(greek.GETFRIENDLYTABLENAME(QStringLiteral(" asthen ")), QStringLiteral(" asthen "));
    // A table without a registration still gets an expression that can be called; it gives an
    // empty text.
    EXPECT_EQ(greek.GETEXPRESSION(QStringLiteral("Asthen"))(QVariant()), QString());
}

namespace {
// Stands in for the database: a test sets whether the table exists and whether creating it
// succeeds, and reads how often creation was tried.
struct FakeStore : ActivityLogStore {
    bool exists = false;
    bool creates = false;
    int creations = 0;
    bool insertRow(const ActivityLogRow&) override { return true; }
    bool tableExists() override { return exists; }
    bool createTable() override { ++creations; return creates; }
};
} // namespace

// Three states in turn: logging off, table present, table missing. Creation is tried in the last
// one alone, and as the fake refuses it, logging is switched off.
TEST(ActivityLogActions, AFailedCreationOfTheMissingTableSwitchesLoggingOff)
{
    auto store = std::make_shared<FakeStore>();
    VELTOLOG::setStore(store);
    VELTOLOG log;
    AppActivityLogOn = false;
    log.CHECKTABLE();
    EXPECT_EQ(store->creations, 0);
    AppActivityLogOn = true;
    store->exists = true;
    log.CHECKTABLE();
    EXPECT_EQ(store->creations, 0);
    EXPECT_TRUE(AppActivityLogOn);
    store->exists = false;
    log.CHECKTABLE();
    EXPECT_EQ(store->creations, 1);
    EXPECT_FALSE(AppActivityLogOn);
    // The store is shared by all logs, so the fake must not stay behind for later tests.
    VELTOLOG::setStore({});
}
