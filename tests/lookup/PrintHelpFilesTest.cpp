// The code-table print dialog on both servers, driven as a user: prints to
// PDF read back with pdftotext, and the spreadsheet export read back by a
// real .xlsx reader (python3 with openpyxl).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/ClassRegistry.h"
#include "core/ModalRunner.h"
#include "lookup/HelpFilesFixture.h"
#include "lookup/PrintHelpFiles.h"
#include "platform/process/DesktopOpen.h"

using testenv::expectModal;

namespace {

// Every cell of the first sheet {address: value}, the merges and the bold cells.
const char* const kSheetReader = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
cells = {c.coordinate: c.value for row in ws.iter_rows() for c in row if c.value is not None}
bold = [c.coordinate for row in ws.iter_rows() for c in row if c.font.b]
print(json.dumps({"cells": cells, "merged": [str(r) for r in ws.merged_cells.ranges], "bold": bold}))
)";

// Runs the script with python3; the path after it arrives as sys.argv[1]. If the script fails, its
// output is no JSON and the result is an empty object. The checks are EXPECT because ASSERT cannot
// be used in a function that returns a value.
QJsonObject readSheet(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kSheetReader), path});
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The last argument sends the text to standard output, and -layout keeps it as it stands on the
// page, so that positions in the string follow the printed order. If the tool does not run, the
// text is empty and the searches for names in it fail.
QString pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A failed ASSERT leaves only this function, not the handler that called it.
void press(QWidget& dialog, const char* name) {
    auto* radio = dialog.findChild<QRadioButton*>(QLatin1String(name));
    ASSERT_NE(radio, nullptr) << name;
    // Clicks the indicator, which any width of button has at this place; isChecked then confirms
    // that the click took effect.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    EXPECT_TRUE(radio->isChecked()) << name;
}

void click(QWidget& dialog, const char* name) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
}

// The destination dialog's answer: a PDF file.
void expectPdfDestination() {
    // Queues two answers, the destination and then the file name, so it is called once for each
    // print the dialog will make.
    expectModal([](QDialog& destination) {
        press(destination, "PDFBUTTON");
        click(destination, "PRINTBUTTON");
        // Passes on the result the dialog set itself when its print button was clicked.
        return destination.result();
    });
    expectModal(testenv::acceptSaveAs());
}

// The user chooses the spreadsheet, prints, and leaves the dialog.
void exportOnce(QDialog& dialog) {
    // This handler answers the print dialog itself; the file name queued after it is asked for
    // during the click on PRINTBUTTON.
    expectModal([](QDialog& d) {
        press(d, "RBEXCELFILE");
        click(d, "PRINTBUTTON");
        // Printing leaves the dialog open, so Cancel has to end it before runModal can return.
        click(d, "CANCELBUTTON");
        return d.result();
    });
    expectModal(testenv::acceptSaveAs());
    runModal(dialog);
}

// Replaces the desktop's viewer with one that notes each file the dialog asks to open, and reads
// the PDFs at once. The tests queue their answers, run the dialog, then look at the two lists.
class PrintHelpFiles : public HelpFilesFixture {
protected:
    void SetUp() override {
        HelpFilesFixture::SetUp();
        desktopopen::setBackend({[](const QString&) { return QStringLiteral("viewer.desktop"); },
                                 [this](const QUrl& url) {
                                     // Read at once: the next print may reuse the file name.
                                     opened << url.toLocalFile();
                                     if (opened.last().endsWith(QStringLiteral(".pdf")))
                                         printed << pdfText(opened.last());
                                     return true;
                                 }});
    }
    void TearDown() override {
        // The backend holds a pointer to this fixture, so it must go before the fixture does.
        desktopopen::setBackend({});
        HelpFilesFixture::TearDown();
    }
    // The dialog as a code-table window makes it: by class name, caption and table set.
    static std::unique_ptr<QDialog> create(const QString& caption, const QString& tableClass) {
        std::unique_ptr<QDialog> dialog(
            qobject_cast<QDialog*>(ClassRegistry::create(QStringLiteral("DDWSQLPRINTHELPFILES"))));
        EXPECT_NE(dialog, nullptr);
        dialog->setProperty("CRPCAPTION", caption);
        dialog->setProperty("CFILE", tableClass);
        return dialog;
    }

