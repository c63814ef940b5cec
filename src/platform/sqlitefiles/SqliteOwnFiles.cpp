#include "platform/sqlitefiles/SqliteOwnFiles.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

sqlite3_vfs* g_sqliteLayer = nullptr; // SQLite's own default file layer
sqlite3_vfs g_guarded{};

// A file of ours: SQLite's own file behind it, at an aligned offset.
struct OwnFile {
    sqlite3_file file;    // its pMethods are this layer's
    const char* database; // a main database's name (its "-shm" is beside it), else null
    bool indexLookedAt;   // the "-shm" name was looked at before the first mapping
};
constexpr int kOwnFilePart = int((sizeof(OwnFile) + 15) / 16 * 16);

sqlite3_file* innerFile(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kOwnFilePart);
}

OwnFile* ownFileOf(sqlite3_file* file) {
    return reinterpret_cast<OwnFile*>(file);
}

enum class Standing { Nothing, Own, Strange };

// What stands at the name, not following a link: the user's own plain file,
// nothing, or something else (a link, a folder, another user's file).
// `anyOwner`: another user's plain file counts as one's own.
Standing standingAt(const char* path, bool anyOwner = false) {
    struct stat info {};
    if (::lstat(path, &info) != 0)
        return errno == ENOENT ? Standing::Nothing : Standing::Strange;
    if (!S_ISREG(info.st_mode))
        return Standing::Strange;
    return anyOwner || info.st_uid == ::geteuid() ? Standing::Own : Standing::Strange;
}

// Makes the file owner-only where nothing stands at its name, by an
// exclusive create that follows no link: a name another user took first
// is not taken over. A descriptor of a file just made holds no lock.
void makeOwnFile(const char* path) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

// The user's own file at the name, made when missing and `create`. False
// when something else stands there.
bool ownFileAt(const char* path, bool create, bool anyOwner) {
    if (create && standingAt(path) == Standing::Nothing)
        makeOwnFile(path);
    return standingAt(path, anyOwner) != Standing::Strange;
}

// ---- the file's methods: SQLite's own, once the file is known ----

int ownClose(sqlite3_file* file) {
    sqlite3_file* inner = innerFile(file);
    const int rc = inner->pMethods ? inner->pMethods->xClose(inner) : SQLITE_OK;
    file->pMethods = nullptr;
    return rc;
}
int ownRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return innerFile(f)->pMethods->xRead(innerFile(f), b, n, o);
}
int ownWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return innerFile(f)->pMethods->xWrite(innerFile(f), b, n, o);
}
int ownTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return innerFile(f)->pMethods->xTruncate(innerFile(f), size);
}
int ownSync(sqlite3_file* f, int flags) {
    return innerFile(f)->pMethods->xSync(innerFile(f), flags);
}
int ownFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return innerFile(f)->pMethods->xFileSize(innerFile(f), size);
}
int ownLock(sqlite3_file* f, int level) {
    return innerFile(f)->pMethods->xLock(innerFile(f), level);
}
int ownUnlock(sqlite3_file* f, int level) {
    return innerFile(f)->pMethods->xUnlock(innerFile(f), level);
}
int ownCheckReservedLock(sqlite3_file* f, int* out) {
    return innerFile(f)->pMethods->xCheckReservedLock(innerFile(f), out);
}
int ownFileControl(sqlite3_file* f, int op, void* arg) {
    return innerFile(f)->pMethods->xFileControl(innerFile(f), op, arg);
}
int ownSectorSize(sqlite3_file* f) {
    return innerFile(f)->pMethods->xSectorSize(innerFile(f));
}
int ownDeviceCharacteristics(sqlite3_file* f) {
    return innerFile(f)->pMethods->xDeviceCharacteristics(innerFile(f));
}

