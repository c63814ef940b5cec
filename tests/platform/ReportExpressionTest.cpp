#include <QDate>
#include <gtest/gtest.h>

#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportExpression.h"

using report::Expression;

namespace {

QVariant lookup(const QString& name, bool* found)
{
    *found = true;
    if (name == QLatin1String("ACODE"))
        return 125.0;
    if (name == QLatin1String("ASTHEN.AONEPON") || name == QLatin1String("AONEPON"))
        return QStringLiteral("ΠΑΠΑΣ ΓΙΑΝΝΗΣ  ");
    if (name == QLatin1String("ADATE"))
        return QStringLiteral("2024-03-07 10:30:00.000");
    if (name == QLatin1String("LSHOWLOGO"))
        return true;
    if (name == QLatin1String("CODE_TEXT"))
        return QStringLiteral("42");
    *found = false;
    return {};
}

} // namespace

TEST(ReportExpression, EvaluatesFieldsLiteralsOperatorsAndFunctions)
{
    struct Case {
        const char* text;
        QVariant expected;
    };
    const QList<Case> cases = {
        {"ACode", 125.0},
        {"acode + 1 * 2", 127.0},
        {"(ACode - 5) / 2", 60.0},
        {"-ACode", -125.0},
        {"TRIM(Asthen.AOnepon) + \"!\"", QStringLiteral("ΠΑΠΑΣ ΓΙΑΝΝΗΣ!")},
        {"'a' + \"b\"", QStringLiteral("ab")},
        {"AOnepon = 'ΠΑΠ'", true},                 // "=" on texts: begins with
        {"AOnepon == 'ΠΑΠ'", false},               // "==": equal
        {"'ΓΙΑΝ' $ AOnepon", true},
        {"ACode > 100 .AND. ACode < 200", true},
        {"ACode > 200 .OR. .NOT. lShowLogo", false},
        {"ACode > 200 OR NOT lShowLogo", false},
        {"!lShowLogo", false},
        {"ACode # 125", false},
        {"ACode <> 7", true},
        {"CODE_TEXT = 42", true},                  // a number in a text column
        {"IIF(ACode >= 125, 'yes', 'no')", QStringLiteral("yes")},
        {"LEFT(AOnepon, 5)", QStringLiteral("ΠΑΠΑΣ")},
        {"RIGHT(ALLTRIM(AOnepon), 6)", QStringLiteral("ΓΙΑΝΝΗΣ").right(6)},
        {"SUBSTR(ADate, 12, 5)", QStringLiteral("10:30")},
        {"DTOC(ADate)", QStringLiteral("07-03-2024")},
        {"DTOS(ADate) + 'x'", QStringLiteral("20240307x")},
        {"STR(ACode, 6)", QStringLiteral("   125")},
        {"STR(2.5, 6, 2)", QStringLiteral("  2.50")},
        {"VAL(' 12.5 ') + 1", 13.5},
        {"LEN(UPPER('abc'))", 3.0},
        {"EMPTY('   ') .AND. !EMPTY(ACode)", true},
        {".T. .AND. .F.", false},
        {"  ", QString()}, // an empty expression is the empty text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Expression e(QString::fromUtf8(c.text));
        ASSERT_TRUE(e.isValid()) << e.error().toStdString();
        QString error;
        const QVariant v = e.evaluate(lookup, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(v, c.expected) << v.toString().toStdString();
    }
}

TEST(ReportExpression, RefusesWhatIsNotInTheLanguage)
{
    // Syntax errors are found when the expression is read.
    for (const char* text : {"ACode +", "(ACode", "TRIM(ACode", "'open", "ACode ; DROP TABLE Asthen", "a.b.", "@x"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Expression(QString::fromUtf8(text)).isValid());
    }
    // Unknown names and functions, wrong operands: no value and a reason.
    for (const char* text : {"NoSuchField", "SYSTEM('rm -rf /')", "ACode + 'x'", "ACode / 0", "lShowLogo .AND. 1"}) {
        SCOPED_TRACE(text);
        const Expression e(QString::fromUtf8(text));
        ASSERT_TRUE(e.isValid());
        QString error;
        EXPECT_FALSE(e.evaluate(lookup, &error).isValid());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(e.test(lookup));
    }
}

TEST(ReportDefinition, ReadsOurFormatAndNamesTheFaultyExpression)
{
    report::ReportDefinition d;
    QString error;
    ASSERT_TRUE(report::parseDefinition(
        R"j({"title": "'T'", "tables": [{"number": 1, "name": "TOLVARIN", "select": "SELECT 1"}],
            "columns": [{"caption": "C", "expr": "ACode", "width": 5, "align": "right"}],
            "footer": [{"expr": "PAGENO()", "align": "right"}]})j",
        QStringLiteral("x.Rpt"), &d, &error))
        << error.toStdString();
    EXPECT_EQ(d.columns.size(), 1);
    EXPECT_EQ(d.columns[0].align, Qt::AlignRight);
    ASSERT_NE(d.table(1, QStringLiteral("tolvarin")), nullptr);
    EXPECT_EQ(d.table(2, QStringLiteral("TOLVARIN")), nullptr);

    EXPECT_FALSE(report::parseDefinition(R"j({"columns": [{"expr": "A +"}]})j", QStringLiteral("x"), &d, &error));
    EXPECT_NE(error.indexOf(QStringLiteral("columns[0]")), -1) << error.toStdString();
    EXPECT_FALSE(report::parseDefinition("{", QStringLiteral("x"), &d, &error));
    EXPECT_FALSE(report::parseDefinition(R"j({"title": "'T'"})j", QStringLiteral("x"), &d, &error));
}
