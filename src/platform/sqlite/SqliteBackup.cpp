#include "platform/sqlite/SqliteBackup.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct SqliteHandle {
    sqlite3* handle = nullptr;
    ~SqliteHandle() { sqlite3_close_v2(handle); }
    QString error() const { return handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory"); }
};

// The database file, read through the descriptor SQLite itself holds
// (SQLITE_FCNTL_FILE_POINTER, its xRead), into a new owner-only file. The live
// file is never opened with a descriptor of ours: closing one would drop every
// POSIX lock this process holds on it, the program's connections' included,
// and another program could then take the write-ahead log away under them.
bool copyThroughSqlite(sqlite3* from, const QString& target)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(from, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return false;
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return false;
    // Not opened with O_TRUNC: ext4 starts writing a file out as it is closed
    // when it was truncated to nothing (a replace-by-truncate guard). The
    // target is normally new and empty; one that is not is emptied first.
    const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0)
        return false;
    struct stat existing {};
    bool ok = ::fstat(out, &existing) == 0 && (existing.st_size == 0 || ::ftruncate(out, 0) == 0);
    std::vector<char> buffer(std::size_t(4) << 20);
    for (sqlite3_int64 offset = 0; ok && offset < size;) {
        const int amount = int(std::min<sqlite3_int64>(sqlite3_int64(buffer.size()), size - offset));
        ok = file->pMethods->xRead(file, buffer.data(), amount, offset) == SQLITE_OK;
        for (int written = 0; ok && written < amount;) {
            const ssize_t now = ::write(out, buffer.data() + written, std::size_t(amount - written));
            ok = now > 0;
            written += ok ? int(now) : 0;
        }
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
        copied = copyThroughSqlite(from, target);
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
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &from.handle, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        return from.error();
    QString error;
    if (copyQuietFile(from.handle, source, target, &error))
        return error;

    // The page copy: every page of one read snapshot, WAL included, while others write.
    sqlite3_busy_timeout(from.handle, 30000);
    SqliteHandle to;
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &to.handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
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
