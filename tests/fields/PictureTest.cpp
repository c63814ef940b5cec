// The picture engine as a table of values and pictures, in Greek number format.
#include <QDate>
#include <gtest/gtest.h>

#include "core/RuntimeDefaults.h"
#include "fields/FieldCatalogue.h"
#include "fields/Picture.h"

namespace {

// Turns values into text through transformValue and compares every character, padding included. A
// picture is written with a comma for thousands and a point for decimals, and the separators and
// date order that appear come from AppRuntime. The fixture sets these to the Greek ones, so each
// expected text depends on SetUp, and TearDown puts the program's own settings back.
class PictureTest : public testing::Test {
protected:
    void SetUp() override
    {
        // AppRuntime is shared by the whole program, so all of it is copied before three of its
        // settings change.
        saved = AppRuntime;
        AppRuntime.decimalSeparator = QLatin1Char(',');
        AppRuntime.thousandsSeparator = QLatin1Char('.');
        AppRuntime.dateFormat = QStringLiteral("dd-MM-yyyy");
    }
    void TearDown() override { AppRuntime = saved; }
    RuntimeSettings saved;
};

TEST_F(PictureTest, NumbersThroughTemplates)
{
    struct Case {
        double value;
        const char* picture;
        const char* shown;
    };
    // The picture's length is the width: 1234.5 in the ten places of "999,999.99" is "1.234,50"
    // with two blanks in front. 1234567 needs seven whole digits where there are six, so ten stars
    // appear. The part from @ to the blank is no place of its own: "@Z 999" shows 0 as three
    // blanks.
    const Case cases[] = {
        {123456.789, "999,999.99", "123.456,79"},
        {1234.5, "999,999.99", "  1.234,50"},
        {0.5, "999,999.99", "      0,50"},
        {1234567.0, "999,999.99", "**********"}, // does not fit
        {-5, "9,999", "   -5"},
        {-512, "999,999", "   -512"},            // the sign next to a full group
        {-1234, "9,999", "*****"},               // no room for the sign
        {1234, "9,999", "1.234"},
        {12.5, "999.99 %", " 12,50 %"},
        {0, "@Z 999", "   "},
        {5, "@Z 999", "  5"},
        {0, "@Z9999.99", "       "},
        {3.14159, "@Z9999.99", "   3,14"},
        {42, "@B 9999999999", "42        "},
        {1234, "xxxxxxxxxx", "xxxxxxxxxx"},      // hides the value
        {7, "99", " 7"},
        {1234567.891, "9,999,999.999", "1.234.567,891"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transformValue(c.value, u'N', 10, 2, QString::fromLatin1(c.picture)),
                  QString::fromLatin1(c.shown))
            << c.value << " " << c.picture;
}

TEST_F(PictureTest, WithoutTemplateTheFieldWidthAndDecimalsRule)
{
    // Here the 6 and the 2 count: "3,50" is padded to six places, and 12345.5 would need eight, so
    // it turns into six stars. "@Z" alone has no template either and blanks a zero over the same
    // six places.
    EXPECT_EQ(transformValue(3.5, u'N', 6, 2, QString()), QStringLiteral("  3,50"));
    EXPECT_EQ(transformValue(-3.5, u'N', 6, 2, QString()), QStringLiteral(" -3,50"));
    EXPECT_EQ(transformValue(12345.5, u'N', 6, 2, QString()), QStringLiteral("******"));
    EXPECT_EQ(transformValue(0, u'N', 6, 2, QStringLiteral("@Z")), QStringLiteral("      "));
}

TEST_F(PictureTest, DatesTextsAndLogicals)
{
    EXPECT_EQ(transformValue(QDate(1950, 3, 5), u'D', 8, 0, QStringLiteral("99-99-9999")),
              QStringLiteral("05-03-1950"));
    // An invalid date keeps its separators and shows blanks for the digits.
    EXPECT_EQ(transformValue(QDate(), u'D', 8, 0, QStringLiteral("99-99-9999")),
              QStringLiteral("  -  -    "));
    // With @R the hyphens are put in between, so ten digits become twelve characters and none is
    // lost.
    EXPECT_EQ(transformValue(QStringLiteral("2101234567"), u'C', 10, 0, QStringLiteral("@R 999-999-9999")),
              QStringLiteral("210-123-4567"));
    // without @R a literal takes the place of the character under it
    EXPECT_EQ(transformValue(QStringLiteral("2101234567"), u'C', 10, 0, QStringLiteral("999-999")),
              QStringLiteral("210-234"));
    // "!" makes a capital of the one character in its place; "@!" does so for the whole text,
    // Greek letters included.
    EXPECT_EQ(transformValue(QStringLiteral("abc"), u'C', 3, 0, QStringLiteral("!XX")), QStringLiteral("Abc"));
    EXPECT_EQ(transformValue(QStringLiteral("αβγ"), u'C', 3, 0, QStringLiteral("@!")), QStringLiteral("ΑΒΓ"));
    EXPECT_EQ(transformValue(true, u'L', 1, 0, QString()), QStringLiteral("T"));
    // The picture Y asks for Y or N instead of T or F.
    EXPECT_EQ(transformValue(false, u'L', 1, 0, QStringLiteral("Y")), QStringLiteral("N"));
}

TEST_F(PictureTest, FieldSpecsFormatThroughTheirPicture)
{
    EXPECT_EQ(VELTO_FS_09_2().TRANSFORM(1234.5), QStringLiteral("  1.234,50"));
    EXPECT_EQ(VELTO_FS_DATE().TRANSFORM(QDate(2024, 12, 31)), QStringLiteral("31-12-2024"));
    EXPECT_EQ(VELTO_FS_SEARCHCODE().TRANSFORM(17), QStringLiteral("17        "));
    // The twelve letters come back with no blanks added, unlike the number above, which is filled
    // up to ten places.
    EXPECT_EQ(VELTO_FS_C25().TRANSFORM(QStringLiteral("Παπαδόπουλος")), QStringLiteral("Παπαδόπουλος"));
}

} // namespace
