#include "sql/RestoreFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <sys/stat.h>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/NameAtPath.h"
#include "core/PracticeTime.h"
#include "platform/files/RemoveTree.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/settings/AppPaths.h"
#include "sql/BackupFolder.h"

namespace {

const QString kCopyMark = QStringLiteral(".before-restore-");
// In a restore's staging folder: the inode of the file about to take the
// database's place, then the dated copy the restore keeps, one a line.
const QString kSwapNote = QStringLiteral(".swap-note");
// In a restore's staging folder from its start: the backup it restores.
const QString kBegunNote = QStringLiteral(".restore-of");

// The backup a staging folder's restore restored, empty when not noted.
QString noteOfBackup(const QString& stagingFolder)
{
    QFile file(QDir(stagingFolder).filePath(kBegunNote));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QFile::decodeName(file.read(4096).split('\n').value(0));
}

std::optional<quint64> inodeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return quint64(info.st_ino);
}

struct SwapNote {
    bool present = false;
    quint64 stagedInode = 0;
    QString keptCopy;
};

SwapNote readSwapNote(const QString& stagingFolder)
{
    SwapNote note;
    QFile file(QDir(stagingFolder).filePath(kSwapNote));
    if (!file.open(QIODevice::ReadOnly))
        return note;
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    bool numeric = false;
    note.stagedInode = lines.value(0).toULongLong(&numeric);
    note.keptCopy = QFile::decodeName(lines.value(1));
    note.present = numeric && !note.keptCopy.isEmpty();
    return note;
}

} // namespace

bool noteRestoreBegun(const QString& stagingFolder, const QString& backup)
{
    QFile note(QDir(stagingFolder).filePath(kBegunNote));
    const QByteArray text = QFile::encodeName(backup) + '\n';
    bool ok = note.open(QIODevice::WriteOnly | QIODevice::NewOnly) && note.write(text) == text.size();
    note.close();
    return ok && syncToDisk(note.fileName()) && syncToDisk(stagingFolder);
}

void serverMarkerTells(const QString& stagingFolder)
{
    QFile::remove(QDir(stagingFolder).filePath(kBegunNote));
}

bool noteRestoreSwap(const QString& staged, const QString& keptCopy, QString* error)
{
    const QString folder = QFileInfo(staged).absolutePath();
    const std::optional<quint64> inode = inodeOf(staged);
    QFile note(QDir(folder).filePath(kSwapNote));
    const QByteArray text = QByteArray::number(inode.value_or(0)) + '\n' + QFile::encodeName(keptCopy) + '\n';
    bool ok = inode && note.open(QIODevice::WriteOnly | QIODevice::NewOnly) && note.write(text) == text.size();
    note.close();
    ok = ok && syncToDisk(note.fileName()) && syncToDisk(folder);
    if (!ok && error)
        *error = QStringLiteral("the restore could not note its steps in ") + folder;
    return ok;
}

QString datedCopyName(const QString& database, const QDateTime& at)
{
    const QString stem = database + kCopyMark + at.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem;
    // A link holds its name even when it leads nowhere.
    for (int n = 2; !nameIsFree(name); ++n)
        name = stem + QStringLiteral("-%1").arg(n);
    return name;
}

QStringList datedCopies(const QString& database)
{
    const QFileInfo info(database);
    QStringList copies;
    for (const QString& name :
         info.dir().entryList({info.fileName() + kCopyMark + QLatin1Char('*')}, QDir::Files, QDir::Name))
        copies << info.dir().filePath(name);
    return copies;
}

QString interruptedRestoreText(bool replaced, const QString& keptCopy, const QString& backup)
{
    const QString named = backup.isEmpty() ? QString() : QStringLiteral(" (") + backup + QLatin1Char(')');
    if (replaced)
        return GLT({QString::fromUtf8("Μια επαναφορά από backup") + named +
                        QString::fromUtf8(" διακόπηκε αφού η βάση αντικαταστάθηκε από το backup. Η προηγούμενη "
                                          "βάση φυλάχτηκε ως ") +
                        keptCopy,
                    QStringLiteral("A restore from a backup") + named +
                        QStringLiteral(" was interrupted after the backup had replaced the database. The previous "
                                       "database is kept as ") +
                        keptCopy,
                    QStringLiteral("A restore was interrupted after the database was replaced: ") + keptCopy});
    return GLT({QString::fromUtf8("Μια επαναφορά από backup") + named +
                    QString::fromUtf8(" διακόπηκε πριν αντικατασταθεί η βάση: η βάση δεδομένων έμεινε όπως ήταν."),
                QStringLiteral("A restore from a backup") + named +
                    QStringLiteral(" was interrupted before it replaced the database: the database is as it was."),
                QStringLiteral("A restore was interrupted before it replaced the database.") + named});
}

