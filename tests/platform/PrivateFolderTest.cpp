// A folder the program keeps to its user: made owner-only, or taken only
// when it is the user's own; in a place others may write (the system's
// temporary folder) never another user's folder, a link, or one others may
// write into.
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/TestEnv.h"
#include "platform/files/RemoveTree.h"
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

// Without a folder named for it, the temporary folder goes where no other user
// can take its name first: the session's runtime folder, when that is the
// user's own and closed to others; else the user's own cache folder, never
// the shared temporary folder.
TEST(PrivateFolder, TheTemporaryFolderLivesInTheUsersOwnRuntimeFolderWhenThereIsOne)
{
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray chosenBefore = qgetenv("TOLVARIN_TMPDIR");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
        qputenv("TOLVARIN_TMPDIR", chosenBefore);
    });
    qunsetenv("TOLVARIN_TMPDIR");
    const QString cached = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/tolvarin");
    const QString own = testenv::root() + QStringLiteral("/run-own");
    folderOf(own, 0700);
    struct Case {
        const char* name;
        std::function<QString()> make; // the session's runtime folder
        bool taken;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"the user's own, owner-only", [&] { return own; }, true},
        {"none", [] { return QString(); }, false},
        {"readable by others", [] { const QString p = testenv::root() + "/run-open"; folderOf(p, 0755); return p; },
         false},
        {"a link to the user's own", [&] {
             const QString p = testenv::root() + "/run-link";
             EXPECT_EQ(::symlink(encoded(own).constData(), encoded(p).constData()), 0);
             return p;
         }, false},
        {"another user's", [] { const QString p = testenv::root() + "/run-theirs"; folderOf(p, 0700, 65534); return p; },
         false, true},
        {"not there", [] { return testenv::root() + QStringLiteral("/run-missing"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.make()));
        EXPECT_EQ(AppPaths::tempDir(), c.taken ? own + QStringLiteral("/tolvarin") : cached);
    }
    // A folder named for it still wins.
    qputenv("TOLVARIN_TMPDIR", "/somewhere/chosen");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(own));
    EXPECT_EQ(AppPaths::tempDir(), QStringLiteral("/somewhere/chosen"));
}

// Who may put names into a folder where backups go: only the user, the
// system's administrator and, with the sticky bit keeping each name to its
// owner, a group; also in every folder above it, where another folder could
// be put in its place.
TEST(FolderExposure, OnlyTheUserTheAdministratorAndAStickyGroupMayWriteThere)
{
    using Kind = AppPaths::FolderExposure::Kind;
    if (::geteuid() != 0)
        GTEST_SKIP() << "folders of another user are made by root";
    struct Case {
        const char* name;
        mode_t parentMode;
        uid_t parentOwner;
        mode_t mode;
        uid_t owner;
        Kind expected;
        bool parentNamed; // the folder named is the one above
    };
    const uid_t me = ::geteuid();
    const Case cases[] = {
        {"owner-only", 0755, me, 0700, me, Kind::Sound, false},
        {"readable by all", 0755, me, 0755, me, Kind::Sound, false},
        {"writable by all", 0755, me, 0777, me, Kind::WritableByAll, false},
        {"writable by all, sticky", 0755, me, 01777, me, Kind::WritableByAll, false},
        {"a group's, without the sticky bit", 0755, me, 0770, me, Kind::GroupWithoutSticky, false},
        {"a group's, sticky", 0755, me, 01770, me, Kind::Sound, false},
        {"another user's", 0755, me, 0700, 65534, Kind::OtherOwner, false},
        {"in a folder all may write", 0777, me, 0700, me, Kind::WritableByAll, true},
        {"in a sticky folder all may write", 01777, me, 0700, me, Kind::Sound, false},
        {"in another user's folder", 0755, 65534, 0700, me, Kind::OtherOwner, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString parent = testenv::root() + QStringLiteral("/exposed-%1").arg(++n);
        const QString folder = parent + QStringLiteral("/backups");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(encoded(folder).constData(), c.mode), 0);
        ASSERT_EQ(::chown(encoded(folder).constData(), c.owner, gid_t(-1)), 0);
        ASSERT_EQ(::chmod(encoded(parent).constData(), c.parentMode), 0);
        ASSERT_EQ(::chown(encoded(parent).constData(), c.parentOwner, gid_t(-1)), 0);
        const AppPaths::FolderExposure found = AppPaths::exposureOf(folder);
        EXPECT_EQ(found.kind, c.expected);
        if (c.expected != Kind::Sound) {
            EXPECT_EQ(found.folder, QFileInfo(c.parentNamed ? parent : folder).canonicalFilePath());
        }
        if (c.expected == Kind::OtherOwner) {
            EXPECT_EQ(found.who, AppPaths::userName(65534));
        }
    }
}

// A folder is removed with all below it, and nothing a link leads to: a link
// in its place or inside it goes as a link; another user's folder inside stays.
TEST(RemoveTree, NoLinkIsFollowedAndNothingOutsideTheFolderGoes)
{
    const QString outside = testenv::root() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    QFile kept(outside + QStringLiteral("/kept.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    const QString folder = testenv::root() + QStringLiteral("/tree");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/a/b")));
    QFile(folder + QStringLiteral("/a/b/file")).open(QIODevice::WriteOnly);
    ASSERT_EQ(::symlink(encoded(outside).constData(), encoded(folder + QStringLiteral("/a/b/to-outside")).constData()), 0);
    ASSERT_EQ(::symlink(encoded(outside + QStringLiteral("/kept.txt")).constData(),
                        encoded(folder + QStringLiteral("/to-file")).constData()), 0);
    EXPECT_TRUE(filetree::removeTree(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));

    const QString link = testenv::root() + QStringLiteral("/link-in-its-place");
    ASSERT_EQ(::symlink(encoded(outside).constData(), encoded(link).constData()), 0);
    EXPECT_TRUE(filetree::removeTree(link));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/kept.txt"))) << "a link was followed";

    if (::geteuid() == 0) {
        const QString theirs = testenv::root() + QStringLiteral("/holder/theirs");
        ASSERT_TRUE(QDir().mkpath(theirs));
        QFile(theirs + QStringLiteral("/their-file")).open(QIODevice::WriteOnly);
        ASSERT_EQ(::chown(encoded(theirs).constData(), 65534, gid_t(-1)), 0);
        EXPECT_FALSE(filetree::removeTree(testenv::root() + QStringLiteral("/holder")));
        EXPECT_TRUE(QFileInfo::exists(theirs + QStringLiteral("/their-file")));
    }
}
