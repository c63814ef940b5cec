// A backup leaves the practice's database as the program holds it, and is on
// the disk before the program calls it done.
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

#include "maintenance/BackupFiles.h"
#include "maintenance/DatabaseMaintenanceWindow.h"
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
// their folder after, off the window's thread (the window paints while the
// disk writes); a backup that cannot be put on the disk is no backup, and
// the user is told why in Greek.
TEST_P(BackupOnDiskTest, TheBackupAndItsZipAreOnTheDiskBeforeTheyAreDone)
{
    const QString folder = testenv::root() + QStringLiteral("/data");
    const QString backup = folder + QStringLiteral("/synced.Bak");
    struct Sync {
        QString path;
        bool named;        // the final file existed when this was synced
        bool windowThread; // synced on the window's thread
    };
    QList<Sync> syncs;
    QString finalName;
    setDiskSync([&](const QString& path) {
        syncs << Sync{path, QFileInfo::exists(finalName), QThread::currentThread() == qApp->thread()};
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
        EXPECT_FALSE(syncs[0].windowThread || syncs[1].windowThread) << "the window waited for the disk";
    }
    ASSERT_TRUE(QFile::remove(backupZipName(backup)));

    // The disk fails the file's sync, or the folder's after the rename.
    struct Failure {
        int sync; // which sync fails: 0 the file's, 1 its folder's
        int osError;
        const char* told;
    };
    for (const Failure& failure : {Failure{0, EIO, "Ο δίσκος δεν έγραψε το αρχείο"},
                                   Failure{1, ENOSPC, "Δεν υπάρχει αρκετός χώρος στον δίσκο"}}) {
        SCOPED_TRACE(failure.sync == 0 ? "the file's sync" : "the folder's sync");
        for (const bool zip : {false, true}) {
            SCOPED_TRACE(zip ? "zip" : "backup");
            int done = 0;
            setDiskSync([&](const QString&) {
                if (done++ != failure.sync)
                    return true;
                errno = failure.osError;
                return false;
            });
            const QString failed = folder + QStringLiteral("/unsynced.Bak");
            QString reason;
            EXPECT_FALSE(zip ? makeBackupZip(backup, QStringLiteral("archive-password"), {}, &reason)
                             : takeDatabaseBackup(db(), failed, &reason));
            EXPECT_TRUE(reason.startsWith(QString::fromUtf8(failure.told))) << reason.toStdString();
            EXPECT_FALSE(QFileInfo::exists(zip ? backupZipName(backup) : failed)) << "a name over a failed file";
            EXPECT_EQ(QDir(folder).entryList({StagingFolder::kBackupPrefix + QLatin1Char('*')},
                                             QDir::Dirs | QDir::Hidden),
                      QStringList());
        }
    }
}

// A backup the disk cannot hold, run from the maintenance window: the run
// says so in Greek, names no half file, records nothing, and the next backup,
// with room again, is whole. (The disk's limit here is the process's file
// size limit: writes past it fail as on a full disk.)
TEST_P(BackupOnDiskTest, ABackupTheDiskCannotHoldIsToldAndLeavesNothing)
{
    const QString folder = testenv::root() + QStringLiteral("/data/backups");
    ASSERT_TRUE(QDir().mkpath(folder));
    QString reason;
    const QString sized = testenv::root() + QStringLiteral("/data/sized.Bak");
    ASSERT_TRUE(takeDatabaseBackup(db(), sized, &reason)) << reason.toStdString();
    const qint64 room = QFileInfo(sized).size() / 2;
    ASSERT_TRUE(QFile::remove(sized));
    const QString backupsBefore = first(QStringLiteral("SELECT COUNT(*) FROM BackupSet"));

    QString proposed, told;
    int sqlState = -1, zipState = -1;
    {
        struct rlimit unlimited {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        auto limited = unlimited;
        limited.rlim_cur = rlim_t(room);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const auto lift = qScopeGuard([&] {
            ::setrlimit(RLIMIT_FSIZE, &unlimited);
            std::signal(SIGXFSZ, oldSignal);
        });
        VELTOSQLREINDEX window;
        window.show();
        testenv::expectModal(chooseFolder(folder, &proposed));
        testenv::expectModal(watchBackupRun(&sqlState, &zipState));
        testenv::expectModal(answerBox(&told, QMessageBox::Cancel)); // Retry would meet the same disk
        clickLink(&window, "BACKUP");
    }

    EXPECT_EQ(sqlState, DLGSQLBACKUP::Failed);
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_TRUE(told.contains(QString::fromUtf8("δεν έγινε backup στον φάκελο αυτό"))) << told.toStdString();
    if (!SqlDialect::forConnection(db()).checksLogins()) {
        EXPECT_TRUE(told.contains(QString::fromUtf8("Το αρχείο είναι πολύ μεγάλο για αυτόν τον δίσκο")))
            << told.toStdString();
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "a file or a staging folder stayed";
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM BackupSet")), backupsBefore);

    const QString whole = folder + QLatin1Char('/') + proposed;
    ASSERT_TRUE(takeDatabaseBackup(db(), whole, &reason)) << reason.toStdString();
    BackupFacts facts;
    EXPECT_TRUE(SqlMaintenance::forConnection(db()).inspectBackup(restoreTargetOf(db()), whole, 60000, &facts,
                                                                   &reason))
        << reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sql, BackupOnDiskTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
