// Qt's reader of a file named *.png first asks every installed image format
// plugin whether it reads "png", before its own PNG reader takes the file:
// the first theme picture or style icon the program shows would so load the
// GIF, JPEG, TIFF, WebP, MNG ... plugins with their libraries, and keep them
// for the whole run. This plugin, built into the program, claims "png", so
// Qt asks it alone; it reads with Qt's own PNG reader, as before. Pictures of
// other formats, and those whose format must be found from their bytes, still
// load the plugins, when first read.
#define QT_STATICPLUGIN // the plugin is registered by the program itself (below)

#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QVariant>
#include <QtPlugin>

#include <memory>

namespace {

// Set while a reader of this plugin chooses its handler: it is to take Qt's
// own, not this plugin again.
thread_local bool g_choosingQtsReader = false;

// Qt's own PNG reader on the device, told its format (so it asks no plugin).
class PngReading : public QImageIOHandler {
public:
    bool canRead() const override
    {
        if (!device() || device()->peek(8) != QByteArray("\x89PNG\r\n\x1a\n", 8))
            return false;
        setFormat("png");
        return true;
    }
    bool read(QImage* image) override
    {
        QImage read = reader().read();
        if (read.isNull())
            return false;
        *image = std::move(read);
        return true;
    }
    bool supportsOption(ImageOption option) const override
    {
        return option == Size || option == ImageFormat;
    }
    QVariant option(ImageOption option) const override
    {
        switch (option) {
        case Size:
            return reader().size();
        case ImageFormat:
            return int(reader().imageFormat());
        default:
            return {};
        }
    }

private:
    QImageReader& reader() const
    {
        if (!m_reader) {
            m_reader = std::make_unique<QImageReader>(device(), QByteArrayLiteral("png"));
            m_reader->setAutoDetectImageFormat(false);
            // The reader picks its handler at its first question.
            g_choosingQtsReader = true;
            m_reader->canRead();
            g_choosingQtsReader = false;
        }
        return *m_reader;
    }
    mutable std::unique_ptr<QImageReader> m_reader;
};

} // namespace

class PngFormatPlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "PngFormatPlugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override
    {
        // Reading only: Qt writes PNG with its own writer as it always has.
        if (g_choosingQtsReader || format != "png" || (device && !device->isReadable()))
            return {};
        return CanRead;
    }
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override
    {
        auto* handler = new PngReading;
        handler->setDevice(device);
        handler->setFormat(format);
        return handler;
    }
};

#include "PngFormatPlugin.moc"

Q_IMPORT_PLUGIN(PngFormatPlugin)
