/*
 * Holds the full-size picture beside the scaled copy the label shows, so a resize scales again
 * from the original and loses no sharpness. Both ways of setting a picture end in showScaled,
 * which also runs on a resize and empties the label for a null picture.
 */
#include "scanning/VeltoImaging.h"

#include <QPixmap>

#include "core/ClassRegistry.h"
#include "core/PictureLimits.h"

TOLVARIN_REGISTER_CLASS(VELTOIMAGING, QLabel, QWidget)

VELTOIMAGING::VELTOIMAGING(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    // A label's minimum size hint follows its pixmap; without this explicit minimum a layout could
    // not shrink the view again.
    setMinimumSize(1, 1);
}

bool VELTOIMAGING::VELTOIMAGEINIT() {
    INITAUTOOBJECT();
    setFileName(QString());
    return true;
}

void VELTOIMAGING::INITAUTOOBJECT() {
    VELTODEFAULTSETTINGS();
}

void VELTOIMAGING::VELTODEFAULTSETTINGS() {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(colours);
}

void VELTOIMAGING::setPicture(const QImage& picture) {
    // A picture handed over directly belongs to no file, so an earlier name must not stay.
    m_fileName.clear();
    m_picture = picture;
    showScaled();
}

void VELTOIMAGING::setFileName(const QString& name) {
    m_fileName = name;
    allowScannedPictures();
    m_picture = name.isEmpty() ? QImage() : QImage(name);
    showScaled();
}

void VELTOIMAGING::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showScaled();
}

void VELTOIMAGING::mouseDoubleClickEvent(QMouseEvent*) {
    Q_EMIT doubleClicked();
}

void VELTOIMAGING::showScaled() {
    if (m_picture.isNull()) {
        clear();
        return;
    }
    // Scaled before it becomes a pixmap: a scanned page is a hundred MB and more.
    setPixmap(QPixmap::fromImage(
        m_picture.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
