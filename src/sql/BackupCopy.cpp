/*
 * Copies a backup into a newly made staging file through one open descriptor and reports size,
 * date and owner only when the copy is whole. The source is checked by name, opened and checked
 * again by descriptor; then come the room on the disk, the exclusive creation of the target, the
 * copy in chunks and a last comparison with the state at opening. Refusals return false with a
 * text in `reason`. Once the target exists they also remove it, so a half copy is not left behind.
 */
#include "sql/BackupCopy.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

#include "core/Glt.h"
#include "sql/StagingFolder.h"

namespace {

// 8 MiB. It is the step between two progress calls and the upper bound of the fallback buffer: a
// file of 20 MiB goes in steps of 8, 8 and 4 MiB.
constexpr qint64 kCopyChunk = qint64(8) << 20;

QString copyText(const char* greek, const char* english, const char* turkish) {
    return GLT({QString::fromUtf8(greek), QString::fromUtf8(english), QString::fromUtf8(turkish)});
}

// Lets a caller set the reason and return false in one expression. `reason` is written
// unconditionally, so it must not be null.
bool refusedWith(QString* reason, const QString& why) {
    *reason = why;
    return false;
}

// Called only for a mode that is not a regular file. The text lands in the middle of a sentence,
// after "is not a file but", hence the article and the lower case.
QString fileKindText(mode_t mode) {
    if (S_ISDIR(mode))
        return copyText("φάκελος", "a folder", "bir klasör");
    if (S_ISFIFO(mode))
        return copyText("σωλήνας (FIFO)", "a pipe (FIFO)", "bir boru (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return copyText("συσκευή", "a device", "bir aygıt");
    if (S_ISSOCK(mode))
        return copyText("υποδοχή (socket)", "a socket", "bir soket");
    return copyText("όχι κανονικό αρχείο", "not a plain file", "düz bir dosya değil");
}

// Device and inode tell a replaced file, size and modification time a written one. The change time
// is compared too, because a program can set the modification time back but not that one. The
// access time stays out, since reading the source may move it.
bool sameFileState(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// `amount` bytes from `in` at `offset` to `out` at the same offset: in the
// kernel where it can, else read and written. False with errno (0: the file
// ended first).
bool copyRange(int in, int out, qint64 offset, qint64 amount, std::vector<char>* buffer) {
    // The kernel call advances both offsets itself, so the fallback below goes on where it
    // stopped: with 3 of 8 MiB copied, it starts 3 MiB further with 5 MiB left.
    loff_t from = offset, to = offset;
    while (amount > 0) {
        const ssize_t now = ::copy_file_range(in, &from, out, &to, std::size_t(amount), 0);
        if (now > 0) {
            amount -= now;
            continue;
        }
        // Nothing copied while bytes are still due means the source ended. errno is cleared, since
        // the caller tells this case from a real failure by the 0.
        if (now == 0) {
            errno = 0;
            return false;
        }
        // These four say that the kernel cannot copy between these two files, which plain reads
        // and writes still can. Another error, such as a full disk, would meet the fallback too
        // and is returned at once.
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return false;
        break;
    }
    // Allocated only for what the kernel left over. The caller passes the same vector for each
    // chunk, so its memory is reused.
    buffer->resize(std::size_t(std::min(amount, kCopyChunk)));
    while (amount > 0) {
        const ssize_t got =
            ::pread(in, buffer->data(),
                    std::size_t(std::min<qint64>(amount, qint64(buffer->size()))), from);
        if (got <= 0) {
            if (got == 0)
                errno = 0;
            return false;
        }
        // A write may take fewer bytes than it was given: of 100 read, 60 may go first, and the
        // next turn writes the 40 from position 60 on.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(out, buffer->data() + done, std::size_t(got - done), to);
            if (put <= 0)
                return false;
            done += put;
            to += put;
        }
        from += got;
        amount -= got;
    }
    return true;
}

// Owns one descriptor and closes it on every way out of the scope. It cannot be copied, since two
// owners would close the same number twice; -1, a failed open, is allowed and is not closed.
class OpenedFile {
public:
    explicit OpenedFile(int fd) : m_fd(fd) {}
    ~OpenedFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int get() const { return m_fd; }
    // For a file that was written: reports the error of closing, which the destructor drops. The
    // member is cleared first, so the destructor does not close the number a second time.
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

} // namespace

bool copyBackupFile(const QString& file, const QString& staged, BackupSource* source,
                    QString* reason, const std::function<void(qint64, qint64)>& progress) {
    const QByteArray path = QFile::encodeName(file);
    const auto unopened = [&] {
        return refusedWith(reason, copyText("Το backup δεν ανοίγει: ",
                                            "The backup cannot be opened: ", "Yedek açılamıyor: ") +
                                       QString::fromLocal8Bit(std::strerror(errno)));
    };
    const auto notAFile = [&](mode_t mode) {
        return refusedWith(reason,
                           copyText("Το backup δεν είναι αρχείο αλλά ",
                                    "The backup is not a file but ", "Yedek bir dosya değil: ") +
                               fileKindText(mode) + QStringLiteral(": ") + file);
    };
    // What the name leads to is looked at before it is opened: opening a
    // device can do something of its own, a FIFO would wait for a writer.
    struct stat named {};
    if (::stat(path.constData(), &named) != 0)
        return unopened();
    if (!S_ISREG(named.st_mode))
        return notAFile(named.st_mode);
    // Without waiting (a FIFO put in its place since), then held to what the
    // descriptor itself is.
    const OpenedFile in(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // Taken before the first byte is read, this state is what the comparison after the copy and
    // the reported date and owner go back to.
    struct stat opened {};
    if (in.get() < 0 || ::fstat(in.get(), &opened) != 0)
        return unopened();
    if (!S_ISREG(opened.st_mode))
        return notAFile(opened.st_mode);
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);
    // The size is fixed here and exactly this many bytes are copied, whatever the file becomes
    // meanwhile.
    const qint64 size = qint64(opened.st_size);

    const QByteArray target = QFile::encodeName(staged);
    struct statvfs disk {};
    // An early refusal only: when the room cannot be asked for, the copy goes on and the writes
    // themselves tell. Blocks free to ordinary users times the block size give the bytes: 256000
    // blocks of 4096 are 1000 MB, so a backup of 1200 MB is refused.
    if (::statvfs(QFile::encodeName(QFileInfo(staged).absolutePath()).constData(), &disk) == 0 &&
        qint64(disk.f_bavail) * qint64(disk.f_frsize) < size)
        return refusedWith(
            reason,
            copyText("Δεν υπάρχει αρκετός χώρος στον δίσκο για να ανοίξει το backup (%1 MB, "
                     "ελεύθερα %2 MB): ",
                     "There is not enough room on the disk to open the backup (%1 MB, %2 MB "
                     "free): ",
                     "Yedeği açmak için diskte yeterli yer yok (%1 MB, boş %2 MB): ")
                    .arg(size >> 20)
                    .arg((qint64(disk.f_bavail) * qint64(disk.f_frsize)) >> 20) +
                QFileInfo(staged).absolutePath());
    // A new file of its own: nothing of that name is followed or reused.
    OpenedFile out(
        ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // Refused without removing anything: a name that already existed was not made by this call.
    if (out.get() < 0)
        return refusedWith(reason, diskWriteFailure(errno, staged));
    const auto failed = [&](const QString& why) {
        ::unlink(target.constData());
        return refusedWith(reason, why);
    };
    // Reserves the whole size, so that a full disk shows before the long copy. File systems that
    // cannot reserve go on without it, and an empty file is skipped because a length of zero is
    // not accepted.
    if (size > 0 && ::fallocate(out.get(), 0, 0, off_t(size)) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EINVAL)
        return failed(diskWriteFailure(errno, staged));
    const QString changed =
        copyText(
            "Το backup άλλαξε όσο αντιγραφόταν (το γράφει ή το αντικατέστησε άλλο πρόγραμμα ή "
            "χρήστης): δεν "
            "επαναφέρεται και η βάση έμεινε όπως ήταν. Δοκιμάστε ξανά όταν τελειώσει ό,τι το "
            "γράφει: ",
            "The backup changed while it was copied (another program or user writes or replaced "
            "it): it is not "
            "restored and the database is as it was. Try again once whatever writes it is done: ",
            "Yedek kopyalanırken değişti: geri yüklenmez, veritabanı olduğu gibi kaldı: ") +
        file;
    std::vector<char> buffer;
    for (qint64 offset = 0; offset < size;) {
        const qint64 amount = std::min(kCopyChunk, size - offset);
        // errno 0 is copyRange's sign that the source ended before its size at opening, so it
        // shrank and is reported as changed.
        if (!copyRange(in.get(), out.get(), offset, amount, &buffer))
            return failed(errno == 0 ? changed : diskWriteFailure(errno, staged));
        // Handed to the disk as it is copied: the restore syncs the file
        // before it takes the database's place, after the inspection, and
        // finds it written meanwhile (a failure is seen by that sync).
        ::sync_file_range(out.get(), offset, amount, SYNC_FILE_RANGE_WRITE);
        offset += amount;
        if (progress)
            progress(offset, size);
    }
    // Nothing beyond the size it had, the same file in the same state, and
    // still the file the name leads to.
    char beyond = 0;
    struct stat after {
    }, nowNamed{};
    // The read at the old end must give 0 bytes; one byte means the file grew. The name is asked
    // again because a link pointed elsewhere leaves the opened file untouched and shows only here.
    if (::pread(in.get(), &beyond, 1, off_t(size)) != 0 || ::fstat(in.get(), &after) != 0 ||
        !sameFileState(opened, after) || ::stat(path.constData(), &nowNamed) != 0 ||
        nowNamed.st_dev != opened.st_dev || nowNamed.st_ino != opened.st_ino)
        return failed(changed);
    // Closed by hand before success is reported, since some file systems give a write error only
    // now.
    if (!out.close())
        return failed(diskWriteFailure(errno, staged));
    // Filled only on success. The date is in milliseconds: 5 s and 250000000 ns become 5250.
    source->bytes = size;
    source->modified = QDateTime::fromMSecsSinceEpoch(qint64(opened.st_mtim.tv_sec) * 1000 +
                                                      opened.st_mtim.tv_nsec / 1000000);
    source->owner = opened.st_uid;
    return true;
}
