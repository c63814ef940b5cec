/*
 * Runs the schema upgrade against each data source the test environment lists, through real ODBC
 * connections, and checks the levels reported and the rows left behind. Each test upgrades first,
 * since what it reads or calls afterwards comes from the schema. The fixture holds one open
 * connection, and count() queries through it and then finishes the implicit transaction, so one
 * check does not hold up the next. The concurrency test adds a second connection to act as another
 * workstation.
 */
#include <gtest/gtest.h>
#include <thread>

#include "common/SqlDataSources.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SchemaRunner.h"

namespace {

class SchemaRunnerTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        // A fatal failure in SetUp keeps the test body from running, so the tests use the
        // connection without checking it again.
        ASSERT_TRUE(connection.open(QString::fromStdString(GetParam())))
            << connection.lastError().message().toStdString();
    }

    // Gives the first column of the first row, or -1 when there is no row, a value that no
    // COUNT(*) can return and that therefore fails the comparison. EXPECT is used because ASSERT
    // cannot return from a function with a result.
    qint64 count(const QString& sql) {
        odbc::Statement statement(connection);
        EXPECT_TRUE(statement.execute(sql)) << statement.lastError().message().toStdString();
        const qint64 n = statement.next() ? statement.getInt64(0) : -1;
        statement.closeCursor();
        connection.finishImplicit(true);
        return n;
    }

    odbc::Connection connection;
};

} // namespace

TEST_P(SchemaRunnerTest, AnEmptyDatabaseGetsTheWholeSchemaOnce) {
    EXPECT_EQ(schemaLevel(connection), 0);
    const SchemaUpgrade first = upgradeSchema(connection);
    ASSERT_TRUE(first.ok) << first.failedStatement.toStdString() << ": "
                          << first.error.message().toStdString();
    EXPECT_EQ(first.fromLevel, 0);
    EXPECT_EQ(first.toLevel, programSchemaLevel(connection));
    // Without this, a program level of 0 would satisfy the checks above with no schema made.
    EXPECT_GE(first.toLevel, 1);
    EXPECT_EQ(schemaLevel(connection), first.toLevel);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Version")), 1);

    // A second start finds everything in place and runs nothing.
    const SchemaUpgrade second = upgradeSchema(connection);
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(second.fromLevel, first.toLevel);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Version")), 1);

    // What the start-up reads is there.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Doctor")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VELTOLOCKS")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BackupSet")), 0);
    // A doctor's code holds a PBKDF2 hash.
    odbc::Statement insert(connection);
    ASSERT_TRUE(insert.execute(QStringLiteral("INSERT INTO Doctor (BaName, S_SCode) VALUES (?, ?)"),
                               {QStringLiteral("ΙΑΤΡΟΣ-1"), QString(180, QLatin1Char('a'))}))
        << insert.lastError().message().toStdString();
    connection.finishImplicit(true);
    // The insert names no S_Level, so this is the value a new row gets by itself. With one doctor
    // in the table, count() returns that value, not a number of rows.
    EXPECT_EQ(count(QStringLiteral("SELECT S_Level FROM Doctor")), 0);
}

TEST_P(SchemaRunnerTest, GreekUpperFoldsCaseAndAccentsInSql) {
    ASSERT_TRUE(upgradeSchema(connection).ok);
    struct Case {
        const char* in;
        const char* out;
    };
    // Final ς folds to Σ and ϊϋ lose their marks to give ΙΥ, but ΰ is expected back unchanged.
    // Three blanks give an empty string.
    for (const Case& c :
         {Case{"καλός", "ΚΑΛΟΣ"}, Case{"Έλλη", "ΕΛΛΗ"}, Case{"ΰ-ϊϋ abc", "ΰ-ΙΥ ABC"},
          Case{"   ", ""}, Case{"Ώρα 12", "ΩΡΑ 12"}}) {
        odbc::Statement statement(connection);
        ASSERT_TRUE(
            statement.execute(QStringLiteral("SELECT greek_upper(?)"), {QString::fromUtf8(c.in)}))
            << statement.lastError().message().toStdString();
        ASSERT_TRUE(statement.next());
        EXPECT_EQ(statement.getString(0), QString::fromUtf8(c.out)) << c.in;
        statement.closeCursor();
    }
    connection.finishImplicit(true);
}

TEST_P(SchemaRunnerTest, TwoWorkstationsStartingTogetherCreateTheSchemaOnce) {
    odbc::Connection other;
    ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
    SchemaUpgrade first, second;
    // Each thread has its own connection and its own result, and the results are read only after
    // both joins.
    std::thread a([&] { first = upgradeSchema(connection); });
    std::thread b([&] { second = upgradeSchema(other); });
    a.join();
    b.join();
    EXPECT_TRUE(first.ok) << first.failedStatement.toStdString()
                          << first.error.message().toStdString();
    EXPECT_TRUE(second.ok) << second.failedStatement.toStdString()
                           << second.error.message().toStdString();
    EXPECT_EQ(first.toLevel, programSchemaLevel(connection));
    EXPECT_EQ(second.toLevel, programSchemaLevel(connection));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Version")), 1);

    // Then both make the practice's first doctor at once: one row.
    odbc::Error firstError, secondError;
    bool firstMade = false, secondMade = false;
    auto firstDoctor = [](odbc::Connection& on, bool* made, odbc::Error* error) {
        *made = insertWhenTableEmpty(on, QStringLiteral("Doctor"), QStringLiteral("BaName"),
                                     QStringLiteral("'ΙΑΤΡΟΣ-1'"), error);
    };
    std::thread c(firstDoctor, std::ref(connection), &firstMade, &firstError);
    std::thread d(firstDoctor, std::ref(other), &secondMade, &secondError);
    c.join();
    d.join();
    // Both calls must report success although one row results: finding the table already filled is
    // no error.
    EXPECT_TRUE(firstMade) << firstError.message().toStdString();
    EXPECT_TRUE(secondMade) << secondError.message().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Doctor")), 1);
    other.close();
}

INSTANTIATE_TEST_SUITE_P(Sql, SchemaRunnerTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
