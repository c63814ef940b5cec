// What the program sends to a PostgreSQL practice for the day view of a busy
// day, the name search's first page, the patient window's row and the marks
// of its tabs, and a patient's save, through its own layers (ODBC, the day
// view's rows model, the grid's statement source, the record row), each
// beside the same statements sent bare with libpq on a connection of its own.
// And the bare comparison of a save on screen (SaveBench): one new row of a
// patient, an appointment and a visit inserted and committed through libpq,
// which on a server that writes each commit to its disk is mostly that wait.
//
//   TOLVARIN_BENCH_DSN=PRACTICE_PG TOLVARIN_BENCH_PG='host=127.0.0.1 port=... dbname=... user=...'
//       build-rel/PgStatementsBench      (the data source's database, bare)
#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

#include "QuietDriverLogs.h"
#include "PracticeBench.h"
#include "framework/RecordRow.h"
#include "framework/SqlRowsModel.h"
#include "grid/GridSource.h"
#include "patients/PatientSearchWindow.h"
#include "platform/postgres/PqLibrary.h"
#include "sql/SqlDialect.h"
#include "sql/SqlLiterals.h"

namespace {

QList<qint64> g_patients;
qint64 g_doctor = 0;
QString g_day; // the busy day as stored
int g_asthenColumns = 0;
PGconn* g_bare = nullptr;

const char* const kMarkTables[] = {"Ajenda", "Documents", "Cure", "Exetas", "KlPict",
                                   "Oftalm", "Nefro", "Neuro", "Agia"};
const QString kDayView = QStringLiteral(
    "SELECT (SELECT TRIM(AOnepon) FROM Asthen WHERE Asthen.ACode = Ajenda.ACode) AS PatientName, Notes, "
    "(SELECT TRIM(BaName) FROM Doctor WHERE Doctor.BaId = Ajenda.DoctorID) AS DoctorName, ID, ACode, ADate, DoctorID "
    "FROM Ajenda WHERE DoctorID = %1 AND ADate = %2 ORDER BY ADate, DoctorID, ID");
const QString kListColumns = QStringLiteral("ACode, ACode2, AOnepon, AFather, AAddress, ATopos, ATel1");
const QStringList kPrefixes{QStringLiteral("ΠΑΠ"), QStringLiteral("ΓΕΩ"), QStringLiteral("ΚΩΝ"),
                            QStringLiteral("ΜΑΡ"), QStringLiteral("ΝΙΚ"), QStringLiteral("ΔΗΜ")};

// A statement sent bare, its values read as text as a client would.
int bareQuery(const QString& sql, const QList<QByteArray>& params, int columns)
{
    const pqapi::Functions& pq = pqapi::fn();
    QList<const char*> values;
    for (const QByteArray& p : params)
        values << p.constData();
    const QByteArray text = sql.toUtf8();
    PGresult* result = pq.PQexecParams(g_bare, text.constData(), int(values.size()), nullptr,
                                       values.isEmpty() ? nullptr : values.constData(), nullptr, nullptr, 0);
    const int rows = pq.PQntuples(result);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(pq.PQgetvalue(result, r, c));
    const bool ok = pq.PQresultStatus(result) == PGRES_TUPLES_OK || pq.PQresultStatus(result) == PGRES_COMMAND_OK;
    pq.PQclear(result);
    return ok ? rows : -1;
}

QHash<QString, QStringList> listOrderKeys()
{
    DWFINDASTHEN window;
    return window.AORDERKEYS;
}

void dayView(benchmark::State& state)
{
    SqlRowsModel model;
    qint64 rows = 0;
    for (auto _ : state) {
        model.select(kDayView.arg(QStringLiteral("?"), QStringLiteral("?")), {g_doctor, g_day}, {}, QStringLiteral("ID"));
        rows = model.rowCount();
    }
    state.counters["rows"] = double(rows);
}

void bareDayView(benchmark::State& state)
{
    const QList<QByteArray> params{QByteArray::number(g_doctor), g_day.toUtf8()};
    int rows = 0;
    for (auto _ : state)
        rows = bareQuery(kDayView.arg(QStringLiteral("$1"), QStringLiteral("$2")), params, 7);
    state.counters["rows"] = rows;
}

void namePage(benchmark::State& state)
{
    const QHash<QString, QStringList> keys = listOrderKeys();
    int next = 0;
    for (auto _ : state) {
        const FindCondition where = patientNameCondition(kPrefixes.at(next++ % kPrefixes.size()));
        SqlStatementSource source(QStringLiteral("SELECT %1 FROM Asthen WHERE %2").arg(kListColumns, where.text),
                                  where.params);
        source.setOrderBy(QStringLiteral("AOnepon"), keys);
        source.setRowKey(QStringLiteral("ACode"));
        benchmark::DoNotOptimize(source.rows(0, 20));
    }
}

void bareNamePage(benchmark::State& state)
{
    const QString order = orderKeysExpanded(QStringLiteral("AOnepon"), listOrderKeys());
    int next = 0;
    for (auto _ : state) {
        const FindCondition where = patientNameCondition(kPrefixes.at(next++ % kPrefixes.size()));
        QString sql = QStringLiteral("SELECT %1 FROM Asthen WHERE %2 ORDER BY %3 LIMIT 256").arg(kListColumns, where.text, order);
        QList<QByteArray> params;
        for (int i = 0; i < where.params.size(); ++i) {
            sql.replace(sql.indexOf(QLatin1Char('?')), 1, QStringLiteral("$%1").arg(i + 1));
            params << where.params.at(i).toString().toUtf8();
        }
        bareQuery(sql, params, 7);
    }
}

// The marks of the patient window's tabs: one statement counts the rows of
// every table, as the window reads them.
QString marksStatement(bool bare)
{
    QStringList counts;
    int n = 0;
    for (const char* table : kMarkTables)
        counts << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE ACode = %2)")
                      .arg(QLatin1String(table), bare ? QStringLiteral("$%1").arg(++n) : QStringLiteral("?"));
    return QStringLiteral("SELECT ") + counts.join(QStringLiteral(", "));
}

