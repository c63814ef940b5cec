// Reads 100,000 rows of a 20-column SQLite table through VELTOSQLTABLE and
// through a bare ODBC fetch loop of the same statement, the two in turn within
// each iteration: the time of each (counters layer_ms and bare_ms), and the
// peak memory of one read of each (layer_peak_MB, bare_peak_MB, and the
// growth, measured in a child process from the same starting image).
//   build/SqlTableBench
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include "PeakMemory.h"

#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlTable.h"

namespace {

constexpr int kRows = 100000;
const QString kSelect = QStringLiteral("SELECT ID, C1, C2, C3, C4, C5, C6, C7, C8, C9, C10, N1, N2, N3, N4, N5, "
                                       "L1, L2, ADate, BDate FROM Wide");

QStringList columnNames()
{
    QStringList names = {"ID"};
    for (int i = 1; i <= 10; ++i)
        names << QStringLiteral("C%1").arg(i);
    for (int i = 1; i <= 5; ++i)
        names << QStringLiteral("N%1").arg(i);
    names << "L1" << "L2" << "ADate" << "BDate";
    return names;
}

FIELDSPEC specOf(const QString& name)
{
    const QChar kind = name == "ID" || name.startsWith('N') ? 'N' : name.startsWith('L') ? 'L' : 'C';
    return FIELDSPEC(HyperLabel{name, name, {}, {}}, kind, kind == 'C' ? 30 : 10, name.startsWith('N') ? 2 : 0);
}

class WIDE : public VELTOSQLTABLE {
public:
    WIDE()
    {
        const QStringList names = columnNames();
        INIT("Wide", names);
        if (!Status()) {
            SetPrimaryKey(1);
            for (int i = 0; i < names.size(); ++i)
                SETDATAFIELD(i + 1, DataField(names[i], specOf(names[i])));
        }
    }
};

qint64 readThroughTable()
{
    WIDE table;
    qint64 rows = 0;
    while (!table.Eof()) {
        for (int column = 1; column <= 20; ++column)
            benchmark::DoNotOptimize(table.FieldGet(column));
        ++rows;
        table.SKIP(1);
    }
    return rows;
}

qint64 readBare()
{
    SQLHDBC dbc = appSqlConnection()->handle();
    {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        SQLExecDirectW(stmt, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(kSelect.utf16())), SQL_NTS);
        qint64 rows = 0;
        SQLWCHAR text[128];
        qint64 integer = 0;
        double number = 0;
        SQLLEN indicator = 0;
        while (SQL_SUCCEEDED(SQLFetch(stmt))) {
            SQLGetData(stmt, 1, SQL_C_SBIGINT, &integer, 0, &indicator);
            for (SQLUSMALLINT c = 2; c <= 11; ++c)
                SQLGetData(stmt, c, SQL_C_WCHAR, text, sizeof text, &indicator);
            for (SQLUSMALLINT c = 12; c <= 16; ++c)
                SQLGetData(stmt, c, SQL_C_DOUBLE, &number, 0, &indicator);
            for (SQLUSMALLINT c = 17; c <= 18; ++c)
                SQLGetData(stmt, c, SQL_C_SBIGINT, &integer, 0, &indicator);
            for (SQLUSMALLINT c = 19; c <= 20; ++c)
                SQLGetData(stmt, c, SQL_C_WCHAR, text, sizeof text, &indicator);
            benchmark::DoNotOptimize(text);
            ++rows;
        }
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return rows;
    }
}

// A private data source with the filled table, made once per run. The table
// is filled and the two reads are measured in child processes, so that both
// measurements start from the same small process image; only then does this
// process open its own connection for the timed runs.
struct Database {
    QTemporaryDir dir;
    std::unique_ptr<ScopedAppSqlConnection> connection;
    peakmemory::Peak bare;
    peakmemory::Peak table;

