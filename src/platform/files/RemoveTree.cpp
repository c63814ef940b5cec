#include "platform/files/RemoveTree.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace filetree {

namespace {

// Deeper than any folder the program makes; a tree deeper than that (made to
// exhaust the descriptors or the stack) stays.
constexpr int kDeepest = 32;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Empties the open folder `fd` (closed here) of everything below it, when
// it is this user's.
bool emptyFolder(int fd, int depth)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(fd);
        return false;
    }
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return false;
    }
    // The names first: removing while reading may skip entries.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    const int at = ::dirfd(folder);
    bool ok = true;
    for (const std::string& name : names) {
        // A file or a link goes as it is; only a folder is refused here.
        if (::unlinkat(at, name.c_str(), 0) == 0 || errno == ENOENT)
            continue;
        if (errno != EISDIR && errno != EPERM) {
            ok = false;
            continue;
        }
        const int inner = depth < kDeepest ? ::openat(at, name.c_str(), kFolderFlags) : -1;
        if (inner < 0) {
            ok = false;
            continue;
        }
        ok = emptyFolder(inner, depth + 1) && ok;
        if (::unlinkat(at, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
            ok = false;
    }
    ::closedir(folder);
    return ok;
}

} // namespace

bool removeTree(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), kFolderFlags);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        // A link stands there: it goes as a link. A file stays.
        struct stat info {};
        return ::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode) && ::unlink(name.constData()) == 0;
    }
    // rmdir removes only an empty folder: whatever took the name meanwhile stays.
    return emptyFolder(fd, 0) && ::rmdir(name.constData()) == 0;
}

} // namespace filetree
