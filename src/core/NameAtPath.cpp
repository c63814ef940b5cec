/*
 * Looks at a path with lstat and words what it finds for the user. nameAtPath sorts the result
 * into a kind, and the other functions work from that record: nameIsFree asks for its kind,
 * strangerAtName turns it into a phrase in the user's language. The record is a snapshot, so the
 * name may be taken or freed between the look and a later use of it.
 */
#include "core/NameAtPath.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Glt.h"
#include "platform/settings/AppPaths.h"

bool NameAtPath::ownFile() const {
    // Compares with the effective user id; the user's own link or folder gives false as well.
    return kind == Kind::File && owner == ::geteuid();
}

NameAtPath nameAtPath(const QString& path) {
    NameAtPath found;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (name.isEmpty() || ::lstat(name.constData(), &info) != 0) {
        // ENOENT from lstat alone means a free name. An empty path, which never reaches lstat, and
        // failures such as EACCES on a folder become Unknown, so they do not pass for free.
        if (name.isEmpty() || errno != ENOENT) {
            found.kind = NameAtPath::Kind::Unknown;
            found.error = name.isEmpty() ? ENOENT : errno;
        }
        return found;
    }
    found.owner = info.st_uid;
    if (S_ISREG(info.st_mode)) {
        found.kind = NameAtPath::Kind::File;
    } else if (S_ISDIR(info.st_mode)) {
        found.kind = NameAtPath::Kind::Folder;
    } else if (S_ISLNK(info.st_mode)) {
        found.kind = NameAtPath::Kind::Link;
        QByteArray target(4096, '\0');
        // readlink adds no closing null, so its return value sets the length; on failure the
        // target stays empty and the kind is still Link.
        const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (length > 0)
            found.linkTarget = QFile::decodeName(target.left(length));
    } else {
        found.kind = NameAtPath::Kind::Other;
    }
    return found;
}

bool nameIsFree(const QString& path) {
    return nameAtPath(path).kind == NameAtPath::Kind::Nothing;
}

QString strangerAtName(const NameAtPath& found) {
    using Kind = NameAtPath::Kind;
    if (found.kind == Kind::Nothing || found.ownFile())
        return {};
    const bool own = found.owner == ::geteuid();
    const QString who = AppPaths::userName(found.owner);
    const QString greekOf =
        own ? QString() : QString::fromUtf8(" του χρήστη «") + who + QString::fromUtf8("»");
    const QString englishOf =
        own ? QString() : QStringLiteral(" of the user \"") + who + QLatin1Char('"');
    switch (found.kind) {
    case Kind::Link:
        return GLT(
            {QString::fromUtf8("είναι σύνδεσμος (link)") + greekOf + QString::fromUtf8(" προς ") +
                 found.linkTarget,
             QStringLiteral("is a link") + englishOf + QStringLiteral(" to ") + found.linkTarget,
             QStringLiteral("bir bağlantıdır (link): ") + found.linkTarget});
    case Kind::Folder:
        return GLT({QString::fromUtf8("είναι φάκελος") + greekOf,
                    QStringLiteral("is a folder") + englishOf, QStringLiteral("bir klasördür")});
    case Kind::Other:
        return GLT({QString::fromUtf8("δεν είναι απλό αρχείο") + greekOf,
                    QStringLiteral("is no plain file") + englishOf,
                    QStringLiteral("düz dosya değildir")});
    case Kind::Unknown:
        // lstat filled in no owner here, so the text gives the error alone.
        return GLT({QString::fromUtf8("δεν εξετάστηκε: "),
                    QStringLiteral("could not be looked at: "), QStringLiteral("incelenemedi: ")}) +
               QString::fromLocal8Bit(std::strerror(found.error));
    case Kind::File:
    case Kind::Nothing:
        break;
    }
    // Only another user's plain file gets this far: the user's own returned at the top.
    return GLT(
        {QString::fromUtf8("ανήκει στον χρήστη «") + who + QString::fromUtf8("», όχι σε εσάς"),
         QStringLiteral("belongs to the user \"") + who + QStringLiteral("\", not to you"),
         QStringLiteral("\"") + who + QStringLiteral("\" kullanıcısına aittir, size değil")});
}
