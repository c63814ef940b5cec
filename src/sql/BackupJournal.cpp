/*
 * Keeps a small JSON note on disk while a backup runs and, at a start, turns the notes of dead
 * processes into history rows and a text for the user. The constructor and zipFollows record which
 * file holds the target name beforehand, so each must run before the new file takes that name; the
 * destructor removes the note unless it was asked to stay. settleCutBackups picks out the notes of
 * its own data source, and settle compares the recorded identities with the files now there, asks
 * the history table, and decides whether the note may go.
 */
#include "sql/BackupJournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/settings/AppPaths.h"
#include "sql/StagingFolder.h"

namespace {

// settleCutBackups finds the notes by this prefix and suffix and reads the process id right after
// the prefix, so a change to either strands notes already written. The leading dot makes them
// hidden files.
const QString kPrefix = QStringLiteral(".backup-");
const QString kSuffix = QStringLiteral(".journal");
// A note is a few hundred bytes; anything larger is no note of ours.
constexpr qint64 kMaxNoteBytes = 64 * 1024;

// Device and inode of the file under a name, empty when there is none: a
// new file published under the name is another inode.
QString identityOf(const QString& path)
{
    struct stat info {};
    // Any failure of stat counts as no file, and a symbolic link is followed to the file it points
    // at.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // Device 2049 and inode 77 give "2049:77"; settle compares this text whole with the one stored
    // in the note.
    return QStringLiteral("%1:%2").arg(quint64(info.st_dev)).arg(quint64(info.st_ino));
}

// Asks the kernel whether a process with this id exists, which tells a note still in use from one
// left behind.
bool processRuns(qint64 pid)
{
    // Signal 0 delivers nothing and only checks the target. EPERM means the process exists but
    // belongs to another user, so it counts as running. Zero and negative ids are refused first
    // because kill would take them for process groups.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

QString shortTime(const QDateTime& when)
{
    return when.isValid() ? inPracticeTime(when).toString(QStringLiteral("dd-MM-yyyy HH:mm")) : QStringLiteral("—");
}

// Looks the backup up by its file and start together, since one file name may be used by several
// backups. The start is turned into practice time text before the comparison. `ok` separates "no
// such row" from "could not ask", which settle must treat differently.
bool hasHistoryRow(odbc::Connection& connection, const BackupRecord& record, bool* ok)
{
    // COUNT(*) yields a row even when nothing matches, so a null value here means the query
    // failed, not that the backup is missing.
    const QVariant count = odbc::firstValue(
        connection, QStringLiteral("SELECT COUNT(*) FROM BackupSet WHERE BackupFile = ? AND BackupStartDate = ?"),
        {record.file, odbc::dateTimeText(inPracticeTime(record.start))});
    connection.finishImplicit(true);
    *ok = !count.isNull();
    return count.toLongLong() > 0;
}

// What one note tells, with the history brought to match; `keep` when the
// note must stay for the next start.
QString settle(odbc::Connection& connection, const QJsonObject& note, bool* keep)
{
    BackupRecord record;
    record.file = note.value(QLatin1String("file")).toString();
    // The format must stay the one write() uses: the milliseconds have to survive the round trip,
    // as the start is half of the key hasHistoryRow searches by.
    record.start = QDateTime::fromString(note.value(QLatin1String("start")).toString(), Qt::ISODateWithMs);
    record.databaseName = note.value(QLatin1String("database")).toString();
    record.backupName = note.value(QLatin1String("name")).toString();
    record.userName = note.value(QLatin1String("user")).toString();
    const QString zip = note.value(QLatin1String("zip")).toString();
    const QString began = shortTime(record.start);
    QString now = identityOf(record.file);
    // The name still holds what it held when the note was written, so the new backup never
    // arrived. With "2049:77" in the note, finding "2049:77" or nothing lands here, while
    // "2049:81" means the finished backup was renamed into place.
    if (now.isEmpty() || now == note.value(QLatin1String("fileBefore")).toString()) {
        // An empty file is the name the job claimed for its backup (an
        // exclusive create), never an earlier backup: it goes.
        if (!now.isEmpty() && QFileInfo(record.file).size() == 0 && QFile::remove(record.file))
            now.clear();
        // Decided after the removal above, so a claimed empty name that was cleared is not
        // reported to the user as an earlier backup left untouched.
        const bool earlier = !now.isEmpty();
        return GLT({QString::fromUtf8("Ένα backup που άρχισε στις ") + began +
                        QString::fromUtf8(" διακόπηκε πριν ολοκληρωθεί (το πρόγραμμα σταμάτησε): δεν έγινε "
                                          "backup στο αρχείο ") +
                        record.file +
                        (earlier ? QString::fromUtf8(", που έμεινε όπως ήταν") : QString()) +
                        QString::fromUtf8(". Πάρτε ένα νέο backup."),
                    QStringLiteral("A backup begun at ") + began +
                        QStringLiteral(" was cut short before it was complete (the program stopped): no backup was "
                                       "written to the file ") +
                        record.file + (earlier ? QStringLiteral(", which is as it was") : QString()) +
                        QStringLiteral(". Take a new backup."),
                    began + QStringLiteral(" tarihinde başlayan yedekleme tamamlanmadan kesildi (program durdu): ") +
                        record.file + QStringLiteral(" dosyasına yedek yazılmadı. Yeni bir yedek alın.")});
    }
    bool read = false;
    const bool listed = hasHistoryRow(connection, record, &read);
    QString error;
    bool recordedNow = false;
    // A row is written only when the history was read and lacks it; after a failed read, writing
    // could produce a duplicate. The note has no finish or size, so both come from the file, its
    // last modification standing for the finish.
    if (read && !listed) {
        const QFileInfo file(record.file);
        record.finish = inPracticeTime(file.lastModified());
        record.sizeBytes = file.size();
        recordedNow = recordBackup(connection, record, &error);
    } else if (!read) {
        error = connection.lastError().message();
    }
    // The same test as for the backup, applied to the zip if one was noted. With "2049:90" noted,
    // a missing file or "2049:90" means it was not made, and "2049:95" means it was.
    const bool zipCut = !zip.isEmpty() && (identityOf(zip).isEmpty() ||
                                           identityOf(zip) == note.value(QLatin1String("zipBefore")).toString());
    // Stays empty when the row was already there and the zip, if any, is whole: the job had in
    // effect finished, so nothing is told and the note goes.
    QStringList said;
    if (recordedNow)
        said << GLT({QString::fromUtf8("Το backup ") + record.file + QString::fromUtf8(" (άρχισε στις ") + began +
                         QString::fromUtf8(") ολοκληρώθηκε, αλλά το πρόγραμμα σταμάτησε πριν το γράψει στο "
                                           "ιστορικό των backup: γράφτηκε τώρα."),
                     QStringLiteral("The backup ") + record.file + QStringLiteral(" (begun at ") + began +
                         QStringLiteral(") was complete, but the program stopped before it wrote it into the backup "
                                        "history: it is written there now."),
                     QStringLiteral("Yedek ") + record.file + QStringLiteral(" (") + began +
                         QStringLiteral(") tamamlandı, ancak program onu yedek geçmişine yazmadan durdu: şimdi "
                                        "yazıldı.")});
    else if (!error.isEmpty() || !read) {
        *keep = true;
        // A failed history read also arrives here, even if the connection gave no error text, so
        // the note is kept and the next start can ask again.
        said << GLT({QString::fromUtf8("Το backup ") + record.file + QString::fromUtf8(" (άρχισε στις ") + began +
                         QString::fromUtf8(") ολοκληρώθηκε, αλλά το πρόγραμμα σταμάτησε πριν το γράψει στο "
                                           "ιστορικό των backup, και ούτε τώρα γράφτηκε εκεί: ") +
                         error + QString::fromUtf8(". Θα ξαναδοκιμαστεί στην επόμενη εκκίνηση."),
                     QStringLiteral("The backup ") + record.file + QStringLiteral(" (begun at ") + began +
                         QStringLiteral(") was complete, but the program stopped before it wrote it into the backup "
                                        "history, and it could not be written there now either: ") +
                         error + QStringLiteral(". The next start tries again."),
                     QStringLiteral("Yedek ") + record.file +
                         QStringLiteral(" tamamlandı, ancak yedek geçmişine yazılamadı: ") + error});
    }
    // A cut zip can accompany either message above. The long opening says that the backup is in
    // the history, so it is used only when nothing was said before; otherwise a short subject
    // continues the earlier sentence.
    if (zipCut) {
        const QString opening = GLT(
            {QString::fromUtf8("Το backup ") + record.file + QString::fromUtf8(" (άρχισε στις ") + began +
                 QString::fromUtf8(") ολοκληρώθηκε και είναι στο ιστορικό των backup, αλλά το"),
             QStringLiteral("The backup ") + record.file + QStringLiteral(" (begun at ") + began +
                 QStringLiteral(") was complete and is in the backup history, but its"),
             QStringLiteral("Yedek ") + record.file + QStringLiteral(" tamamlandı ve yedek geçmişinde; ancak")});
        const QString zipText = GLT(
            {QString::fromUtf8(" κρυπτογραφημένο zip του (") + zip +
                 QString::fromUtf8(") δεν έγινε: το πρόγραμμα σταμάτησε ενώ το έγραφε. Για ένα zip, πάρτε ένα νέο "
                                   "backup."),
             QStringLiteral(" encrypted zip (") + zip +
                 QStringLiteral(") was not made: the program stopped while it wrote it. For a zip, take a new "
                                "backup."),
             QStringLiteral(" şifreli zip dosyası (") + zip +
                 QStringLiteral(") yapılmadı: program onu yazarken durdu. Zip için yeni bir yedek alın.")});
        const QString after = GLT({QString::fromUtf8("Το"), QStringLiteral("Its"), QStringLiteral("Yedeğin")});
        said << (said.isEmpty() ? opening : after) + zipText;
    }
    return said.join(QLatin1Char(' '));
}

} // namespace

QString backupJournalFolder()
{
    return AppPaths::dataDir();
}

// The identity of the file now under the backup's name is taken here, so the journal must be built
// before the backup is published. Built later, it would record the new file as the old one, and
// settle would report a finished backup as cut short.
BackupJournal::BackupJournal(odbc::Connection& connection, const BackupRecord& record)
    : m_dataSource(connection.dataSourceName()), m_record(record), m_fileBefore(identityOf(record.file))
{
    // Counts the journals of this process, so two of them never share a note. The second one of
    // process 4711 is ".backup-4711-2.journal".
    static int made = 0;
    const QString folder = backupJournalFolder();
    QDir().mkpath(folder);
    m_path = QDir(folder).filePath(kPrefix + QString::number(QCoreApplication::applicationPid()) +
                                   QLatin1Char('-') + QString::number(++made) + kSuffix);
    write();
}

BackupJournal::~BackupJournal()
{
    if (!m_keep)
        QFile::remove(m_path);
}

// Call this before the zip takes its name, for the same reason as in the constructor. The note is
// rewritten whole under the same path, now with the zip's name and prior identity.
void BackupJournal::zipFollows(const QString& zipFile)
{
    m_zip = zipFile;
    m_zipBefore = identityOf(zipFile);
    write();
}

void BackupJournal::write()
{
    QJsonObject note{{QStringLiteral("dataSource"), m_dataSource},
                     {QStringLiteral("file"), m_record.file},
                     {QStringLiteral("fileBefore"), m_fileBefore},
                     {QStringLiteral("start"), m_record.start.toString(Qt::ISODateWithMs)},
                     {QStringLiteral("database"), m_record.databaseName},
                     {QStringLiteral("name"), m_record.backupName},
                     {QStringLiteral("user"), m_record.userName}};
    // A note without these two keys reads back as an empty zip name, which settle takes as no zip
    // begun.
    if (!m_zip.isEmpty()) {
        note.insert(QStringLiteral("zip"), m_zip);
        note.insert(QStringLiteral("zipBefore"), m_zipBefore);
    }
    // Replaced whole by one rename, and on the disk before the job goes on:
    // a power cut leaves the note as it was or as it is now.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // The note names the user and the database, so only the owner may read it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(note).toJson(QJsonDocument::Compact));
    // The commit renames the new note into place; the rename is a change to the folder, so the
    // folder is synced as well.
    if (file.commit())
        syncToDisk(QFileInfo(m_path).absolutePath());
}

QString settleCutBackups(odbc::Connection& connection)
{
    const QDir folder(backupJournalFolder());
    QStringList told;
    // The Hidden filter is needed because the names begin with a dot; without it no note would be
    // listed.
    for (const QFileInfo& entry : folder.entryInfoList({kPrefix + QLatin1Char('*') + kSuffix},
                                                       QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        // ".backup-4711-2.journal" loses its 8 character prefix, and the part before the next
        // hyphen gives 4711. A name without a number there gives 0, which processRuns answers with
        // false, so the note is handled as left behind.
        const qint64 pid = entry.fileName().mid(kPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong();
        if (processRuns(pid))
            continue; // a job under way
        QFile file(entry.absoluteFilePath());
        if (entry.size() > kMaxNoteBytes || !file.open(QIODevice::ReadOnly)) {
            QFile::remove(entry.absoluteFilePath());
            continue;
        }
        // Text that is not valid JSON gives an empty object, so a damaged note falls into the next
        // check instead of reaching settle.
        const QJsonObject note = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        if (note.isEmpty() || note.value(QLatin1String("file")).toString().isEmpty()) {
            // Cut while it was first written: nothing of the backup was begun.
            QFile::remove(entry.absoluteFilePath());
            continue;
        }
        if (note.value(QLatin1String("dataSource")).toString().compare(connection.dataSourceName(),
                                                                       Qt::CaseInsensitive) != 0)
            continue; // another data source's, for its own next start
        bool keep = false;
        const QString text = settle(connection, note, &keep);
        if (!text.isEmpty())
            told << text;
        // The note goes only after its history row is dealt with. If the program stops between the
        // two, the next start finds the row and does not write it again.
        if (!keep)
            QFile::remove(entry.absoluteFilePath());
    }
    return told.join(CR + CR);
}
