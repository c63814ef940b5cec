/*
 * Wraps the Linux calls for swapping two paths, flushing a tree to disk and locking a program
 * file. The lock functions meet on one file: holdShared() takes flock's shared side and
 * ExclusiveLock its exclusive side, both without waiting, so whichever comes second fails at once.
 */
#include "platform/files/FolderSwap.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif

namespace folderswap {

bool exchange(const QString& first, const QString& second, QString* reason)
{
    const QByteArray a = QFile::encodeName(first);
    const QByteArray b = QFile::encodeName(second);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
        return true;
    // errno is read straight after the failed rename, before another system call can change it.
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

namespace {
bool syncPath(const QString& path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
} // namespace

bool syncTree(const QString& folder)
{
    bool ok = true;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Links are passed over because syncPath() opens with O_NOFOLLOW and would count each one
        // as a failure. syncPath() stands before "&& ok" so that one failure does not stop the
        // rest from being flushed.
        if (!info.isSymLink())
            ok = syncPath(info.filePath(), info.isDir()) && ok;
    }
    return syncPath(folder, true) && ok;
}

bool holdShared(const QString& programFile)
{
    // Deliberately never closed: the lock lasts as long as the process.
    const int fd = ::open(QFile::encodeName(programFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Fails too while an ExclusiveLock holds the file, not only when the file cannot be opened.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    return true;
}

ExclusiveLock::ExclusiveLock(const QString& file)
{
    m_fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        // With no file there is nothing to lock: m_fd stays -1 and the destructor closes nothing.
        m_taken = errno == ENOENT;
        return;
    }
    m_taken = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

ExclusiveLock::~ExclusiveLock()
{
    // Closing the descriptor releases the lock, as no other descriptor shares it here.
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace folderswap