// The shared-memory index is opened by SQLite's own layer, beside the
// database: its name is made the user's own before the first mapping.
int ownShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** map) {
    const sqlite3_io_methods* methods = innerFile(f)->pMethods;
    if (methods->iVersion < 2 || !methods->xShmMap)
        return SQLITE_IOERR_SHMMAP;
    OwnFile* own = ownFileOf(f);
    if (own->indexLookedAt || !own->database)
        return methods->xShmMap(innerFile(f), region, size, extend, map);
    const std::string index = std::string(own->database) + "-shm";
    if (!ownFileAt(index.c_str(), true, false))
        return SQLITE_IOERR_SHMOPEN;
    const int rc = methods->xShmMap(innerFile(f), region, size, extend, map);
    if (rc == SQLITE_OK && standingAt(index.c_str()) == Standing::Strange)
        return SQLITE_IOERR_SHMOPEN; // SQLite unmaps it at the file's close
    own->indexLookedAt = rc == SQLITE_OK;
    return rc;
}
int ownShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return innerFile(f)->pMethods->xShmLock(innerFile(f), offset, n, flags);
}
void ownShmBarrier(sqlite3_file* f) {
    innerFile(f)->pMethods->xShmBarrier(innerFile(f));
}
int ownShmUnmap(sqlite3_file* f, int deleteFlag) {
    return innerFile(f)->pMethods->xShmUnmap(innerFile(f), deleteFlag);
}
int ownFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** p) {
    const sqlite3_io_methods* methods = innerFile(f)->pMethods;
    if (methods->iVersion < 3 || !methods->xFetch) {
        *p = nullptr;
        return SQLITE_OK;
    }
    return methods->xFetch(innerFile(f), offset, amount, p);
}
int ownUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    const sqlite3_io_methods* methods = innerFile(f)->pMethods;
    return methods->iVersion < 3 || !methods->xUnfetch ? SQLITE_OK
                                                       : methods->xUnfetch(innerFile(f), offset, p);
}

const sqlite3_io_methods g_ownFileMethods = {
    .iVersion = 3,
    .xClose = ownClose,
    .xRead = ownRead,
    .xWrite = ownWrite,
    .xTruncate = ownTruncate,
    .xSync = ownSync,
    .xFileSize = ownFileSize,
    .xLock = ownLock,
    .xUnlock = ownUnlock,
    .xCheckReservedLock = ownCheckReservedLock,
    .xFileControl = ownFileControl,
    .xSectorSize = ownSectorSize,
    .xDeviceCharacteristics = ownDeviceCharacteristics,
    .xShmMap = ownShmMap,
    .xShmLock = ownShmLock,
    .xShmBarrier = ownShmBarrier,
    .xShmUnmap = ownShmUnmap,
    .xFetch = ownFetch,
    .xUnfetch = ownUnfetch,
};

// ---- the file layer ----

constexpr int kOwnFileKinds =
    SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_SUPER_JOURNAL;

int guardedOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    OwnFile* own = ownFileOf(file);
    own->file.pMethods = nullptr;
    own->database = nullptr;
    own->indexLookedAt = false;
    innerFile(file)->pMethods = nullptr;
    // A database read only may be anyone's; what holds its changes is the user's own.
    const bool checked = name && (flags & kOwnFileKinds);
    const bool anyOwner = (flags & SQLITE_OPEN_MAIN_DB) && !(flags & SQLITE_OPEN_READWRITE);
    if (checked && !ownFileAt(name, flags & SQLITE_OPEN_CREATE, anyOwner))
        return SQLITE_CANTOPEN;
    int rc = g_sqliteLayer->xOpen(g_sqliteLayer, name, innerFile(file), flags, outFlags);
    if (rc == SQLITE_OK && checked && standingAt(name, anyOwner) == Standing::Strange)
        rc = SQLITE_CANTOPEN; // the name changed hands while SQLite opened it
    if (rc != SQLITE_OK) {
        if (innerFile(file)->pMethods)
            innerFile(file)->pMethods->xClose(innerFile(file));
        innerFile(file)->pMethods = nullptr;
        return rc;
    }
    if (flags & SQLITE_OPEN_MAIN_DB)
        own->database = name;
    own->file.pMethods = &g_ownFileMethods;
    return SQLITE_OK;
}