RestoreLeftovers findRestoreLeftovers(const QString& dataSource)
{
    RestoreLeftovers found;
    QStringList lines;
    // A restore of a server's database opens the backup in this computer's
    // temporary folder and writes there the script psql runs: the practice's
    // data in the clear, of no use once the program that made it has ended.
    // Nothing of the database is in it; it goes. A restore cut before it held
    // the database changed nothing, which is said; from its hold on the
    // server's marker tells what became of the database.
    for (const QString& folder : StagingFolder::abandoned(AppPaths::tempDir(), StagingFolder::kRestorePrefix)) {
        const QString backup = noteOfBackup(folder);
        filetree::removeTree(folder);
        if (!backup.isEmpty())
            lines << interruptedRestoreText(false, {}, backup);
    }
    // A copy half written by a program that died is no copy.
    const QString backups = backupfolder::stored().isEmpty() ? backupfolder::defaultFolder() : backupfolder::stored();
    for (const QString& folder : StagingFolder::abandoned(backups, StagingFolder::kBackupPrefix))
        filetree::removeTree(folder);
    const QString database = OdbcInstaller::attribute(dataSource, QStringLiteral("Database")).trimmed();
    // A server's database is named, not a file of this computer.
    if (database.isEmpty() || !QDir::isAbsolutePath(database)) {
        found.message = lines.join(CR + CR);
        return found;
    }
    const QFileInfo info(database);
    for (const QString& folder : StagingFolder::abandoned(info.absolutePath(), StagingFolder::kRestorePrefix)) {
        // The swap happened when the database is the file the restore noted.
        const SwapNote note = readSwapNote(folder);
        const std::optional<quint64> databaseInode = inodeOf(database);
        const bool replaced = note.present && databaseInode == note.stagedInode;
        // A copy kept of a database the restore then did not replace is that
        // same database under a second name.
        if (note.present && !replaced && databaseInode && inodeOf(note.keptCopy) == databaseInode &&
            datedCopies(database).contains(note.keptCopy))
            QFile::remove(note.keptCopy);
        const QString backup = noteOfBackup(folder);
        filetree::removeTree(folder);
        lines << interruptedRestoreText(replaced, note.keptCopy, backup) +
                     (replaced ? QString()
                               : QLatin1Char(' ') + GLT({QString::fromUtf8("Το μισό αντίγραφο διαγράφηκε."),
                                                         QStringLiteral("The unfinished copy was removed."),
                                                         QString()}));
    }
    if (!info.exists()) {
        const QStringList copies = datedCopies(database);
        if (!copies.isEmpty() || !lines.isEmpty()) {
            // A missing file would be made anew, empty: never in place of a practice.
            found.stopStart = true;
            lines << GLT({QString::fromUtf8("Το αρχείο της βάσης δεδομένων ") + database +
                              QString::fromUtf8(" λείπει. Το πρόγραμμα δεν θα δημιουργήσει κενή βάση στη θέση "
                                                "του. Αντίγραφα από επαναφορές: ") +
                              (copies.isEmpty() ? QString::fromUtf8("κανένα") : copies.join(QStringLiteral(", "))),
                          QStringLiteral("The database file ") + database +
                              QStringLiteral(" is missing. The program will not make an empty database in its "
                                             "place. Copies kept by restores: ") +
                              (copies.isEmpty() ? QStringLiteral("none") : copies.join(QStringLiteral(", "))),
                          QStringLiteral("The database file ") + database + QStringLiteral(" is missing.")});
        }
    }
    found.message = lines.join(CR + CR);
    return found;
}

bool checkRestoreLeftovers(const QString& dataSource)
{
    const RestoreLeftovers found = findRestoreLeftovers(dataSource);
    if (!found.message.isEmpty())
        MSGBOX(GLT({QString::fromUtf8("Προσοχή!"), QStringLiteral("Caution!"), QStringLiteral("Dikkat!")}),
               found.message, found.stopStart ? QStringLiteral("*") : QStringLiteral("!"), QStringLiteral("O"), 1,
               true);
    return !found.stopStart;
}
