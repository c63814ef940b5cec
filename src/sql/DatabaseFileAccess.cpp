/*
 * Finds out, by asking the kernel, whether the program's effective user can open and write an
 * embedded SQLite database, and turns the first obstacle into a translated message.
 * databaseFileRefusal is the full check: a blocked path first, then what stands at the database's
 * names, then access rights. databaseAccessRefusal does the last part, working from the folder to
 * the file and then to its journals. Both hand back finished text from refusal, and an empty
 * string means no objection. The answer describes the moment of the call, as nothing is kept
 * between calls.
 */
#include "sql/DatabaseFileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/NameAtPath.h"
#include "sql/EmbeddedDatabaseFile.h"

namespace {

// Denied covers a path that cannot be reached or a file that cannot be read, ReadOnly one that
// lacks write permission, and Missing a folder that cannot be found or is no directory.
enum class Cause { Denied, ReadOnly, Missing };

// The account's name, else its number.
QString accountName(uid_t uid)
{
    // getpwuid returns storage that a later call may overwrite, so the name is copied into a
    // QString at once. An account without an entry, say 1005, is shown as "1005".
    const passwd* account = ::getpwuid(uid);
    return account ? QString::fromLocal8Bit(account->pw_name) : QString::number(uid);
}

// False for every failure, a missing file included, so callers first establish that the path
// exists. Links are followed, so the answer is about the target.
bool allowed(const QString& path, int mode)
{
    // As the program's effective user: what the kernel checks at the open.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

// The owner of what the path names (or of its folder, when it cannot be seen).
QString ownerOf(const QString& path)
{
    // The folder is looked at only when the path itself cannot be seen. If both fail the result is
    // empty, and refusal then names no owner.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 &&
        ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &info) != 0)
        return {};
    return accountName(info.st_uid);
}

// Builds the whole message: what is wrong, whose it is when that helps, and what to do. `path` is
// the item at fault, which may be a journal or the folder, and `folder` picks the wording to
// match.
QString refusal(Cause cause, const QString& path, bool folder)
{
    const QString owner = ownerOf(path);
    const bool others = !owner.isEmpty() && owner != accountName(::geteuid());
    // "to" the file or folder (access), or the file or folder itself (the rest).
    const QString to = folder ? GLT({QStringLiteral("στον φάκελο της βάσης δεδομένων"),
                                     QStringLiteral("the database's folder"),
                                     QStringLiteral("veritabanının klasörü")})
                              : GLT({QStringLiteral("στο αρχείο της βάσης δεδομένων"),
                                     QStringLiteral("the database file"),
                                     QStringLiteral("veritabanı dosyası")});
    // Only the Greek differs between the two forms, as its grammar needs another case here; the
    // English and Turkish strings are the same.
    const QString what = folder ? GLT({QStringLiteral("ο φάκελος της βάσης δεδομένων"),
                                       QStringLiteral("the database's folder"),
                                       QStringLiteral("veritabanının klasörü")})
                                : GLT({QStringLiteral("το αρχείο της βάσης δεδομένων"),
                                       QStringLiteral("the database file"),
                                       QStringLiteral("veritabanı dosyası")});
    QString text;
    QString todo;
    switch (cause) {
    case Cause::Denied:
        // arg() with several strings fills all markers in one pass, so a "%3" inside a path is not
        // replaced by the user name.
        text = GLT({QStringLiteral("Η βάση δεδομένων δεν ανοίγει: %1 %2 δεν επιτρέπεται η πρόσβαση στον "
                                   "χρήστη %3."),
                    QStringLiteral("The database does not open: access to %1 %2 is not allowed to the user %3."),
                    QStringLiteral("Veritabanı açılmıyor: %1 %2 erişimine %3 kullanıcısı için izin verilmiyor.")})
                   .arg(to, path, accountName(::geteuid()));
        todo = GLT({QStringLiteral("Ο κάτοχός του (ή ο διαχειριστής του υπολογιστή) μπορεί να σας δώσει "
                                   "πρόσβαση· αλλιώς η σύνδεση πρέπει να οδηγεί σε μια βάση που σας ανήκει."),
                    QStringLiteral("Its owner (or the computer's administrator) can give you access; otherwise "
                                   "the data source must lead to a database of your own."),
                    QStringLiteral("Sahibi (veya bilgisayarın yöneticisi) size erişim verebilir; aksi halde veri "
                                   "kaynağı size ait bir veritabanına yönelmelidir.")});
        break;
    case Cause::ReadOnly:
        text = GLT({QStringLiteral("Η βάση δεδομένων δεν ανοίγει για εγγραφή: %1 %2 είναι μόνο για ανάγνωση."),
                    QStringLiteral("The database does not open for writing: %1 %2 is read-only."),
                    QStringLiteral("Veritabanı yazmak için açılmıyor: %1 %2 salt okunur.")})
                   .arg(what, path);
        // The database file itself may well be writable here, so the text adds why its folder
        // matters.
        if (folder)
            text += QLatin1Char(' ') +
                    GLT({QStringLiteral("Η βάση γράφει δίπλα της τα αρχεία -wal και -shm."),
                         QStringLiteral("The database writes its -wal and -shm files beside it."),
                         QStringLiteral("Veritabanı -wal ve -shm dosyalarını yanına yazar.")});
        todo = GLT({QStringLiteral("Δώστε δικαίωμα εγγραφής στον κάτοχό του (chmod u+w \"%1\") και ξεκινήστε "
                                   "ξανά το πρόγραμμα."),
                    QStringLiteral("Give its owner the right to write it (chmod u+w \"%1\") and start the "
                                   "program again."),
                    QStringLiteral("Sahibine yazma hakkı verin (chmod u+w \"%1\") ve programı yeniden "
                                   "başlatın.")})
                   .arg(path);
        break;
    case Cause::Missing:
        text = GLT({QStringLiteral("Η βάση δεδομένων δεν ανοίγει: %1 %2 δεν υπάρχει."),
                    QStringLiteral("The database does not open: %1 %2 does not exist."),
                    QStringLiteral("Veritabanı açılmıyor: %1 %2 mevcut değil.")})
                   .arg(what, path);
        todo = GLT({QStringLiteral("Ελέγξτε ότι ο δίσκος του είναι συνδεδεμένος, ή ορίστε στη σύνδεση τη "
                                   "σωστή θέση της βάσης."),
                    QStringLiteral("Check that its disk is connected, or give the data source the database's "
                                   "right place."),
                    QStringLiteral("Diskinin bağlı olduğunu denetleyin veya veri kaynağına veritabanının doğru "
                                   "yerini verin.")});
        break;
    }
    // For a missing folder, ownerOf may have fallen back to the folder above, whose owner would be
    // misleading here.
    if (others && cause != Cause::Missing)
        text += QLatin1Char(' ') + GLT({QStringLiteral("Ανήκει στον χρήστη %1."),
                                        QStringLiteral("It belongs to the user %1."),
                                        QStringLiteral("%1 kullanıcısına ait.")})
                                       .arg(owner);
    return text + CR + CR + todo;
}

} // namespace

