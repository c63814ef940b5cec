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
#include <functional>
#include <memory>
#include <unistd.h>
#include <gtest/gtest.h>

#include "app/RunningCopy.h"
#include "common/OrdinaryRights.h"
#include "common/TestEnv.h"
#include "core/Globals.h"

namespace {

const QString kApplicationName = QStringLiteral("Τολβαρινικό Vantis");


// Starts the built program as a second copy (with `temporaryFolder` as its
// own, when one is given) while `first` runs with a minimised window: the
// second must bring that window back maximised and end before it connects.
void expectSecondCopyBringsTheFirstForward(RunningCopy& first, const QString& temporaryFolder = {})
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tolvarin");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << "build the program first";
    QSignalSpy asked(&first, &RunningCopy::frontRequested);
    QWidget window;
    window.showMinimized();
    GOMAINWINDOW = &window;

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!temporaryFolder.isEmpty())
        env.insert(QStringLiteral("TOLVARIN_TMPDIR"), temporaryFolder);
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
    GOMAINWINDOW = nullptr;
}

TEST(RunningCopy, SecondProgramBringsTheMinimisedFirstBackMaximisedAndNeverConnects)
{
    RunningCopy first(kApplicationName);
    ASSERT_FALSE(first.anotherCopyRuns());
    expectSecondCopyBringsTheFirstForward(first);
}

// One copy per database file: a second start with a temporary folder of its
// own, on the same embedded database, finds the first by the lock beside the
// file, brings it to the front and ends before it reaches the database.
TEST(RunningCopy, ASecondStartWithAnotherTemporaryFolderOnTheSameDatabaseJoinsTheFirst)
{
    RunningCopy first(kApplicationName);
    ASSERT_FALSE(first.anotherCopyRuns());
    QString refusal;
    ASSERT_FALSE(first.anotherCopyUsesDatabase(testenv::root() + QStringLiteral("/data/tolvarin.db"), 0, &refusal));
    expectSecondCopyBringsTheFirstForward(first, testenv::root() + QStringLiteral("/another-tmp"));
}

// The lock beside the database is the user's own file: a link planted in its
// place is not followed (what it leads to is not written), and such a link,
// another user's file (left readable to all, so the user cannot open it to
// write) or a lock that cannot be taken stops the start with the reason,
// where it cannot be told whether another copy runs.
TEST(RunningCopy, ALockBesideTheDatabaseThatIsNotTheUsersOwnStopsTheStart)
{
    const QString database = testenv::root() + QStringLiteral("/data/tolvarin.db");
    const QString lock = database + QStringLiteral(".program-lock");
    const QString target = testenv::root() + QStringLiteral("/.bashrc");
    QFile bashrc(target);
    ASSERT_TRUE(bashrc.open(QIODevice::WriteOnly));
    bashrc.write("alias ll='ls -l'\n");
    bashrc.close();
    struct Case {
        const char* what;
        std::function<bool()> plant;
        const char* told;
        bool needsRoot;
    };
    const auto plainFile = [&](mode_t mode, uid_t owner) {
        QFile file(lock);
        return file.open(QIODevice::WriteOnly) && ::chmod(QFile::encodeName(lock).constData(), mode) == 0 &&
               ::chown(QFile::encodeName(lock).constData(), owner, owner) == 0;
    };
    const Case cases[] = {
        {"a link", [&] { return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(lock).constData()) == 0; },
         " δίπλα στη βάση δεδομένων είναι σύνδεσμος (link) προς ", false},
        {"another user's file", [&] { return plainFile(0644, 65534); },
         " δίπλα στη βάση δεδομένων ανήκει στον χρήστη «nobody», όχι σε εσάς", true},
        {"the user's own file that it may not write", [&] { return plainFile(0400, ::geteuid()); },
         " δίπλα στη βάση δεδομένων δεν πάρθηκε (", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0)
            continue; // a file of another user is made by root
        QFile::remove(lock);
        ASSERT_TRUE(c.plant());
        const testenv::OrdinaryRights asAUser; // root opens every file to write
        ASSERT_TRUE(asAUser.holds());
        RunningCopy copy(kApplicationName);
        ASSERT_FALSE(copy.anotherCopyRuns());
        QString refusal;
        EXPECT_TRUE(copy.anotherCopyUsesDatabase(database, 0, &refusal));
        EXPECT_TRUE(refusal.contains(lock + QString::fromUtf8(c.told))) << refusal.toStdString();
    }
    ASSERT_TRUE(bashrc.open(QIODevice::ReadOnly));
    EXPECT_EQ(bashrc.readAll(), QByteArray("alias ll='ls -l'\n")) << "the lock went through the link";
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