void patientRowAndMarks(benchmark::State& state)
{
    odbc::Connection& connection = *appSqlConnection();
    const QString marks = marksStatement(false);
    int next = 0;
    for (auto _ : state) {
        const qint64 code = g_patients.at(next++ % g_patients.size());
        RecordRow row(QStringLiteral("Asthen"), QStringLiteral("ACode"));
        benchmark::DoNotOptimize(row.read(code));
        odbc::Statement count(connection);
        count.execute(marks, QVariantList(std::size(kMarkTables), code));
        if (count.next())
            for (int c = 0; c < count.columnCount(); ++c)
                benchmark::DoNotOptimize(count.getInt64(c));
        count.closeCursor();
        connection.commit();
    }
}

void bareRowAndMarks(benchmark::State& state)
{
    const QString marks = marksStatement(true);
    int next = 0;
    for (auto _ : state) {
        const QByteArray code = QByteArray::number(g_patients.at(next++ % g_patients.size()));
        bareQuery(QStringLiteral("SELECT * FROM Asthen WHERE ACode = $1"), {code}, g_asthenColumns);
        bareQuery(marks, QList<QByteArray>(std::size(kMarkTables), code), int(std::size(kMarkTables)));
    }
}

// A patient's save as the record window makes it on OK: one write, which
// reads the stored row again in its own transaction to tell another
// workstation's change and then writes the row where it still holds the
// values read.
void patientSave(benchmark::State& state)
{
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RecordRow row(QStringLiteral("Asthen"), QStringLiteral("ACode"));
        row.read(g_patients.at(next++ % g_patients.size()));
        const QString father = row.value(QStringLiteral("AFather")).toString();
        state.ResumeTiming();
        row.write({{QStringLiteral("AFather"), father == QStringLiteral("Α") ? QStringLiteral("Β") : QStringLiteral("Α")}});
    }
}

void bareSave(benchmark::State& state)
{
    int next = 0;
    const pqapi::Functions& pq = pqapi::fn();
    for (auto _ : state) {
        const QByteArray code = QByteArray::number(g_patients.at(next++ % g_patients.size()));
        pq.PQclear(pq.PQexec(g_bare, "BEGIN"));
        bareQuery(QStringLiteral("SELECT * FROM Asthen WHERE ACode = $1"), {code}, g_asthenColumns);
        bareQuery(QStringLiteral("UPDATE Asthen SET AFather = CASE WHEN AFather = 'Α' THEN 'Β' ELSE 'Α' END "
                                 "WHERE ACode = $1"),
                  {code}, 0);
        pq.PQclear(pq.PQexec(g_bare, "COMMIT"));
    }
}

