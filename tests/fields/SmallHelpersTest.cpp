// Filter block, granularity data browser and close-box switch.
#include <QAbstractItemModelTester>
#include <QDialog>
#include <QTableView>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "fields/FilterBlock.h"
#include "fields/StepwiseGridModel.h"

namespace {

// Checks a row filter tied to one table, then a table model that reads its rows through a callback
// in steps. The filter is first called directly and then set on a real DBF file, where skipping
// must land only on accepted rows. For the model, countingSource plays the data and notes where
// each read starts and how long it is, so the tests see not just the values but which rows were
// fetched to get them.
TEST(FilterBlock, EvaluatesTheBlockOnTheBoundTableUntilDestroyed)
{
    DBSERVER bound;
    DBSERVER other;
    const DBSERVER* seen = nullptr;
    VELTOFILTERBLOCK filter(&bound, [&seen](const DBSERVER& server) {
        seen = &server;
        return true;
    });
    EXPECT_TRUE(filter(other)); // the layer's argument is not the one used
    EXPECT_EQ(seen, &bound);
    EXPECT_TRUE(VELTOFILTERBLOCK(&bound, {}).EVAL()); // an empty filter keeps every row
    EXPECT_FALSE(VELTOFILTERBLOCK(&bound, [](const DBSERVER&) { return false; }).EVAL());
    // The block itself would still return true. Once destroyed the filter accepts no row, the
    // opposite of a filter that never had a block.
    filter.DESTROY();
    EXPECT_EQ(filter.dataServer(), nullptr);
    EXPECT_FALSE(filter.EVAL());
}

TEST(FilterBlock, TheDbfLayerKeepsTheRowsTheBlockAccepts)
{
    const QString path = testenv::root() + QStringLiteral("/smslog.dbf");
    ASSERT_TRUE(DbfTable::create(path, {{QStringLiteral("MOBILE"), QLatin1Char('C'), 10, 0},
                                        {QStringLiteral("STATUS"), QLatin1Char('N'), 2, 0}}));
    DBSERVER log;
    ASSERT_TRUE(log.open(path, DbfTable::OpenMode::Exclusive));
    for (int i = 1; i <= 6; ++i)
        ASSERT_TRUE(log.appendRow({QStringLiteral("69%1").arg(i), i % 3}));
    // Fields count from 1, so field 2 is STATUS, which holds i % 3: 1, 2, 0, 1, 2, 0 for the six
    // rows. It is 1 for i = 1 and i = 4, hence 691 and 694.
    log.setFilter(VELTOFILTERBLOCK(&log, [](const DBSERVER& row) { return row.fieldGet(2).toInt() == 1; }));
    QStringList kept;
    for (log.goTop(); !log.eof(); log.skip())
        kept << log.fieldGet(1).toString().trimmed();
    EXPECT_EQ(kept, QStringList({"691", "694"}));
    log.close();
}

// `total` rows; `counted`: the source tells how many.
BrowserRowSource countingSource(int total, QList<int>* asked, QList<int>* sizes = nullptr, bool counted = false)
{
    // The lists are held by pointer and must outlive the source.
    BrowserRowSource source{{QStringLiteral("Κωδικός"), QStringLiteral("Ονομα")},
                            [total, asked, sizes](int first, int count) {
                                asked->append(first);
                                if (sizes)
                                    sizes->append(count);
                                QList<QVariantList> rows;
                                // The end is cut at the total: with 45 rows, a read of 20 from row
                                // 40 returns five.
                                for (int r = first; r < qMin(total, first + count); ++r)
                                    rows.append({r, QStringLiteral("row %1").arg(r)});
                                return rows;
                            },
                            {}};
    // Without this the count function stays empty, and the model has to find the end by reading.
    if (counted)
        source.count = [total] { return total; };
    return source;
}

TEST(GranularityDataBrowser, StartsWithTwentyAndHundredSixtyAndFetchesInSteps)
{
    GRANULARITYDATABROWSER browser;
    // Watches the model for the whole test and aborts on any breach of Qt's rules, such as rows
    // added without the proper signals.
    QAbstractItemModelTester tester(&browser, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(browser.IVELTOBUFFERGRANULARITY(), 20);
    EXPECT_EQ(browser.IVELTOBUFFERMAXIMUM(), 160);
    // Both settings take a text or a number: "96" becomes 96 and 12.0 becomes 12.
    browser.IVELTOBUFFERMAXIMUM(QStringLiteral("96")); // the tab pages' values
    browser.IVELTOBUFFERGRANULARITY(12.0);
    EXPECT_EQ(browser.IVELTOBUFFERMAXIMUM(), 96);
    EXPECT_EQ(browser.IVELTOBUFFERGRANULARITY(), 12);

    QList<int> asked;
    browser.setRowSource(countingSource(1000, &asked));
    EXPECT_EQ(browser.rowCount(), 0);
    ASSERT_TRUE(browser.canFetchMore({}));
    browser.fetchMore({});
    EXPECT_EQ(browser.rowCount(), 12);
    EXPECT_EQ(asked, QList<int>({0}));
    // Reaching 300 rows takes 25 steps of 12, while the buffer has room for 8, so the first steps
    // are dropped along the way.
    while (browser.rowCount() < 300)
        browser.fetchMore({});
    EXPECT_LE(browser.bufferedRows(), 96) << "the buffer holds no more than its maximum";
    // a row dropped from the buffer is read again, in its step
    asked.clear();
    // Row 5 lies in the step of rows 0 to 11, so the read starts at 0 and not at 5.
    EXPECT_EQ(browser.data(browser.index(5, 1)).toString(), QStringLiteral("row 5"));
    EXPECT_EQ(asked, QList<int>({0}));
    EXPECT_LE(browser.bufferedRows(), 96);
}

TEST(GranularityDataBrowser, ACountedSourceGivesEveryRowAndReadsOnlyTheRowsShown)
{
    GRANULARITYDATABROWSER browser;
    QList<int> asked;
    QList<int> sizes;
    browser.setRowSource(countingSource(300000, &asked, &sizes, true));
    EXPECT_EQ(browser.rowCount(), 300000);
    EXPECT_FALSE(browser.canFetchMore({}));
    EXPECT_TRUE(asked.isEmpty()) << "no row read to know them";
    // With steps of 20, row 250017 belongs to the one that starts at 250000.
    EXPECT_EQ(browser.data(browser.index(250017, 1)).toString(), QStringLiteral("row 250017"));
    EXPECT_EQ(asked, QList<int>({250000})) << "the step that holds the row";
    asked.clear();
    // Rows 1005 to 1034 touch the steps at 1000 and 1020, which makes one read of 40 rows, up to
    // 1039.
    browser.readRows(1005, 1034); // a screen about to be painted
    EXPECT_EQ(asked, QList<int>({1000}));
    EXPECT_EQ(sizes.last(), 40) << "its whole steps in one read";
    browser.readRows(1010, 1030);
    EXPECT_EQ(asked.size(), 1) << "rows held are not read again";
    // Asking for everything must not load everything: the read stops at 160 rows, eight steps.
    browser.readRows(0, 299999);
    EXPECT_EQ(sizes.last(), 160) << "at most the buffer's maximum";
    EXPECT_LE(browser.bufferedRows(), 160);
    EXPECT_EQ(browser.data(browser.index(299999, 0)).toInt(), 299999) << "the last row, in its short step";
    // The argument is a row index from 0, so 299999 is the last row there is and 300000 is one too
    // far.
    EXPECT_TRUE(browser.knowRowsUpTo(299999));
    EXPECT_FALSE(browser.knowRowsUpTo(300000));
}

TEST(GranularityDataBrowser, StopsAtTheEndOfTheSource)
{
    GRANULARITYDATABROWSER browser;
    QList<int> asked;
    browser.setRowSource(countingSource(45, &asked));
    // Attached so that a real view follows the rows as they are added. Declared after the model,
    // it is destroyed first.
    QTableView view;
    view.setModel(&browser);
    // No count is given, so the end shows only in the reads: 20, 20 and then five rows. The loop
    // ends only if canFetchMore turns false after that.
    while (browser.canFetchMore({}))
        browser.fetchMore({});
    EXPECT_EQ(browser.rowCount(), 45);
    EXPECT_EQ(browser.data(browser.index(44, 0)).toInt(), 44);
    EXPECT_EQ(browser.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Ονομα"));
}

} // namespace
