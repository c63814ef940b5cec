// A second copy of the built program finds this test as the running copy, asks
// it to come to the front and ends before it reaches the database.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <QWidget>
#include <QtTest/QTest>
#include <memory>
#include <gtest/gtest.h>

#include "app/RunningCopy.h"
#include "common/TestEnv.h"
#include "core/Globals.h"

namespace {

const QString kApplicationName = QStringLiteral("Τολβαρινικό Vantis");


TEST(RunningCopy, SecondProgramBringsTheMinimisedFirstBackMaximisedAndNeverConnects)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tolvarin");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << "build the program first";

    RunningCopy first(kApplicationName);
    ASSERT_FALSE(first.anotherCopyRuns());
    QSignalSpy asked(&first, &RunningCopy::frontRequested);
    QWidget window;
    window.showMinimized();
    AppShellWindow = &window;

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), testenv::largeScreenPlatform());
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tolvarin.startup.info=true"));
    second.setProcessEnvironment(env);
    second.start(program, {});
    ASSERT_TRUE(second.waitForStarted());
    QSignalSpy finished(&second, &QProcess::finished);
    ASSERT_TRUE(finished.wait(30000)) << "the second copy did not end";

    const QString trace = QString::fromUtf8(second.readAllStandardError());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("start-up step: running copy found")))
        << trace.toStdString();
    EXPECT_FALSE(trace.contains(QStringLiteral("VELTOSQLCONNECTATSTART"))) << trace.toStdString();
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isMaximized(); }, 5000));
    AppShellWindow = nullptr;
}

TEST(RunningCopy, WindowThatIsNotMinimisedIsRaisedAndActivated)
{
    QWidget other;
    QWidget window;
    window.show();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    RunningCopy::bringToFront(&window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 5000));
    EXPECT_FALSE(window.isMaximized());
}

TEST(RunningCopy, ALongRunningFirstCopyStillHoldsItsLock)
{
    RunningCopy first(kApplicationName);
    ASSERT_FALSE(first.anotherCopyRuns());
    QSignalSpy asked(&first, &RunningCopy::frontRequested);
    QFile lock(first.lockFilePath());
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3 * 3600),
                                 QFileDevice::FileModificationTime));
    lock.close();

    // The second copy asks from another thread so this one can answer it.
    bool found = false;
    std::unique_ptr<QThread> second(QThread::create([&] {
        RunningCopy copy(kApplicationName);
        found = copy.anotherCopyRuns();
    }));
    second->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return second->isFinished(); }, 10000));
    EXPECT_TRUE(found);
    EXPECT_EQ(asked.count(), 1);
}

// What a copy that ended leaves behind (a lock file, perhaps written by an
// older program) never stops the next start; a copy that is still ending is
// waited for as long as the caller allows.
TEST(RunningCopy, LockFileOfAnEndedCopyIsTakenOverAndAnEndingCopyIsWaitedFor)
{
    RunningCopy probe(kApplicationName);
    QFile left(probe.lockFilePath());
    ASSERT_TRUE(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
    left.write("4194301\nTolvarin\nelsewhere\n");
    left.close();
    auto first = std::make_unique<RunningCopy>(kApplicationName);
    ASSERT_FALSE(first->anotherCopyRuns());

    bool found = true;
    std::unique_ptr<QThread> second(QThread::create([&] {
        RunningCopy copy(kApplicationName);
        found = copy.anotherCopyRuns(30000);
    }));
    QSignalSpy asked(first.get(), &RunningCopy::frontRequested);
    second->start();
    // While the first holds the lock the second waits; when it ends, the
    // second runs without ever having asked it anything.
    EXPECT_FALSE(QTest::qWaitFor([&] { return second->isFinished(); }, 300));
    first.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return second->isFinished(); }, 10000));
    EXPECT_FALSE(found);
    EXPECT_EQ(asked.count(), 0);
    // Nor does the copy that ran last leave its lock file behind.
    EXPECT_FALSE(QFile::exists(probe.lockFilePath()));
}

} // namespace
