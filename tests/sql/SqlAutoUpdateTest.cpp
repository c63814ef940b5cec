#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <thread>

#include "common/SqlDataSources.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "core/ProgramVersion.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/BackupFolder.h"
#include "sql/SchemaShape.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlFirstRow.h"
#include "sql/SqlStartup.h"

namespace {

class SqlAutoUpdateTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        ASSERT_TRUE(connection.open(QString::fromStdString(GetParam())))
            << connection.lastError().message().toStdString();
    }

    qint64 count(const QString& sql) {
        odbc::Statement statement(connection);
        EXPECT_TRUE(statement.execute(sql)) << statement.lastError().message().toStdString();
        const qint64 n = statement.next() ? statement.getInt64(0) : -1;
        statement.closeCursor();
        connection.finishImplicit(true);
        return n;
    }

    // A database with nothing in it, beside the one of the test: a file of its
    // own, or a schema of its own on the server.
    std::unique_ptr<odbc::Connection> emptyDatabase(const QString& name) {
        auto fresh = std::make_unique<odbc::Connection>();
        const QString dataSource = QString::fromStdString(GetParam());
        if (!SqlDialect::forConnection(connection).checksLogins()) {
            EXPECT_TRUE(fresh->open(dataSource, {{QStringLiteral("Database"),
                                                  testenv::root() + QLatin1Char('/') + name + QStringLiteral(".db")}}));
            return fresh;
        }
        const QString schema = testenv::postgresSchema() + QLatin1Char('_') + name;
        run(QStringLiteral("CREATE SCHEMA ") + schema);
        EXPECT_TRUE(fresh->open(dataSource));
        odbc::Statement path(*fresh);
        EXPECT_TRUE(path.execute(QStringLiteral("SET search_path TO ") + schema));
        path.closeCursor();
        fresh->finishImplicit(true);
        return fresh;
    }

    void run(const QString& sql) {
        odbc::Statement statement(connection);
        EXPECT_TRUE(statement.execute(sql)) << statement.lastError().message().toStdString();
        statement.closeCursor();
        connection.finishImplicit(true);
    }

    odbc::Connection connection;
};

} // namespace

TEST_P(SqlAutoUpdateTest, AnEmptyDatabaseGetsTheWholeSchemaOnce) {
    EXPECT_EQ(VELTOSQLAUTOUPDATE(connection).installedLevel(), 0);
    const SchemaUpgrade first = VELTOSQLAUTOUPDATE(connection).upgradeSchema();
    ASSERT_TRUE(first.ok) << first.failedStatement.toStdString() << ": "
                          << first.error.message().toStdString();
    EXPECT_EQ(first.fromLevel, 0);
    EXPECT_EQ(first.toLevel, VELTOSQLAUTOUPDATE(connection).programLevel());
    EXPECT_GE(first.toLevel, 1);
    EXPECT_EQ(VELTOSQLAUTOUPDATE(connection).installedLevel(), first.toLevel);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Version")), 1);

    // A second start finds everything in place and runs nothing.
    const SchemaUpgrade second = VELTOSQLAUTOUPDATE(connection).upgradeSchema();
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
    EXPECT_EQ(count(QStringLiteral("SELECT S_Level FROM Doctor")), 0);
}

TEST_P(SqlAutoUpdateTest, GreekUpperFoldsCaseAndAccentsInSql) {
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(connection).upgradeSchema().ok);
    struct Case {
        const char* in;
        const char* out;
    };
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

