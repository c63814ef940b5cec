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

    // An existing database of level `from` upgraded to the key columns' one type.
    void keyColumnsTakeOneTypeFrom(int from);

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

// The patients a database holds when the level that keeps their count comes
// are counted by the upgrade: the list of every patient is as long after it
// as before, and stays so as patients come and go. Below that level the list
// counts them itself, as before.
TEST_P(SqlAutoUpdateTest, TheUpgradeCountsThePatientsAlreadyThere) {
    const QString dialect = SqlDialect::forConnection(connection).name().toLower();
    int keeping = 0; // the level that keeps the count of the patients
    for (const SchemaScript& script : SchemaScripts::load(QStringLiteral("sqlite")))
        if (script.statements.join(u' ').contains(QStringLiteral("CREATE TABLE RowCount")))
            keeping = script.level;
    ASSERT_GT(keeping, 1);
    const QString older = testenv::root() + QStringLiteral("/before-count");
    ASSERT_TRUE(QDir().mkpath(older + QLatin1Char('/') + dialect));
    const QDir own(QStringLiteral(":/schema/") + dialect);
    for (const QString& file : own.entryList(QDir::Files, QDir::Name).mid(0, keeping - 1))
        ASSERT_TRUE(QFile::copy(own.filePath(file), older + QLatin1Char('/') + dialect + QLatin1Char('/') + file));
    std::unique_ptr<odbc::Connection> database = emptyDatabase(QStringLiteral("counted"));
    SchemaScripts::setRoot(older);
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(*database).upgradeSchema().ok);
    SchemaScripts::setRoot(QString());
    const auto write = [&](const QString& sql) {
        odbc::Statement statement(*database);
        EXPECT_TRUE(statement.execute(sql)) << statement.lastError().message().toStdString();
        database->finishImplicit(true);
    };
    // The count the list of every patient takes (the grid's tests show it
    // takes the kept one where the database keeps it).
    const auto listed = [&] {
        const QString kept = SqlDialect::forConnection(*database).keptRowCount();
        const bool keeps = !kept.isEmpty() &&
                           !odbc::firstValue(*database, SqlDialect::forConnection(*database).tableExistsQuery(),
                                             {QStringLiteral("RowCount")}).isNull();
        // A kept count with no row for the patients is no count (-1).
        const QVariant rows = keeps ? odbc::firstValue(*database, kept, {QStringLiteral("asthen")})
                                    : odbc::firstValue(*database, QStringLiteral("SELECT COUNT(*) FROM Asthen"));
        database->finishImplicit(true);
        return rows.isNull() ? -1 : rows.toInt();
    };
    write(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
                         "INSERT INTO Asthen (AOnepon) SELECT 'ΑΣΘΕΝΗΣ ' || CAST(i AS VARCHAR(3)) FROM n"));
    EXPECT_EQ(listed(), 600);
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(*database).upgradeSchema().ok);
    EXPECT_EQ(listed(), 600);
    write(QStringLiteral("DELETE FROM Asthen WHERE AOnepon LIKE 'ΑΣΘΕΝΗΣ 1%'"));
    write(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΝΕΟΣ')"));
    EXPECT_EQ(listed(), 600 - 111 + 1); // more than a first page, which would count itself
    database.reset();
    if (SqlDialect::forConnection(connection).checksLogins())
        run(QStringLiteral("DROP SCHEMA %1_counted CASCADE").arg(testenv::postgresSchema()));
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

// The patient code, the doctor and the document category take the type of
// the key they name in every table that holds them: a database of either
// level before keeps every row and key, and a comparison of the two meets the
// key's index.
TEST_P(SqlAutoUpdateTest, KeyColumnsOfOneMeaningTakeOneTypeAndKeepEveryRow) {
    for (const int from : {16, 17}) {
        SCOPED_TRACE(from);
        keyColumnsTakeOneTypeFrom(from);
    }
}

void SqlAutoUpdateTest::keyColumnsTakeOneTypeFrom(int from) {
    const QString dialect = SqlDialect::forConnection(connection).name().toLower();
    const bool server = SqlDialect::forConnection(connection).checksLogins();
    const QDir own(QStringLiteral(":/schema/") + dialect);
    const QString older = QStringLiteral("keys%1").arg(from);
    const QString folder = testenv::root() + QLatin1Char('/') + older;
    ASSERT_TRUE(QDir().mkpath(folder + QLatin1Char('/') + dialect));
    for (const QString& file : own.entryList(QDir::Files, QDir::Name).mid(0, from))
        ASSERT_TRUE(QFile::copy(own.filePath(file), folder + QLatin1Char('/') + dialect + QLatin1Char('/') + file));
    std::unique_ptr<odbc::Connection> database = emptyDatabase(older);
    SchemaScripts::setRoot(folder);
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(*database).upgradeSchema().ok);
    SchemaScripts::setRoot(QString());
    ASSERT_EQ(VELTOSQLAUTOUPDATE(*database).installedLevel(), from);

    const auto exec = [&](const QString& sql, const QVariantList& params = {}) {
        odbc::Statement statement(*database);
        EXPECT_TRUE(statement.execute(sql, params)) << sql.toStdString() << ": "
                                                     << statement.lastError().message().toStdString();
        statement.closeCursor();
        database->finishImplicit(true);
    };
    const auto values = [&](const QString& sql) {
        QStringList rows;
        odbc::Statement statement(*database);
        EXPECT_TRUE(statement.execute(sql)) << statement.lastError().message().toStdString();
        while (statement.next()) {
            QStringList row;
            for (int c = 0; c < statement.columnCount(); ++c)
                row << (statement.value(c).isNull() ? QStringLiteral("NULL") : QString::number(statement.value(c).toLongLong()));
            rows << row.join(QLatin1Char(' '));
        }
        statement.closeCursor();
        database->finishImplicit(true);
        return rows;
    };
    exec(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('Α'), ('Β')"));
    exec(QStringLiteral("INSERT INTO DocCateg (BaName) VALUES ('Γ')"));
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΠΡΩΤΟΣ'), ('ΔΕΥΤΕΡΟΣ')"));
    // A code no patient can have, and none at all.
    exec(QStringLiteral("INSERT INTO Ajenda (ACode, DoctorID, ADate) VALUES (1, 1, '2026-01-05 00:00:00.000'), "
                        "(2, 2, '2026-01-05 00:00:00.000'), (99999999999, 1, NULL), (NULL, NULL, NULL), (2, 1, NULL)"));
    exec(QStringLiteral("DELETE FROM Ajenda WHERE ID = 5")); // the key counter stands above the last row
    exec(QStringLiteral("INSERT INTO Documents (ACode, DoctorID, CategoryID) VALUES (2, 2, 1)"));
    const QStringList followUp{QStringLiteral("Cure CDoctor"), QStringLiteral("Exetas ExDoctor"),
                               QStringLiteral("Klpict KDoctor"), QStringLiteral("Nefro NDoctor"),
                               QStringLiteral("Neuro NeDoctor"), QStringLiteral("Oftalm ODoctor"),
                               QStringLiteral("Agia AGDoctor")};
    for (const QString& table : followUp)
        exec(QStringLiteral("INSERT INTO %1 (ACode, %2) VALUES (2, 1), (1, 2)").arg(table.section(' ', 0, 0), table.section(' ', 1)));

    QHash<QString, QStringList> before;
    QStringList columns{QStringLiteral("Ajenda ACode"), QStringLiteral("Ajenda DoctorID"), QStringLiteral("Documents ACode"),
                        QStringLiteral("Documents DoctorID"), QStringLiteral("Documents CategoryID")};
    for (const QString& table : followUp)
        columns << table.section(' ', 0, 0) + QStringLiteral(" ACode") << table;
    const auto rowsOf = [&](const QString& table) {
        const QString key = table == QLatin1String("Ajenda") || table == QLatin1String("Documents") ? QStringLiteral("ID")
                                                                                                      : QStringLiteral("Id");
        QStringList shown;
        for (const QString& column : std::as_const(columns))
            if (column.section(' ', 0, 0) == table)
                shown << column.section(' ', 1);
        return values(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(key, shown.join(QStringLiteral(", ")), table));
    };
    QStringList tables{QStringLiteral("Ajenda"), QStringLiteral("Documents")};
    for (const QString& table : followUp)
        tables << table.section(' ', 0, 0);
    for (const QString& table : std::as_const(tables))
        before.insert(table, rowsOf(table));
    ASSERT_EQ(before.value(QStringLiteral("Ajenda")).size(), 4);

    ASSERT_TRUE(VELTOSQLAUTOUPDATE(*database).upgradeSchema().ok);
    EXPECT_GE(VELTOSQLAUTOUPDATE(*database).installedLevel(), 18);
    for (const QString& table : std::as_const(tables)) {
        QStringList expected = before.value(table);
        if (table == QLatin1String("Ajenda"))
            expected[2] = QStringLiteral("3 0 1"); // the code that named no patient is none
        EXPECT_EQ(rowsOf(table), expected) << table.toStdString();
    }
    for (const QString& column : std::as_const(columns)) {
        const QString table = column.section(' ', 0, 0);
        const QString name = column.section(' ', 1);
        const QString type =
            server ? odbc::firstValue(*database, QStringLiteral("SELECT data_type FROM information_schema.columns WHERE "
                                                                "table_schema = current_schema() AND table_name = '%1' "
                                                                "AND column_name = '%2'")
                                                     .arg(table.toLower(), name.toLower()))
                         .toString()
                   : odbc::firstValue(*database, QStringLiteral("SELECT type FROM pragma_table_info('%1') WHERE name = '%2'")
                                                     .arg(table, name))
                         .toString();
        EXPECT_EQ(type.toUpper(), QStringLiteral("INTEGER")) << column.toStdString();
    }
    // Keys go on above every key given before, and the indexes are there.
    exec(QStringLiteral("INSERT INTO Ajenda (ACode) VALUES (1)"));
    EXPECT_GT(odbc::firstValue(*database, QStringLiteral("SELECT MAX(ID) FROM Ajenda")).toInt(), 5);
    const QString indexes = server ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() "
                                                    "AND indexname IN ('ajenda_acode', 'ajenda_day', 'ajenda_google', "
                                                    "'documents_acode', 'cure_acode', 'agia_acode')")
                                   : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                                    "('Ajenda_ACode', 'Ajenda_Day', 'Ajenda_Google', 'Documents_ACode', "
                                                    "'Cure_ACode', 'Agia_ACode')");
    EXPECT_EQ(odbc::firstValue(*database, indexes).toInt(), 6);
    if (server) {
        // The day view's patient of each appointment: through the patients'
        // key, where a NUMERIC code made the server read every patient.
        exec(QStringLiteral("SET enable_seqscan = off"));
        const QStringList plan = [&] {
            QStringList lines;
            odbc::Statement statement(*database);
            EXPECT_TRUE(statement.execute(QStringLiteral(
                "EXPLAIN SELECT (SELECT AOnepon FROM Asthen WHERE Asthen.ACode = Ajenda.ACode), "
                "(SELECT BaName FROM Doctor WHERE Doctor.BaId = Ajenda.DoctorID) FROM Ajenda")));
            while (statement.next())
                lines << statement.value(0).toString();
            statement.closeCursor();
            database->finishImplicit(true);
            return lines;
        }();
        EXPECT_TRUE(plan.join(QLatin1Char('\n')).contains(QLatin1String("asthen_pkey"))) << plan.join('\n').toStdString();
        EXPECT_TRUE(plan.join(QLatin1Char('\n')).contains(QLatin1String("doctor_pkey"))) << plan.join('\n').toStdString();
        database.reset();
        run(QStringLiteral("DROP SCHEMA %1_%2 CASCADE").arg(testenv::postgresSchema(), older));
    }
}

INSTANTIATE_TEST_SUITE_P(Sql, SqlAutoUpdateTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
