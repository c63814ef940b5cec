// Workbooks made by the spreadsheet object, read back by a real .xlsx reader
// (python3 with openpyxl).
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/FileFunctions.h"
#include "fixtures/OfficeFiles.h"
#include "fixtures/OfficeTextBounds.h"
#include "platform/office/XlsxPackage.h"
#include "platform/process/DesktopOpen.h"
#include "platform/settings/AppPaths.h"
#include "printing/excel/ExcelFromText.h"
#include "printing/excel/VeltoExcel.h"

namespace {

// Everything a test looks at in a workbook, as JSON: per sheet its name,
// cells (value, number format, bold, fill, borders), column widths and merges.
const char* const kReader = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = []
for ws in book.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.font.b and c.fill.fill_type is None:
                continue
            cells[c.coordinate] = {"value": c.value, "format": c.number_format, "bold": bool(c.font.b),
                                   "fill": c.fill.fgColor.rgb if c.fill.fill_type else None,
                                   "top": c.border.top.style, "left": c.border.left.style,
                                   "bottom": c.border.bottom.style, "right": c.border.right.style}
    widths = {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth}
    out.append({"title": book.properties.title, "name": ws.title, "cells": cells, "widths": widths,
                "merged": [str(r) for r in ws.merged_cells.ranges], "landscape": ws.page_setup.orientation == "landscape"})
print(json.dumps(out))
)";

