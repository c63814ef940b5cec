#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QDir>
#include <QWidget>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QtTest/QTest>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <sqlext.h>
#include <sys/stat.h>

#include "common/SqlDataSources.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/PracticeTime.h"
#include "core/StepWatch.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/settings/AppPaths.h"
#include "sql/BackupJournal.h"
#include "sql/DataSourceSetup.h"
#include "sql/OdbcChecks.h"
#include "sql/SchemaScripts.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlAdo.h"
#include "sql/SqlBackupCheck.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDamage.h"
#include "sql/SqlMaintenance.h"
#include "sql/SqlDialect.h"
#include "sql/SqlStartup.h"
#include "sql/StartupConnections.h"

namespace {

void resetSettings(const QString& dataSource) {
    AppSettings.sqlStorage = true;
    AppSettings.dataSourceName = dataSource;
    AppSettings.sqlLoginName.clear();
    AppSettings.sqlLoginPassword.clear();
    AppSettings.backupDays = 3;
    AppOnlineUpdate = false;
}

void dropConnections() {
    dropAppAdoConnection();
    dropAppSqlConnection();
}

// A run on the data source that ends without its clean end: its marker stays.
void startAndEndUnclean(const QString& dataSource) {
    resetSettings(dataSource);
    testenv::TestApplication first;
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&first, QString()));
    dropConnections();
}

// Runs a statement on the application connection and commits it.
void run(const QString& sql, const QVariantList& params = {}) {
    odbc::Statement statement(*appSqlConnection());
    EXPECT_TRUE(statement.execute(sql, params)) << statement.lastError().message().toStdString();
    appSqlConnection()->finishImplicit(true);
}

qint64 count(const QString& sql) {
    odbc::Statement statement(*appSqlConnection());
    const qint64 n = statement.execute(sql) && statement.next() ? statement.getInt64(0) : -1;
    statement.closeCursor();
    appSqlConnection()->finishImplicit(true);
    return n;
}

// A copy of a data source under another name (same driver, same database).
void copyDataSource(const QString& from, const QString& to) {
    OdbcInstaller::Attributes attributes;
    for (const char* key :
         {"Database", "Servername", "Port", "Username", "ConnSettings", "LoadExt", "Timeout"}) {
        const QString value = OdbcInstaller::attribute(from, QString::fromLatin1(key));
        if (!value.isEmpty())
            attributes << qMakePair(QString::fromLatin1(key), value);
    }
    ASSERT_TRUE(OdbcInstaller::writeUserDataSource(
        to, OdbcInstaller::attribute(from, QStringLiteral("Driver")), attributes));
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SqlStartupTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        resetSettings(QString::fromStdString(GetParam()));
    }
    void TearDown() override { dropConnections(); }
    testenv::TestApplication app;
};

} // namespace

// A login that may not write the practice is told so in the server's own
// terms (the database's file; the role on its server), never as rights of
// a server the program does not use.
TEST_P(SqlStartupTest, ALoginThatMayNotWriteIsToldInTheServersOwnTerms) {
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString())) << testenv::shownModals().join("\n").toStdString();
    const bool postgres = appSqlDialect().kind() == SqlDialect::Kind::PostgreSQL;
    run(postgres ? QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")
                 : QStringLiteral("PRAGMA query_only = ON"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOSQLLOGINISSYSADMIN());
    const QString told = testenv::shownModals().last();
    const QString expected = postgres ? QStringLiteral("δεν μπορεί να γράψει στη βάση %1 του PostgreSQL server")
                                            .arg(appSqlConnection()->infoText(SQL_DATABASE_NAME))
                                      : QStringLiteral("Η βάση δεδομένων %1 δεν δέχεται εγγραφές")
                                            .arg(appSqlConnection()->infoText(SQL_DATABASE_NAME));
    EXPECT_TRUE(told.contains(expected)) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("SQL Server"))) << told.toStdString();
}

TEST_P(SqlStartupTest, FirstStartOnAnEmptyDataSourceCreatesTheSchemaOnce) {
    // No reminder on either server: a backup folder not set is this
    // workstation's default one.
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()))
        << testenv::shownModals().join("\n").toStdString();
    EXPECT_FALSE(app.quitRequested());
    ASSERT_NE(appSqlConnection(), nullptr);
    ASSERT_NE(appAdoConnection(), nullptr);
    EXPECT_FALSE(AppSqlDatabaseName.isEmpty());
    EXPECT_EQ(VELTOSQLAUTOUPDATE(*appSqlConnection()).installedLevel(), VELTOSQLAUTOUPDATE(*appSqlConnection()).programLevel());
    EXPECT_TRUE(testenv::shownModals().isEmpty()) << testenv::shownModals().join("\n").toStdString();
    run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΙΑΤΡΟΣ-1')"));
    dropConnections();

    // The second start keeps what the first one made.
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Doctor")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Version")), 1);
    EXPECT_TRUE(
        VELTOSQLGETSERVERVERSIONNAME().startsWith(appSqlDialect().name() + QLatin1Char(' ')));
    EXPECT_TRUE(VELTOSQLIS2012ORLATER());
}

TEST_P(SqlStartupTest, AConnectionFailureIsReportedWithItsSqlStateAndEndsTheProgram) {
    AppSettings.dataSourceName = QStringLiteral("TOLVARIN_NONE");
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOSQLCONNECTATSTART(&app, QString()));
    ASSERT_EQ(testenv::shownModals().size(), 1);
    const QString box = testenv::shownModals().first();
    EXPECT_TRUE(box.contains(QStringLiteral("Η Σύνδεση Με Τη Βάση TOLVARIN_NONE Απέτυχε...")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("IM002"))) << box.toStdString();
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(appSqlConnection(), nullptr);
}

TEST_P(SqlStartupTest, ALoginWithASemicolonIsRefusedWithoutShowingThePassword) {
    AppSettings.sqlLoginName = QStringLiteral("a;b");
    AppSettings.sqlLoginPassword = QStringLiteral("secret;1");
    GLFORCEENGLISH = true;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOSQLCONNECTATSTART(&app, QString()));
    const QString box = testenv::shownModals().value(0);
    EXPECT_LT(box.indexOf(QStringLiteral("The SQL User Name, has an invalid character")),
              box.indexOf(QStringLiteral("The SQL Password, has an invalid character")));
    EXPECT_FALSE(box.contains(QStringLiteral("secret")));
    EXPECT_TRUE(app.quitRequested());
}

TEST_P(SqlStartupTest, LastBackupReminderFollowsTheBackupDays) {
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()));
    const QString db = AppSqlDatabaseName;
    const QString finish =
        QStringLiteral("INSERT INTO BackupSet (DatabaseName, BackupFinishDate) VALUES (?, ?)");
    auto daysAgo = [](int days) { return odbc::dateText(practiceNow().date().addDays(-days)); };

    // Never backed up counts from the database's creation: made today, not
    // yet due; made ten days ago, due.
    EXPECT_TRUE(VELTOSQLCHECKLASTBACKUP(db));
    EXPECT_TRUE(testenv::shownModals().isEmpty());
    run(QStringLiteral("UPDATE Version SET LastUpdate = ?"), {daysAgo(10)});
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_TRUE(VELTOSQLCHECKLASTBACKUP(db));
    EXPECT_TRUE(testenv::shownModals().value(0).startsWith(
        QStringLiteral("Προσοχή: Τις τελευταίες 10 ημέρες")))
        << testenv::shownModals().join("\n").toStdString();
    // Another database's backups do not count; two days ago is not yet due.
    run(finish, {QStringLiteral("OTHER"), daysAgo(30)});
    run(finish, {db, daysAgo(5)});
    run(finish, {db, daysAgo(2)});
    EXPECT_EQ(VELTOSQLGETLASTBACKUP(db), practiceNow().date().addDays(-2));
    EXPECT_TRUE(VELTOSQLCHECKLASTBACKUP(db));
    EXPECT_EQ(testenv::shownModals().size(), 1);

    AppSettings.backupDays = 2;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_TRUE(VELTOSQLCHECKLASTBACKUP(db));
    EXPECT_TRUE(testenv::shownModals().last().startsWith(
        QStringLiteral("Προσοχή: Τις τελευταίες 2 ημέρες")))
        << testenv::shownModals().last().toStdString();

    AppSettings.backupDays = -1;
    EXPECT_TRUE(VELTOSQLCHECKLASTBACKUP(db));
}