// One new row inserted and committed, as a client writes it: BEGIN, the
// INSERT with its values bound, COMMIT. The rows go again afterwards.
struct NewRow {
    const char* table;
    const char* key;
    const char* insert; // $1 is a patient's code
};
const NewRow kNewRows[] = {
    {"Asthen", "ACode", "INSERT INTO Asthen (AOnepon) VALUES ('ΔΟΚΙΜΑΣΤΙΚΟΣ ' || $1) RETURNING ACode"},
    {"Ajenda", "ID", "INSERT INTO Ajenda (ACode, ADate, DoctorID, Notes) VALUES ($1, '2030-01-01 00:00:00.000', 1, "
                     "'ΔΟΚΙΜΗ') RETURNING ID"},
    {"Cure", "Id", "INSERT INTO Cure (ACode, CDate, CDoctor, CDiabmemo) VALUES ($1, '2030-01-01 00:00:00.000', 1, "
                   "'ΣΗΜΕΙΩΣΗ') RETURNING Id"},
};

void bareInsert(benchmark::State& state)
{
    const NewRow& row = kNewRows[state.range(0)];
    state.SetLabel(row.table);
    const pqapi::Functions& pq = pqapi::fn();
    const auto largest = [&] {
        PGresult* result =
            pq.PQexec(g_bare, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2")
                                  .arg(QLatin1String(row.key), QLatin1String(row.table)).toUtf8().constData());
        const QByteArray last = pq.PQntuples(result) == 1 ? QByteArray(pq.PQgetvalue(result, 0, 0)) : "0";
        pq.PQclear(result);
        return last;
    };
    const QByteArray before = largest();
    int next = 0;
    double slowest = 0; // a commit the disk held up shows here
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const QByteArray code = QByteArray::number(g_patients.at(next++ % g_patients.size()));
        pq.PQclear(pq.PQexec(g_bare, "BEGIN"));
        if (bareQuery(QString::fromUtf8(row.insert), {code}, 1) != 1) {
            state.SkipWithError("the insert failed");
            break;
        }
        PGresult* committed = pq.PQexec(g_bare, "COMMIT");
        const bool ok = pq.PQresultStatus(committed) == PGRES_COMMAND_OK;
        pq.PQclear(committed);
        if (!ok) {
            state.SkipWithError("the commit failed");
            break;
        }
        slowest = std::max(
            slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    state.counters["max_ms"] = slowest;
    pq.PQclear(pq.PQexec(g_bare, "ROLLBACK"));
    bareQuery(QStringLiteral("DELETE FROM %1 WHERE %2 > $1").arg(QLatin1String(row.table), QLatin1String(row.key)),
              {before}, 0);
}

BENCHMARK(dayView)->Unit(benchmark::kMillisecond);
BENCHMARK(bareDayView)->Unit(benchmark::kMillisecond);
BENCHMARK(namePage)->Unit(benchmark::kMillisecond);
BENCHMARK(bareNamePage)->Unit(benchmark::kMillisecond);
BENCHMARK(patientRowAndMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(bareRowAndMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(patientSave)->Unit(benchmark::kMillisecond);
BENCHMARK(bareSave)->Unit(benchmark::kMillisecond);
BENCHMARK(bareInsert)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The doctor and day with the most appointments.
bool pickBusyDay()
{
    odbc::Statement st(*appSqlConnection());
    if (!st.execute(QStringLiteral("SELECT DoctorID, ADate, COUNT(*) FROM Ajenda GROUP BY DoctorID, ADate "
                                   "ORDER BY COUNT(*) DESC") +
                    appSqlDialect().limitClause(1)) ||
        !st.next())
        return false;
    g_doctor = st.getInt64(0);
    g_day = st.getString(1);
    st.closeCursor();
    odbc::Statement columns(*appSqlConnection());
    columns.execute(QStringLiteral("SELECT * FROM Asthen WHERE 1 = 0"));
    g_asthenColumns = columns.columnCount();
    columns.closeCursor();
    appSqlConnection()->commit();
    return !g_day.isEmpty();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the list's order comes from its window
    const QuietDriverLogs quietDriverLogs;
    if (!pqapi::load()) {
        std::fprintf(stderr, "PgStatementsBench: %s\n", qPrintable(pqapi::loadError()));
        return 1;
    }
    // The bare connection, from libpq's own connection text.
    const QByteArray conninfo = qgetenv("TOLVARIN_BENCH_PG");
    const char* keywords[] = {"dbname", nullptr};
    const char* values[] = {conninfo.constData(), nullptr};
    g_bare = pqapi::fn().PQconnectdbParams(keywords, values, 1);
    if (pqapi::fn().PQstatus(g_bare) != CONNECTION_OK) {
        std::fprintf(stderr, "PgStatementsBench: TOLVARIN_BENCH_PG: %s\n", pqapi::fn().PQerrorMessage(g_bare));
        return 1;
    }
    return runPracticeBenchmarks("PgStatementsBench", argc, argv, &g_patients, [] {
        return pickBusyDay() ? spreadPatients(100) : QList<qint64>();
    });
}
