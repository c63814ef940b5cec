// The coloured button's scaled picture and the multi-day control's defaults.
#include <QTest>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "gui/ProgramIcons.h"
#include "menus/controls/ColoredButton.h"
#include "menus/controls/MultiDayView.h"

TEST(ColoredButton, PictureTakesTheButtonLessEightAcrossAndNineDown) {
    VELTOCOLOREDBUTTON button(QStringLiteral("Ok"));
    // The size must be set before IMAGE, which measures the button at the moment of the call: 100
    // - 8 = 92 across and 30 - 9 = 21 down.
    button.resize(100, 30);
    button.IMAGE(ICON_BUTTON_COLOR_RED_LIGHT());
    EXPECT_EQ(button.iconSize(), QSize(92, 21));
    EXPECT_EQ(button.OBUTTONICON_DIMENSION, QSize(92, 21));
    // A null picture leaves the last one; a later resize does not rescale.
    button.resize(200, 60);
    button.IMAGE(QIcon());
    EXPECT_EQ(button.iconSize(), QSize(92, 21));
    // The button is now 200 wide, yet the recorded width is still 100, so the call with a null
    // picture leaves the stored measurements alone too.
    EXPECT_EQ(button.NBUTTON_WIDTH, 100);

    VELTOCOLOREDBUTTONDOMERIKOCROSSCHECK cross;
    EXPECT_FALSE(cross.OBUTTONICON_DIMENSION.isEmpty());
}

TEST(MultiDayView, DefaultsByLanguageAndHiddenTimeBar) {
    struct Case {
        bool english;
        int language;
        QString firstDay;
    } cases[] = {
        {false, LANGUAGE_GREEK, QStringLiteral("Κυριακή")},
        {true, LANGUAGE_GREEK, QStringLiteral("Κυριακή")},
        {true, LANGUAGE_ENGLISH, QStringLiteral("Sunday")}, // keeps its own names
    };
    for (const Case& c : cases) {
        // Both globals are set before the control is built. The middle case shows that
        // GLFORCEENGLISH does not change the day names: they follow GNLANGUAGE.
        GLFORCEENGLISH = c.english;
        GNLANGUAGE = c.language;
        VELTOMDAYS days;
        ASSERT_TRUE(days.VELTOMDAYSINIT());
        days.VELTODEFAULTSETTINGS();
        EXPECT_EQ(days.PROPERTY(QStringLiteral("DAYNAMES")).toString().section(';', 0, 0),
                  c.firstDay);
        EXPECT_EQ(days.PROPERTY(QStringLiteral("TIMETEXTWIDTH")).toInt(), 100);
        EXPECT_EQ(days.PROPERTY(QStringLiteral("PRIMETIMECOLOR")).value<QColor>(),
                  QColor(244, 244, 244));
    }
    // These globals outlive the test, and the header check below needs Greek again for its day
    // name.
    GLFORCEENGLISH = false;
    GNLANGUAGE = LANGUAGE_GREEK;

    VELTOMDAYS days;
    days.VELTODEFAULTSETTINGS();
    days.setDays(QDate(2026, 12, 14), 2); // a Monday
    EXPECT_EQ(days.headerText(QDate(2026, 12, 14)), QStringLiteral("Δευτέρα 14/12"));
    days.resize(400, 300);
    const QImage before = days.grab().toImage();
    days.VELTOHIDETIMEBAR();
    EXPECT_EQ(days.PROPERTY(QStringLiteral("TIMETEXTWIDTH")).toInt(), 0);
    // The time bar is gone: the day area starts at the left edge.
    const QImage after = days.grab().toImage();
    // At x = 5 the first picture shows the 100 wide time column and the second the day area, at
    // half the height of 300.
    EXPECT_NE(before.pixelColor(5, 150), after.pixelColor(5, 150));
}
