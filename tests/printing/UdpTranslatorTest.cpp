/*
 * Runs the printout generator against a small table and checks the text file, the workbook and the
 * merge values it makes. The fixture creates the rows, replaces the desktop's open call with one
 * that records paths, and stores printout definitions for the tests. A test executes a select,
 * queues the answer to the save dialog, calls GENERATE and then reads the results from the
 * generator's fields and files. The look of the sheet is checked by an outside reader, python3
 * with openpyxl.
 */
#include <QFile>
#include <QMessageBox>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "platform/office/XlsxPackage.h"
#include "platform/office/XlsxWorkbook.h"
#include "platform/process/DesktopOpen.h"
#include "printing/UdpSqlFixture.h"
#include "printing/udp/UdpTranslator.h"
#include "sql/SqlQueries.h"
#include "sql/SqlSelect.h"

using testenv::expectModal;

namespace udptranslatortest {

class UdpTranslatorTest : public UdpSqlFixture {
protected:
    void SetUp() override
    {
        UdpSqlFixture::SetUp();
        // An ASSERT or a skip in the base SetUp only returns from that function, so it has to be
        // asked for here before the database is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(VELTOSQLSTATEMENT(QStringLiteral(
            "CREATE TABLE SmsRows (SID INTEGER, SRecipient VARCHAR(50), SCost NUMERIC(8,2), SMessage VARCHAR(200))")));
        // Row 1 carries the column separator and a line break, the two things that could tear a
        // text line apart. The cost is 1.5 times the number: 1.5 for row 1, 3 for row 2, 37.5 for
        // row 25.
        for (int i = 1; i <= 25; ++i)
            ASSERT_TRUE(VELTOSQLSTATEMENT(QStringLiteral("INSERT INTO SmsRows VALUES (%1, '%2', %3, '%4')")
                                              .arg(i)
                                              .arg(i == 1 ? QStringLiteral("a|b") : QStringLiteral("Person %1").arg(i))
                                              .arg(i * 1.5)
                                              .arg(i == 1 ? QStringLiteral("two\nlines") : QStringLiteral("text"))));
        // No program is started: the second function notes the path and reports success. It
        // captures this fixture, so it must not stay installed after the test.
        desktopopen::setBackend({[](const QString&) { return QStringLiteral("sheet.desktop"); },
                                 [this](const QUrl& url) {
                                     opened << url.toLocalFile();
                                     return true;
                                 }});
    }
    void TearDown() override
    {
        desktopopen::setBackend({});
        GLFORCEENGLISH = false;
    }
    // Stores a landscape printout and returns its ID. The list order becomes the print order,
    // counted from 1, and an empty caption asks for the catalogue's own. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    int printout(bool grid, const QList<QPair<int, QString>>& columns)
    {
        const qint64 id = VELTOSQLINSERTROW(
            QStringLiteral("UDPMaster"),
            QStringLiteral("INSERT INTO UDPMaster (Title, TableID, FontID, FontSize, TitleFSize, HasGrid, PortLandID) "
                           "VALUES ('Λίστα SMS', 901, 2, 0, 0, %1, 2)")
                .arg(grid ? 1 : 0),
            QStringLiteral("ID"));
        int order = 0;
        for (const auto& [expr, caption] : columns)
            EXPECT_TRUE(VELTOSQLSTATEMENT(
                QStringLiteral("INSERT INTO UDPDetail (MasterID, ExprID, PrintOrder, Caption) VALUES (%1, %2, %3, '%4')")
                    .arg(id)
                    .arg(expr)
                    .arg(++order)
                    .arg(caption)));
        return int(id);
    }
    // Splits at CR LF and drops empty lines, so the blank second line and the piece after the last
    // line end are not counted. The captions are therefore at index 1 here although they are on
    // row 3 of the sheet.
    QStringList textLines(const UDPTRANSLATOR& generator)
    {
        QFile f(generator.textFile());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        return lines;
    }
    QStringList opened;
};

