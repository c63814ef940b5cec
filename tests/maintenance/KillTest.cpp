// A backup and a restore killed at each of their steps, as a power cut or a
// crash would stop them: the practice's database stays whole, nothing half
// written carries a backup's name, no password lies on the disk and no child
// program outlives the program. The next start tells each cut, and the
// backup history lists a backup exactly when its file is whole.
#include <QMessageBox>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QStandardPaths>
#include <csignal>
#include <sys/prctl.h>
#include <odbcinst.h>
#include <unistd.h>

#include "common/SqlDataSources.h"
#include "core/StepWatch.h"
#include "maintenance/AdministratorLogin.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/StandaloneBackup.h"
#include "maintenance/VeltoZip.h"
#include "platform/zip/ZipArchive.h"
#include "sql/BackupJournal.h"
#include "sql/RestoreFiles.h"

using testenv::expectModal;

namespace {

const QString kArchivePassword = QStringLiteral("zip-κωδικός-kill");

struct KillCase {
    const char* dataSource;
    const char* job;  // "backup" or "restore"
    const char* step; // a step of the job, or "tool:<name>" while that program runs
    const char* told; // a part of what the next start says; "" when it says nothing
    bool named;       // what it says names the backup
    bool listed;      // a backup's: the history lists it after the next start
};

void PrintTo(const KillCase& c, std::ostream* os)
{
    *os << c.dataSource << ' ' << c.job << ' ' << c.step;
}

std::string killCaseName(const testing::TestParamInfo<KillCase>& info)
{
    QString name = QStringLiteral("%1_%2_%3")
                       .arg(QString::fromLatin1(info.param.dataSource) == QLatin1String("TOLVARIN")
                                ? QStringLiteral("SQLite")
                                : QStringLiteral("PostgreSQL"),
                            QString::fromLatin1(info.param.job), QString::fromLatin1(info.param.step));
    return name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_")).toStdString();
}

// The processes whose parent is `pid`, with their names.
QMap<qint64, QString> childrenOf(qint64 pid)
{
    QMap<qint64, QString> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(stat.readAll());
        const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
        const QStringList rest = text.mid(close + 2).split(QLatin1Char(' '));
        if (rest.size() > 1 && rest.at(1).toLongLong() == pid)
            found.insert(entry.toLongLong(), text.mid(text.indexOf(QLatin1Char('(')) + 1,
                                                      close - text.indexOf(QLatin1Char('(')) - 1));
    }
    return found;
}

bool processRuns(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromLatin1(stat.readAll());
    return text.mid(text.lastIndexOf(QLatin1Char(')')) + 2, 1) != QLatin1String("Z");
}

// The password the login gives: the password role's own; on the test's own
// database (trust) one the server does not ask for, which must still be
// written nowhere.
QString loginPassword(const QString& dataSource)
{
    if (dataSource == QLatin1String("TOLVARIN_PW"))
        return testenv::passwordRolePassword();
    return dataSource == QLatin1String("TOLVARIN_PG") ? testenv::testRolePassword() : QString();
}

