#include "platform/system/OwnImagePages.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace ownimage {

namespace {

struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::size_t rss = 0; // kB
    std::size_t anonymous = 0; // kB: private copies of its pages, in memory or swapped out
    bool own = false;
};

// The program's own read-only, private mappings from /proc/self/smaps, each
// with its resident and copied kilobytes. The program's file is known by its
// device and inode (the name may have changed since, e.g. by an update).
void forEachOwnMapping(const std::function<void(const Mapping&)>& take)
{
    struct stat image {};
    if (stat("/proc/self/exe", &image) != 0)
        return;
    std::FILE* smaps = std::fopen("/proc/self/smaps", "re");
    if (!smaps)
        return;
    char line[4096];
    Mapping current;
    bool open = false;
    while (std::fgets(line, sizeof line, smaps)) {
        std::uintptr_t start = 0, end = 0;
        char perms[5] = {};
        unsigned long long offset = 0, inode = 0;
        unsigned major = 0, minor = 0;
        if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %4s %llx %x:%x %llu", &start, &end, perms, &offset, &major,
                        &minor, &inode) == 7) {
            if (open && current.own)
                take(current);
            current = Mapping{start, end, 0, 0,
                              perms[1] == '-' && perms[3] == 'p' && inode == image.st_ino
                                  && makedev(major, minor) == image.st_dev};
            open = true;
        } else if (std::strncmp(line, "Rss:", 4) == 0) {
            current.rss = std::strtoull(line + 4, nullptr, 10);
        } else if (std::strncmp(line, "Anonymous:", 10) == 0) {
            current.anonymous += std::strtoull(line + 10, nullptr, 10);
        } else if (std::strncmp(line, "Swap:", 5) == 0) {
            current.anonymous += std::strtoull(line + 5, nullptr, 10);
        }
    }
    if (open && current.own)
        take(current);
    std::fclose(smaps);
}

} // namespace

Pages pages()
{
    Pages found;
    forEachOwnMapping([&](const Mapping& mapping) {
        if (mapping.anonymous)
            return;
        found.mapped += mapping.end - mapping.start;
        found.resident += mapping.rss * 1024;
    });
    return found;
}

bool releaseResidentPages()
{
    bool released = false;
    forEachOwnMapping([&](const Mapping& mapping) {
        // Unmapping a private copy would lose what was written into it: only a
        // read-only mapping without one is unmapped, and none can come later.
        if (mapping.anonymous || !mapping.rss)
            return;
        if (madvise(reinterpret_cast<void*>(mapping.start), mapping.end - mapping.start, MADV_DONTNEED) == 0)
            released = true;
    });
    return released;
}

} // namespace ownimage