TEST_P(UdpTranslatorTest, WorkbookHoldsTitleCaptionsRowsAndFormats)
{
    // Expressions 3, 7 and 5 become columns A, B and C: recipient, cost and message.
    const int id = printout(true, {{3, QStringLiteral("Προς")}, {7, QString()}, {5, QString()}});
    SQLSelect rows(QStringLiteral("SELECT * FROM SmsRows ORDER BY SID"));
    ASSERT_TRUE(rows.VELTOSQLEXECUTE());
    UDPTRANSLATOR generator(UDP_TABLE_SMSLOG);
    QString proposed;
    expectModal(testenv::acceptSaveAs(&proposed));
    ASSERT_TRUE(generator.GENERATE(id, &rows));
    // The workbook is the user's file where the save dialog put it.
    EXPECT_EQ(generator.workbookFile(), proposed);
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Velto_Excel.xlsx"));

    EXPECT_EQ(generator.NRECORDS, 25);
    // Title, blank line and captions take rows 1 to 3, so 25 records end on row 28, and three
    // columns end at C.
    EXPECT_EQ(generator.CRIGHTMOSTDATACELL, QStringLiteral("C28"));
    // The generator keeps the format in Greek notation, with dots for thousands and a comma for
    // decimals; in the saved file the reader finds the same format with commas and a point.
    EXPECT_EQ(generator.AFORMAT.at(1).second, QStringLiteral("###.###.###.##0,00"));
    const QStringList lines = textLines(generator);
    ASSERT_EQ(lines.size(), 2 + 25); // the empty second line holds only its separator
    EXPECT_EQ(lines.at(0), QStringLiteral("Λίστα SMS|"));
    EXPECT_EQ(lines.at(1), QStringLiteral("Προς|Κόστος|Μήνυμα|"));
    // A value holding the separator is quoted, the cost gets two decimals and the line break
    // becomes a blank, so the record stays on one line.
    EXPECT_EQ(lines.at(2), QStringLiteral("\"a|b\"|1.50|two lines|"));
    ASSERT_EQ(opened, QStringList{generator.workbookFile()});

    xlsx::Workbook book;
    QString error;
    ASSERT_TRUE(xlsx::readWorkbook(generator.workbookFile(), &book, &error)) << error.toStdString();
    const xlsx::Sheet& sheet = book.sheets().first();
    EXPECT_EQ(sheet.value(0, 0).toString(), QStringLiteral("Λίστα SMS"));
    // The look of the sheet through a real reader.
    QProcess python;
    // B10 is a data cell of the cost column, row 3 holds the captions and A1:C1 the title. Verdana
    // comes from FontID 2, the thin border from the grid flag and landscape from PortLandID 2.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
b = ws["B10"]
print([str(r) for r in ws.merged_cells.ranges], b.number_format, b.font.name, b.border.top.style,
      ws["B3"].font.b, ws.page_setup.orientation, ws["C3"].fill.fgColor.rgb)
)"),
                  generator.workbookFile()});
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed().toStdString(),
              "['A1:C1'] ###,###,###,##0.00 Verdana thin True landscape FFDCDCDC")
        << python.readAllStandardError().toStdString();
}

