// Counting and positioning on a table object: the counts, the record numbers
// of the neighbours and the search by value, none of which loses the caller's
// position unless it says so.
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "framework/RecordCounting.h"
#include "sql/SqlFixture.h"

namespace {

// Row i holds ID i and the name "Name" followed by i, so an ID equals its record number and a test
// can tell from RecNo() which row was found. A count of 0 gives a table with fields and no rows.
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
    // A first argument of true stops at one record, and a number as second argument is a limit: 10
    // gives 10, while 0 means no limit and gives 500. A number as first argument does not limit,
    // and with the text "10" as second argument even true counts all 500.
    for (const Case& c : {Case{true, {}, 1}, Case{false, {}, 500},
                          Case{QStringLiteral("x"), 10, 10}, Case{QStringLiteral("x"), 0, 500},
                          Case{1, {}, 500}, Case{true, QStringLiteral("10"), 500}}) {
        EXPECT_EQ(RECORDCOUNT(table, c.first, c.second), c.count)
            << c.first.toString().toStdString();
        EXPECT_EQ(table.RecNo(), 250);
    }
    // Skipping past the last row leaves no record to return to, so here keeping the position means
    // being at the end again.
    table.Skip(1000); // at the end
    EXPECT_EQ(RECORDCOUNT(table), 500);
    EXPECT_TRUE(table.Eof());
}

TEST(RecordCounting, NeighboursByMode) {
    VELTOARRAYSERVER table = names(5);
    table.GoTo(3);
    // The modes are 1 for the first record, 2 for the last, 3 for the one before and 4 for the one
    // after the given number.
    EXPECT_EQ(GETSPECIFICRECNO(table, 1), 1);
    EXPECT_EQ(GETSPECIFICRECNO(table, 2), 5);
    EXPECT_EQ(GETSPECIFICRECNO(table, 3, 3), 2);
    EXPECT_EQ(GETSPECIFICRECNO(table, 4, 3), 4);
    EXPECT_EQ(GETSPECIFICRECNO(table, 3, 1), 1); // no record before the first
    // With five records the end is number 6, one past the last, whereas going back from record 1
    // stays at 1.
    EXPECT_EQ(GETSPECIFICRECNO(table, 4, 5), 6); // past the last: the end
    EXPECT_EQ(table.RecNo(), 3);

    // Two answers are queued because both calls below show a message: mode 5 does not exist, and
    // mode 3 lacks its record number. Each returns 0, which is no record's number.
    for (int i = 0; i < 2; ++i)
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(GETSPECIFICRECNO(table, 5, 1), 0);
    EXPECT_EQ(GETSPECIFICRECNO(table, 3), 0);
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Λάθος Παράμετροι")));
    EXPECT_EQ(table.RecNo(), 3);
}

TEST(RecordCounting, GoRecFindsByLeadingTextUnlessExact) {
    VELTOARRAYSERVER table = names(30);
    // "Name2" also begins Name20 to Name29; record 2 is found because it comes first.
    EXPECT_TRUE(GOREC(table, QStringLiteral("NAME"), QStringLiteral("Name2")));
    EXPECT_EQ(table.RecNo(), 2);
    // The table already stands on the match, so the search must not begin after the current
    // record.
    EXPECT_TRUE(GOREC(table, QStringLiteral("NAME"), QStringLiteral("Name2"), true));
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_TRUE(GOREC(table, QStringLiteral("NAME"), QStringLiteral("Name21"), true));
    EXPECT_EQ(table.RecNo(), 21);
    // A field can be given by its position as well: 1 is ID, and the value 17 is found in record
    // 17.
    EXPECT_TRUE(GOREC(table, 1, 17));
    EXPECT_EQ(table.RecNo(), 17);
    // The trailing blank counts in an exact search, so "Name4 " does not match Name4. A failed
    // search leaves the table at its end, not where it was.
    EXPECT_FALSE(GOREC(table, QStringLiteral("NAME"), QStringLiteral("Name4 "), true));
    EXPECT_TRUE(table.Eof());
}

// On a result set of the SQL layer the walks tell the windows bound to it
// nothing, and a found record is announced once as the current record.
class RecordCountingSql : public SqlTest {};

TEST_P(RecordCountingSql, WalksAreSilentAndAFindIsAnnounced) {
    createTable(QStringLiteral("FxCount"), QStringLiteral("Name VARCHAR(20)"));
    for (const char* name : {"Anna", "Babis", "Costas", "Dora"})
        exec(QStringLiteral("INSERT INTO FxCount (Name) VALUES (?)"), {QString::fromLatin1(name)});
    odbc::ResultSet rows(&db());
    rows.setSelect(QStringLiteral("SELECT ID, Name FROM FxCount ORDER BY Name"));
    ASSERT_TRUE(rows.Execute());
    // Positioned before the client registers, so this move is not among the codes heard.
    rows.GoTo(2);
    QList<int> heard;
    rows.RegisterClient([&](int code, const QVariant&) {
        heard << code;
        return true;
    });

    EXPECT_EQ(RECORDCOUNT(rows), 4);
    EXPECT_EQ(RECORDCOUNT(rows, true), 1);
    EXPECT_EQ(GETSPECIFICRECNO(rows, 2), 4);
    EXPECT_EQ(rows.RecNo(), 2);
    EXPECT_TRUE(heard.isEmpty());

    EXPECT_TRUE(GOREC(rows, QStringLiteral("Name"), QStringLiteral("Cos")));
    EXPECT_EQ(rows.FieldGet(QStringLiteral("Name")).toString(), QStringLiteral("Costas"));
    EXPECT_EQ(heard, QList<int>{odbc::NOTIFYRECORDCHANGE});
    // Exact search rejects "Cos" for Costas. The move to the end is not announced, so the list
    // still holds the one code.
    EXPECT_FALSE(GOREC(rows, QStringLiteral("Name"), QStringLiteral("Cos"), true));
    EXPECT_TRUE(rows.Eof());
    EXPECT_EQ(heard.size(), 1);
}

TOLVARIN_SQL_SERVERS(RecordCountingSql);

TEST(RecordCounting, TheIdleCountOfADbfTableEndsOnItsFirstRecord) {
    const QString path = testenv::root() + QStringLiteral("/counted.dbf");
    ASSERT_TRUE(DbfTable::create(path, {{"NAME", u'C', 10, 0}}));
    DbfTable table;
    ASSERT_TRUE(table.open(path));
    EXPECT_EQ(RECORDCOUNT_IDLE(table, true), 0);
    for (const char* name : {"Costas", "Anna", "Babis"})
        ASSERT_TRUE(table.appendRow({QString::fromLatin1(name)}));
    // Costas was appended first but Anna sorts first. The order therefore shows that the idle
    // count ends on the first record of the order, not on the first one stored.
    ASSERT_TRUE(table.setOrder(table.addOrder("NAME", QStringList{"NAME"})));
    table.goBottom();
    EXPECT_EQ(RECORDCOUNT_IDLE(table), 3);
    // Trimmed because a character field of a DBF table is padded with blanks to its width, here
    // 10.
    EXPECT_EQ(table.fieldGet("NAME").toString().trimmed(), QStringLiteral("Anna"));
    table.goBottom();
    EXPECT_EQ(RECORDCOUNT(table), 3); // the plain count keeps the place
    EXPECT_EQ(table.fieldGet("NAME").toString().trimmed(), QStringLiteral("Costas"));
}
