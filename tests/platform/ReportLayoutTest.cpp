// A paged report keeps every text whole: columns as wide as their widest word
// where the page allows, longer texts broken into lines, nothing cut.
#include <QFile>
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