// In the child of a restore killed while a server tool runs: once psql holds
// the tables in its share locks, a session of the server's test role (which
// no connection limit holds off, and which goes by a name of the restore's
// own, so the restore counts it as its own) makes the tool wait. psql is
// held when it must drop a table the session reads. pg_dump, which reads
// beside psql's locks, is held behind a request for the whole table that
// waits for psql: a psql process of the child's own makes it, and dies with
// the child.
void holdTheToolAtALock(const QByteArray& tool)
{
    static std::unique_ptr<odbc::Connection> locker;
    static std::unique_ptr<QProcess> waiter;
    locker = std::make_unique<odbc::Connection>();
    locker->markAsAnotherWorkstation();
    const QString role = qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin");
    ASSERT_TRUE(locker->open(QStringLiteral("TOLVARIN_PG"), {{QStringLiteral("UID"), role}}));
    odbc::firstValue(*locker, QStringLiteral("SELECT set_config('application_name', 'Tolvarin-restore: lock', false)"));
    const QString doctor = quotedIdentifier(odbc::firstValue(*appSqlConnection(), QStringLiteral("SELECT current_schema()"))
                                                .toString()) +
                           QStringLiteral(".doctor");
    if (tool == "psql") {
        locker->beginTransaction();
        odbc::Statement lock(*locker);
        ASSERT_TRUE(lock.execute(QStringLiteral("LOCK TABLE %1 IN ACCESS SHARE MODE").arg(doctor)));
        return;
    }
    waiter = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("Tolvarin-restore: lock"));
    waiter->setProcessEnvironment(environment);
    waiter->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    waiter->start(QStandardPaths::findExecutable(QStringLiteral("psql")),
                  {QStringLiteral("--no-psqlrc"), QStringLiteral("--host=") + qEnvironmentVariable("TOLVARIN_TEST_PG_HOST"),
                   QStringLiteral("--port=") + qEnvironmentVariable("TOLVARIN_TEST_PG_PORT"),
                   QStringLiteral("--username=") + role,
                   QStringLiteral("--dbname=") + OdbcInstaller::attribute(QStringLiteral("TOLVARIN_PG"), QStringLiteral("Database")),
                   // Its session ends with it, also while it sleeps; it waits
                   // for its lock whatever the database has sessions wait.
                   QStringLiteral("--command=SET client_connection_check_interval = '100ms'; "
                                  "SET lock_timeout = 0; BEGIN; "
                                  "LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(120)")
                       .arg(doctor)});
    ASSERT_TRUE(waiter->waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return odbc::firstValue(*locker, QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND "
                                                            "mode = 'AccessExclusiveLock' AND relation = '%1'::regclass")
                                                 .arg(doctor))
                       .toLongLong() == 1;
        },
        20000));
}

class KillTest : public testing::TestWithParam<KillCase>, protected MaintenanceDatabase {
protected:
    void TearDown() override
    {
        scoped.reset();
        AppSettings = ApplicationSettings();
        AppSqlDatabaseName.clear();
    }
    void start(const KillCase& c)
    {
        dataSource = QString::fromLatin1(c.dataSource);
        TOLVARIN_REQUIRE_DATA_SOURCE(c.dataSource);
        // A restore on the server needs the database to itself.
        if (dataSource == QLatin1String("TOLVARIN_PG")) {
            ASSERT_TRUE(testenv::usePrivatePostgresDatabase());
        }
        scoped = std::make_unique<ScopedAppSqlConnection>(dataSource);
        ASSERT_TRUE(scoped->isOpen()) << scoped->error().message().toStdString();
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(db()).upgradeSchema().ok);
        AppSettings.dataSourceName = dataSource;
        AppSqlDatabaseName = QStringLiteral("PRACTICE");
        AppSettings.sqlLoginPassword = loginPassword(dataSource);
        ASSERT_TRUE(setArchivePassword(kArchivePassword));
        exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΠΡΙΝ')"));
    }

    QString dataSource;
};

