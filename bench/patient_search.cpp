// The patient list's name search on a practice: a name prefix typed into the
// list window, the search button pressed, up to the painted grid with its
// first page of rows.
//
//   make-practice --dsn PRACTICE            (once: a practice of 100,000 patients)
//   TOLVARIN_BENCH_DSN=PRACTICE QT_QPA_PLATFORM=offscreen patient_search
//
// Each iteration searches the next of a few prefixes (surnames of the
// practice, a surname with a first name, a prefix typed in lower case).
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "PracticeBench.h"

#include "patients/PatientSearchWindow.h"
#include "sql/SchemaRunner.h"
#include "sql/SqlConnection.h"

namespace {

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
    const QStringList prefixes{QStringLiteral("ΚΑΡΑΓ"), QStringLiteral("ΜΑΚΡ ΓΕ"), QStringLiteral("βλαχ"),
                               QStringLiteral("ΣΤΑΥΡΟΠ ΜΑΡ"), QStringLiteral("ΘΕΟΔ")};
    int next = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        name->setText(prefixes.at(next++ % prefixes.size()));
        search->click();
        paintOnScreen(window);
        rows += window->listedRows();
    }
    state.counters["rows_shown"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
    delete window;
}

BENCHMARK(patientNameSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString dsn = qEnvironmentVariable("TOLVARIN_BENCH_DSN", QStringLiteral("TOLVARIN"));
    ScopedAppSqlConnection connection(dsn);
    if (!connection.isOpen()) {
        std::fprintf(stderr, "patient_search: %s: %s\n", qPrintable(dsn), qPrintable(connection.error().message()));
        return 1;
    }
    // The name index comes with the schema's level.
    const SchemaUpgrade upgrade = upgradeSchema(*appSqlConnection());
    if (!upgrade.ok) {
        std::fprintf(stderr, "patient_search: %s\n", qPrintable(upgrade.error.message()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
