// Moving between the visits of the examinations page (TABCONTROLEXETAS) of a
// patient with 15 years of follow-up, on the patient window as a user has it
// open; beside it the bare operation: the visit's row read through plain ODBC.
//
//   make-practice --dsn PRACTICE            (once: a practice of 100,000 patients)
//   TOLVARIN_BENCH_DSN=PRACTICE QT_QPA_PLATFORM=offscreen FollowUpPageBench
//
// The window is opened in view mode, so moving writes nothing; each iteration
// selects the next visit in the history list and paints the page.
#include <QApplication>
#include <QMdiArea>
#include <benchmark/benchmark.h>

#include "PracticeBench.h"
#include "clinical/FollowUpPage.h"
#include "core/SystemFunctions.h"
#include "framework/VeltoTabWidget.h"
#include "grid/VeltoBBrowser.h"
#include "patients/PatientWindow.h"

namespace {

QList<qint64> g_patients;

// Patients with a visit a year for 15 years on the examinations page.
QList<qint64> patientsWithFifteenYears()
{
    QList<qint64> codes;
    odbc::Statement st(*appSqlConnection());
    if (st.execute(QStringLiteral("SELECT ACode FROM Exetas GROUP BY ACode HAVING COUNT(*) = 15 ORDER BY ACode")))
        while (st.next())
            codes << st.getInt64(0);
    st.closeCursor();
    appSqlConnection()->commit();
    QList<qint64> spread;
    for (int i = 0; i < 20 && !codes.isEmpty(); ++i)
        spread << codes.at(qsizetype(i) * codes.size() / 20);
    return spread;
}

void moveBetweenVisits(benchmark::State& state)
{
    QMdiArea area;
    area.resize(1280, 1024);
    area.show();
    RecordOpening opening;
    opening.mode = 3;
    opening.key = g_patients.at(state.range(0) % g_patients.size());
    auto* window = qobject_cast<DWASTHEN*>(
        VELTOSQLOPENMAINWINDOW(QStringLiteral("DWASTHEN"), &area, QStringLiteral("ASTHEN"), opening.key, opening));
    if (!window) {
        state.SkipWithError("the patient window did not open");
        return;
    }
    window->tabs()->selectTab(window->tabs()->indexOfPage(QStringLiteral("TABCONTROLEXETAS")));
    auto* page = qobject_cast<FollowUpPage*>(window->TABPAGE(QStringLiteral("TABCONTROLEXETAS")));
    if (!page || page->rowCount() != 15) {
        state.SkipWithError("the examinations page does not show the 15 visits");
        return;
    }
    QApplication::processEvents();
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % 15;
        page->OBROWSEWINDOW->setCurrentRecord(row);
        paintOnScreen(page);
    }
    window->close();
    QApplication::processEvents();
}

void bareVisitRow(benchmark::State& state)
{
    odbc::Connection& connection = *appSqlConnection();
    QList<qint64> keys;
    odbc::Statement ids(connection);
    ids.execute(QStringLiteral("SELECT ID FROM Exetas WHERE ACode = ?"),
                {g_patients.at(state.range(0) % g_patients.size())});
    while (ids.next())
        keys << ids.getInt64(0);
    ids.closeCursor();
    connection.commit();
    int next = 0;
    for (auto _ : state) {
        odbc::Statement row(connection);
        row.execute(QStringLiteral("SELECT * FROM Exetas WHERE ID = ?"), {keys.at(next++ % keys.size())});
        while (row.next())
            for (int c = 0; c < row.columnCount(); ++c)
                benchmark::DoNotOptimize(row.getString(c));
        row.closeCursor();
        connection.commit();
    }
}

BENCHMARK(moveBetweenVisits)->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(bareVisitRow)->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The process as main() sets it up (see limitThreadMemory()).
    limitThreadMemory();
    QApplication app(argc, argv);
    return runPracticeBenchmarks("FollowUpPageBench", argc, argv, &g_patients, patientsWithFifteenYears);
}
