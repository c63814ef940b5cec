// The grid over the patients of a practice made by make-practice (100,000
// patients): opening the grid and painting its first page through the paged
// model, beside reading every row into the model first (a query copied into
// an array server); then scrolling to the last row through the paged model,
// with the rows the model holds at the end and the peak memory of each way.
//
//   TOLVARIN_BENCH_DSN=PRACTICE build-rel/GridBench
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "PeakMemory.h"
#include "core/SystemFunctions.h"
#include "fields/StepwiseGridModel.h"
#include "grid/ArrayServer.h"
#include "grid/GridSource.h"
#include "grid/VeltoBBrowser.h"
#include "sql/SqlConnection.h"
#include "sql/SqlSelect.h"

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

void openPaged(VELTOBBROWSER& grid)
{
    grid.SETDATAPROFILE(std::make_shared<SqlStatementSource>(kSelect), patientProfile());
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

// Scrolls page by page to the last row; the number of rows scrolled over.
int scrollToEnd(VELTOBBROWSER& grid)
{
    QAbstractItemModel* model = grid.model();
    while (model->canFetchMore({})) {
        grid.scrollToBottom();
        model->fetchMore({});
        benchmark::DoNotOptimize(model->data(model->index(model->rowCount() - 1, 1)));
    }
    grid.scrollToBottom();
    return model->rowCount();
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
    timeGrids(state, [](VELTOBBROWSER& grid) {
        openPaged(grid);
        paint(grid);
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

void BM_GridScrollToEndPaged(benchmark::State& state)
{
    if (!haveDataSource(state))
        return;
    timeGrids(state, [&state](VELTOBBROWSER& grid) {
        openPaged(grid);
        state.counters["rows_scrolled"] = scrollToEnd(grid);
        state.counters["rows_held"] = rowsHeld(grid);
        paint(grid);
    });
    countPeak(state, QStringLiteral("paged"));
}

BENCHMARK(BM_GridFirstPagePaged)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GridFirstPageAllRowsRead)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GridScrollToEndPaged)->Unit(benchmark::kMillisecond)->Iterations(1);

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
            scrollToEnd(*grid);
        }
        paint(*grid);
        std::printf("%ld %ld\n", start, peakmemory::statusKb("VmHWM:"));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