// The first python3 that has openpyxl (the Debian one may stand behind another on the PATH).
QString readerPython() {
    // The search runs once and its answer is kept for the whole test program, since every try
    // starts a process.
    static const QString found = [] {
        // The exit code is 0 only when the interpreter started and the import worked, so a python3
        // without openpyxl is passed over for the next one.
        for (const QString& python :
             {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")})
            if (QProcess::execute(python,
                                  {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) == 0)
                return python;
        // An empty name tells readerAvailable that no reader was found, and the tests that need
        // one are then skipped.
        return QString();
    }();
    return found;
}

bool readerAvailable() {
    return !readerPython().isEmpty();
}

// Runs the reader script on a workbook and returns one object for each sheet. If the script fails,
// its error text is shown and the array is empty, so the caller's check of the sheet count fails
// too.
QJsonArray readBack(const QString& path) {
    QProcess python;
    python.start(readerPython(), {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// Writes the text as UTF-8 into the temporary folder, replacing a file of that name, and returns
// the full path. The file is closed when the function ends, so the content is on disk before the
// caller uses it.
QString writeText(const QString& name, const QString& text) {
    const QString path = AppPaths::tempDir() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    return path;
}

// 305 characters, past the 255 at which replacement texts are cut. The Greek word at the end shows
// whether the tail survived.
const QString kLong = QString(300, QLatin1Char('x')) + QStringLiteral("τέλος");

// A code column that looks numeric, a text column, an amount column whose
// first amount has one decimal and the last none, and a long note.
QString exportText() {
    // The second name is quoted and holds both a separator and doubled quotes. Split without
    // regard to the quotes, it would push the amount out of column C.
    return QStringLiteral("Κωδικός|Όνομα|Ποσό|Σημείωση\r\n"
                          "007|Παπαδόπουλος|12.5|%1\r\n"
                          "010|\"Α|Β \"\"μέσα\"\"\"|3|\r\n"
                          "011|Γ|100|x\r\n")
        .arg(kLong);
}

} // namespace

TEST(VeltoExcel, ATextExportKeepsItsColumnsAndTakesFormatsAndWidths) {
    if (!readerAvailable())
        GTEST_SKIP() << "python3 with openpyxl is not installed";
    const QString textFile = writeText(QStringLiteral("export.txt"), exportText());
    // A file of the caller's with content is not the object's to delete.
    const QString callers = writeText(QStringLiteral("callers.xls"), QStringLiteral("keep"));

    VELTOEXCEL excel;
    // The first value names the workbook and the second the text to fill it from. As the named
    // file already has content, the workbook goes to a file of its own in the temporary folder.
    excel.INIT(QVariantList{callers, textFile});
    ASSERT_TRUE(excel.LEXCELOPENED);
    EXPECT_TRUE(excel.savedFile().startsWith(AppPaths::tempDir() + QStringLiteral("/TolvarTmp")));
    EXPECT_TRUE(excel.savedFile().endsWith(QStringLiteral(".xlsx")));
    // Read after INIT, so this shows that making the workbook left the caller's file untouched.
    QFile kept(callers);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));

    // D1 is bold and D2 is not, which is checked below to show that the range ends where it says.
    EXPECT_TRUE(excel.SETCELLFONTBOLD(QStringLiteral("A1:D1"), true));
    EXPECT_TRUE(
        excel.SETCELLBACKGROUND(QStringLiteral("A1"), 255)); // red in the system's colour numbers
    EXPECT_TRUE(excel.SETCELLFULLBORDERINSIDE(QStringLiteral("A1:C4"), 1, 0, 2));
    // The fit leaves out column D, whose 305-character note would make it very wide; D gets its
    // width by hand on the next line.
    EXPECT_TRUE(excel.SETCELLAUTOFIT(QStringLiteral("A1:C4")));
    EXPECT_TRUE(excel.SETCOLUMNWIDTH(QStringLiteral("D1"), 40));
    // This cell lies outside the exported columns and makes E the fifth column in use.
    EXPECT_TRUE(excel.SETMULTIPLECELLSVALUES(
        {{QStringLiteral("E2"), 0.25, {}, {}, 4, {}, QStringLiteral("0.00%")}}));
    EXPECT_TRUE(excel.SETCELLVALUE(QStringLiteral("A6"), QStringLiteral("Σύνολο")));
    EXPECT_TRUE(excel.SETCELLMERGETEXT(QStringLiteral("A6:C6"), true));
    // 2 is landscape, as the reader confirms below.
    excel.SETPAGEORIENTATION(2);
    // The block around B2 has the caption line and three records. A6 is not counted, since the
    // empty row 5 separates it from the block, while E2 brings the columns to five.
    EXPECT_EQ(excel.ROWCOUNT(QStringLiteral("B2")), 4);
    EXPECT_EQ(excel.COLUMNCOUNT(QStringLiteral("B2")), 5);
    // The reader opens the file on disk, so the changes made above have to be saved first.
    ASSERT_TRUE(excel.SAVE());

    const QJsonArray sheets = readBack(excel.savedFile());
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject sheet = sheets[0].toObject();
    const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
    // A cell that is missing gives an empty object, whose values read as empty text, 0 or false.
    // The value checks therefore also prove that the cell exists.
    const auto cell = [&cells](const char* ref) { return cells[QLatin1String(ref)].toObject(); };
    // Codes stay texts; "|" and quotes inside a quoted value and a 300-character note keep their
    // columns.
    EXPECT_EQ(cell("A2")[QStringLiteral("value")].toString(), QStringLiteral("007"));
    EXPECT_EQ(cell("B3")[QStringLiteral("value")].toString(), QStringLiteral("Α|Β \"μέσα\""));
    // Amounts are stored as numbers, unlike the codes, which would lose their leading zeros. The
    // format 0.0 checked below comes from 12.5, the first amount, and also holds for 3 and 100.
    EXPECT_EQ(cell("C3")[QStringLiteral("value")].toDouble(), 3.0);
    EXPECT_EQ(cell("D2")[QStringLiteral("value")].toString(), kLong);
    EXPECT_EQ(cell("D4")[QStringLiteral("value")].toString(), QStringLiteral("x"));
    // The amount format follows the column, whatever its first line holds.
    for (const char* ref : {"C2", "C3", "C4"})
        EXPECT_EQ(cell(ref)[QStringLiteral("format")].toString(), QStringLiteral("0.0")) << ref;
    EXPECT_EQ(cell("C1")[QStringLiteral("value")].toString(), QStringLiteral("Ποσό"));
    EXPECT_EQ(cell("E2")[QStringLiteral("format")].toString(), QStringLiteral("0.00%"));
    EXPECT_TRUE(cell("D1")[QStringLiteral("bold")].toBool());
    EXPECT_FALSE(cell("D2")[QStringLiteral("bold")].toBool());
    // In the system's colour number red is the lowest byte, so 255 is pure red. The workbook
    // writes alpha, red, green and blue, which gives FFFF0000.
    EXPECT_EQ(cell("A1")[QStringLiteral("fill")].toString(), QStringLiteral("FFFF0000"));
    EXPECT_EQ(cell("B2")[QStringLiteral("top")].toString(), QStringLiteral("thin"));
    EXPECT_EQ(cell("C4")[QStringLiteral("right")].toString(), QStringLiteral("thin"));
    EXPECT_EQ(cell("A6")[QStringLiteral("value")].toString(), QStringLiteral("Σύνολο"));
    EXPECT_EQ(sheet[QStringLiteral("merged")].toArray(), QJsonArray{QStringLiteral("A6:C6")});
    EXPECT_TRUE(sheet[QStringLiteral("landscape")].toBool());
    // Widths: fitted to the longest value of each column, or as set.
    const QJsonObject widths = sheet[QStringLiteral("widths")].toObject();
    // Exact widths depend on the font, so only their order and a lower bound are checked: 7
    // letters in the longest value of A, 12 in that of B and 4 characters in C.
    const double a = widths[QStringLiteral("A")].toDouble();
    const double b = widths[QStringLiteral("B")].toDouble();
    const double c = widths[QStringLiteral("C")].toDouble();
    EXPECT_GT(a, 7.0);  // "Κωδικός"
    EXPECT_GT(b, 12.0); // "Παπαδόπουλος"
    EXPECT_LT(c, a);
    EXPECT_LT(a, b);
    EXPECT_NEAR(widths[QStringLiteral("D")].toDouble(), 40.0, 1.0);
}

TEST(VeltoExcel, ANewWorkbookAndAnOpenedOneWithItsTextsReplaced) {
    if (!readerAvailable())
        GTEST_SKIP() << "python3 with openpyxl is not installed";
    // The name ends in .xls, but the file is written in the newer format, so savedFile has an x
    // added to the name.
    const QString name = AppPaths::tempDir() + QStringLiteral("/Εκτύπωση.xls");
    VELTOEXCEL made;
    // A list of sheet names in the second place, instead of a text file, asks for a new workbook
    // with those sheets; the third value is its title.
    made.INIT(QVariantList{name,
                           QStringList{QStringLiteral("Ασθενείς"), QStringLiteral("Ραντεβού")},
                           QStringLiteral("Τίτλος")});
    ASSERT_TRUE(made.LEXCELOPENED);
    EXPECT_EQ(made.savedFile(), name + QLatin1Char('x'));
    // A new workbook starts on its first sheet, so this goes to the first name in the list.
    made.SETCELLVALUE(QStringLiteral("B2"), QStringLiteral("Αγαπητέ ##NAME##, καλημέρα"));
    made.SETCELLFONTBOLD(QStringLiteral("B2"), true);
    made.SETCOLUMNWIDTH(QStringLiteral("B1"), 30);
    // Sheets are counted from 1 here, so 2 is the sheet the reader returns at index 1.
    ASSERT_TRUE(made.SELECTWORKSHEET(2));
    made.SETCELLVALUE(QStringLiteral("A1"), 42);
    ASSERT_TRUE(made.SAVE());

    VELTOEXCEL opened;
    // A single name of an existing workbook opens that file, and SAVE later writes back to the
    // same path.
    opened.INIT(QVariantList{made.savedFile()});
    ASSERT_TRUE(opened.LEXCELOPENED);
    EXPECT_EQ(opened.CFILENAME, made.savedFile());
    EXPECT_EQ(opened.GETCELLVALUE(QStringLiteral("B2")).toString(),
              QStringLiteral("Αγαπητέ ##NAME##, καλημέρα"));
    // The search ignores case and finds a text that is only part of the cell's value.
    EXPECT_TRUE(opened.SEARCH(QStringLiteral("##name##")));
    EXPECT_FALSE(opened.SEARCH(QStringLiteral("##NOTHERE##")));
    // A value past 255 characters is cut to them, and the user is told.
    const QString longName = QString(250, QChar(0x03A9)) + QStringLiteral(" & <Κ> and more");
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // The text around the marker stays, so the cell grows past 255 characters; the limit is on the
    // replacement and not on the cell.
    opened.SEARCHANDREPLACETEXT(QStringLiteral("##NAME##"), longName);
    EXPECT_TRUE(testenv::shownModals().last().contains(
        QStringLiteral("Το περιεχόμενο της πληροφορίας προς αντικατάσταση, έχει περισσότερους από 255 χαρακτήρες. "
                       "Θα χρησιμοποιηθούν οι πρώτοι 255 χαρακτήρες.")));
    // Cells of an opened workbook are not written; the user is told so.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // An opened workbook allows texts to be replaced but refuses new cell values with a message
    // and false. The refusal must not spoil the SAVE that follows.
    EXPECT_FALSE(opened.SETCELLVALUE(QStringLiteral("C3"), 1));
    ASSERT_TRUE(opened.SAVE());

    // Both objects used this one path, so the file now holds what the first wrote and the second
    // replaced.
    const QJsonArray sheets = readBack(made.savedFile());
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Ασθενείς"));
    EXPECT_EQ(sheets[0].toObject()[QStringLiteral("title")].toString(), QStringLiteral("Τίτλος"));
    EXPECT_EQ(sheets[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Ραντεβού"));
    const QJsonObject b2 =
        sheets[0].toObject()[QStringLiteral("cells")].toObject()[QStringLiteral("B2")].toObject();
    EXPECT_EQ(b2[QStringLiteral("value")].toString(),
              QStringLiteral("Αγαπητέ ") + longName.left(255) + QStringLiteral(", καλημέρα"));
    EXPECT_TRUE(b2[QStringLiteral("bold")].toBool()); // the look of the workbook stays
    EXPECT_NEAR(
        sheets[0].toObject()[QStringLiteral("widths")].toObject()[QStringLiteral("B")].toDouble(),
        30.0, 1.0);
    // The second sheet was not touched after opening and must come through the save with its
    // number intact.
    EXPECT_EQ(sheets[1]
                  .toObject()[QStringLiteral("cells")]
                  .toObject()[QStringLiteral("A1")]
                  .toObject()[QStringLiteral("value")]
                  .toInt(),
              42);
}

TEST(VeltoExcel, TheDefaultTextFileBecomesTheWorkbookOfTheGivenName) {
    // This name in the temporary folder is the text that gets read when the caller gives none. Its
    // lines end in a bare LF, which must work as well as CR LF.
    writeText(QStringLiteral("TolvarTmp.Txt"), QStringLiteral("a|1\nb|2\n"));
    // The target exists with other content. This class writes over it, whereas VELTOEXCEL in the
    // first test left a filled file alone.
    const QString target = writeText(QStringLiteral("out.xlsx"), QStringLiteral("old contents"));
    VELTOEXCELFROMTEXT excel;
    excel.INIT(QVariantList{target});
    ASSERT_TRUE(excel.LEXCELOPENED);
    EXPECT_EQ(excel.savedFile(), target);
    // The 2 arrives as a number in the second row, so both lines and both columns were read.
    EXPECT_EQ(excel.GETCELLVALUE(QStringLiteral("B2")).toDouble(), 2.0);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // These two letters begin a zip package, which every .xlsx file is, so the old text is really
    // gone.
    EXPECT_EQ(saved.read(2), QByteArray("PK")); // a zip package now

    VELTOEXCELFROMTEXT byDefault;
    // With no name given the workbook gets the default name. The default text written at the start
    // of the test is read a second time here.
    byDefault.INIT();
    EXPECT_EQ(byDefault.savedFile(), AppPaths::tempDir() + QStringLiteral("/TolvarTmp.Xlsx"));
    EXPECT_TRUE(QFile::exists(byDefault.savedFile()));
}

TEST(VeltoExcel, FailuresSayWhatFailed) {
    VELTOEXCEL missing;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // An empty workbook name is allowed; the failure comes from the text file, and the message has
    // to name it.
    missing.INIT(QVariantList{QString(), AppPaths::tempDir() + QStringLiteral("/absent.txt")});
    EXPECT_FALSE(missing.LEXCELOPENED);
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("absent.txt")));

    writeText(QStringLiteral("TolvarTmp.Txt"), QStringLiteral("a|1\n"));
    VELTOEXCEL excel;
    // Without arguments this class reads the default text too, which is why it is written just
    // above.
    excel.INIT();
    ASSERT_TRUE(excel.LEXCELOPENED);
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // Rows start at 1 and the column letters run past the last column of a sheet, so the address
    // is refused. The message repeats it as it was given.
    EXPECT_FALSE(excel.SETCELLVALUE(QStringLiteral("A0:ZZZZ9"), 1));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("A0:ZZZZ9")));

    VELTOEXCEL unwritable;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // The folder does not exist, so making the workbook fails already in INIT and not only at
    // SAVE.
    unwritable.INIT(QVariantList{QStringLiteral("/nonexistent-folder/book.xls"),
                                 QStringList{QStringLiteral("S")}, QStringLiteral("T")});
    EXPECT_FALSE(unwritable.LEXCELOPENED);
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("/nonexistent-folder")));
}

