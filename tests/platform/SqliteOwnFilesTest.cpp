// What another user may leave under the names an SQLite database and its
// journals take, in a folder the practice's group may add names to: none of
// it is followed, opened or written, by the ODBC driver's connections or the
// program's own, and a database is made and written nowhere but at its name.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/OrdinaryRights.h"
#include "common/TestEnv.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/sqlitefiles/SqliteOwnFiles.h"

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Writes a row into the database at `path` in write-ahead logging, as the
// program's data source does; false when the open or the write failed.
using Writer = std::function<bool(const QString& path)>;

bool writeThroughTheDriver(const QString& path)
{
    odbc::Connection connection;
    if (!connection.openDriver(QStringLiteral("SQLite3"),
                               {{QStringLiteral("Database"), path}, {QStringLiteral("JournalMode"), QStringLiteral("WAL")}}))
        return false;
    odbc::Statement statement(connection);
    const bool written = statement.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Asthen (AOnepon TEXT)")) &&
                         statement.execute(QStringLiteral("INSERT INTO Asthen VALUES ('ΠΑΠΑΣ')"));
    return connection.finishImplicit(written) && written;
}

bool writeThroughSqlite(const QString& path)
{
    sqliteownfiles::install();
    sqlite3* db = nullptr;
    const bool written =
        sqlite3_open_v2(encoded(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(db,
                     "PRAGMA journal_mode = WAL; CREATE TABLE IF NOT EXISTS Asthen (AOnepon TEXT); "
                     "INSERT INTO Asthen VALUES ('ΠΑΠΑΣ')",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return written;
}

// What the folder holds, names only.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(SqliteOwnFiles, NothingAnotherUserLeftAtADatabasesNamesIsFollowedOrOpened)
{
    const QString shared = testenv::root() + QStringLiteral("/practice");
    const QString outside = testenv::root() + QStringLiteral("/open-to-all");
    const QString database = shared + QStringLiteral("/tolvarin.db");
    const QString theirs = outside + QStringLiteral("/theirs");
    const auto plantLink = [&](const QString& name) {
        return ::symlink(encoded(theirs).constData(), encoded(shared + u'/' + name).constData()) == 0;
    };
    // Another user's file, readable and writable by all (root writes it).
    const auto plantFile = [&](const QString& name) {
        const QString path = shared + u'/' + name;
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && ::chmod(encoded(path).constData(), 0666) == 0 &&
               ::chown(encoded(path).constData(), 65534, 65534) == 0;
    };
    struct Case {
        const char* what;
        std::function<bool()> plant;
        bool databaseFirst; // the user's database is there before (the journals' cases)
        bool needsRoot;
    };
    const Case cases[] = {
        {"a link at the database's name", [&] { return plantLink(QStringLiteral("tolvarin.db")); }, false, false},
        {"a link at the write-ahead log's name", [&] { return plantLink(QStringLiteral("tolvarin.db-wal")); }, true,
         false},
        {"a link at the index's name", [&] { return plantLink(QStringLiteral("tolvarin.db-shm")); }, true, false},
        {"another user's database open to all", [&] { return plantFile(QStringLiteral("tolvarin.db")); }, false, true},
        {"another user's write-ahead log open to all", [&] { return plantFile(QStringLiteral("tolvarin.db-wal")); },
         true, true},
        {"another user's index open to all", [&] { return plantFile(QStringLiteral("tolvarin.db-shm")); }, true,
         true},
    };
    const std::pair<const char*, Writer> writers[] = {{"the ODBC driver", writeThroughTheDriver},
                                                       {"SQLite itself", writeThroughSqlite}};
    for (const auto& [by, write] : writers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", written by " + by);
            if (c.needsRoot && ::geteuid() != 0)
                continue; // a file of another user is made by root
            QDir(shared).removeRecursively();
            QDir(outside).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(shared) && QDir().mkpath(outside));
            ASSERT_EQ(::chmod(encoded(outside).constData(), 01777), 0);
            if (c.databaseFirst) {
                ASSERT_TRUE(write(database));
                ASSERT_EQ(namesIn(shared), QStringList{QStringLiteral("tolvarin.db")});
            }
            const QFileInfo before(database);
            ASSERT_TRUE(c.plant());
            const QStringList planted = namesIn(shared);
            {
                // Root may write into any file: here as into another user's.
                const testenv::OrdinaryRights asAMember;
                ASSERT_TRUE(asAMember.holds());
                EXPECT_FALSE(write(database));
            }
            EXPECT_EQ(namesIn(outside), QStringList()) << "something was made where a link leads";
            // What was planted stays as it was; what SQLite left beside it is
            // the user's own and empty (the log it made before the index was refused).
            const QStringList after = namesIn(shared);
            for (const QString& name : planted)
                EXPECT_TRUE(after.contains(name)) << name.toStdString() << " was taken away";
            for (const QString& name : after) {
                const QFileInfo file(shared + u'/' + name);
                if (file.isSymLink())
                    continue;
                if (!planted.contains(name) || file.ownerId() != ::geteuid()) {
                    EXPECT_EQ(file.size(), 0) << name.toStdString() << " was written into";
                }
                if (!planted.contains(name)) {
                    EXPECT_EQ(file.ownerId(), ::geteuid()) << name.toStdString();
                }
            }
            if (c.databaseFirst) {
                EXPECT_EQ(QFileInfo(database).size(), before.size());
                EXPECT_EQ(QFileInfo(database).lastModified(), before.lastModified());
            }
        }
    }
}

// What the layer itself makes is the user's alone, whatever the umask; a link
// among the folders above the database (the user's own setting) is followed.
TEST(SqliteOwnFiles, ADatabaseAndItsJournalsAreMadeOwnerOnlyThroughTheUsersOwnFolderLink)
{
    const QString real = testenv::root() + QStringLiteral("/disk/practice");
    ASSERT_TRUE(QDir().mkpath(real));
    const QString linked = testenv::root() + QStringLiteral("/practice");
    ASSERT_EQ(::symlink(encoded(real).constData(), encoded(linked).constData()), 0);
    const mode_t umaskBefore = ::umask(022);
    const auto restoreUmask = qScopeGuard([&] { ::umask(umaskBefore); });
    odbc::Connection connection;
    ASSERT_TRUE(connection.openDriver(QStringLiteral("SQLite3"), {{QStringLiteral("Database"), linked + "/tolvarin.db"},
                                                                  {QStringLiteral("JournalMode"), QStringLiteral("WAL")}}))
        << connection.lastError().message().toStdString();
    odbc::Statement statement(connection);
    ASSERT_TRUE(statement.execute(QStringLiteral("CREATE TABLE Asthen (AOnepon TEXT)")));
    ASSERT_TRUE(connection.finishImplicit(true));
    for (const char* name : {"tolvarin.db", "tolvarin.db-wal", "tolvarin.db-shm"}) {
        struct stat info {};
        ASSERT_EQ(::lstat(encoded(real + u'/' + QLatin1String(name)).constData(), &info), 0) << name;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
        EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
        EXPECT_EQ(info.st_uid, ::geteuid()) << name;
    }
}
