// The appointment day view of a busy day: the doctor with the most
// appointments on one day of the practice, read into the grid and painted.
//
//   make-practice --dsn PRACTICE            (once: a practice of 100,000 patients)
//   TOLVARIN_BENCH_DSN=PRACTICE QT_QPA_PLATFORM=offscreen day_view
//
// Each iteration steps to the busy day from the day before it ("<<" then
// ">>"), so every iteration reads that day anew, and paints the window.
// Beside it the view's opening, to its painted window, and a bare window's:
// a plain table view of the same size over the busy day's rows held in
// memory, made, shown and painted.
#include <QApplication>
#include <QMdiArea>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "QuietDriverLogs.h"
#include "PracticeBench.h"

#include "agenda/AppointmentDayView.h"
#include "core/ApplicationControl.h"
#include "core/SystemFunctions.h"
#include "framework/SqlRowsModel.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlLiterals.h"
#include "BenchStart.h"

namespace {

// The logged-in doctor is the busy one, so the view opens on his rows.
class BenchApplication : public ApplicationControl {
public:
    BenchApplication() { setApplicationControl(this); }
    void QUIT() override {}
    bool quitRequested() const override { return false; }
    qint64 currentDoctorId() const override { return doctor; }
    qint64 doctor = 0;
};

qint64 g_doctor = 0;
QDate g_day;
qint64 g_rows = 0;

bool pickBusyDay() {
    odbc::Statement st(*appSqlConnection());
    const QString sql =
        QStringLiteral("SELECT DoctorID, ADate, COUNT(*) FROM Ajenda GROUP BY DoctorID, ADate "
                       "ORDER BY COUNT(*) DESC") +
        appSqlDialect().limitClause(1);
    if (!st.execute(sql) || !st.next())
        return false;
    g_doctor = st.getInt64(0);
    g_day = SQL2DATE(st.value(1));
    g_rows = st.getInt64(2);
    st.closeCursor();
    appSqlConnection()->commit();
    return g_day.isValid();
}

void dayViewOfABusyDay(benchmark::State& state) {
    BenchApplication application;
    application.doctor = g_doctor;
    QMdiArea area;
    area.resize(1280, 1024);
    area.show();
    auto* view = new VAVIZUZEZEZITOLVARIN;
    area.addSubWindow(view);
    view->show();
    view->setSF_DATE(g_day.addDays(-1));
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        view->GOBACKBUTTON();
        view->setSF_DATE(g_day.addDays(-1));
        state.ResumeTiming();
        view->GONEXTBUTTON();
        paintOnScreen(view);
        if (view->rows()->rowCount() != g_rows) {
            state.SkipWithError("the busy day was not listed whole");
            break;
        }
    }
    state.counters["rows"] = double(g_rows);
    view->close();
}

void dayViewOpening(benchmark::State& state) {
    BenchApplication application;
    application.doctor = g_doctor;
    QMdiArea area;
    area.resize(1280, 1024);
    area.show();
    QApplication::processEvents();
    for (auto _ : state) {
        auto* view = new VAVIZUZEZEZITOLVARIN;
        area.addSubWindow(view);
        view->show();
        paintOnScreen(view);
        state.PauseTiming();
        view->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void bareWindowOpening(benchmark::State& state) {
    QStandardItemModel rows(int(g_rows), 3);
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            rows.setItem(r, c, new QStandardItem(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΕΩΡΓΙΟΣ %1").arg(r)));
    QMdiArea area;
    area.resize(1280, 1024);
    area.show();
    QApplication::processEvents();
    for (auto _ : state) {
        auto* window = new QTableView;
        window->setModel(&rows);
        area.addSubWindow(window);
        window->resize(900, 600);
        window->show();
        paintOnScreen(window);
        state.PauseTiming();
        window->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

BENCHMARK(dayViewOfABusyDay)->Unit(benchmark::kMillisecond);
BENCHMARK(dayViewOpening)->Unit(benchmark::kMillisecond);
BENCHMARK(bareWindowOpening)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The process as main() sets it up (see limitThreadMemory()).
    limitThreadMemory();
    QApplication app(argc, argv);
    const QuietDriverLogs quietDriverLogs;
    // The window's layout is a resource of the library, linked here piecemeal.
    Q_INIT_RESOURCE(dialogs);
    if (!benchArguments(&argc, argv))
        return 2;
    const QString dsn = benchDataSource("day_view");
    if (dsn.isEmpty())
        return 2;
    ScopedAppSqlConnection connection(dsn);
    if (!connection.isOpen()) {
        std::fprintf(stderr, "day_view: %s: %s\n", qPrintable(dsn),
                     qPrintable(connection.error().message()));
        return 1;
    }
    if (!pickBusyDay()) {
        std::fprintf(stderr, "day_view: no appointments in %s (run make-practice first)\n",
                     qPrintable(dsn));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
