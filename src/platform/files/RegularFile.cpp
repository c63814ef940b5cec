/*
 * Opens and reads files only after checking, on the open descriptor, that they are regular ones,
 * and turns a failure into texts for the user. open() does the check and hands the descriptor to
 * the caller's QFile; read() builds on it and adds a size bound. Both report through a Refusal and
 * an errno value, which refusalTexts() takes as they are.
 */
#include "platform/files/RegularFile.h"

#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile {

namespace {

// Returns false so that a failing path can report and return in one statement. Either pointer may
// be null. open() also calls it with None on success, to overwrite old values, and ignores the
// result.
bool refuse(Refusal why, int error, Refusal* refusal, int* errorNumber)
{
    if (refusal)
        *refusal = why;
    if (errorNumber)
        *errorNumber = error;
    return false;
}

} // namespace

bool open(QFile& file, Refusal* refusal, int* errorNumber)
{
    const QByteArray name = QFile::encodeName(file.fileName());
    int fd = -1;
    // O_NONBLOCK keeps the open from waiting for a FIFO's writer, and O_NOCTTY keeps a terminal
    // from becoming the process's controlling one. A signal during the open only causes another
    // try.
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return refuse(errno == ENOENT ? Refusal::Missing : Refusal::Unreadable, errno, refusal, errorNumber);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // Saved first, because close() may change errno.
        const int error = errno;
        ::close(fd);
        return refuse(Refusal::NotRegular, error, refusal, errorNumber);
    }
    // A regular file's reads never wait; the flag goes so the file reads as any other.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // From here the QFile owns the descriptor and closes it. When this open fails, ownership stays
    // here, so it is closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(Refusal::Unreadable, EIO, refusal, errorNumber);
    }
    refuse(Refusal::None, 0, refusal, errorNumber);
    return true;
}

Contents read(const QString& path, qint64 limit)
{
    Contents contents;
    QFile file(path);
    if (!open(file, &contents.refusal, &contents.errorNumber))
        return contents;
    // Refuses by the reported size first, so a file known to be too large is not read at all.
    if (file.size() > limit) {
        contents.refusal = Refusal::TooLarge;
        return contents;
    }
    // Read up to one byte past the bound: a file grown since its size was taken is refused too.
    contents.data = file.read(limit + 1);
    // With a limit of 10, up to 11 bytes are asked for: 10 received pass, 11 are refused. The data
    // is cleared on each failure, so a refused Contents carries no partial file.
    if (contents.data.size() > limit) {
        contents.data.clear();
        contents.refusal = Refusal::TooLarge;
    } else if (file.error() != QFileDevice::NoError) {
        contents.data.clear();
        contents.refusal = Refusal::Unreadable;
        contents.errorNumber = EIO;
    }
    return contents;
}

bool isRegular(const QString& path)
{
    struct stat info {};
    // stat() needs no descriptor and follows links. The answer holds only for this moment, unlike
    // the check in open().
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QStringList refusalTexts(const QString& path, Refusal refusal, int errorNumber)
{
    const QString file = QLatin1Char('"') + path + QLatin1Char('"');
    switch (refusal) {
    case Refusal::None:
        return {};
    case Refusal::Missing:
        return {QStringLiteral("Δεν υπάρχει το αρχείο ") + file,
                QStringLiteral("The file ") + file + QStringLiteral(" does not exist"),
                QStringLiteral("The file ") + file + QStringLiteral(" does not exist")};
    case Refusal::NotRegular:
        return {QStringLiteral("Το ") + file +
                    QStringLiteral(" δεν είναι κανονικό αρχείο (είναι φάκελος, FIFO, συσκευή ή socket) και δεν διαβάζεται"),
                file + QStringLiteral(" is not a regular file (a folder, a FIFO, a device or a socket) and is not read"),
                file + QStringLiteral(" is not a regular file (a folder, a FIFO, a device or a socket) and is not read")};
    case Refusal::TooLarge:
        return {QStringLiteral("Το αρχείο ") + file + QStringLiteral(" είναι μεγαλύτερο από όσο διαβάζεται"),
                QStringLiteral("The file ") + file + QStringLiteral(" is larger than can be read"),
                QStringLiteral("The file ") + file + QStringLiteral(" is larger than can be read")};
    // The one refusal whose text needs the system's reason, built below from errorNumber.
    case Refusal::Unreadable:
        break;
    }
    const QString reason = QString::fromLocal8Bit(std::strerror(errorNumber));
    return {QStringLiteral("Δεν διαβάζεται το αρχείο ") + file + QStringLiteral(": ") + reason,
            QStringLiteral("The file ") + file + QStringLiteral(" cannot be read: ") + reason,
            QStringLiteral("The file ") + file + QStringLiteral(" cannot be read: ") + reason};
}

} // namespace regularfile