    // Every file in the order opened, spreadsheets included. Its indexes match those of printed
    // only while a test makes nothing but PDFs.
    QStringList opened;
    QStringList printed; // the text of each PDF when it was opened
};

TEST_P(PrintHelpFiles, PrintsInCodeAndInNameOrder) {
    // Inserted as 3, 1, 2. By code the names run ΩΜΕΓΑ, ΑΛΦΑ, ΓΑΜΑ and by name ΑΛΦΑ, ΓΑΜΑ, ΩΜΕΓΑ,
    // so the two orders differ from each other and from the order of insertion.
    fillSxima({{3, QString::fromUtf8("ΓΑΜΑ")},
               {1, QString::fromUtf8("ΩΜΕΓΑ")},
               {2, QString::fromUtf8("ΑΛΦΑ")}});
    auto dialog = create(QString::fromUtf8("ΣΧΗΜΑΤΑ"), QStringLiteral("SXIMA"));
    expectModal([](QDialog& d) {
        // No foreign description: only the first language can be printed.
        EXPECT_FALSE(d.findChild<QRadioButton*>(QStringLiteral("RBLANGONLY2"))->isEnabled());
        EXPECT_FALSE(d.findChild<QRadioButton*>(QStringLiteral("RBLANGBOTH"))->isEnabled());
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("RADIOORDERCODE"))->isChecked());
        // The first print uses the code order the dialog opens with; the second follows the change
        // to name order in the same dialog.
        click(d, "PRINTBUTTON");
        press(d, "RADIOORDERNAME");
        click(d, "PRINTBUTTON");
        click(d, "CANCELBUTTON");
        return d.result();
    });
    // One pair of answers for each of the two prints, queued behind the dialog's own handler.
    expectPdfDestination();
    expectPdfDestination();
    runModal(*dialog);
    ASSERT_EQ(opened.size(), 2);
    const QString byCode = printed[0];
    const QString byName = printed[1];
    EXPECT_NE(byCode.indexOf(QString::fromUtf8("ΕΚΤΥΠΩΣΗ ΣΧΗΜΑΤΑ")), -1) << byCode.toStdString();
    const auto order = [](const QString& text, const QStringList& names) {
        QList<qsizetype> at;
        for (const QString& n : names)
            at << text.indexOf(n);
        // The test for -1 is needed: positions such as -1, 40, 80 are sorted although the first
        // name is missing.
        return !at.contains(-1) && std::is_sorted(at.begin(), at.end());
    };
    EXPECT_TRUE(order(
        byCode, {QString::fromUtf8("ΩΜΕΓΑ"), QString::fromUtf8("ΑΛΦΑ"), QString::fromUtf8("ΓΑΜΑ")}))
        << byCode.toStdString();
    EXPECT_TRUE(order(
        byName, {QString::fromUtf8("ΑΛΦΑ"), QString::fromUtf8("ΓΑΜΑ"), QString::fromUtf8("ΩΜΕΓΑ")}))
        << byName.toStdString();
}

TEST_P(PrintHelpFiles, PrintsTheForeignDescriptionWhole) {
    // Searched for as one string below, so a name cut short or broken over two lines is not found.
    const QString longEng = QStringLiteral("Thirty characters foreign one");
    fillEng({{1, QString::fromUtf8("ΠΡΩΤΟ"), longEng},
             {2, QString::fromUtf8("ΔΕΥΤΕΡΟ"), QStringLiteral("Second")}});
    auto dialog = create(QString::fromUtf8("ΔΟΚΙΜΗ"), QStringLiteral("HELPENGTEST"));
    expectModal([](QDialog& d) {
        // The language choice is changed between the prints, so printed[0] has the foreign names
        // alone and printed[1] has both.
        press(d, "RBLANGONLY2");
        click(d, "PRINTBUTTON");
        press(d, "RBLANGBOTH");
        click(d, "PRINTBUTTON");
        click(d, "CANCELBUTTON");
        return d.result();
    });
    expectPdfDestination();
    expectPdfDestination();
    runModal(*dialog);
    ASSERT_EQ(opened.size(), 2);
    const QString onlyForeign = printed[0];
    EXPECT_NE(onlyForeign.indexOf(longEng), -1) << onlyForeign.toStdString();
    EXPECT_EQ(onlyForeign.indexOf(QString::fromUtf8("ΠΡΩΤΟ")), -1) << onlyForeign.toStdString();
    const QString both = printed[1];
    // Each record prints its own name and then the foreign one, before the next record begins:
    // ΠΡΩΤΟ, its foreign name, ΔΕΥΤΕΡΟ.
    EXPECT_LT(both.indexOf(QString::fromUtf8("ΠΡΩΤΟ")), both.indexOf(longEng))
        << both.toStdString();
    EXPECT_LT(both.indexOf(longEng), both.indexOf(QString::fromUtf8("ΔΕΥΤΕΡΟ")));
}

