#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/MessageBox.h"
#include "platform/settings/AppPaths.h"
#include "sql/OdbcChecks.h"
#include "sql/RestoreFiles.h"
#include "sql/StartupConnections.h"

namespace {

// A process id that no running program has: one that has ended.
qint64 endedProcessId()
{
    QProcess done;
    done.start(QStringLiteral("true"), {});
    done.waitForFinished();
    return done.processId() > 0 ? done.processId() : 999999;
}

void touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// What a start finds beside the embedded database after a restore stopped
// half way: it says so, cleans up its own folder, names only the copy this
// restore kept (never an earlier restore's) and never makes an empty database
// in place of a missing one.
TEST(RestoreLeftovers, AStartSaysWhatAnInterruptedRestoreLeft)
{
    const QString data = testenv::root() + QStringLiteral("/data");
    const QString database = data + QStringLiteral("/tolvarin.db");
    const QString earlier = database + QStringLiteral(".before-restore-20200101-101010");
    const QString kept = database + QStringLiteral(".before-restore-20260101-101010");
    // How far the restore went: its staging folder made (nothing in it yet),
    // the backup staged, its steps noted and the database kept under its
    // dated name, the backup in the database's place.
    enum Reached { Nothing, Folder, Staged, Kept, Swapped };
    struct Case {
        const char* what;
        bool database, earlierCopy;
        Reached reached;
        bool living;          // the staging folder's program still runs
        const char* message;  // part of what the start says; nullptr: nothing
        bool stop;
    };
    const Case cases[] = {
        {"a first start", false, false, Nothing, false, nullptr, false},
        {"stopped at its very start", true, true, Folder, false, "πριν", false},
        {"stopped with the backup staged", true, true, Staged, false, "πριν", false},
        {"stopped with the database kept", true, true, Kept, false, "πριν", false},
        {"stopped after the swap", true, true, Swapped, false, "αφού", false},
        {"the database file gone", false, true, Nothing, false, "λείπει", true},
        {"a restore still running", true, true, Staged, true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(data).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(data));
        if (c.database)
            touch(database, "before");
        if (c.earlierCopy)
            touch(earlier);
        const QString staging = data + QLatin1Char('/') + StagingFolder::kRestorePrefix +
                                QString::number(c.living ? QCoreApplication::applicationPid() : endedProcessId()) +
                                QStringLiteral("-abc123");
        const QString staged = staging + QStringLiteral("/backup.Bak");
        if (c.reached >= Folder) {
            ASSERT_TRUE(QDir().mkpath(staging));
        }
        if (c.reached >= Staged)
            touch(staged, "backup");
        if (c.reached >= Kept) {
            QString error;
            ASSERT_TRUE(noteRestoreSwap(staged, kept, &error)) << error.toStdString();
            ASSERT_EQ(::link(QFile::encodeName(database).constData(), QFile::encodeName(kept).constData()), 0);
        }
        if (c.reached == Swapped) {
            ASSERT_EQ(::rename(QFile::encodeName(staged).constData(), QFile::encodeName(database).constData()), 0);
        }

        const RestoreLeftovers found = findRestoreLeftovers(testenv::sqliteDataSource());
        EXPECT_EQ(found.stopStart, c.stop);
        if (c.message) {
            EXPECT_TRUE(found.message.contains(QString::fromUtf8(c.message))) << found.message.toStdString();
        } else {
            EXPECT_TRUE(found.message.isEmpty()) << found.message.toStdString();
        }
        if (!c.stop) {
            EXPECT_FALSE(found.message.contains(earlier)) << "an earlier restore's copy named";
        }
        if (c.reached == Swapped && !c.living) {
            EXPECT_TRUE(found.message.contains(kept)) << found.message.toStdString();
            EXPECT_TRUE(QFileInfo::exists(kept));
        }
        if (c.reached == Kept && !c.living) {
            EXPECT_FALSE(QFileInfo::exists(kept)) << "the database's second name stays";
        }
        EXPECT_EQ(QFileInfo::exists(staging), c.reached >= Folder && c.living)
            << "a finished restore's folder is removed";
        EXPECT_EQ(QFileInfo::exists(database), c.database) << "nothing is made";
    }
}

// A restore of a server's database cut off (the program killed while psql
// ran) leaves in the temporary folder the backup and the script made of it,
// the practice's data in the clear; the next start removes them, and leaves
// a restore still running alone.
TEST(RestoreLeftovers, AStartRemovesWhatACutOffServerRestoreLeftInTheTemporaryFolder)
{
    const QString temp = AppPaths::tempDir();
    ASSERT_TRUE(QDir().mkpath(temp));
    const QString ended = temp + QLatin1Char('/') + StagingFolder::kRestorePrefix +
                          QString::number(endedProcessId()) + QStringLiteral("-abc123");
    const QString running = temp + QLatin1Char('/') + StagingFolder::kRestorePrefix +
                            QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-def456");
    for (const QString& folder : {ended, running}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        touch(folder + QStringLiteral("/backup.Bak"), "PGDMP");
        touch(folder + QStringLiteral("/.restore-x1y2z3.sql"), "COPY public.asthen FROM stdin;");
    }

    const RestoreLeftovers found = findRestoreLeftovers(testenv::postgresDataSource());
    EXPECT_FALSE(found.stopStart);
    EXPECT_TRUE(found.message.isEmpty()) << found.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ended)) << "the cut-off restore's script stays";
    EXPECT_TRUE(QFileInfo::exists(running + QStringLiteral("/.restore-x1y2z3.sql"))) << "a running restore's removed";
    QDir(running).removeRecursively();
}

// The start-up checks its data source (a trial connection) before it looks at
// what a restore left: the check must not make the missing file, empty, in the
// practice's place, so that the start stops and names the kept copies.
TEST(RestoreLeftovers, TheDataSourceCheckMakesNoMissingDatabaseFile)
{
    const QString data = testenv::root() + QStringLiteral("/data");
    const QString database = data + QStringLiteral("/tolvarin.db");
    ASSERT_TRUE(QDir().mkpath(data));
    QFile::remove(database);
    touch(database + QStringLiteral(".before-restore-20260101-101010"));
    AppSettings.sqlStorage = true;
    AppSettings.dataSourceName = testenv::sqliteDataSource();
    EXPECT_TRUE(VELTOODBCCHECK());
    EXPECT_FALSE(QFileInfo::exists(database)) << "the check made the database file";
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(checkRestoreLeftovers(testenv::sqliteDataSource()));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("λείπει")));
    startupconnections::dropUntaken();
}
