/*
 * Exercises a table class as a record cursor over a real table: finding rows, reading and writing
 * fields, deleting, moving and filtering. The fixture fills Patient with ten predictable rows, and
 * each test opens its own PATIENT on them. Results are often checked with separate SQL, so that
 * they come from the server and not from the row the object holds. Where a dialog is expected, its
 * answer is queued before the call that opens it, and the shown texts pile up in order over the
 * whole test. Tests that compare English messages switch GLFORCEENGLISH on and must switch it off
 * again.
 */
#include "common/TestApplication.h"
#include "core/Globals.h"
#include "sql/SqlExecute.h"
#include "sql/SqlFixture.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"
#include "sql/SqlTable.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;

FIELDSPEC fieldSpec(char type, int length, int decimals = 0)
{
    return FIELDSPEC(HyperLabel{}, QLatin1Char(type), length, decimals);
}

// A table class as the generated ones are written.
class PATIENT : public VELTOSQLTABLE {
public:
    // Extra columns go behind the six fixed ones, which lets a test ask for a column that the
    // table does not have.
    explicit PATIENT(const QStringList& extraColumns = {})
    {
        QStringList columns = {"\"ID\"", "\"BaName\"", "\"BirthDate\"", "\"Weight\"", "\"Active\"", "\"Notes\""};
        columns << extraColumns;
        // The schema prefix and the quotes are accepted here, but Name() gives back plain Patient.
        INIT("\"dbo\".\"Patient\"", columns);
        if (!Status()) {
            SetPrimaryKey(1);
            SETDATAFIELD(1, DataField("ID", fieldSpec('N', 10)));
            SETDATAFIELD(2, DataField("BaName", fieldSpec('C', 40)));
            SETDATAFIELD(3, DataField("BirthDate", fieldSpec('C', 23)));
            SETDATAFIELD(4, DataField("Weight", fieldSpec('N', 6, 2)));
            SETDATAFIELD(5, DataField("Active", fieldSpec('L', 1)));
            SETDATAFIELD(6, DataField("Notes", fieldSpec('M', 10)));
            // The first extra column becomes field 7, matching its place in the list passed to
            // INIT.
            for (int i = 0; i < extraColumns.size(); ++i)
                SETDATAFIELD(7 + i, DataField(extraColumns[i], fieldSpec('C', 10)));
        }
    }
};

class SqlTableTest : public SqlTest {
protected:
    void SetUp() override
    {
        SqlTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTable("Patient", "BaName VARCHAR(40), BirthDate VARCHAR(23), Weight NUMERIC(6,2), Active SMALLINT, "
                               "Notes TEXT");
        // Row i is named P01 to P10, weighs 70 + i and is active when i is odd. Row 3 has no birth
        // date, and Notes stays NULL in every row. The tests below count on these values.
        for (int i = 1; i <= 10; ++i)
            exec("INSERT INTO Patient (BaName, BirthDate, Weight, Active) VALUES (?, ?, ?, ?)",
                 {QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), i == 3 ? QVariant() : QVariant(QDate(1980, 1, i)),
                  70.0 + i, i % 2});
    }
};

