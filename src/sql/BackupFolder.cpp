/*
 * Finds and remembers the folder for backups, says who else could write into it, and picks out the
 * files there that are the user's own. The setting is read anew at each request, and a default
 * folder stands in when it is blank. The judgement of a folder is a text in the user's language,
 * where empty means no objection; the refusal wraps that text in a full sentence. Ownership of
 * files is measured against the effective user of the process.
 */
#include "sql/BackupFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Glt.h"
#include "core/RegistrySettings.h"
#include "platform/settings/AppPaths.h"

namespace backupfolder {

namespace {
// Used for reading and for writing alike: if the two differed, a remembered folder would not be
// found again.
const QString kValue = QStringLiteral("SQLBackupFolder");
} // namespace

QString defaultFolder()
{
    return AppPaths::dataDir() + QStringLiteral("/backups");
}

// Trimmed, so a value of blanks counts as no folder and current() falls back to the default.
QString stored()
{
    REGISTRYLOCALMACHINE registry;
    return registry.GETSTRING(applicationRegistryKeyPath(), kValue).trimmed();
}

// A stored folder is returned as it is, neither created nor checked; whether others may write
// there is a separate question for refusal(). Only the default is made here.
QString current()
{
    const QString folder = stored();
    if (!folder.isEmpty())
        return folder;
    const QString fallback = defaultFolder();
    // Its parent, the data folder, is owner-only as well.
    AppPaths::ensurePrivateDir(AppPaths::dataDir());
    // Only a missing folder is made; the permissions of an existing one are not touched here.
    if (!QDir(fallback).exists())
        AppPaths::ensurePrivateDir(fallback);
    return fallback;
}

void store(const QString& folder)
{
    VELTOSETSTRREGISTRYVALUE(kValue, folder.trimmed());
}

// Turns the exposure found by AppPaths into a piece of a sentence, without a capital or a full
// stop, because refusal() puts it after a colon and goes on with its own text.
QString whoElseMayWrite(const QString& folder)
{
    using Kind = AppPaths::FolderExposure::Kind;
    const AppPaths::FolderExposure exposure = AppPaths::exposureOf(folder);
    // A missing folder also gives the empty text, so an empty answer does not prove that the
    // folder exists.
    if (exposure.kind == Kind::Sound || exposure.kind == Kind::Missing)
        return {};
    // A user's name for another owner, a group's name in the last branch below; the branch for all
    // users does not need it.
    const QString who = exposure.who;
    // The folder itself, or the one above it that lets others in.
    const bool above = exposure.folder != QFileInfo(folder).canonicalFilePath();
    // The comparison uses the canonical path, with links resolved. If the folder is /a/b and the
    // exposed one is /a, the text names /a as the folder that holds it; if they are the same, it
    // says "into it".
    const QString greekWhere =
        above ? QString::fromUtf8("στον φάκελο ") + exposure.folder + QString::fromUtf8(", που τον περιέχει,")
              : QString::fromUtf8("σε αυτόν");
    const QString englishWhere =
        above ? QStringLiteral("into the folder ") + exposure.folder + QStringLiteral(" that holds it") : QStringLiteral("into it");
    // The last branch takes whatever kind is left and words it as a group without the sticky bit,
    // so a new kind needs a branch of its own before it.
    QString why;
    if (exposure.kind == Kind::OtherOwner)
        why = GLT({(above ? QString::fromUtf8("ο φάκελος ") + exposure.folder +
                                QString::fromUtf8(", που τον περιέχει, ανήκει στον χρήστη «")
                          : QString::fromUtf8("ανήκει στον χρήστη «")) +
                       who + QString::fromUtf8("», που μπορεί να αλλάξει σε αυτόν ό,τι θέλει"),
                   (above ? QStringLiteral("the folder ") + exposure.folder + QStringLiteral(" that holds it belongs")
                          : QStringLiteral("it belongs")) +
                       QStringLiteral(" to the user \"") + who + QStringLiteral("\", who may change anything in it"),
                   QStringLiteral("sahibi \"") + who + QStringLiteral("\"")});
    else if (exposure.kind == Kind::WritableByAll)
        why = GLT({QString::fromUtf8("μπορούν να γράψουν ") + greekWhere + QString::fromUtf8(" όλοι οι χρήστες του υπολογιστή"),
                   QStringLiteral("every user of the computer may write ") + englishWhere,
                   QStringLiteral("herkes yazabilir: ") + exposure.folder});
    else
        why = GLT({QString::fromUtf8("μπορούν να γράψουν ") + greekWhere + QString::fromUtf8(" τα μέλη της ομάδας «") +
                       who + QString::fromUtf8("» χωρίς το sticky bit, που κρατά κάθε αρχείο στον κάτοχό του"),
                   QStringLiteral("the members of the group \"") + who + QStringLiteral("\" may write ") +
                       englishWhere + QStringLiteral(" without the sticky bit, which keeps each file to its owner"),
                   QStringLiteral("\"") + who + QStringLiteral("\" grubu yazabilir (sticky bit yok): ") + exposure.folder});
    return why;
}

QString refusal(const QString& folder)
{
    const QString why = whoElseMayWrite(folder);
    if (why.isEmpty())
        return {};
    // In 1770 the leading 1 is the sticky bit; 770 gives the owner and the group full access and
    // the others none.
    return GLT({QString::fromUtf8("Ο φάκελος των backup ") + folder + QString::fromUtf8(" δεν χρησιμοποιείται: ") +
                    why +
                    QString::fromUtf8(". Κάποιος άλλος θα μπορούσε να αφήσει εκεί δικό του backup ή σύνδεσμο "
                                      "(link), ή να σβήσει τα δικά σας. Επιλέξτε φάκελο μόνο δικό σας, ή φάκελο "
                                      "της ομάδας του ιατρείου με το sticky bit (chmod 1770)."),
                QStringLiteral("The backup folder ") + folder + QStringLiteral(" is not used: ") + why +
                    QStringLiteral(". Someone else could leave a backup or a link of theirs there, or delete "
                                   "yours. Choose a folder of your own, or a folder of the practice's group with "
                                   "the sticky bit (chmod 1770)."),
                QStringLiteral("Yedek klasörü ") + folder + QStringLiteral(" kullanılmaz: ") + why +
                    QStringLiteral(". Yalnızca size ait bir klasör seçin.")});
}

// The link itself is judged first and what it leads to only when the link is the user's own, so
// another user's link is named even if it leads to a file of the user. Empty also when the file,
// or the target of an own link, cannot be looked up.
QString otherOwner(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return {};
    // The second lookup follows the link and overwrites `info`, so the comparison below is then
    // about the target: an own link to a file of user 1001 gives the name of user 1001.
    if (info.st_uid == ::geteuid() && S_ISLNK(info.st_mode) && ::stat(name.constData(), &info) != 0)
        return {};
    return info.st_uid == ::geteuid() ? QString() : AppPaths::userName(info.st_uid);
}

QFileInfoList ownBackups(const QString& folder)
{
    QFileInfoList own;
    // Links are left out by the filter, and the time order puts the newest first. A missing folder
    // gives an empty list.
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("*.Zip"), QStringLiteral("*.zip"), QStringLiteral("*.Bak"), QStringLiteral("*.bak")},
        QDir::Files | QDir::NoSymLinks, QDir::Time);
    // Keeps the order of the listing; files of other users are passed over without a message.
    for (const QFileInfo& file : files)
        if (file.ownerId() == ::geteuid())
            own << file;
    return own;
}

} // namespace backupfolder
