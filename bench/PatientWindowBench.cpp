// Opens the patient window (DWASTHEN) on a patient, with the marks of its
// twelve tabs, up to a painted window; beside it the bare operation: the
// patient's row and the nine counts behind the marks through plain ODBC.
//
//   make-practice --dsn PRACTICE            (once: a practice of 100,000 patients)
//   TOLVARIN_BENCH_DSN=PRACTICE QT_QPA_PLATFORM=offscreen PatientWindowBench
//
// Each iteration opens the next of 100 patients spread over the practice, in
// view mode so opening and closing write nothing; closing is not timed.
#include <QApplication>
#include <QMdiArea>
#include <benchmark/benchmark.h>

#include "QuietDriverLogs.h"
#include "PracticeBench.h"
#include "core/SystemFunctions.h"
#include "gui/ProgramStyle.h"
#include "patients/PatientWindow.h"

namespace {

QList<qint64> g_patients;

const char* const MARK_TABLES[] = {"Ajenda", "Documents", "Cure", "Exetas", "KlPict",
                                   "Oftalm", "Nefro", "Neuro", "Agia"};

void patientWindow(benchmark::State& state)
{
    QMdiArea area;
    area.resize(1280, 1024);
    area.show();
    QApplication::processEvents();
    int next = 0;
    for (auto _ : state) {
        RecordOpening opening;
        opening.mode = 3;
        opening.key = g_patients.at(next++ % g_patients.size());
        VELTOSQLMAINWINDOW* window = VELTOSQLOPENMAINWINDOW(QStringLiteral("DWASTHEN"), &area,
                                                            QStringLiteral("ASTHEN"), opening.key, opening);
        if (!window) {
            state.SkipWithError("the patient window did not open");
            break;
        }
        paintOnScreen(window);
        state.PauseTiming();
        window->close();
        QApplication::processEvents();
        // The closed window goes as it goes under the program's event loop;
        // outside one, processEvents() leaves deleteLater()'s deletion pending
        // and every window opened so far would stay in the area's focus chain.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void bareRowAndCounts(benchmark::State& state)
{
    odbc::Connection& connection = *appSqlConnection();
    int next = 0;
    for (auto _ : state) {
        const qint64 code = g_patients.at(next++ % g_patients.size());
        odbc::Statement row(connection);
        row.execute(QStringLiteral("SELECT * FROM Asthen WHERE ACode = ?"), {code});
        while (row.next())
            for (int c = 0; c < row.columnCount(); ++c)
                benchmark::DoNotOptimize(row.getString(c));
        row.closeCursor();
        for (const char* table : MARK_TABLES) {
            odbc::Statement count(connection);
            count.execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ACode = ?").arg(QLatin1String(table)), {code});
            if (count.next())
                benchmark::DoNotOptimize(count.getInt64(0));
            count.closeCursor();
        }
        connection.commit();
    }
}

BENCHMARK(patientWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(bareRowAndCounts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The process as main() sets it up (see limitThreadMemory()).
    limitThreadMemory();
    QApplication app(argc, argv);
    const QuietDriverLogs quietDriverLogs;
    // The program's style, as main() installs it.
    installProgramStyle();
    return runPracticeBenchmarks("PatientWindowBench", argc, argv, &g_patients);
}
