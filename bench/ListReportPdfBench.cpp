// A list report of 100 pages to PDF through the report layer, beside the same
// rows drawn straight with QPainter on a QPdfWriter (same font, line height,
// columns and page breaks, no expressions and no layout engine).
//   QT_QPA_PLATFORM=offscreen build-rel/ListReportPdfBench
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "core/SystemFunctions.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportRenderer.h"
#include "BenchStart.h"

namespace {

// Times two ways of writing the same generated rows to an A4 PDF at 300 dpi: through
// ReportRenderer with a parsed JSON definition, and with each cell placed by hand. Both benchmarks
// take their row count from rowsForPages(), which finds it once by rendering trial reports, so
// they draw equally many rows. That search and the building of the rows come before the timed
// loops. Each benchmark reports its page count, which shows whether the two layouts still break
// alike.
constexpr int kPages = 100;

// Font size and column widths are repeated as plain numbers in BM_BarePainterToPdf; a change here
// has to be made there too, or the two no longer draw the same page.
const QByteArray kDefinition = R"json({
  "title": "\"Κατάλογος Ασθενών\"",
  "fontSize": 9,
  "tables": [{"number": 1, "name": "LIST", "select": ""}],
  "header": [{"expr": "cConditionTitle"}],
  "columns": [
    {"caption": "Κωδικός", "expr": "CODE", "width": 8, "align": "right"},
    {"caption": "Ονοματεπώνυμο", "expr": "NAME", "width": 40},
    {"caption": "Τηλέφωνο", "expr": "PHONE", "width": 16},
    {"caption": "Διεύθυνση", "expr": "ADDRESS", "width": 36}
  ],
  "footer": [{"expr": "\"Σελίδα \" + ALLTRIM(STR(PAGENO(), 5))", "align": "right"}]
})json";

// Values stand in the order of data.columns. Row 1 gets the code 1 and the phone 2100000001 (the
// number padded to seven digits); the street number is i % 300, so row 300 gets 0.
report::ReportData makeRows(int count)
{
    report::ReportData data;
    data.columns = {QStringLiteral("CODE"), QStringLiteral("NAME"), QStringLiteral("PHONE"), QStringLiteral("ADDRESS")};
    for (int i = 1; i <= count; ++i)
        data.rows.append({double(i), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΕΩΡΓΙΟΣ %1").arg(i),
                          QStringLiteral("210%1").arg(i, 7, 10, QLatin1Char('0')),
                          QStringLiteral("Οδός Αθηνάς %1, Αθήνα").arg(i % 300)});
    return data;
}

const report::ReportDefinition& definition()
{
    // Parsed on the first call only. That call comes from rowsForPages(), so parsing stays out of
    // the timed loops.
    static report::ReportDefinition def = [] {
        report::ReportDefinition d;
        QString error;
        report::parseDefinition(kDefinition, QStringLiteral("bench"), &d, &error);
        return d;
    }();
    return def;
}

int pagesOf(const QString& file, int rows)
{
    // Page size, resolution and variables match those of BM_ReportLayerToPdf; otherwise the row
    // count found here would not give the same pages there.
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QString error;
    const QVariantMap vars{{QStringLiteral("cConditionTitle"), QStringLiteral("Όλοι οι ασθενείς")}};
    return report::ReportRenderer(definition(), makeRows(rows), vars).paint(writer, &error);
}

// Rows that fill kPages pages of the report layer (the last one partly).
int rowsForPages(const QString& file)
{
    // Kept for the whole process, because the library may call a benchmark function several times
    // and each search renders at least two reports.
    static int rows = [&] {
        const int probe = 2000;
        const int pages = qMax(1, pagesOf(file, probe));
        // The probe's last page may be partly filled, so this tends to come out low. If 60 rows
        // fit a page, 2000 rows take 34 pages and perPage is 58; the search starts at 5800 rows
        // (97 pages) and adds 30 at a time until 5950 rows reach page 100.
        const int perPage = qMax(1, probe / pages);
        int count = perPage * kPages;
        while (pagesOf(file, count) < kPages)
            count += perPage / 2 + 1;
        return count;
    }();
    return rows;
}