// The text a list exports is turned into a workbook within its bounds: one
// of as many values as a workbook takes is read; one value more, or a text
// past the size, is refused before any cell is made, naming the file.
TEST(VeltoExcel, AnExportPastTheWorkbooksBoundsIsRefusedNamingTheText) {
    // A line holds 20 values, the name and 19 numbers. With the 200000 values named in the message
    // that makes 10000 lines. The limit has to be a multiple of 20, or the first case would stay
    // below it and the second could still fit.
    const qint64 rows = xlsx::Workbook::MaxImportedCells / 20;
    // In UTF-8 a line takes 59 bytes, so 10000 lines come to about 590000 bytes. That is far below
    // 4 MB, and the first two cases therefore test the count of values alone.
    const QString line = QStringLiteral("Όνομα|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19\n");
    const struct {
        const char* name;
        // The last case is one long value without separators, so only the size can be the reason
        // for refusing it.
        QString text;
        bool read;
    } cases[] = {
        {"at the bound", line.repeated(rows), true},
        {"one value more", line.repeated(rows) + QStringLiteral("x\n"), false},
        {"past the size", QString(int(xlsx::Workbook::MaxImportedBytes) + 1, u'x'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = writeText(QStringLiteral("list.txt"), c.text);
        VELTOEXCEL excel;
        // A handler is queued only for the refused texts; the text at the limit has to be read
        // without a message.
        if (!c.read)
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        excel.INIT(QVariantList{QString(), text});
        EXPECT_EQ(excel.LEXCELOPENED, c.read);
        if (!c.read) {
            const QString shown = testenv::shownModals().last();
            // The message must carry the full path of the text, as the user gave no workbook name
            // that could be shown instead.
            EXPECT_TRUE(shown.contains(QStringLiteral("Το κείμενο «") + text + QStringLiteral("» είναι μεγαλύτερο"))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("το πολύ 4 MB και 200000 τιμές"))) << shown.toStdString();
        }
    }
}

// A workbook that cannot be read is named for what it is, with the file:
// one under a password (the compound file Office writes), one whose sheet
// unpacks a thousandfold, a zip that holds no workbook or a workbook without
// a readable sheet (damaged); never as Excel failing to start. A workbook
// that became such a file by the time it is saved is named so as well.
TEST(VeltoExcel, AWorkbookThatCannotBeReadIsNamedForWhatItIs) {
    const QString locked = writeText(QStringLiteral("locked.xlsx"), QString());
    QFile file(locked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only the signature of a compound file followed by zeros: the kind of file has to be told
    // from its first bytes, since there is nothing else in it to read.
    file.write(QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(4096, '\0'));
    // Closed before INIT reads the file, so that no bytes are left in the buffer.
    file.close();
    // A workbook of its own whose sheet gets a text of eight million letters.
    xlsx::Workbook book;
    // The marker in this cell is also what the last part of the test replaces.
    book.addSheet(QStringLiteral("Φύλλο")).cell(0, 0).value = QStringLiteral("@@1");
    const QString bomb = AppPaths::tempDir() + QStringLiteral("/bomb.xlsx");
    QString error;
    ASSERT_TRUE(book.save(bomb, AppPaths::tempDir(), &error)) << error.toStdString();
    officefiles::Entries entries;
    // The other parts are copied unchanged and only the sheet is exchanged, so the package stays a
    // proper workbook apart from its size. 8 << 20 is 8388608 equal letters, which pack into a
    // tiny part of that.
    for (const QString& name : officefiles::zipNames(bomb))
        entries << officefiles::Entries::value_type{
            name, name.endsWith(QLatin1String("sheet1.xml"))
                      ? "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                            QByteArray(8 << 20, 'a') + "</t></is></c></row></sheetData></worksheet>"
                      : officefiles::zipEntry(bomb, name)};
    // Guards the loop above: had the sheet another name, nothing would have been exchanged and the
    // file would be an ordinary workbook.
    ASSERT_TRUE(officefiles::zipNames(bomb).contains(QStringLiteral("xl/worksheets/sheet1.xml")));
    // The parts are already in memory, so the file they were read from can be written over.
    ASSERT_TRUE(officefiles::writeZip(bomb, entries));
    // A text file zipped and named as a workbook; a workbook without its sheet; one whose sheet is cut short.
    const QString notes = AppPaths::tempDir() + QStringLiteral("/notes.xlsx");
    ASSERT_TRUE(officefiles::writePackage(notes, {{QStringLiteral("notes.txt"), "Σημειώσεις του ιατρείου\n"}}));
    const QString good = AppPaths::tempDir() + QStringLiteral("/good.xlsx");
    ASSERT_TRUE(book.save(good, AppPaths::tempDir(), &error)) << error.toStdString();
    officefiles::Entries withoutSheet;
    officefiles::Entries cutShort;
    // Both damaged files are built in one pass: the first leaves the sheet out, the second keeps
    // the first half of its XML, which then breaks off in the middle.
    for (const QString& name : officefiles::zipNames(good)) {
        const QByteArray data = officefiles::zipEntry(good, name);
        const bool sheet = name == QLatin1String("xl/worksheets/sheet1.xml");
        if (!sheet)
            withoutSheet << officefiles::Entries::value_type{name, data};
        cutShort << officefiles::Entries::value_type{name, sheet ? data.left(data.size() / 2) : data};
    }
    const QString sheetless = AppPaths::tempDir() + QStringLiteral("/sheetless.xlsx");
    const QString truncated = AppPaths::tempDir() + QStringLiteral("/truncated.xlsx");
    ASSERT_TRUE(officefiles::writePackage(sheetless, withoutSheet));
    ASSERT_TRUE(officefiles::writePackage(truncated, cutShort));
    // Shared by three cases, as a zip without a workbook, a missing sheet and a broken one are all
    // reported as damage.
    const QString damaged = QStringLiteral("κατεστραμμένο (λείπει ή δεν διαβάζεται ένα μέρος του)");
    const QList<QPair<QString, QString>> cases = {
        {locked, QStringLiteral("κρυπτογραφημένο (προστατεύεται με κωδικό)")},
        {bomb, QStringLiteral("πάνω από 100 φορές το μέγεθός του")},
        {notes, damaged},
        {sheetless, damaged},
        {truncated, damaged},
    };
    for (const auto& [workbook, why] : cases) {
        SCOPED_TRACE(workbook.toStdString());
        VELTOEXCEL excel;
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        excel.INIT(QVariantList{workbook});
        EXPECT_FALSE(excel.LEXCELOPENED);
        const QString shown = testenv::shownModals().last();
        // The message gives the reason and then the file on a line of its own, so the user learns
        // which workbook is meant.
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Προσοχή: ")) && shown.contains(why)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QLatin1Char('\n') + workbook)) << shown.toStdString();
        // The failure lies in the file, so the message must not blame the program.
        EXPECT_FALSE(shown.contains(QStringLiteral("Excel"))) << shown.toStdString();
    }

    const QString changed = AppPaths::tempDir() + QStringLiteral("/changed.xlsx");
    // The good workbook is copied because the copy is about to be replaced by another file.
    ASSERT_TRUE(QFile::copy(good, changed));
    VELTOEXCEL excel;
    excel.INIT(QVariantList{changed});
    ASSERT_TRUE(excel.LEXCELOPENED);
    excel.SEARCHANDREPLACETEXT(QStringLiteral("@@1"), QStringLiteral("Παπαδόπουλος"));
    // QFile::copy does not write over an existing file, so the old one is removed first. The
    // object still holds its replacement for a workbook that is now a zip of notes.
    ASSERT_TRUE(QFile::remove(changed) && QFile::copy(notes, changed));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // SAVE has to notice that the file on disk is no longer the workbook it opened, and report the
    // reason in the same words as INIT.
    EXPECT_FALSE(excel.SAVE());
    const QString shown = testenv::shownModals().last();
    EXPECT_TRUE(shown.contains(QStringLiteral("Το βιβλίο εργασίας δεν αποθηκεύτηκε.\nΤο έγγραφο είναι ") + damaged))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QLatin1Char('\n') + changed)) << shown.toStdString();
}