// SQLite resolves links on the way to a database; one at the database's own
// name is refused (a link among the folders above it is the user's setting).
int guardedFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    const int rc = g_sqliteLayer->xFullPathname(g_sqliteLayer, name, size, out);
    if (rc == SQLITE_OK_SYMLINK) {
        struct stat info {};
        if (::lstat(name, &info) == 0 && S_ISLNK(info.st_mode))
            return SQLITE_CANTOPEN_SYMLINK;
    }
    return rc;
}

int guardedDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_sqliteLayer->xDelete(g_sqliteLayer, name, syncDir);
}
int guardedAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_sqliteLayer->xAccess(g_sqliteLayer, name, flags, out);
}
void* guardedDlOpen(sqlite3_vfs*, const char* name) {
    return g_sqliteLayer->xDlOpen(g_sqliteLayer, name);
}
void guardedDlError(sqlite3_vfs*, int size, char* out) {
    g_sqliteLayer->xDlError(g_sqliteLayer, size, out);
}
void (*guardedDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_sqliteLayer->xDlSym(g_sqliteLayer, handle, symbol);
}
void guardedDlClose(sqlite3_vfs*, void* handle) {
    g_sqliteLayer->xDlClose(g_sqliteLayer, handle);
}
int guardedRandomness(sqlite3_vfs*, int size, char* out) {
    return g_sqliteLayer->xRandomness(g_sqliteLayer, size, out);
}
int guardedSleep(sqlite3_vfs*, int microseconds) {
    return g_sqliteLayer->xSleep(g_sqliteLayer, microseconds);
}
int guardedCurrentTime(sqlite3_vfs*, double* now) {
    return g_sqliteLayer->xCurrentTime(g_sqliteLayer, now);
}
int guardedGetLastError(sqlite3_vfs*, int size, char* out) {
    return g_sqliteLayer->xGetLastError ? g_sqliteLayer->xGetLastError(g_sqliteLayer, size, out)
                                        : 0;
}
int guardedCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return g_sqliteLayer->xCurrentTimeInt64(g_sqliteLayer, now);
}
int guardedSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return g_sqliteLayer->xSetSystemCall(g_sqliteLayer, name, call);
}
sqlite3_syscall_ptr guardedGetSystemCall(sqlite3_vfs*, const char* name) {
    return g_sqliteLayer->xGetSystemCall(g_sqliteLayer, name);
}
const char* guardedNextSystemCall(sqlite3_vfs*, const char* name) {
    return g_sqliteLayer->xNextSystemCall(g_sqliteLayer, name);
}

} // namespace

namespace sqliteownfiles {

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sqlite3_initialize() != SQLITE_OK)
            return;
        g_sqliteLayer = sqlite3_vfs_find(nullptr);
        if (!g_sqliteLayer)
            return;
        g_guarded.iVersion = g_sqliteLayer->iVersion < 3 ? g_sqliteLayer->iVersion : 3;
        g_guarded.szOsFile = kOwnFilePart + g_sqliteLayer->szOsFile;
        g_guarded.mxPathname = g_sqliteLayer->mxPathname;
        g_guarded.zName = "tolvarin-own-files";
        g_guarded.xOpen = guardedOpen;
        g_guarded.xDelete = guardedDelete;
        g_guarded.xAccess = guardedAccess;
        g_guarded.xFullPathname = guardedFullPathname;
        g_guarded.xDlOpen = guardedDlOpen;
        g_guarded.xDlError = guardedDlError;
        g_guarded.xDlSym = guardedDlSym;
        g_guarded.xDlClose = guardedDlClose;
        g_guarded.xRandomness = guardedRandomness;
        g_guarded.xSleep = guardedSleep;
        g_guarded.xCurrentTime = guardedCurrentTime;
        g_guarded.xGetLastError = guardedGetLastError;
        if (g_guarded.iVersion >= 2)
            g_guarded.xCurrentTimeInt64 = guardedCurrentTimeInt64;
        if (g_guarded.iVersion >= 3) {
            g_guarded.xSetSystemCall = guardedSetSystemCall;
            g_guarded.xGetSystemCall = guardedGetSystemCall;
            g_guarded.xNextSystemCall = guardedNextSystemCall;
        }
        sqlite3_vfs_register(&g_guarded, 1);
    });
}

} // namespace sqliteownfiles
