#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/MessageBox.h"
#include "sql/RestoreFiles.h"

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
// half way: it says so, cleans up its own folder and never makes an empty
// database in place of a missing one.
TEST(RestoreLeftovers, AStartSaysWhatAnInterruptedRestoreLeft)
{
    const QString data = testenv::root() + QStringLiteral("/data");
    const QString database = data + QStringLiteral("/tolvarin.db");
    const QString copy = database + QStringLiteral(".before-restore-20260101-101010");
    struct Case {
        const char* what;
        bool database, copy, staged, stagedFile;
        bool living;          // the staging folder's program still runs
        const char* message;  // part of what the start says; nullptr: nothing
        bool stop;
    };
    const Case cases[] = {
        {"a first start", false, false, false, false, false, nullptr, false},
        {"stopped before the swap", true, false, true, true, false, "πριν", false},
        {"stopped after the swap", true, true, true, false, false, "αφού", false},
        {"the database file gone", false, true, false, false, false, "λείπει", true},
        {"a restore still running", true, false, true, true, true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(data).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(data));
        if (c.database)
            touch(database);
        if (c.copy)
            touch(copy);
        const QString staging = data + QLatin1Char('/') + StagingFolder::kRestorePrefix +
                                QString::number(c.living ? QCoreApplication::applicationPid() : endedProcessId()) +
                                QStringLiteral("-abc123");
        if (c.staged)
            ASSERT_TRUE(QDir().mkpath(staging));
        if (c.stagedFile)
            touch(staging + QStringLiteral("/backup.Bak"));

        const RestoreLeftovers found = findRestoreLeftovers(testenv::sqliteDataSource());
        EXPECT_EQ(found.stopStart, c.stop);
        if (c.message) {
            EXPECT_TRUE(found.message.contains(QString::fromUtf8(c.message))) << found.message.toStdString();
        } else {
            EXPECT_TRUE(found.message.isEmpty()) << found.message.toStdString();
        }
        if (c.copy && c.message)
            EXPECT_TRUE(found.message.contains(copy));
        EXPECT_EQ(QFileInfo::exists(staging), c.staged && c.living) << "a finished restore's folder is removed";
        EXPECT_EQ(QFileInfo::exists(database), c.database) << "nothing is made";
    }
}
