/*
 * Finds the embedded database's path in its data source, refuses names that others control, and
 * keeps the files readable by their owner alone. databaseNamesRefusal only looks and explains,
 * while makeDatabaseFilePrivate changes modes and can create an empty database. A new file is
 * prepared under a staging name and moved to its real name in a step that cannot overwrite
 * anything. The database and its three companions go through the same loop in both functions,
 * driven by one list of suffixes.
 */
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

#include "core/Glt.h"
#include "core/NameAtPath.h"
#include "sql/BackupFolder.h"
#include "sql/DataSourceSetup.h"
#include "sql/StagingFolder.h"

#ifndef RENAME_NOREPLACE
// The Linux flag that makes renameat2 fail with EEXIST instead of replacing the target, defined
// here for C library headers that lack it.
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

const QString kNewFilePrefix = QStringLiteral(".tolvarin-new-");
// The database's name and those of what SQLite keeps beside it.
const QString kCompanions[] = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                               QStringLiteral("-journal")};

// Reads errno, so it belongs right after the call that failed, before another one can change it.
// The result reads like "Permission denied: /data/tolvarin.db".
QString systemReason(const QString& path)
{
    return QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + path;
}

// An empty, owner-only file under the database's name, unless something took
// the name meanwhile (that is kept).
bool makeEmptyDatabase(const QString& databaseFile, QString* reason)
{
    // The staging folder lies in the database's own folder because rename and link work only
    // within one file system.
    StagingFolder staging(QFileInfo(databaseFile).absolutePath(), kNewFilePrefix);
    if (!staging.isValid()) {
        *reason = staging.errorString();
        return false;
    }
    const QByteArray staged = QFile::encodeName(staging.filePath(QStringLiteral("new.db")));
    // O_EXCL makes the open fail if the name already exists, and mode 0600 applies from the first
    // moment, so there is no time in which others could read the file. The descriptor is closed
    // while the file still has its staging name.
    const int fd = ::open(staged.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *reason = systemReason(QFile::decodeName(staged));
        return false;
    }
    ::close(fd);
    // A name that is already taken (EEXIST) counts as success, so true means that something stands
    // at the name, not that the new empty file was put there.
    const QByteArray target = QFile::encodeName(databaseFile);
    // One step that never replaces; a file system that cannot do it links.
    // What took the name meanwhile (a link, another user's file) is not
    // opened: SQLite's file layer here opens no link and no file of another
    // user's (SqliteOwnFiles.h).
    if (::renameat2(AT_FDCWD, staged.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0 ||
        errno == EEXIST)
        return true;
    // EINVAL comes from a file system without the no-replace flag, ENOSYS from a kernel without
    // the call. link also refuses an existing target, so the fallback keeps the same promise as
    // the rename.
    if ((errno == EINVAL || errno == ENOSYS) && (::link(staged.constData(), target.constData()) == 0 || errno == EEXIST))
        return true;
    *reason = systemReason(databaseFile);
    return false;
}

// Owner-only when it is the user's own file and others may read or write it
// (never through a link).
bool ownerOnly(const QString& path, QString* reason)
{
    // lstat describes a link itself rather than its target, which lets the test below leave links
    // alone. A missing file is fine, as the journals often do not exist.
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT;
    // True here means that there is nothing to change: not a regular file, another user's, or
    // already without rights for group and others. For 0644, 0644 & 077 is 044, so it goes on to
    // the chmod.
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) == 0)
        return true;
    // Keeps the owner's own bits and drops the rest: 0644 becomes 0600, and 0444 becomes 0400
    // rather than gaining write permission.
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
    // Tidies the path as text only, without resolving links: "/data//db/./a.db" becomes
    // "/data/db/a.db".
    return QDir::cleanPath(existing->database);
}

