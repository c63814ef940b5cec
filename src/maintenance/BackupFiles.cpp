/*
 * Names the backup files, tests the folder that takes them and writes the backup and its encrypted
 * zip. Both writers take the same path: a StagingFolder beside the target, the whole content under
 * it, then publish() to the final name. The slow work runs inside runResponsive, which fills
 * locals captured by reference, so results are read only after it returns. A failure comes back as
 * false with a text in `reason`; the writers set it without a null test, so a caller has to pass
 * one.
 */
#include "maintenance/BackupFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <sqlext.h>

#include "core/Glt.h"
#include "core/NameAtPath.h"
#include "core/ResponsiveWork.h"
#include "core/StepWatch.h"
#include "core/SystemFunctions.h"
#include "maintenance/BackupFolderDialog.h"
#include "platform/zip/ZipArchive.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/BackupFolder.h"
#include "sql/SchemaBackup.h"
#include "sql/StagingFolder.h"
#include "sql/SqlDialect.h"
#include "sql/SqlStartup.h"

BackupRecord newBackupRecord(odbc::Connection* connection, const QString& file, const QString& name)
{
    BackupRecord record;
    record.file = file;
    record.start = practiceNow();
    record.databaseName = AppSqlDatabaseName;
    record.backupName = name;
    if (connection)
        record.userName = connection->infoText(SQL_USER_NAME).trimmed();
    // Serves both a null connection and a server that answers with a blank login, as userName is
    // empty in either case.
    if (record.userName.isEmpty())
        record.userName = workstationUserName();
    return record;
}

QString CREATEBACKUPFILENAME(const QString& databaseName, const QString& versionText, const QDateTime& now)
{
    // For "Clinic", "ABCDE7.2" and 9 March 2024 14:05 this gives
    // "Clinic_BUILD_7.2_20240309_1405.Bak". The time stops at the minute, so a second call within
    // it proposes the same name again.
    return databaseName + QStringLiteral("_BUILD_") + versionText.mid(5).trimmed() + QLatin1Char('_') +
           now.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + now.toString(QStringLiteral("HHmm")) +
           QStringLiteral(".Bak");
}

QString backupNameOfDatabase(const QString& databaseName)
{
    QString name = QFileInfo(databaseName.trimmed()).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is no ending: ".data" keeps its text and only has the dot replaced
    // below.
    if (dot > 0)
        name = name.left(dot);
    const QString allowed = backupFileNameCharacters();
    // The dot is tested apart because the allowed set holds it for whole file names. "my.clinic
    // v2.db" is first cut to "my.clinic v2" and then becomes "my_clinic_v2".
    for (QChar& c : name)
        if (c == QLatin1Char('.') || !allowed.contains(c))
            c = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("Database") : name;
}

QString backupZipName(const QString& backupFile)
{
    const QFileInfo info(backupFile);
    // Only the last ending is exchanged: "a.b.Bak" gives "a.b.Zip".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".Zip"));
}

QString freeBackupFileName(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    const QFileInfo info(fileName);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("Bak") : info.suffix();
    for (int n = 1;; ++n) {
        const QString name =
            n == 1 ? fileName : stem + QStringLiteral("_%1.").arg(n) + suffix;
        const QString path = dir.filePath(name);
        // A link, even one that leads nowhere, holds the name as a file does.
        if (nameIsFree(path) && nameIsFree(backupZipName(path)))
            return name;
    }
}

