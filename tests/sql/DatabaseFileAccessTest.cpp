// Whether a user may work in an embedded database's file, the access half of
// the check before SQLite opens it (what stands at its names has tests of its
// own): checked as another user than the files' owner where the test runs as
// root (who may open anything), else as the owner, with modes that mean the
// same for both.
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sql/DatabaseFileAccess.h"

namespace {

struct Case {
    const char* what;
    int folderMode;  // -1: no folder
    int fileMode;    // -1: no file
    int walMode;     // -1: no -wal
    const char* fault; // the file or folder named, "" for none
    const char* cause;
};

void make(const QString& path, int mode)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

// The check as the user the modes are about: root may open anything, so
// where the test runs as root the check runs as "nobody".
QString asTheUser(const std::function<QString()>& check)
{
    const bool root = ::geteuid() == 0;
    if (root && ::seteuid(65534) != 0) {
        ADD_FAILURE() << "seteuid";
        return {};
    }
    const auto back = qScopeGuard([root] {
        if (root)
            EXPECT_EQ(::seteuid(0), 0);
    });
    return check();
}

TEST(DatabaseFileAccess, AFileThatCannotBeWorkedInIsNamedWithItsCause)
{
    const Case cases[] = {
        {"a file of one's own", 0777, 0666, 0666, "", ""},
        {"a new file in a folder one may write", 0777, -1, -1, "", ""},
        {"a file one may not read", 0777, 0000, -1, "db", "δεν επιτρέπεται η πρόσβαση"},
        {"a file in a folder one may not enter", 0600, 0666, -1, "db", "δεν επιτρέπεται η πρόσβαση"},
        {"a read-only file", 0777, 0444, -1, "db", "μόνο για ανάγνωση"},
        {"a read-only -wal beside it", 0777, 0666, 0444, "wal", "μόνο για ανάγνωση"},
        {"a folder where its journals cannot be made", 0555, 0666, -1, "folder", "μόνο για ανάγνωση"},
        {"a new file in a read-only folder", 0555, -1, -1, "folder", "μόνο για ανάγνωση"},
        {"a folder that is not there", -1, -1, -1, "folder", "δεν υπάρχει"},
    };
    // A folder every user may reach (the test's own lies in folders of its
    // user alone), so only each case's own modes decide.
    QTemporaryDir top(QStringLiteral("/tmp/tolvarin-access-XXXXXX"));
    ASSERT_TRUE(top.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = top.path() + QStringLiteral("/case%1").arg(++number);
        const QString db = folder + QStringLiteral("/tolvarin.db");
        if (c.folderMode >= 0) {
            ASSERT_TRUE(QDir().mkdir(folder));
            if (c.fileMode >= 0)
                make(db, c.fileMode);
            if (c.walMode >= 0)
                make(db + QStringLiteral("-wal"), c.walMode);
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode_t(c.folderMode)), 0);
        }
        const QString told = asTheUser([&db] { return databaseAccessRefusal(db); });
        if (c.folderMode >= 0)
            ::chmod(QFile::encodeName(folder).constData(), 0777);
        const QString fault = QString::fromLatin1(c.fault);
        if (fault.isEmpty()) {
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
            continue;
        }
        const QString named = fault == "db" ? db : fault == "wal" ? db + "-wal" : folder;
        EXPECT_TRUE(told.contains(named + QLatin1Char(' '))) << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.cause))) << told.toStdString();
    }
}

// The whole check before SQLite opens the file, for a database in a folder
// the user may not enter (another user's home, say): nothing at its names can
// be looked at, and that is the access refused, told with its cause, never a
// link or another user's file the program did not see.
TEST(DatabaseFileAccess, AFolderThatMayNotBeEnteredIsToldAsAccessRefused)
{
    QTemporaryDir top(QStringLiteral("/tmp/tolvarin-access-XXXXXX"));
    ASSERT_TRUE(top.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
    const QString folder = top.path() + QStringLiteral("/closed");
    const QString db = folder + QStringLiteral("/tolvarin.db");
    ASSERT_TRUE(QDir().mkdir(folder));
    make(db, 0600);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0600), 0);
    const QString told = asTheUser([&db] { return databaseFileRefusal(db); });
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    EXPECT_TRUE(told.contains(db + QStringLiteral(" δεν επιτρέπεται η πρόσβαση"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("link"))) << told.toStdString();
}

} // namespace