    Database()
    {
        const QString ini = dir.path() + "/odbc.ini";
        QFile file(ini);
        file.open(QIODevice::WriteOnly);
        file.write(("[TOLVARIN_BENCH]\nDriver=SQLite3\nDatabase=" + dir.path() + "/bench.db\n").toUtf8());
        file.close();
        qputenv("ODBCINI", ini.toLocal8Bit());
        SQLWritePrivateProfileString("TOLVARIN_BENCH", "Timeout", "5000", "odbc.ini");
        peakmemory::measure([] {
            ScopedAppSqlConnection own(QStringLiteral("TOLVARIN_BENCH"));
            fill(*appSqlConnection());
        });
        bare = peakOf(readBare);
        table = peakOf(readThroughTable);
        connection = std::make_unique<ScopedAppSqlConnection>("TOLVARIN_BENCH");
    }

    static peakmemory::Peak peakOf(qint64 (*read)())
    {
        return peakmemory::measure([read] {
            ScopedAppSqlConnection own(QStringLiteral("TOLVARIN_BENCH"));
            read();
        });
    }

    static void fill(odbc::Connection& db)
    {
        odbc::Statement create(db);
        create.execute("CREATE TABLE Wide (ID INTEGER PRIMARY KEY AUTOINCREMENT, C1 VARCHAR(30), C2 VARCHAR(30), "
                       "C3 VARCHAR(30), C4 VARCHAR(30), C5 VARCHAR(30), C6 VARCHAR(30), C7 VARCHAR(30), "
                       "C8 VARCHAR(30), C9 VARCHAR(30), C10 VARCHAR(30), N1 NUMERIC(10,2), N2 NUMERIC(10,2), "
                       "N3 NUMERIC(10,2), N4 NUMERIC(10,2), N5 NUMERIC(10,2), L1 SMALLINT, L2 SMALLINT, "
                       "ADate VARCHAR(23), BDate VARCHAR(23))");
        odbc::Statement insert(db);
        insert.prepare("INSERT INTO Wide (C1, C2, C3, C4, C5, C6, C7, C8, C9, C10, N1, N2, N3, N4, N5, L1, L2, "
                       "ADate, BDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int row = 0; row < kRows; ++row) {
            for (int c = 0; c < 10; ++c)
                insert.bindValue(c, QStringLiteral("ΚΕΙΜΕΝΟ %1 %2").arg(row).arg(c));
            for (int n = 0; n < 5; ++n)
                insert.bindValue(10 + n, row * 1.25 + n);
            insert.bindValue(15, row % 2 == 0);
            insert.bindValue(16, row % 3 == 0);
            insert.bindValue(17, QDate(2000, 1, 1).addDays(row % 9000));
            insert.bindValue(18, QDate(2020, 6, 1));
            insert.execute();
        }
        db.commit();
    }
};

Database& database()
{
    static Database db;
    return db;
}

double elapsedMs(const std::function<qint64()>& read, bool* rightCount)
{
    const auto start = std::chrono::steady_clock::now();
    *rightCount = read() == kRows && *rightCount;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The two reads take turns within each iteration, so the ratio of their times
// is taken over the same moments of the machine: on a shared machine two
// benchmarks run one after the other meet different loads.
void BM_TableLayerAndBareLoop(benchmark::State& state)
{
    database();
    double bareMs = 0;
    double layerMs = 0;
    bool rightCount = true;
    for (auto _ : state) {
        bareMs += elapsedMs(readBare, &rightCount);
        layerMs += elapsedMs(readThroughTable, &rightCount);
    }
    if (!rightCount)
        state.SkipWithError("wrong row count");
    state.counters["bare_ms"] = benchmark::Counter(bareMs, benchmark::Counter::kAvgIterations);
    state.counters["layer_ms"] = benchmark::Counter(layerMs, benchmark::Counter::kAvgIterations);
    state.counters["bare_peak_MB"] = database().bare.peakMb();
    state.counters["layer_peak_MB"] = database().table.peakMb();
    state.counters["bare_growth_MB"] = database().bare.growthMb();
    state.counters["layer_growth_MB"] = database().table.growthMb();
}

BENCHMARK(BM_TableLayerAndBareLoop)->Unit(benchmark::kMillisecond)->MinTime(4.0);

} // namespace

BENCHMARK_MAIN();