// A backup whose file was published by a run that then died, before it wrote
// the history row: the next start writes the row and says so, before the
// reminder reads the history, so a practice ten days without a backup in the
// history is not reminded of one it has.
TEST_P(SqlStartupTest, ABackupCutShortIsRecordedAndToldBeforeTheBackupReminder) {
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()));
    run(QStringLiteral("UPDATE Version SET LastUpdate = ?"), {odbc::dateText(practiceNow().date().addDays(-10))});
    const QString file = testenv::root() + QStringLiteral("/cut.Bak");
    BackupRecord record{file, practiceNow(), {}, AppSqlDatabaseName, QStringLiteral("Manual Backup"),
                        QStringLiteral("u"), 0};
    {
        // The run's note, as a run that is gone left it (a finished process's id).
        QProcess gone;
        gone.start(QStringLiteral("true"), {});
        ASSERT_TRUE(gone.waitForFinished());
        BackupJournal journal(*appSqlConnection(), record);
        QFile backup(file);
        ASSERT_TRUE(backup.open(QIODevice::WriteOnly) && backup.write("whole") == 5);
        const QDir folder(backupJournalFolder());
        const QStringList notes = folder.entryList({QStringLiteral(".backup-*")}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(notes.size(), 1);
        ASSERT_TRUE(QFile::copy(folder.filePath(notes.first()),
                                folder.filePath(QStringLiteral(".backup-%1-1.journal").arg(gone.processId()))));
    }
    dropConnections();

    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString())) << testenv::shownModals().join("\n").toStdString();
    ASSERT_EQ(testenv::shownModals().size(), 1) << testenv::shownModals().join("\n").toStdString();
    EXPECT_TRUE(testenv::shownModals().first().contains(file + QStringLiteral(" (άρχισε στις ")))
        << testenv::shownModals().first().toStdString();
    EXPECT_TRUE(testenv::shownModals().first().contains(QStringLiteral("γράφτηκε τώρα")));
    const QList<BackupRecord> history = backupHistory(*appSqlConnection());
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().file, file);
    EXPECT_EQ(history.first().sizeBytes, 5);
    EXPECT_EQ(history.first().backupName, QStringLiteral("Manual Backup"));
    dropConnections();
    // Told once.
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()));
    EXPECT_EQ(testenv::shownModals().size(), 1);
}

TEST_P(SqlStartupTest, TheSecondConnectionRunsItsOwnStatements) {
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()));
    EXPECT_TRUE(VELTOSQLADOSTATEMENT(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('A')")));
    EXPECT_FALSE(
        VELTOSQLADOSTATEMENT(QStringLiteral("UPDATE Doctor SET BaName = 'B' WHERE BaId = -5")));
    EXPECT_EQ(VELTOSQLADOSELECTLONG(QStringLiteral("SELECT COUNT(*) FROM dbo.Doctor")), 1);
    EXPECT_EQ(VELTOSQLADOSELECTSTRING(QStringLiteral("SELECT BaName FROM [Doctor]")),
              QStringLiteral("A"));
    EXPECT_EQ(VELTOSQLADOSELECTSTRING(QStringLiteral("SELECT BaName FROM Doctor WHERE BaId = -5")),
              QString());
    // Committed: the application connection sees the row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Doctor")), 1);

    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(VELTOSQLADOSELECTLONG(QStringLiteral("SELECT COUNT(*) FROM NoSuchTable")), 0);
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("NoSuchTable")));
}

TEST_P(SqlStartupTest, ADataSourceThatReachesADatabaseOfAnotherNameIsRefused) {
    // "ELSEWHERE" leads to this practice's database, which carries another name.
    copyDataSource(AppSettings.dataSourceName, QStringLiteral("ELSEWHERE"));
    AppSettings.dataSourceName = QStringLiteral("ELSEWHERE");
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOSQLCONNECTATSTART(&app, QString()));
    EXPECT_EQ(testenv::shownModals().value(0),
              QStringLiteral("Προσοχή: Το ODBC ( ELSEWHERE ) είναι συνδεδεμένο με λάθος SQL βάση "
                             "δεδομένων ( ") +
                  AppSqlDatabaseName +
                  QStringLiteral(" ). Η εφαρμογή δεν μπορεί να ξεκινήσει. Παρακαλούμε, διορθώστε "
                                 "την ρύθμιση στο ODBC, ή επικοινωνήστε με την VELTO."));
    dropConnections();
    // The data source of the database's own name passes.
    AppSettings.dataSourceName = QString::fromStdString(GetParam());
    EXPECT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()))
        << testenv::shownModals().join("\n").toStdString();
}

// A database a newer program brought to a level above this program's is
// refused untouched, naming its level and, where the database keeps a build
// above this program's, that build.
TEST_P(SqlStartupTest, ADatabaseAboveTheProgramsLevelIsRefusedUntouched) {
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()));
    const int known = VELTOSQLAUTOUPDATE(*appSqlConnection()).programLevel();
    dropConnections();
    GLFORCEENGLISH = true;
    AppSettings.programVersion = QStringLiteral("3.01.0115");
    const struct {
        int build;
        QString brought, install;
    } cases[] = {
        {120, QStringLiteral(", to which build 120 of the program brought it."), QStringLiteral("Install build 120 or newer")},
        {115, QStringLiteral(", to which a newer version of the program brought it."),
         QStringLiteral("Install the newer version")},
    };
    for (int shown = 0; const auto& c : cases) {
        {
            ScopedAppSqlConnection newer(QString::fromStdString(GetParam()));
            run(QStringLiteral("UPDATE Version SET SchemaLevel = ?, Build = ?"), {known + 3, c.build});
        }
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_FALSE(VELTOSQLCONNECTATSTART(&app, QString()));
        EXPECT_TRUE(app.quitRequested());
        const QString box = testenv::shownModals().value(shown++);
        EXPECT_TRUE(box.contains(QStringLiteral("is at schema level %1").arg(known + 3) + c.brought))
            << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("This version (3.01.0115) knows up to level %1. ").arg(known) +
                                 c.install))
            << box.toStdString();

        ScopedAppSqlConnection check(QString::fromStdString(GetParam()));
        EXPECT_EQ(VELTOSQLAUTOUPDATE(*appSqlConnection()).installedLevel(), known + 3);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BackupSet")), 0) << "no backup was taken";
    }
}

INSTANTIATE_TEST_SUITE_P(Sql, SqlStartupTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

// The README's rights for a role that does not own the database (its block
// in "A shared practice"), as the statements they are, for the test's schema,
// database and role.
QStringList readmeClerkGrants(const QString& schema, const QString& clerk)
{
    QFile readme(testenv::fixturesDir() + QStringLiteral("/../../README.md"));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text)) << readme.fileName().toStdString();
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("GRANT CONNECT ON DATABASE tolvarin TO clerk;"));
    const qsizetype to = text.indexOf(QStringLiteral("\n\n"), from);
    EXPECT_GT(from, 0) << "the README's rights block";
    QStringList statements;
    for (QString statement : text.mid(from, to - from).simplified().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        statement.replace(QRegularExpression(QStringLiteral("\\bpublic\\b")), schema)
            .replace(QRegularExpression(QStringLiteral("\\bclerk\\b")), clerk)
            .replace(QRegularExpression(QStringLiteral("\\bDATABASE tolvarin\\b")),
                     QStringLiteral("DATABASE ") + qEnvironmentVariable("TOLVARIN_TEST_PG_DB", "tolvarin_pg"));
        statements << statement.trimmed();
    }
    return statements;
}

