// A paged report keeps every text whole: columns as wide as their widest word
// where the page allows, longer texts broken into lines, nothing cut.
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "platform/report/ReportColumnLayout.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportRenderer.h"

TEST(ReportLayout, ColumnsTakeTheirShareButNeverLessThanTheirWidestWord)
{
    const struct {
        QVector<double> shares, minimums;
        double room;
        QVector<double> widths;
    } cases[] = {
        // Every minimum met by the shares: the shares stand.
        {{1, 1, 2}, {10, 10, 10}, 400, {100, 100, 200}},
        // The first column needs 60 more: the others give it up by their slack (90 and 190).
        {{1, 1, 2}, {160, 10, 10}, 400, {160, 100 - 60.0 * 90 / 280, 200 - 60.0 * 190 / 280}},
        // The minimums alone are too wide: shared in their proportions.
        {{1, 1}, {300, 100}, 200, {150, 50}},
    };
    for (const auto& c : cases) {
        const QVector<double> widths = report::fittedColumnWidths(c.shares, c.minimums, c.room);
        ASSERT_EQ(widths.size(), c.widths.size());
        for (qsizetype i = 0; i < widths.size(); ++i)
            EXPECT_NEAR(widths[i], c.widths[i], 0.01) << i;
    }
}

TEST(ReportLayout, ThePatientListPrintsEveryCaptionAndValueWhole)
{
    report::ReportDefinition definition;
    QString error;
    ASSERT_TRUE(report::loadDefinition(QStringLiteral(":/reports/_Asthen01.Rpt"), &definition, &error))
        << error.toStdString();
    report::ReportData data;
    data.columns = {QStringLiteral("ACode"), QStringLiteral("ACode2"), QStringLiteral("AOnepon"),
                    QStringLiteral("AFather"), QStringLiteral("ATel1"), QStringLiteral("AAddress")};
    const QStringList names{QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΥΚΩΝΣΤΑΝΤΙΝΙΔΟΥ ΑΙΚΑΤΕΡΙΝΗ ΜΑΡΙΑ"),
                            QStringLiteral("ΖΑΧΑΡΙΑΔΗΣ ΓΙΩΡΓΟΣ")};
    for (int i = 0; i < names.size(); ++i)
        data.rows.append({double(10231 + i), QStringLiteral("P00%1").arg(10231 + i), names[i],
                          QStringLiteral("ΧΑΡΑΛΑΜΠΟΣ"), QStringLiteral("2101234567 6944123456"),
                          QStringLiteral("ΛΕΩΦΟΡΟΣ ΒΑΣΙΛΙΣΣΗΣ ΣΟΦΙΑΣ 123 ΑΘΗΝΑ 11521")});
    const QString pdf = testenv::root() + QStringLiteral("/list.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        report::ReportRenderer renderer(definition, data, {});
        ASSERT_EQ(renderer.paint(writer, &error), 1) << error.toStdString();
    }
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
    QStringList expected{QStringLiteral("Κωδικός"),  QStringLiteral("Κωδ. 2"),   QStringLiteral("Ονοματεπώνυμο"),
                         QStringLiteral("Πατρώνυμο"), QStringLiteral("Τηλέφωνο"), QStringLiteral("Διεύθυνση"),
                         QStringLiteral("P0010231"),  QStringLiteral("P0010232"), QStringLiteral("ΧΑΡΑΛΑΜΠΟΣ")};
    for (const QVariantList& row : std::as_const(data.rows))
        for (const QVariant& value : row)
            expected << value.toString().split(QLatin1Char(' '));
    for (const QString& word : std::as_const(expected))
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
}

// A cell's width, measured from its characters' advances and pair
// adjustments, is the width Qt's shaping gives the whole text: kerned pairs,
// accented Greek, digits and signs; texts of other scripts are shaped whole.
TEST(ReportLayout, CellWidthsAreTheShapedWidths)
{
    QPdfWriter device(testenv::root() + QStringLiteral("/measure.pdf"));
    device.setResolution(1200);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    const QFontMetricsF shaped(font, &device);
    report::CellMeasure measure(font, &device);
    const QStringList texts{
        QStringLiteral("AVATAR Yoyo LT To"),  QStringLiteral("office ffi fl"),
        QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΕΩΡΓΙΟΣ"), QStringLiteral("Άγγελος Ευαγγελίου ΐΰ"),
        QStringLiteral("210-1234567 (+30) 12,50 €"), QStringLiteral("Οδός Αθηνάς 12, Αθήνα"),
        QStringLiteral("e\u0301 combining"),   QStringLiteral("混合 CJK"),
        QStringLiteral("tab\there"),          QString(),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const double width = measure.width(text);
        EXPECT_NEAR(width, shaped.horizontalAdvance(text), 1e-6);
        double widest = 0;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, shaped.horizontalAdvance(word));
        EXPECT_NEAR(measure.widestWord(text, width), text.contains(QLatin1Char(' ')) ? widest : width, 1e-6);
    }
}

