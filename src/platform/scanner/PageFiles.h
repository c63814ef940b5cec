// Scanned pages written into one file, each format in its own form: PDF
// (every page, sized by its resolution), multi-page TIFF (every page, one
// directory a page), JPEG and BMP (one page).
#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace scanner {

enum class FileFormat { Pdf, Bmp, Jpg, Tiff };

// The extension of the format in capitals: "PDF", "BMP", "JPG", "TIFF".
QString extensionOf(FileFormat format);
// True for the formats that hold more than one page.
bool holdsPages(FileFormat format);

// Writes the pages into `path`, written beside it and renamed onto it when
// whole. A single-page format takes the page given by `single` (0-based).
// False with the reason in `error` when nothing complete was written; `path`
// is then as it was.
bool writePages(const QList<QImage>& pages, const QString& path, FileFormat format, int single = 0,
                QString* error = nullptr);

// Dots per inch a page without its own resolution is taken to have.
inline constexpr int kDefaultDpi = 200;

} // namespace scanner
