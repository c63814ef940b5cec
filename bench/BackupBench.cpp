// BackupBench: the maintenance backup and the restore of a practice side by
// side with a plain copy of its database file.
//
//   TOLVARIN_BENCH_DSN=PRACTICE BackupBench --benchmark_repetitions=3
//
// "backup" is the backup step of the maintenance window (SQLite: a consistent
// copy of the file while the program runs; PostgreSQL: pg_dump -Fc), written
// aside and renamed into place; "copy" is `cp` of the database file (SQLite
// only); "zip" packs a finished backup, AES-256 encrypted, as the second step
// does. Each iteration writes a new file in the temporary folder and removes
// it afterwards. The database file is read once before anything is timed
// (and before the connection opens), so the backup and cp both read it from
// the page cache (whichever ran first would otherwise pay for reading it from
// the disk). The backup syncs its file to the disk before it is done; cp does
// not. "copy_and_sync" (below) is cp with the sync: the bare work of a backup
// that must be on the disk.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "core/StepWatch.h"
#include "maintenance/BackupFiles.h"
#include "platform/odbc/OdbcInstaller.h"
#include "sql/BackupCopy.h"
#include "sql/SchemaBackup.h"
#include "sql/SqlConnection.h"
#include "sql/SqlMaintenance.h"
#include "sql/StagingFolder.h"
#include "BenchStart.h"

namespace {

QString g_databaseFile; // SQLite: the file the data source names
QString g_folder;

qint64 databaseBytes()
{
    return QFileInfo(g_databaseFile).size();
}

void readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (file.read(buffer.data(), buffer.size()) > 0) {
    }
}

void backup(benchmark::State& state)
{
    const QString file = g_folder + QStringLiteral("/backup.Bak");
    // Where the time goes (ms): the copy, on its way to the disk as it is
    // made (copy_ms), and the wait for the rest of it to reach the disk,
    // the rename and its folder's sync (sync_ms).
    QElapsedTimer step;
    double copyMs = 0, syncMs = 0;
    stepwatch::setWatcher([&](const char* reached) {
        if (qstrcmp(reached, "backup-started") == 0)
            step.start();
        else if (qstrcmp(reached, "backup-written") == 0)
            copyMs = double(step.restart());
        else if (qstrcmp(reached, "backup-published") == 0)
            syncMs = double(step.restart());
    });
    for (auto _ : state) {
        QString reason;
        if (!takeDatabaseBackup(*appSqlConnection(), file, &reason)) {
            state.SkipWithError(qPrintable(reason));
            break;
        }
        state.PauseTiming();
        state.counters["MB"] = double(QFileInfo(file).size()) / 1048576.0;
        state.counters["copy_ms"] = copyMs;
        state.counters["sync_ms"] = syncMs;
        QFile::remove(file);
        state.ResumeTiming();
    }
    stepwatch::setWatcher({});
    state.SetBytesProcessed(state.iterations() * databaseBytes());
}

void copy(benchmark::State& state)
{
    if (g_databaseFile.isEmpty()) {
        state.SkipWithError("not a database file");
        return;
    }
    const QString file = g_folder + QStringLiteral("/copy.db");
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("cp"), {g_databaseFile, file}) != 0) {
            state.SkipWithError("cp failed");
            break;
        }
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * databaseBytes());
}

void zip(benchmark::State& state)
{
    const QString source = g_folder + QStringLiteral("/tozip.Bak");
    QString reason;
    if (!takeDatabaseBackup(*appSqlConnection(), source, &reason)) {
        state.SkipWithError(qPrintable(reason));
        return;
    }
    const QString archive = backupZipName(source);
    for (auto _ : state) {
        if (!makeBackupZip(source, QStringLiteral("bench-archive-password"), {}, &reason)) {
            state.SkipWithError(qPrintable(reason));
            break;
        }
        state.PauseTiming();
        QFile::remove(archive);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(source).size());
    QFile::remove(source);
}

// "restore": the embedded database's restore of a backup as the user waits
// for it, the questions aside: the backup copied into the staging folder
// beside the database as the restore copies it (stage_ms), fingerprinted and
// inspected, SQLite's integrity check among it (inspect_ms), then put in the
// database's place with every connection closed, and the connection opened
// again (swap_ms). It works on a copy of the practice's file, never on the
// practice itself. "copy_and_sync" is its bare counterpart: `cp` of the
// backup and `sync` of the copy.
QString g_restoreDatabase; // the copy the restore replaces
QString g_restoreBackup;   // the backup it restores

