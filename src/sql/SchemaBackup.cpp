/*
 * Before a schema upgrade this copies the database into a backup file and records the copy in
 * BackupSet. The upgrade check comes first; then a name is claimed by creating an empty file, a
 * journal entry is opened, the dialect writes the copy in a staging folder, and the finished copy
 * is published over the claimed name. Only then is the BackupSet row inserted and committed. A
 * failure before publishing removes the claimed file, while a failure to record keeps the copy but
 * still withholds the go-ahead.
 */
#include "sql/SchemaBackup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlext.h>

#include "core/Glt.h"
#include "core/NameAtPath.h"
#include "core/PracticeTime.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/settings/AppPaths.h"
#include "sql/BackupFolder.h"
#include "sql/BackupJournal.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlDialect.h"
#include "sql/StagingFolder.h"

namespace {

// The workstation's own backup folder, whatever the shared database holds.
QString backupFolder(odbc::Connection&) {
    return backupfolder::current();
}

} // namespace

// `error` is written without a null check, so callers must pass a valid pointer.
QString claimBackupFile(const QString& folder, int level, const QString& suffix, QString* error,
                        const QDateTime& at) {
    // A folder that already exists is used as it is; only a missing one goes through
    // ensurePrivateDir.
    if (!QDir(folder).exists() && !AppPaths::ensurePrivateDir(folder)) {
        *error = GLT({QStringLiteral("Ο φάκελος των αντιγράφων ασφαλείας δεν δημιουργήθηκε: "),
                      QStringLiteral("The backup folder could not be created: "),
                      QStringLiteral("Yedekleme klasörü oluşturulamadı: ")}) +
                 folder;
        return {};
    }
    // The stem counts whole seconds, so two backups of one level in the same second share it and
    // need the number below.
    const QString stem = backupFileStem(level, at);
    // With suffix "db" and level 7 the names end in "level7.db", then "level7-2.db", up to
    // "level7-999.db" before it gives up.
    for (int n = 1; n < 1000; ++n) {
        const QString name =
            stem + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + QLatin1Char('.') + suffix;
        QFile file(QDir(folder).filePath(name));
        // NewOnly makes the test for the name and its creation one step. A failure while the name
        // is still free is no clash, so another number would not help and the loop ends with the
        // error.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return file.fileName();
        // Taken by a file, a folder or a link (even one that leads nowhere).
        if (!nameIsFree(file.fileName()))
            continue;
        *error = GLT({QStringLiteral("Το αρχείο του αντιγράφου ασφαλείας δεν δημιουργήθηκε: "),
                      QStringLiteral("The backup file could not be created: "),
                      QStringLiteral("Yedek dosyası oluşturulamadı: ")}) +
                 file.fileName() + QStringLiteral(" (") + file.errorString() + QLatin1Char(')');
        return {};
    }
    *error = GLT({QStringLiteral("Δεν βρέθηκε ελεύθερο όνομα αρχείου στον φάκελο "),
                  QStringLiteral("No free file name in the folder "),
                  QStringLiteral("Klasörde boş dosya adı yok: ")}) +
             folder;
    return {};
}

QString backupFileStem(int level, const QDateTime& at) {
    return QStringLiteral("tolvarin-%1-level%2")
        .arg(at.toString(QStringLiteral("yyyyMMdd-HHmmss")))
        .arg(level);
}

SchemaBackup backupBeforeUpgrade(odbc::Connection& connection, int timeoutMs, const QString& folder) {
    SchemaBackup result;
    VELTOSQLAUTOUPDATE update(connection);
    const int level = update.installedLevel();
    // With a program level of 12, an installed level of 0, 12 or 13 returns ok with no file and
    // `taken` false; 9 goes on to the copy.
    if (level <= 0 || level >= update.programLevel()) {
        result.ok = true;
        return result;
    }
    const SqlDialect& dialect = SqlDialect::forConnection(connection);
    result.file =
        claimBackupFile(folder.isEmpty() ? backupFolder(connection) : folder, level, dialect.backupSuffix(),
                        &result.reason);
    if (result.file.isEmpty())
        return result;

    const QDateTime start = practiceNow();
    BackupRecord noted;
    noted.file = result.file;
    noted.start = start;
    noted.databaseName = connection.infoText(SQL_DATABASE_NAME);
    BackupJournal journal(connection, noted);
    QString why;
    // Written aside, then renamed over the name claimed for it: the name never
    // holds a half-written copy.
    StagingFolder staging(QFileInfo(result.file).absolutePath(), StagingFolder::kBackupPrefix);
    // The staging folder lies in the claimed file's own folder, which keeps the rename within one
    // directory.
    const QString name = QFileInfo(result.file).fileName();
    bool written = staging.isValid();
    if (!written)
        why = staging.errorString();
    if (written) {
        QFile made(staging.filePath(name));
        // The file exists with owner-only permissions before the dialect writes any data to that
        // path.
        written = made.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        made.close();
    }
    // Each step runs only if the one before succeeded, so an incomplete copy is never published.
    written = written && dialect.backupDatabase(connection, staging.filePath(name), timeoutMs, &why) &&
              staging.publish(name, result.file, &why);
    if (!written) {
        // The file is ours and holds nothing usable.
        QFile::remove(result.file);
        // An empty `file` tells the caller that no copy exists.
        result.file.clear();
        result.reason = GLT({QStringLiteral("Η λήψη του αντιγράφου ασφαλείας απέτυχε: "),
                             QStringLiteral("The backup failed: "),
                             QStringLiteral("Yedekleme başarısız oldu: ")}) +
                        why;
        return result;
    }
    // Set before the insert: if recording fails, the caller gets `taken` true, `ok` false and the
    // path of the copy.
    result.taken = true;

    odbc::Statement record(connection);
    bool recorded = record.execute(
        QStringLiteral("INSERT INTO BackupSet (DatabaseName, BackupFile, BackupStartDate, "
                       "BackupFinishDate) VALUES (?, ?, ?, ?)"),
        {connection.infoText(SQL_DATABASE_NAME), result.file, odbc::dateTimeText(inPracticeTime(start)),
         odbc::dateTimeText(practiceNow())});
    // Read before the cursor is closed and the transaction ended, so the message is the insert's
    // own.
    QString recordError = record.lastError().message();
    record.closeCursor();
    if (!recorded) {
        connection.finishImplicit(false);
    } else if (!connection.finishImplicit(true)) {
        // An insert that ran but could not be committed counts as not recorded, with the
        // connection's message as the reason.
        recorded = false;
        recordError = connection.lastError().message();
    }
    journal.leaveForNextStart(!recorded);
    if (!recorded) {
        // The copy itself is good and stays where it is.
        result.reason = GLT({QStringLiteral("Το αντίγραφο ασφαλείας δεν καταχωρήθηκε: "),
                             QStringLiteral("The backup could not be recorded: "),
                             QStringLiteral("Yedek kaydedilemedi: ")}) +
                        result.file + QStringLiteral(" (") + recordError + QLatin1Char(')');
        return result;
    }
    result.ok = true;
    return result;
}
