/*
 * Builds SQL literals from values and reads stored dates back. The first tests compare the
 * produced text directly, including quoting, LIKE patterns, number format and date forms. The last
 * test sends such literals to each server, to show that they come back unchanged and that patterns
 * match their special characters literally. Dates are kept in text columns, so their literals must
 * have exactly the stored form.
 */
#include <QLocale>

#include "sql/SqlFixture.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"

namespace {

// One value with the literal it must give. An empty like stands for the call without a pattern,
// and the label names the case when it fails.
struct LiteralCase {
    const char* label;
    QVariant value;
    QVariant like;
    QString expected;
};

TEST(SqlLiterals, ValuesBecomeLiteralsOfTheirType)
{
    QString nul = QStringLiteral("a");
    nul += QChar(0);
    nul += QStringLiteral("b");
    // For a pattern, %, _ and ! each get a ! in front before the closing % is added: 5%_a! becomes
    // 5!%!_a!!%. Blank text gives a pattern that matches any text, whereas an empty date gives
    // NULL with or without a pattern. A date pattern keeps just the day part, so it matches
    // whatever the time.
    const QList<LiteralCase> cases = {
        {"trimmed name with apostrophe", QStringLiteral(" O'Neil "), {}, "'O''Neil'"},
        {"NUL removed", nul, {}, "'ab'"},
        {"like prefix", QStringLiteral("abc"), true, "'abc%' ESCAPE '!'"},
        {"like false", QStringLiteral("abc"), false, "'abc'"},
        {"like escapes % _ !", QStringLiteral("5%_a!"), true, "'5!%!_a!!%' ESCAPE '!'"},
        {"empty text", QString(), {}, "''"},
        {"blank text like", QStringLiteral("   "), true, "'%' ESCAPE '!'"},
        {"empty date", QDate(), {}, "NULL"},
        {"empty date like", QDate(), true, "NULL"},
        {"date in stored form", QDate(2024, 1, 5), {}, "'2024-01-05 00:00:00.000'"},
        {"date like prefix", QDate(2024, 1, 5), true, "'2024-01-05%'"},
        {"true", true, {}, "1"},
        {"false", false, {}, "0"},
        {"null", QVariant(), {}, ""},
        {"list", QVariantList{1}, {}, ""},
        {"decimal", 12.5, {}, "12.5"},
        {"integer", qint64(-42), {}, "-42"},
    };
    for (const LiteralCase& c : cases)
        EXPECT_EQ(ASSQLSTRING(c.value, c.like), c.expected) << c.label;
}

TEST(SqlLiterals, NumbersKeepADecimalPointInAnyLocale)
{
    const QLocale before;
    // Greek writes a decimal comma, which SQL would read as a separator between two values. The
    // default locale is global, so it is put back below.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    EXPECT_EQ(ASSQLSTRING(12.5), "12.5");
    EXPECT_EQ(ASSQLSTRING(1234567.25), "1234567.25");
    QLocale::setDefault(before);
}

TEST(SqlLiterals, ObjectShowsAMessageAndGivesNothing)
{
    QObject object;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(ASSQLSTRING(QVariant::fromValue(&object)), "");
    EXPECT_TRUE(testenv::shownModals().value(0).contains("Πρέπει να περάσετε VALUE, όχι OBJECT"));
}

TEST(SqlLiterals, MemoAndContainsForms)
{
    // Memo text that is empty or holds nothing but white space becomes one blank. Other text keeps
    // its leading blanks and line ends, unlike the trimmed ordinary literal.
    EXPECT_EQ(ASSQLMEMO(""), "' '");
    EXPECT_EQ(ASSQLMEMO(" \r\n "), "' '");
    EXPECT_EQ(ASSQLMEMO("  a'b\r\n"), "'  a''b\r\n'");
    EXPECT_EQ(ASSQLCONTAINS(" x_y "), "'%x!_y%' ESCAPE '!'");
    EXPECT_EQ(ASSQLCONTAINS(""), "'%%' ESCAPE '!'");
}

TEST(SqlLiterals, DateTexts)
{
    EXPECT_EQ(DATE2SQL(QDate(2023, 3, 1)), "2023-03-01 00:00:00.000");
    EXPECT_EQ(DATE2SQL(QDate()), "");
    EXPECT_EQ(SQL2DATE(QStringLiteral("2023-03-01 14:22:05.130")), QDate(2023, 3, 1));
    // Four forms of no date: no value, 23 blanks as in an empty stored column, a day that does not
    // exist, and an empty string.
    for (const QVariant& empty : {QVariant(), QVariant(QString(23, QLatin1Char(' '))),
                                  QVariant(QStringLiteral("2023-02-30 00:00:00.000")), QVariant(QString())})
        EXPECT_FALSE(SQL2DATE(empty).isValid()) << empty.toString().toStdString();
    EXPECT_EQ(SHOWASDATE(QStringLiteral("2023-03-01 00:00:00.000")), "01-03-2023");
    EXPECT_EQ(SHOWASDATE(QString(23, QLatin1Char(' '))), "");
    EXPECT_EQ(SHOWASDATE(QVariant()), "");
    // The field must be text, have a date name and be 23 or 48 wide; width 30 fails despite the
    // name, and Notes fails despite the width.
    EXPECT_TRUE(VELTOSQLISTIMESTAMP({"ADate", "C", 23, 0}));
    EXPECT_TRUE(VELTOSQLISTIMESTAMP({"BirthDate", "C", 48, 0}));
    EXPECT_FALSE(VELTOSQLISTIMESTAMP({"ADate", "C", 30, 0}));
    EXPECT_FALSE(VELTOSQLISTIMESTAMP({"Notes", "C", 23, 0}));
}

// Literals reach the server and come back as they were; patterns match literally.
class SqlLiteralsOnServer : public SqlTest {};

TEST_P(SqlLiteralsOnServer, LiteralsRoundTripAndLikePatternsMatchLiterally)
{
    createTable("Lit", "Txt VARCHAR(60), ADate VARCHAR(23), Amount NUMERIC(10,2)");
    // The texts carry the characters that could be misread: quotes, both LIKE wildcards, a
    // backslash and Greek letters.
    const QStringList texts = {"O'Neil", "100%_done", "100 done", "ΑΛΦΑ 'β'", "back\\slash"};
    for (const QString& text : texts)
        ASSERT_TRUE(VELTOSQLSTATEMENT("INSERT INTO Lit (Txt, ADate, Amount) VALUES (" + ASSQLSTRING(text) + ", " +
                                      ASSQLSTRING(DATE2SQL(QDate(2024, 3, 9))) + ", " + ASSQLSTRING(1234.5) + ")"));
    for (const QString& text : texts)
        EXPECT_EQ(VELTOSQLSELECTSTRING("SELECT Txt FROM Lit WHERE Txt = " + ASSQLSTRING(text)), text);
    // Without the escapes, % and _ would also match "100 done" and the count would be 2.
    EXPECT_EQ(VELTOSQLSELECTEXPRLONG("SELECT COUNT(*) FROM Lit WHERE Txt LIKE " + ASSQLSTRING("100%_", true)), 1);
    // The quote occurs in O'Neil and in the Greek text, hence 2.
    EXPECT_EQ(VELTOSQLSELECTEXPRLONG("SELECT COUNT(*) FROM Lit WHERE Txt LIKE " + ASSQLCONTAINS("'")), 2);
    // A date literal compares with the stored text.
    EXPECT_EQ(VELTOSQLSELECTEXPRLONG("SELECT COUNT(*) FROM Lit WHERE ADate = " + ASSQLSTRING(QDate(2024, 3, 9))), 5);
    // Text order equals date order here, because the stored form runs from year to millisecond
    // with fixed widths.
    EXPECT_EQ(VELTOSQLSELECTEXPRLONG("SELECT COUNT(*) FROM Lit WHERE ADate > " + ASSQLSTRING(QDate(2024, 3, 8))), 5);
    EXPECT_EQ(VELTOSQLSELECTEXPRLONG("SELECT COUNT(*) FROM Lit WHERE ADate LIKE " +
                                     ASSQLSTRING(QDate(2024, 3, 9), true)),
              5);
    EXPECT_EQ(VELTOSQLSELECTEXPRLONG("SELECT COUNT(*) FROM Lit WHERE Amount = " + ASSQLSTRING(1234.5)), 5);
}

TOLVARIN_SQL_SERVERS(SqlLiteralsOnServer);

} // namespace
