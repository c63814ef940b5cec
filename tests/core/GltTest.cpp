/*
 * Checks that a text is picked from a list by the interface language's position, counted from
 * zero, that forced English overrides that language, and that a position without an entry gives an
 * empty text.
 */
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/Glt.h"

TEST(Glt, PicksLanguageOrForcedEnglishWithoutFallback)
{
    const QStringList caution{"Προσοχή !", "Caution !", "Dikkat !"};
    EXPECT_EQ(GLT(caution), "Προσοχή !");
    GNLANGUAGE = LANGUAGE_TURKISH;
    EXPECT_EQ(GLT(caution), "Dikkat !");
    GLFORCEENGLISH = true;
    EXPECT_EQ(GLT(caution), "Caution !") << "GLFORCEENGLISH wins over GNLANGUAGE";

    // Position 2 is one past the end of a two-text list, and the result is empty instead of the
    // Greek or English text.
    EXPECT_EQ(GETLANGTEXTEX(2, {"α", "a"}), "");
    EXPECT_EQ(GETLANGTEXTEX(5, caution), "");
    EXPECT_EQ(GETLANGTEXTEX(0, {}), "");
    EXPECT_EQ(GETLANGTEXTEX(1, {"α", "", "t"}), "") << "an empty translation stays empty";
}
