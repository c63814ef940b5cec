// Splitting lists into arrays, as tables of cases.
#include <gtest/gtest.h>

#include "fields/SplitText.h"

namespace {

// Blank-only text gives an empty list, not a list with one empty item. Otherwise the item count is
// the commas plus one, so "a,b," gives three items. Trimming stops at the ends of an item: "b c"
// keeps its inner blank.
TEST(SplitText, CommaListsKeepEmptyItemsAndTrimBlanks)
{
    struct Case {
        const char* text;
        QStringList items;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {" a , b c ,d ", {"a", "b c", "d"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,b,", {"a", "b", ""}},
        {"x", {"x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VELTOCOMMASTRING2ARRAYSTR(QString::fromLatin1(c.text)), c.items) << c.text;
}

TEST(SplitText, NumberListsSkipWhatIsNotAWholeNumber)
{
    // "-3" is dropped although it is whole, so negative numbers count as unusable; "08" is read as
    // decimal 8.
    EXPECT_EQ(VELTOCOMMASTRING2ARRAYNUM(QStringLiteral("12, 7x, -3, 4.5, 08")), QList<int>({12, 8}));
    // An empty item, an inner blank as in "3 4" and a leading plus sign each cost that one item
    // only.
    EXPECT_EQ(VELTOCOMMASTRING2ARRAYNUM(QStringLiteral("1,,2, 3 4,+5")), QList<int>({1, 2}));
    // a saved list with an item past the 32-bit range skips that item only
    EXPECT_EQ(VELTOCOMMASTRING2ARRAYNUM(QStringLiteral("40,99999999999,2147483647,60")),
              QList<int>({40, 2147483647, 60}));
    EXPECT_TRUE(VELTOCOMMASTRING2ARRAYNUM(QStringLiteral("  ")).isEmpty());
}

TEST(SplitText, SeparatorOfTheCallersChoice)
{
    EXPECT_EQ(VELTOSEPARATORSTRING2ARRAYSTR(QStringLiteral("pub/tolvarin/updates"), QStringLiteral("/")),
              QStringList({"pub", "tolvarin", "updates"}));
    EXPECT_EQ(VELTOSEPARATORSTRING2ARRAYSTR(QStringLiteral("/a/"), QStringLiteral("/")),
              QStringList({"", "a", ""}));
    // These separators split nothing, yet the lone "\r" and "\n" below do, so a plain "is it
    // blank" test on the separator would break those two cases.
    for (const char* unusable : {"", " ", "\t"})
        EXPECT_TRUE(VELTOSEPARATORSTRING2ARRAYSTR(QStringLiteral("a b"), QString::fromLatin1(unusable)).isEmpty());
    EXPECT_EQ(VELTOSEPARATORSTRING2ARRAYSTR(QStringLiteral("a\rb"), QStringLiteral("\r")),
              QStringList({"a", "b"}));
    EXPECT_EQ(VELTOSEPARATORSTRING2ARRAYSTR(QStringLiteral("a\nb"), QStringLiteral("\n")),
              QStringList({"a", "b"}));
    // The two-character separator gives an empty list, not "a" and "b".
    EXPECT_TRUE(VELTOSEPARATORSTRING2ARRAYSTR(QStringLiteral("a//b"), QStringLiteral("//")).isEmpty());
}

TEST(SplitText, LinesEndAtCarriageReturnAndLineFeed)
{
    struct Case {
        const char* text;
        QStringList lines;
    };
    // One closing CR LF adds no empty last line, unlike a closing comma in the lists above; an
    // empty line in the middle stays.
    const Case cases[] = {
        {"", {}},
        {"  ", {}},
        {"x", {"x"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\n\r\ntwo", {"one", "", "two"}},
        {" a \r\n b ", {"a", "b"}},
        {"a\rb\nc", {"a\rb\nc"}}, // a lone CR or LF ends no line
    };
    for (const Case& c : cases)
        EXPECT_EQ(VELTOSEPARATORSTRING2ARRAYSTRCRLF(QString::fromLatin1(c.text)), c.lines) << c.text;
}

} // namespace
