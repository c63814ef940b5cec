/*
 * Turns column descriptions into ones a DBF file can hold and copies query rows into such a file.
 * The first test checks the structure conversion alone. The second, run per data source, chains
 * the steps: convert the structure, create and open the file, append a record for each row, copy
 * the row, then read the records back.
 */
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDbfCopy.h"
#include "sql/SqlQueries.h"
#include "sql/SqlSelect.h"

TEST(SqlDbfCopy, StructureKeepsWhatADbfCanHold)
{
    // Name and width both count: ADate and Notes are both 23 wide, yet only ADate becomes a date
    // of width 8. The number of width 28 is cut to 19 with its 2 decimals kept; width 11 passes
    // unchanged.
    DbfStructure structure{{"Price", 'N', 28, 2}, {"ADate", 'C', 23, 0}, {"Notes", 'C', 23, 0},
                           {"EndDate", 'C', 48, 0}, {"Count", 'N', 11, 0}};
    // The argument itself is converted, which is why the next check reads structure and not a
    // result.
    VELTOSQL2DBFSTRUCTURE(structure);
    EXPECT_EQ(structure, (DbfStructure{{"Price", 'N', 19, 2}, {"ADate", 'D', 8, 0}, {"Notes", 'C', 23, 0},
                                       {"EndDate", 'D', 8, 0}, {"Count", 'N', 11, 0}}));
}

class SqlDbfCopyTest : public testing::TestWithParam<std::string> {};

TEST_P(SqlDbfCopyTest, RowsAreCopiedWithDatesAndNullTexts)
{
    TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
    ScopedAppSqlConnection connection(QString::fromStdString(GetParam()));
    ASSERT_TRUE(connection.isOpen());
    ASSERT_TRUE(VELTOSQLSTATEMENT(QStringLiteral(
        "CREATE TABLE Visit (ADate VARCHAR(23), Notes VARCHAR(20), Amount NUMERIC(10, 2), Seq INTEGER)")));
    ASSERT_TRUE(VELTOSQLSTATEMENT(QStringLiteral("INSERT INTO Visit VALUES ('2023-03-01 14:22:05.130', NULL, 12.5, 1)")));
    ASSERT_TRUE(VELTOSQLSTATEMENT(QStringLiteral("INSERT INTO Visit VALUES (NULL, 'ok', NULL, 2)")));

    DbfStructure structure{{"ADate", 'C', 23, 0}, {"Notes", 'C', 20, 0}, {"Amount", 'N', 10, 2}};
    const QString path = testenv::root() + QStringLiteral("/tmp/VISIT.DBF");
    ASSERT_TRUE(DbfTable::create(path, VELTOSQL2DBFSTRUCTURE(structure)));
    DbfTable dbf;
    ASSERT_TRUE(dbf.open(path));
    SQLSelect select(QStringLiteral("SELECT ADate, Notes, Amount FROM Visit ORDER BY Seq"));
    ASSERT_TRUE(select.VELTOSQLEXECUTE());
    for (; !select.Eof(); select.Skip()) {
        // The copy writes to the current record, so each row needs its own appended one first.
        ASSERT_TRUE(dbf.append());
        VELTOSQL2DBFRECORDCOPY(select, dbf);
    }
    select.Close();
    ASSERT_TRUE(dbf.goTop());
    EXPECT_EQ(dbf.fieldGet(1).toDate(), QDate(2023, 3, 1));
    // A DBF text field has no null: the NULL comes back as text that is empty once trimmed.
    EXPECT_EQ(dbf.fieldGet(2).toString().trimmed(), QString());
    EXPECT_DOUBLE_EQ(dbf.fieldGet(3).toDouble(), 12.5);
    ASSERT_TRUE(dbf.skip());
    EXPECT_TRUE(dbf.fieldGet(1).toDate().isNull());
    EXPECT_EQ(dbf.fieldGet(2).toString().trimmed(), QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(Sql, SqlDbfCopyTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
