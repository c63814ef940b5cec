#include "sql/RestoreFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "platform/odbc/OdbcInstaller.h"

namespace {

const QString kCopyMark = QStringLiteral(".before-restore-");

} // namespace

QString datedCopyName(const QString& database)
{
    const QString stem = database + kCopyMark + practiceNow().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name); ++n)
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

RestoreLeftovers findRestoreLeftovers(const QString& dataSource)
{
    RestoreLeftovers found;
    const QString database = OdbcInstaller::attribute(dataSource, QStringLiteral("Database")).trimmed();
    // A server's database is named, not a file of this computer.
    if (database.isEmpty() || !QDir::isAbsolutePath(database))
        return found;
    const QFileInfo info(database);
    QStringList lines;
    for (const QString& folder : StagingFolder::abandoned(info.absolutePath(), StagingFolder::kRestorePrefix)) {
        QDir staging(folder);
        // A staged file still there never took the database's place.
        const bool replaced = staging.entryList(QDir::Files | QDir::Hidden).isEmpty();
        staging.removeRecursively();
        const QStringList copies = datedCopies(database);
        lines << (replaced && !copies.isEmpty()
                      ? GLT({QString::fromUtf8("Μια επαναφορά από backup διακόπηκε αφού η βάση αντικαταστάθηκε "
                                               "από το backup. Η προηγούμενη βάση φυλάχτηκε ως ") +
                                 copies.last(),
                             QStringLiteral("A restore from a backup was interrupted after the backup had replaced "
                                            "the database. The previous database is kept as ") +
                                 copies.last(),
                             QStringLiteral("A restore was interrupted after the database was replaced: ") +
                                 copies.last()})
                      : GLT({QString::fromUtf8("Μια επαναφορά από backup διακόπηκε πριν αντικατασταθεί η βάση: "
                                               "η βάση δεδομένων έμεινε όπως ήταν. Το μισό αντίγραφο "
                                               "διαγράφηκε."),
                             QStringLiteral("A restore from a backup was interrupted before it replaced the "
                                            "database: the database is as it was. The unfinished copy was "
                                            "removed."),
                             QStringLiteral("A restore was interrupted before it replaced the database.")}));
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
