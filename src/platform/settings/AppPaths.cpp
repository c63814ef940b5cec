#include "platform/settings/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString fromEnvOr(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}
} // namespace

namespace AppPaths {

QString configDir()
{
    return fromEnvOr("TOLVARIN_CONFIG_HOME",
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString dataDir()
{
    return fromEnvOr("TOLVARIN_DATA_HOME",
                     QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/tolvarin"));
}

namespace {
// The session's runtime folder (XDG_RUNTIME_DIR) when it is the user's own:
// a folder, not a link, owned by the user and closed to everybody else. No
// other user can make a name there; empty when there is none such.
QString privateRuntimeDir()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return {};
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return {};
    return QDir::cleanPath(folder);
}
} // namespace

QString tempDir()
{
    if (const QString chosen = qEnvironmentVariable("TOLVARIN_TMPDIR"); !chosen.isEmpty())
        return chosen;
    if (const QString runtime = privateRuntimeDir(); !runtime.isEmpty())
        return runtime + QStringLiteral("/tolvarin");
    // Not the shared temporary folder, where any user may take a name first
    // and so keep the program from starting: the user's own cache folder,
    // where nobody else makes names. Its copies find one another there.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tolvarin");
}

QString settingsFile(const QString& applicationKey)
{
    return configDir() + QStringLiteral("/VeltoSW/") + applicationKey + QStringLiteral(".conf");
}

namespace {

// A folder where other users may make and rename names: a folder made there
// may be theirs, or a link of theirs. Without the sticky bit they may even
// rename a folder of ours and put theirs under its name.
struct SharedParent {
    bool shared = false;
    bool guarded = false; // the sticky bit: each name only for its owner
};

SharedParent sharedParentOf(const QString& path)
{
    struct stat parent {};
    SharedParent found;
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &parent) != 0)
        return found;
    found.shared = (parent.st_mode & S_IWOTH) != 0;
    found.guarded = (parent.st_mode & S_ISVTX) != 0;
    return found;
}

} // namespace

PrivateDir preparePrivateDir(const QString& path)
{
    QString folder = QDir::cleanPath(path);
    if (folder.isEmpty())
        return PrivateDir::NotMade;
    const QByteArray name = QFile::encodeName(folder);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno != ENOENT)
            return PrivateDir::NotMade;
        const QString parent = QFileInfo(folder).absolutePath();
        if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
            return PrivateDir::NotMade;
        // Another user's folder made meanwhile under the name is looked at below.
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return PrivateDir::NotMade;
        if (::lstat(name.constData(), &info) != 0)
            return PrivateDir::NotMade;
    }
    const SharedParent parent = sharedParentOf(folder);
    if (parent.shared && !parent.guarded)
        return PrivateDir::OpenToOthers;
    if (S_ISLNK(info.st_mode)) {
        if (parent.shared)
            return PrivateDir::Link;
        // The user's own link in the user's own folders leads where the user chose.
        if (::stat(name.constData(), &info) != 0)
            return PrivateDir::NotMade;
    }
    if (!S_ISDIR(info.st_mode))
        return PrivateDir::NotADirectory;
    if (info.st_uid != ::geteuid())
        return PrivateDir::OtherOwner;
    // Others may have put something into a folder they could write (a shared
    // one such as the system's temporary folder itself, or one in a shared place).
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (parent.shared || (info.st_mode & S_ISVTX) != 0))
        return PrivateDir::OpenToOthers;
    if ((info.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0)
        return PrivateDir::NotMade;
    return PrivateDir::Ready;
}

bool ensurePrivateDir(const QString& path)
{
    return preparePrivateDir(path) == PrivateDir::Ready;
}

void removeOwnDirIfEmpty(const QString& path)
{
    const QByteArray name = QFile::encodeName(QDir::cleanPath(path));
    struct stat info {};
    if (!path.isEmpty() && ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::geteuid())
        ::rmdir(name.constData()); // only when empty
}

QString userName(uint uid)
{
    const passwd* user = ::getpwuid(uid_t(uid));
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

FolderExposure exposureOf(const QString& folder)
{
    FolderExposure found;
    const QString resolved = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
    if (resolved.isEmpty())
        return found;
    // The folder itself, then each folder above it up to the root: whoever
    // may rename a folder above may put another folder in its place.
    for (QString path = resolved;; path = QFileInfo(path).path()) {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return found;
        const bool self = path == resolved;
        const bool sticky = (info.st_mode & S_ISVTX) != 0;
        found.folder = path;
        if (info.st_uid != ::geteuid() && info.st_uid != 0) {
            found.kind = FolderExposure::Kind::OtherOwner;
            found.who = userName(info.st_uid);
            return found;
        }
        // Even with the sticky bit, anybody may leave names of theirs in the
        // folder itself; above it the sticky bit keeps ours ours (/tmp).
        if ((info.st_mode & S_IWOTH) != 0 && (self || !sticky)) {
            found.kind = FolderExposure::Kind::WritableByAll;
            return found;
        }
        if ((info.st_mode & S_IWGRP) != 0 && !sticky) {
            const group* owners = ::getgrgid(info.st_gid);
            found.kind = FolderExposure::Kind::GroupWithoutSticky;
            found.who = owners ? QString::fromLocal8Bit(owners->gr_name) : QString::number(info.st_gid);
            return found;
        }
        if (path == QLatin1String("/"))
            break;
    }
    found.kind = FolderExposure::Kind::Sound;
    found.folder = resolved;
    return found;
}

bool preparePrivateFile(const QString& file)
{
    if (!ensurePrivateDir(QFileInfo(file).absolutePath()))
        return false;
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

} // namespace AppPaths
