/*
 * Checks two text-mode printing engines by letting them print into a buffer file under the test
 * root and comparing the lines read back. The engine() and older() helpers build one header line
 * and numbered body lines with amounts in fixed columns, so carried and brought totals can be
 * worked out by hand. PRINT has to run before output(), which takes whatever the buffer file holds
 * at that moment. Separators come from the global AppRuntime, which the fixture restores, and the
 * printer code strings are shared by the engines, so the order in which engines are constructed
 * matters.
 */
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/RuntimeDefaults.h"
#include "platform/dbf/DbfCodePage.h"
#include "printing/textmode/MatrixPrinting.h"
#include "printing/textmode/OlderMatrixPrinting.h"
#include "printing/textmode/PrinterCodes.h"

namespace matrixprintingtest {

// A file that can't be opened gives an empty list, which the size checks then catch. A file ending
// in CR LF leaves one empty element after the split; just that one is dropped, so blank lines that
// fill up a page still count.
QStringList linesOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = dbfcodepage::decode(f.readAll(), DbfCodePage::Cp737).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// "item NN" then the amount right-aligned in columns 10-17.
QString bodyText(int i, double amount)
{
    // Padding keeps the lines equally long up to item 99 and 99999.99: item 1 with 1.5 gives "item
    // 01     1.50".
    return QStringLiteral("item %1 %2").arg(i, 2, 10, QLatin1Char('0')).arg(amount, 8, 'f', 2);
}

// Keeps a copy of the whole AppRuntime, because a test that changes the separators would otherwise
// alter the results of those run after it.
class MatrixPrintingTest : public testing::Test {
protected:
    void SetUp() override { saved = AppRuntime; }
    void TearDown() override { AppRuntime = saved; }

    // The amounts are 1.5, 3.00, 4.50 and so on, so the total after n items is 0.75 x n x (n + 1):
    // 82.50 after 10 and 315.00 after 20. The constructor takes the page length before the body
    // length, the reverse of this helper's parameters.
    VELTOMATRIXPRINTING engine(int items, int itemLines, int pageLines)
    {
        VELTOMATRIXPRINTING e(1, QString(), pageLines, itemLines);
        e.CPRINTFILE = testenv::root() + QStringLiteral("/matrix.buf");
        QList<MatrixLineItem> body;
        for (int i = 1; i <= items; ++i)
            body.append({1, bodyText(i, i * 1.5), {}});
        e.SETPRINTINGDATA({{1, QStringLiteral("HEAD"), {}}}, body, {}, {},
                          {{QStringLiteral("CARRIED"), QStringLiteral("BROUGHT"),
                            {{1, 10, 8, QStringLiteral("99999.99"), 0}}}});
        return e;
    }
    QStringList output() const { return linesOf(testenv::root() + QStringLiteral("/matrix.buf")); }

