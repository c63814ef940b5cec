/*
 * Gives push buttons their pictures. IMAGE measures the button, stretches the icon to fit and
 * keeps the sizes in public fields, so the button should have its final size before the call.
 * VELTODOMERIKOCROSSCHECKBUTTON derives from QPushButton directly and sets its icon unscaled.
 */
#include "menus/controls/ColoredButton.h"

#include "gui/ProgramIcons.h"

VELTOCOLOREDBUTTON::VELTOCOLOREDBUTTON(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void VELTOCOLOREDBUTTON::IMAGE(const QIcon& icon) {
    if (icon.isNull())
        return;
    OBUTTON_SIZE = size();
    NBUTTON_WIDTH = OBUTTON_SIZE.width();
    NBUTTON_HEIGHT = OBUTTON_SIZE.height();
    // The margins leave room for the button's frame: a 140x23 button gets a 132x14 picture.
    NBUTTONICON_WIDTH = NBUTTON_WIDTH - 8;
    NBUTTONICON_HEIGHT = NBUTTON_HEIGHT - 9;
    OBUTTONICON_DIMENSION = QSize(NBUTTONICON_WIDTH, NBUTTONICON_HEIGHT);
    // The picture is stretched to the size, not fitted inside it.
    OBUTTONICON =
        QIcon(icon.pixmap(OBUTTONICON_DIMENSION)
                  .scaled(OBUTTONICON_DIMENSION, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // setIconSize must follow the picture's size, or Qt would draw it at the style's default icon
    // size.
    setIcon(OBUTTONICON);
    setIconSize(OBUTTONICON_DIMENSION);
}

VELTODOMERIKOCROSSCHECKBUTTON::VELTODOMERIKOCROSSCHECKBUTTON(const QString& caption,
                                                             QWidget* parent)
    : QPushButton(caption, parent) {
    setIcon(ICON_BUTTON_SEARCH_NOW_23X140_256());
}

VELTOCOLOREDBUTTONDOMERIKOCROSSCHECK::VELTOCOLOREDBUTTONDOMERIKOCROSSCHECK(const QString& caption,
                                                                           QWidget* parent)
    : VELTOCOLOREDBUTTON(caption, parent) {
    IMAGE(ICON_BUTTON_COLOR_RED_LIGHT());
}