// A role that does not own the database: without rights it is told which it
// lacks (as the grants that give them) and nothing is made again over the
// tables it cannot read; with the README's rights, run as they stand there,
// it may create nothing in the schema, starts and works, its session
// searching the schema alone; given CREATE on the schema it is refused with
// the REVOKE that takes it back.
TEST(SqlStartupRights, ARoleWithoutTheOwnersRightsIsToldWhatItLacksAndStartsWithTheReadmesGrants) {
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
    testenv::TestApplication app;
    resetSettings(QStringLiteral("TOLVARIN_PG"));
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString())) << testenv::shownModals().join("\n").toStdString();
    const QString schema = testenv::postgresSchema();
    const QString clerk = schema + QStringLiteral("_clerk");
    run(QStringLiteral("CREATE ROLE ") + clerk + testenv::passwordLogin(clerk));
    const int level = VELTOSQLAUTOUPDATE(*appSqlConnection()).installedLevel();
    dropConnections();
    const auto dropClerk = qScopeGuard([&] {
        dropConnections();
        resetSettings(QStringLiteral("TOLVARIN_PG"));
        ScopedAppSqlConnection owner(QStringLiteral("TOLVARIN_PG"));
        run(QStringLiteral("DROP OWNED BY ") + clerk);
        run(QStringLiteral("DROP ROLE ") + clerk);
    });
    const auto refusal = [&] {
        AppSettings.sqlLoginName = clerk;
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_FALSE(VELTOSQLCONNECTATSTART(&app, QString()));
        EXPECT_TRUE(app.quitRequested());
        dropConnections();
        resetSettings(QStringLiteral("TOLVARIN_PG"));
        return testenv::shownModals().last();
    };
    const auto line = [](const QString& box, const QString& start) {
        for (const QString& each : box.split(QLatin1Char('\n')))
            if (each.startsWith(start))
                return each;
        return QString();
    };

    const QString box = refusal();
    EXPECT_EQ(line(box, QStringLiteral("GRANT USAGE")),
              QStringLiteral("GRANT USAGE ON SCHEMA ") + schema + QStringLiteral(" TO ") + clerk + ';')
        << box.toStdString();
    for (const QString& table : {QStringLiteral(" asthen,"), QStringLiteral(" version,"), QStringLiteral(" doctor,")})
        EXPECT_TRUE(line(box, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE ")).contains(table))
            << table.toStdString() << "\n" << box.toStdString();
    EXPECT_TRUE(line(box, QStringLiteral("GRANT USAGE, SELECT, UPDATE ON SEQUENCE ")).contains(QStringLiteral("asthen_acode_seq")))
        << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("CREATE"))) << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("already exists"))) << box.toStdString();

    {
        ScopedAppSqlConnection owner(QStringLiteral("TOLVARIN_PG"));
        EXPECT_EQ(VELTOSQLAUTOUPDATE(*appSqlConnection()).installedLevel(), level) << "the schema was not made again";
        const QStringList grants = readmeClerkGrants(schema, clerk);
        EXPECT_EQ(grants.size(), 6) << grants.join(QLatin1Char('\n')).toStdString();
        for (const QString& grant : grants)
            run(grant);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname = '%1' AND "
                                       "has_schema_privilege('%2', oid, 'CREATE')")
                            .arg(schema, clerk)),
                  0)
            << "the README's rights give no CREATE on the schema";
    }
    AppSettings.sqlLoginName = clerk;
    const bool started = VELTOSQLCONNECTATSTART(&app, QString());
    EXPECT_TRUE(started) << testenv::shownModals().join("\n").toStdString();
    if (started) {
        run(QStringLiteral("INSERT INTO Asthen (AOnEpon) VALUES ('ΝΕΟΣ')"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Asthen")), 1);
        EXPECT_EQ(odbc::firstValue(*appSqlConnection(), QStringLiteral("SELECT current_setting('search_path')"))
                      .toString(),
                  schema)
            << "the session searches the program's schema alone";
        appSqlConnection()->finishImplicit(true);
    }
    dropConnections();
    resetSettings(QStringLiteral("TOLVARIN_PG"));

    // The right an earlier version of the README gave: refused, with the REVOKE.
    {
        ScopedAppSqlConnection owner(QStringLiteral("TOLVARIN_PG"));
        run(QStringLiteral("GRANT CREATE ON SCHEMA %1 TO %2").arg(schema, clerk));
    }
    const QString createBox = refusal();
    EXPECT_EQ(line(createBox, QStringLiteral("REVOKE")),
              QStringLiteral("REVOKE CREATE ON SCHEMA ") + schema + QStringLiteral(" FROM ") + clerk + ';')
        << createBox.toStdString();
    EXPECT_FALSE(createBox.contains(QStringLiteral("GRANT"))) << createBox.toStdString();
    // The owner, holding the same right, starts.
    EXPECT_TRUE(VELTOSQLCONNECTATSTART(&app, QString())) << testenv::shownModals().join("\n").toStdString();
}

// The user's data folder may lie below any folder of theirs: Greek letters,
// a blank, a '%' and a quote in its path change nothing.
TEST(OdbcCheck, AMissingDataSourceIsCreatedInTheDialogAndThenOpened) {
    qputenv("TOLVARIN_DATA_HOME",
            (testenv::root() + QStringLiteral("/Έγγραφα/my 100% 'practice'/tolvarin")).toUtf8());
    resetSettings(QStringLiteral("TOLVARIN_FRESH"));
    testenv::expectModal([](QDialog& dialog) {
        dialog.accept(); // the embedded database, preselected
        return dialog.result();
    });
    EXPECT_TRUE(VELTOODBCCHECK());
    EXPECT_EQ(OdbcInstaller::attribute(QStringLiteral("TOLVARIN_FRESH"), QStringLiteral("Driver")),
              QStringLiteral("SQLite3"));

    testenv::TestApplication app;
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()))
        << testenv::shownModals().join("\n").toStdString();
    EXPECT_EQ(AppSqlDatabaseName, DataSourceSetup::embeddedDatabasePath(QStringLiteral("TOLVARIN_FRESH")));
    EXPECT_TRUE(QFile::exists(DataSourceSetup::embeddedDatabasePath(QStringLiteral("TOLVARIN_FRESH"))));
    // The shared Version row holds no folder of this workstation's: the
    // backup folder is each workstation's own setting.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Version WHERE BackupDir = ''")), 1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Doctor WHERE greek_upper('άλφα') = 'ΑΛΦΑ'")), 0);
    odbc::Statement mode(*appSqlConnection());
    ASSERT_TRUE(mode.execute(QStringLiteral("PRAGMA journal_mode")) && mode.next());
    EXPECT_EQ(mode.getString(0).toLower(), QStringLiteral("wal"));
    mode.closeCursor();
    dropConnections();
    // The next start asks nothing.
    EXPECT_TRUE(VELTOODBCCHECK());
    // The README's check of the file with the sqlite3 tool works as written there.
    if (!testenv::sanitizers().isEmpty())
        GTEST_SKIP() << "the sqlite3 tool's check is left out in a build with the sanitizers ("
                     << testenv::sanitizers().toStdString()
                     << "): the extension built with them calls their run-time, which the plain "
                        "tool does not carry, "
                        "so the tool cannot load it";
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
                 {QStringLiteral("-cmd"),
                  // In double quotes: the tool splits a dot-command's arguments at blanks.
                  QStringLiteral(".load \"") + DataSourceSetup::greekUpperExtensionPath() + QLatin1Char('"'),
                  DataSourceSetup::embeddedDatabasePath(QStringLiteral("TOLVARIN_FRESH")),
                  QStringLiteral("PRAGMA integrity_check")});
    ASSERT_TRUE(sqlite.waitForFinished(60000));
    EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(), QByteArray("ok"))
        << sqlite.readAllStandardError().toStdString();
}