// The child's side: the job, stopped at its step by its own watcher (or by
// the parent while a server tool runs).
TEST(KillChild, DISABLED_Run)
{
    const QString root = qEnvironmentVariable("TOLVARIN_KILL_ROOT");
    ASSERT_FALSE(root.isEmpty());
    qputenv("TOLVARIN_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
    qputenv("TOLVARIN_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit());
    qputenv("TOLVARIN_TMPDIR", (root + QStringLiteral("/tmp")).toLocal8Bit());
    qputenv("ODBCINI", (root + QStringLiteral("/odbc.ini")).toLocal8Bit());
    qputenv("HOME", root.toLocal8Bit());
    SQLWritePrivateProfileString("TOLVARIN", "Description", "Tolvarin test database", "odbc.ini");
    const QString dataSource = qEnvironmentVariable("TOLVARIN_KILL_DSN");
    const QByteArray step = qgetenv("TOLVARIN_KILL_STEP");
    const QString file = qEnvironmentVariable("TOLVARIN_KILL_FILE");
    AppSettings.dataSourceName = dataSource;
    AppSqlDatabaseName = QStringLiteral("PRACTICE");
    AppSettings.sqlLoginPassword = loginPassword(dataSource);
    const bool restoreTool = qgetenv("TOLVARIN_KILL_JOB") == "restore" && step.startsWith("tool:");
    stepwatch::setWatcher([step, restoreTool](const char* reached) {
        if (step == reached)
            ::kill(::getpid(), SIGKILL);
        if (restoreTool && qstrcmp(reached, "restore-locked") == 0)
            holdTheToolAtALock(step.mid(5));
    });
    ScopedAppSqlConnection scoped(dataSource);
    ASSERT_TRUE(scoped.isOpen());
    if (qgetenv("TOLVARIN_KILL_JOB") == "backup") {
        // The run the maintenance window starts: the backup, its history row, its zip.
        DLGSQLBACKUP run(nullptr, {file});
        run.RUNBUTTON();
        ADD_FAILURE() << "the run went past its step: " << testenv::shownModals().join(u'\n').toStdString();
    } else {
        // The parent's session, closed before this one started, may still be
        // listed for a moment.
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                odbc::Connection& db = *appSqlConnection();
                return SqlMaintenance::forConnection(db).otherSessions(db, {&db}).isEmpty();
            },
            20000));
        expectModal(testenv::clickButton(QMessageBox::Yes));
        expectModal(testenv::clickButton(QMessageBox::Ok));
        ASSERT_TRUE(VELTOSQLRESTORE(dataSource, file, 0, QString(), true))
            << testenv::shownModals().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(KillTest, KilledAtAStepTheDatabaseStaysWholeAndNoSecretStays)
{
    const KillCase c = GetParam();
    start(c);
    if (HasFatalFailure() || IsSkipped())
        return;
    exec(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΙΑΤΡΟΣ')"));
    const bool restore = QByteArray(c.job) == "restore";
    const QString folder = backupfolder::current();
    const QString backup = folder + QStringLiteral("/kill.Bak");
    // The history holds a backup the restored one holds too, and one taken
    // after it: a restore, finished or cut off after it replaced the
    // database, keeps both.
    const auto recordAt = [&](const QString& file, int minute) {
        const QDateTime when(QDate(2026, 1, 1), QTime(10, minute));
        ASSERT_TRUE(recordBackup(db(), {file, when, when, QStringLiteral("PRACTICE"), QStringLiteral("Manual Backup"),
                                        QStringLiteral("u"), 1},
                                 nullptr));
    };
    if (restore) {
        recordAt(folder + QStringLiteral("/earlier.Bak"), 1);
        QString reason;
        ASSERT_TRUE(takeDatabaseBackup(db(), backup, &reason)) << reason.toStdString();
        recordAt(backup, 2);
        exec(QStringLiteral("UPDATE Asthen SET AOnepon = 'ΜΕΤΑ'"));
    }
    // An earlier restore's copy beside the embedded database: no start names
    // it as this restore's.
    QString earlierCopy;
    if (restore && !appSqlDialect().checksLogins()) {
        earlierCopy = first(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'")) +
                      QStringLiteral(".before-restore-20200101-000000");
        QFile copy(earlierCopy);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    }
    const bool server = appSqlDialect().checksLogins();
    // The database has sessions wait for locks as it chose; a restore cut
    // off while it had them wait less leaves that to the next start to put back.
    const QString databaseSettingsQuery =
        QStringLiteral("SELECT COALESCE((SELECT array_to_string(setconfig, ' ') FROM pg_db_role_setting WHERE "
                       "setrole = 0 AND setdatabase = (SELECT oid FROM pg_database WHERE datname = "
                       "current_database())), '')");
    if (restore && server)
        exec(QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET lock_timeout = %L', "
                            "current_database(), '2500ms'); END $$"));
    const QString settingsBefore = server ? first(databaseSettingsQuery) : QString();
    const auto before = snapshot({QStringLiteral("BackupSet")});
    const QString tool = QString::fromLatin1(c.step).startsWith(QLatin1String("tool:"))
                             ? QString::fromLatin1(c.step).mid(5)
                             : QString();
    // A server tool is held at a table lock while the parent looks at it.
    // (pg_dump waits for a table it must read, psql for one it must drop).
    // A restore is held by its own process (holdTheToolAtALock): no other
    // workstation may be connected to it, nor another connection have the
    // embedded file open, so the parent leaves first.
    if (restore)
        scoped.reset();
    else if (!tool.isEmpty()) {
        db().beginTransaction();
        odbc::Statement lock(db());
        ASSERT_TRUE(lock.execute(tool == QLatin1String("psql")
                                     ? QStringLiteral("LOCK TABLE Doctor IN ACCESS SHARE MODE")
                                     : QStringLiteral("LOCK TABLE Doctor IN ACCESS EXCLUSIVE MODE")));
    }

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TOLVARIN_KILL_ROOT"), testenv::root());
    environment.insert(QStringLiteral("TOLVARIN_KILL_DSN"), dataSource);
    environment.insert(QStringLiteral("TOLVARIN_KILL_JOB"), QString::fromLatin1(c.job));
    environment.insert(QStringLiteral("TOLVARIN_KILL_STEP"), QString::fromLatin1(c.step));
    environment.insert(QStringLiteral("TOLVARIN_KILL_FILE"), backup);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=KillChild.*")});
    ASSERT_TRUE(child.waitForStarted());
    QList<qint64> tools;
    if (!tool.isEmpty()) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                tools = childrenOf(child.processId()).keys(tool);
                return !tools.isEmpty();
            },
            60000))
            << "no " << tool.toStdString() << " started";
        // While psql restores, no session of the practice's role comes in.
        if (restore && tool == QLatin1String("psql")) {
            // Seen from the server's own database (a session on the practice's
            // would be a workstation that stops the restore): psql waits at
            // the lock, inside its transaction.
            const QString practice = OdbcInstaller::attribute(dataSource, QStringLiteral("Database"));
            odbc::Connection watch;
            watch.markAsAnotherWorkstation();
            ASSERT_TRUE(watch.open(dataSource,
                                   {{QStringLiteral("UID"), qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin")},
                                    {QStringLiteral("Database"), QStringLiteral("postgres")}}));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return odbc::firstValue(watch, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                                                  "datname = '%1' AND "
                                                                  "application_name LIKE 'Tolvarin-restore:%' AND "
                                                                  "wait_event_type = 'Lock'")
                                                       .arg(practice))
                               .toLongLong() == 1;
                },
                20000))
                << child.readAllStandardOutput().toStdString();
            watch.close();
            odbc::Connection late;
            late.markAsAnotherWorkstation();
            EXPECT_FALSE(late.open(dataSource)) << "a workstation came in while the restore ran";
            EXPECT_TRUE(late.lastError().message().contains(QStringLiteral("too many connections")))
                << late.lastError().message().toStdString();
        }
        // QProcess kills only a process still running: a pid of 0 (the child
        // already ended) would reach the whole process group, the test runner
        // included.
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardOutput().toStdString();
        child.kill();
    }
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
    // The server's programs end with the program that started them.
    for (const qint64 pid : tools)
        EXPECT_TRUE(QTest::qWaitFor([&] { return !processRuns(pid); }, 20000)) << tool.toStdString();
    if (scoped && !tool.isEmpty())
        db().rollback();

    // What a start finds: an interrupted restore is reported and cleaned.
    const RestoreLeftovers leftovers = findRestoreLeftovers(dataSource);
    EXPECT_FALSE(leftovers.stopStart) << leftovers.message.toStdString();
    QStringList said;
    if (!leftovers.message.isEmpty())
        said << leftovers.message;
    const bool swapped = QByteArray(c.step) == "restore-swapped";
    if (restore && !server) {
        EXPECT_TRUE(leftovers.message.contains(swapped ? QStringLiteral("αφού") : QStringLiteral("πριν")))
            << leftovers.message.toStdString();
        EXPECT_FALSE(leftovers.message.contains(earlierCopy)) << leftovers.message.toStdString();
        EXPECT_EQ(leftovers.message.contains(QStringLiteral(".before-restore-")), swapped)
            << leftovers.message.toStdString();
    }

    // The database is whole: as it was, or (once swapped) the backup.
    scoped.reset();
    // The server notices the killed sessions a moment later; until then the
    // restore's connection limit may still count them.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            scoped = std::make_unique<ScopedAppSqlConnection>(dataSource, odbc::Attributes{
                {QStringLiteral("PWD"), AppSettings.sqlLoginPassword}});
            return scoped->isOpen();
        },
        20000))
        << scoped->error().message().toStdString();
    // The killed sessions' server processes end a moment after them.
    if (restore && server) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return first(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                            "AND application_name LIKE 'Tolvarin-restore:%'")) == QLatin1String("0");
            },
            20000));
    }
    // A start finds the cut-off restore's marker, says what became of the
    // database and lets the workstations in.
    const RestoreMarker marker = SqlMaintenance::forConnection(db()).restoreMarker(db());
    EXPECT_EQ(marker.runningOn, QString());
    if (marker.present)
        said << interruptedRestoreText(marker.replaced, marker.keptCopy);
    // A restore on the server leaves its marker from its hold on the database on.
    const bool held = restore && server && QByteArray(c.step) != "restore-staging" &&
                      QByteArray(c.step) != "restore-inspected";
    EXPECT_EQ(marker.present, held);
    if (held) {
        EXPECT_TRUE(marker.letIn);
        EXPECT_EQ(marker.replaced, swapped);
        EXPECT_EQ(marker.keptCopy.contains(QStringLiteral("_before-restore_")), swapped) << marker.keptCopy.toStdString();
        EXPECT_EQ(QFileInfo(marker.keptCopy).size() > 0, swapped);
    }
    EXPECT_EQ(QDir(folder).entryList({StagingFolder::kBackupPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden),
              QStringList());
    // The start makes the history match the backup folder, and tells.
    if (const QString settled = settleCutBackups(db()); !settled.isEmpty())
        said << settled;
    const QString saidText = said.join(QLatin1Char('\n'));
    if (QByteArray(c.told).isEmpty())
        EXPECT_EQ(saidText.toStdString(), "");
    else
        EXPECT_TRUE(saidText.contains(QString::fromUtf8(c.told))) << saidText.toStdString();
    EXPECT_EQ(saidText.contains(QStringLiteral("kill.Bak")), c.named) << saidText.toStdString();
    EXPECT_EQ(settleCutBackups(db()).toStdString(), "") << "a cut is told once";
    EXPECT_EQ(QDir(backupJournalFolder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".journal")),
              QStringList());
    QStringList history;
    for (const BackupRecord& record : backupHistory(db()))
        history << QFileInfo(record.file).fileName();
    if (!restore) {
        EXPECT_EQ(history.count(QStringLiteral("kill.Bak")), c.listed ? 1 : 0) << history.join(u' ').toStdString();
        EXPECT_EQ(QFileInfo::exists(backup), c.listed);
    }
    if (restore) {
        EXPECT_TRUE(history.contains(QStringLiteral("earlier.Bak")) && history.contains(QStringLiteral("kill.Bak")))
            << history.join(QLatin1Char(' ')).toStdString();
        // A restore that replaced the database recorded the copy it kept.
        EXPECT_EQ(history.filter(QStringLiteral("before-restore")).size(), swapped ? 1 : 0)
            << history.join(QLatin1Char(' ')).toStdString();
    }
    if (server) {
        EXPECT_EQ(first(QStringLiteral("SELECT datconnlimit FROM pg_database WHERE datname = current_database()")),
                  QStringLiteral("-1"));
        EXPECT_EQ(first(databaseSettingsQuery).toStdString(), settingsBefore.toStdString());
    }
    EXPECT_TRUE(SqlMaintenance::forConnection(db()).checkIntegrity(db()).healthy);
    const QString patient = first(QStringLiteral("SELECT AOnepon FROM Asthen"));
    EXPECT_EQ(patient, restore && swapped ? QStringLiteral("ΠΡΙΝ") : (restore ? QStringLiteral("ΜΕΤΑ")
                                                                               : QStringLiteral("ΠΡΙΝ")));
    if (restore && !swapped) {
        EXPECT_EQ(snapshot({QStringLiteral("BackupSet")}), before);
    }

    // A backup under its name is a whole one.
    if (!restore) {
        BackupFacts facts;
        QString reason;
        if (QFileInfo::exists(backup)) {
            EXPECT_TRUE(SqlMaintenance::forConnection(db()).inspectBackup(restoreTargetOf(db()), backup, 60000,
                                                                           &facts, &reason))
                << reason.toStdString();
        }
        if (QFileInfo::exists(backupZipName(backup))) {
            ZipArchive zip;
            zip.basePath = testenv::root() + QStringLiteral("/tmp");
            zip.password = kArchivePassword;
            EXPECT_EQ(zip.open(backupZipName(backup)), 0);
            EXPECT_EQ(zip.extract(), 0);
        }
    }
    // No password in the clear anywhere (the harness's own ~/.pgpass aside).
    EXPECT_EQ(filesHoldingInClear(testenv::root(), {kArchivePassword, AppSettings.sqlLoginPassword},
                           testenv::root() + QStringLiteral("/.pgpass")),
              QStringList());
}

