/*
 * Saves page images as a PDF or TIFF holding them all, or one chosen page as JPEG or BMP.
 * writePages makes a staging file in the target's folder, has the writer for the format fill it by
 * path, checks that it is not empty, sets its permissions and renames it onto the target. The
 * writers report failure by returning false and may leave a reason, which writePages passes on
 * after removing the staging file. Paper sizes and TIFF resolution come from each image's own dots
 * per metre.
 */
#include "platform/scanner/PageFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <cstdarg>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "platform/scanner/ScannerLibraries.h"

namespace scanner {
namespace {

// An inch is 0.0254 m, so 11811 dots per metre give 300 dpi. Less than 10 counts as no resolution
// stated; the default then also keeps writePdf from dividing by zero.
double dpiOf(const QImage& page) {
    const double dpi = page.dotsPerMeterX() * 0.0254;
    return dpi >= 10 ? dpi : double(kDefaultDpi);
}

bool writePdf(const QList<QImage>& pages, const QString& path, QString* error) {
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Tolvarin"));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Declared after the writer, so on an early return it is destroyed first, while its device
    // still exists.
    QPainter painter;
    for (int i = 0; i < pages.size(); ++i) {
        const QImage& page = pages.at(i);
        const double dpi = dpiOf(page);
        // 2480 x 3508 pixels at 300 dpi make 8.27 x 11.69 inches. ExactMatch keeps that size
        // instead of settling on a standard one nearby.
        const QPageSize size(QSizeF(page.width() / dpi, page.height() / dpi), QPageSize::Inch,
                             QString(), QPageSize::ExactMatch);
        writer.setPageSize(size);
        // The size must be set before the page begins: begin() opens the first page, newPage()
        // each later one.
        if (i == 0) {
            if (!painter.begin(&writer)) {
                *error = QStringLiteral("cannot write %1").arg(path);
                return false;
            }
        } else if (!writer.newPage()) {
            *error = QStringLiteral("cannot add page %1").arg(i + 1);
            return false;
        }
        // Read anew for each page, since the writer's width and height follow the page size just
        // set.
        const QRect target(QPoint(0, 0), QSize(writer.width(), writer.height()));
        painter.drawImage(target, page);
    }
    return painter.end();
}

bool writeSingle(const QImage& page, const QString& path, const char* format, QString* error) {
    QImageWriter writer(path, format);
    if (qstrcmp(format, "jpeg") == 0)
        writer.setQuality(90);
    QImage picture = page;
    // Gray pages stay at 8 bits; any other format becomes 24-bit RGB, which has no alpha.
    if (picture.format() != QImage::Format_Grayscale8 && picture.format() != QImage::Format_RGB888)
        picture = picture.convertToFormat(QImage::Format_RGB888);
    if (writer.write(picture))
        return true;
    *error = writer.errorString();
    return false;
}

// Called by libtiff with the QString given to writeTiff as user data. A later message replaces an
// earlier one, text past 511 bytes is cut, and returning 1 keeps libtiff from also calling its
// global handler.
int tiffError(TIFF*, void* user, const char* module, const char* format, va_list arguments) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    auto* error = static_cast<QString*>(user);
    *error = QString::fromLocal8Bit(module ? module : "") + QStringLiteral(": ") + QString::fromLocal8Bit(text);
    return 1;
}

bool writeTiff(const QList<QImage>& pages, const QString& path, QString* error) {
    TIFFOpenOptions* options = tiffapi::OpenOptionsAlloc();
    tiffapi::OpenOptionsSetErrorHandlerExtR(options, tiffError, error);
    TIFF* tiff = tiffapi::OpenExt(QFile::encodeName(path).constData(), "w", options);
    // The open handle has its own copy of the settings, so the options can go at once. The error
    // string must live until Close, which may still report through it.
    tiffapi::OpenOptionsFree(options);
    if (!tiff) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    bool ok = true;
    for (int i = 0; ok && i < pages.size(); ++i) {
        QImage page = pages.at(i);
        // A colour image whose pixels are all gray is also stored with one sample, a third of the
        // data.
        const bool gray = page.format() == QImage::Format_Grayscale8 || page.isGrayscale();
        page = page.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        const float dpi = float(dpiOf(pages.at(i)));
        tiffapi::SetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        tiffapi::SetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(page.width()));
        tiffapi::SetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(page.height()));
        tiffapi::SetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        tiffapi::SetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(gray ? 1 : 3));
        tiffapi::SetField(tiff, TIFFTAG_PHOTOMETRIC, gray ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
        tiffapi::SetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        tiffapi::SetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        // The default is worked out from the length of a scanline, so width, samples and bits must
        // be set before it.
        tiffapi::SetField(tiff, TIFFTAG_ROWSPERSTRIP, tiffapi::DefaultStripSize(tiff, 0));
        tiffapi::SetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        tiffapi::SetField(tiff, TIFFTAG_XRESOLUTION, dpi);
        tiffapi::SetField(tiff, TIFFTAG_YRESOLUTION, dpi);
        // Pages count from 0 here: the first of three is 0 of 3.
        tiffapi::SetField(tiff, TIFFTAG_PAGENUMBER, uint16_t(i), uint16_t(pages.size()));
        for (int y = 0; ok && y < page.height(); ++y)
            ok = tiffapi::WriteScanline(tiff, page.scanLine(y), uint32_t(y), 0) >= 0;
        // Ends this page and starts an empty directory, which is why every tag is set again for
        // the next one.
        ok = ok && tiffapi::WriteDirectory(tiff);
    }
    tiffapi::Close(tiff);
    if (!ok && error->isEmpty())
        *error = QStringLiteral("cannot write %1").arg(path);
    return ok;
}

} // namespace

