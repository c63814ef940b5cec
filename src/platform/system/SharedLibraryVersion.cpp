/*
 * Looks for a library among the objects loaded in the process, follows its symbolic links to the
 * real file and takes the version from what follows ".so." in that file's name. Without a match or
 * a numeric first part, the numbers keep their earlier values.
 */
#include "platform/system/SharedLibraryVersion.h"

#include <QFileInfo>
#include <QStringList>
#include <link.h>

namespace {

// The real file of the loaded object whose name is "<name>.so..." or "lib<name>.so...".
QString loadedFile(const QString& name) {
    struct Search {
        QString wanted;
        QString found;
    } search{name.toLower(), {}};
    if (search.wanted.endsWith(QLatin1String(".dll")))
        return {};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            // The main program is listed with an empty name and is passed over.
            if (!info->dlpi_name || !*info->dlpi_name)
                return 0;
            const QString path = QString::fromLocal8Bit(info->dlpi_name);
            const QString file = QFileInfo(path).fileName().toLower();
            const qsizetype so = file.indexOf(QLatin1String(".so"));
            if (so <= 0)
                return 0;
            const QString stem = file.left(so);
            // A wanted "libcurl.so.4" is cut to "libcurl" here; plain "curl" matches through the
            // "lib" prefix below.
            const QString wanted = s->wanted.section(QLatin1String(".so"), 0, 0);
            if (stem == wanted || stem == QLatin1String("lib") + wanted) {
                s->found = QFileInfo(path).canonicalFilePath();
                // A non-zero return ends the walk, so the first match wins.
                return 1;
            }
            return 0;
        },
        &search);
    return search.found;
}

} // namespace

WINDLLVERSION::WINDLLVERSION(const QString& name) {
    setDLL(name);
}

QString WINDLLVERSION::setDLL(const QString& name) {
    CDLLNAME = name;
    if (name.trimmed().isEmpty())
        return name;
    const QString file = QFileInfo(loadedFile(name.trimmed())).fileName();
    const qsizetype so = file.indexOf(QLatin1String(".so."));
    if (so < 0)
        return name;
    const QStringList parts = file.mid(so + 4).split(QLatin1Char('.'));
    bool ok = false;
    // For "libcurl.so.4.8.0" the parts are 4, 8 and 0. Only the first must be a number; a missing
    // later one gives 0.
    const quint32 major = parts.value(0).toUInt(&ok);
    if (!ok)
        return name;
    MAJORVERSION = major;
    MINORVERSION = parts.value(1).toUInt();
    BUILD = parts.value(2).toUInt();
    PLATFORMID = 0;
    return name;
}
