// The printouts of the tree-and-list window, sent to a PDF file and read back
// with pdftotext: the tree below the selected item with its indentation, and
// the list by code or by description.
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "SplitWindowFixture.h"
#include "common/TestEnv.h"
#include "framework/OpenWindowRegistry.h"
#include "platform/dbf/DbfTable.h"
#include "platform/process/DesktopOpen.h"
#include "sql/SqlFixture.h"

using testenv::expectModal;

namespace {

// Prints from the split window on an SQL table and checks each printout twice: in the print table
// that feeds it and in the text of the resulting PDF. toPdf() queues the answers to the two
// dialogs, a popup command starts the printing, and the replaced desktop backend records the path
// of the file that would have been shown. lastPdfText() converts the newest of those files, so it
// has to come after the command.
class SplitWindowPrintTest : public SqlTest, protected SplitWindowDriver {
protected:
    void SetUp() override {
        SqlTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so it must be
        // checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTable(QStringLiteral("SplitCodes"),
                    QStringLiteral("BaCode VARCHAR(20), BaName VARCHAR(60)"));
        // 01.02 has a description that sorts before that of 01.01, so the order by code and the
        // order by description differ under 01.
        for (const char* row : {"01|Διαβήτης", "01.01|Τύπου 1", "01.01.001|Νεανικός",
                                "01.02|Αρχικός τύπος", "02|Μάτια"}) {
            const QStringList parts = QString::fromUtf8(row).split(QLatin1Char('|'));
            exec(QStringLiteral("INSERT INTO SplitCodes (BaCode, BaName) VALUES (?, ?)"),
                 {parts[0], parts[1]});
        }
        // Pretends that a viewer is installed and keeps the path instead of starting a program.
        desktopopen::setBackend({[](const QString&) { return QStringLiteral("viewer.desktop"); },
                                 [this](const QUrl& url) {
                                     opened << url.toLocalFile();
                                     return true;
                                 }});
    }
    void TearDown() override {
        // The backend holds a pointer to this test object, so it is taken out before the object
        // goes away.
        desktopopen::setBackend({});
        closeAll();
        AppOpenWindowsRegistry.clear();
        // Comes last, after the windows that work on the test's table are closed.
        SqlTest::TearDown();
    }
    // The destination dialog: PDF, then print.
    static void toPdf() {
        // Both answers must be queued before the print command: first the destination, then the
        // file name.
        expectModal([](QDialog& destination) {
            auto* pdf = destination.findChild<QRadioButton*>(QStringLiteral("PDFBUTTON"));
            QTest::mouseClick(pdf, Qt::LeftButton, {}, QPoint(6, pdf->height() / 2));
            QTest::mouseClick(destination.findChild<QPushButton*>(QStringLiteral("PRINTBUTTON")),
                              Qt::LeftButton);
            return destination.result();
        });
        expectModal(testenv::acceptSaveAs());
    }
    QString lastPdfText() {
        if (opened.isEmpty())
            return {};
        QProcess p;
        // The "-layout" option keeps the horizontal positions, which the indentation check needs;
        // "-" sends the text to standard output. If the program cannot run, the text is empty and
        // the searches in it fail.
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), opened.last(), QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The rows of the print table: "level|code|spaces" or "code|name".
    static QStringList printRows(const QString& path, bool tree) {
        QStringList rows;
        DbfTable table;
        if (!table.open(path))
            return rows;
        // Reads in file order, so the result also shows the order in which the rows were written
        // for printing.
        for (table.goTop(); !table.eof(); table.skip())
            rows << (tree ? table.fieldGet(QStringLiteral("Level")).toString() + QLatin1Char('|') +
                                table.fieldGet(QStringLiteral("Code")).toString().trimmed() +
                                QLatin1Char('|') +
                                table.fieldGet(QStringLiteral("Spaces")).toString()
                          : table.fieldGet(QStringLiteral("Code")).toString().trimmed() +
                                QLatin1Char('|') +
                                table.fieldGet(QStringLiteral("Name")).toString().trimmed());
        table.close();
        return rows;
    }
    QStringList opened;
};