TEST_P(SqlTableTest, TableReadsBlankValuesAndWritesRowsBackByKey)
{
    PATIENT table;
    ASSERT_FALSE(table.Status()) << table.Status()->Description.toStdString();
    EXPECT_EQ(table.VELTOFCOUNT, 6u);
    EXPECT_EQ(table.VELTOFIELDNAME(2), "BaName");
    // VELTODBSTRUCT is a list counted from 0, while VELTOFIELDNAME and FieldGet count from 1, so
    // entry 3 is the fourth field.
    EXPECT_EQ(table.VELTODBSTRUCT.value(3), (QVariantList{"Weight", "N", 6, 2, ""}));
    EXPECT_EQ(table.Name(), "Patient");
    ASSERT_TRUE(table.GOKEY("BaName", "P03"));
    EXPECT_EQ(table.FieldGet("BirthDate"), QVariant(QString())); // NULL read as blank
    EXPECT_EQ(table.FieldGet("Notes"), QVariant(QString()));
    // The column is a SMALLINT holding 1; its field type L makes it read as a boolean.
    EXPECT_EQ(table.FieldGet("Active"), QVariant(true));
    EXPECT_FALSE(table.GOKEY("BaName", "P03 ")); // exact comparison
    EXPECT_TRUE(table.Eof());

    // The column may be given by position as well as by name; position 2 is BaName.
    ASSERT_TRUE(table.GOKEY(2, "P04"));
    // The key is taken before the write, because the name that found the row is about to change.
    const qint64 key = table.FieldGet(1).toLongLong();
    table.FieldPut("BaName", QStringLiteral("ΝΕΟ 'ΟΝΟΜΑ'"));
    table.FieldPut("Weight", 81.2549);
    table.FieldPut("Active", true);
    table.FieldPut("Notes", QStringLiteral("line 1\r\nline 2"));
    // A date is put into a text column of 23 characters; SQL2DATE below turns the stored text back
    // into the same day.
    table.FieldPut("BirthDate", QDate(1990, 12, 31));
    ASSERT_TRUE(table.VELTOSQLUPDATE("ID"));
    EXPECT_EQ(table.FieldGet("Notes"), QVariant(QStringLiteral("line 1\r\nline 2")));

    SQLSelect check("SELECT BaName, Weight, Active, Notes, BirthDate FROM Patient WHERE ID = ?", nullptr, {key});
    ASSERT_TRUE(check.VELTOSQLEXECUTE());
    EXPECT_EQ(check.GETSQLDATA(1, QString()), QVariant(QStringLiteral("ΝΕΟ 'ΟΝΟΜΑ'")));
    EXPECT_DOUBLE_EQ(check.GETSQLDATA(2, 0).toDouble(), 81.25); // rounded to the column's decimals
    EXPECT_EQ(check.GETSQLDATA(3, 0).toInt(), 1);
    EXPECT_EQ(check.GETSQLDATA(4, QString()).toString(), "line 1\r\nline 2");
    EXPECT_EQ(SQL2DATE(check.GETSQLDATA(5, QVariant())), QDate(1990, 12, 31));
    check.Close();

    ASSERT_TRUE(table.GOKEY("BaName", "P05"));
    ASSERT_TRUE(table.VELTOSQLDELETE());
    EXPECT_EQ(table.FieldGet("BaName"), QVariant("P06")); // the next row is current
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT COUNT(*) FROM Patient WHERE BaName = 'P05'"), 0);
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT COUNT(*) FROM Patient"), 9);
}

TEST_P(SqlTableTest, WriteBackOfARowDeletedMeanwhileIsReported)
{
    PATIENT table;
    ASSERT_TRUE(table.GOKEY("BaName", "P02"));
    // The row is removed behind the object's back, so the table still stands on P02 and its write
    // finds nothing to change.
    ASSERT_TRUE(VELTOSQLSTATEMENT("DELETE FROM Patient WHERE BaName = 'P02'"));
    table.FieldPut("BaName", QStringLiteral("X"));
    GLFORCEENGLISH = true;
    // The failed update shows two dialogs and the failed delete three. Texts are numbered across
    // the test, so the delete's are 2 to 4.
    expectModal(clickButton(QMessageBox::Ok));
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(table.VELTOSQLUPDATE());
    EXPECT_TRUE(testenv::shownModals().value(0).contains("UPDATE failed on VeltoSQLUpdate() Patient"));
    EXPECT_TRUE(testenv::shownModals().value(1).contains("SQLState : 01001"));
    expectModal(clickButton(QMessageBox::Ok));
    expectModal(clickButton(QMessageBox::Ok));
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(table.VELTOSQLDELETE());
    EXPECT_TRUE(testenv::shownModals().value(2).contains("DELETE failure on VELTOSQLDELETE Patient"));
    EXPECT_TRUE(testenv::shownModals().value(3).contains("STATUS = 01001"));
    EXPECT_TRUE(testenv::shownModals().value(4).contains("SQLState:01001"));
    GLFORCEENGLISH = false;
}

TEST_P(SqlTableTest, MovementAtTheEndOfTheTable)
{
    PATIENT table;
    int moves = 0;
    // The client is asked as well as told: its answer true lets the move go on. Only completed
    // record changes are counted.
    table.RegisterClient([&](int code, const QVariant&) {
        moves += code == odbc::NOTIFYRECORDCHANGE;
        return true;
    });
    EXPECT_EQ(table.RECNO(), 1);
    table.GoBottom();
    EXPECT_EQ(table.RECNO(), 10);
    // The end of file counts as a position one past the last row, here 11.
    EXPECT_TRUE(table.SKIP(1)); // to end of file: the record number moved
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.RECNO(), 11);
    EXPECT_FALSE(table.SKIP(-1)); // stands on the last row, but reports false
    EXPECT_EQ(table.RECNO(), 10);
    table.SKIP(1);
    // From position 11 three steps back lead to row 8, so the end position is counted as a step.
    EXPECT_TRUE(table.SKIP(-3));
    EXPECT_EQ(table.RECNO(), 8);
    EXPECT_GT(moves, 0);
    // A client that refuses to leave the row keeps the table where it is.
    table.RegisterClient([](int code, const QVariant&) { return code != odbc::NOTIFYINTENTTOMOVE; });
    EXPECT_FALSE(table.SKIP(1));
    EXPECT_EQ(table.RECNO(), 8);
}