QString canonicalWritableFolder(const QString& typed, QString* error)
{
    QString path = typed.trimmed();
    // Only the user's own "~" is expanded; "~ann/x" stays a relative name. mid(1) keeps the slash,
    // so "~/b" becomes the home folder plus "/b".
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    const QFileInfo info(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    const auto refuse = [&](const QStringList& texts) {
        if (error)
            *error = GLT(texts) + QStringLiteral(": ") + info.absoluteFilePath();
        return QString();
    };
    // The empty text is tested by itself, since it would resolve to the current folder, which
    // exists.
    if (path.isEmpty() || !info.isDir())
        return refuse({QString::fromUtf8("Ο φάκελος δεν υπάρχει"), QStringLiteral("The folder does not exist"),
                       QStringLiteral("Klasör yok")});
    // Links are followed before the refusal is asked for, so the real place is judged and not the
    // name that leads to it.
    const QString canonical = info.canonicalFilePath();
    if (const QString refused = backupfolder::refusal(canonical); !refused.isEmpty()) {
        if (error)
            *error = refused;
        return {};
    }
    // The test that counts: can a file be made there?
    QTemporaryFile probe(QDir(canonical).filePath(QStringLiteral(".tolvarin-write-XXXXXX")));
    // open() really creates the file, and the probe's destructor removes it when the function
    // returns.
    if (!probe.open())
        return refuse({QString::fromUtf8("Δεν έχετε δικαίωμα εγγραφής στον φάκελο"),
                       QStringLiteral("You may not write into the folder"),
                       QStringLiteral("Klasöre yazma izniniz yok")});
    // The root folder is already "/" and gets no second slash; callers append the file name
    // directly.
    return canonical.endsWith(QLatin1Char('/')) ? canonical : canonical + QLatin1Char('/');
}

bool takeDatabaseBackup(odbc::Connection& connection, const QString& file, QString* reason)
{
    const QFileInfo target(file);
    StagingFolder staging(target.absolutePath(), StagingFolder::kBackupPrefix);
    if (!staging.isValid()) {
        *reason = staging.errorString();
        return false;
    }
    const QString staged = staging.filePath(target.fileName());
    QFile made(staged);
    // NewOnly fails on a name that exists. The file is made empty and owner-only first, so the
    // permissions stand before there is any content.
    if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *reason = made.errorString() + QStringLiteral(": ") + staged;
        return false;
    }
    made.close();
    const SqlDialect& dialect = SqlDialect::forConnection(connection);
    connection.finishImplicit(true);
    bool ok = false;
    QString why;
    stepwatch::reached("backup-started");
    // The copy and its wait for the disk both run off the window's thread:
    // the window paints while the disk writes.
    runResponsive([&] {
        ok = dialect.backupDatabase(connection, staged, kSchemaBackupTimeoutMs, &why);
        if (ok)
            stepwatch::reached("backup-written");
        // A failed copy stops here, before publish() can touch a file already standing at the
        // target.
        ok = ok && staging.publish(target.fileName(), file, &why);
    });
    if (!ok) {
        *reason = why;
        return false;
    }
    stepwatch::reached("backup-published");
    return true;
}

bool makeBackupZip(const QString& backupFile, const QString& password,
                   const std::function<void(const QString&, int)>& progress, QString* reason)
{
    if (password.isEmpty()) {
        *reason = GLT({QString::fromUtf8("Δεν έχει οριστεί κωδικός για τα zip των backup."),
                       QStringLiteral("No password is set for the backup zips."),
                       QStringLiteral("Yedek zip dosyaları için parola tanımlanmadı.")});
        return false;
    }
    const QString zipName = backupZipName(backupFile);
    StagingFolder staging(QFileInfo(zipName).absolutePath(), StagingFolder::kBackupPrefix);
    if (!staging.isValid()) {
        *reason = staging.errorString();
        return false;
    }
    const QString stagedName = QFileInfo(zipName).fileName();
    ZipArchive zip;
    zip.password = password;
    zip.progress = progress;
    int result = zip.create(staging.filePath(stagedName));
    // Zero means success for the zip calls; each further step runs only while `result` is still
    // zero.
    if (result == 0)
        result = zip.addFiles(backupFile);
    bool published = false;
    if (result == 0) {
        runResponsive([&] {
            result = zip.close();
            if (result != 0)
                return;
            stepwatch::reached("zip-written");
            published = staging.publish(stagedName, zipName, reason);
        });
    }
    if (result != 0) {
        *reason = zip.lastErrorText();
        return false;
    }
    // The archive closed well but was not published; publish() was handed `reason` itself, so
    // nothing is set here.
    if (!published)
        return false;
    stepwatch::reached("zip-published");
    return true;
}