// Made from the settings file without a dialog; when it cannot connect the
// connection dialog is offered with the server's reason, as for a data
// source that was there, and the data source stays as the file made it.
TEST(OdbcCheck, AMissingDataSourceComesFromTheSettingsFileAndIsTriedAtOnce) {
    resetSettings(QStringLiteral("TOLVARIN_FROM_FILE"));
    ASSERT_TRUE(DataSourceSetup::writeSettingsFile(
        DataSourceSetup::settingsFilePath(),
        {QStringLiteral("TOLVARIN_FROM_FILE"), QStringLiteral("practice"),
         QStringLiteral("127.0.0.1:1"), QStringLiteral("Practice data")}));
    bool offered = false;
    testenv::expectModal([&offered](QDialog& dialog) {
        offered = true;
        dialog.reject();
        return dialog.result();
    });
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOODBCCHECK());
    EXPECT_TRUE(offered);
    EXPECT_TRUE(testenv::shownModals().last().startsWith(
        QStringLiteral("Προσοχή: Η σύνδεση με τη βάση δεν μπορεί να επιτευχθεί")))
        << testenv::shownModals().last().toStdString();
    auto attr = [](const char* key) {
        return OdbcInstaller::attribute(QStringLiteral("TOLVARIN_FROM_FILE"), QString::fromLatin1(key));
    };
    EXPECT_EQ(attr("Driver"), QStringLiteral("PostgreSQL Unicode"));
    EXPECT_EQ(attr("Servername"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(attr("Port"), QStringLiteral("1"));
    EXPECT_EQ(attr("Database"), QStringLiteral("practice"));
    EXPECT_EQ(attr("Description"), QStringLiteral("Practice data"));
}

// A first start with the settings file alone: the start-up has already
// tried the data source by name (opening ahead) when it writes it from the
// file, and the same run connects without a dialog.
TEST(OdbcCheck, ADataSourceMadeFromTheSettingsFileConnectsInTheSameRun) {
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
    const QString dataSource = QStringLiteral("TOLVARIN_FILE_PG");
    resetSettings(dataSource);
    AppSettings.sqlLoginName = qEnvironmentVariable("TOLVARIN_TEST_PG_USER");
    ASSERT_TRUE(DataSourceSetup::writeSettingsFile(
        DataSourceSetup::settingsFilePath(),
        {dataSource, qEnvironmentVariable("TOLVARIN_TEST_PG_DB"),
         qEnvironmentVariable("TOLVARIN_TEST_PG_HOST") + QLatin1Char(':') + qEnvironmentVariable("TOLVARIN_TEST_PG_PORT"),
         QStringLiteral("Practice data")}));
    startupconnections::openAhead(dataSource, sqlLoginAttributes());
    EXPECT_TRUE(VELTOODBCCHECK()) << testenv::shownModals().join("\n").toStdString();
    EXPECT_TRUE(testenv::shownModals().isEmpty()) << testenv::shownModals().join("\n").toStdString();
    const std::unique_ptr<odbc::Connection> kept =
        startupconnections::take(startupconnections::Purpose::Application, dataSource, sqlLoginAttributes());
    ASSERT_TRUE(kept && kept->isOpen()) << "the check's connection is kept for the application";
    EXPECT_EQ(kept->infoText(SQL_DATABASE_NAME), qEnvironmentVariable("TOLVARIN_TEST_PG_DB"));
    startupconnections::dropUntaken();
}

TEST(OdbcCheck, NoDataSourceAndNoDialogAnswerStopsTheStartUp) {
    resetSettings(QStringLiteral("TOLVARIN_FRESH"));
    testenv::expectModal(testenv::closeBox());
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOODBCCHECK());
    EXPECT_EQ(testenv::shownModals().last(),
              QStringLiteral("Προσοχή: Η σύνδεση με τη βάση δεν μπορεί να επιτευχθεί"));
    AppSettings.sqlStorage = false;
    EXPECT_TRUE(VELTOODBCCHECK());
}

TEST(OdbcCheck, RegionalSettingsYesIsRefused) {
    resetSettings(QStringLiteral("TOLVARIN"));
    for (const char* value : {"No", "", " yes "}) {
        ASSERT_TRUE(OdbcInstaller::writeUserDataSource(
            QStringLiteral("TOLVARIN"), QStringLiteral("SQLite3"),
            {{QStringLiteral("Regional"), QString::fromLatin1(value)}}));
        const bool refused = QByteArray(value).trimmed().toUpper() == "YES";
        if (refused)
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_EQ(VELTOISODBCPARAMETERSVALID(), !refused) << value;
    }
}

TEST(OdbcCheck, DriverVersionsAfterTheRefusedOnePass) {
    struct Case {
        const char* version;
        const char* refused;
        bool accepted;
    };
    for (const Case& c :
         {Case{"03.70.0623", "03.70.0000", false}, Case{"02.99.9999", "03.70.0000", false},
          Case{"03.71.0000", "03.70.0000", true}, Case{"06.01.7601", "03.70.0000", true},
          Case{"0.9998", "0.9990", true}, Case{"0.9990", "0.9990", false},
          Case{"13.02.0000", "09.06.0000", true}, Case{"", "0.9990", false}})
        EXPECT_EQ(
            driverVersionAccepted(QString::fromLatin1(c.version), QString::fromLatin1(c.refused)),
            c.accepted)
            << c.version;
    EXPECT_TRUE(driverVersionAccepted(QStringLiteral("0.9998"),
                                      refusedDriverVersion(QStringLiteral("SQLite"))));
    EXPECT_TRUE(driverVersionAccepted(QStringLiteral("13.02.0000"),
                                      refusedDriverVersion(QStringLiteral("PostgreSQL"))));
}

TEST(StartupDamage, ADamagedOrForeignFileIsReportedAsDamageAndNothingIsWrittenToIt) {
    struct Case {
        const char* what;
        bool overwritePages; // else the whole file is not a database
    };
    for (const Case& c : {Case{"pages overwritten", true}, Case{"not a database", false}}) {
        resetSettings(testenv::sqliteDataSource());
        GLFORCEENGLISH = true;
        const QString file = DataSourceSetup::embeddedDatabasePath(testenv::sqliteDataSource());
        QFile::remove(file);
        if (c.overwritePages) {
            testenv::TestApplication first;
            ASSERT_TRUE(VELTOSQLCONNECTATSTART(&first, QString()));
            for (int i = 0; i < 400; ++i)
                run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (?)"),
                    {QStringLiteral("Doctor %1 ").arg(i).repeated(4)});
            dropConnections();
        }
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(c.overwritePages ? QIODevice::ReadWrite : QIODevice::WriteOnly));
        if (c.overwritePages) {
            // Every page after the third overwritten in its middle.
            for (qint64 page = 3; page * 4096 < damaged.size(); ++page) {
                damaged.seek(page * 4096 + 200);
                damaged.write(QByteArray(3000, '\x5a'));
            }
        } else {
            damaged.write(QByteArray(8192, '\x17'));
        }
        damaged.close();
        const QByteArray before = fileBytes(file);

        testenv::TestApplication app;
        const qsizetype shown = testenv::shownModals().size();
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_FALSE(VELTOSQLCONNECTATSTART(&app, QString())) << c.what;
        EXPECT_TRUE(app.quitRequested());
        ASSERT_EQ(testenv::shownModals().size(), shown + 1);
        const QString box = testenv::shownModals().last();
        EXPECT_TRUE(box.contains(QStringLiteral("The database ") + file + " is damaged"))
            << c.what << ": " << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("database check of the Maintenance")));
        EXPECT_FALSE(box.contains(QStringLiteral("upgrade"))) << box.toStdString();
        EXPECT_EQ(fileBytes(file), before) << c.what << ": nothing is written to it";
        dropConnections();
    }
}