// What the next start says, by the step the job was killed at.
const KillCase kKillCases[] = {
    {"TOLVARIN", "backup", "backup-started", "πριν ολοκληρωθεί", true, false},
    {"TOLVARIN", "backup", "backup-written", "πριν ολοκληρωθεί", true, false},
    {"TOLVARIN", "backup", "backup-published", "γράφτηκε τώρα", true, true},
    {"TOLVARIN", "backup", "backup-recorded", "zip του (", true, true},
    {"TOLVARIN", "backup", "zip-written", "zip του (", true, true},
    {"TOLVARIN", "backup", "zip-published", "", false, true},
    {"TOLVARIN", "restore", "restore-staging", "πριν αντικατασταθεί", true, false},
    {"TOLVARIN", "restore", "restore-inspected", "πριν αντικατασταθεί", true, false},
    {"TOLVARIN", "restore", "restore-closed", "πριν αντικατασταθεί", true, false},
    {"TOLVARIN", "restore", "restore-copy-kept", "πριν αντικατασταθεί", true, false},
    {"TOLVARIN", "restore", "restore-swapped", "αφού η βάση αντικαταστάθηκε", true, false},
    {"TOLVARIN_PW", "backup", "tool:pg_dump", "πριν ολοκληρωθεί", true, false},
    {"TOLVARIN_PW", "backup", "backup-published", "γράφτηκε τώρα", true, true},
    {"TOLVARIN_PW", "backup", "zip-written", "zip του (", true, true},
    {"TOLVARIN_PG", "restore", "restore-staging", "πριν αντικατασταθεί", true, false},
    {"TOLVARIN_PG", "restore", "restore-inspected", "πριν αντικατασταθεί", true, false},
    {"TOLVARIN_PG", "restore", "restore-sessions-held", "πριν αντικατασταθεί", false, false},
    {"TOLVARIN_PG", "restore", "restore-copy-open", "πριν αντικατασταθεί", false, false},
    {"TOLVARIN_PG", "restore", "tool:pg_dump", "πριν αντικατασταθεί", false, false},
    {"TOLVARIN_PG", "restore", "tool:psql", "πριν αντικατασταθεί", false, false},
    {"TOLVARIN_PG", "restore", "restore-swapped", "αφού η βάση αντικαταστάθηκε", false, false},
};

INSTANTIATE_TEST_SUITE_P(Steps, KillTest, testing::ValuesIn(kKillCases), killCaseName);

} // namespace
