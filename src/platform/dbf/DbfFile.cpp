/*
 * Wraps one POSIX descriptor, held in m_fd from open() to close() and set to -1 in between. Reads
 * and writes loop over pread and pwrite until the whole range has moved, so a caller sees a
 * complete transfer or a definite stop. The lock calls that change a lock go through setLock().
 */
#include "platform/dbf/DbfFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DbfFile::~DbfFile() {
    close();
}

bool DbfFile::open(const QString& path, bool writable, bool createExclusive) {
    // A descriptor still open is closed first, which also gives up its locks. If the new open
    // fails, the object stays closed.
    close();
    int flags = (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    if (createExclusive)
        flags |= O_CREAT | O_EXCL;
    const QByteArray native = QFile::encodeName(path);
    m_fd = ::open(native.constData(), flags, 0600);
    m_errno = m_fd < 0 ? errno : 0;
    return m_fd >= 0;
}

void DbfFile::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

qint64 DbfFile::size() const {
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    return st.st_size;
}

// An offset at or past the end gives the end itself, and so does a failed size(), whose -1 lies
// below any valid offset. Where lseek cannot report holes, the whole file counts as data.
qint64 DbfFile::dataEnd(qint64 offset) const {
    const qint64 end = size();
    if (offset >= end)
        return end;
    // Every access is positioned (pread/pwrite), so moving the file offset is harmless.
    const off_t hole = ::lseek(m_fd, off_t(offset), SEEK_HOLE);
    return hole < 0 ? end : qMin<qint64>(hole, end);
}

// One pread may deliver less than asked, so it repeats until the range is full or the file ends.
// Asking for 100 bytes at offset 950 of a 1000-byte file reads 50, then 0, and returns 50.
// Reaching the end sets m_errno to 0, which tells it apart from a failed read.
qint64 DbfFile::readUpTo(qint64 offset, char* data, qint64 length) {
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(m_fd, data + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_errno = n < 0 ? errno : 0;
            break;
        }
        done += n;
    }
    return done;
}

bool DbfFile::readAt(qint64 offset, char* data, qint64 length) {
    return readUpTo(offset, data, length) == length;
}

QByteArray DbfFile::readAt(qint64 offset, qint64 length) {
    QByteArray data(int(length), '\0');
    data.truncate(int(readUpTo(offset, data.data(), length)));
    return data;
}

bool DbfFile::writeAt(qint64 offset, const char* data, qint64 length) {
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pwrite(m_fd, data + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A zero-byte write means the disk is full as surely as ENOSPC does.
            m_errno = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

bool DbfFile::truncate(qint64 length) {
    if (::ftruncate(m_fd, off_t(length)) == 0)
        return true;
    m_errno = errno;
    return false;
}

bool DbfFile::sync() {
    return m_fd >= 0 && ::fdatasync(m_fd) == 0;
}

bool DbfFile::setLock(int command, qint64 start, qint64 length, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(length);
    fl.l_pid = 0; // required by the OFD commands
    int rc;
    // A signal can interrupt the waiting command, so EINTR means try again and not that the lock
    // was refused.
    do {
        rc = ::fcntl(m_fd, command, &fl);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        m_errno = errno;
    return rc == 0;
}

bool DbfFile::tryLock(qint64 start, qint64 length, Lock kind) {
    return setLock(F_OFD_SETLK, start, length, kind == Lock::Read ? F_RDLCK : F_WRLCK);
}

bool DbfFile::waitLock(qint64 start, qint64 length, Lock kind) {
    return setLock(F_OFD_SETLKW, start, length, kind == Lock::Read ? F_RDLCK : F_WRLCK);
}

bool DbfFile::unlock(qint64 start, qint64 length) {
    return setLock(F_OFD_SETLK, start, length, F_UNLCK);
}

bool DbfFile::isLockedElsewhere(qint64 start, qint64 length, Lock kind) const {
    struct flock fl {};
    fl.l_type = kind == Lock::Read ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(length);
    // The call overwrites fl with a conflicting lock, or sets only its type to F_UNLCK when the
    // range is free. Locks taken through this same open file do not conflict.
    if (::fcntl(m_fd, F_OFD_GETLK, &fl) != 0)
        return false;
    return fl.l_type != F_UNLCK;
}