    RuntimeSettings saved;
};

TEST_F(MatrixPrintingTest, PagesCarryAndBringTheRunningTotals)
{
    // A page of 14 lines has room for the header, a brought line, ten items and a carried line,
    // with one line over. The brought line takes nothing from the ten items here, unlike in the
    // older engine below.
    VELTOMATRIXPRINTING e = engine(25, 10, 14);
    ASSERT_TRUE(e.PRINT(true));
    const QStringList lines = output();
    // Pages are filled up to their full length, so page p starts at index 14 x (p - 1). The fixed
    // indexes below depend on it.
    ASSERT_EQ(lines.size(), 3 * 14);
    EXPECT_EQ(e.NPRINTEDPAGES, 3);
    // Page 1: header, items 1-10, carried line (1..10 x 1.5 = 82.50).
    EXPECT_EQ(lines.at(0), QStringLiteral("HEAD"));
    EXPECT_EQ(lines.at(10), bodyText(10, 15));
    EXPECT_TRUE(lines.at(11).startsWith(QStringLiteral("CARRIED "))) << lines.at(11).toStdString();
    EXPECT_TRUE(lines.at(11).contains(QStringLiteral("82.50")));
    // Page 2: header, brought line, items 11-20, carried line (315.00).
    EXPECT_EQ(lines.at(14), QStringLiteral("HEAD"));
    EXPECT_TRUE(lines.at(15).startsWith(QStringLiteral("BROUGHT ")));
    EXPECT_TRUE(lines.at(15).contains(QStringLiteral("82.50")));
    EXPECT_EQ(lines.at(16), bodyText(11, 16.5));
    // 82.50 brought plus 232.50 for items 11-20.
    EXPECT_TRUE(lines.at(26).contains(QStringLiteral("315.00"))) << lines.at(26).toStdString();
    // Page 3: header, brought line, items 21-25 and blank lines.
    EXPECT_EQ(lines.at(30), bodyText(21, 31.5));
    EXPECT_EQ(lines.at(34), bodyText(25, 37.5));
    EXPECT_EQ(lines.at(35), QString());
}

TEST_F(MatrixPrintingTest, ASecondPrintStartsTheTotalsAfresh)
{
    VELTOMATRIXPRINTING e = engine(25, 10, 14);
    ASSERT_TRUE(e.PRINT(true));
    const QString firstCarried = output().at(26);
    // The same engine object prints twice. Totals left over from the first run would add up to
    // 487.50 (1.5 x 325) to the carried line of page 2.
    e.RESET();
    ASSERT_TRUE(e.PRINT(true));
    EXPECT_EQ(output().at(26), firstCarried);
}

TEST_F(MatrixPrintingTest, ExactlyFullBodyIsOnePageWithoutExtraLines)
{
    // Header and ten items fill the 11 lines, which leaves no room for a carried line; none is
    // due, as no item remains.
    VELTOMATRIXPRINTING e = engine(10, 10, 11);
    ASSERT_TRUE(e.PRINT(true));
    const QStringList lines = output();
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.last(), bodyText(10, 15));
    EXPECT_EQ(e.NPRINTEDPAGES, 1); // a page filled exactly is counted
    // Nothing is left to feed on a full page, and that must not raise the alert that a negative
    // rest does.
    EXPECT_TRUE(testenv::shownModals().isEmpty());
}

TEST_F(MatrixPrintingTest, OnlyTextItemsMarkedForAddingAreSummed)
{
    VELTOMATRIXPRINTING e(1, QString(), 10, 3);
    e.CPRINTFILE = testenv::root() + QStringLiteral("/matrix.buf");
    // An item's text may also be a function that gets the engine and returns the line.
    const MatrixLineItem::Expression expression = [](VELTOMATRIXPRINTING&) { return bodyText(3, 100); };
    // With three items to a page and no header, the first page adds 1 alone: the second item is
    // marked false and the third is an expression. A mark that is empty or not a bool counts as
    // yes, so the fourth item adds its 1000 on page 2.
    e.SETPRINTINGDATA({}, {{1, bodyText(1, 1), {}}, {1, bodyText(2, 10), false}, {1, expression, {}},
                           {1, bodyText(4, 1000), QStringLiteral("not a bool")}},
                      {}, {}, {{QStringLiteral("C"), QStringLiteral("B"), {{0, 10, 8, QStringLiteral("99999.99"), 0}}}});
    ASSERT_TRUE(e.PRINT(true));
    const QStringList lines = output();
    EXPECT_EQ(lines.at(1), bodyText(2, 10));
    EXPECT_EQ(lines.at(2), bodyText(3, 100)); // printed though not summed
    EXPECT_EQ(lines.at(3).trimmed(), QStringLiteral("C    1.00"));
    // 1 from the first page and 1000 from the second; the total goes on over the page break.
    EXPECT_EQ(e.AFOOTERTOTALS.at(0).at(0), 1001.0);
}

TEST_F(MatrixPrintingTest, ColumnNumbersFollowTheDecimalSeparator)
{
    struct Case {
        char separator;
        const char* text;
        double value;
    };
    for (const Case& c : {Case{',', " 1.234,50", 1234.5}, Case{'.', "1,234.50 ", 1234.5}, Case{',', "12", 12},
                          Case{'.', "  ", 0}, Case{'.', "abc", 0}, Case{',', "-3,25", -3.25}}) {
        SCOPED_TRACE(c.text);
        // The thousands separator stays as it was for both decimal separators, so the result must
        // not depend on the two being a matching pair. Blank or unreadable text counts as 0.
        AppRuntime.decimalSeparator = QLatin1Char(c.separator);
        EXPECT_DOUBLE_EQ(printercodes::columnNumber(QString::fromLatin1(c.text)), c.value);
    }
    AppRuntime.decimalSeparator = QLatin1Char(',');
    AppRuntime.thousandsSeparator = QLatin1Char('.');
    VELTOMATRIXPRINTING e(1, QString(), 10, 5);
    e.CPRINTFILE = testenv::root() + QStringLiteral("/matrix.buf");
    // The cut starts at column 2 and is 10 wide, which takes "  1.234,50" and leaves out the
    // letter.
    e.SETPRINTINGDATA({}, {{1, QStringLiteral("a  1.234,50"), {}}}, {}, {},
                      {{QStringLiteral("C"), QStringLiteral("B"), {{0, 2, 10, QStringLiteral("99999.99"), 0}}}});
    ASSERT_TRUE(e.PRINT(true));
    EXPECT_DOUBLE_EQ(e.AFOOTERTOTALS.at(0).at(0), 1234.5);
    // The result is still text: blanks and thousands separators go, the decimal comma stays.
    EXPECT_EQ(e.EXTRACTVALUE(QStringLiteral(" 1.234,50 ")), QStringLiteral("1234,50"));
}