QString extensionOf(FileFormat format) {
    switch (format) {
    case FileFormat::Pdf:
        return QStringLiteral("PDF");
    case FileFormat::Bmp:
        return QStringLiteral("BMP");
    case FileFormat::Jpg:
        return QStringLiteral("JPG");
    case FileFormat::Tiff:
        return QStringLiteral("TIFF");
    }
    return {};
}

bool holdsPages(FileFormat format) {
    return format == FileFormat::Pdf || format == FileFormat::Tiff;
}

// error may be null here, but the format writers use theirs unchecked, so they are given the local
// reason instead.
bool writePages(const QList<QImage>& pages, const QString& path, FileFormat format, int single,
                QString* error) {
    QString reason;
    if (pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("no page");
        return false;
    }
    // Written beside the target and renamed onto it when whole: a reader never
    // meets half a file, and a failed write leaves the target as it was.
    QTemporaryFile staging(QFileInfo(path).absolutePath() + QStringLiteral("/.scan-XXXXXX"));
    // The file is to live on under another name, so from here on every failure has to remove it by
    // hand.
    staging.setAutoRemove(false);
    if (!staging.open()) {
        if (error)
            *error = staging.errorString();
        return false;
    }
    const QString part = staging.fileName();
    // Closed but kept, because the writers open it again by its name.
    staging.close();
    bool ok = false;
    if (format == FileFormat::Pdf) {
        ok = writePdf(pages, part, &reason);
    } else if (format == FileFormat::Tiff) {
        ok = writeTiff(pages, part, &reason);
    } else {
        // An index out of range is clamped: with three pages, 7 picks the last and -1 the first.
        const QImage& page = pages.at(qBound(0, single, int(pages.size()) - 1));
        ok = writeSingle(page, part, format == FileFormat::Jpg ? "jpeg" : "bmp", &reason);
    }
    // A writer may report success and still leave nothing on disk; that must not replace a good
    // target.
    if (ok && QFileInfo(part).size() <= 0) {
        ok = false;
        reason = QStringLiteral("%1 is empty").arg(path);
    }
    if (ok) {
        // The file keeps the permissions of the one it replaces (the caller's
        // reservation), else those of a document of its folder.
        const QFileInfo target(path);
        QFile::setPermissions(part, target.exists() ? target.permissions()
                                                    : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // std::rename is used because it replaces an existing file in one step, which
        // QFile::rename refuses to do. Both names are in one folder, so the move does not cross
        // file systems.
        ok = std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0;
        if (!ok)
            reason = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!ok) {
        QFile::remove(part);
        if (error)
            *error = reason;
    }
    return ok;
}

} // namespace scanner