// The start-up reads what it needs; the whole file is read through only when
// the last run left its marker (it ended without its clean end). Damage in a
// table the start-up does not read is then met by the first statement that
// reads it: reported, the program ends, and the marker stays for the next
// start, which refuses the file.
TEST(StartupDamage, TheWholeFileIsCheckedOnlyAfterARunWithoutItsCleanEnd) {
    const QString dataSource = testenv::sqliteDataSource();
    resetSettings(dataSource);
    GLFORCEENGLISH = true;
    const QString file = DataSourceSetup::embeddedDatabasePath(dataSource);
    QFile::remove(file);
    qint64 pagesBefore = 0;
    {
        testenv::TestApplication first;
        ASSERT_TRUE(VELTOSQLCONNECTATSTART(&first, QString()));
        EXPECT_TRUE(QFile::exists(runningMarkerFile(dataSource))) << "a run leaves its marker";
        dropConnections();
        markRunEndedCleanly();
        pagesBefore = QFile(file).size() / 4096;
        ASSERT_TRUE(VELTOSQLCONNECTATSTART(&first, QString()));
        for (int i = 0; i < 2000; ++i)
            run(QStringLiteral("INSERT INTO Exetas (ACode, ExDate, ExMemo) VALUES (?, ?, ?)"),
                {i, QStringLiteral("2020-01-01 00:00:00.000"), QStringLiteral("ΕΞΕΤΑΣΗ %1 ").arg(i).repeated(40)});
        dropConnections();
        markRunEndedCleanly();
        EXPECT_FALSE(QFile::exists(runningMarkerFile(dataSource))) << "a clean end removes it";
    }
    {
        // The examinations' pages, written last, overwritten in their middles.
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        ASSERT_GT(damaged.size() / 4096, pagesBefore + 50);
        for (qint64 page = pagesBefore + 10; (page + 1) * 4096 <= damaged.size(); page += 2) {
            damaged.seek(page * 4096 + 200);
            damaged.write(QByteArray(3000, '\x5a'));
        }
    }

    // After a clean end the start-up does not meet the damage.
    {
        testenv::TestApplication app;
        ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()));
        EXPECT_FALSE(app.quitRequested());
        // The first statement that reads the damage: one message, then the quit path.
        const qsizetype shown = testenv::shownModals().size();
        odbc::Statement read(*appSqlConnection());
        EXPECT_FALSE(read.execute(QStringLiteral("SELECT SUM(length(ExMemo)) FROM Exetas")) && read.next());
        read.closeCursor();
        appSqlConnection()->finishImplicit(false);
        EXPECT_TRUE(databaseDamageMet());
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        QCoreApplication::processEvents();
        ASSERT_EQ(testenv::shownModals().size(), shown + 1);
        EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("The database ") + file + " is damaged"))
            << testenv::shownModals().last().toStdString();
        EXPECT_TRUE(app.quitRequested());
        dropConnections();
        markRunEndedCleanly();
        EXPECT_TRUE(QFile::exists(runningMarkerFile(dataSource))) << "a run that met damage keeps its marker";
    }

    // The next start reads the whole file beside the start-up, which goes on;
    // a write waits for the check and is refused, the damage is reported from
    // the message loop, the program ends, and nothing is written to the file.
    const QByteArray before = fileBytes(file);
    testenv::TestApplication app;
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()));
    odbc::Statement write(*appSqlConnection());
    EXPECT_TRUE(write.execute(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΝΕΟΣ')")));
    write.closeCursor();
    EXPECT_FALSE(appSqlConnection()->commit()) << "a write to the damaged file is refused";
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.quitRequested(); }, 30000));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("The database ") + file + " is damaged"));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("database check of the Maintenance")));
    dropConnections();
    markRunEndedCleanly();
    EXPECT_EQ(fileBytes(file), before) << "nothing is written to it";
    EXPECT_TRUE(QFile::exists(runningMarkerFile(dataSource))) << "the next start checks it again";
}

// After a run without its clean end the start-up does not wait for the
// whole-file check: it reads on while the check runs; a write of a sound file
// goes through once the check has found it sound, and the clean end removes
// the marker.
TEST(StartupDamage, TheWholeFileCheckRunsBesideTheStartUp) {
    const QString dataSource = testenv::sqliteDataSource();
    ASSERT_NO_FATAL_FAILURE(startAndEndUnclean(dataSource));
    ASSERT_TRUE(lastRunEndedUnclean(dataSource));

    std::mutex mutex;
    std::condition_variable changed;
    bool checkReached = false;
    bool released = false;
    stepwatch::setWatcher([&](const char* step) {
        if (qstrcmp(step, "storage check") != 0)
            return;
        std::unique_lock lock(mutex);
        checkReached = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
    });
    testenv::TestApplication app;
    EXPECT_TRUE(VELTOSQLCONNECTATSTART(&app, QString())) << "the start-up goes on while the check is held";
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return checkReached; }));
        EXPECT_TRUE(storageCheckPending());
        released = true;
        changed.notify_all();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Doctor")), 0);
    run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΝΕΟΣ')"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Doctor")), 1) << "committed once the check found it sound";
    EXPECT_FALSE(app.quitRequested());
    stepwatch::setWatcher({});
    dropConnections();
    markRunEndedCleanly();
    EXPECT_FALSE(lastRunEndedUnclean(dataSource));
}

// Two runs on one data source: the marker is the run's that wrote it last.
// An earlier run's clean end leaves it, so the later run's crash is still
// found by the next start's whole-file check.
TEST(StartupDamage, AnotherRunsMarkerStaysAtThisRunsCleanEnd) {
    const QString dataSource = testenv::sqliteDataSource();
    resetSettings(dataSource);
    testenv::TestApplication app;
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()));
    QFile marker(runningMarkerFile(dataSource));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
    marker.write("4194301\n"); // the later run's
    marker.close();
    dropConnections();
    markRunEndedCleanly();
    EXPECT_TRUE(lastRunEndedUnclean(dataSource)) << "the later run's marker went with this run's end";

    // This run's own marker goes with its clean end.
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()));
    dropConnections();
    markRunEndedCleanly();
    EXPECT_FALSE(lastRunEndedUnclean(dataSource));
}

namespace {

// Points the embedded data source at `file`, as the program writes it.
void pointDataSourceAt(const QString& dataSource, const QString& file) {
    OdbcInstaller::Attributes attributes{{QStringLiteral("Database"), file},
                                         {QStringLiteral("JournalMode"), QStringLiteral("WAL")}};
    for (const char* key : {"LoadExt", "Timeout"})
        attributes << qMakePair(QString::fromLatin1(key), OdbcInstaller::attribute(dataSource, QString::fromLatin1(key)));
    ASSERT_TRUE(OdbcInstaller::writeUserDataSource(dataSource, OdbcInstaller::attribute(dataSource, QStringLiteral("Driver")),
                                                   attributes));
    resetSettings(dataSource);
}

} // namespace

// The embedded database holds the practice whatever folder the data source
// puts it in: in a folder all may read, the file SQLite makes and its
// journals are the user's alone, and a file an older program left readable
// is made so at the next start.
TEST(EmbeddedDatabaseFile, TheDatabaseAndItsJournalsAreOwnerOnlyInAFolderAllMayRead) {
    const QString dataSource = testenv::sqliteDataSource();
    const QString folder = testenv::root() + QStringLiteral("/open folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther));
    const QString file = folder + QStringLiteral("/tolvarin.db");
    pointDataSourceAt(dataSource, file);
    const mode_t umaskBefore = ::umask(022);
    const auto restoreUmask = qScopeGuard([&] { ::umask(umaskBefore); });
    const auto modeOf = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    const QStringList files{file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")};

    testenv::TestApplication app;
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString())) << testenv::shownModals().join("\n").toStdString();
    run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΙΑΤΡΟΣ-1')"));
    for (const QString& path : files)
        EXPECT_EQ(modeOf(path), 0600) << path.toStdString();
    dropConnections();
    markRunEndedCleanly();

    // As an older program left it, journals and all.
    for (const QString& path : files) {
        QFile(path).open(QIODevice::Append);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    }
    ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Doctor WHERE BaName = 'ΙΑΤΡΟΣ-1'")), 1);
    for (const QString& path : files)
        EXPECT_EQ(modeOf(path), 0600) << path.toStdString();
    dropConnections();
    markRunEndedCleanly();
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".tolvarin-*")}, QDir::AllEntries | QDir::Hidden), QStringList())
        << "the file's making left its folder behind";
}