QString databaseNamesRefusal(const QString& databaseFile)
{
    // The folder is judged before the names in it: where others may write, a name found in order
    // now could be replaced a moment later.
    const QString folder = QFileInfo(databaseFile).absolutePath();
    if (const QString others = backupfolder::whoElseMayWrite(folder); !others.isEmpty())
        return GLT({QString::fromUtf8("Ο φάκελος της βάσης δεδομένων ") + folder +
                        QString::fromUtf8(" δεν χρησιμοποιείται: ") + others +
                        QString::fromUtf8(". Κάποιος άλλος θα μπορούσε να βάλει εκεί δικό του αρχείο ή σύνδεσμο "
                                          "(link) στη θέση της βάσης ή των αρχείων της (-wal, -shm), ή να τα "
                                          "σβήσει. Το πρόγραμμα δεν ξεκινά. Μεταφέρετε τη βάση σε φάκελο μόνο δικό "
                                          "σας, ή σε φάκελο της ομάδας του ιατρείου με το sticky bit (chmod 3770)."),
                    QStringLiteral("The database's folder ") + folder + QStringLiteral(" is not used: ") + others +
                        QStringLiteral(". Someone else could put a file or a link of theirs there in the place of the "
                                       "database or of its files (-wal, -shm), or delete them. The program does not "
                                       "start. Move the database into a folder of your own, or into a folder of the "
                                       "practice's group with the sticky bit (chmod 3770)."),
                    QStringLiteral("Veritabanı klasörü ") + folder + QStringLiteral(" kullanılmaz: ") + others});
    // The database itself, then what SQLite keeps beside it.
    for (const QString& suffix : kCompanions) {
        // The first suffix is empty, so the first round looks at the database itself. The first
        // name with a stranger ends the search, and the wording depends on whether it is the
        // database or a companion.
        const QString path = databaseFile + suffix;
        const QString stranger = strangerAtName(nameAtPath(path));
        if (stranger.isEmpty())
            continue;
        const bool database = suffix.isEmpty();
        return GLT({(database ? QString::fromUtf8("Το αρχείο της βάσης δεδομένων ")
                              : QString::fromUtf8("Το αρχείο ")) +
                        path + (database ? QString() : QString::fromUtf8(" δίπλα στη βάση δεδομένων")) +
                        QLatin1Char(' ') + stranger +
                        QString::fromUtf8(": το πρόγραμμα δεν ανοίγει τη βάση μέσα από σύνδεσμο (link) ούτε με "
                                          "αρχεία άλλου χρήστη, και δεν ξεκινά. ") +
                        (database ? QString::fromUtf8("Ορίστε στη σύνδεση ODBC ένα αρχείο βάσης δικό σας, όχι "
                                                      "σύνδεσμο.")
                                  : QString::fromUtf8("Ζητήστε από τον διαχειριστή να το διαγράψει.")),
                    (database ? QStringLiteral("The database file ") : QStringLiteral("The file ")) + path +
                        (database ? QString() : QStringLiteral(" beside the database")) + QLatin1Char(' ') +
                        stranger +
                        QStringLiteral(": the program opens the database neither through a link nor with another "
                                       "user's files, and does not start. ") +
                        (database ? QStringLiteral("Name a database file of your own in the ODBC data source, not a "
                                                   "link.")
                                  : QStringLiteral("Ask the administrator to delete it.")),
                    QStringLiteral("Dosya ") + path + QLatin1Char(' ') + stranger});
    }
    return {};
}

// Creation comes first, so the loop also covers a file that took the name meanwhile. `reason` may
// be null and is written only on failure.
bool makeDatabaseFilePrivate(const QString& databaseFile, bool makeWhenMissing, QString* reason)
{
    QString why;
    bool ok = true;
    if (makeWhenMissing && nameIsFree(databaseFile))
        ok = makeEmptyDatabase(databaseFile, &why);
    // ownerOnly stands to the left of && so that it runs for every name even after a failure: when
    // the chmod of -wal fails, -shm is still handled. A later failure that gives a reason replaces
    // the earlier one.
    for (const QString& suffix : kCompanions)
        ok = ownerOnly(databaseFile + suffix, &why) && ok;
    if (!ok && reason)
        *reason = why;
    return ok;
}