TEST_F(MatrixPrintingTest, PageCountIsPredictedForEveryPageLength)
{
    struct Case {
        int lines, length, pages;
    };
    // The first page takes the full length and later ones a line less, for the brought line: 25
    // lines at 10 go as 10 + 9 + 6, and 5 at 2 as 2 + 1 + 1 + 1. A page counts as holding at least
    // one line, so lengths of 1, 0 or below still give an answer, and no lines at all make one
    // page.
    for (const Case& c : {Case{0, 10, 1}, Case{10, 10, 1}, Case{11, 10, 2}, Case{12, 10, 2}, Case{25, 10, 3},
                          Case{5, 2, 4}, Case{3, 1, 3}, Case{5, 0, 5}, Case{2, -4, 2}, Case{0, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.lines << " at " << c.length);
        EXPECT_EQ(VELTOCALCNUMOFPAGES(c.lines, c.length), c.pages);
    }
}

TEST_F(MatrixPrintingTest, OverFullPageRaisesTheProgrammerAlert)
{
    VELTOMATRIXPRINTING e(1, QString(), 5, 5);
    // One line more than the page length of 5, so the rest to feed is 5 - 6 = -1.
    e.NPRINTEDLINES = 6;
    QString text;
    // The answer has to be queued first, because the alert opens inside PAGEEJECT.
    testenv::expectModal([&text](QDialog& d) {
        text = qobject_cast<QMessageBox*>(&d)->text();
        return int(QMessageBox::Ok);
    });
    e.PAGEEJECT();
    EXPECT_TRUE(text.startsWith(QStringLiteral("EJECT was attempted with -1 lines as argument")));
    // The page is not counted when the eject is refused.
    EXPECT_EQ(e.NPRINTEDPAGES, 0);
}

TEST_F(MatrixPrintingTest, PrinterCodesAndPclCommands)
{
    const QString esc(QChar(27));
    // Constructing an engine sets the shared code strings for its printer type, so they are
    // checked before the next one is built.
    VELTOMATRIXPRINTING epson(2, QString(), 60, 50);
    EXPECT_EQ(PRINTERSETUP, esc + QStringLiteral("C") + QChar(24));
    EXPECT_EQ(PRINTERADVANCE, esc + QStringLiteral("J") + QChar(20));
    EXPECT_EQ(PRINTERFORMFEED, QString(QChar(12)));
    VELTOMATRIXPRINTING laser(4, QString(), 60, 50);
    EXPECT_EQ(PRINTERRESET, esc + QStringLiteral("E"));
    EXPECT_EQ(PRINTERSETUP, esc + QStringLiteral("C") + QChar(24)); // untouched by the laser
    // The symbol set gets a sequence of its own. The other values share one, in argument order,
    // and the capital T ends it.
    EXPECT_EQ(laser.PCLFONTSELECT(QStringLiteral("10U"), 0, 10, 12, 0, 0, 3),
              esc + QStringLiteral("(10U") + esc + QStringLiteral("(s0p10h12v0s0b3T"));
    EXPECT_EQ(laser.PCLFONTSELECT(), esc + QStringLiteral("(s"));
    // Arguments left out add nothing to the sequence.
    EXPECT_EQ(laser.PCLFONTSELECT({}, {}, 16.67), esc + QStringLiteral("(s16.67h"));
    EXPECT_EQ(laser.PCLFONTPITCH(12), esc + QStringLiteral("(s12H"));
    // An engine for another printer type gives empty text instead of a PCL command.
    EXPECT_EQ(epson.PCLFONTPITCH(12), QString());
}

class OlderPrintingTest : public MatrixPrintingTest {
protected:
    // Each body line is 30 characters of text and a number right-aligned in the next 10. The
    // column setting "31,10" therefore takes the whole number and "36,5" its last five characters.
    VELTOPRINTING older(const QVariantList& parameters, int items)
    {
        VELTOPRINTING p(parameters);
        p.CPRINTFILE = testenv::root() + QStringLiteral("/matrix.buf");
        QList<PrintingLineItem> body;
        for (int i = 1; i <= items; ++i)
            body.append({1, QStringLiteral("line %1").arg(i, 2, 10, QLatin1Char('0')).leftJustified(30) +
                                QStringLiteral("%1").arg(i, 10)});
        p.SETPRINTINGDATA({{1, QStringLiteral("HEAD")}}, body, {});
        return p;
    }
};

TEST_F(OlderPrintingTest, ContinuationPagesGiveOnePlaceToTheBroughtLine)
{
    // The two null values stand where the carried and brought texts go, so the engine's own Greek
    // texts are printed.
    VELTOPRINTING p = older({QStringLiteral("EPSON_LX300"), QString(), 12, 10, QVariant(), QVariant()}, 25);
    p.PRINT(true);
    const QStringList lines = output();
    ASSERT_EQ(lines.size(), 36);
    // Cuts one 12-line page out of the output and counts its body lines, leaving out header,
    // carried and brought lines.
    auto itemsOn = [&](int page) {
        return int(lines.mid(page * 12, 12).filter(QRegularExpression(QStringLiteral("^line "))).size());
    };
    EXPECT_EQ(itemsOn(0), 10);
    EXPECT_EQ(itemsOn(1), 9);
    EXPECT_EQ(itemsOn(2), 6);
    EXPECT_EQ(lines.at(11), QStringLiteral("     ΣΕ ΜΕΤΑΦΟΡΑ "));
    EXPECT_EQ(lines.at(13), QStringLiteral("     ΑΠΟ ΜΕΤΑΦΟΡΑ "));
    EXPECT_TRUE(testenv::shownModals().isEmpty()); // the last page is exactly full
}

TEST_F(OlderPrintingTest, TotalsAreCutFromFixedColumns)
{
    VELTOPRINTING one = older({QStringLiteral("STAR_LC100"), QString(), 11, 9, QStringLiteral("C "),
                               QStringLiteral("B "), QStringLiteral("31,10")},
                              10);
    one.PRINT(true);
    // Nine items fit on the first page and add up to 45. Index 10 follows the header and those
    // nine lines.
    EXPECT_EQ(output().at(10), QStringLiteral("C ") + QStringLiteral("%1").arg(45, 12));

    VELTOPRINTING both = older({QStringLiteral("STAR_LC100"), QString(), 11, 9, QStringLiteral("C "),
                                QStringLiteral("B "), QStringLiteral("31,10"), QStringLiteral("36,5")},
                               10);
    both.PRINT(true);
    EXPECT_EQ(output().at(10), QStringLiteral("C ") + QStringLiteral("%1").arg(45, 12) + QLatin1Char(' ') +
                                   QStringLiteral("%1").arg(45, 12));
    both.PAGERESET();
    both.PRINT(true); // totals start again at every print
    // 45 from page 1 and 10 from page 2. Without a fresh start the second print would end at 110.
    EXPECT_EQ(both.NPAGETOTAL1, 55);
}

TEST_F(OlderPrintingTest, ModelsSetTheirCodesAndAnUnknownOneIsReported)
{
    // A marker value shows whether a constructor writes this code at all: the first model leaves
    // it alone, the second replaces it.
    PRINTERPAGELENGTH = QStringLiteral("before");
    VELTOPRINTING star({QStringLiteral("STAR_LC100"), QString(), 60, 50});
    EXPECT_EQ(PRINTERPAGELENGTH, QStringLiteral("before"));
    VELTOPRINTING panasonic({QStringLiteral("PANASONIC_KXP3196"), QString(), 60, 50});
    EXPECT_EQ(PRINTERPAGELENGTH, QString(QChar(27)) + QStringLiteral("CB"));
    EXPECT_EQ(PRINTERSETUP, QString());

    // Queued before the construction, since the constructor itself opens the message.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    VELTOPRINTING unknown({QStringLiteral("XYZ"), QString(), 60, 50});
    EXPECT_EQ(testenv::shownModals().value(0),
              QStringLiteral("Προσοχή: Λάθος παράμετρος τύπου Εκτυπωτή : \"XYZ\""));
    EXPECT_EQ(PRINTERSETUP, QString()); // left as it was
}

} // namespace matrixprintingtest
