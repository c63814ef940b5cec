// The program's own pictures are read without the image format plugins: each
// one loaded brings its libraries (TIFF, WebP, MNG, JPEG ...) into the
// process at start-up and keeps them there.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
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

// Loaded on a thread of their own while a window waits, the plugins are
// there when the load is let go, and serve the application's thread.
TEST(OwnPictures, ThePluginsLoadedOnAThreadOfTheirOwnServeTheApplicationsThread)
{
    inFreshProcess([] {
        if (imageFormatPluginsLoaded())
            return false;
        {
            const ImageFormatPluginLoad load;
        }
        if (!imageFormatPluginsLoaded())
            return false;
        if (!QImageReader::supportedImageFormats().contains("jpeg"))
            return true; // no JPEG plugin installed: nothing more to read
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        if (!picture.save(&out, "JPEG"))
            return false;
        const QImage back = QImage::fromData(bytes, "JPEG");
        return back.size() == QSize(8, 8) && back.pixelColor(4, 4).red() > 200;
    });
}

} // namespace
