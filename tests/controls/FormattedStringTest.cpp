// The formatted string of the field edit: deleting a selection in a number
// keeps it right-aligned and keeps the decimal separator, and a "$" picture
// takes the locale's currency symbol at the locale's position.
#include <QLocale>
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "controls/FormattedString.h"
#include "controls/RightSle.h"
#include "fields/FieldBase.h"

namespace {

using Currency = RIGHTSLEFORMATTEDSTRING::Currency;

// Works on the buffer alone, without an edit or a window. Integer digits close up towards the
// decimal separator, while decimals and texts close up to the left and are filled with blanks at
// the right, so the buffer keeps its length.
TEST(FormattedString, DeleteSelection) {
    struct Case {
        const char* name;
        // Pictures are written with "," for thousands and "." for decimals whatever the separators
        // of the buffer are, so "999,999.99" describes "  4.123,45".
        const char* picture;
        char type;
        int scrollMode;
        const char* before;
        // Counted from 0 with end excluded: 4 to 6 in "  4.123,45" takes the 1 and the 2 and
        // leaves 43,45. When start equals end, the one character at start goes.
        int start;
        int end;
        const char* after;
        // The returned position. Where only integer digits go, or in scroll mode 2, it is the
        // place just past the deleted range, such as 3 for 1 to 3; the other rows expect -1.
        int caret;
    };
    const Case cases[] = {
        // "123.45" in "999,999.99" with separators "," (decimal) and "." (thousands).
        {"across the decimal separator", "999,999.99", 'N', 0, "    123,45", 5, 9, "      1,5 ", -1},
        {"integer digits close from the left", "999,999.99", 'N', 0, "  4.123,45", 4, 6,
         "     43,45", 6},
        {"one integer digit with a minus sign", "999,999.99", 'N', 0, "   -123,45", 6, 6,
         "     12,45", 7},
        {"integer picture stays right-aligned", "99999", 'N', 0, "12345", 1, 3, "  145", 3},
        {"decimals close from the right", "999,999.99", 'N', 0, "    123,45", 8, 9,
         "    123,5 ", -1},
        {"text closes from the right", "XXXXXX", 'C', 0, "abcdef", 1, 3, "adef  ", -1},
        {"a literal is passed over", "99-99", 'C', 0, "12-34", 1, 4, "14-  ", -1},
        {"scroll mode 2 places the caret", "XXXXXX", 'C', 2, "abcdef", 1, 3, "adef  ", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RIGHTSLEFORMATTEDSTRING fs(QString::fromLatin1(c.picture), QLatin1Char(c.type),
                                   QLatin1Char(','), QLatin1Char('.'), c.scrollMode);
        fs.setBuffer(QString::fromLatin1(c.before));
        EXPECT_EQ(fs.DELETESELECTION(c.start, c.end), c.caret);
        EXPECT_EQ(fs.buffer(), QString::fromLatin1(c.after));
    }
}

// The position decides where the symbol goes: 0 before the number, 1 after it, 2 and 3 the same
// with a blank between. An unknown one such as 7 is treated as 0. In each case "@$" becomes "@R".
TEST(FormattedString, CurrencyPictureFollowsLocalePosition) {
    const QString euro(QChar(0x20AC));
    struct Case {
        int position;
        QString expected;
    };
    const Case cases[] = {
        {0, QStringLiteral("@R ") + euro + QStringLiteral("999,999.99")},
        {1, QStringLiteral("@R 999,999.99") + euro},
        {2, QStringLiteral("@R ") + euro + QStringLiteral(" 999,999.99")},
        {3, QStringLiteral("@R 999,999.99 ") + euro},
        {7, QStringLiteral("@R ") + euro + QStringLiteral("999,999.99")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        QString written;
        RIGHTSLEFORMATTEDSTRING fs(QStringLiteral("@$ 999,999.99"), u'N', u',', u'.');
        // The first callback supplies the symbol and its position, the second receives the
        // rewritten picture. Without the second call the field descriptor would keep the old
        // picture.
        const QString empty = fs.EMPTYVALUE([&] { return Currency{euro, c.position}; },
                                            [&](const QString& p) { written = p; });
        EXPECT_EQ(fs.picture(), c.expected);
        EXPECT_EQ(written, c.expected); // the field descriptor follows
        EXPECT_TRUE(empty.contains(euro));
        EXPECT_TRUE(empty.contains(QStringLiteral("   .   ,  ")));
    }
    // No symbol, or no "$": the picture stays.
    RIGHTSLEFORMATTEDSTRING noSymbol(QStringLiteral("@$ 999.99"), u'N', u',', u'.');
    // A default Currency has no symbol, so there is nothing to put in and the "$" stays in the
    // picture.
    noSymbol.EMPTYVALUE([] { return Currency{}; });
    EXPECT_EQ(noSymbol.picture(), QStringLiteral("@$ 999.99"));
    EXPECT_EQ(RIGHTSLEFORMATTEDSTRING::currencyPicture(QStringLiteral("999.99"), {euro, 0}),
              QStringLiteral("999.99"));
}

TEST(FormattedString, EmptyValueUsesTheSeparators) {
    RIGHTSLEFORMATTEDSTRING number(QStringLiteral("999,999.99"), u'N', u',', u'.');
    // In a number the picture's two marks are swapped for the given separators: "," becomes "."
    // and "." becomes ",".
    EXPECT_EQ(number.EMPTYVALUE(), QStringLiteral("   .   ,  "));
    RIGHTSLEFORMATTEDSTRING text(QStringLiteral("!X.X,X-9"), u'C', u',', u'.');
    // In a text the point, comma and dash are literals and stay as written; only the template
    // characters !, X and 9 turn into blanks.
    EXPECT_EQ(text.EMPTYVALUE(), QStringLiteral("  . , - "));
    for (QChar c : QStringLiteral("ANX9!YL#"))
        EXPECT_TRUE(RIGHTSLEFORMATTEDSTRING::ISEDITTEMPLCHAR(c));
    EXPECT_FALSE(RIGHTSLEFORMATTEDSTRING::ISEDITTEMPLCHAR(u'$'));
}

TEST(FormattedString, CurrencyEditShowsTheLocaleSymbol) {
    Separators greek;
    // A copy of the default locale, kept so that it can be put back after each picture is set.
    const QLocale before;
    // Must precede setPicture, which turns "@$" into a picture with the locale's symbol.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    auto spec = std::make_shared<FIELDSPEC>(HyperLabel{}, u'N', 10, 2);
    RIGHTSLE edit;
    edit.setFieldSpec(spec);
    edit.setPicture(QStringLiteral("@$ 999,999.99"));
    // Restored before the checks: the symbol is part of the picture by now, so formatting and
    // reading no longer depend on the default locale.
    QLocale::setDefault(before);
    const QString euro(QChar(0x20AC));
    EXPECT_EQ(edit.picture(), QStringLiteral("@R 999,999.99 ") + euro);
    // The spec is shared with the edit, and the rewritten picture has to reach it too, or field
    // and edit would format differently.
    EXPECT_EQ(spec->picture(), edit.picture());
    edit.setControlValue(1234.5);
    EXPECT_EQ(edit.text(), QStringLiteral("  1.234,50 ") + euro);
    EXPECT_DOUBLE_EQ(edit.controlValue().toDouble(), 1234.5); // the symbol is not read

    ShownForm form;
    // Lives on the stack although it has a parent. Being declared after form, it is destroyed
    // first and leaves the window's children before the window deletes them.
    RIGHTSLE typed(&form.window);
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    typed.setFieldSpec(std::make_shared<FIELDSPEC>(HyperLabel{}, u'N', 10, 2));
    typed.setPicture(QStringLiteral("@$ 999,999.99"));
    QLocale::setDefault(before);
    typed.setControlValue(0.0);
    typed.show();
    form.focus(&typed);
    // The symbol stands behind the number while typing, and the digits must still go to the number
    // in front of it: 12,5 reads as 12.5.
    QTest::keyClicks(&typed, QStringLiteral("12,5"));
    EXPECT_DOUBLE_EQ(typed.controlValue().toDouble(), 12.5);
    EXPECT_TRUE(typed.text().endsWith(euro));
}

} // namespace