void BM_ReportLayerToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    const report::ReportData data = makeRows(rowsForPages(file));
    const QVariantMap vars{{QStringLiteral("cConditionTitle"), QStringLiteral("Όλοι οι ασθενείς")}};
    int pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        QString error;
        pages = report::ReportRenderer(definition(), data, vars).paint(writer, &error);
        if (!error.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["pages"] = pages;
}

void BM_BarePainterToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bare.pdf"));
    const report::ReportData data = makeRows(rowsForPages(file));
    const QStringList captions{QStringLiteral("Κωδικός"), QStringLiteral("Ονοματεπώνυμο"), QStringLiteral("Τηλέφωνο"),
                               QStringLiteral("Διεύθυνση")};
    // Percentages of the printable width, adding up to 100, which is why w[c] divides by 100.
    const double widths[] = {8, 40, 16, 36};
    int pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        QPainter painter(&writer);
        // Dots per millimetre: 300 / 25.4 is about 11.8, so the 12 mm side margin is about 142
        // dots.
        const double mm = writer.logicalDpiX() / 25.4;
        const QRectF area(12 * mm, 10 * mm, writer.width() - 24 * mm, writer.height() - 20 * mm);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(9);
        QFont bold = font;
        bold.setBold(true);
        QFont title = bold;
        title.setPointSizeF(13);
        // Measured against the writer, so the height is in its dots and not in the screen's.
        const double line = QFontMetricsF(font, &writer).height() * 1.15;
        // Rows stop above the page number, which takes the last line of the area, with 2 mm
        // between them.
        const double bottom = area.bottom() - line - 2 * mm;
        double x[4], w[4], left = area.left();
        for (int c = 0; c < 4; ++c) {
            x[c] = left;
            w[c] = area.width() * widths[c] / 100.0;
            left += w[c];
        }
        double y = 0;
        // Starts again for each document; a count carried over would make the first startPage()
        // add a page break.
        pages = 0;
        // The writer already has its first page, so newPage() is called from the second one on.
        // The headings move y down by 3.8 lines, and the regular font is set again at the end
        // because the rows are drawn with it.
        auto startPage = [&] {
            if (pages > 0)
                writer.newPage();
            ++pages;
            y = area.top();
            painter.setFont(title);
            painter.drawText(QRectF(area.left(), y, area.width(), line * 1.3), Qt::AlignHCenter,
                             QStringLiteral("Κατάλογος Ασθενών"));
            y += line * 1.3;
            painter.setFont(font);
            painter.drawText(QRectF(area.left(), y, area.width(), line), Qt::AlignLeft, QStringLiteral("Όλοι οι ασθενείς"));
            y += line * 1.3;
            painter.setFont(bold);
            for (int c = 0; c < 4; ++c)
                painter.drawText(QRectF(x[c], y, w[c], line), Qt::AlignLeft, captions[c]);
            y += line;
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            y += line * 0.2;
            painter.setFont(font);
            painter.drawText(QRectF(area.left(), area.bottom() - line, area.width(), line), Qt::AlignRight,
                             QStringLiteral("Σελίδα %1").arg(pages));
        };
        startPage();
        for (const QVariantList& row : data.rows) {
            if (y + line > bottom)
                startPage();
            painter.drawText(QRectF(x[0], y, w[0], line), Qt::AlignRight, QString::number(row[0].toDouble()));
            for (int c = 1; c < 4; ++c)
                painter.drawText(QRectF(x[c], y, w[c], line), Qt::AlignLeft, row[c].toString());
            y += line;
        }
        // Ends the document inside the iteration, so finishing the PDF is part of the measured
        // time.
        painter.end();
    }
    state.counters["pages"] = pages;
}

BENCHMARK(BM_BarePainterToPdf)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ReportLayerToPdf)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the application object, which loads the platform plugin; a value from
    // the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The process as main() sets it up (see limitThreadMemory()).
    limitThreadMemory();
    QGuiApplication app(argc, argv);
    if (!benchArguments(&argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