TEST_P(UdpTranslatorTest, FilterRepetitionsAndAddedColumns)
{
    const int id = printout(false, {{3, QString()}});
    SQLSelect rows(QStringLiteral("SELECT * FROM SmsRows ORDER BY SID"));
    ASSERT_TRUE(rows.VELTOSQLEXECUTE());
    UDPTRANSLATOR generator(UDP_TABLE_SMSLOG);
    // Lets 2 of the 25 records through.
    const UdpFilter onlyFirstTwo = [](const UdpRecord& r) { return r(QStringLiteral("SID")).toInt() <= 2; };
    // The first record gets two passes and the others an empty list, which still prints the record
    // once, with an empty pass.
    const UdpRepetition twiceForTheFirst = [](const UdpRecord& r) {
        return r(QStringLiteral("SID")).toInt() == 1 ? QVariantList{QStringLiteral("x"), QStringLiteral("y")}
                                                      : QVariantList{};
    };
    // The added column prints the pass value it is handed, so the text file shows which repetition
    // made each line.
    UdpExtensionRow extra{{0, QStringLiteral("Επανάληψη"), QStringLiteral("Pass"), QStringLiteral("C"),
                           [](const UdpRecord&, const QVariant& pass) { return pass; }},
                          true};
    expectModal(testenv::acceptSaveAs());
    ASSERT_TRUE(generator.GENERATE(id, &rows, onlyFirstTwo, {extra}, twiceForTheFirst));
    // An added column is numbered after the catalogue's last expression, so it cannot be mistaken
    // for one of them.
    EXPECT_EQ(generator.ACOLUMNS.last(), generator.NLASTEXPRID + 1);
    // The first two lines, title and captions, are skipped. Record 1 appears with x and with y,
    // record 2 once with nothing in the added column.
    EXPECT_EQ(textLines(generator).mid(2), (QStringList{QStringLiteral("\"a|b\"|x|"), QStringLiteral("\"a|b\"|y|"),
                                                        QStringLiteral("Person 2||")}));
}

TEST_P(UdpTranslatorTest, APrintoutWithoutColumnsOrWithoutARowMakesNoWorkbook)
{
    // A stored header with no detail rows.
    const int empty = printout(false, {});
    SQLSelect rows(QStringLiteral("SELECT * FROM SmsRows"));
    ASSERT_TRUE(rows.VELTOSQLEXECUTE());
    QString text;
    expectModal([&text](QDialog& d) {
        text = dynamic_cast<QMessageBox&>(d).text();
        return int(QMessageBox::Ok);
    });
    EXPECT_FALSE(UDPTRANSLATOR(UDP_TABLE_SMSLOG).GENERATE(empty, &rows));
    EXPECT_EQ(text, QStringLiteral("Η User Defined Εκτύπωση #%1 δεν έχει επιλεγμένες πληροφορίες").arg(empty));
    // No handler is queued for this unknown number; the one above was used up by the empty
    // printout.
    EXPECT_FALSE(UDPTRANSLATOR(UDP_TABLE_SMSLOG).GENERATE(9999, &rows));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_P(UdpTranslatorTest, MergeDataGivesEverySymbolOfTheCatalogueInOrder)
{
    // Record 2 has plain values: the recipient is Person 2 and the cost 2 * 1.5, shown as 3.00.
    SQLSelect rows(QStringLiteral("SELECT * FROM SmsRows WHERE SID = 2"));
    ASSERT_TRUE(rows.VELTOSQLEXECUTE());
    UDPTRANSLATOR generator(UDP_TABLE_SMSLOG);
    ASSERT_TRUE(generator.CREATEMERGEDATA(0, &rows));
    const int size = int(udpCatalogue(UDP_TABLE_SMSLOG).size());
    ASSERT_EQ(generator.AMERGESYMBOLVALUES.size(), size);
    // The pairs follow the catalogue, so index 2 belongs to ##003 and index 6 to ##007.
    for (int i = 0; i < size; ++i)
        EXPECT_EQ(generator.AMERGESYMBOLVALUES.at(i).first, udpMergeSymbol(i + 1));
    EXPECT_EQ(generator.AMERGESYMBOLVALUES.at(2).second, QStringLiteral("Person 2"));
    EXPECT_EQ(generator.AMERGESYMBOLVALUES.at(6).second, QStringLiteral("3.00"));
    EXPECT_FALSE(UDPTRANSLATOR(UDP_TABLE_SMSLOG).CREATEMERGEDATA(0, nullptr, 2));
}

INSTANTIATE_TEST_SUITE_P(DataSources, UdpTranslatorTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace udptranslatortest