TEST_P(SplitWindowPrintTest, TheTreePrintsEveryItemBelowTheSelectedOneIndentedByItsCode) {
    VELTOSPLITWINDOW* split = open(parameters(true));
    toPdf();
    ASSERT_TRUE(choose(split->treePopup(), "TREEPRINT"));
    // The caption is selected and is not printed itself. The third value is the indent, equal to
    // the length of the parent code plus its delimiter: 2+1 = 3 for 01.01 and 5+1 = 6 for
    // 01.01.001.
    EXPECT_EQ(printRows(split->printTablePath(), true),
              QStringList({"1|01|0", "2|01.01|3", "3|01.01.001|6", "2|01.02|3", "1|02|0"}));
    const QString text = lastPdfText();
    EXPECT_NE(text.indexOf(QStringLiteral("Εκτύπωση Κατηγοριών Κατά Κωδικό")), -1)
        << text.toStdString();
    const int juvenile = text.indexOf(QStringLiteral("01.01.001"));
    // Stops here if the code is missing, since the comparisons below need a real position.
    ASSERT_NE(juvenile, -1) << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("Τύπου 1")), juvenile);
    EXPECT_LT(juvenile, text.indexOf(QStringLiteral("01.02")));
    // Each level stands further right than the one above it.
    // The column where a row of that code starts.
    const auto column = [&text](const QString& code) {
        // The blank after the code keeps "01.01" from matching the line of 01.01.001. Gives -1
        // when no line starts with the code.
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.trimmed().startsWith(code + QLatin1Char(' ')))
                return int(line.indexOf(code));
        return -1;
    };
    // Rules out -1, which would otherwise pass as the smallest column in the next comparison.
    EXPECT_LE(0, column(QStringLiteral("02")));
    EXPECT_LT(column(QStringLiteral("02")), column(QStringLiteral("01.02")));
    EXPECT_LT(column(QStringLiteral("01.02")), column(QStringLiteral("01.01.001")));

    // From a level-1 item: its children are the first level of the printout.
    clickItem(split, QStringLiteral("01"));
    toPdf();
    ASSERT_TRUE(choose(split->treePopup(), "TREEPRINT"));
    // The level stays that of the tree, but the indent starts again at 0: 01.01.001 moves from 6
    // to 3.
    EXPECT_EQ(printRows(split->printTablePath(), true),
              QStringList({"2|01.01|0", "3|01.01.001|3", "2|01.02|0"}));
    EXPECT_NE(lastPdfText().indexOf(QStringLiteral("Διαβήτης")), -1); // the group title
}

TEST_P(SplitWindowPrintTest, TheListPrintsAllItsRowsByCodeOrByDescription) {
    VELTOSPLITWINDOW* split = open(parameters(true));
    clickItem(split, QStringLiteral("01"));
    clickListRow(split, 1); // one selected row: the whole list still prints
    toPdf();
    ASSERT_TRUE(choose(split->listPopup(), "LISTPRINTBYNAME"));
    // By description "Α" comes before "Τ", so 01.02 leads although its code is the higher one.
    EXPECT_EQ(printRows(split->printTablePath(), false),
              QStringList({"01.02|Αρχικός τύπος", "01.01|Τύπου 1"}));
    QString text = lastPdfText();
    EXPECT_NE(text.indexOf(QStringLiteral("Εκτύπωση Κατηγοριών Κατά Περιγραφή")), -1)
        << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("Αρχικός τύπος")),
              text.indexOf(QStringLiteral("Τύπου 1")));

    toPdf();
    ASSERT_TRUE(choose(split->listPopup(), "LISTPRINTBYCODE"));
    text = lastPdfText();
    EXPECT_NE(text.indexOf(QStringLiteral("Εκτύπωση Κατηγοριών Κατά Κωδικό")), -1);
    // The same two rows in the opposite order, now by code.
    EXPECT_LT(text.indexOf(QStringLiteral("Τύπου 1")),
              text.indexOf(QStringLiteral("Αρχικός τύπος")));

    // A cancelled destination prints nothing.
    const int printed = int(opened.size());
    // Only the destination dialog is answered: once it is closed, no file name is asked for.
    expectModal(testenv::closeBox());
    choose(split->listPopup(), "LISTPRINTBYCODE");
    EXPECT_EQ(opened.size(), printed);
}

// A TEST_P body runs only through such an instantiation, here once for each SQL data source, with
// the source's name in the test name.
INSTANTIATE_TEST_SUITE_P(Servers, SplitWindowPrintTest,
                         testing::ValuesIn(testenv::sqlDataSources()), testenv::dataSourceTestName);

} // namespace
