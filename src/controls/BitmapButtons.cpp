/*
 * Buttons that show pictures in place of captions. The first keeps its own pressed state, fed by
 * its mouse events, and paints one of two pixmaps by it; the others set an icon on an ordinary
 * push button. The edit's button turns a press and release of the left mouse button into an event
 * queued for its edit.
 */
#include "controls/BitmapButtons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include "controls/ControlPictures.h"
#include "controls/RightSle.h"
#include "core/ClassRegistry.h"

WMBITMAPBUTTON::WMBITMAPBUTTON(QWidget* owner) : QPushButton(owner) {}

void WMBITMAPBUTTON::setButtonState(bool pushed) {
    // When latching, LINSTATE marks the press that turned the button on, so that its own release
    // does not turn it off. First press: LDOWN and LINSTATE become true; first release: only
    // LINSTATE falls; second press: nothing changes; second release: LDOWN falls.
    if (LTWOSTATE) {
        if (pushed && !LDOWN) {
            LINSTATE = true;
            LDOWN = true;
        } else if (!pushed && LINSTATE) {
            LINSTATE = false;
        } else if (!pushed) {
            LDOWN = false;
        }
    } else {
        LDOWN = pushed;
    }
    update();
}

void WMBITMAPBUTTON::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        setButtonState(true);
    QPushButton::mousePressEvent(event);
}

void WMBITMAPBUTTON::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        setButtonState(false);
    QPushButton::mouseReleaseEvent(event);
}

void WMBITMAPBUTTON::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Unscaled from the top-left corner; a larger picture is cut.
    painter.drawPixmap(0, 0, LDOWN ? HBITMAPDOWN : HBITMAPUP);
}

WMNEWBITMAPBUTTON::WMNEWBITMAPBUTTON(QWidget* owner) : QPushButton(owner) {}

bool WMNEWBITMAPBUTTON::ASSIGNBITMAP(const QString& name) {
    if (name.isEmpty())
        return false;
    QIcon picture;
    if (LUSERESOURCE) {
        picture = controlPicture(name);
    } else {
        QString file = name;
        while (file.endsWith(u' '))
            file.chop(1);
        file += QStringLiteral(".bmp");
        const QPixmap pixmap = WMBITMAPFROMDISK(QStringLiteral(":/bitmaps/") + file);
        // The fallback looks up the name without its trailing blanks and without the added ".bmp".
        picture = pixmap.isNull() ? controlPicture(file.chopped(4)) : QIcon(pixmap);
    }
    setText(QString());
    setIcon(picture);
    return true;
}

bool WMNEWBITMAPBUTTON::ASSIGNBITMAP(const QPixmap& picture) {
    setText(QString());
    setIcon(QIcon(picture));
    return true;
}

bool WMNEWBITMAPBUTTON::ASSIGNICON(const QString& name) {
    const QIcon icon = controlPicture(name);
    // Tested before the caption is cleared, so a name without a picture leaves the button as it
    // was.
    if (icon.isNull())
        return false;
    setText(QString());
    setIcon(icon);
    return true;
}

QPixmap WMBITMAPFROMDISK(const QString& fileName) {
    if (!fileName.startsWith(u':') && !QFileInfo(fileName).isAbsolute())
        return {};
    return QPixmap(fileName);
}

SLEBUTTON::SLEBUTTON(QWidget* owner, RIGHTSLE* edit) : WMNEWBITMAPBUTTON(owner), OSLE(edit) {
    // A click must not take the keyboard focus away from the edit.
    setFocusPolicy(Qt::NoFocus);
}

void SLEBUTTON::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        LMOUSEDOWN = true;
    WMNEWBITMAPBUTTON::mousePressEvent(event);
}

void SLEBUTTON::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !LMOUSEDOWN) {
        WMNEWBITMAPBUTTON::mouseReleaseEvent(event);
        return;
    }
    LMOUSEDOWN = false;
    // The base class is not told of this release, so the pressed look has to be undone here.
    setDown(false);
    // The release completes no click of its own: it asks the edit, afterwards.
    OSLE->LSENDFROMBUTTON = true;
    QEvent* message = nullptr;
    if (NMESSAGE == 515)
        message =
            new QMouseEvent(QEvent::MouseButtonDblClick, QPointF(), OSLE->mapToGlobal(QPointF()),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    else
        message = new QEvent(QEvent::Type(QEvent::User + int(NMESSAGE)));
    // The event queue owns the message from here on and deletes it after delivery, so it must be
    // on the heap.
    QCoreApplication::postEvent(OSLE, message);
}
