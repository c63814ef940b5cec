// The patient list's name search on a practice: a name prefix typed into the
// list window, the search button pressed, up to the painted grid with its
// first page of rows.
//
//   make-practice --dsn PRACTICE            (once: a practice of 100,000 patients)
//   TOLVARIN_BENCH_DSN=PRACTICE QT_QPA_PLATFORM=offscreen patient_search
//
// Each iteration searches the next of a few prefixes (surnames of the
// practice, a surname with a first name, a prefix typed in lower case).
//
// Beside it, for the same prefixes: the statement the search runs for its
// first page (256 rows, through the grid's statement source, in the list's
// order), and the bare indexed statement (the same condition and order,
// LIMIT 256, read through plain ODBC): the page must read about a page of
// rows through the name index, whatever the size of the practice.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "QuietDriverLogs.h"
#include "PracticeBench.h"

#include "core/SystemFunctions.h"
#include "grid/GridSource.h"
#include "patients/PatientSearchWindow.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "BenchStart.h"

namespace {

const QStringList kPrefixes{QStringLiteral("ΚΑΡΑΓ"), QStringLiteral("ΜΑΚΡ ΓΕ"), QStringLiteral("βλαχ"),
                            QStringLiteral("ΣΤΑΥΡΟΠ ΜΑΡ"), QStringLiteral("ΘΕΟΔ")};
const QString kColumns = QStringLiteral("ACode, ACode2, AOnepon, AFather, AAddress, ATopos, ATel1");
constexpr int kPage = 256;

// The list's order: its columns and the expressions the window orders them by.
QHash<QString, QStringList> listOrderKeys()
{
    DWFINDASTHEN window;
    return window.AORDERKEYS;
}

void namePage(benchmark::State& state)
{
    const QHash<QString, QStringList> keys = listOrderKeys();
    int next = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const FindCondition where = patientNameCondition(kPrefixes.at(next++ % kPrefixes.size()));
        SqlStatementSource source(QStringLiteral("SELECT %1 FROM Asthen WHERE %2").arg(kColumns, where.text),
                                  where.params);
        source.setOrderBy(QStringLiteral("AOnepon"), keys);
        source.setRowKey(QStringLiteral("ACode")); // as the list's window has it
        rows += source.rows(0, kPage).size();
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void bareIndexedPage(benchmark::State& state)
{
    const QString order = orderKeysExpanded(QStringLiteral("AOnepon"), listOrderKeys());
    odbc::Connection& connection = *appSqlConnection();
    int next = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const FindCondition where = patientNameCondition(kPrefixes.at(next++ % kPrefixes.size()));
        odbc::Statement page(connection);
        page.execute(QStringLiteral("SELECT %1 FROM Asthen WHERE %2 ORDER BY %3 LIMIT %4")
                         .arg(kColumns, where.text, order)
                         .arg(kPage),
                     where.params);
        while (page.next()) {
            for (int c = 0; c < page.columnCount(); ++c)
                benchmark::DoNotOptimize(page.value(c));
            ++rows;
        }
        page.closeCursor();
        connection.commit();
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void patientNameSearch(benchmark::State& state)
{
    QMdiArea area;
    area.resize(1280, 1024);
    area.show();
    auto* window = new DWFINDASTHEN;
    showDataWindow(window, &area);
    QApplication::processEvents();
    window->LMUTENOTFOUNDMESSAGE = true; // every prefix finds patients; no box may stop the run
    auto* name = window->findChild<QLineEdit*>(QStringLiteral("SF_NAME"));
    auto* search = window->findChild<QPushButton*>(QStringLiteral("SEARCHBUTTON"));
    int next = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        name->setText(kPrefixes.at(next++ % kPrefixes.size()));
        search->click();
        paintOnScreen(window);
        rows += window->listedRows();
    }
    state.counters["rows_shown"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
    delete window;
}

BENCHMARK(patientNameSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(namePage)->Unit(benchmark::kMillisecond);
BENCHMARK(bareIndexedPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The process as main() sets it up (see limitThreadMemory()).
    limitThreadMemory();
    QApplication app(argc, argv);
    const QuietDriverLogs quietDriverLogs;
    if (!benchArguments(&argc, argv))
        return 2;
    const QString dsn = benchDataSource("patient_search");
    if (dsn.isEmpty())
        return 2;
    ScopedAppSqlConnection connection(dsn);
    if (!connection.isOpen()) {
        std::fprintf(stderr, "patient_search: %s: %s\n", qPrintable(dsn), qPrintable(connection.error().message()));
        return 1;
    }
    // The name index comes with the schema's level.
    const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema();
    if (!upgrade.ok) {
        std::fprintf(stderr, "patient_search: %s\n", qPrintable(upgrade.error.message()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
