#include "gui/OwnPictures.h"

#include <QImage>
#include <QImageReader>

QPixmap ownPngPicture(const QString& resource)
{
    QImageReader reader(resource, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addPixmap(ownPngPicture(QStringLiteral(":/icons/tolvarin-%1.png").arg(size)));
    return icon;
}
