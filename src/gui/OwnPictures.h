// The program's own pictures, read as what they are. Qt reads a picture whose
// format it is not told by asking every image format plugin installed whether
// it can (GIF, JPEG, TIFF, WebP, MNG and the rest, each loaded with its
// libraries); the program's resources are PNG files, which Qt reads itself.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The PNG picture `resource` (":/..."); a null pixmap when it cannot be read.
QPixmap ownPngPicture(const QString& resource);

// The program's icon at each size it comes in; no icon theme is read.
QIcon programIcon();