TEST(VeltoExcel, ColumnLettersAndVersions) {
    // Letters count from A = 1 to Z = 26 without a zero: 52 is 1 * 26 + 26, hence AZ, and 256 is 9
    // * 26 + 22, hence IV.
    const QPair<int, const char*> columns[] = {{1, "A"},   {26, "Z"},  {27, "AA"},
                                               {52, "AZ"}, {53, "BA"}, {256, "IV"}};
    for (const auto& [n, letters] : columns)
        EXPECT_EQ(GETEXCELCOLUMNID(n), QLatin1String(letters)) << n;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // Columns past 256 are refused with a message naming the number, and the result is an empty
    // text.
    EXPECT_EQ(GETEXCELCOLUMNID(257), QString());
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("257")));

    // The 9 shows that versions are compared as numbers: as text it would come after 12.0 and
    // count as newer.
    const QPair<const char*, bool> versions[] = {
        {"12.0", true}, {"14.0", true}, {"11.0", false}, {"9", false}, {"16.0", true}};
    for (const auto& [text, newer] : versions) {
        VELTOEXCEL excel;
        // The version is set by hand, so the check needs neither INIT nor an opened workbook.
        excel.CVERSION = QLatin1String(text);
        EXPECT_EQ(excel.ISEXCELBIGGERTHAN2003(), newer) << text;
    }
    VELTOEXCEL excel;
    QString first, last;
    // One cell is both corners of its range. An address is split at its first colon, so with two
    // colons the rest stays whole in the second corner.
    const QPair<const char*, QPair<const char*, const char*>> ranges[] = {
        {"B3", {"B3", "B3"}}, {"A1:C5", {"A1", "C5"}}, {"A1:C5:D6", {"A1", "C5:D6"}}};
    for (const auto& [address, corners] : ranges) {
        excel.GETCELLRANGE(QLatin1String(address), &first, &last);
        EXPECT_EQ(first, QLatin1String(corners.first));
        EXPECT_EQ(last, QLatin1String(corners.second));
    }
}

