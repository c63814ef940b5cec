/*
 * Checks the report expression language and the JSON report definitions that carry such
 * expressions. An expression is parsed when it is constructed and evaluated later against a lookup
 * callback that supplies field values, so the tests look for errors at both stages. Tables of
 * cases fix the results, the refusals and the exact limits; a seeded random run then sends
 * generated and damaged text down the same path. longLookup falls back on lookup and adds one very
 * long field, which the limit on text length needs.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <random>
#include <sys/resource.h>
#include <gtest/gtest.h>

#include "common/FuzzSeed.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportFunctions.h"

using report::Expression;

namespace {

// Plays the part of one data row. The comparisons are case-sensitive and in capitals, yet the
// cases write ACode or acode, so names must arrive here already in upper case. An unknown name is
// reported through found, not through the empty value.
QVariant lookup(const QString& name, bool* found)
{
    *found = true;
    if (name == QLatin1String("ACODE"))
        return 125.0;
    // The field answers to its bare name and to the one qualified by its table. Its two trailing
    // spaces give TRIM and ALLTRIM something to remove.
    if (name == QLatin1String("ASTHEN.AONEPON") || name == QLatin1String("AONEPON"))
        return QStringLiteral("ΠΑΠΑΣ ΓΙΑΝΝΗΣ  ");
    // The date is a text, as DTOC, DTOS and SUBSTR are expected to take it. Positions count from
    // 1: the date fills 1 to 10, a space is 11, so SUBSTR(ADate, 12, 5) is "10:30".
    if (name == QLatin1String("ADATE"))
        return QStringLiteral("2024-03-07 10:30:00.000");
    if (name == QLatin1String("LSHOWLOGO"))
        return true;
    // Digits held as text, so that comparing them with the number 42 needs a conversion.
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
    // Multiplication binds tighter than addition: acode + 1 * 2 is 125 + 2 = 127, not 252. STR
    // aligns to the right within its width: 2.5 with two decimals is "2.50", four characters, so a
    // width of 6 puts two spaces in front.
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
        // An expression that does not parse ends the whole test, since it has nothing to evaluate.
        // A wrong value is only recorded, and the remaining cases still run.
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
        // These are well formed, so parsing must accept them. In the default scope even an unknown
        // function is reported only on evaluation, unlike the Key scope tested further down.
        ASSERT_TRUE(e.isValid());
        QString error;
        EXPECT_FALSE(e.evaluate(lookup, &error).isValid());
        EXPECT_FALSE(error.isEmpty());
        // As a condition, a failing expression counts as false, so whatever depends on it is
        // treated as off.
        EXPECT_FALSE(e.test(lookup));
    }
}

// IIF takes one branch: the other, which may fail for this row, is not evaluated.
// A registered function without parameters is called like any other. An index
// key reaches the built-in functions only.
TEST(ReportExpression, IifTakesOneBranchAndRegisteredFunctionsMayTakeNoArguments)
{
    // Static, so that the lambda can reach it without a capture.
    static int calls = 0;
    // The 0 is the largest number of arguments accepted. The function returns how many it was
    // given, so a result of 0.0 also shows that the argument list was empty.
    ASSERT_TRUE(report::registerFunction(QStringLiteral("TESTCOUNTCALLS"), 0, [](const QVariantList& a) -> QVariant {
        ++calls;
        return double(a.size());
    }));
    struct Case {
        const char* text;
        QVariant expected;
        int calls;
    };
    // The branches not taken, 1 / 0 and NoSuchField, would each leave an error if evaluated. With
    // TESTCOUNTCALLS in both branches, one call rather than two proves that the other was skipped.
    // The lower-case spelling shows that function names ignore case.
    for (const Case& c : {Case{"IIF(ACode > 0, 1, 1 / 0)", 1.0, 0}, Case{"IIF(ACode < 0, NoSuchField, 'b')", QStringLiteral("b"), 0},
                          Case{"IIF(lShowLogo, TESTCOUNTCALLS(), TESTCOUNTCALLS())", 0.0, 1},
                          Case{"testcountcalls() + 1", 1.0, 1}}) {
        SCOPED_TRACE(c.text);
        // The counter is shared by all cases; without this reset the call made by the third would
        // be counted again in the fourth.
        calls = 0;
        QString error;
        EXPECT_EQ(Expression(QString::fromUtf8(c.text)).evaluate(lookup, &error), c.expected);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(calls, c.calls);
    }
    QString error;
    EXPECT_FALSE(Expression(QStringLiteral("TESTCOUNTCALLS(1)")).evaluate(lookup, &error).isValid());
    EXPECT_TRUE(error.contains(QLatin1String("at most 0 arguments"))) << error.toStdString();
    // A missing third argument is an error even though the condition would pick the second.
    EXPECT_FALSE(Expression(QStringLiteral("IIF(.T., 1)")).evaluate(lookup, &error).isValid());

    using report::FunctionScope;
    // The Key scope is checked while parsing, so a forbidden function already makes isValid false
    // and no lookup is needed.
    EXPECT_TRUE(Expression(QStringLiteral("UPPER(AOnepon) + DTOS(ADate) + STR(ACode, 6)"), FunctionScope::Key).isValid());
    // The last text hides the forbidden call inside the permitted UPPER, so the check has to reach
    // nested arguments too.
    for (const char* text : {"TESTCOUNTCALLS()", "VELTOCHECKORDER('x', 1)", "PAGENO()", "LEFT(AOnepon, 2) + UPPER(TESTCOUNTCALLS())"}) {
        SCOPED_TRACE(text);
        const Expression key(QString::fromUtf8(text), FunctionScope::Key);
        EXPECT_FALSE(key.isValid());
        EXPECT_TRUE(key.error().contains(QLatin1String("not a function an index key may use"))) << key.error().toStdString();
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
    // A table is found by number and name together. The name ignores case, but the right name
    // under number 2 finds nothing.
    ASSERT_NE(d.table(1, QStringLiteral("tolvarin")), nullptr);
    EXPECT_EQ(d.table(2, QStringLiteral("TOLVARIN")), nullptr);

    EXPECT_FALSE(report::parseDefinition(R"j({"columns": [{"expr": "A +"}]})j", QStringLiteral("x"), &d, &error));
    // The error gives the place in the definition, here the first column, so that its writer can
    // find the faulty expression.
    EXPECT_NE(error.indexOf(QStringLiteral("columns[0]")), -1) << error.toStdString();
    EXPECT_FALSE(report::parseDefinition("{", QStringLiteral("x"), &d, &error));
    // A definition without columns is refused, even when the rest of it is well formed.
    EXPECT_FALSE(report::parseDefinition(R"j({"title": "'T'"})j", QStringLiteral("x"), &d, &error));

    // A table's statement is one SELECT; a word the format does not know is
    // refused with the name of its field, not taken as the default.
    struct Refused {
        // The error is matched as a part of the message, so the cases need not repeat its full
        // wording.
        const char* json;
        const char* error;
    };
    // Indexes count from 0, so the fault in the second table is reported as tables[1]. The words
    // are case-sensitive: "Right" is refused although "right" is known. A value that is not a
    // text, such as the number 2, is refused as an unknown word as well.
    for (const Refused& r : {
             Refused{R"j({"tables": [{"select": "SELECT 1; DELETE FROM Asthen"}], "columns": [{"expr": "1"}]})j",
                     "tables[0].select: it holds more than one statement"},
             Refused{R"j({"tables": [{"select": "SELECT 1"}, {"select": "SELECT a FROM t --"}], "columns": [{"expr": "1"}]})j",
                     "tables[1].select: it holds a comment"},
             Refused{R"j({"tables": [{"select": "DELETE FROM Asthen"}], "columns": [{"expr": "1"}]})j",
                     "tables[0].select: it is not a SELECT"},
             Refused{R"j({"tables": [{"select": "SELECT * INTO copy FROM Asthen"}], "columns": [{"expr": "1"}]})j",
                     "tables[0].select: it writes INTO"},
             Refused{R"j({"tables": [{"select": "SELECT 'x"}], "columns": [{"expr": "1"}]})j", "not closed"},
             Refused{R"j({"orientation": "sideways", "columns": [{"expr": "1"}]})j",
                     "orientation: unknown value \"sideways\" (one of: portrait, landscape)"},
             Refused{R"j({"orientation": 2, "columns": [{"expr": "1"}]})j", "orientation: unknown value \"not a text\""},
             Refused{R"j({"columns": [{"expr": "1", "align": "middle"}]})j", "columns[0].align: unknown value \"middle\""},
             Refused{R"j({"columns": [{"expr": "1"}], "footer": [{"expr": "1"}, {"expr": "2", "align": "Right"}]})j",
                     "footer[1].align: unknown value"},
         }) {
        SCOPED_TRACE(r.json);
        EXPECT_FALSE(report::parseDefinition(r.json, QStringLiteral("x"), &d, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(r.error))) << error.toStdString();
    }
    // Semicolons and dashes inside quotes are plain text, and the doubled quote in 'it''s' does
    // not close the literal, so none of the refusals above may apply. An empty align is accepted,
    // unlike an unknown word.
    ASSERT_TRUE(report::parseDefinition(
        R"j({"orientation": "landscape", "tables": [{"select": "SELECT 'a;b -- c', \"x;y\" FROM t WHERE n = 'it''s'"}],
            "columns": [{"expr": "1", "align": ""}]})j",
        QStringLiteral("x"), &d, &error))
        << error.toStdString();
    EXPECT_TRUE(d.landscape);
}

namespace {

QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Adds LONGNOTE, 40000 characters long, to the fields of lookup. One copy fits the limit of 65536
// for a text, while two joined make 80000 and do not. For other names lookup sets found anew.
QVariant longLookup(const QString& name, bool* found)
{
    *found = name == QLatin1String("LONGNOTE");
    return *found ? QVariant(QString(40000, QLatin1Char('x'))) : lookup(name, found);
}

// The peak resident size of the process, which Linux gives in kilobytes. It never falls, so the
// difference between two readings is the growth of the peak, even if the memory has since been
// freed.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A random expression over the language's words, mostly well formed, often
// deep, long or odd.
QString randomExpression(std::mt19937& random, int depth)
{
    // Gives 0 to n - 1, so n must not be 0. The counts passed below have to match the lengths of
    // the arrays they index.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Nope is known to neither lookup, and LONGNOTE only to longLookup, so well-formed expressions
    // also meet unknown names and overlong texts when evaluated.
    static const char* const names[] = {"ACode", "AOnepon", "ADate", "lShowLogo", "CODE_TEXT", "LONGNOTE", "Nope"};
    static const char* const binary[] = {"+", "-", "*", "/", "=", "==", "#", "<>", "<", ">=", "$", ".AND.", ".OR."};
    static const char* const unary[] = {"TRIM", "ALLTRIM", "UPPER", "LOWER", "LEN", "EMPTY", "VAL", "DTOC"};
    // Each nested call passes depth - 1, so the recursion ends here at the latest. One time in
    // five it stops earlier, which varies the shape.
    if (depth <= 0 || pick(5) == 0) {
        // Both 3 and 4 fall to the default, so a field name comes up twice as often as each other
        // kind of leaf.
        switch (pick(5)) {
        case 0: return QString::number(double(int(random())) / double(1 + pick(1000)), 'g', 12);
        // Up to 19 copies of one letter; with none it is the empty literal.
        case 1: return QStringLiteral("'") + QString(pick(20), QLatin1Char('a' + pick(26))) + QLatin1Char('\'');
        case 2: return pick(2) ? QStringLiteral(".T.") : QStringLiteral(".F.");
        default: return QLatin1String(names[pick(7)]);
        }
    }
    switch (pick(8)) {
    case 0: return QLatin1Char('(') + randomExpression(random, depth - 1) + QLatin1Char(')');
    case 1: return QStringLiteral("-") + randomExpression(random, depth - 1);
    case 2: return QStringLiteral(".NOT. ") + randomExpression(random, depth - 1);
    case 3:
        // The width runs from about minus one million to over four billion and the decimals from
        // -5 to 34, so both the accepted ranges and their refusals are reached.
        return QStringLiteral("STR(") + randomExpression(random, depth - 1) + QStringLiteral(", ") +
               QString::number(qint64(random()) - (1 << 20)) + QStringLiteral(", ") + QString::number(pick(40) - 5) +
               QLatin1Char(')');
    case 4:
        return QStringLiteral("IIF(") + randomExpression(random, depth - 1) + QStringLiteral(", ") +
               randomExpression(random, depth - 1) + QStringLiteral(", ") + randomExpression(random, depth - 1) +
               QLatin1Char(')');
    case 5:
        // The count or start position may be any int, negative ones included.
        return QLatin1String(pick(2) ? "LEFT(" : "SUBSTR(") + randomExpression(random, depth - 1) +
               QStringLiteral(", ") + QString::number(int(random())) + QLatin1Char(')');
    case 6: return QLatin1String(unary[pick(8)]) + QLatin1Char('(') + randomExpression(random, depth - 1) + QLatin1Char(')');
    default:
        // No parentheses are put around the pair, so precedence decides the grouping: with 1 + 2
        // as the left side of * 3, the parser reads 1 + (2 * 3).
        return randomExpression(random, depth - 1) + QLatin1Char(' ') + QLatin1String(binary[pick(13)]) +
               QLatin1Char(' ') + randomExpression(random, depth - 1);
    }
}

// The text damaged the way a hand edit or a bad disk damages it.
QString mangled(std::mt19937& random, QString text)
{
    static const QString pieces[] = {QStringLiteral("("), QStringLiteral(")"), QStringLiteral("'"),
                                     QStringLiteral("\""), QStringLiteral(","), QStringLiteral(".AND."),
                                     QStringLiteral("STR(9,"), QStringLiteral("{"), QStringLiteral("]")};
    // Makes zero to three edits, so some texts come back unchanged. The test for empty text is
    // needed because the position is taken modulo the size, which would then divide by zero.
    for (int n = int(random() % 4); n > 0 && !text.isEmpty(); --n) {
        const int at = int(random() % unsigned(text.size()));
        if (random() % 2)
            text.insert(at, pieces[random() % 9]);
        else
            text.remove(at, 1 + int(random() % 3));
    }
    return text;
}

} // namespace

TEST(ReportExpression, DeepAndWideExpressionsStopWithAClearError)
{
    struct Case {
        QString text;
        const char* error; // part of the error; nullptr: parses and evaluates
    };
    // Each limit is tried on both sides. One followed by 256 times " + 1" is 256 operations and
    // passes; 257 does not. The argument limit counts values, not commas: 64 times "1," and a last
    // 1 are 65 arguments. The far larger cases check that the parser gives up early instead of
    // recursing or growing with its input.
    const QList<Case> cases = {
        {repeated(QStringLiteral("("), 2000) + QStringLiteral("1") + repeated(QStringLiteral(")"), 2000), "nested"},
        {repeated(QStringLiteral("-"), 10000) + QStringLiteral("1"), "nested"},
        {repeated(QStringLiteral("!"), 10000) + QStringLiteral(".T."), "nested"},
        {repeated(QStringLiteral("TRIM("), 2000) + QStringLiteral("'a'") + repeated(QStringLiteral(")"), 2000), "nested"},
        {QStringLiteral("1") + repeated(QStringLiteral(" + 1"), 10000), "operations in a row"},
        // The limits as stated: 64 levels and 256 operations pass, one more does not.
        {repeated(QStringLiteral("("), 64) + QStringLiteral("1") + repeated(QStringLiteral(")"), 64), nullptr},
        {repeated(QStringLiteral("("), 65) + QStringLiteral("1") + repeated(QStringLiteral(")"), 65), "nested"},
        {repeated(QStringLiteral("-"), 64) + QStringLiteral("1"), nullptr},
        {repeated(QStringLiteral("-"), 65) + QStringLiteral("1"), "nested"},
        {repeated(QStringLiteral("LEN("), 63) + QStringLiteral("'a'") + repeated(QStringLiteral(")"), 63), nullptr},
        {QStringLiteral("1") + repeated(QStringLiteral(" + 1"), 256), nullptr},
        {QStringLiteral("1") + repeated(QStringLiteral(" + 1"), 257), "operations in a row"},
        // Length: of the whole text, of a literal, of a call's arguments.
        {QStringLiteral("'") + QString(10000000, QLatin1Char('x')) + QStringLiteral("'"), "longer than 1000000"},
        {QStringLiteral("'") + QString(report::kMaxLiteralLength + 1, QLatin1Char('x')) + QStringLiteral("'"),
         "text at 1 is longer than 4096"},
        {QStringLiteral("LEN('") + QString(report::kMaxLiteralLength, QLatin1Char('x')) + QStringLiteral("')"), nullptr},
        {QString(report::kMaxLiteralLength + 1, QLatin1Char('7')), "number at 1 is longer"},
        {QStringLiteral("TRIM(") + repeated(QStringLiteral("1,"), 50000) + QStringLiteral("1)"), "more than 64 arguments"},
        {QString(report::kMaxLiteralLength + 1, QLatin1Char('N')), "name at 1 is longer"},
        {QStringLiteral("TRIM(") + repeated(QStringLiteral("1,"), 64) + QStringLiteral("1)"), "more than 64 arguments"},
        {QStringLiteral("STR(1, 1000000000)"), "STR: the width"},
        {QStringLiteral("STR(1, -3)"), "STR: the width"},
        {QStringLiteral("STR(1, 10, 1000000000)"), "STR: the decimals"},
        {QStringLiteral("STR(2.5, 1024, 15)"), nullptr},
        {QStringLiteral("LONGNOTE + LONGNOTE"), "longer than 65536"},
        {QStringLiteral("LEFT(LONGNOTE, 10) + LONGNOTE"), nullptr},
    };
    for (const Case& c : cases) {
        // Only the start is shown, since one of the texts is ten million characters long.
        SCOPED_TRACE(c.text.left(40).toStdString());
        const Expression e(c.text);
        // Starts with the parsing error and is handed to evaluate only if parsing succeeded, so
        // the check below covers either stage.
        QString error = e.error();
        if (e.isValid()) {
            // A value must come back exactly when no error is expected.
            EXPECT_EQ(e.evaluate(longLookup, &error).isValid(), c.error == nullptr);
        }
        if (c.error)
            EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
        else
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
}

// Thousands of random expressions and damaged report definitions: each is
// read and evaluated or refused, none crashes and the memory stays bounded.
TEST(ReportExpression, RandomExpressionsAndDefinitionsNeitherCrashNorGrow)
{
    // The whole run draws on this one generator, so adding or removing a draw changes every later
    // expression.
    std::mt19937 random(testenv::fuzzSeed(20261217));
    // Taken before any work, as the baseline for the last check.
    const long before = peakKilobytes();
    int valid = 0;
    for (int i = 0; i < 6000; ++i) {
        QString text = randomExpression(random, int(random() % 12));
        if (i % 3 == 0)
            text = mangled(random, text);
        // These calls are never closed, and with at least 300 levels against a limit of 64 they
        // must be refused for either reason.
        if (i % 50 == 0) // now and then far past the nesting limit
            text = repeated(QStringLiteral("LEN("), 300 + int(random() % 3000)) + text;
        const Expression e(text);
        if (!e.isValid()) {
            EXPECT_FALSE(e.error().isEmpty()) << text.toStdString();
            continue;
        }
        ++valid;
        QString error;
        // The results are ignored on purpose: a random expression may rightly fail, and only
        // returning from the call matters.
        e.evaluate(longLookup, &error);
        e.test(longLookup);
    }
    // Without this floor, a generator that made mostly broken text would exercise only the
    // parser's refusals and the test would still pass.
    EXPECT_GT(valid, 2000) << "the generator should mostly make expressions of the language";

    QStringList definitions;
    for (const QString& name : QDir(QStringLiteral(":/reports")).entryList(QDir::Files)) {
        QFile file(QStringLiteral(":/reports/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        definitions << QString::fromUtf8(file.readAll());
    }
    // The loop below takes a random number modulo this size, so an empty list must stop the test
    // here.
    ASSERT_FALSE(definitions.isEmpty());
    for (int i = 0; i < 3000; ++i) {
        // A copy, so damage done in one round does not carry over to the next. The three changes
        // can combine: round 30 gets all of them. A replacement does nothing where the definition
        // lacks that exact text, and quotes in the new expression are escaped to keep the JSON
        // well formed.
        QString json = definitions.at(int(random() % unsigned(definitions.size())));
        // An expression or a width replaced, or the text itself damaged.
        if (i % 2 == 0)
            json.replace(QStringLiteral("\"expr\": \"ACode\""),
                         QStringLiteral("\"expr\": \"") +
                             randomExpression(random, 10).replace(QLatin1Char('"'), QStringLiteral("\\\"")) +
                             QLatin1Char('"'));
        // The width can reach about 4.3 million million, far past a 32-bit int.
        if (i % 3 == 0)
            json.replace(QStringLiteral("\"width\": 8"), QStringLiteral("\"width\": ") + QString::number(qint64(random()) * 1000));
        if (i % 5 == 0)
            json = mangled(random, json);
        report::ReportDefinition definition;
        QString error;
        if (!report::parseDefinition(json.toUtf8(), QStringLiteral("fuzz.Rpt"), &definition, &error)) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        // Expressions that survived parsing are evaluated too, as a report would do for a row. No
        // error pointer is passed, so evaluate must manage without one.
        for (const report::ReportColumn& column : definition.columns)
            column.expr.evaluate(longLookup);
        for (const report::ReportLine& line : definition.footer + definition.header)
            line.expr.evaluate(longLookup);
    }
    // Both readings are in kilobytes, so 256 * 1024 is 256 MB.
    EXPECT_LT(peakKilobytes() - before, 256 * 1024) << "peak memory grew by more than 256 MB";
}
