// The colour scheme of the menus: palettes by screen depth, band, colour names.
#include <gtest/gtest.h>

#include "menus/menu/ViewScheme.h"

// Builds colour schemes from a no-band flag and a screen depth, and checks the palette, margin and
// band that follow: 8 bits gives low colour, 32 does not. It then sets and reads colours by name,
// where non-colour names and unusable values must leave the scheme unchanged.
TEST(ViewScheme, PalettesBandAndColourNames) {
    const SEVIEWSCHEME normal(false, 32);
    EXPECT_FALSE(normal.ISLOWCOLOR());
    EXPECT_TRUE(normal.HASBAND());
    EXPECT_EQ(normal.COLORBUTTONHOT, QColor(193, 210, 238));
    EXPECT_EQ(normal.LEFTMARGIN, 7u);

    const SEVIEWSCHEME withoutBand(true, 16);
    EXPECT_FALSE(withoutBand.HASBAND());
    EXPECT_EQ(withoutBand.LEFTMARGIN, 0u);
    EXPECT_EQ(withoutBand.COLORBANDLEFT, QColor(255, 255, 255));

    const SEVIEWSCHEME low(false, 8);
    EXPECT_TRUE(low.ISLOWCOLOR());
    EXPECT_NE(low.COLORBUTTONHOT, QColor(193, 210, 238));
    EXPECT_EQ(low.COLORBANDLEFT, low.COLORBANDRIGHT);

    SEVIEWSCHEME s(false, 24);
    // The integer holds red in its lowest byte: 0x030201 gives red 1, green 2, blue 3. The name
    // matches regardless of case.
    s.SETCOLORVALUE(QVariant(int(0x030201)), QStringLiteral("colorText"));
    EXPECT_EQ(s.GETCOLORVALUE(QStringLiteral("COLORTEXT")), QColor(1, 2, 3));
    s.SETCOLORVALUE(QVariant(QColor(9, 9, 9)), QStringLiteral("LEFTMARGIN"));
    EXPECT_EQ(s.LEFTMARGIN, 7u);
    EXPECT_FALSE(s.GETCOLORVALUE(QStringLiteral("LEFTMARGIN")).isValid());
    s.SETCOLORVALUE(QVariant(QStringLiteral("red")), QStringLiteral("COLORTEXT"));
    EXPECT_EQ(s.COLORTEXT, QColor(1, 2, 3));

    s.SETFONT(QFont(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(s.GETFONT(false).has_value());
    EXPECT_FALSE(s.GETFONT(true).has_value());
    // Comparing addresses shows that both calls return the same object.
    EXPECT_EQ(&SEGETDEFAULTSCHEME(), &SEGETDEFAULTSCHEME());
}
