// LOGFILE: where the log lies, the ".bak" rotation, message lines and dumps
// that keep no secrets.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/LogFile.h"
#include "platform/settings/AppPaths.h"

namespace {

// Gives an empty array for a missing file as well as for an empty one. The file is read as raw
// bytes, so "\r\n" line ends arrive unchanged.
QByteArray logContents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Ends in exactly one slash whether or not dataDir() already has one, so that file names can be
// appended directly.
QString dataFolder() {
    QString dir = AppPaths::dataDir();
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

} // namespace

TEST(LogFile, NamesTheLogAfterTheFileItIsGiven) {
    // The folder name has a dot on purpose: only the extension of the file itself may be replaced.
    // For "run", cutting the whole path at its last dot would give "Logs.log" instead of
    // "Logs.d/run.log".
    const QString elsewhere = testenv::root() + QStringLiteral("/Logs.d/");
    QDir().mkpath(elsewhere);
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    struct Case {
        QString given;
        QString log;
    };
    // No name means the program's own file name, a bare name goes to the data folder, and a full
    // path stays in its folder. In each case the ending becomes ".log".
    const Case cases[] = {
        {QString(), dataFolder() + program + QStringLiteral(".log")},
        {QStringLiteral("trace"), dataFolder() + QStringLiteral("trace.log")},
        {QStringLiteral("trace.txt"), dataFolder() + QStringLiteral("trace.log")},
        {elsewhere + QStringLiteral("run.txt"), elsewhere + QStringLiteral("run.log")},
        {elsewhere + QStringLiteral("run"), elsewhere + QStringLiteral("run.log")},
    };
    for (const Case& c : cases) {
        LOGFILE log(c.given);
        EXPECT_EQ(log.FNAME(), c.log) << c.given.toStdString();
        EXPECT_TRUE(log.APPEND());
        EXPECT_TRUE(log.LOG2FILE());
        EXPECT_TRUE(QFile::exists(c.log));
    }
    // LOGPATH comes without a closing slash, whereas SERVERPATH below keeps it.
    EXPECT_EQ(LOGFILE(elsewhere + QStringLiteral("run.txt")).LOGPATH(),
              testenv::root() + QStringLiteral("/Logs.d"));
    EXPECT_EQ(LOGFILE().SERVERPATH(), dataFolder());
}

TEST(LogFile, AppendsLinesAndRotatesToBakWhenStartedAfresh) {
    {
        // The block ends the log object before the file is read back.
        LOGFILE log(QStringLiteral("x"));
        EXPECT_TRUE(log.DEBUGMSG(QStringLiteral("πρώτη")));
        EXPECT_TRUE(log.DEBUGMSG(QStringLiteral("second")));
    }
    const QString logName = dataFolder() + QStringLiteral("x.log");
    EXPECT_EQ(logContents(logName), QStringLiteral("πρώτη\r\nsecond\r\n").toUtf8());
    // The last argument chooses between going on with the old file (true) and starting afresh
    // (false). Going on makes no backup, so BACKUPNAME stays empty.
    LOGFILE continued(QStringLiteral("x"), false, true);
    EXPECT_TRUE(continued.BACKUPNAME().isEmpty());

    LOGFILE fresh(QStringLiteral("x"), false, false);
    EXPECT_EQ(fresh.BACKUPNAME(), dataFolder() + QStringLiteral("x.bak"));
    EXPECT_EQ(logContents(fresh.BACKUPNAME()), QStringLiteral("πρώτη\r\nsecond\r\n").toUtf8());
    // The old lines are now in "x.bak" alone; a missing "x.log" would pass here just as an empty
    // one does.
    EXPECT_TRUE(logContents(logName).isEmpty());
    EXPECT_TRUE(fresh.DEBUGMSG(QStringLiteral("new")));
    EXPECT_EQ(logContents(logName), "new\r\n");

    // Without a file the messages go to the debug output.
    fresh.setLOG2FILE(false);
    EXPECT_TRUE(fresh.DEBUGMSG(QStringLiteral("to the debug output")));
    // A null text is refused with false, unlike the message before it.
    EXPECT_FALSE(fresh.DEBUGMSG(QString()));
    EXPECT_EQ(logContents(logName), "new\r\n");
}

TEST(LogFile, DumpsAnErrorWithItsStackAndWithoutSecrets) {
    LOGFILE log(QStringLiteral("dump"));
    RuntimeErrorInfo error;
    error.subSystem = QStringLiteral("ODBC");
    error.subCode = 1045;
    error.callStack = QStringLiteral("A\r\nB");
    // The same password stands in the description and in the argument, and two more secrets stand
    // in the operation and the file name. Each field therefore has to be cleaned separately.
    error.description = QStringLiteral("connect failed: DSN=TOLVARIN;UID=sa;PWD=hunter2;");
    error.operation = QStringLiteral("Authorization: Bearer tok-123");
    error.arg = QStringLiteral("hunter2");
    error.fileName = QStringLiteral("https://x.example/?access_token=abc987&x=1");
    log.DUMPERROR(error);

    const QString dump = QString::fromUtf8(logContents(log.FNAME()));
    const QStringList lines = dump.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("***********************ERROR********************************"));
    EXPECT_TRUE(lines.contains(QStringLiteral("SubSystem       :ODBC")));
    // A call stack of several lines is split up: the first line carries the label, the following
    // ones are indented to the same column without it.
    const qsizetype stack = lines.indexOf(QStringLiteral("Stack           :'A'"));
    ASSERT_GE(stack, 0) << dump.toStdString();
    EXPECT_EQ(lines.value(stack + 1), QStringLiteral("                :'B'"));
    EXPECT_TRUE(lines.contains(QStringLiteral("OsCode          :0")));
    // The argument is not written out, only its length: "hunter2" has 7 characters.
    EXPECT_TRUE(lines.contains(QStringLiteral("Arg             :<text of 7 characters>")));
    EXPECT_TRUE(dump.contains(QStringLiteral("PWD=***")));
    for (const char* secret : {"hunter2", "tok-123", "abc987"})
        EXPECT_FALSE(dump.contains(QLatin1String(secret))) << secret;
    // The dump ends with a line break, so the split leaves an empty last item and the closing rule
    // is the one before it.
    EXPECT_EQ(lines.value(lines.size() - 2), QStringLiteral("--------------------"));
}
