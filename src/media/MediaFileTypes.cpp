/*
 * Sorts files into kinds by comparing their extension with fixed upper-case lists. The path tests
 * share extensionIn(), while ISEXTENSIONVALID() does its own trimming and upper-casing on a bare
 * extension.
 */
#include "media/MediaFileTypes.h"

#include "core/FileFunctions.h"

namespace {

// Only the path's side is upper-cased, so list entries must be in upper case: "scan.png " is
// looked up as PNG. A path without an extension fails at once.
bool extensionIn(const QString& path, const QStringList& types) {
    const QString extension = VELTOGETFILEEXTENSION(path.trimmed()).toUpper();
    return !extension.isEmpty() && types.contains(extension);
}

} // namespace

const QStringList& mediaFileTypes() {
    static const QStringList types{QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("BMP"),
                                   QStringLiteral("ICO"), QStringLiteral("GIF"),  QStringLiteral("PNG"),
                                   QStringLiteral("TIF"), QStringLiteral("WMV"),  QStringLiteral("AVI"),
                                   QStringLiteral("ASF"), QStringLiteral("MPG")};
    return types;
}

QString mediaFileTypesText() {
    return mediaFileTypes().join(QStringLiteral(", "));
}

// Expects the extension without its dot; ".jpg" is refused because the list holds "JPG".
bool ISEXTENSIONVALID(const QString& extension) {
    return mediaFileTypes().contains(extension.trimmed().toUpper());
}

bool isMediaFile(const QString& path) {
    return extensionIn(path, mediaFileTypes());
}

bool isPhotoFile(const QString& path) {
    static const QStringList photos{QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("BMP"),
                                    QStringLiteral("ICO"), QStringLiteral("GIF"),  QStringLiteral("PNG"),
                                    QStringLiteral("TIF")};
    return extensionIn(path, photos);
}

// Kept apart from isPhotoFile(): "a.jpeg" can be numbered as a photo but does not move the
// last-update stamp.
bool VELTOISIMAGEDOCUMENT(const QString& path) {
    static const QStringList images{QStringLiteral("JPG"), QStringLiteral("BMP"), QStringLiteral("ICO"),
                                    QStringLiteral("GIF"), QStringLiteral("PNG"), QStringLiteral("TIF")};
    return extensionIn(path, images);
}
