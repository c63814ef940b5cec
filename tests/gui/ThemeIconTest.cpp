// Theme icons looked up when first used: the same pictures as the theme's own.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "gui/ThemeIcon.h"

namespace {

// Draws through QIcon::paint() onto a cleared canvas, so that two icons are compared as a widget
// would show them and not only by their pixmaps.
QImage painted(const QIcon& icon, QIcon::Mode mode)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The 32 by 32 target leaves a margin of 4 pixels on each side of the 40 by 40 image, so a
    // picture drawn off its place also differs.
    icon.paint(&painter, QRect(4, 4, 32, 32), Qt::AlignCenter, mode);
    return image;
}

TEST(ThemeIcon, APictureIsTheThemesOwnAndAMissingOneIsNull)
{
    struct Case {
        const char* name;
        bool found;
    };
    for (const Case& c : {Case{"document-save", true}, Case{"edit-copy", true},
                          Case{"no-such-picture-in-any-theme", false}, Case{"", false}}) {
        SCOPED_TRACE(c.name);
        const QIcon icon = themeIcon(QLatin1String(c.name));
        EXPECT_EQ(icon.isNull(), !c.found);
        if (!c.found) {
            // A null icon gives no pixmap at all, and there is no theme icon to compare it with.
            EXPECT_TRUE(icon.pixmap(16, 16).isNull());
            continue;
        }
        // themeIcon() has set the theme up: the theme's own icon is the reference.
        const QIcon own = QIcon::fromTheme(QLatin1String(c.name));
        // Two null icons would agree in the comparisons below, so the reference has to exist
        // first.
        ASSERT_FALSE(own.isNull());
        EXPECT_EQ(icon.name(), own.name());
        EXPECT_EQ(icon.availableSizes(), own.availableSizes());
        EXPECT_EQ(icon.actualSize(QSize(24, 24)), own.actualSize(QSize(24, 24)));
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            EXPECT_EQ(icon.pixmap(QSize(22, 22), mode).toImage(), own.pixmap(QSize(22, 22), mode).toImage());
            EXPECT_EQ(painted(icon, mode), painted(own, mode));
        }
        // A copy shares the looked-up picture.
        const QIcon copy = icon;
        EXPECT_EQ(copy.pixmap(16, 16).toImage(), own.pixmap(16, 16).toImage());
    }
}

TEST(ThemeIcon, AnIconTheInstalledThemesLackIsTheProgramsOwn)
{
    const QIcon pdf = themeIcon(QStringLiteral("application-pdf"));
    ASSERT_FALSE(pdf.isNull());
    const QImage image = pdf.pixmap(QSize(48, 48)).toImage();
    ASSERT_FALSE(image.isNull());
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0;
    // The loop counts pixels that are not fully transparent; 48 * 48 / 4 is 576, so more than a
    // quarter of the square must be covered.
    EXPECT_GT(drawn, 48 * 48 / 4) << "a picture, not an empty square";
}

} // namespace
