// Pictures read without the image format plugins: each one loaded brings its
// libraries (TIFF, WebP, MNG, JPEG ...) into the process and keeps them there.
// The program's own pictures are read as the PNG files they are, and so are
// the *.png files Qt reads itself (the theme's pictures, the style's icons);
// a picture of another format loads its plugin when it is first read.
#include <QBuffer>
#include <QCommonStyle>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QImageWriter>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <string>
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

// A 3x2 PNG with an alpha channel: red, half-transparent green, blue; then
// transparent white, a dark colour and an orange.
const QByteArray kSmallPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00\x02\x08\x06\x00"
    "\x00\x00\x9d\x74\x66\x1a\x00\x00\x00\x1d\x49\x44\x41\x54\x78\xda\x63\xf8\xcf\xc0\xf0\x1f\x08\x1b\x80\x14\x90"
    "\x06\x62\x2e\x11\xb9\xff\x27\x52\x8c\xfe\x03\x00\x95\xd3\x0c\x11\xaf\x3c\xde\x99\x00\x00\x00\x00\x49\x45\x4e"
    "\x44\xae\x42\x60\x82",
    86);

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool isTheSmallPng(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    return argb.size() == QSize(3, 2) && argb.pixel(0, 0) == qRgba(255, 0, 0, 255)
           && argb.pixel(1, 0) == qRgba(0, 255, 0, 128) && argb.pixel(2, 0) == qRgba(0, 0, 255, 255)
           && qAlpha(argb.pixel(0, 1)) == 0 && argb.pixel(1, 1) == qRgba(10, 20, 30, 255)
           && argb.pixel(2, 1) == qRgba(200, 100, 50, 255);
}

TEST(OwnPictures, TheProgramIconIsReadWithoutTheImagePlugins)
{
    inFreshProcess([] {
        if (imageFormatPluginsLoaded())
            return false;
        const QIcon icon = programIcon();
        const QList<QSize> sizes = icon.availableSizes();
        const bool read = sizes == QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}) &&
                          icon.pixmap(QSize(32, 32)).toImage().pixelColor(16, 16).alpha() > 0;
        return read && !imageFormatPluginsLoaded();
    });
    EXPECT_TRUE(ownPngPicture(QStringLiteral(":/no/such/picture.png")).isNull());
}

TEST(OwnPictures, PngFilesQtReadsItselfLeaveThePluginsAndOtherFormatsLoadThemWhenFirstRead)
{
    inFreshProcess([] {
        QTemporaryDir folder;
        const QString png = folder.filePath(QStringLiteral("picture.png"));
        if (!folder.isValid() || !writeFile(png, kSmallPng))
            return false;
        // As the theme's pictures are read (QPixmap::load), as an icon file
        // is added (its format and size asked first), and the style's icons.
        QPixmap pixmap;
        QImageReader reader(png);
        QIcon icon;
        icon.addFile(png);
        const bool pngRead = pixmap.load(png) && isTheSmallPng(pixmap.toImage()) && reader.format() == "png"
                             && reader.size() == QSize(3, 2) && isTheSmallPng(reader.read())
                             && icon.availableSizes() == QList<QSize>{QSize(3, 2)}
                             && !QCommonStyle().standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).isNull();
        if (!pngRead || imageFormatPluginsLoaded())
            return false;
        // A JPEG picture, read when first needed, loads its plugin then.
        const QString jpeg = folder.filePath(QStringLiteral("picture.jpg"));
        QImage photo(QSize(40, 30), QImage::Format_RGB32);
        photo.fill(QColor(30, 120, 200));
        if (!QImageWriter(jpeg).write(photo))
            return false;
        const QImage read(jpeg);
        // A JPEG photo named *.png is read for what its bytes are.
        const QString misnamed = folder.filePath(QStringLiteral("photo.png"));
        const QImage readMisnamed = QImageWriter(misnamed, "jpeg").write(photo) ? QImage(misnamed) : QImage();
        return imageFormatPluginsLoaded() && read.size() == QSize(40, 30)
               && qAbs(read.pixelColor(20, 15).blue() - 200) < 8 && readMisnamed.size() == QSize(40, 30);
    });
}

TEST(OwnPictures, APngWhoseFormatMustBeFoundFromItsBytesIsStillRead)
{
    // A PNG in a database column: no file name, no format.
    QByteArray bytes = kSmallPng;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    QImageReader reader(&buffer);
    EXPECT_TRUE(isTheSmallPng(reader.read())) << reader.errorString().toStdString();
    QImage told;
    EXPECT_TRUE(told.loadFromData(kSmallPng, "PNG"));
    EXPECT_TRUE(isTheSmallPng(told));
}

} // namespace