TEST_P(SqlAutoUpdateTest, TwoWorkstationsStartingTogetherCreateTheSchemaOnce) {
    odbc::Connection other;
    ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
    SchemaUpgrade first, second;
    std::thread a([&] { first = VELTOSQLAUTOUPDATE(connection).upgradeSchema(); });
    std::thread b([&] { second = VELTOSQLAUTOUPDATE(other).upgradeSchema(); });
    a.join();
    b.join();
    EXPECT_TRUE(first.ok) << first.failedStatement.toStdString()
                          << first.error.message().toStdString();
    EXPECT_TRUE(second.ok) << second.failedStatement.toStdString()
                           << second.error.message().toStdString();
    EXPECT_EQ(first.toLevel, VELTOSQLAUTOUPDATE(connection).programLevel());
    EXPECT_EQ(second.toLevel, VELTOSQLAUTOUPDATE(connection).programLevel());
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
    EXPECT_TRUE(firstMade) << firstError.message().toStdString();
    EXPECT_TRUE(secondMade) << secondError.message().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Doctor")), 1);
    other.close();
}

// A new database and one made by every earlier version of the program (the
// scripts up to its level) are brought by the start-up to the program's
// level, with every table and column the program's scripts give.
TEST_P(SqlAutoUpdateTest, TheStartUpBringsANewDatabaseAndOneOfEveryEarlierLevelUp) {
    testenv::TestApplication app;
    const QString dialect = SqlDialect::forConnection(connection).name().toLower();
    const QDir own(QStringLiteral(":/schema/") + dialect);
    const QStringList files = own.entryList(QDir::Files, QDir::Name);
    const int program = VELTOSQLAUTOUPDATE(connection).programLevel();
    ASSERT_EQ(files.size(), program);
    backupfolder::store(testenv::root() + QStringLiteral("/backups"));
    const SchemaShape shape = schemaShapeAt(dialect, program);
    ASSERT_FALSE(shape.isEmpty());
    for (int level = 0; level < program; ++level) {
        const QString name = QStringLiteral("level%1").arg(level);
        const QString older = testenv::root() + QLatin1Char('/') + name;
        ASSERT_TRUE(QDir().mkpath(older + QLatin1Char('/') + dialect));
        for (const QString& file : files.mid(0, level))
            ASSERT_TRUE(QFile::copy(own.filePath(file), older + QLatin1Char('/') + dialect + QLatin1Char('/') + file));
        std::unique_ptr<odbc::Connection> database = emptyDatabase(name);
        SchemaScripts::setRoot(older);
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(*database).upgradeSchema().ok) << name.toStdString();
        SchemaScripts::setRoot(QString());
        ASSERT_EQ(VELTOSQLAUTOUPDATE(*database).installedLevel(), level);

        setAppSqlConnection(std::move(database));
        EXPECT_TRUE(VELTOSQLCHECKAUTOUPDATE(&app, QString()))
            << name.toStdString() << ": " << testenv::shownModals().join("\n").toStdString();
        ASSERT_NE(appSqlConnection(), nullptr) << name.toStdString();
        odbc::Connection& upgraded = *appSqlConnection();
        EXPECT_EQ(VELTOSQLAUTOUPDATE(upgraded).installedLevel(), program) << name.toStdString();
        // The level in its own column, the build of the program that upgraded
        // it in Build, where a database before the level's column held its level.
        EXPECT_EQ(odbc::firstValue(upgraded, QStringLiteral("SELECT SchemaLevel FROM Version")).toInt(), program)
            << name.toStdString();
        EXPECT_EQ(odbc::firstValue(upgraded, QStringLiteral("SELECT Build FROM Version")).toInt(), programBuild())
            << name.toStdString();
        for (auto table = shape.begin(); table != shape.end(); ++table) {
            odbc::Statement columns(upgraded);
            EXPECT_TRUE(columns.execute(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0")
                                            .arg(QStringList(table.value().begin(), table.value().end())
                                                     .join(QStringLiteral(", ")),
                                                 table.key())))
                << name.toStdString() << ": " << columns.lastError().message().toStdString();
            columns.closeCursor();
            upgraded.finishImplicit(true);
        }
        dropAppSqlConnection();
        if (SqlDialect::forConnection(connection).checksLogins())
            run(QStringLiteral("DROP SCHEMA %1_%2 CASCADE").arg(testenv::postgresSchema(), name));
    }
    EXPECT_FALSE(app.quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Sql, SqlAutoUpdateTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
