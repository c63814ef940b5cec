// Reads 100,000 rows of a 20-column SQLite table through VELTOSQLTABLE and
// through a bare ODBC fetch loop of the same statement, in one run: the time
// of each, and the peak memory of one read of each (counters peak_MB and
// growth_MB, measured in a child process from the same starting image).
//   build/SqlTableBench
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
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

void countPeak(benchmark::State& state, const peakmemory::Peak& peak)
{
    state.counters["peak_MB"] = peak.peakMb();
    state.counters["growth_MB"] = peak.growthMb();
}

void BM_VeltoSqlTable(benchmark::State& state)
{
    database();
    for (auto _ : state)
        if (readThroughTable() != kRows)
            state.SkipWithError("wrong row count");
    countPeak(state, database().table);
}

void BM_BareOdbcLoop(benchmark::State& state)
{
    database();
    for (auto _ : state)
        if (readBare() != kRows)
            state.SkipWithError("wrong row count");
    countPeak(state, database().bare);
}

BENCHMARK(BM_BareOdbcLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VeltoSqlTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
