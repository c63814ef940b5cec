#include "maintenance/BackupFiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>

#include "core/Glt.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/SchemaBackup.h"
#include "sql/SqlDialect.h"

QString CREATEBACKUPFILENAME(const QString& databaseName, const QString& versionText, const QDateTime& now)
{
    return databaseName + QStringLiteral("_BUILD_") + versionText.mid(5).trimmed() + QLatin1Char('_') +
           now.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + now.toString(QStringLiteral("HHmm")) +
           QStringLiteral(".Bak");
}

QString backupZipName(const QString& backupFile)
{
    const QFileInfo info(backupFile);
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
        if (!QFileInfo::exists(path) && !QFileInfo::exists(backupZipName(path)))
            return name;
    }
}

QString canonicalWritableFolder(const QString& typed, QString* error)
{
    QString path = typed.trimmed();
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    const QFileInfo info(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    const auto refuse = [&](const QStringList& texts) {
        if (error)
            *error = GLT(texts) + QStringLiteral(": ") + info.absoluteFilePath();
        return QString();
    };
    if (path.isEmpty() || !info.isDir())
        return refuse({QString::fromUtf8("Ο φάκελος δεν υπάρχει"), QStringLiteral("The folder does not exist"),
                       QStringLiteral("Klasör yok")});
    const QString canonical = info.canonicalFilePath();
    // The test that counts: can a file be made there?
    QTemporaryFile probe(QDir(canonical).filePath(QStringLiteral(".tolvarin-write-XXXXXX")));
    if (!probe.open())
        return refuse({QString::fromUtf8("Δεν έχετε δικαίωμα εγγραφής στον φάκελο"),
                       QStringLiteral("You may not write into the folder"),
                       QStringLiteral("Klasöre yazma izniniz yok")});
    return canonical.endsWith(QLatin1Char('/')) ? canonical : canonical + QLatin1Char('/');
}

bool takeDatabaseBackup(odbc::Connection& connection, const QString& file, QString* reason)
{
    if (QFileInfo::exists(file) && !QFile::remove(file)) {
        *reason = GLT({QString::fromUtf8("Το υπάρχον αρχείο δεν αντικαταστάθηκε: "),
                       QStringLiteral("The existing file could not be replaced: "),
                       QStringLiteral("Mevcut dosya değiştirilemedi: ")}) +
                  file;
        return false;
    }
    QFile made(file);
    if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *reason = made.errorString() + QStringLiteral(": ") + file;
        return false;
    }
    made.close();
    const SqlDialect& dialect = SqlDialect::forConnection(connection);
    connection.finishImplicit(true);
    bool ok = false;
    QString why;
    QThread* worker = QThread::create(
        [&] { ok = dialect.backupDatabase(connection, file, kSchemaBackupTimeoutMs, &why); });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    if (!ok) {
        QFile::remove(file); // ours, and holds nothing usable
        *reason = why;
    }
    return ok;
}