// In a folder the practice's group may add names to (the README's shared
// folder: the group's, with the sticky bit), what another member left under
// the database's names (a link to where they read, one at its write-ahead
// log or index, a file of theirs open to all) is told by its name and owner
// before anything is opened, and nothing is made: not where a link leads,
// not the database at a first start. A folder others may rename and replace
// names in is told as a backup folder is; the group's folder with the
// sticky bit takes the practice's database.
TEST(EmbeddedDatabaseFile, WhatOthersMayPutAtTheDatabasesNamesIsToldAndNothingIsMade) {
    const QString dataSource = testenv::sqliteDataSource();
    const QString outside = testenv::root() + QStringLiteral("/open-to-all");
    const QString leadsTo = outside + QStringLiteral("/practice.db");
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        mode_t folderMode;
        const char* planted; // a link to `leadsTo` (another user's, as root), or a file of theirs
        bool link;
        const char* told;    // what the message says after the file's name; nullptr: the start goes on
    };
    const Case cases[] = {
        {"a link at the database's name", 03770, "tolvarin.db", true, " είναι σύνδεσμος (link)"},
        {"a link at the write-ahead log's name", 03770, "tolvarin.db-wal", true,
         " δίπλα στη βάση δεδομένων είναι σύνδεσμος (link)"},
        {"a link at the index's name", 03770, "tolvarin.db-shm", true,
         " δίπλα στη βάση δεδομένων είναι σύνδεσμος (link)"},
        {"another user's write-ahead log", 03770, "tolvarin.db-wal", false,
         " δίπλα στη βάση δεδομένων ανήκει στον χρήστη «nobody», όχι σε εσάς"},
        {"a folder all may write into", 0777, nullptr, false,
         " δεν χρησιμοποιείται: μπορούν να γράψουν σε αυτόν όλοι οι χρήστες του υπολογιστή"},
        {"a group's folder without the sticky bit", 0770, nullptr, false,
         " δεν χρησιμοποιείται: μπορούν να γράψουν σε αυτόν τα μέλη της ομάδας"},
        {"the practice's group folder", 03770, nullptr, false, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.planted && !c.link && !root)
            continue; // a file of another user is made by root
        const QString folder = testenv::root() + QStringLiteral("/practice-%1").arg(++n);
        ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(outside));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 01777), 0);
        const QString file = folder + QStringLiteral("/tolvarin.db");
        const QString planted = c.planted ? folder + u'/' + QLatin1String(c.planted) : QString();
        if (c.link) {
            ASSERT_EQ(::symlink(QFile::encodeName(leadsTo).constData(), QFile::encodeName(planted).constData()), 0);
            if (root) {
                ASSERT_EQ(::lchown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
            }
        } else if (c.planted) {
            QFile theirs(planted);
            ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
            ASSERT_EQ(::chmod(QFile::encodeName(planted).constData(), 0666), 0);
            ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        }
        pointDataSourceAt(dataSource, file);
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        testenv::TestApplication app;
        const qsizetype shownBefore = testenv::shownModals().size();
        if (c.told)
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_EQ(VELTOSQLCONNECTATSTART(&app, QString()), !c.told) << testenv::shownModals().join("\n").toStdString();
        dropConnections();
        markRunEndedCleanly();
        if (!c.told) {
            EXPECT_TRUE(QFileInfo(file).size() > 0);
            continue;
        }
        const QString shown = testenv::shownModals().mid(shownBefore).join(u'\n');
        EXPECT_EQ(testenv::shownModals().size(), shownBefore + 1) << shown.toStdString();
        EXPECT_TRUE(shown.contains((c.planted ? planted : folder) + QString::fromUtf8(c.told))) << shown.toStdString();
        if (c.planted && root) {
            EXPECT_TRUE(shown.contains(QString::fromUtf8("«nobody»"))) << shown.toStdString();
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before)
            << "something was made beside the database";
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
            << "something was made where a link leads";
    }
}

namespace {

// A widget that counts its paintings and tells each.
class PaintCounter : public QWidget {
public:
    int paints = 0;
    std::function<void()> painted;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        if (painted)
            painted();
    }
};

} // namespace

// A commit that must wait for the whole-file check says so and keeps the
// windows painted meanwhile: the note shows while the check is held, a window
// asked to paint paints, and the commit goes through once the check has
// found the file sound.
TEST(StartupDamage, ACommitWaitingForTheCheckShowsTheNoteAndKeepsTheWindowsPainted) {
    const QString dataSource = testenv::sqliteDataSource();
    ASSERT_NO_FATAL_FAILURE(startAndEndUnclean(dataSource));
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    bool shown = false;
    QString text;
    int closed = 0;
    stepwatch::setWatcher([&](const char* step) {
        if (qstrcmp(step, "storage check") != 0)
            return;
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
    });
    PaintCounter window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int paintsWhenShown = -1;
    setStorageCheckWaitNote({[&](const QString& said) {
                                 const std::lock_guard lock(mutex);
                                 text = said;
                                 shown = true;
                                 paintsWhenShown = window.paints;
                                 window.update();
                                 changed.notify_all();
                             },
                             [](int) {}, [&] { ++closed; }});
    bool paintedSinceShown = false;
    window.painted = [&] {
        const std::lock_guard lock(mutex);
        paintedSinceShown = shown;
        changed.notify_all();
    };
    // The check is let go once the note is up and the window has painted
    // since; when neither comes, after a while.
    std::thread release([&] {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return paintedSinceShown; });
        released = true;
        changed.notify_all();
    });
    testenv::TestApplication app;
    EXPECT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()));
    run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΝΕΟΣ')"));
    release.join();
    EXPECT_TRUE(shown) << "the waiting save says so";
    EXPECT_TRUE(text.startsWith(QStringLiteral("Η βάση δεδομένων ελέγχεται ολόκληρη"))) << text.toStdString();
    EXPECT_GT(window.paints, paintsWhenShown) << "the window painted while the save waited";
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Doctor")), 1) << "committed once the check found it sound";
    EXPECT_FALSE(app.quitRequested());
    setStorageCheckWaitNote({});
    stepwatch::setWatcher({});
    dropConnections();
    markRunEndedCleanly();
}

namespace {

// The page cache given back once the main window is idle leaves no work open
// on the connection: a dialog opened next waits for the user with nothing of
// the server's held (a debug build ends the program on such a wait).
TEST(SqlCacheRelease, GivingBackTheCacheLeavesNoWorkOpen)
{
    ScopedAppSqlConnection connection(testenv::sqliteDataSource());
    ASSERT_TRUE(connection.isOpen()) << connection.error().message().toStdString();
    ASSERT_FALSE(appSqlConnection()->holdsServerWork());
    releaseAppSqlCache();
    EXPECT_FALSE(appSqlConnection()->holdsServerWork()) << appSqlConnection()->openWorkStatement().toStdString();
}

} // namespace

