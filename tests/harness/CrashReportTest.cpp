// A test program that crashes ends at once, as CTest reports a crash, and says
// which test crashed and where; its temporary folder goes all the same. A
// crash under a lock (inside malloc, say) must not turn into a hang that only
// the run's time limit ends.
#include <QDir>
#include <QProcess>
#include <QtTest/QTest>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <pthread.h>

#include "common/TestEnv.h"

namespace {

pthread_mutex_t g_heldAtTheCrash = PTHREAD_MUTEX_INITIALIZER;

// Run only by the test below, in a program of its own. The lock is one that a
// fork would wait for (as a library's fork handler takes its own locks), held
// by the thread that crashes.
void crashHoldingALockForksWaitFor(int signalNumber)
{
    pthread_atfork([] { pthread_mutex_lock(&g_heldAtTheCrash); }, [] { pthread_mutex_unlock(&g_heldAtTheCrash); },
                   [] { pthread_mutex_unlock(&g_heldAtTheCrash); });
    pthread_mutex_lock(&g_heldAtTheCrash);
    if (signalNumber == SIGABRT)
        std::abort();
    ::raise(signalNumber);
}

TEST(CrashReport, DISABLED_SegmentationFault)
{
    crashHoldingALockForksWaitFor(SIGSEGV);
}

TEST(CrashReport, DISABLED_Abort)
{
    crashHoldingALockForksWaitFor(SIGABRT);
}

TEST(CrashReport, ACrashingTestEndsAtOnceSayingWhichTestAndWhere)
{
    struct Case {
        const char* test;
        const char* signalName;
    };
    for (const Case c : {Case{"DISABLED_SegmentationFault", "SIGSEGV"}, Case{"DISABLED_Abort", "SIGABRT"}}) {
        SCOPED_TRACE(c.test);
        const QString temporary = testenv::root() + QStringLiteral("/crash-") + QLatin1String(c.test);
        ASSERT_TRUE(QDir().mkpath(temporary));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temporary);
        env.remove(QStringLiteral("TOLVARIN_TEST_PG_PORT")); // no schema left on the server
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=CrashReport.") + QLatin1String(c.test)});
        const bool ended = child.waitForFinished(60000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        ASSERT_TRUE(ended) << "the crashed program hangs: " << errors.toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        EXPECT_TRUE(errors.contains(QStringLiteral("crashed (%1) in CrashReport.%2")
                                        .arg(QLatin1String(c.signalName), QLatin1String(c.test))))
            << errors.toStdString();
        EXPECT_TRUE(errors.contains(QCoreApplication::applicationFilePath() + QLatin1Char('[')) ||
                    errors.contains(QCoreApplication::applicationFilePath() + QLatin1Char('(')))
            << "a backtrace of the program's frames: " << errors.toStdString();
        // The folder goes once the program is gone, by a process of its own.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QDir(temporary).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); },
            30000))
            << QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                   .join(u", ")
                   .toStdString();
    }
}

} // namespace
