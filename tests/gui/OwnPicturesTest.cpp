// The program's own pictures are read without the image format plugins: each
// one loaded brings its libraries (TIFF, WebP, MNG, JPEG ...) into the
// process at start-up and keeps them there.
#include <QFile>
#include <cstdlib>
#include <functional>
#include <string>
#include <QIcon>
#include <gtest/gtest.h>

#include "gui/OwnPictures.h"

namespace {

bool imageFormatPluginsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// In a process of its own: what other tests read before does not count.
void inFreshProcess(const std::function<bool()>& check)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(check() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(OwnPictures, TheProgramIconIsReadWithoutTheImagePluginsWhichTheWarmUpLoads)
{
    inFreshProcess([] {
        if (imageFormatPluginsLoaded())
            return false;
        const QIcon icon = programIcon();
        const QList<QSize> sizes = icon.availableSizes();
        const bool read = sizes == QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}) &&
                          icon.pixmap(QSize(32, 32)).toImage().pixelColor(16, 16).alpha() > 0;
        if (!read || imageFormatPluginsLoaded())
            return false;
        // The same process sees the plugins once something loads them.
        loadImageFormatPlugins();
        return imageFormatPluginsLoaded();
    });
    EXPECT_TRUE(ownPngPicture(QStringLiteral(":/no/such/picture.png")).isNull());
}

} // namespace
