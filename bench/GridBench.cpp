// The grid over the patients of a practice made by make-practice, as the
// patient list shows them (in name order through the name index, the patient
// code telling equal names apart): opening the grid and painting its first
// page; then each from the key, or the scroll bar's move, to the painted grid:
// End, the scroll bar dragged to the middle (of a list that has learned its
// places while idle, and of one just opened) and Page Down in the middle; beside
// reading every row into the model first (a query copied into an array
// server), with the peak memory of both ways.
//
//   TOLVARIN_BENCH_DSN=PRACTICE build-rel/GridBench
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "PeakMemory.h"
#include "core/SystemFunctions.h"
#include "fields/StepwiseGridModel.h"
#include "patients/PatientSearchWindow.h"
#include "grid/ArrayServer.h"
#include "grid/GridSource.h"
#include "grid/VeltoBBrowser.h"
#include "sql/SqlConnection.h"
#include "sql/SqlSelect.h"
#include "BenchStart.h"

namespace {

QString g_dataSource; // TOLVARIN_BENCH_DSN

const QString kSelect = QStringLiteral("SELECT ACode, AOnepon, AFather, AYear, ATopos, AAddress, ATel1, ATel2 FROM Asthen");

GridProfile patientProfile()
{
    return {GridColumnProfile(QStringLiteral("Κωδικός"), QStringLiteral("ACode"), 8),
            GridColumnProfile(QStringLiteral("Ονοματεπώνυμο"), QStringLiteral("AOnepon"), 30),
            GridColumnProfile(QStringLiteral("Πατρώνυμο"), QStringLiteral("AFather"), 12),
            GridColumnProfile(QStringLiteral("Γέννηση"), QStringLiteral("AYear"), 12),
            GridColumnProfile(QStringLiteral("Τόπος"), QStringLiteral("ATopos"), 16),
            GridColumnProfile(QStringLiteral("Διεύθυνση"), QStringLiteral("AAddress"), 24),
            GridColumnProfile(QStringLiteral("Τηλέφωνο"), QStringLiteral("ATel1"), 14),
            GridColumnProfile(QStringLiteral("Κινητό"), QStringLiteral("ATel2"), 14)};
}

// Paints what the grid shows now into an image (the first page after binding).
void paint(VELTOBBROWSER& grid)
{
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    grid.render(&painter);
    benchmark::DoNotOptimize(image.bits());
}

std::unique_ptr<VELTOBBROWSER> newGrid()
{
    auto grid = std::make_unique<VELTOBBROWSER>(nullptr, QStringLiteral("LIST"));
    grid->resize(1200, 700);
    return grid;
}

// The patient list's order: its columns and the expressions the window orders them by.
QHash<QString, QStringList> listOrderKeys()
{
    DWFINDASTHEN window;
    return window.AORDERKEYS;
}

std::shared_ptr<SqlStatementSource> openPaged(VELTOBBROWSER& grid)
{
    static const QHash<QString, QStringList> keys = listOrderKeys();
    auto source = std::make_shared<SqlStatementSource>(kSelect);
    source->setOrderBy(QStringLiteral("AOnepon"), keys);
    source->setRowKey(QStringLiteral("ACode"));
    grid.SETDATAPROFILE(source, patientProfile());
    return source;
}

void openAllRows(VELTOBBROWSER& grid, SQLSelect& query)
{
    query.VELTOSQLEXECUTE();
    grid.SETDATAPROFILE(query, patientProfile()); // copied whole into an array server
}

int rowsHeld(VELTOBBROWSER& grid)
{
    auto* model = qobject_cast<GRANULARITYDATABROWSER*>(grid.model());
    return model ? model->bufferedRows() : grid.model()->rowCount();
}

// What the idle steps learn in the program, learned at once.
void learnWhileIdle(SqlStatementSource& source)
{
    while (source.learnPlaces())
        ;
}

bool haveDataSource(benchmark::State& state)
{
    if (appSqlConnection() && appSqlConnection()->isOpen())
        return true;
    state.SkipWithError("set TOLVARIN_BENCH_DSN to a data source filled by make-practice");
    return false;
}

// Times `open` on a new grid per iteration; dropping the grid is not timed.
template <class Open>
void timeGrids(benchmark::State& state, Open open)
{
    for (auto _ : state) {
        auto grid = newGrid();
        open(*grid);
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}

// Times `move` and the painting of the grid it leaves, on a grid `prepare`
// opened for the iteration (not timed).
template <class Prepare, class Move>
void timeMoves(benchmark::State& state, Prepare prepare, Move move)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = newGrid();
        const std::shared_ptr<SqlStatementSource> source = prepare(*grid);
        paint(*grid);
        state.ResumeTiming();
        move(*grid);
        paint(*grid);
        state.PauseTiming();
        state.counters["rows"] = grid->model()->rowCount();
        state.counters["rows_stepped"] = double(source->rowsStepped());
        state.counters["rows_held"] = rowsHeld(*grid);
        grid.reset();
        state.ResumeTiming();
    }
}