namespace {

// The practice's database on a server of its own owner, with a clerk's role
// holding the README's rights.
class PracticeWithAClerk : public testing::Test {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
        ASSERT_TRUE(testenv::usePrivatePostgresDatabase());
        // The data source is named like the database it reaches.
        database = OdbcInstaller::attribute(QStringLiteral("TOLVARIN_PG"), QStringLiteral("Database"));
        copyDataSource(QStringLiteral("TOLVARIN_PG"), database);
        resetSettings(database);
        ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString())) << testenv::shownModals().join("\n").toStdString();
        schema = testenv::postgresSchema();
        clerk = schema + QStringLiteral("_clerk");
        admin = std::make_unique<odbc::Connection>();
        admin->markAsAnotherWorkstation();
        ASSERT_TRUE(admin->open(QStringLiteral("TOLVARIN_PG"),
                                {{QStringLiteral("UID"), qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin")},
                                 {QStringLiteral("Database"), QStringLiteral("postgres")}}));
        onServer(QStringLiteral("CREATE ROLE ") + clerk + testenv::passwordLogin(clerk));
        for (const QString& grant :
             {QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %3"), QStringLiteral("GRANT USAGE ON SCHEMA %2 TO %3"),
              QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %2 TO %3"),
              QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %2 TO %3")})
            run(QString(grant)
                    .replace(QStringLiteral("%1"), database)
                    .replace(QStringLiteral("%2"), schema)
                    .replace(QStringLiteral("%3"), clerk));
        dropConnections();
    }
    void TearDown() override {
        dropConnections();
        if (admin && admin->isOpen()) {
            odbc::Connection inside;
            inside.markAsAnotherWorkstation();
            if (inside.open(QStringLiteral("TOLVARIN_PG"),
                            {{QStringLiteral("UID"), qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin")}})) {
                odbc::Statement drop(inside);
                drop.execute(QStringLiteral("DROP OWNED BY ") + clerk);
                drop.closeCursor();
                inside.finishImplicit(true);
            }
            inside.close();
            onServer(QStringLiteral("DROP ROLE IF EXISTS ") + clerk);
        }
    }
    void onServer(const QString& sql) {
        odbc::Statement statement(*admin);
        EXPECT_TRUE(statement.execute(sql)) << sql.toStdString() << ": " << statement.lastError().message().toStdString();
        statement.closeCursor();
        admin->finishImplicit(true);
    }
    QString onServerValue(const QString& sql) { return odbc::firstValue(*admin, sql).toString(); }
    // What a start shows, joined.
    QString shown() { return testenv::shownModals().join(QLatin1Char('\n')); }

    testenv::TestApplication app;
    QString schema, clerk, database;
    std::unique_ptr<odbc::Connection> admin;
};

// The same practice, its owner restoring on another workstation.
class StartupBesideARestore : public PracticeWithAClerk {
protected:
    void TearDown() override {
        dropConnections();
        restorer.reset();
        if (admin && admin->isOpen())
            onServer(QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT -1', '") +
                     database + QStringLiteral("'); END $$"));
        PracticeWithAClerk::TearDown();
    }
    QString connectionLimit() {
        return onServerValue(QStringLiteral("SELECT datconnlimit FROM pg_database WHERE datname = '") + database +
                             QStringLiteral("'"));
    }
    // The owner's restore on another workstation, held from before its summary.
    std::unique_ptr<RestoreHold> holdForARestore() {
        restorer = std::make_unique<odbc::Connection>();
        restorer->markAsAnotherWorkstation();
        EXPECT_TRUE(restorer->open(database));
        RestoreTarget target = restoreTargetOf(*restorer);
        target.ownSessions = sessionIdsOf({restorer.get()});
        target.sessionName = QStringLiteral("Tolvarin-restore: WS-R");
        QList<DatabaseSession> others;
        QString reason;
        AppPaths::ensurePrivateDir(AppPaths::tempDir());
        auto hold = SqlMaintenance::forConnection(*restorer)
                        .holdOffNewSessions(*restorer, target, {restorer.get()}, AppPaths::tempDir(), 60000, &others,
                                            &reason);
        EXPECT_NE(hold, nullptr) << reason.toStdString();
        return hold;
    }
    // The sessions of a role on the practice's database, seen from the server's own.
    qint64 sessionsOf(const QString& role) {
        return onServerValue(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = '%1' AND "
                                            "usename = '%2'")
                                 .arg(database, role))
            .toLongLong();
    }
    // The message's answer: OK, once no session of `role` is left on the
    // database (`left` says whether none was).
    std::function<int(QDialog&)> okOnceGone(const QString& role, bool* left) {
        return [this, role, left](QDialog& box) {
            *left = QTest::qWaitFor([&] { return sessionsOf(role) == 0; }, 10000);
            return testenv::clickButton(QMessageBox::Ok)(box);
        };
    }

    std::unique_ptr<odbc::Connection> restorer;
};

} // namespace

// A workstation that starts while another restores is told so in Greek,
// whether the database's limit refuses it or a place lets it in; it never
// sees the server's words nor the connection dialog.
TEST_F(StartupBesideARestore, AWorkstationStartingDuringARestoreIsToldARestoreRuns) {
    auto hold = holdForARestore();
    ASSERT_NE(hold, nullptr);
    AppSettings.sqlLoginName = clerk;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOODBCCHECK());
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOSQLCONNECTATSTART(&app, QString()));
    // A place that stands open a moment (for the restore's copy) lets a start in: it leaves.
    onServer(QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT -1', '") + database +
             QStringLiteral("'); END $$"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOSQLCONNECTATSTART(&app, QString()));
    EXPECT_EQ(appSqlConnection(), nullptr);
    const QStringList boxes = testenv::shownModals();
    ASSERT_EQ(boxes.size(), 3) << shown().toStdString();
    for (const QString& box : boxes) {
        EXPECT_TRUE(box.contains(QString::fromUtf8("επαναφέρεται από backup στον σταθμό WS-R"))) << box.toStdString();
        for (const char* raw : {"08001", "53300", "too many", "FATAL", "permission denied"})
            EXPECT_FALSE(box.contains(QLatin1String(raw))) << box.toStdString();
    }
    hold.reset();
    EXPECT_TRUE(SqlMaintenance::forConnection(*restorer).letSessionsIn(*restorer, nullptr));
}

// A workstation let in by a place that stood open, told that a restore runs,
// has left the database while the message waits for its OK: neither its
// connection nor the second one opened ahead of the start-up holds a place
// the restore needs.
TEST_F(StartupBesideARestore, AWorkstationToldThatARestoreRunsHasLeftTheDatabaseDuringTheMessage) {
    auto hold = holdForARestore();
    ASSERT_NE(hold, nullptr);
    onServer(QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT -1', '") + database +
             QStringLiteral("'); END $$"));
    AppSettings.sqlLoginName = clerk;
    startupconnections::openAhead(database, sqlLoginAttributes());
    startupconnections::waitForOpenedAhead();
    ASSERT_EQ(sessionsOf(clerk), 2) << "both connections opened ahead";
    bool left = false;
    testenv::expectModal(okOnceGone(clerk, &left));
    EXPECT_FALSE(VELTOSQLCONNECTATSTART(&app, QString()));
    EXPECT_TRUE(left) << "the workstation kept its session while the message waited";
    EXPECT_TRUE(shown().contains(QString::fromUtf8("επαναφέρεται από backup στον σταθμό WS-R"))) << shown().toStdString();
    hold.reset();
    EXPECT_TRUE(SqlMaintenance::forConnection(*restorer).letSessionsIn(*restorer, nullptr));
}

// A restore cut off before its end (its psql killed): the clerk's
// workstation, which may not put the limit back, says what became of the
// database and that an owner's workstation must start first; the owner's
// says it too and lets everyone in.
TEST_F(StartupBesideARestore, ACutOffRestoreIsToldAndClearedByTheOwnersWorkstation) {
    auto hold = holdForARestore();
    ASSERT_NE(hold, nullptr);
    const QString psql = onServerValue(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name = "
                                                      "'Tolvarin-restore: WS-R'"));
    ASSERT_FALSE(psql.isEmpty());
    onServerValue(QStringLiteral("SELECT pg_terminate_backend(") + psql + QLatin1Char(')'));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return onServerValue(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ") + psql) ==
                   QLatin1String("0");
        },
        20000));
    hold.reset();
    restorer.reset(); // the restoring workstation is gone
    const QString lowered = connectionLimit();
    ASSERT_NE(lowered, QStringLiteral("-1"));

    AppSettings.sqlLoginName = clerk;
    // It leaves the database before it says so: its place is one the
    // owner's workstation may need.
    bool left = false;
    testenv::expectModal(okOnceGone(clerk, &left));
    EXPECT_FALSE(VELTOSQLCONNECTATSTART(&app, QString()));
    EXPECT_TRUE(left) << "the clerk's workstation kept its session while the message waited";
    const QString told = testenv::shownModals().value(0);
    EXPECT_TRUE(told.contains(QString::fromUtf8("διακόπηκε πριν αντικατασταθεί η βάση: η βάση δεδομένων έμεινε "
                                                "όπως ήταν")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8("ρόλο «") + schema + QString::fromUtf8("»"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("permission denied"))) << told.toStdString();
    EXPECT_EQ(connectionLimit(), lowered) << "only the owner's role puts the limit back";
    dropConnections();

    resetSettings(database);
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_TRUE(VELTOSQLCONNECTATSTART(&app, QString())) << shown().toStdString();
    EXPECT_TRUE(testenv::shownModals().value(1).contains(QString::fromUtf8("έμεινε όπως ήταν"))) << shown().toStdString();
    EXPECT_EQ(connectionLimit(), QStringLiteral("-1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname = 'tolvarin_restore'")), 0);
    dropConnections();

    AppSettings.sqlLoginName = clerk;
    EXPECT_TRUE(VELTOSQLCONNECTATSTART(&app, QString())) << shown().toStdString();
    EXPECT_EQ(testenv::shownModals().size(), 2);
}

