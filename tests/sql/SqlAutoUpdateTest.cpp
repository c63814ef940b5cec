#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

#include "common/SqlDataSources.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "core/ProgramVersion.h"
#include "core/TextFunctions.h"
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
         {Case{"καλός", "ΚΑΛΟΣ"}, Case{"Έλλη", "ΕΛΛΗ"}, Case{"ΰ-ϊϋ abc", "Υ-ΙΥ ABC"}, Case{"Ρωμαΐδου", "ΡΩΜΑΙΔΟΥ"},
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

namespace {

// greek_upper() as it was below level 17: ΐ and ΰ kept as they are.
void greekUpperOfLevel16(sqlite3_context* context, int, sqlite3_value** argv)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    QString key = FULLGREEKUPPER(text);
    for (qsizetype i = 0; i < text.size() && i < key.size(); ++i)
        if (text.at(i) == QChar(0x0390) || text.at(i) == QChar(0x03B0))
            key[i] = text.at(i);
    const QByteArray bytes = key.toUtf8();
    sqlite3_result_text(context, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

} // namespace

// A database of level 16 holds "Ρωμαΐδου" in the name index under the key
// its greek_upper() gave, with the ΐ kept: a search by "ρωμαι" finds nothing
// there. The upgrade makes the keys again with the function that folds it,
// and the same search, on the index, finds the patient.
TEST_P(SqlAutoUpdateTest, TheUpgradeRemakesTheNameKeysSoANameWithDialytikaAndTonosIsFound)
{
    const QString dialect = SqlDialect::forConnection(connection).name().toLower();
    const QDir own(QStringLiteral(":/schema/") + dialect);
    const QString older = testenv::root() + QStringLiteral("/before17");
    ASSERT_TRUE(QDir().mkpath(older + QLatin1Char('/') + dialect));
    for (const QString& file : own.entryList(QDir::Files, QDir::Name).mid(0, 16))
        ASSERT_TRUE(QFile::copy(own.filePath(file), older + QLatin1Char('/') + dialect + QLatin1Char('/') + file));
    std::unique_ptr<odbc::Connection> database = emptyDatabase(QStringLiteral("before17"));
    SchemaScripts::setRoot(older);
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(*database).upgradeSchema().ok);
    SchemaScripts::setRoot(QString());
    ASSERT_EQ(VELTOSQLAUTOUPDATE(*database).installedLevel(), 16);

    const QString name = QString::fromUtf8("Ρωμαΐδου");
    const bool embedded = !SqlDialect::forConnection(connection).checksLogins();
    if (embedded) {
        // The extension built now folds ΐ already: the row goes in through
        // SQLite with the function of level 16, as that program wrote it.
        database.reset();
        sqlite3* file = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(testenv::root() + QStringLiteral("/before17.db")).constData(), &file),
                  SQLITE_OK);
        sqlite3_create_function(file, "greek_upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                greekUpperOfLevel16, nullptr, nullptr);
        const QByteArray insert = QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (1, '%1')").arg(name).toUtf8();
        EXPECT_EQ(sqlite3_exec(file, insert.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(file);
        database = std::make_unique<odbc::Connection>();
        ASSERT_TRUE(database->open(QString::fromStdString(GetParam()),
                                   {{QStringLiteral("Database"), testenv::root() + QStringLiteral("/before17.db")}}));
    } else {
        odbc::Statement insert(*database);
        ASSERT_TRUE(insert.execute(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (1, ?)"), {name}))
            << insert.lastError().message().toStdString();
        insert.closeCursor();
        database->finishImplicit(true);
    }
    if (!embedded) {
        // The search reads the index, as it does in a practice's table.
        odbc::Statement plan(*database);
        ASSERT_TRUE(plan.execute(QStringLiteral("SET enable_seqscan = off")));
        plan.closeCursor();
        database->finishImplicit(true);
    }
    const auto found = [&] {
        // The function of the database's own schema, which its index names.
        const SqlCondition prefix = SqlDialect::forConnection(*database).startsWithIndexed(
            QStringLiteral("greek_upper(AOnepon)"), FULLGREEKUPPER(QStringLiteral("ρωμαι")));
        odbc::Statement search(*database);
        EXPECT_TRUE(search.execute(QStringLiteral("SELECT AOnepon FROM Asthen WHERE ") + prefix.text(), prefix.params()))
            << search.lastError().message().toStdString();
        QStringList names;
        while (search.next())
            names << search.getString(0);
        search.closeCursor();
        database->finishImplicit(true);
        return names;
    };
    EXPECT_EQ(found(), QStringList()) << "the key of level 16 keeps the ΐ";

    const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(*database).upgradeSchema();
    ASSERT_TRUE(upgrade.ok) << upgrade.failedStatement.toStdString() << ": " << upgrade.error.message().toStdString();
    EXPECT_EQ(upgrade.fromLevel, 16);
    EXPECT_EQ(found(), QStringList{name});
    database.reset();
    if (!embedded)
        run(QStringLiteral("DROP SCHEMA %1_before17 CASCADE").arg(testenv::postgresSchema()));
}

INSTANTIATE_TEST_SUITE_P(Sql, SqlAutoUpdateTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
