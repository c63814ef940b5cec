#include "platform/sqlite/SqliteBackup.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/sqlitefiles/SqliteOwnFiles.h"

namespace {

struct SqliteHandle {
    sqlite3* handle = nullptr;
    ~SqliteHandle() { sqlite3_close_v2(handle); }
    // Opened as every connection of the program is: nothing of the file's own
    // making calls a function that is not marked innocuous.
    int open(const QString& file, int flags)
    {
        sqliteownfiles::install();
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

// Writes `amount` bytes of `data` whole at `offset`.
bool writeAll(int out, const char* data, sqlite3_int64 amount, sqlite3_int64 offset)
{
    while (amount > 0) {
        const ssize_t now = ::pwrite(out, data, std::size_t(amount), off_t(offset));
        if (now <= 0) {
            if (now == 0)
                errno = EIO;
            return false;
        }
        data += now;
        amount -= now;
        offset += now;
    }
    return true;
}

// The copy is put on the disk while it is made, a stretch at a time: each
// stretch copied is handed to the disk at once, and the one kStretchesAhead
// stretches back is waited for. The disk then writes while the copy goes on,
// instead of after it in the caller's fsync (which is left the last
// stretches), and the copy never holds more than those stretches of
// unwritten pages in memory.
constexpr sqlite3_int64 kStretch = sqlite3_int64(32) << 20;
sqlite3_int64 g_stretch = kStretch; // smaller in tests
constexpr sqlite3_int64 kStretchesAhead = 4;

class DiskFeed {
public:
    explicit DiskFeed(int out) : m_out(out) {}
    // False with errno when the disk reported a failure. A failure seen here
    // is seen once (a later fsync of the file would not report it), so it
    // fails the copy.
    bool written(sqlite3_int64 start, sqlite3_int64 end)
    {
        if (!m_on)
            return true;
        bool ok = ::sync_file_range(m_out, start, end - start, SYNC_FILE_RANGE_WRITE) == 0;
        if (ok && start >= kStretchesAhead * g_stretch)
            ok = ::sync_file_range(m_out, start - kStretchesAhead * g_stretch, g_stretch,
                                   SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                       SYNC_FILE_RANGE_WAIT_AFTER) == 0;
        // A file system that cannot do it leaves the whole write to the fsync.
        if (!ok && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == ESPIPE)) {
            m_on = false;
            return true;
        }
        return ok;
    }

private:
    int m_out;
    bool m_on = true;
};

// The database file copied from what SQLite itself opened, never from a
// descriptor of ours (closing one would drop every POSIX lock this process
// holds on the file, the program's connections' included, and another
// program could then take the write-ahead log away under them): in the
// kernel from SQLite's descriptor (copy_file_range), else through SQLite's
// own reads of the file (SQLITE_FCNTL_FILE_POINTER, xRead). Into a new
// owner-only file. False with `*osError` set (0: SQLite's read failed).
bool copyThroughSqlite(sqlite3* from, const QString& source, const QString& target, int* osError)
{
    *osError = 0;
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
    if (out < 0) {
        *osError = errno;
        return false;
    }
    struct stat existing {};
    bool ok = ::fstat(out, &existing) == 0 && (existing.st_size == 0 || ::ftruncate(out, 0) == 0);
    // The whole size is reserved first: a disk without room for the copy
    // says so before anything is copied, and the copy's blocks lie together.
    if (ok && size > 0 && ::fallocate(out, 0, 0, off_t(size)) != 0)
        ok = errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL;
    const int sqliteFd = ok ? sqliteDescriptorOf(source) : -1;
    bool inKernel = sqliteFd >= 0;
    DiskFeed disk(out);
    std::vector<char> buffer;
    for (sqlite3_int64 offset = 0; ok && offset < size;) {
        const sqlite3_int64 start = offset;
        const sqlite3_int64 end = std::min(size, start + g_stretch);
        for (loff_t in = offset, at = offset; inKernel && offset < end; offset = in)
            inKernel = ::copy_file_range(sqliteFd, &in, out, &at, std::size_t(end - offset), 0) > 0;
        // The rest of the stretch (all of it without SQLite's descriptor)
        // through SQLite's reads.
        if (offset < end) {
            buffer.resize(std::size_t(end - offset));
            errno = 0;
            ok = io.xRead(file, buffer.data(), int(end - offset), offset) == SQLITE_OK &&
                 writeAll(out, buffer.data(), end - offset, offset);
            offset = end;
        }
        ok = ok && disk.written(start, end);
    }
    if (!ok)
        *osError = errno;
    const bool closed = ::close(out) == 0;
    if (ok && !closed)
        *osError = errno;
    return closed && ok;
}

// The file itself, copied while a read transaction keeps it unchanged: in
// rollback-journal mode no writer may touch the file while we read; in WAL
// mode the log is checkpointed and emptied first, and a reader whose snapshot
// holds no log frame lets no checkpoint write into the file. False when that
// state could not be reached (the page copy then does the work).
bool copyQuietFile(sqlite3* from, const QString& source, const QString& target, QString* error, int* osError)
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
        copied = copyThroughSqlite(from, source, target, osError);
        if (!copied)
            *error = QStringLiteral("the database file could not be copied") +
                     (*osError ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(*osError)) : QString());
    }
    sqlite3_exec(from, "COMMIT", nullptr, nullptr, nullptr);
    return copied || !error->isEmpty();
}

} // namespace

void setSqliteCopyStretch(qint64 bytes)
{
    g_stretch = bytes > 0 ? bytes : kStretch;
}

QString sqliteOnlineBackup(const QString& source, const QString& target, int* osError)
{
    int noted = 0;
    if (!osError)
        osError = &noted;
    *osError = 0;
    // Opened for writing as the database's own connections are (a WAL database
    // needs its shared-memory file and the checkpoint writes), never changed.
    SqliteHandle from;
    if (from.open(source, SQLITE_OPEN_READWRITE) != SQLITE_OK)
        return from.error();
    QString error;
    if (copyQuietFile(from.handle, source, target, &error, osError))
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
    if (stepped != SQLITE_DONE) {
        if (stepped == SQLITE_FULL)
            *osError = ENOSPC;
        return QString::fromUtf8(sqlite3_errstr(stepped));
    }
    if (finished != SQLITE_OK)
        return to.error();
    if (sqlite3_exec(to.handle, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return to.error();
    return {};
}