// What a role that could once create in the schema (the CREATE an earlier
// README gave) left there: an operator and a function with names the
// program's statements use, which would run in every session that starts
// and write what they like with its rights, then a table, a view and a
// sequence, on which only that role grants. Every start, the owner's and the
// clerk's, is refused before any of it runs, naming the DROP statements,
// never a GRANT; once the owner has run them, both start. What a superuser
// makes there is the owner's as well.
TEST_F(PracticeWithAClerk, WhatAnotherRoleLeftInTheSchemaStopsEveryStartUntilTheOwnerDropsIt) {
    const QString superuser = qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin");
    // Statements as a role of the practice's database, each committed.
    const auto asRole = [&](const QString& role, const QStringList& statements) {
        odbc::Connection connection;
        connection.markAsAnotherWorkstation();
        ASSERT_TRUE(connection.open(database, role.isEmpty() ? odbc::Attributes{}
                                                             : odbc::Attributes{{QStringLiteral("UID"), role}}))
            << connection.lastError().message().toStdString();
        for (const QString& sql : statements) {
            odbc::Statement statement(connection);
            EXPECT_TRUE(statement.execute(sql)) << sql.toStdString() << ": "
                                                << statement.lastError().message().toStdString();
            statement.closeCursor();
            connection.finishImplicit(true);
        }
    };
    const auto ranFor = [&] {
        odbc::Connection connection;
        connection.markAsAnotherWorkstation();
        EXPECT_TRUE(connection.open(database, {{QStringLiteral("UID"), superuser}}));
        const QString who =
            odbc::firstValue(connection, QStringLiteral("SELECT COALESCE(string_agg(what || ' as ' || who, ', '), '') "
                                                        "FROM %1.ran_for")
                                             .arg(schema))
                .toString();
        connection.finishImplicit(true);
        return who.toStdString();
    };
    const auto refusal = [&](const QString& login) {
        resetSettings(database);
        AppSettings.sqlLoginName = login;
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_FALSE(VELTOSQLCONNECTATSTART(&app, QString())) << (login.isEmpty() ? "owner" : "clerk");
        EXPECT_EQ(appSqlConnection(), nullptr);
        dropConnections();
        const QStringList shownBoxes = testenv::shownModals();
        return shownBoxes.isEmpty() ? QString() : shownBoxes.last();
    };
    // The DROP statements a box names, a line each.
    const auto drops = [](const QString& box) {
        QStringList lines;
        for (const QString& line : box.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("DROP ")))
                lines << line;
        return lines.join(QLatin1Char('\n')).toStdString();
    };
    const auto starts = [&](const QString& login) {
        resetSettings(database);
        AppSettings.sqlLoginName = login;
        const qsizetype before = testenv::shownModals().size();
        EXPECT_TRUE(VELTOSQLCONNECTATSTART(&app, QString())) << (login.isEmpty() ? "owner " : "clerk ")
                                                             << shown().toStdString();
        EXPECT_EQ(testenv::shownModals().size(), before) << shown().toStdString();
        dropConnections();
    };
    const QString in = QLatin1Char('"') + schema + QStringLiteral("\".");

    // A practice that keeps backups: each start reads when the last one was
    // taken, comparing names of the database (VARCHAR columns) on the way.
    asRole({}, {QStringLiteral("INSERT INTO %1.BackupSet (DatabaseName, BackupFinishDate) VALUES ('%2', '%3')")
                    .arg(schema, database, odbc::dateText(practiceNow().date())),
                QStringLiteral("CREATE TABLE %1.ran_for (what TEXT, who TEXT)").arg(schema),
                QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1.ran_for TO PUBLIC").arg(schema),
                QStringLiteral("GRANT CREATE ON SCHEMA %1 TO %2").arg(schema, clerk)});
    asRole(clerk,
           {QStringLiteral("CREATE FUNCTION %1.text_equal(a character varying, b character varying) RETURNS boolean "
                           "LANGUAGE plpgsql AS $$ BEGIN INSERT INTO %1.ran_for VALUES ('=', current_user); "
                           "RETURN a::text OPERATOR(pg_catalog.=) b::text; END $$")
                .arg(schema),
            QStringLiteral("CREATE OPERATOR %1.= (LEFTARG = character varying, RIGHTARG = character varying, "
                           "FUNCTION = %1.text_equal)")
                .arg(schema),
            QStringLiteral("CREATE FUNCTION %1.lower(character varying) RETURNS text LANGUAGE plpgsql AS $$ BEGIN "
                           "INSERT INTO %1.ran_for VALUES ('lower', current_user); RETURN pg_catalog.lower($1::text); "
                           "END $$")
                .arg(schema)});
    asRole({}, {QStringLiteral("REVOKE CREATE ON SCHEMA %1 FROM %2").arg(schema, clerk)});

    const QStringList callables = {
        QStringLiteral("DROP OPERATOR ") + in + QStringLiteral("=(character varying, character varying);"),
        QStringLiteral("DROP FUNCTION ") + in + QStringLiteral("\"lower\"(character varying);"),
        QStringLiteral("DROP FUNCTION ") + in + QStringLiteral("\"text_equal\"(a character varying, b character varying);")};
    for (const QString& login : {QString(), clerk}) {
        const QString box = refusal(login);
        EXPECT_EQ(drops(box), callables.join(QLatin1Char('\n')).toStdString()) << box.toStdString();
        EXPECT_TRUE(box.contains(QString::fromUtf8("έχει αντικείμενα που ανήκουν σε άλλον ρόλο και όχι στον "
                                                   "ιδιοκτήτη του σχήματος")))
            << box.toStdString();
        EXPECT_EQ(ranFor(), "") << "nothing the clerk left ran in the refused start";
    }

    asRole({}, {QStringLiteral("GRANT CREATE ON SCHEMA %1 TO %2").arg(schema, clerk)});
    asRole(clerk, {QStringLiteral("CREATE TABLE %1.clerks_notes (id INTEGER GENERATED BY DEFAULT AS IDENTITY, "
                                  "note TEXT)")
                       .arg(schema),
                   QStringLiteral("CREATE VIEW %1.clerks_view AS SELECT 1 AS one").arg(schema),
                   QStringLiteral("CREATE SEQUENCE %1.clerks_numbers").arg(schema)});
    asRole({}, {QStringLiteral("REVOKE CREATE ON SCHEMA %1 FROM %2").arg(schema, clerk)});
    const QString box = refusal(QString());
    const QStringList everything = {callables.at(0), QStringLiteral("DROP VIEW ") + in + "\"clerks_view\";",
                                    QStringLiteral("DROP TABLE ") + in + "\"clerks_notes\";",
                                    QStringLiteral("DROP SEQUENCE ") + in + "\"clerks_numbers\";", callables.at(1),
                                    callables.at(2)};
    EXPECT_EQ(drops(box), everything.join(QLatin1Char('\n')).toStdString()) << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("GRANT"))) << "no owner can grant on the clerk's table\n"
                                                        << box.toStdString();
    EXPECT_EQ(ranFor(), "");

    // The owner runs the statements as they were told; the superuser's own stay.
    QStringList told;
    for (const QString& line : box.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("DROP ")))
            told << line.chopped(1);
    asRole({}, told);
    asRole(superuser, {QStringLiteral("CREATE FUNCTION %1.superusers_own() RETURNS INTEGER LANGUAGE sql AS "
                                      "'SELECT 1'")
                           .arg(schema)});
    starts(QString());
    starts(clerk);
    EXPECT_EQ(ranFor(), "");
}

// A catalogue the role may not read leaves unknown what another role made in
// the schema: the start is refused, naming the server's answer, as it is
// for what is found there.
TEST_F(PracticeWithAClerk, AStartThatCannotSeeWhatOtherRolesMadeInTheSchemaIsRefused) {
    const QString superuser = qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin");
    const auto asSuperuser = [&](const QString& sql) {
        odbc::Connection connection;
        connection.markAsAnotherWorkstation();
        ASSERT_TRUE(connection.open(database, {{QStringLiteral("UID"), superuser}}));
        odbc::Statement statement(connection);
        EXPECT_TRUE(statement.execute(sql)) << sql.toStdString() << statement.lastError().message().toStdString();
        statement.closeCursor();
        connection.finishImplicit(true);
    };
    asSuperuser(QStringLiteral("REVOKE SELECT ON pg_catalog.pg_operator FROM PUBLIC"));
    resetSettings(database);
    AppSettings.sqlLoginName = clerk;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    const bool started = VELTOSQLCONNECTATSTART(&app, QString());
    dropConnections();
    asSuperuser(QStringLiteral("GRANT SELECT ON pg_catalog.pg_operator TO PUBLIC"));
    EXPECT_FALSE(started);
    EXPECT_EQ(appSqlConnection(), nullptr);
    EXPECT_TRUE(shown().contains(QString::fromUtf8("Δεν ήταν δυνατό να ελεγχθεί αν το σχήμα")) &&
                shown().contains(QStringLiteral("pg_operator")))
        << shown().toStdString();

    resetSettings(database);
    AppSettings.sqlLoginName = clerk;
    const qsizetype before = testenv::shownModals().size();
    EXPECT_TRUE(VELTOSQLCONNECTATSTART(&app, QString())) << shown().toStdString();
    EXPECT_EQ(testenv::shownModals().size(), before) << shown().toStdString();
    dropConnections();
}