QString databaseAccessRefusal(const QString& databaseFile)
{
    if (databaseFile.isEmpty())
        return {};
    // The checks go from the outside in, since each one relies on the one before: a file can be
    // judged only once its folder is known to exist and to be passable.
    const QString folder = QFileInfo(databaseFile).absolutePath();
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0) {
        // A folder above it that may not be entered hides the file itself.
        if (errno == EACCES)
            return refusal(Cause::Denied, databaseFile, false);
        return refusal(Cause::Missing, folder, true);
    }
    // Something other than a directory at the folder's place is told as a missing folder.
    if (!S_ISDIR(info.st_mode))
        return refusal(Cause::Missing, folder, true);
    // This has to come before the stat of the file: without search permission on the folder that
    // stat fails too, and an existing database would be taken for a missing one.
    if (!allowed(folder, X_OK))
        return refusal(Cause::Denied, databaseFile, false);
    // A file that cannot be found is no obstacle when the folder is writable, since it can still
    // be made there. Otherwise the folder is what gets reported.
    if (::stat(QFile::encodeName(databaseFile).constData(), &info) != 0)
        return allowed(folder, W_OK) ? QString() : refusal(Cause::ReadOnly, folder, true);
    // Reading is asked before writing, so a file with neither right is told as denied, while one
    // with mode 0444 passes here and is told as read-only below.
    if (!allowed(databaseFile, R_OK))
        return refusal(Cause::Denied, databaseFile, false);
    if (!allowed(databaseFile, W_OK))
        return refusal(Cause::ReadOnly, databaseFile, false);
    // Stays true only when both journals exist. Those that do must be readable and writable
    // themselves, whatever the database file allows.
    bool journalsThere = true;
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString journal = databaseFile + QLatin1String(suffix);
        if (!QFileInfo::exists(journal)) {
            journalsThere = false;
            continue;
        }
        if (!allowed(journal, R_OK))
            return refusal(Cause::Denied, journal, false);
        if (!allowed(journal, W_OK))
            return refusal(Cause::ReadOnly, journal, false);
    }
    // With one journal missing, SQLite has to create it, which needs a writable folder. If -wal is
    // there but -shm is not, the folder is checked; if both are there, a read-only folder is
    // accepted.
    if (!journalsThere && !allowed(folder, W_OK))
        return refusal(Cause::ReadOnly, folder, true);
    return {};
}

QString databaseFileRefusal(const QString& databaseFile)
{
    // embeddedDatabaseFile gives an empty path for a server's database, which has no local file to
    // judge.
    if (databaseFile.isEmpty())
        return {};
    // A folder on the way that may not be entered hides every name there:
    // that is the access refused, told with its cause.
    if (const NameAtPath database = nameAtPath(databaseFile);
        database.kind == NameAtPath::Kind::Unknown && database.error == EACCES)
        if (QString access = databaseAccessRefusal(databaseFile); !access.isEmpty())
            return access;
    // What stands at the names first: an access check through a link would
    // judge the link's target.
    if (QString names = databaseNamesRefusal(databaseFile); !names.isEmpty())
        return names;
    return databaseAccessRefusal(databaseFile);
}
