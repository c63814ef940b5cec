// The standard pictures come from the icon theme, by picture number.
#include <QPixmap>
#include <gtest/gtest.h>

#include "menus/menu/ToolbarImages.h"

TEST(ToolbarImages, StripsByFlagsAndPicturesOfTheMainToolbar) {
    EXPECT_EQ(SETBIMGLIST().resourceName(), QStringLiteral("VELTO16"));
    EXPECT_EQ(SETBIMGLIST(true, true).resourceName(), QStringLiteral("VELTO24D"));
    EXPECT_EQ(SETBIMGLIST(false, true).imageSize(), QSize(24, 24));
    EXPECT_EQ(SETBIMGLIST().count(), 127);
    // Appointments and patients, in both sizes, normal and disabled.
    for (bool large : {false, true})
        for (bool disabled : {false, true})
            for (int number : {2, 9}) {
                const SETBIMGLIST strip(disabled, large);
                const QPixmap picture = strip.pixmap(number);
                ASSERT_FALSE(picture.isNull()) << number << large << disabled;
                EXPECT_LE(picture.width(), strip.imageSize().width());
            }
    EXPECT_TRUE(SETBIMGLIST().icon(0).isNull());
    EXPECT_TRUE(SETBIMGLIST().icon(128).isNull());
}
