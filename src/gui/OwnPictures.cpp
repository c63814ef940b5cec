#include "gui/OwnPictures.h"

#include <QBuffer>
#include <QByteArray>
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

void loadImageFormatPlugins()
{
    // A PNG signature and no more: no plugin claims it, so each one is loaded
    // and asked in turn before Qt's own reader takes it.
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader(&buffer).canRead();
}

// Qt's plugin loader may be used from any thread; it hands each plugin it
// makes to the application's thread.
ImageFormatPluginLoad::ImageFormatPluginLoad() : m_thread([] { loadImageFormatPlugins(); }) {}

ImageFormatPluginLoad::~ImageFormatPluginLoad()
{
    if (m_thread.joinable())
        m_thread.join();
}