// The row fetched last waits unpacked until the next one comes: a write or a
// delete of an earlier row keeps it, and every row read keeps its values.
TEST_P(SqlTableTest, RowsReadKeepTheirValuesAfterAWriteOrADeleteBehindTheLastFetched)
{
    PATIENT table;
    ASSERT_TRUE(table.GoTo(5)); // rows 1 to 5 fetched
    ASSERT_TRUE(table.GoTo(2));
    table.FieldPut("BaName", QStringLiteral("ΔΕΥΤΕΡΟΣ"));
    ASSERT_TRUE(table.VELTOSQLUPDATE("ID"));
    ASSERT_TRUE(table.GoTo(5));
    EXPECT_EQ(table.FieldGet("BaName"), QVariant(QStringLiteral("P05")));
    EXPECT_EQ(table.FieldGet("Weight").toDouble(), 75.0);
    ASSERT_TRUE(table.GoTo(6));
    // Row 6 has been fetched last, and the delete happens at row 3, behind it.
    ASSERT_TRUE(table.GoTo(3));
    ASSERT_TRUE(table.VELTOSQLDELETE());
    EXPECT_EQ(table.FieldGet("BaName"), QVariant(QStringLiteral("P04")));
    // P03 is gone and the later rows have moved up by one, so row 6 is now P07, a row not visited
    // before the delete.
    const QStringList expected{"P01", "ΔΕΥΤΕΡΟΣ", "P04", "P05", "P06", "P07"};
    for (int row = 1; row <= expected.size(); ++row) {
        ASSERT_TRUE(table.GoTo(row));
        EXPECT_EQ(table.FieldGet("BaName").toString(), expected.at(row - 1)) << row;
    }
    // The loop ended on row 6, which is P07 with 70 + 7.
    EXPECT_EQ(table.GetData(4).toDouble(), 77.0) << "P07 as fetched";
}

TEST_P(SqlTableTest, WhereAndRefreshSelectRows)
{
    PATIENT table;
    // The odd rows 1, 3, 5, 7 and 9 are active. A new condition takes effect with Refresh().
    table.Where("Active = " + ASSQLSTRING(true));
    ASSERT_TRUE(table.Refresh());
    EXPECT_EQ(table.RecCount(), 5);
    // This condition replaces the first one instead of adding to it: P10 is not active and would
    // not be found under both. P01 to P09 do not match, as their P is followed by 0.
    table.Where("BaName LIKE " + ASSQLSTRING("P1", true));
    ASSERT_TRUE(table.Refresh());
    EXPECT_EQ(table.RecCount(), 1);
    EXPECT_EQ(table.FieldGet(2), QVariant("P10"));
}

TEST_P(SqlTableTest, MissingColumnIsNamedOfferedTheCheckAndEndsTheProgram)
{
    testenv::TestApplication app;
    setSqlApplicationObject(&app);
    bool checked = false;
    setSqlCheckTablesFunction([&] { checked = true; });
    GLFORCEENGLISH = true;
    // Queued before the constructor, where the missing column is noticed and the dialog opens.
    expectModal(clickButton(QMessageBox::Yes));
    PATIENT table({"Extra"});
    ASSERT_EQ(testenv::shownModals().size(), 1);
    EXPECT_EQ(testenv::shownModals().value(0), "Caution: The column \"Extra\" is missing from table \"PATIENT\"\n"
                                               "Do you wish to check all the tables ?");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(app.quitRequested());
    // The missing column keeps its place in the count, so the field numbers of the class stay
    // valid.
    EXPECT_EQ(table.VELTOFCOUNT, 7u);

    // While the structure check opens tables nothing is shown; the column is still listed.
    SQLColumnReportOn = false;
    PATIENT quiet({"Extra"});
    SQLColumnReportOn = true;
    EXPECT_EQ(quiet.VELTOFIELDNAME(7), "Extra");
    EXPECT_EQ(quiet.FieldGet("BaName"), QVariant("P01")); // the other columns still work
    GLFORCEENGLISH = false;
    setSqlCheckTablesFunction(nullptr);
    setSqlApplicationObject(nullptr);
}

TEST_P(SqlTableTest, TableObjectsWorkOnTheApplicationConnection)
{
    odbc::Connection own;
    ASSERT_TRUE(own.open(QString::fromStdString(GetParam())));
    PATIENT table;
    // INIT runs a second time on an object its constructor has already opened. The connection
    // passed in is closed rather than used, so a caller must not go on working with it.
    table.INIT("Patient", {"ID", "BaName"}, &own);
    EXPECT_FALSE(own.isOpen());
    EXPECT_EQ(table.connection(), appSqlConnection());
}

TOLVARIN_SQL_SERVERS(SqlTableTest);

} // namespace
