// Texts the servers treat differently: characters outside the Basic
// Multilingual Plane in statement text, and texts longer than their column.
#include "core/Globals.h"
#include "sql/SqlFixture.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"
#include "sql/SqlTable.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;

class NOTE : public VELTOSQLTABLE {
public:
    NOTE()
    {
        INIT("Note", {"ID", "Title", "Body"});
        if (!Status()) {
            SetPrimaryKey(1);
            SETDATAFIELD(1, DataField("ID", FIELDSPEC(HyperLabel{}, u'N', 10, 0)));
            SETDATAFIELD(2, DataField("Title", FIELDSPEC(HyperLabel{}, u'C', 8, 0)));
            SETDATAFIELD(3, DataField("Body", FIELDSPEC(HyperLabel{}, u'M', 10, 0)));
        }
    }
};

class SqlTableText : public SqlTest {
protected:
    void SetUp() override
    {
        SqlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTable("Note", "Title VARCHAR(8), Body TEXT");
        exec("INSERT INTO Note (Title, Body) VALUES ('first', 'body')");
    }
};

// Emoji and mathematical letters are surrogate pairs in UTF-16; the SQLite
// driver used to cut or change statements that held them in a literal.
TEST_P(SqlTableText, TextOutsideTheBasicPlaneSavesSearchesAndReadsBack)
{
    const QString title = QStringLiteral("𝔸ν😀");
    const QString body = QStringLiteral("Σημείωση 😀 για 𝔸 και 🩺");
    ASSERT_TRUE(VELTOSQLSTATEMENT("INSERT INTO Note (Title, Body) VALUES (" + ASSQLSTRING(title) + ", " +
                                  ASSQLMEMO(body) + ")"));
    EXPECT_EQ(VELTOSQLSELECTSTRING("SELECT Body FROM Note WHERE Title = " + ASSQLSTRING(title)), body);
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT COUNT(*) FROM Note WHERE Body LIKE " + ASSQLCONTAINS("😀 για 𝔸")), 1);
    EXPECT_EQ(VELTOSQLSELECTLONG("SELECT COUNT(*) FROM Note WHERE Body LIKE " + ASSQLCONTAINS("😀😀")), 0);

    NOTE table;
    table.Where("Title = " + ASSQLSTRING(title));
    ASSERT_TRUE(table.Refresh());
    ASSERT_FALSE(table.Eof());
    EXPECT_EQ(table.FieldGet("Body").toString(), body);
    table.FieldPut("Title", QStringLiteral("😀😀"));
    table.FieldPut("Body", body + QStringLiteral(" 🎉"));
    ASSERT_TRUE(table.VELTOSQLUPDATE());
    EXPECT_EQ(VELTOSQLSELECTSTRING("SELECT Body FROM Note WHERE Title = " + ASSQLSTRING("😀😀")),
              body + QStringLiteral(" 🎉"));
}

// SQLite keeps whatever it is given and PostgreSQL fails the whole write: the
// table layer refuses a text longer than its column on both, naming the column.
TEST_P(SqlTableText, TextLongerThanItsColumnIsRefusedOnEveryServer)
{
    GLFORCEENGLISH = true;
    NOTE table;
    ASSERT_FALSE(table.Eof());
    table.FieldPut("Title", QStringLiteral("123456789"));
    table.FieldPut("Body", QStringLiteral("changed"));
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(table.VELTOSQLUPDATE());
    EXPECT_EQ(testenv::shownModals().value(0),
              "Caution...: The text of the column \"Title\" is longer than 8 characters.");
    EXPECT_EQ(table.lastWriteResult(), odbc::WriteResult::Refused);
    EXPECT_EQ(table.ErrInfo().state(), "22001");
    EXPECT_EQ(VELTOSQLSELECTSTRING("SELECT Title FROM Note"), "first");
    EXPECT_EQ(VELTOSQLSELECTSTRING("SELECT Body FROM Note"), "body") << "nothing of the row is written";

    // The servers count characters: eight emoji fit eight places.
    table.FieldPut("Title", QStringLiteral("😀").repeated(8));
    EXPECT_TRUE(table.VELTOSQLUPDATE());
    EXPECT_EQ(VELTOSQLSELECTSTRING("SELECT Title FROM Note"), QStringLiteral("😀").repeated(8));
    GLFORCEENGLISH = false;
}

TOLVARIN_SQL_SERVERS(SqlTableText);

} // namespace