bool prepareRestore(benchmark::State& state)
{
    if (g_databaseFile.isEmpty()) {
        state.SkipWithError("not a database file");
        return false;
    }
    if (!g_restoreBackup.isEmpty())
        return true;
    g_restoreDatabase = g_folder + QStringLiteral("/restore-practice.db");
    g_restoreBackup = g_folder + QStringLiteral("/restore.Bak");
    QFile::remove(g_restoreDatabase);
    QFile::remove(g_restoreBackup);
    QString reason;
    if (!QFile::copy(g_databaseFile, g_restoreDatabase) ||
        !takeDatabaseBackup(*appSqlConnection(), g_restoreBackup, &reason)) {
        state.SkipWithError(qPrintable(QStringLiteral("no copy to restore: ") + reason));
        return false;
    }
    readWholeFile(g_restoreBackup);
    return true;
}

void restore(benchmark::State& state)
{
    if (!prepareRestore(state))
        return;
    const QString dataSource = appSqlConnection()->dataSourceName();
    const odbc::Attributes copy{{QStringLiteral("Database"), g_restoreDatabase}};
    for (auto _ : state) {
        auto connection = std::make_unique<odbc::Connection>();
        if (!connection->open(dataSource, copy)) {
            state.SkipWithError("the copy does not open");
            break;
        }
        const SqlMaintenance& maintenance = SqlMaintenance::forConnection(*connection);
        const RestoreTarget target = restoreTargetOf(*connection);
        QString reason, kept;
        StagingFolder staging(maintenance.restoreStagingFolder(target), StagingFolder::kRestorePrefix);
        const QString staged = staging.filePath(QStringLiteral("restore.Bak"));
        BackupFacts facts;
        // Where the time goes, step by step (ms).
        QElapsedTimer step;
        step.start();
        BackupSource source;
        bool ok = copyBackupFile(g_restoreBackup, staged, &source, &reason);
        state.counters["stage_ms"] = double(step.restart());
        ok = ok && fingerprintAndInspect(maintenance, target, staged, kSchemaBackupTimeoutMs, &facts, &reason);
        state.counters["inspect_ms"] = double(step.restart());
        QList<DatabaseSession> others;
        std::unique_ptr<RestoreHold> hold;
        if (ok)
            hold = maintenance.holdOffNewSessions(*connection, target, {connection.get()}, staging.path(),
                                                  kSchemaBackupTimeoutMs, &others, &reason);
        connection.reset();
        ok = ok && hold && hold->restore(staged, facts, kSchemaBackupTimeoutMs, &kept, &reason);
        ok = ok && odbc::Connection().open(dataSource, copy);
        state.counters["swap_ms"] = double(step.restart());
        state.PauseTiming();
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the restore failed: ") + reason));
            break;
        }
        QFile::remove(kept);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(g_restoreBackup).size());
}

void copy_and_sync(benchmark::State& state)
{
    if (!prepareRestore(state))
        return;
    const QString file = g_folder + QStringLiteral("/copied.Bak");
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("cp"), {g_restoreBackup, file}) != 0 ||
            QProcess::execute(QStringLiteral("sync"), {file}) != 0) {
            state.SkipWithError("cp or sync failed");
            break;
        }
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(g_restoreBackup).size());
}

BENCHMARK(backup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(copy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(zip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(restore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(copy_and_sync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!benchArguments(&argc, argv))
        return 2;
    const QString dsn = benchDataSource("BackupBench");
    if (dsn.isEmpty())
        return 2;
    // Read before the connection opens: closing a descriptor of ours on the
    // live file would drop the connection's locks on it.
    const QString database = OdbcInstaller::attribute(dsn, QStringLiteral("Database"));
    if (QFileInfo(database).isFile()) {
        g_databaseFile = database;
        readWholeFile(database);
    }
    ScopedAppSqlConnection connection(dsn);
    if (!connection.isOpen()) {
        std::fprintf(stderr, "BackupBench: %s: %s\n", qPrintable(dsn), qPrintable(connection.error().message()));
        return 1;
    }
    g_folder = qEnvironmentVariable("TOLVARIN_BENCH_DIR", QDir::tempPath());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const QString& file : {g_restoreDatabase, g_restoreBackup})
        if (!file.isEmpty())
            QFile::remove(file);
    return 0;
}
