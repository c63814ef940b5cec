// Reads one patient's complete follow-up (the rows of all seven follow-up
// tables, every column) through the table classes, the way the patient
// window's pages do, and through bare statements of the same selects, in one run.
//
//   make-practice --dsn PRACTICE            (once: a practice of 100,000 patients)
//   TOLVARIN_BENCH_DSN=PRACTICE read_patient_followup
//
// Each iteration reads the next of 100 patients spread over the practice.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "model/ModelTables.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlLiterals.h"
#include "BenchStart.h"

namespace {

QList<qint64> g_patients;

const char* const kFollowUpClasses[] = {"CURE", "EXETAS", "KLPICT", "NEFRO", "NEURO", "OFTALM", "AGIA"};

bool pickPatients()
{
    odbc::Statement st(*appSqlConnection());
    if (!st.execute(QStringLiteral("SELECT ACode FROM Asthen ORDER BY ACode")))
        return false;
    QList<qint64> all;
    while (st.next())
        all << st.getInt64(0);
    for (int i = 0; i < 100 && !all.isEmpty(); ++i)
        g_patients << all.at(qsizetype(i) * all.size() / 100);
    return !g_patients.isEmpty();
}

// Relates the table to the patient and reads every column of its rows; the row count.
qint64 readPatientRows(VELTOSQLTABLE& table, qint64 patient)
{
    table.Where(QStringLiteral("ACode = ") + ASSQLSTRING(patient));
    table.Refresh();
    const int columns = table.FCount();
    qint64 rows = 0;
    for (; !table.Eof(); table.Skip()) {
        for (int c = 1; c <= columns; ++c)
            benchmark::DoNotOptimize(table.FieldGet(c));
        ++rows;
    }
    return rows;
}

void readThroughTableClasses(benchmark::State& state)
{
    qint64 rows = 0;
    int next = 0;
    for (auto _ : state) {
        const qint64 patient = g_patients.at(next++ % g_patients.size());
        for (const char* name : kFollowUpClasses) {
            // a page creates its table object, then relates it to the patient
            std::unique_ptr<VELTOSQLTABLE> table = createTableClass(QLatin1String(name));
            rows += readPatientRows(*table, patient);
        }
    }
    state.counters["rows/patient"] = benchmark::Counter(double(rows) / double(state.iterations()));
}

// The pages already open, related to the next patient: the read alone.
void readThroughOpenTableClasses(benchmark::State& state)
{
    std::vector<std::unique_ptr<VELTOSQLTABLE>> tables;
    for (const char* name : kFollowUpClasses)
        tables.push_back(createTableClass(QLatin1String(name)));
    qint64 rows = 0;
    int next = 0;
    for (auto _ : state) {
        const qint64 patient = g_patients.at(next++ % g_patients.size());
        for (const auto& table : tables)
            rows += readPatientRows(*table, patient);
    }
    state.counters["rows/patient"] = benchmark::Counter(double(rows) / double(state.iterations()));
}

void readThroughBareStatements(benchmark::State& state)
{
    QStringList selects;
    for (const char* name : kFollowUpClasses) {
        const TableDef* def = findModelTable(QLatin1String(name));
        selects << QStringLiteral("SELECT %1 FROM %2 WHERE ACode = ?")
                       .arg(def->columnNames().join(QStringLiteral(", ")), QLatin1String(def->sqlName));
    }
    qint64 rows = 0;
    int next = 0;
    for (auto _ : state) {
        const qint64 patient = g_patients.at(next++ % g_patients.size());
        for (const QString& select : selects) {
            odbc::Statement st(*appSqlConnection());
            st.execute(select, {patient});
            const int columns = st.columnCount();
            while (st.next()) {
                for (int c = 0; c < columns; ++c)
                    benchmark::DoNotOptimize(st.value(c));
                ++rows;
            }
        }
        appSqlConnection()->commit();
    }
    state.counters["rows/patient"] = benchmark::Counter(double(rows) / double(state.iterations()));
}

BENCHMARK(readThroughTableClasses)->Unit(benchmark::kMicrosecond);
BENCHMARK(readThroughOpenTableClasses)->Unit(benchmark::kMicrosecond);
BENCHMARK(readThroughBareStatements)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!benchArguments(&argc, argv))
        return 2;
    const QString dsn = benchDataSource("read_patient_followup");
    if (dsn.isEmpty())
        return 2;
    ScopedAppSqlConnection connection(dsn);
    if (!connection.isOpen()) {
        std::fprintf(stderr, "read_patient_followup: %s: %s\n", qPrintable(dsn),
                     qPrintable(connection.error().message()));
        return 1;
    }
    if (!pickPatients()) {
        std::fprintf(stderr, "read_patient_followup: no patients in %s (run make-practice first)\n", qPrintable(dsn));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
