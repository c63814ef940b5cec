// Text and number helpers as tables of cases.
#include <QLineEdit>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/ProgramVersion.h"
#include "core/TextFunctions.h"

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(TextFunctions, FullGreekUpperDropsAccentsAndKeepsLength)
{
    // Each character maps to one character, accents and diaeresis dropped. That is why "ß" stays:
    // its usual capital form "SS" would make the text longer.
    const TextCase cases[] = {
        {"καλός", "ΚΑΛΟΣ"},          {"Έλλη", "ΕΛΛΗ"},
        {"ΆΈΉΊΌΎΏ", "ΑΕΗΙΟΥΩ"},      {"άέήίόύώ", "ΑΕΗΙΟΥΩ"},
        {"ϊϋΪΫ", "ΙΥΙΥ"},            {"Παπαδόπουλος 12-α", "ΠΑΠΑΔΟΠΟΥΛΟΣ 12-Α"},
        {"straße", "STRAßE"},        {"   ", ""},
        {"", ""},                    {"ΐΰ", "ΙΥ"},
        {"Ρωμαΐδου", "ΡΩΜΑΙΔΟΥ"},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf8(c.input);
        const QString out = FULLGREEKUPPER(in);
        EXPECT_EQ(out, QString::fromUtf8(c.expected)) << c.input;
        // Blank input is left out of the length check, since three spaces come back as an empty
        // text.
        if (!isEmptyText(in)) {
            EXPECT_EQ(out.size(), in.size()) << c.input;
        }
    }
}