namespace {

// A page of a report as an image of the printer's resolution, a tenth of its size.
QImage pageImage(const report::ReportRenderer& renderer, const QPaintDevice& device, int page)
{
    QImage image(device.width() / 10, device.height() / 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = qRound(device.logicalDpiX() / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.scale(0.1, 0.1);
    QString error;
    renderer.paintPage(painter, page, &error);
    return image;
}

} // namespace

// A preview lays its pages out as the rows come, some thousands at a time;
// a row that widens a column late lays the pages out anew. Once the last row
// is in, the pages are those of the report laid out over all its rows at
// once, and as many as it prints: group headers, detail lines, a cell broken
// over lines, the closing lines on the last page.
TEST(ReportLayout, PagesLaidOutAsTheRowsComeAreThePrintedPages)
{
    report::ReportDefinition definition;
    QString error;
    ASSERT_TRUE(report::parseDefinition(R"j({
        "title": "'ΚΑΤΑΛΟΓΟΣ'",
        "columns": [{"caption": "Κωδικός", "expr": "Code", "width": 8, "align": "right"},
                    {"caption": "Ονοματεπώνυμο", "expr": "Name", "width": 30},
                    {"caption": "Διεύθυνση", "expr": "Address", "width": 20}],
        "group": {"expr": "Town", "header": "'Πόλη: ' + Town"},
        "detail": [{"expr": "'Σημ.: ' + Notes", "when": "!EMPTY(Notes)"}],
        "summary": [{"expr": "'Σύνολο: ' + ALLTRIM(STR(RECCOUNT, 10))", "bold": true}],
        "footer": [{"expr": "'Σελίδα ' + ALLTRIM(STR(PAGENO(), 5))", "align": "right"}]
    })j",
                                        QStringLiteral("x"), &definition, &error))
        << error.toStdString();
    report::ReportData all;
    all.columns = {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Town"),
                   QStringLiteral("Notes")};
    for (int i = 0; i < 1200; ++i) {
        QString name = QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΕΩΡΓΙΟΣ %1").arg(i);
        if (i % 97 == 5)
            name += QStringLiteral(" ΚΑΙ ΜΙΑ ΜΑΚΡΙΑ ΣΥΝΕΧΕΙΑ ΤΟΥ ΟΝΟΜΑΤΟΣ ΠΟΥ ΔΕΝ ΧΩΡΑΕΙ ΣΕ ΜΙΑ ΓΡΑΜΜΗ");
        // A code no earlier row's is as wide as.
        const QVariant code = i == 1000 ? QVariant(QStringLiteral("ΑΡ-1000-ΠΑΡΑΡΤΗΜΑ-ΠΑΤΡΩΝ")) : QVariant(double(i + 1));
        all.rows.append({code, name, QStringLiteral("ΑΘΗΝΑΣ %1").arg(i % 300),
                         QStringLiteral("ΠΟΛΗ %1").arg(i / 40), i % 7 == 0 ? QStringLiteral("σημείωση") : QString()});
    }
    QPdfWriter printed(testenv::root() + QStringLiteral("/all.pdf"));
    printed.setResolution(1200);
    const int printedPages = report::ReportRenderer(definition, all, {}).paint(printed, &error);
    ASSERT_GT(printedPages, 20) << error.toStdString();

    QPdfWriter device(testenv::root() + QStringLiteral("/metrics.pdf"));
    device.setResolution(1200);
    report::ReportRenderer atOnce(definition, all, {});
    ASSERT_TRUE(atOnce.begin(device, &error) && atOnce.measureRows(&error) && atOnce.layOut(true, &error));
    EXPECT_EQ(atOnce.pageCount(), printedPages);

    report::ReportData coming;
    coming.columns = all.columns;
    report::ReportRenderer asTheyCome(definition, coming, {});
    ASSERT_TRUE(asTheyCome.begin(device, &error));
    int shownBefore = 0;
    for (qsizetype first = 0; first < all.rows.size(); first += 97) {
        coming.rows += all.rows.mid(first, 97);
        const bool last = coming.rows.size() == all.rows.size();
        ASSERT_TRUE(asTheyCome.measureRows(&error) && asTheyCome.layOut(last, &error)) << error.toStdString();
        if (first == 0)
            EXPECT_GE(asTheyCome.pageCount(), 1) << "the first page is there with the first rows";
        if (asTheyCome.relayouts() == 0)
            EXPECT_GE(asTheyCome.pageCount(), shownBefore);
        shownBefore = asTheyCome.pageCount();
    }
    EXPECT_EQ(asTheyCome.relayouts(), 1) << "the code of row 1000 widened its column";
    ASSERT_EQ(asTheyCome.pageCount(), printedPages);
    for (int page = 0; page < printedPages; ++page)
        EXPECT_TRUE(pageImage(asTheyCome, device, page) == pageImage(atOnce, device, page)) << "page " << page + 1;
    EXPECT_FALSE(pageImage(asTheyCome, device, 0) == pageImage(asTheyCome, device, 1));
}
