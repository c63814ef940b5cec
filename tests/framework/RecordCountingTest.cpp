// Counting and positioning on a table object: the counts, the record numbers
// of the neighbours and the search by value, none of which loses the caller's
// position unless it says so.
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "framework/RecordCounting.h"

namespace {

VELTOARRAYSERVER names(int count) {
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows << QVariantList{i, QStringLiteral("Name%1").arg(i)};
    return VELTOARRAYSERVER({{QStringLiteral("ID"), QLatin1Char('N'), 5, 0},
                             {QStringLiteral("NAME"), QLatin1Char('C'), 20, 0}},
                            rows);
}

} // namespace

TEST(RecordCounting, CountsFromTheFirstAndKeepsThePosition) {
    VELTOARRAYSERVER empty = names(0);
    EXPECT_EQ(RECORDCOUNT(empty, true), 0);

    VELTOARRAYSERVER table = names(500);
    table.GoTo(250);
    struct Case {
        QVariant first, second;
        qint64 count;
    };
    for (const Case& c : {Case{true, {}, 1}, Case{false, {}, 500},
                          Case{QStringLiteral("x"), 10, 10}, Case{QStringLiteral("x"), 0, 500},
                          Case{1, {}, 500}, Case{true, QStringLiteral("10"), 500}}) {
        EXPECT_EQ(RECORDCOUNT(table, c.first, c.second), c.count)
            << c.first.toString().toStdString();
        EXPECT_EQ(table.RecNo(), 250);
    }
    table.Skip(1000); // at the end
    EXPECT_EQ(RECORDCOUNT(table), 500);
    EXPECT_TRUE(table.Eof());
}

TEST(RecordCounting, NeighboursByMode) {
    VELTOARRAYSERVER table = names(5);
    table.GoTo(3);
    EXPECT_EQ(GETSPECIFICRECNO(table, 1), 1);
    EXPECT_EQ(GETSPECIFICRECNO(table, 2), 5);
    EXPECT_EQ(GETSPECIFICRECNO(table, 3, 3), 2);
    EXPECT_EQ(GETSPECIFICRECNO(table, 4, 3), 4);
    EXPECT_EQ(GETSPECIFICRECNO(table, 3, 1), 1); // no record before the first
    EXPECT_EQ(GETSPECIFICRECNO(table, 4, 5), 6); // past the last: the end
    EXPECT_EQ(table.RecNo(), 3);

    for (int i = 0; i < 2; ++i)
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(GETSPECIFICRECNO(table, 5, 1), 0);
    EXPECT_EQ(GETSPECIFICRECNO(table, 3), 0);
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Λάθος Παράμετροι")));
    EXPECT_EQ(table.RecNo(), 3);
}

TEST(RecordCounting, GoRecFindsByLeadingTextUnlessExact) {
    VELTOARRAYSERVER table = names(30);
    EXPECT_TRUE(GOREC(table, QStringLiteral("NAME"), QStringLiteral("Name2")));
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_TRUE(GOREC(table, QStringLiteral("NAME"), QStringLiteral("Name2"), true));
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_TRUE(GOREC(table, QStringLiteral("NAME"), QStringLiteral("Name21"), true));
    EXPECT_EQ(table.RecNo(), 21);
    EXPECT_TRUE(GOREC(table, 1, 17));
    EXPECT_EQ(table.RecNo(), 17);
    EXPECT_FALSE(GOREC(table, QStringLiteral("NAME"), QStringLiteral("Name4 "), true));
    EXPECT_TRUE(table.Eof());
}
