// The patient list of a practice made by make-practice (its report
// "_Asthen01.Rpt", every patient in code order) on the screen: the program's
// preview from the statement's run to its first page painted, and to every
// page laid out with the pages in view painted; beside a bare Qt
// QPrintPreviewDialog over the same statement, its rows read with plain ODBC
// and drawn cell by cell (same font, columns in the definition's shares, a
// title, the captions and a page number), to its pages made and painted.
//
//   TOLVARIN_BENCH_DSN=PRACTICE_100K ODBCINI=…/odbc.ini build-rel/PreviewBench
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "QuietDriverLogs.h"
#include "core/SystemFunctions.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportRenderer.h"
#include "printing/reports/ReportPreview.h"
#include "printing/reports/ReportSources.h"
#include "sql/SqlConnection.h"

namespace {

// Times a report preview on screen in two ways over one SQL statement. main() opens the
// connection, fills these globals and only then registers and runs the benchmarks, which just read
// them. The program's dialog pulls rows through a callback while the event loop turns, so its
// first page can be timed apart from the whole. The bare Qt dialog gets rows that were all read
// beforehand and draws them when it asks for its pages.
report::ReportDefinition g_definition;
QString g_statement;
qint64 g_patients = 0;

// Until the predicate holds, the event loop's turns.
template <typename Done>
void turnUntil(Done done)
{
    // The predicate is tested first, so nothing is processed if it already holds. processEvents()
    // returns when no events are pending, so this polls without sleeping, and there is no timeout:
    // handled events have to make the predicate true.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void BM_ProgramPreview(benchmark::State& state)
{
    double firstPage = 0;
    int pages = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        // Started before the statement runs, so first_page_ms includes the query as well as the
        // layout and painting.
        clock.start();
        // The dialog's callback holds data and rows by reference. They are declared before the
        // dialog and so are destroyed after it.
        report::ReportData data;
        reportsources::SqlRows rows(g_statement);
        if (!rows.open(&data)) {
            state.SkipWithError("the statement did not run");
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        const QVariantMap variables{{QStringLiteral("cConditionTitle"), QString()},
                                    {QStringLiteral("cFilterTitle"), QString()}};
        report::ReportRenderer renderer(g_definition, data, variables);
        QString error;
        renderer.begin(printer, &error);
        ReportPreviewDialog preview(
            nullptr, renderer, printer, [&](int count) { return rows.read(&data, count); }, {});
        preview.show();
        // The second condition ends the wait when building stops without any page, which would
        // otherwise keep the loop turning forever.
        turnUntil([&] { return preview.pageCount() > 0 || !preview.building(); });
        // repaint() paints at once, where update() would only post a request, so the painting
        // falls before the clock is read.
        preview.pageView()->viewport()->repaint();
        // Nanoseconds to milliseconds: 250,000,000 becomes 250. The iteration's own time runs on
        // to the last page, so it contains this one.
        firstPage = clock.nsecsElapsed() / 1e6;
        turnUntil([&] { return !preview.building(); });
        preview.pageView()->viewport()->repaint();
        pages = preview.pageCount();
        if (!preview.errorText().isEmpty())
            state.SkipWithError(preview.errorText().toStdString().c_str());
        preview.reject();
    }
    // Both counters hold the values of the last iteration, not an average.
    state.counters["first_page_ms"] = firstPage;
    state.counters["pages"] = pages;
}

void BM_BareQtPreview(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        // All rows are kept as text because the dialog may emit paintRequested more than once, and
        // each time the pages are drawn again from the start, after the cursor has been closed.
        QVector<QStringList> rows;
        odbc::Statement statement(*appSqlConnection());
        if (!statement.execute(g_statement)) {
            state.SkipWithError("the statement did not run");
            return;
        }
        const int columns = statement.columnCount();
        while (statement.next()) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << statement.value(c).toString();
            rows << row;
        }
        statement.closeCursor();
        appSqlConnection()->finishImplicit(true);

        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* device) {
            QPainter painter(device);
            const double mm = device->logicalDpiX() / 25.4;
            const QRectF area(12 * mm, 10 * mm, device->width() - 24 * mm, device->height() - 20 * mm);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPointSizeF(g_definition.fontSize);
            QFont bold = font;
            bold.setBold(true);
            QFont title = bold;
            title.setPointSizeF(g_definition.fontSize + 4);
            const double line = QFontMetricsF(font, device).height() * 1.15;
            // The page number takes the last line of the area; rows stop one further line and 2 mm
            // above it.
            const double bottom = area.bottom() - 2 * line - 2 * mm;
            // Widths are shares of their sum and need not add up to 100: widths of 10 and 30 give
            // a quarter and three quarters of the area.
            double total = 0;
            for (const report::ReportColumn& c : g_definition.columns)
                total += c.width;
            QVector<double> x, w;
            double left = area.left();
            for (const report::ReportColumn& c : g_definition.columns) {
                x << left;
                w << area.width() * c.width / total;
                left += w.last();
            }
            double y = 0;
            // Reset on each paint request, so a repeated one neither adds to the count nor begins
            // with a page break.
            pages = 0;
            // Draws the title, captions, rule and page number, moves y down by 2.8 lines and
            // leaves the regular font set for the rows.
            const auto startPage = [&] {
                if (pages > 0)
                    device->newPage();
                ++pages;
                y = area.top();
                painter.setFont(title);
                painter.drawText(QRectF(area.left(), y, area.width(), line * 1.3), Qt::AlignHCenter,
                                 QStringLiteral("ΚΑΤΑΛΟΓΟΣ ΑΣΘΕΝΩΝ"));
                y += line * 1.6;
                painter.setFont(bold);
                for (int c = 0; c < w.size(); ++c)
                    painter.drawText(QRectF(x[c], y, w[c], line), Qt::AlignLeft, g_definition.columns[c].caption);
                y += line;
                painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
                y += line * 0.2;
                painter.setFont(font);
                painter.drawText(QRectF(area.left(), area.bottom() - line, area.width(), line), Qt::AlignRight,
                                 QStringLiteral("Σελίδα %1").arg(pages));
            };
            // Called before the loop, so a result without rows still gives one page with its
            // captions.
            startPage();
            for (const QStringList& row : rows) {
                // Checked before a row is drawn, so a row is never split between pages.
                if (y + line > bottom)
                    startPage();
                // Cells are matched to columns by position. The double bound covers a statement
                // and a definition with different numbers of columns: surplus values are not drawn
                // and missing ones stay blank.
                for (int c = 0; c < w.size() && c < row.size(); ++c)
                    painter.drawText(QRectF(x[c], y, w[c], line), Qt::AlignLeft, row[c]);
                y += line;
            }
        });
        preview.show();
        // The dialog has no accessor for its preview widget, so it is looked up as a child;
        // repaint() then paints it within the iteration.
        preview.findChild<QPrintPreviewWidget*>()->repaint();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        preview.reject();
    }
    state.counters["pages"] = pages;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The process as main() sets it up (see limitThreadMemory()).
    limitThreadMemory();
    QApplication app(argc, argv);
    const QuietDriverLogs quiet;
    const QString dsn = qEnvironmentVariable("TOLVARIN_BENCH_DSN", QStringLiteral("TOLVARIN"));
    // Provides what appSqlConnection() returns to the benchmarks, so it has to live until they
    // have run.
    ScopedAppSqlConnection connection(dsn);
    if (!connection.isOpen()) {
        std::fprintf(stderr, "PreviewBench: %s: %s\n", qPrintable(dsn), qPrintable(connection.error().message()));
        return 1;
    }
    QString error;
    if (!report::loadDefinition(QStringLiteral(":/reports/_Asthen01.Rpt"), &g_definition, &error)) {
        std::fprintf(stderr, "PreviewBench: %s\n", qPrintable(error));
        return 1;
    }
    // As the patient print window asks for every patient.
    g_statement = reportsources::sqlStatement(g_definition.tables.first().select, {}, QStringLiteral("Asthen.ACode"));
    // Needed before registration, since the number of iterations depends on it; zero patients ends
    // the program with 1.
    g_patients = odbc::firstValue(*appSqlConnection(), QStringLiteral("SELECT COUNT(*) FROM Asthen")).toLongLong();
    appSqlConnection()->finishImplicit(true);
    if (g_patients <= 0) {
        std::fprintf(stderr, "PreviewBench: no patients in %s (run make-practice first)\n", qPrintable(dsn));
        return 1;
    }
    // A large practice's preview takes seconds: bench/run-all repeats the program.
    const int iterations = g_patients > 20000 ? 1 : 5;
    // Registered at run time because the iteration count is known only now: 20,000 patients still
    // get five iterations, 20,001 get one. Registration has to come before
    // RunSpecifiedBenchmarks().
    benchmark::RegisterBenchmark("programPreview", BM_ProgramPreview)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    benchmark::RegisterBenchmark("bareQtPreview", BM_BareQtPreview)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
