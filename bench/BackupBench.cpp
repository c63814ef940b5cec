// BackupBench: the maintenance backup of a practice side by side with a
// plain copy of its database file.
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
// the disk). The backup syncs its file to the disk before it is done; cp does not.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "maintenance/BackupFiles.h"
#include "platform/odbc/OdbcInstaller.h"
#include "sql/SqlConnection.h"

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
    for (auto _ : state) {
        QString reason;
        if (!takeDatabaseBackup(*appSqlConnection(), file, &reason)) {
            state.SkipWithError(qPrintable(reason));
            break;
        }
        state.PauseTiming();
        state.counters["MB"] = double(QFileInfo(file).size()) / 1048576.0;
        QFile::remove(file);
        state.ResumeTiming();
    }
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

BENCHMARK(backup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(copy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(zip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString dsn = qEnvironmentVariable("TOLVARIN_BENCH_DSN", QStringLiteral("TOLVARIN"));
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
