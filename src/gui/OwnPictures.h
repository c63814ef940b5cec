// The program's own pictures, read as what they are. Qt reads a picture whose
// format it is not told by asking every image format plugin installed whether
// it can (GIF, JPEG, TIFF, WebP, MNG and the rest, each loaded with its
// libraries); the program's resources are PNG files, which Qt reads itself.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <thread>

// The PNG picture `resource` (":/..."); a null pixmap when it cannot be read.
QPixmap ownPngPicture(const QString& resource);

// The program's icon at each size it comes in; no icon theme is read.
QIcon programIcon();

// Loads the image format plugins now, as the first picture of an unknown
// format would: the start-up does it while a window waits for the user, not
// when the main window paints the desktop theme's toolbar pictures.
void loadImageFormatPlugins();

// The same on a thread of its own for the object's life, so the thread that
// made it (painting a window meanwhile) does not wait for the plugins'
// libraries to load. The destructor waits for the thread.
class ImageFormatPluginLoad {
public:
    ImageFormatPluginLoad();
    ~ImageFormatPluginLoad();
    ImageFormatPluginLoad(const ImageFormatPluginLoad&) = delete;
    ImageFormatPluginLoad& operator=(const ImageFormatPluginLoad&) = delete;

private:
    std::thread m_thread;
};
