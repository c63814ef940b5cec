// Opens a patient's record window with two detail pages (treatments and
// examinations) in an MDI area, up to a painted window, and closes it again.
//
//   make-practice --dsn PRACTICE            (once: a practice of 100,000 patients)
//   TOLVARIN_BENCH_DSN=PRACTICE QT_QPA_PLATFORM=offscreen open_record_window
//
// Each iteration opens the next of 100 patients spread over the practice.
#include <QApplication>
#include <QMdiArea>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "PracticeBench.h"

#include "core/ClassRegistry.h"
#include "core/SystemFunctions.h"
#include "framework/SqlPageWindow.h"
#include "framework/SqlRecordWindow.h"
#include "framework/VeltoTabWidget.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"

namespace {

// Measures how long a patient's record takes to appear, from constructing the window to painting
// it. main() opens the connection, then pickPatients() fills this list with the keys to open, and
// only then do the benchmarks run, since openRecordWindow() reads the list and needs at least one
// entry. The window shown is a small record form on Asthen with two list pages, both made from one
// page class and tied to the record by ACode.
QList<qint64> g_patients;

// A list page for any follow-up table that has an ACode column: the caller names the table, the
// columns and the date column. Rows are ordered by that date, newest first, and the same date is
// the page's one control.
class BenchFollowUpPage : public VELTOSQLPAGEWINDOW {
public:
    BenchFollowUpPage(QWidget* parent, const QString& table, const QStringList& columns,
                      const QString& dateColumn)
        : VELTOSQLPAGEWINDOW(parent) {
        CTABLE = table;
        CRELATIONMASTERFIELDNAME = QStringLiteral("ACode");
        CRELATIONDETAILFIELDNAME = QStringLiteral("ACode");
        ALISTCOLUMNS = columns;
        AORDERBY = {dateColumn + QStringLiteral(" DESC")};
        POSTINIT({{dateColumn, ControlKind::Text, {dateColumn}, dateColumn, {}}});
    }
};

// Q_OBJECT in a source file needs the moc include at the end of the file.
class DWBENCHPATIENT : public VELTOSQLMAINWINDOW {
    Q_OBJECT
public:
    explicit DWBENCHPATIENT(QWidget* owner = nullptr) : VELTOSQLMAINWINDOW(owner) {
        CTABLE = QStringLiteral("Asthen");
        CKEYFIELDNAME = QStringLiteral("ACode");
        declareControls({{QStringLiteral("AOnepon"),
                          ControlKind::Text,
                          {QStringLiteral("Επώνυμο")},
                          QStringLiteral("AOnepon"),
                          {}},
                         {QStringLiteral("AFather"),
                          ControlKind::Text,
                          {QStringLiteral("Πατρώνυμο")},
                          QStringLiteral("AFather"),
                          {}},
                         {QStringLiteral("ATopos"),
                          ControlKind::Text,
                          {QStringLiteral("Τόπος")},
                          QStringLiteral("ATopos"),
                          {}},
                         {QStringLiteral("ATel1"),
                          ControlKind::Text,
                          {QStringLiteral("Τηλέφωνο")},
                          QStringLiteral("ATel1"),
                          {}}});
        // The page is handed over as a function that creates it under the parent it is given, so
        // constructing the record window need not construct its pages.
        addPage(QStringLiteral("Θεραπείες"), [](QWidget* parent) {
            return new BenchFollowUpPage(
                parent, QStringLiteral("Cure"),
                {QStringLiteral("Id"), QStringLiteral("CDate"), QStringLiteral("CDoctor")},
                QStringLiteral("CDate"));
        });
        addPage(QStringLiteral("Εξετάσεις"), [](QWidget* parent) {
            return new BenchFollowUpPage(
                parent, QStringLiteral("Exetas"),
                {QStringLiteral("Id"), QStringLiteral("ExDate"), QStringLiteral("ExSn")},
                QStringLiteral("ExDate"));
        });
    }
};

// Gives false both when the query fails and when the table is empty; main() reports the two alike.
bool pickPatients() {
    odbc::Statement st(*appSqlConnection());
    if (!st.execute(QStringLiteral("SELECT ACode FROM Asthen ORDER BY ACode")))
        return false;
    QList<qint64> all;
    while (st.next())
        all << st.getInt64(0);
    // The cursor is closed and the transaction ended here, so that neither stays open during the
    // measurements.
    st.closeCursor();
    appSqlConnection()->commit();
    // Even steps through the ordered keys: 100,000 patients give positions 0, 1000, 2000 and so on
    // to 99,000. With fewer than 100 patients some keys repeat.
    for (int i = 0; i < 100 && !all.isEmpty(); ++i)
        g_patients << all.at(qsizetype(i) * all.size() / 100);
    return !g_patients.isEmpty();
}

void openRecordWindow(benchmark::State& state) {
    QMdiArea area;
    area.resize(1280, 1024);
    area.show();
    // Lets the area finish showing before the loop, so that this work is not charged to the first
    // iteration.
    QApplication::processEvents();
    int next = 0;
    for (auto _ : state) {
        RecordOpening opening;
        opening.mode = 3; // view: opening and closing write nothing
        // Starts again from the first key once the list is used up, so the number of iterations is
        // not bound to the number of patients.
        opening.key = g_patients.at(next++ % g_patients.size());
        auto* window = new DWBENCHPATIENT;
        showDataWindow(window, &area);
        if (!window->OPEN(opening)) {
            // SkipWithError() does not leave the loop by itself, hence the break.
            state.SkipWithError("the record window did not open");
            break;
        }
        // Both pages are built and filled as a user looks at them.
        window->tabs()->setCurrentIndex(1);
        // Returns to tab 0, so that is the tab in front when the window is painted.
        window->tabs()->setCurrentIndex(0);
        paintOnScreen(window);
        // Closing and deleting the window is left out of the time, but is done in each iteration
        // so that windows do not pile up in the area.
        state.PauseTiming();
        window->close();
        QApplication::processEvents();
        // Outside an event loop processEvents() leaves deleteLater()'s deletion
        // pending; the closed window goes now, as under the program's loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

BENCHMARK(openRecordWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The process as main() sets it up (see limitThreadMemory()).
    limitThreadMemory();
    // QApplication takes the options it knows out of argc and argv, so benchArguments() sees what
    // is left.
    QApplication app(argc, argv);
    if (!benchArguments(&argc, argv))
        return 2;
    const QString dsn = benchDataSource("open_record_window");
    if (dsn.isEmpty())
        return 2;
    ScopedAppSqlConnection connection(dsn);
    if (!connection.isOpen()) {
        std::fprintf(stderr, "open_record_window: %s: %s\n", qPrintable(dsn),
                     qPrintable(connection.error().message()));
        return 1;
    }
    // Must follow the opening of the connection, which it reads through, and come before the
    // benchmarks, which take a remainder by the size of the list.
    if (!pickPatients()) {
        std::fprintf(stderr, "open_record_window: no patients in %s (run make-practice first)\n",
                     qPrintable(dsn));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "open_record_window.moc"
#include "BenchStart.h"
