// The process layer: a started program outlives the object that started it,
// and a failed start gives the nearest Windows-style code.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "platform/process/ChildProcess.h"

namespace {

TEST(ChildProcess, TheProgramOutlivesTheObject) {
    // The two files form a handshake: the shell waits for the flag, which is created only after
    // the ChildProcess object is gone, so the done file proves the program survived it.
    const QString flag = testenv::root() + "/flag";
    const QString done = testenv::root() + "/done";
    {
        ChildProcess child;
        ASSERT_TRUE(
            child.start("sh", {"-c", QStringLiteral("while [ ! -e '%1' ]; do sleep 0.01; done; "
                                                    "touch '%2'")
                                         .arg(flag, done)}));
        EXPECT_TRUE(child.isRunning());
        // The flag does not exist yet, so the wait must run out after 20 ms.
        EXPECT_FALSE(child.waitForEnd(20));
    }
    // Opening for writing creates the file; the temporary closes it at once.
    QFile(flag).open(QIODevice::WriteOnly);
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(done) && timer.elapsed() < 10000)
        QThread::msleep(5);
    EXPECT_TRUE(QFileInfo::exists(done));
}

TEST(ChildProcess, FailedStartsAndExitCodes) {
    ChildProcess child;
    EXPECT_FALSE(child.start("no-such-program-here", {}));
    EXPECT_EQ(processerrors::windowsCodeForErrno(child.startError()), 2);
    const QString plain = testenv::root() + "/plain.txt";
    // A new file has no execute permission, so this start fails with access denied (5), unlike the
    // missing program's not found (2).
    QFile(plain).open(QIODevice::WriteOnly);
    EXPECT_FALSE(child.start(plain, {}));
    EXPECT_EQ(processerrors::windowsCodeForErrno(child.startError()), 5);

    ASSERT_TRUE(child.start("sh", {"-c", "kill -9 $$"}));
    ASSERT_TRUE(child.waitForEnd(10000));
    // The shell kills itself with signal 9, reported the way shells do: 128 + 9 = 137.
    EXPECT_EQ(child.exitCode(), 128 + 9);
}

} // namespace
