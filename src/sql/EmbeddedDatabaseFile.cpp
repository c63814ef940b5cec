#include "sql/EmbeddedDatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sql/DataSourceSetup.h"
#include "sql/StagingFolder.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

const QString kNewFilePrefix = QStringLiteral(".tolvarin-new-");

QString systemReason(const QString& path)
{
    return QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + path;
}

// An empty, owner-only file under the database's name, unless a file took
// the name meanwhile (that one is kept).
bool makeEmptyDatabase(const QString& databaseFile, QString* reason)
{
    StagingFolder staging(QFileInfo(databaseFile).absolutePath(), kNewFilePrefix);
    if (!staging.isValid()) {
        *reason = staging.errorString();
        return false;
    }
    const QByteArray staged = QFile::encodeName(staging.filePath(QStringLiteral("new.db")));
    const int fd = ::open(staged.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *reason = systemReason(QFile::decodeName(staged));
        return false;
    }
    ::close(fd);
    const QByteArray target = QFile::encodeName(databaseFile);
    // One step that never replaces; a file system that cannot do it links.
    if (::renameat2(AT_FDCWD, staged.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0 ||
        errno == EEXIST)
        return true;
    if ((errno == EINVAL || errno == ENOSYS) && (::link(staged.constData(), target.constData()) == 0 || errno == EEXIST))
        return true;
    *reason = systemReason(databaseFile);
    return false;
}

// Owner-only when it is the user's own file and others may read or write it.
bool ownerOnly(const QString& path, QString* reason)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) == 0)
        return true;
    if (::chmod(name.constData(), info.st_mode & 0700) == 0)
        return true;
    *reason = systemReason(path);
    return false;
}

} // namespace

QString embeddedDatabaseFile(const QString& dataSource)
{
    const auto existing = DataSourceSetup::readDataSource(dataSource);
    if (!existing || existing->server || !QDir::isAbsolutePath(existing->database))
        return {};
    return QDir::cleanPath(existing->database);
}

bool makeDatabaseFilePrivate(const QString& databaseFile, bool makeWhenMissing, QString* reason)
{
    QString why;
    bool ok = true;
    if (makeWhenMissing && !QFileInfo::exists(databaseFile))
        ok = makeEmptyDatabase(databaseFile, &why);
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        ok = ownerOnly(databaseFile + suffix, &why) && ok;
    if (!ok && reason)
        *reason = why;
    return ok;
}