TEST(VeltoExcel, PicturesWithTheAlternativeTextTakeTheNewPicture) {
    if (!readerAvailable())
        GTEST_SKIP() << "python3 with openpyxl is not installed";
    const QString red = AppPaths::tempDir() + QStringLiteral("/red.png");
    const QString blue = AppPaths::tempDir() + QStringLiteral("/blue.png");
    // The pictures differ in size as well as in colour, so their files differ and a checksum can
    // tell them apart.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(red));
    image = QImage(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(blue));
    // Three pictures of one image: two called logo (in any case, with blanks), one other.
    xlsx::Workbook book;
    xlsx::Sheet& sheet = book.addSheet(QStringLiteral("Πρότυπο"));
    sheet.cell(0, 1).value = QStringLiteral("##NAME##");
    // All three pictures show the same image file. If they share one part in the package, writing
    // over that part would change the third picture too.
    sheet.pictures << xlsx::Picture{{0, 0}, red, QStringLiteral(" logo ")}
                   << xlsx::Picture{{4, 0}, red, QStringLiteral("LOGO")}
                   << xlsx::Picture{{8, 0}, red, QStringLiteral("other")};
    const QString path = AppPaths::tempDir() + QStringLiteral("/template.xlsx");
    QString error;
    ASSERT_TRUE(book.save(path, AppPaths::tempDir(), &error)) << error.toStdString();

    VELTOEXCEL excel;
    excel.INIT(QVariantList{path});
    ASSERT_TRUE(excel.LEXCELOPENED);
    // Blanks around the stored text and its case do not matter, so this finds two of the three
    // pictures. The next call finds none and reports it with false.
    EXPECT_TRUE(excel.SEARCHANDREPLACEIMAGE(QStringLiteral("Logo"), blue));
    EXPECT_FALSE(excel.SEARCHANDREPLACEIMAGE(QStringLiteral("none"), blue));
    // A text is replaced in the same session, to show that one SAVE keeps both kinds of change.
    excel.SEARCHANDREPLACETEXT(QStringLiteral("##NAME##"), QStringLiteral("Παπαδόπουλος"));
    ASSERT_TRUE(excel.SAVE());

    // Which image each picture shows, by its alternative text.
    const char* const script = R"(
import hashlib, json, posixpath, sys, zipfile, openpyxl
import xml.etree.ElementTree as ET
openpyxl.load_workbook(sys.argv[1])
z = zipfile.ZipFile(sys.argv[1])
ns = {"xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
      "a": "http://schemas.openxmlformats.org/drawingml/2006/main"}
embed = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed"
rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(z.read("xl/drawings/_rels/drawing1.xml.rels"))}
out = []
for pic in ET.fromstring(z.read("xl/drawings/drawing1.xml")).iter("{%s}pic" % ns["xdr"]):
    descr = pic.find(".//xdr:cNvPr", ns).get("descr")
    target = posixpath.normpath(posixpath.join("xl/drawings", rels[pic.find(".//a:blip", ns).get(embed)]))
    out.append([descr, hashlib.md5(z.read(target)).hexdigest()])
