// Starting programs: the runner object, the bounded wait, start without waiting.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/ProgramRunner.h"
#include "core/SystemFunctions.h"

namespace {

// Starts real programs in three ways: a runner object that is given its command line, launched and
// then polled; a call that blocks for a limited time; and a call that returns a process id at
// once. The programs (sh, touch, sleep, true) come from the system, and files under the test root
// carry signals between the test and the program it started. Loops that wait for a program stop
// after ten seconds, so a hang becomes a failed check.
TEST(RunProgram, PropertiesKeepTheirValuesAndIgnoreEmptyOnes) {
    RUNPROGRAM runner;
    runner.setCOMMANDLINE("notepad.exe c:\\x.txt");
    EXPECT_EQ(runner.COMMANDLINE(), "notepad.exe c:\\x.txt")
        << "case kept: names are case-sensitive";
    // No task name was set, so it reads the same as the command line.
    EXPECT_EQ(runner.TASKNAME(), "notepad.exe c:\\x.txt");
    runner.setCOMMANDLINE("");
    runner.setTASKNAME("");
    EXPECT_EQ(runner.COMMANDLINE(), "notepad.exe c:\\x.txt");
    EXPECT_EQ(runner.TASKNAME(), "notepad.exe c:\\x.txt");
    runner.setTASKNAME("other");
    EXPECT_EQ(runner.TASKNAME(), "other");
    EXPECT_EQ(runner.COMMANDLINE(), "notepad.exe c:\\x.txt");
    EXPECT_FALSE(runner.STILLRUNNING()) << "nothing started";
    EXPECT_EQ(runner.TASKID(), 0);
    // The second argument is shifted left by ten bits and joined with the first: 1 * 1024 + 0.
    EXPECT_EQ(MAKELANGID(0, 1), 1024);
}

TEST(RunProgram, ReportsRunningThenTheExitCode) {
    for (int code : {0, 3}) {
        // The program loops until this file exists, so it cannot end before the checks of the
        // running state. The name holds the code because the first round's file is still there in
        // the second.
        const QString flag = testenv::root() + QStringLiteral("/go%1").arg(code);
        RUNPROGRAM runner;
        runner.setCOMMANDLINE(
            QStringLiteral("sh -c \"while [ ! -e '%1' ]; do sleep 0.01; done; exit %2\"")
                .arg(flag)
                .arg(code));
        runner.LAUNCH();
        ASSERT_EQ(runner.NERROR, 0) << runner.PSZERROR.toStdString();
        EXPECT_GT(runner.TASKID(), 0);
        EXPECT_EQ(runner.THREADID(), runner.TASKID());
        EXPECT_TRUE(runner.RUNNING());
        EXPECT_EQ(runner.RETURNCODE(), STILL_ACTIVE);
        QFile(flag).open(QIODevice::WriteOnly);
        QElapsedTimer timer;
        timer.start();
        while (runner.STILLRUNNING() && timer.elapsed() < 10000)
            QThread::msleep(5);
        EXPECT_FALSE(runner.STILLRUNNING()) << "an ended program is not running, whatever its code";
        EXPECT_EQ(runner.RETURNCODE(), code);
    }
}

TEST(RunProgram, FailedStartsTellWhy) {
    RUNPROGRAM runner;
    runner.setCOMMANDLINE("no-such-program-here --x");
    runner.LAUNCH();
    EXPECT_EQ(runner.NERROR, 2);
    EXPECT_EQ(runner.PSZERROR, "No such file or directory");
    EXPECT_EQ(LASTPROCERRORASTEXT(), runner.PSZERROR);

    // A missing folder gives 3, where a bare name that is not found gives 2.
    runner.setCOMMANDLINE("/no/such/folder/prog");
    runner.LAUNCH();
    EXPECT_EQ(runner.NERROR, 3);

    const QString plain = testenv::root() + "/plain.txt";
    QFile(plain).open(QIODevice::WriteOnly);
    RUNPROGRAM second;
    second.setTASKNAME(plain);
    second.LAUNCH1();
    EXPECT_EQ(second.NERROR, 0) << "LAUNCH1 leaves the code alone";
    EXPECT_FALSE(second.PSZERROR.isEmpty());
    EXPECT_FALSE(second.RUNNING());
}

TEST(ExecWait, WaitsAtMostTheGivenHalfSeconds) {
    EXPECT_TRUE(VELTOEXECWAIT("\"true\"", "", 0)) << "a quoted program name";
    // A failed start answers false just as a timeout does.
    EXPECT_FALSE(VELTOEXECWAIT("no-such-program-here", "", 5));
    QElapsedTimer timer;
    timer.start();
    // A limit of 0 still waits about one half second: the two-second sleep is given up after 450
    // to 1500 ms.
    EXPECT_FALSE(VELTOEXECWAIT("sleep", "2", 0));
    EXPECT_LT(timer.elapsed(), 1500);
    EXPECT_GE(timer.elapsed(), 450);

    // Arguments are split like a command line and never reach a shell.
    const QString out = testenv::root() + "/a b;touch x";
    // The quotes keep the path with its blank as one argument. A shell given the bare text would
    // end the command at the semicolon and run a second touch, leaving a file x.
    EXPECT_TRUE(VELTOEXECWAIT("touch", "\"" + out + "\"", 10));
    EXPECT_TRUE(QFileInfo::exists(out));
    EXPECT_FALSE(QFileInfo::exists("x"));
}

TEST(ExecWait, StartsWithoutWaitingInTheGivenFolder) {
    const QString folder = testenv::root() + "/run";
    QDir().mkpath(folder);
    // With an empty program name the whole command comes from the second argument, and the
    // relative file name lands in the given folder.
    const qint64 pid = VELTORUNEXEVIAPROCESS("", "touch started.txt", folder);
    ASSERT_GT(pid, 0);
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(folder + "/started.txt") && timer.elapsed() < 10000)
        QThread::msleep(5);
    EXPECT_TRUE(QFileInfo::exists(folder + "/started.txt"));
    EXPECT_EQ(VELTORUNEXEVIAPROCESS("no-such-program-here", "", ""), 0);
}

} // namespace
