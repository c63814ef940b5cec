// A folder the program keeps to its user: made owner-only, or taken only
// when it is the user's own; in a place others may write (the system's
// temporary folder) never another user's folder, a link, or one others may
// write into.
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/TestEnv.h"
#include "platform/settings/AppPaths.h"

namespace {

using AppPaths::PrivateDir;

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

struct FolderCase {
    const char* name;
    mode_t parentMode;                          // the folder it lies in
    std::function<void(const QString&)> make;   // what stands at the path before
    PrivateDir expected;
    bool needsRoot = false;
};

void folderOf(const QString& path, mode_t mode, uid_t owner = ::geteuid())
{
    ASSERT_TRUE(QDir().mkdir(path));
    ASSERT_EQ(::chmod(encoded(path).constData(), mode), 0);
    ASSERT_EQ(::chown(encoded(path).constData(), owner, gid_t(-1)), 0);
}

} // namespace

TEST(PrivateFolder, OnlyTheUsersOwnFolderIsTakenAndMadeOwnerOnly)
{
    const QString own = testenv::root() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkdir(own));
    const FolderCase cases[] = {
        {"missing, in the user's own folder", 0700, [](const QString&) {}, PrivateDir::Ready},
        {"missing, in a shared folder", 01777, [](const QString&) {}, PrivateDir::Ready},
        {"the user's own, readable by others", 0700, [](const QString& p) { folderOf(p, 0755); }, PrivateDir::Ready},
        {"the user's own, shared folder", 01777, [](const QString& p) { folderOf(p, 0700); }, PrivateDir::Ready},
        {"the user's own, writable by all, shared folder", 01777, [](const QString& p) { folderOf(p, 0777); },
         PrivateDir::OpenToOthers},
        {"another user's, open to all, shared folder", 01777, [](const QString& p) { folderOf(p, 0777, 65534); },
         PrivateDir::OtherOwner, true},
        {"another user's, owner-only, the user's folder", 0700, [](const QString& p) { folderOf(p, 0700, 65534); },
         PrivateDir::OtherOwner, true},
        {"a link to the user's own folder, shared folder", 01777,
         [own](const QString& p) { ASSERT_EQ(::symlink(encoded(own).constData(), encoded(p).constData()), 0); },
         PrivateDir::Link},
        {"a file", 0700, [](const QString& p) { QFile(p).open(QIODevice::WriteOnly); }, PrivateDir::NotADirectory},
        {"in a folder all may write without the sticky bit", 0777, [](const QString& p) { folderOf(p, 0700); },
         PrivateDir::OpenToOthers},
    };
    int n = 0;
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        const QString parent = testenv::root() + QStringLiteral("/parent-%1").arg(++n);
        ASSERT_TRUE(QDir().mkdir(parent));
        ASSERT_EQ(::chmod(encoded(parent).constData(), c.parentMode), 0);
        const QString path = parent + QStringLiteral("/tolvarin-0");
        c.make(path);
        struct stat before {};
        const bool existed = ::lstat(encoded(path).constData(), &before) == 0;
        EXPECT_EQ(AppPaths::preparePrivateDir(path), c.expected);
        struct stat after {};
        ASSERT_EQ(::lstat(encoded(path).constData(), &after), 0);
        if (c.expected == PrivateDir::Ready) {
            EXPECT_EQ(after.st_mode & 07777, 0700u);
            EXPECT_EQ(after.st_uid, ::geteuid());
        } else if (existed) {
            // A folder refused is left as it was.
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_uid, before.st_uid);
        }
    }
}
