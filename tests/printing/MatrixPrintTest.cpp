/*
 * Checks text-mode printing from the written line to its destination. MATRIXPRINT collects lines
 * in a buffer file, which the tests read as bytes, turn into a table, copy to a file or send to a
 * print queue; DBFPRINTING makes numbered temporary tables that vanish with their object. Tests
 * that inspect the buffer or build a table from it call CLOSEFILE first. The tests share the test
 * root folder, and those that change PATH or the ANSI switch put the old value back.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/RuntimeDefaults.h"
#include "platform/dbf/DbfCodePage.h"
#include "platform/dbf/DbfTable.h"
#include "platform/settings/AppPaths.h"
#include "printing/textmode/DbfPrinting.h"
#include "printing/textmode/MatrixPrint.h"

namespace matrixprinttest {

// A file that cannot be opened gives the same empty array as an empty file, so callers compare
// with contents that are not empty.
QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A table that does not open gives one marker row, so the comparison fails visibly and is not
// mistaken for an empty table.
QStringList rowsOf(const QString& table)
{
    DbfTable t;
    QStringList rows;
    if (!t.open(table))
        return {QStringLiteral("<not open>")};
    for (t.goTop(); !t.eof(); t.skip())
        rows << t.fieldGet(QStringLiteral("PrintLine")).toString();
    return rows;
}

TEST(MatrixPrintTest, WritesMarginLinesAndFormFeedInTheDosCodePage)
{
    const QString file = testenv::root() + QStringLiteral("/out.buf");
    MATRIXPRINT print(file);
    print.MARGIN = 3;
    print.QOUT(QStringLiteral("AB"));
    print.SKIPLINES(2);
    print.EEJECT();
    print.MARGIN = 0;
    print.QQOUT(QString::fromUtf8("Ωμέγα"));
    print.CLOSEFILE();

    // The margin of 3 goes before AB and once before the two skipped lines, not before the second
    // of them. The form feed has no margin and ends in a bare line feed. QQOUT adds no line end,
    // so the Greek word closes the file.
    const QByteArray expected = QByteArray("   AB\r\n") + "   \r\n\r\n" + "\x0c\n" +
                                dbfcodepage::encode(QString::fromUtf8("Ωμέγα"), DbfCodePage::Cp737);
    EXPECT_EQ(bytesOf(file), expected);
    // Code page 737 puts Omega at 0x97.
    EXPECT_EQ(quint8(expected.at(expected.size() - 5)), 0x97);
}

TEST(MatrixPrintTest, DefaultBufferIsPrivateAndRemovedWithTheWriter)
{
    // Kept outside the block because the name is needed after the writer is destroyed.
    QString buffer;
    {
        MATRIXPRINT print;
        buffer = print.CBUFFERFILE;
        ASSERT_FALSE(buffer.isEmpty());
        EXPECT_TRUE(QFileInfo(buffer).isFile());
        EXPECT_EQ(QFileInfo(buffer).absolutePath(), QDir(AppPaths::tempDir()).absolutePath());
    }
    EXPECT_FALSE(QFileInfo::exists(buffer));
}

TEST(MatrixPrintTest, TableHoldsEveryLineWithFormFeedsOnTheirOwnRows)
{
    MATRIXPRINT print;
    print.QOUT(QString::fromUtf8("Πρώτη γραμμή"));
    print.QOUT(QStringLiteral("second"));
    print.EEJECT();
    print.QOUT(QStringLiteral("third"));
    print.QQOUT(QStringLiteral("last without end"));
    print.CLOSEFILE();

    ASSERT_TRUE(print.PRINTTODBF(40));
    // The form feed gets a row of its own, and the last text becomes a row although no line end
    // follows it.
    EXPECT_EQ(rowsOf(print.CDBFFILE),
              (QStringList{QString::fromUtf8("Πρώτη γραμμή"), QStringLiteral("second"), QStringLiteral("\f"),
                           QStringLiteral("third"), QStringLiteral("last without end")}));
}

TEST(MatrixPrintTest, PrintItCopiesOntoAFileAndFailsQuietlyOnAnUnwritableName)
{
    MATRIXPRINT print;
    print.QOUT(QStringLiteral("line"));
    const QString target = testenv::root() + QStringLiteral("/port.txt");
    // PRINTIT is called without CLOSEFILE here, and the copy must still hold the complete line.
    EXPECT_TRUE(print.PRINTIT(target));
    EXPECT_EQ(bytesOf(target), QByteArray("line\r\n"));

    MATRIXPRINT second;
    second.QOUT(QStringLiteral("x"));
    EXPECT_FALSE(second.PRINTIT(testenv::root() + QStringLiteral("/no/such/folder/port.txt")));
    // Failure is told by the return value alone; no message box may appear.
    EXPECT_TRUE(testenv::shownModals().isEmpty());
}

// A stand-in `lp` on PATH records its arguments, one a line.
class FakeLp {
public:
    FakeLp()
    {
        bin = testenv::root() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        log = testenv::root() + QStringLiteral("/lp.args");
        QFile script(bin + QStringLiteral("/lp"));
        script.open(QIODevice::WriteOnly);
        // Appends, so the arguments of several calls would pile up in one log. Only %1 is filled
        // in by arg; the %s is left for the shell's printf.
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n")
                         .arg(log)
                         .toUtf8());
        // Closed before use so that the whole script is on disk and no longer open for writing
        // when it is run.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        // Placed in front of the old PATH so that this lp is found before an installed one.
        qputenv("PATH", bin.toUtf8() + ":" + oldPath);
    }
    ~FakeLp() { qputenv("PATH", oldPath); }
    // Skipping empty parts removes the piece after the last line feed; an empty argument would
    // disappear too.
    QStringList arguments() const { return QString::fromUtf8(bytesOf(log)).split('\n', Qt::SkipEmptyParts); }
    QString bin, log;
    QByteArray oldPath;
};

TEST(MatrixPrintTest, PrinterPortsGoRawToTheQueueAsAnArgumentList)
{
    FakeLp lp;
    MATRIXPRINT print;
    print.QOUT(QStringLiteral("to the printer"));
    // The blank and the semicolon would split this name if a shell read it. It has to arrive as
    // one argument, and no file named pwned may appear in the current folder.
    const QString queue = QStringLiteral("back office; touch pwned");
    ASSERT_TRUE(print.PRINTIT(QStringLiteral("lp:") + queue));
    EXPECT_EQ(lp.arguments(), (QStringList{QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw"),
                                           QStringLiteral("--"), print.CBUFFERFILE}));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/pwned")));
}

TEST(MatrixPrintTest, PortNamesMapToQueueOrFile)
{
    struct Case {
        const char* port;
        bool queue;
    };
    // Case does not matter and a closing colon is allowed, but the whole name must match: LPT1.txt
    // is an ordinary file.
    for (const Case& c : {Case{"LPT1", true}, Case{"lpt2:", true}, Case{"PRN", true}, Case{"lp:Kitchen", true},
                          Case{"/tmp/out.prn", false}, Case{"LPT1.txt", false}}) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(MATRIXPRINT::printerTarget(QString::fromLatin1(c.port)).queue, c.queue);
    }
    EXPECT_EQ(MATRIXPRINT::printerTarget(QStringLiteral("lp:Kitchen")).name, QStringLiteral("Kitchen"));
}

// The ANSI switch is global, so its value is saved before each test and restored afterwards.
class DbfPrintingTest : public testing::Test {
protected:
    void SetUp() override { savedAnsi = dbfsettings::ansi(); }
    void TearDown() override { dbfsettings::setAnsi(savedAnsi); }
    bool savedAnsi = true;
    const QStringList names{QStringLiteral("NAME"), QStringLiteral("AMOUNT"), QStringLiteral("NOTE")};
    // Runs parallel to names: AMOUNT is numeric, 10 wide with 2 decimals.
    const QList<DbfPrintingType> types{{QLatin1Char('C'), 20, 0}, {QLatin1Char('N'), 10, 2}, {QLatin1Char('C'), 10, 0}};
};

TEST_F(DbfPrintingTest, TakesTheNextFreeNumberAndRemovesOnlyItsOwnTables)
{
    // The temporary writer and its buffer are gone after this statement; only the folder is of
    // use, as the place where the tables are made.
    const QString folder = QFileInfo(MATRIXPRINT().CBUFFERFILE).absolutePath() + QLatin1Char('/');
    for (const char* name : {"Tmp001.DBF", "Tmp002.DBF"}) {
        QFile f(folder + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString made;
    {
        DBFPRINTING table(names, types);
        ASSERT_TRUE(table.OPENOK());
        made = table.TAKEFILENAME();
        EXPECT_EQ(QFileInfo(made).fileName(), QStringLiteral("Tmp003.DBF"));
        table.CLOSE();
        table.CLOSE(); // a second close closes nothing
        // Closing keeps the file; it is the end of the object that removes it, and the two files
        // made above must survive that.
        EXPECT_TRUE(QFileInfo::exists(made));
    }
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Tmp001.DBF")));
}

TEST_F(DbfPrintingTest, CodePageFollowsTheArgumentAndTheAnsiSwitchStaysAsItWas)
{
    for (bool switchBefore : {true, false}) {
        for (bool ansi : {false, true}) {
            SCOPED_TRACE(testing::Message() << "switch " << switchBefore << " ansi " << ansi);
            dbfsettings::setAnsi(switchBefore);
            DBFPRINTING table(names, types, ansi);
            ASSERT_TRUE(table.LOK);
            EXPECT_EQ(dbfsettings::ansi(), switchBefore);
            // Three values for two names: the surplus one is dropped, so NOTE stays empty.
            table.WRITE2DBF({QStringLiteral("NAME"), QStringLiteral("AMOUNT")},
                            {QString::fromUtf8("Άλφα"), 12.5, QStringLiteral("dropped")});
            // Closed before the table is opened again for checking through a second object.
            table.CLOSE();
            DbfTable check;
            ASSERT_TRUE(check.open(table.FNAME));
            EXPECT_EQ(check.codePage(), ansi ? DbfCodePage::Cp1253 : DbfCodePage::Cp737);
            check.goTop();
            EXPECT_EQ(check.fieldGet(QStringLiteral("NAME")).toString(), QString::fromUtf8("Άλφα"));
            EXPECT_DOUBLE_EQ(check.fieldGet(QStringLiteral("AMOUNT")).toDouble(), 12.5);
            EXPECT_EQ(check.fieldGet(QStringLiteral("NOTE")).toString(), QString());
        }
    }
}

TEST_F(DbfPrintingTest, EmptyUntilARowIsWrittenAndAFailureIsReported)
{
    DBFPRINTING table(names, types);
    EXPECT_TRUE(table.ISDBFEMPTY());
    table.WRITE2DBF({QStringLiteral("NAME")}, {QStringLiteral("x")});
    EXPECT_FALSE(table.ISDBFEMPTY());

    DBFPRINTING broken(names, types, false, testenv::root() + QStringLiteral("/missing/Tmp.DBF"));
    // Registered after construction, so the message is expected from OPENOK and not from the
    // constructor.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(broken.OPENOK());
}

} // namespace matrixprinttest