// The peak resident size of one way of opening the grid, run by this program
// in a process of its own ("--peak paged" or "--peak all"); a forked child of
// a process with Qt's threads could deadlock.
void countPeak(benchmark::State& state, const QString& way)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), way});
    child.waitForFinished(-1);
    const QList<QByteArray> numbers = child.readAllStandardOutput().trimmed().split(' ');
    state.counters["peak_MB"] = numbers.value(1).toLong() / 1024.0;
    state.counters["growth_MB"] = (numbers.value(1).toLong() - numbers.value(0).toLong()) / 1024.0;
}

void BM_GridFirstPagePaged(benchmark::State& state)
{
    if (!haveDataSource(state))
        return;
    timeGrids(state, [&state](VELTOBBROWSER& grid) {
        openPaged(grid);
        paint(grid);
        state.counters["rows"] = grid.model()->rowCount();
    });
}

void BM_GridFirstPageAllRowsRead(benchmark::State& state)
{
    if (!haveDataSource(state))
        return;
    const auto open = [](VELTOBBROWSER& grid) {
        SQLSelect query(kSelect, appSqlConnection());
        openAllRows(grid, query);
        paint(grid);
    };
    timeGrids(state, [&state, open](VELTOBBROWSER& grid) {
        open(grid);
        state.counters["rows_held"] = grid.ASERVER ? grid.ASERVER->LastRec() : 0;
    });
    countPeak(state, QStringLiteral("all"));
}

void BM_GridEnd(benchmark::State& state)
{
    if (!haveDataSource(state))
        return;
    timeMoves(state, [](VELTOBBROWSER& grid) { return openPaged(grid); },
              [](VELTOBBROWSER& grid) { QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier); });
    countPeak(state, QStringLiteral("paged"));
}

void dragToTheMiddle(VELTOBBROWSER& grid)
{
    QScrollBar* bar = grid.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
}

void BM_GridDragToTheMiddle(benchmark::State& state)
{
    if (!haveDataSource(state))
        return;
    timeMoves(state,
              [](VELTOBBROWSER& grid) {
                  auto source = openPaged(grid);
                  learnWhileIdle(*source);
                  return source;
              },
              dragToTheMiddle);
}

void BM_GridDragToTheMiddleJustOpened(benchmark::State& state)
{
    if (!haveDataSource(state))
        return;
    timeMoves(state, [](VELTOBBROWSER& grid) { return openPaged(grid); }, dragToTheMiddle);
}

void BM_GridPageDown(benchmark::State& state)
{
    if (!haveDataSource(state))
        return;
    timeMoves(state,
              [](VELTOBBROWSER& grid) {
                  auto source = openPaged(grid);
                  dragToTheMiddle(grid);
                  grid.setCurrentRecord(grid.rowAt(0));
                  paint(grid);
                  return source;
              },
              [](VELTOBBROWSER& grid) { QTest::keyClick(&grid, Qt::Key_PageDown); });
}

BENCHMARK(BM_GridFirstPagePaged)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GridEnd)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_GridDragToTheMiddle)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GridDragToTheMiddleJustOpened)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GridPageDown)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_GridFirstPageAllRowsRead)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The process as main() sets it up (see limitThreadMemory()).
    limitThreadMemory();
    QApplication app(argc, argv);
    g_dataSource = qEnvironmentVariable("TOLVARIN_BENCH_DSN");
    std::unique_ptr<ScopedAppSqlConnection> connection;
    if (!g_dataSource.isEmpty())
        connection = std::make_unique<ScopedAppSqlConnection>(g_dataSource);
    if (argc == 3 && QByteArray(argv[1]) == "--peak") {
        // One opening in this fresh process: the resident size before it and the peak.
        const long start = peakmemory::statusKb("VmRSS:");
        auto grid = newGrid();
        if (QByteArray(argv[2]) == "all") {
            SQLSelect query(kSelect, appSqlConnection());
            openAllRows(*grid, query);
        } else {
            openPaged(*grid);
            paint(*grid);
            QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
        }
        paint(*grid);
        std::printf("%ld %ld\n", start, peakmemory::statusKb("VmHWM:"));
        return 0;
    }
    if (!benchArguments(&argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
