// Replacing a whole folder at once, and telling whether a program file is in
// use. exchange() swaps two folders in one rename (renameat2 with
// RENAME_EXCHANGE): whatever happens to the process, each path holds one of
// the two folders whole, never a mix and never nothing. syncTree() writes a
// folder's files to the disk first, so the swap also survives a power cut.
//
// Programs hold a shared lock (flock) on their own program file while they
// run; takeExclusive() of that file fails while any program of this computer
// still runs from it.
#pragma once

#include <QString>

namespace folderswap {

// Swaps the two paths (both must exist, on one file system). False with the
// system's reason when the file system cannot do it; nothing changed then.
bool exchange(const QString& first, const QString& second, QString* reason);
// Flushes every file and folder below (and including) `folder` to the disk.
bool syncTree(const QString& folder);

// Keeps a shared lock on the file for the life of the process (the running
// program's own file). False when the file cannot be opened.
bool holdShared(const QString& programFile);

// An exclusive lock on a file, taken without waiting; released with the object.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const QString& file);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
    // True when the lock is held (or the file does not exist: nobody runs it).
    bool taken() const { return m_taken; }

private:
    int m_fd = -1;
    bool m_taken = false;
};

} // namespace folderswap
