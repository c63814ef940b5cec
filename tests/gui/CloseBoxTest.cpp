// The close box switch of a window: off while a long job runs, on afterwards.
#include <QDialog>
#include <gtest/gtest.h>

#include "gui/CloseBox.h"

namespace {

TEST(CloseBox, SwitchesTheFrameCloseButtonWithoutCounting)
{
    EXPECT_TRUE(ENABLECLOSEBOX(nullptr, false));
    QDialog notShown;
    EXPECT_TRUE(ENABLECLOSEBOX(&notShown, false)); // not on screen yet: left alone
    EXPECT_TRUE(closeBoxEnabled(&notShown));

    QDialog dialog;
    dialog.show();
    EXPECT_TRUE(ENABLECLOSEBOX(&dialog, false));
    EXPECT_TRUE(ENABLECLOSEBOX(&dialog, false));
    EXPECT_FALSE(closeBoxEnabled(&dialog));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(ENABLECLOSEBOX(&dialog, true));
    EXPECT_TRUE(closeBoxEnabled(&dialog));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    ENABLECLOSEBOX(&dialog, true);
    EXPECT_TRUE(closeBoxEnabled(&dialog));
    // the program may still close its own window
    ENABLECLOSEBOX(&dialog, false);
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
