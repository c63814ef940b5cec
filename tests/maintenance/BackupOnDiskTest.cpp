// A backup leaves the practice's database as the program holds it, and is on
// the disk before the program calls it done.
#include <QProcess>

#include "maintenance/BackupFiles.h"
#include "maintenance/MaintenanceFixture.h"
#include "sql/StagingFolder.h"

namespace {

// The sqlite3 program on the database, as an administrator runs it beside the program.
QString sqliteShell(const QString& database, const QString& sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {database, sql});
    if (!shell.waitForFinished(60000) || shell.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(shell.readAllStandardError());
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
}

class BackupOnDiskTest : public MaintenanceTest {
protected:
    void TearDown() override
    {
        setDiskSync({});
        MaintenanceTest::TearDown();
    }
};

} // namespace

// The program's own connection keeps its lock on the database file through a
// backup, so another program's last close cannot take the write-ahead log
// away under it (what the program writes afterwards stays in the database).
TEST(BackupKeepsTheProgramsLock, ASecondProgramLeavesTheLogAndSeesWhatTheProgramWritesAfter)
{
    testenv::TestApplication app;
    useWriteAheadLog();
    ScopedAppSqlConnection scoped(testenv::sqliteDataSource());
    ASSERT_TRUE(scoped.isOpen());
    odbc::Connection& db = *appSqlConnection();
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(db).upgradeSchema().ok);
    const auto exec = [&](const QString& sql) {
        odbc::Statement statement(db);
        EXPECT_TRUE(statement.execute(sql)) << statement.lastError().message().toStdString();
        statement.closeCursor();
        db.finishImplicit(true);
    };
    exec(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΠΡΙΝ')"));
    const QString database =
        odbc::firstValue(db, QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'")).toString();
    db.finishImplicit(true);
    ASSERT_GT(heldLocksOn(database), 0) << "the connection holds a lock on its database";

    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db, testenv::root() + QStringLiteral("/data/practice.Bak"), &reason))
        << reason.toStdString();
    EXPECT_GT(heldLocksOn(database), 0) << "the backup took the program's lock away";

    EXPECT_EQ(sqliteShell(database, QStringLiteral("UPDATE Doctor SET S_SCode = 'the-code' WHERE BaName = 'ΠΡΙΝ'")),
              QString());
    EXPECT_TRUE(QFileInfo::exists(database + QStringLiteral("-wal"))) << "the log was deleted under the program";
    exec(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΜΕΤΑ')"));
    EXPECT_EQ(sqliteShell(database, QStringLiteral("SELECT COUNT(*) FROM Doctor WHERE BaName IN ('ΠΡΙΝ', 'ΜΕΤΑ')")),
              QStringLiteral("2"));
}

// The backup file and its zip are synced before they take their names, and
// their folder after; a backup that cannot be put on the disk is no backup.
TEST_P(BackupOnDiskTest, TheBackupAndItsZipAreOnTheDiskBeforeTheyAreDone)
{
    const QString folder = testenv::root() + QStringLiteral("/data");
    const QString backup = folder + QStringLiteral("/synced.Bak");
    struct Sync {
        QString path;
        bool named; // the final file existed when this was synced
    };
    QList<Sync> syncs;
    QString finalName;
    setDiskSync([&](const QString& path) {
        syncs << Sync{path, QFileInfo::exists(finalName)};
        return true;
    });
    for (const bool zip : {false, true}) {
        SCOPED_TRACE(zip ? "zip" : "backup");
        syncs.clear();
        finalName = zip ? backupZipName(backup) : backup;
        QString reason;
        ASSERT_TRUE(zip ? makeBackupZip(backup, QStringLiteral("archive-password"), {}, &reason)
                        : takeDatabaseBackup(db(), backup, &reason))
            << reason.toStdString();
        ASSERT_EQ(syncs.size(), 2);
        EXPECT_EQ(QFileInfo(syncs[0].path).fileName(), QFileInfo(finalName).fileName());
        EXPECT_NE(syncs[0].path, finalName) << "synced before it took its name";
        EXPECT_FALSE(syncs[0].named);
        EXPECT_EQ(QDir(syncs[1].path), QDir(folder)) << "its folder, after it";
        EXPECT_TRUE(syncs[1].named);
    }

    setDiskSync([](const QString&) { return false; });
    const QString failed = folder + QStringLiteral("/unsynced.Bak");
    QString reason;
    EXPECT_FALSE(takeDatabaseBackup(db(), failed, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(failed));
    ASSERT_TRUE(QFile::remove(backupZipName(backup)));
    EXPECT_FALSE(makeBackupZip(backup, QStringLiteral("archive-password"), {}, &reason));
    EXPECT_FALSE(QFileInfo::exists(backupZipName(backup)));
}

INSTANTIATE_TEST_SUITE_P(Sql, BackupOnDiskTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