print(json.dumps(out))
)";
    // The script first loads the file with openpyxl, so a damaged package makes it fail. It then
    // follows each picture's link to its image part and returns the alternative text with the
    // checksum of that image.
    QProcess python;
    python.start(readerPython(), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray pictures = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // Comparing checksums of whole files expects the images to be stored byte for byte, not
    // encoded again.
    const auto md5 = [](const QString& file) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(
            QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex());
    };
    ASSERT_EQ(pictures.size(), 3);
    for (const QJsonValue& p : pictures) {
        const QString descr = p.toArray()[0].toString();
        // The picture called other must still show the red image, the two logos the blue one.
        EXPECT_EQ(p.toArray()[1].toString(), md5(descr == QLatin1String("other") ? red : blue))
            << descr.toStdString();
    }
    VELTOEXCEL again;
    again.INIT(QVariantList{path});
    // The marker was written to row 0 and column 1, which is B1 in the address form used here.
    EXPECT_EQ(again.GETCELLVALUE(QStringLiteral("B1")).toString(), QStringLiteral("Παπαδόπουλος"));
}

// A workbook made from a text file for the user is made in a private file of
// its own, then handed over where the user says (or dropped when the user
// keeps none), and opened.
TEST(VeltoExcel, AWorkbookMadeForTheUserBecomesAFileOfItsOwnWhereTheUserSays) {
    const QString textFile = writeText(QStringLiteral("export.txt"), exportText());
    QStringList opened;
    // Notes the paths instead of starting a program. It refers to the local list, so it is taken
    // out again at the end of the test.
    desktopopen::setBackend({[](const QString&) { return QStringLiteral("sheet.desktop"); },
                             [&opened](const QUrl& url) {
                                 opened << url.toLocalFile();
                                 return true;
                             }});
    VELTOEXCEL first;
    first.INIT(QVariantList{QString(), textFile});
    VELTOEXCEL second;
    second.INIT(QVariantList{QString(), textFile});
    // Kept now, because SHOW changes the path the object reports.
    const QString firstMade = first.savedFile();
    const QString secondMade = second.savedFile();
    EXPECT_NE(firstMade, secondMade) << "two workbooks never share a file";
    ASSERT_TRUE(QFile::exists(firstMade) && QFile::exists(secondMade));

    ASSERT_TRUE(first.SAVE());
    QString proposed;
    // Accepts the save dialog with the name it proposes and hands that name back for the checks.
    testenv::expectModal(testenv::acceptSaveAs(&proposed));
    first.SHOW();
    EXPECT_EQ(first.savedFile(), proposed);
    EXPECT_FALSE(QFile::exists(firstMade)) << "the private file is gone";
    xlsx::Workbook book;
    QString error;
    // Read with the program's own reader, so this test also runs where python3 with openpyxl is
    // not installed.
    EXPECT_TRUE(xlsx::readWorkbook(proposed, &book, &error)) << error.toStdString();
    EXPECT_EQ(opened, QStringList{proposed});

    ASSERT_TRUE(second.SAVE());
    // Closing the save dialog means that the user keeps no file.
    testenv::expectModal(testenv::closeBox());
    second.SHOW();
    // The object then has no file any more: its path is empty, the private file is deleted and
    // nothing is opened.
    EXPECT_TRUE(second.savedFile().isEmpty());
    EXPECT_FALSE(QFile::exists(secondMade));
    // Still the one path from the first workbook.
    EXPECT_EQ(opened.size(), 1);
    desktopopen::setBackend({});
}
