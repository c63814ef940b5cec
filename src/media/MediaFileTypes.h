// The file types of the media viewer: which files it shows and accepts
// (pictures and videos), and which count as photos. Every test looks at the
// text after the file name's last dot, never at the rest of the path.
#pragma once

#include <QString>
#include <QStringList>

// The eleven types the viewer shows and accepts, in the order the refusal
// message lists them.
const QStringList& mediaFileTypes();
// "JPG, JPEG, BMP, ICO, GIF, PNG, TIF, WMV, AVI, ASF, MPG".
QString mediaFileTypesText();

// The viewer's type test: the upper-cased extension is one of the eleven.
bool ISEXTENSIONVALID(const QString& extension);
// The same for a path (its extension).
bool isMediaFile(const QString& path);

// A photo of the numbering: JPG, JPEG, BMP, ICO, GIF, PNG or TIF by extension.
bool isPhotoFile(const QString& path);

// The image test of the last-update stamp: the trimmed path is not empty and
// its extension is JPG, BMP, ICO, GIF, PNG or TIF ("JPEG" is not among them).
bool VELTOISIMAGEDOCUMENT(const QString& path);
