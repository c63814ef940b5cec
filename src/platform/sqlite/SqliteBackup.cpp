#include "platform/sqlite/SqliteBackup.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct SqliteHandle {
    sqlite3* handle = nullptr;
    ~SqliteHandle() { sqlite3_close_v2(handle); }
    // Opened as every connection of the program is: nothing of the file's own
    // making calls a function that is not marked innocuous.
    int open(const QString& file, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, flags, nullptr);
        if (rc == SQLITE_OK)
            sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        return rc;
    }
    QString error() const { return handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory"); }
};

// A descriptor SQLite holds on the database file `source` (any connection's
// in this process), -1 when there is none. SQLite closes no descriptor of a
// file while this process holds a lock on it (it keeps them until the last
// lock goes), so under a read transaction of ours the descriptor found stays
// open on that file. It is only read with explicit offsets, never closed.
int sqliteDescriptorOf(const QString& source)
{
    struct stat file {};
    if (::stat(QFile::encodeName(source).constData(), &file) != 0)
        return -1;
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (!descriptors)
        return -1;
    int found = -1;
    while (const dirent* entry = ::readdir(descriptors)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end || fd == ::dirfd(descriptors))
            continue;
        struct stat info {};
        const int flags = ::fcntl(int(fd), F_GETFL);
        if (::fstat(int(fd), &info) == 0 && info.st_dev == file.st_dev && info.st_ino == file.st_ino &&
            flags >= 0 && (flags & O_PATH) == 0 && (flags & O_ACCMODE) != O_WRONLY) {
            found = int(fd);
            break;
        }
    }
    ::closedir(descriptors);
    return found;
}

// Writes `amount` bytes of `data` whole.
bool writeAll(int out, const char* data, sqlite3_int64 amount)
{
    while (amount > 0) {
        const ssize_t now = ::write(out, data, std::size_t(amount));
        if (now <= 0)
            return false;
        data += now;
        amount -= now;
    }
    return true;
}

// The database file copied from what SQLite itself opened, never from a
// descriptor of ours (closing one would drop every POSIX lock this process
// holds on the file, the program's connections' included, and another
// program could then take the write-ahead log away under them): in the
// kernel from SQLite's descriptor (copy_file_range), else through SQLite's
// own reads of the file (SQLITE_FCNTL_FILE_POINTER, xRead). Into a new
// owner-only file.
bool copyThroughSqlite(sqlite3* from, const QString& source, const QString& target)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(from, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return false;
    const sqlite3_io_methods& io = *file->pMethods;
    sqlite3_int64 size = 0;
    if (io.xFileSize(file, &size) != SQLITE_OK)
        return false;
    // Not opened with O_TRUNC: ext4 starts writing a file out as it is closed
    // when it was truncated to nothing (a replace-by-truncate guard). The
    // target is normally new and empty; one that is not is emptied first.
    const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0)
        return false;
    struct stat existing {};
    bool ok = ::fstat(out, &existing) == 0 && (existing.st_size == 0 || ::ftruncate(out, 0) == 0);
    loff_t offset = 0;
    if (const int sqliteFd = ok ? sqliteDescriptorOf(source) : -1; sqliteFd >= 0)
        while (offset < size)
            if (::copy_file_range(sqliteFd, &offset, out, nullptr, std::size_t(size - offset), 0) <= 0)
                break; // the rest through SQLite's reads below
    std::vector<char> buffer;
    while (ok && offset < size) {
        const int amount = int(std::min<sqlite3_int64>(8 << 20, size - offset));
        buffer.resize(std::size_t(amount));
        ok = io.xRead(file, buffer.data(), amount, offset) == SQLITE_OK && writeAll(out, buffer.data(), amount);
        offset += amount;
    }
    return ::close(out) == 0 && ok;
}

// The file itself, copied while a read transaction keeps it unchanged: in
// rollback-journal mode no writer may touch the file while we read; in WAL
// mode the log is checkpointed and emptied first, and a reader whose snapshot
// holds no log frame lets no checkpoint write into the file. False when that
// state could not be reached (the page copy then does the work).
bool copyQuietFile(sqlite3* from, const QString& source, const QString& target, QString* error)
{
    sqlite3_stmt* mode = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(from, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW)
        wal = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)))
                  .compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    sqlite3_finalize(mode);
    // A checkpoint that readers hold up is not waited for long: the page copy needs none.
    sqlite3_busy_timeout(from, 2000);
    const bool emptied =
        !wal || sqlite3_wal_checkpoint_v2(from, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
    sqlite3_busy_timeout(from, 30000);
    if (!emptied)
        return false;
    if (sqlite3_exec(from, "BEGIN; SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    bool copied = false;
    if (!wal || QFileInfo(source + QStringLiteral("-wal")).size() == 0) {
        copied = copyThroughSqlite(from, source, target);
        if (!copied)
            *error = QStringLiteral("the database file could not be copied");
    }
    sqlite3_exec(from, "COMMIT", nullptr, nullptr, nullptr);
    return copied || !error->isEmpty();
}

} // namespace

QString sqliteOnlineBackup(const QString& source, const QString& target)
{
    // Opened for writing as the database's own connections are (a WAL database
    // needs its shared-memory file and the checkpoint writes), never changed.
    SqliteHandle from;
    if (from.open(source, SQLITE_OPEN_READWRITE) != SQLITE_OK)
        return from.error();
    QString error;
    if (copyQuietFile(from.handle, source, target, &error))
        return error;

    // The page copy: every page of one read snapshot, WAL included, while others write.
    sqlite3_busy_timeout(from.handle, 30000);
    SqliteHandle to;
    if (to.open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK)
        return to.error();
    // The copy is written once, start to end: no journal needed while it is made.
    sqlite3_exec(to.handle, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(to.handle, "main", from.handle, "main");
    if (!backup)
        return to.error();
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errstr(stepped));
    if (finished != SQLITE_OK)
        return to.error();
    if (sqlite3_exec(to.handle, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return to.error();
    return {};
}
