/*
 * Drives the start-up check that backs a database up before upgrading it, on each data source of
 * the test environment. The fixture copies the program's scripts to a folder and adds one more, so
 * that switching the script root makes an up-to-date database one level old. The tests then follow
 * a good backup, two that fail and a new database that needs none. The last two tests need no
 * database: they check how backup and restore copies get names that nothing else holds.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <odbcinst.h>
#include <sqlext.h>

#include "common/SqlDataSources.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "core/Globals.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/BackupFolder.h"
#include "sql/RestoreFiles.h"
#include "sql/SchemaBackup.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SchemaScripts.h"
#include "sql/SqlConnection.h"
#include "sql/SqlStartup.h"

namespace {

// A database at the program's level N, with data, and a script folder in which
// the program's level is N + 1 (the program's own scripts plus one more).
class SchemaBackupTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        scoped = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(scoped->isOpen()) << scoped->error().message().toStdString();
        dialectFolder = appSqlDialect().name().toLower();
        // Read while the script root is still the program's own, so this is N; after the switch
        // the same call gives N + 1.
        level = VELTOSQLAUTOUPDATE(db()).programLevel();
        const QString scripts = testenv::root() + QStringLiteral("/schema/") + dialectFolder;
        ASSERT_TRUE(QDir().mkpath(scripts));
        const QDir own(QStringLiteral(":/schema/") + dialectFolder);
        for (const QString& name : own.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(own.filePath(name), scripts + QLatin1Char('/') + name));
        // The script's name is its level padded to four digits: with N = 12 the extra one is
        // 0013.sql. Its table, which no other script is expected to make, shows whether the
        // upgrade ran.
        QFile next(scripts + QStringLiteral("/%1.sql").arg(level + 1, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(next.open(QIODevice::WriteOnly));
        next.write("CREATE TABLE UpgradeProbe (Id INTEGER);\n");
    }
    // The script root outlives the fixture, so it is put back or the next test would start at N +
    // 1. The connection is dropped here because the members are destroyed in reverse order, which
    // would end the application object first.
    void TearDown() override {
        SchemaScripts::setRoot(QString());
        scoped.reset();
    }

    // Valid only while the application's connection is open: after a failed start-up the pointer
    // is null, and storedLevel() has to be used instead.
    odbc::Connection& db() { return *appSqlConnection(); }

    // Brings the database to level N with a doctor in it, its backups going to `folder`.
    void databaseAtLevelN(const QString& folder) {
        // The order matters: this upgrade must use the program's own scripts and stop at N. Were
        // the root switched first, the database would reach N + 1 at once and the start-up would
        // have nothing to back up.
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(db()).upgradeSchema().ok);
        exec(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (?)"),
             {QStringLiteral("ΙΑΤΡΟΣ-1")});
        backupfolder::store(folder); // the workstation's folder, never the shared database's
        programAtLevelNPlus1();
    }
    void programAtLevelNPlus1() {
        SchemaScripts::setRoot(testenv::root() + QStringLiteral("/schema"));
        ASSERT_EQ(VELTOSQLAUTOUPDATE(db()).programLevel(), level + 1);
    }

    void exec(const QString& sql, const QVariantList& params = {}) {
        odbc::Statement statement(db());
        EXPECT_TRUE(statement.execute(sql, params))
            << statement.lastError().message().toStdString();
        db().finishImplicit(true);
    }
    // Gives the first column of the first row, or an empty string when the statement fails or
    // finds no row; a comparison with "0" therefore fails in both cases instead of passing by
    // accident. The value is taken before the cursor closes.
    static QString first(odbc::Connection& connection, const QString& sql) {
        odbc::Statement statement(connection);
        const QString value =
            statement.execute(sql) && statement.next() ? statement.getString(0) : QString();
        statement.closeCursor();
        connection.finishImplicit(true);
        return value;
    }
    // The level as a fresh connection sees it (the failure path closes the application's).
    int storedLevel() {
        odbc::Connection fresh;
        EXPECT_TRUE(fresh.open(QString::fromStdString(GetParam())));
        return VELTOSQLAUTOUPDATE(fresh).installedLevel();
    }

    std::unique_ptr<ScopedAppSqlConnection> scoped;
    QString dialectFolder;
    int level = 0;
    testenv::TestApplication app;
};

} // namespace

TEST_P(SchemaBackupTest, ADatabaseBelowTheProgramsLevelIsBackedUpOnceThenUpgraded) {
    const bool postgres = GetParam() == "TOLVARIN_PG";
    if (postgres && QStandardPaths::findExecutable(QStringLiteral("pg_dump")).isEmpty())
        GTEST_SKIP() << "pg_dump is not installed";
    const QString folder = testenv::root() + QStringLiteral("/backups of the practice");
    databaseAtLevelN(folder);

    ASSERT_TRUE(VELTOSQLCHECKAUTOUPDATE(&app, QString()))
        << testenv::shownModals().join("\n").toStdString();
    EXPECT_FALSE(app.quitRequested());
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), level + 1);
    EXPECT_EQ(first(db(), QStringLiteral("SELECT COUNT(*) FROM UpgradeProbe")),
              QStringLiteral("0"));

    // One file, named by the program after the level it holds, owner-only.
    const QStringList files = QDir(folder).entryList(QDir::Files);
    // Fatal, because the checks below take the first entry of the list.
    ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
    // With level 7 and the suffix db this matches tolvarin-20260131-142507-level7.db. The level is
    // N, the one the copy holds, not the one the upgrade leads to.
    const QRegularExpression name(QStringLiteral("^tolvarin-\\d{8}-\\d{6}-level%1\\.%2$")
                                      .arg(level)
                                      .arg(appSqlDialect().backupSuffix()));
    EXPECT_TRUE(name.match(files.first()).hasMatch()) << files.first().toStdString();
    const QString file = QDir(folder).filePath(files.first());
    // Qt keeps each class of user in its own hex digit, so 0x0077 covers read, write and execute
    // for the group and for others.
    EXPECT_EQ(QFile::permissions(file) & 0x0077, 0) << "readable by others";

    // Recorded like every backup: the start-up's last-backup reminder reads it.
    EXPECT_EQ(first(db(), QStringLiteral("SELECT COUNT(*) FROM BackupSet")), QStringLiteral("1"));
    EXPECT_EQ(first(db(), QStringLiteral("SELECT BackupFile FROM BackupSet")), file);
    EXPECT_EQ(first(db(), QStringLiteral("SELECT DatabaseName FROM BackupSet")),
              db().infoText(SQL_DATABASE_NAME));
    EXPECT_FALSE(first(db(), QStringLiteral("SELECT BackupFinishDate FROM BackupSet")).isEmpty());

    // The copy holds the database as it was before the upgrade.
    if (postgres) {
        // Listing an archive's contents needs no server. The table names appear in lower case
        // because PostgreSQL folds unquoted names.
        QProcess list;
        list.start(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file});
        ASSERT_TRUE(list.waitForFinished(60000));
        const QString contents = QString::fromUtf8(list.readAllStandardOutput());
        EXPECT_TRUE(
            contents.contains(QRegularExpression(QStringLiteral("TABLE DATA \\S+ doctor "))))
            << contents.toStdString();
        EXPECT_FALSE(contents.contains(QStringLiteral("upgradeprobe")));
    } else {
        // Opens the copy through the same data source with only the database file replaced, so it
        // is read as a database of its own.
        odbc::Connection copy;
        ASSERT_TRUE(
            copy.open(QString::fromStdString(GetParam()), {{QStringLiteral("Database"), file}}));
        EXPECT_EQ(first(copy, QStringLiteral("SELECT BaName FROM Doctor")),
                  QStringLiteral("ΙΑΤΡΟΣ-1"));
        EXPECT_EQ(VELTOSQLAUTOUPDATE(copy).installedLevel(), level);
        // The live database has one record by now; the copy has none, since it was taken before
        // its own backup was recorded.
        EXPECT_EQ(first(copy, QStringLiteral("SELECT COUNT(*) FROM BackupSet")),
                  QStringLiteral("0"));
    }

    // The next start finds the level in place and takes no further copy.
    ASSERT_TRUE(VELTOSQLCHECKAUTOUPDATE(&app, QString()));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(first(db(), QStringLiteral("SELECT COUNT(*) FROM BackupSet")), QStringLiteral("1"));
}

TEST_P(SchemaBackupTest, ABackupThatCannotBeWrittenStopsTheUpgradeWithItsReason) {
    // A folder below a plain file can never be made, whoever runs the test.
    QFile plain(testenv::root() + QStringLiteral("/plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString folder = plain.fileName() + QStringLiteral("/backups");
    databaseAtLevelN(folder);
    // The expected texts below are the English ones.
    GLFORCEENGLISH = true;

    // Set up before the call, since the message box blocks until something answers it.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOSQLCHECKAUTOUPDATE(&app, QString()));
    // value(0) gives an empty string if no box was shown, so the checks fail with a message
    // instead of reading past the end of the list.
    const QString box = testenv::shownModals().value(0);
    EXPECT_TRUE(box.contains(QStringLiteral("The database was not upgraded"))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("The backup folder could not be created: ") + folder))
        << box.toStdString();
    EXPECT_TRUE(app.quitRequested());
    // The failed start also closes the application's connection, so db() must not be used from
    // here on.
    EXPECT_EQ(appSqlConnection(), nullptr);

    EXPECT_EQ(storedLevel(), level);
}

TEST_P(SchemaBackupTest, AFailedDumpLeavesNoFileAndNoUpgrade) {
    // Only the server's backup runs through pg_dump, so the other data sources have nothing to
    // test here.
    if (GetParam() != "TOLVARIN_PG" ||
        QStandardPaths::findExecutable(QStringLiteral("pg_dump")).isEmpty())
        GTEST_SKIP() << "pg_dump of a server";
    const QString folder = testenv::root() + QStringLiteral("/backups");
    databaseAtLevelN(folder);
    // The data source now names a port nobody listens on; the open connection stays.
    ASSERT_TRUE(SQLWritePrivateProfileString("TOLVARIN_PG", "Port", "1", "odbc.ini"));
    GLFORCEENGLISH = true;

    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOSQLCHECKAUTOUPDATE(&app, QString()));
    const QString box = testenv::shownModals().value(0);
    EXPECT_TRUE(box.contains(QStringLiteral("The backup failed: The database server did not answer (it is not running or takes "
                                             "no connections yet) at the start of the backup, which was not taken.")))
        << box.toStdString();
    // The folder itself may remain, but no empty or partial file that could pass for a backup.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    // The port goes back before storedLevel(), which opens a new connection through this same data
    // source and would fail on port 1.
    ASSERT_TRUE(SQLWritePrivateProfileString(
        "TOLVARIN_PG", "Port", qgetenv("TOLVARIN_TEST_PG_PORT").constData(), "odbc.ini"));
    EXPECT_EQ(storedLevel(), level);
}

// No databaseAtLevelN() here: the database has no schema yet, so the start-up builds all levels up
// to N + 1 and there is no data to keep.
TEST_P(SchemaBackupTest, ABrandNewDatabaseGetsTheSchemaWithoutABackup) {
    programAtLevelNPlus1();
    ASSERT_TRUE(VELTOSQLCHECKAUTOUPDATE(&app, QString()))
        << testenv::shownModals().join("\n").toStdString();
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), level + 1);
    EXPECT_EQ(first(db(), QStringLiteral("SELECT COUNT(*) FROM BackupSet")), QStringLiteral("0"));
    EXPECT_FALSE(QDir(testenv::root() + QStringLiteral("/data/backups")).exists());
}

TEST(SchemaBackupFiles, AreNeverShared) {
    const QString folder = testenv::root() + QStringLiteral("/claims");
    QString error;
    // Claiming makes the file as well as choosing its name, which is how the second call sees the
    // first name as taken and why two files are counted at the end.
    const QString a = claimBackupFile(folder, 7, QStringLiteral("db"), &error);
    const QString b = claimBackupFile(folder, 7, QStringLiteral("db"), &error);
    ASSERT_FALSE(a.isEmpty()) << error.toStdString();
    ASSERT_FALSE(b.isEmpty()) << error.toStdString();
    EXPECT_NE(a, b);
    // Cutting the three characters of ".db" leaves the stem. Two claims in one second share it and
    // the second gets "-2"; if the clock moved on between them, the times already differ and no
    // number is needed.
    if (a.left(a.size() - 3) == b.left(a.size() - 3)) { // made within the same second
        EXPECT_TRUE(b.endsWith(QStringLiteral("-2.db"))) << b.toStdString();
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

// A link holds its name as a file does, even one that leads nowhere (a group
// member's, at the names a shared folder's next files will take): the backup
// before an upgrade and the copy a restore keeps of the database pass over
// it to the next number, and nothing is made where it leads.
TEST(BackupFileNames, ALinkThatLeadsNowhereHoldsItsName) {
    const QString folder = testenv::root() + QStringLiteral("/shared");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString nowhere = testenv::root() + QStringLiteral("/gone/x");
    // A fixed time makes the names predictable: it is written as 20260131-142507.
    const QDateTime at(QDate(2026, 1, 31), QTime(14, 25, 7));
    // The link's target does not exist, so a test that follows links would report the name as
    // free. Returns 0 on success, as symlink does.
    const auto plant = [&](const QString& name) {
        return ::symlink(QFile::encodeName(nowhere).constData(), QFile::encodeName(folder + u'/' + name).constData());
    };
    ASSERT_EQ(plant(QStringLiteral("tolvarin-20260131-142507-level7.db")), 0);
    QString error;
    // The number goes before the suffix here, whereas the dated copy below has it at the very end.
    EXPECT_EQ(claimBackupFile(folder, 7, QStringLiteral("db"), &error, at),
              folder + QStringLiteral("/tolvarin-20260131-142507-level7-2.db"))
        << error.toStdString();

    ASSERT_EQ(plant(QStringLiteral("tolvarin.db.before-restore-20260131-142507")), 0);
    EXPECT_EQ(datedCopyName(folder + QStringLiteral("/tolvarin.db"), at),
              folder + QStringLiteral("/tolvarin.db.before-restore-20260131-142507-2"));
    // Opening a dangling link for writing can create its target, so the target must still be
    // absent after both calls.
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

INSTANTIATE_TEST_SUITE_P(Sql, SchemaBackupTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