TEST(TextFunctions, CodeListKeepsWellFormedCodesAndAscendingRanges)
{
    // Spaces go and a point separates like a comma, so "1.5" gives the two codes 1 and 5. A range
    // lacking one end shrinks to the other: "7-" gives 7, "x-3" gives 3. Entries such as "abc" or
    // "12a" are dropped whole, and so is a range that runs downwards, such as 30-20.
    const TextCase cases[] = {
        {"12, 15-20,abc,7", "12,15-20,7"},
        {"1.5", "1,5"},
        {"30-20,4", "4"},
        {"7-", "7"},
        {"5-3", ""},
        {"", ""},
        {"  ", ""},
        {",,3,,", "3"},
        {"1244,1256,1278", "1244,1256,1278"},
        {"100 - 250", "100-250"},
        {"-5", "5"},
        {"12a,x-3,4", "3,4"},
        // Only the reversed range itself goes, not the text it shares with another.
        {"15-30,5-3", "15-30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VELTOCOMMASTRINGFIXRANGE(QString::fromUtf8(c.input)),
                  QString::fromUtf8(c.expected))
            << c.input;
}

TEST(TextFunctions, VerifyEmail)
{
    // A valid address has one "@" and a point somewhere, even before the "@" as in "a.b@c". A
    // space, "~", "=" or angle brackets refuse it.
    const std::pair<const char*, bool> cases[] = {
        {"doctor@example.gr", true},  {"doctorexample.gr", false}, {"doctor@examplegr", false},
        {"a.b@c", true},              {"a@b@c.gr", false},         {"a b@c.gr", false},
        {"a@c.gr~", false},           {"<a@c.gr>", false},         {"", false},
        {"a=b@c.gr", false},
    };
    for (const auto& [address, valid] : cases)
        EXPECT_EQ(VERIFYEMAIL(QString::fromUtf8(address)), valid) << address;
}

TEST(TextFunctions, PaddingAndNumberTexts)
{
    // The text is trimmed first and then filled to the width. The side letter counts in upper case
    // only: "r" gives the trimmed "7" with no filling.
    EXPECT_EQ(VELTOJUSTIFY(" 7 ", "R", 3, QLatin1Char('0')), "007");
    EXPECT_EQ(VELTOJUSTIFY(" 7 ", "r", 3, QLatin1Char('0')), "7");
    EXPECT_EQ(VELTOJUSTIFY("ab", "L", 4), "ab  ");
    EXPECT_EQ(VELTOJUSTIFY("ab", "C", 5, QLatin1Char('*')).size(), 5);
    // A text longer than the width is cut to it, here from 6 characters to 3.
    EXPECT_EQ(VELTOJUSTIFY("abcdef", "R", 3).size(), 3);

    EXPECT_EQ(LEADZERO(7, 3), "007");
    EXPECT_EQ(LEADZERO(12, 2), "12");
    EXPECT_EQ(LEADZERO(0, 4), "0000");
    // Unlike VELTOJUSTIFY, a number wider than the width keeps its digits.
    EXPECT_EQ(LEADZERO(12345, 3), "12345");

    EXPECT_EQ(ASNUMSTRING(1234.5), "1234.5");
    EXPECT_EQ(ASNUMSTRING(-0.25), "-0.25");
    // Large values are written out in full, with no exponent.
    EXPECT_EQ(ASNUMSTRING(1e15), "1000000000000000");

    EXPECT_EQ(VELTOGETBUILDNUMBER("3.01.0115"), 115);
    EXPECT_EQ(VELTOGETBUILDNUMBER(""), 0);
    EXPECT_EQ(VELTOGETBUILDNUMBER("3.01.x115"), 0);
}

// The program's version is its own text, not a schema level's; a version
// text's build is what follows its last point.
TEST(TextFunctions, TheProgramsVersionAndTheBuildOfAVersionText)
{
    EXPECT_EQ(programVersionText(), QStringLiteral("3.01.0115"));
    EXPECT_EQ(programBuild(), 115);
    // The digits that open the last part make the build, so "0116b" gives 116 while "x115" gives
    // 0. A text without a point is taken whole, and blanks around it don't matter.
    const std::pair<const char*, int> cases[] = {
        {"3.01.0115", 115}, {" 3.01.0120 ", 120}, {"120", 120}, {"4.2.7", 7},
        {"3.01.0116b", 116}, {"3.01.x115", 0},    {"", 0},       {"3.01.", 0},
    };
    for (const auto& [text, build] : cases)
        EXPECT_EQ(buildOfVersionText(QString::fromLatin1(text)), build) << text;
}

TEST(TextFunctions, PatternsDigitsAndCharacterSets)
{
    // Digits become 9 in both forms; with false, plain capitals become X as well. Small letters
    // and the accented capital "Ά" stay.
    EXPECT_EQ(VELTOPATTERNALIZE("ΑΒ-12 c", false), "XX-99 c");
    EXPECT_EQ(VELTOPATTERNALIZE("ΑΒ-12 c", true), "ΑΒ-99 c");
    EXPECT_EQ(VELTOPATTERNALIZE("Άx", false), "Άx");
    EXPECT_EQ(VELTOPATTERNALIZENUMBERNOSPACES(" +30 210-123.45 "), "3021012345");
    EXPECT_EQ(CALCDIGITSINSTRING("a1b22"), 3);

    EXPECT_TRUE(VELTOISINTEGER("007"));
    for (const char* bad : {"12a", "-5", "1 2", "   ", ""})
        EXPECT_FALSE(VELTOISINTEGER(bad)) << bad;
    // Blank and empty differ here: three spaces pass when the space is allowed, but an empty text
    // fails whatever the set.
    EXPECT_TRUE(VELTOVALIDATECHARACTERS("   ", " "));
    EXPECT_FALSE(VELTOVALIDATECHARACTERS("", "abc"));
    EXPECT_FALSE(VELTOVALIDATECHARACTERS("ab!", "abc"));
}

TEST(TextFunctions, NamesAndCodeLevels)
{
    // Part 2 is the first word and part 1 the rest, so a single word leaves part 1 empty.
    EXPECT_EQ(SPLITNAME("ΠΑΠΑΔΟΠΟΥΛΟΣ", 1), "");
    EXPECT_EQ(SPLITNAME("ΠΑΠΑΔΟΠΟΥΛΟΣ", 2), "ΠΑΠΑΔΟΠΟΥΛΟΣ");
    EXPECT_EQ(SPLITNAME(" Α Β Γ ", 1), "Β Γ");
    EXPECT_EQ(SPLITNAME(" Α Β Γ ", 2), "Α");

    // Each pair is a start, counted from 1, and a length. A blank piece lowers the level wherever
    // it stands: "01  03" gives 2. The trailing blanks matter, as "0102  " gives 2 but "0102"
    // gives 3.
    const CodeLevelLayout layout{{1, 2}, {3, 2}, {5, 2}};
    EXPECT_EQ(VELTOGETCODELEVEL("01    ", layout), 1);
    EXPECT_EQ(VELTOGETCODELEVEL("0102  ", layout), 2);
    EXPECT_EQ(VELTOGETCODELEVEL("010203", layout), 3);
    EXPECT_EQ(VELTOGETCODELEVEL("01  03", layout), 2);
    EXPECT_EQ(VELTOGETCODELEVEL("0102", layout), 3);
    EXPECT_EQ(VELTOGETCODELEVEL("010203", {}), 0);
}

TEST(TextFunctions, CodeFilterTooltipFollowsEnglishFlag)
{
    QLineEdit edit;
    VELTOSETCODEFILTERTOOLIPTEXT(&edit);
    EXPECT_TRUE(edit.toolTip().startsWith("Μπορείτε να πληκτρολογήσετε"));
    // The flag is read at each call, so the same field changes its language without being made
    // anew.
    GLFORCEENGLISH = true;
    VELTOSETCODEFILTERTOOLIPTEXT(&edit);
    EXPECT_TRUE(edit.toolTip().endsWith("to retrieve the corresponding record entries."));
}

} // namespace
