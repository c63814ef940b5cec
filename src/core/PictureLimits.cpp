/*
 * Raises Qt's image allocation limit once, through a static's thread-safe initialisation.
 */
#include "core/PictureLimits.h"

#include <QImageReader>

void allowScannedPictures()
{
    static const bool set = [] {
        QImageReader::setAllocationLimit(kMaxPictureMegabytes);
        return true;
    }();
    Q_UNUSED(set);
}
