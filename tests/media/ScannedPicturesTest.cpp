// Scanned pages as the practice's scanner makes them: a TIFF of an A4 page at
// 600 dpi in colour is shown by every reader of pictures (the viewer's view,
// the annotation editor, the clips' thumbnails), and a picture that would
// pass the bound on decoded pictures is left out, not read.
#include <QFile>
#include <QIcon>
#include <QStandardItemModel>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "media/AnnotationView.h"
#include "media/MultimediaBrowser.h"
#include "scanning/VeltoImaging.h"

namespace {

constexpr int kA4Width = 4960; // 210 mm at 600 dpi
constexpr int kA4Height = 7016;
constexpr int kGrey = 0xA0;

// A TIFF page of one grey in RGB, 8 bits a sample, 600 dpi, a strip a row
// packed with PackBits, as a scanner writes it: a few MB on disk for any size.
QByteArray greyTiff(int width, int height) {
    QByteArray row;
    for (int left = width * 3; left > 0; left -= 128) {
        const int run = qMin(left, 128);
        row += char(1 - run); // a byte repeated `run` times
        row += char(kGrey);
    }
    struct Tag {
        quint16 id, type;
        quint32 count, value;
    };
    const quint32 entries = 13;
    const quint32 ifd = 8;
    const quint32 bits = ifd + 2 + entries * 12 + 4;
    const quint32 resolution = bits + 6;
    const quint32 offsets = resolution + 16;
    const quint32 counts = offsets + 4 * quint32(height);
    const quint32 data = counts + 4 * quint32(height);
    const Tag tags[entries] = {
        {256, 4, 1, quint32(width)}, {257, 4, 1, quint32(height)}, {258, 3, 3, bits},
        {259, 3, 1, 32773},          {262, 3, 1, 2},               {273, 4, quint32(height), offsets},
        {277, 3, 1, 3},              {278, 4, 1, 1},               {279, 4, quint32(height), counts},
        {282, 5, 1, resolution},     {283, 5, 1, resolution + 8},  {284, 3, 1, 1},
        {296, 3, 1, 2},
    };
    QByteArray file("II*\0", 4);
    const auto add = [&file](auto value) {
        char bytes[sizeof value];
        qToLittleEndian(value, bytes);
        file.append(bytes, sizeof value);
    };
    add(ifd);
    add(quint16(entries));
    for (const Tag& tag : tags) {
        add(tag.id);
        add(tag.type);
        add(tag.count);
        if (tag.type == 3 && tag.count == 1) {
            add(quint16(tag.value));
            add(quint16(0));
        } else {
            add(tag.value);
        }
    }
    add(quint32(0));
    for (int i = 0; i < 3; ++i)
        add(quint16(8));
    for (int i = 0; i < 2; ++i) {
        add(quint32(600));
        add(quint32(1));
    }
    for (int y = 0; y < height; ++y)
        add(quint32(data + quint32(y) * quint32(row.size())));
    for (int y = 0; y < height; ++y)
        add(quint32(row.size()));
    return file + row.repeated(height);
}

// A BMP header that states a picture of `width` x `height` at 24 bits and
// holds none of it.
QByteArray bmpHeaderOnly(int width, int height) {
    QByteArray file("BM");
    const auto add = [&file](auto value) {
        char bytes[sizeof value];
        qToLittleEndian(value, bytes);
        file.append(bytes, sizeof value);
    };
    add(quint32(54 + quint32(width) * 3 * quint32(height)));
    add(quint32(0));
    add(quint32(54));
    add(quint32(40));
    add(qint32(width));
    add(qint32(height));
    add(quint16(1));
    add(quint16(24));
    add(quint32(0));
    add(quint32(0));
    add(quint32(23622));
    add(quint32(23622));
    add(quint32(0));
    add(quint32(0));
    return file;
}

QString write(const QString& name, const QByteArray& bytes) {
    const QString path = testenv::root() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// What each reader shows of a file: the picture's size, or an invalid size
// for none (the thumbnail: its pixmap when it is the picture's grey).
struct Reader {
    const char* name;
    std::function<QSize(const QString&)> shown;
};

const Reader kReaders[] = {
    {"viewer",
     [](const QString& path) {
         VELTOIMAGING view;
         view.resize(300, 400);
         view.setFileName(path);
         return view.hasPicture() ? view.picture().size() : QSize();
     }},
    {"annotation editor",
     [](const QString& path) {
         VELTONOTATE editor;
         editor.setFileName(path);
         const QImage picture = editor.picture();
         return picture.isNull() ? QSize() : picture.size();
     }},
    {"thumbnail",
     [](const QString& path) {
         VELTOMULTIMEDIABROWSER clips;
         clips.ADDCLIP(path, QStringLiteral("Σάρωση"));
         const auto* model = qobject_cast<QStandardItemModel*>(clips.model());
         const QIcon icon = model->item(0)->icon();
         const QImage thumbnail = icon.pixmap(icon.availableSizes().value(0)).toImage();
         const bool picture = !thumbnail.isNull() &&
                              thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2) ==
                                  QColor(kGrey, kGrey, kGrey);
         return picture ? QSize(kA4Width, kA4Height) : QSize();
     }},
};

TEST(ScannedPictures, AnA4ColourPageAt600DpiIsShownByEveryReader) {
    const QString scan = write(QStringLiteral("scan.tif"), greyTiff(kA4Width, kA4Height));
    for (const Reader& reader : kReaders)
        EXPECT_EQ(reader.shown(scan), QSize(kA4Width, kA4Height)) << reader.name;
}

TEST(ScannedPictures, APicturePastTheBoundIsLeftOut) {
    // 12,000 x 12,000 at 4 bytes a pixel once decoded: 549 MB.
    const QString huge = write(QStringLiteral("huge.bmp"), bmpHeaderOnly(12000, 12000));
    for (const Reader& reader : kReaders)
        EXPECT_FALSE(reader.shown(huge).isValid()) << reader.name;
}

} // namespace