TEST_P(PrintHelpFiles, ExportsEveryValueIntoItsOwnCell) {
    const QString longEng = QStringLiteral("A foreign name of 36 characters ...");
    // Bars, quotes and line breaks could pass for separators in a text export; here each must stay
    // inside its cell.
    fillEng({{7, QStringLiteral("A|B"), longEng},
             {12, QString::fromUtf8("ΓΡΑΜΜΗ\r\nΔΥΟ"), QStringLiteral("\"quoted\" | and\nnext")}});
    auto dialog = create(QString::fromUtf8("ΔΟΚΙΜΗ"), QStringLiteral("HELPENGTEST"));
    exportOnce(*dialog);
    ASSERT_EQ(opened.size(), 1);
    ASSERT_TRUE(opened[0].endsWith(QStringLiteral(".xlsx"))) << opened[0].toStdString();
    const QJsonObject sheet = readSheet(opened[0]);
    const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
    // The title is in row 1, the headers are in row 3 and the records start in row 4. Row 2 is
    // empty, and the reader leaves out empty cells.
    const QList<QPair<const char*, QVariant>> expected = {
        {"A1", QString::fromUtf8("ΔΟΚΙΜΗ")},
        {"A3", QString::fromUtf8("Κωδικός")},
        {"B3", QString::fromUtf8("Περιγραφή")},
        {"C3", QString::fromUtf8("Ξενόγλωσση Περιγραφή")},
        {"A4", 7},
        {"B4", QStringLiteral("A|B")},
        {"C4", longEng.trimmed()},
        {"A5", 12},
        // A line break in a cell is a line feed.
        {"B5", QString::fromUtf8("ΓΡΑΜΜΗ\nΔΥΟ")},
        {"C5", QStringLiteral("\"quoted\" | and\nnext")},
    };
    for (const auto& [address, value] : expected) {
        SCOPED_TRACE(address);
        const QJsonValue cell = cells[QLatin1String(address)];
        if (value.typeId() == QMetaType::Int)
            EXPECT_EQ(cell.toDouble(), value.toInt());
        else
            EXPECT_EQ(cell.toString(), value.toString());
    }
    // With every expected cell checked, an equal count means that no value spilled into a further
    // cell.
    EXPECT_EQ(cells.size(), expected.size()) << QJsonDocument(cells).toJson().toStdString();
    // The title is merged across the three columns in use.
    EXPECT_EQ(sheet[QStringLiteral("merged")].toArray(), QJsonArray{QStringLiteral("A1:C1")});
    EXPECT_TRUE(sheet[QStringLiteral("bold")].toArray().contains(QStringLiteral("B3")));
}

TEST_P(PrintHelpFiles, AnEmptyTableWithoutForeignNamesExportsTitleAndTwoHeaders) {
    auto dialog = create(QString::fromUtf8("ΣΧΗΜΑΤΑ"), QStringLiteral("SXIMA"));
    exportOnce(*dialog);
    ASSERT_EQ(opened.size(), 1);
    const QJsonObject sheet = readSheet(opened[0]);
    const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
    // Without a foreign name the third column is gone, and the title's merge shrinks to A1:B1.
    // keys() comes sorted, so the list can be compared as it is.
    EXPECT_EQ(cells.keys(), (QStringList{"A1", "A3", "B3"}));
    EXPECT_EQ(sheet[QStringLiteral("merged")].toArray(), QJsonArray{QStringLiteral("A1:B1")});
}

// TEST_P cases run only when their suite is instantiated, which is left to this macro.
HELPFILES_SERVERS(PrintHelpFiles);

} // namespace
