/*
 * Saves a new row through the table object and the entry window, and checks the state both are
 * left in. OKNEW runs a given INSERT, while OKNEWAA is given a numbering column and the values
 * separately. CODES describes the table's columns, and CodeTableWindow records what the save calls
 * on it. Afterwards the key must agree in the database, the table object and the window.
 */
#include "sql/SqlFixture.h"
#include "sql/SqlNewRow.h"
#include "sql/SqlQueries.h"
#include "sql/SqlTable.h"

namespace {

// The field numbers follow the order of the names given to INIT, so a new column has to be added
// in both places. The fields are set up only if INIT left no error status.
class CODES : public VELTOSQLTABLE {
public:
    CODES()
    {
        INIT("Codes", {"ID", "BaName", "ADate", "Amount", "Active"});
        if (!Status()) {
            SetPrimaryKey(1);
            SETDATAFIELD(1, DataField("ID", FIELDSPEC({}, 'N', 10, 0)));
            SETDATAFIELD(2, DataField("BaName", FIELDSPEC({}, 'C', 30, 0)));
            SETDATAFIELD(3, DataField("ADate", FIELDSPEC({}, 'C', 23, 0)));
            SETDATAFIELD(4, DataField("Amount", FIELDSPEC({}, 'N', 8, 2)));
            SETDATAFIELD(5, DataField("Active", FIELDSPEC({}, 'L', 1, 0)));
        }
    }
};

// A window without a screen: valid decides the answer to the validation, and the other members
// keep what the save reports. The action starts at 2, so that the change to 1 can be seen.
struct CodeTableWindow : SqlNewRowWindow {
    Kind newRowWindowKind() const override { return Kind::CodeTable; }
    bool DATAVALIDATION() override { return valid; }
    void SETNEWKEYVALUETOCONTROL(const QVariant& key) override { newKey = key; }
    int userAction() const override { return action; }
    void setUserAction(int value) override { action = value; }
    void SETWINDOWCAPTION() override { ++captions; }
    bool valid = true;
    QVariant newKey;
    int action = 2;
    int captions = 0;
};

class SqlNewRow : public SqlTest {};

TEST_P(SqlNewRow, CodeTableEntryIsInsertedMadeCurrentAndBlankedForTheNext)
{
    createTable("Codes", "BaName VARCHAR(30), ADate VARCHAR(23), Amount NUMERIC(8,2), Active SMALLINT");
    CODES table;
    CodeTableWindow window;
    ASSERT_TRUE(OKNEW(table, &window, "Codes", "INSERT INTO Codes (BaName, Amount, Active) VALUES ('ΝΕΟ', 2.5, 1)",
                      "ID", false, true));
    const qint64 key = VELTOSQLSELECTLONG("SELECT ID FROM Codes WHERE BaName = 'ΝΕΟ'");
    ASSERT_GT(key, 0);
    EXPECT_EQ(window.newKey.toLongLong(), key);
    // The table object stands on the new key, but its other fields are already blank for the next
    // entry: text is one blank, not an empty string, numbers are 0 and the logical field is false.
    // The stored row keeps its values.
    EXPECT_EQ(table.FieldGet("ID").toLongLong(), key);
    EXPECT_EQ(table.FieldGet("BaName"), QVariant(" "));
    EXPECT_EQ(table.FieldGet("ADate"), QVariant(" "));
    EXPECT_EQ(table.FieldGet("Amount").toDouble(), 0.0);
    EXPECT_EQ(table.FieldGet("Active"), QVariant(false));
    EXPECT_EQ(window.action, 1);
    EXPECT_EQ(window.captions, 1);

    // A refused validation stops the save before the INSERT, so the count stays at 1.
    window.valid = false;
    EXPECT_FALSE(OKNEW(table, &window, "Codes", "INSERT INTO Codes (BaName) VALUES ('ΑΛΛΟ')", "ID"));
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT COUNT(*) FROM Codes"), 1);
}

TEST_P(SqlNewRow, RunningNumberFormKeepsTheTypedValues)
{
    createTable("Codes", "BaName VARCHAR(30), ADate VARCHAR(23), Amount NUMERIC(8,2), Active SMALLINT");
    CODES table;
    // The condition matches no row, so the typed value is put into a table object that has no
    // current record from the database.
    table.Where("1 = 0");
    ASSERT_TRUE(table.Refresh());
    table.FieldPut("BaName", QStringLiteral("typed"));
    // No window is passed and the INSERT text is empty; the row comes from the column and value
    // lists. Amount is the numbered column and gets 1 in the empty table.
    ASSERT_TRUE(OKNEWAA(table, nullptr, "Codes", "", "ID", true, false, "Amount", "BaName", "'typed'", ""));
    // Unlike the code table entry above, this save leaves the typed text in the fields.
    EXPECT_EQ(table.FieldGet("BaName"), QVariant("typed"));
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT Amount FROM Codes"), 1);
}

TOLVARIN_SQL_SERVERS(SqlNewRow);

} // namespace
