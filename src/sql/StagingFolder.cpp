#include "sql/StagingFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Glt.h"
#include "core/NameAtPath.h"
#include "platform/files/RemoveTree.h"
#include "sql/BackupFolder.h"

const QString StagingFolder::kBackupPrefix = QStringLiteral(".tolvarin-backup-");
const QString StagingFolder::kRestorePrefix = QStringLiteral(".tolvarin-restore-");

namespace {

std::function<bool(const QString&)>& diskSync()
{
    static std::function<bool(const QString&)> sync;
    return sync;
}

} // namespace

void setDiskSync(std::function<bool(const QString&)> sync)
{
    diskSync() = std::move(sync);
}

bool syncToDisk(const QString& path)
{
    errno = 0;
    if (diskSync())
        return diskSync()(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // EINVAL: a file system that cannot sync such a file (some do not sync
    // folders); there is nothing more to wait for.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int failure = errno;
    ::close(fd);
    errno = failure;
    return ok;
}

QString diskWriteFailure(int osError, const QString& file)
{
    const QString named = file.isEmpty() ? QString() : QStringLiteral(": ") + file;
    switch (osError) {
    case ENOSPC:
    case EDQUOT:
        return GLT({QString::fromUtf8("Δεν υπάρχει αρκετός χώρος στον δίσκο"),
                    QStringLiteral("There is not enough room on the disk"),
                    QStringLiteral("Diskte yeterli yer yok")}) +
               named;
    case EFBIG:
        return GLT({QString::fromUtf8("Το αρχείο είναι πολύ μεγάλο για αυτόν τον δίσκο"),
                    QStringLiteral("The file is too large for this disk"),
                    QStringLiteral("Dosya bu disk için çok büyük")}) +
               named;
    case EROFS:
        return GLT({QString::fromUtf8("Ο δίσκος δέχεται μόνο ανάγνωση"), QStringLiteral("The disk is read-only"),
                    QStringLiteral("Disk salt okunur")}) +
               named;
    case EACCES:
    case EPERM:
        return GLT({QString::fromUtf8("Δεν έχετε δικαίωμα εγγραφής"), QStringLiteral("You may not write there"),
                    QStringLiteral("Yazma izniniz yok")}) +
               named;
    default:
        return GLT({QString::fromUtf8("Ο δίσκος δεν έγραψε το αρχείο"), QStringLiteral("The disk did not write the file"),
                    QStringLiteral("Disk dosyayı yazamadı")}) +
               named + (osError ? QStringLiteral(" (") + QString::fromLocal8Bit(strerror(osError)) + QLatin1Char(')')
                                : QString());
    }
}

QStringList StagingFolder::abandoned(const QString& folder, const QString& prefix)
{
    QStringList gone;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        // Compared here, as a QDir name filter would (without case), without its regular expression.
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // Only a folder of this user's is a staging folder of the program's:
        // a link of that name, or another user's folder, is left alone.
        struct stat info {};
        if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        const qint64 pid = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong();
        const bool running = pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
        if (!running)
            gone << dir.filePath(name);
    }
    return gone;
}

StagingFolder::StagingFolder(const QString& folder, const QString& prefix)
{
    // A backup is never written where others could take it away, replace it
    // or leave theirs in its place.
    if (prefix == kBackupPrefix) {
        m_error = backupfolder::refusal(folder);
        if (!m_error.isEmpty())
            return;
    }
    for (const QString& old : abandoned(folder, prefix))
        filetree::removeTree(old);
    QByteArray name = QFile::encodeName(QDir(folder).filePath(
        prefix + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX")));
    if (::mkdtemp(name.data()))
        m_path = QFile::decodeName(name);
    else
        m_error = QString::fromLocal8Bit(strerror(errno)) + QStringLiteral(": ") + folder;
}

StagingFolder::~StagingFolder()
{
    if (!m_path.isEmpty())
        filetree::removeTree(m_path);
}

QString StagingFolder::filePath(const QString& name) const
{
    return QDir(m_path).filePath(name);
}

bool StagingFolder::publish(const QString& name, const QString& finalPath, QString* error)
{
    const QString staged = filePath(name);
    QFile::setPermissions(staged, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The file is on the disk before it takes its name, and its name is on
    // the disk (the folder synced) before the caller calls it done: a power
    // cut, or a USB stick pulled after the success message, leaves the whole
    // file, never a name over missing data.
    if (!syncToDisk(staged)) {
        *error = diskWriteFailure(errno, finalPath);
        return false;
    }
    if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(finalPath).constData()) != 0) {
        const int failure = errno;
        // What holds the name says why (another user's link in a folder with
        // the sticky bit cannot be replaced) better than the system's words.
        const QString stranger = strangerAtName(nameAtPath(finalPath));
        *error = stranger.isEmpty()
                     ? QString::fromLocal8Bit(strerror(failure)) + QStringLiteral(": ") + finalPath
                     : GLT({QString::fromUtf8("Το αρχείο "), QStringLiteral("The file "), QStringLiteral("Dosya ")}) +
                           finalPath + QLatin1Char(' ') + stranger + QStringLiteral(" (") +
                           QString::fromLocal8Bit(strerror(failure)) + QLatin1Char(')');
        return false;
    }
    if (!syncToDisk(QFileInfo(finalPath).absolutePath())) {
        // The name is not surely on the disk: the file does not keep it.
        *error = diskWriteFailure(errno, QFileInfo(finalPath).absolutePath());
        ::unlink(QFile::encodeName(finalPath).constData());
        return false;
    }
    return true;
}
