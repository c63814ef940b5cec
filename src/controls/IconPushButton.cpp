/*
 * Draws a push button from its own pressed, focus and disabled flags, while QPushButton still does
 * the clicking. The event handlers set a flag, ask for a repaint and pass the event to the base
 * class. paintEvent then picks icon, caption place and colours from the flags. Until the first
 * paint, setting an icon requests nothing, since that paint will pick it up.
 */
#include "controls/IconPushButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include "controls/ControlPictures.h"
#include "core/ClassRegistry.h"

ICONPUSHBUTTON::ICONPUSHBUTTON(QWidget* owner, const QString& caption)
    : QPushButton(caption, owner) {}

// Counts requests, not paints: Qt may merge several update() calls into one paint event.
void ICONPUSHBUTTON::repaintButton() {
    ++m_repaints;
    update();
}

void ICONPUSHBUTTON::setICONUP(const QIcon& icon) {
    _OICONUP = icon;
    // One icon is enough for both looks. Once filled, the pressed icon stays as it is when a later
    // call changes the released one.
    if (_OICONDOWN.isNull())
        _OICONDOWN = icon;
    if (!_LFIRSTDRAW && !_LPRESSED && !_LDISABLED)
        repaintButton();
}

void ICONPUSHBUTTON::setICONDOWN(const QIcon& icon) {
    _OICONDOWN = icon;
    if (_OICONUP.isNull())
        _OICONUP = icon;
    if (!_LFIRSTDRAW && _LPRESSED && !_LDISABLED)
        repaintButton();
}

void ICONPUSHBUTTON::setICONDISABLED(const QIcon& icon) {
    _OICONDISABLED = icon;
    if (!_LFIRSTDRAW && _LDISABLED)
        repaintButton();
}

void ICONPUSHBUTTON::DISABLE() {
    setEnabled(false);
}

void ICONPUSHBUTTON::ENABLE() {
    setEnabled(true);
}

void ICONPUSHBUTTON::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    // The two are equal just when the flag is out of date, for example flag false and isEnabled()
    // false after disabling. Working from the event also covers a button disabled through its
    // parent.
    if (event->type() == QEvent::EnabledChange && _LDISABLED == isEnabled()) {
        _LDISABLED = !isEnabled();
        repaintButton();
    }
}

// A width of 100 gives 50 - 16 + 8 = 42; a width of 10 would give -3 and is held at 0.
int ICONPUSHBUTTON::MOVEICONTOCENTER() const {
    return qMax(0, (width() >> 1) - 16 + 8);
}

QRect ICONPUSHBUTTON::iconRect() const {
    if (_OICONUP.isNull())
        return {};
    const int side = height() - 4;
    return QRect(MOVEICONTOCENTER(), 2, side, side);
}

// At 100 by 24 with an icon, the released look without focus gives left 24, top 2, right 97,
// bottom 22. Focus alone gives 25, 3, 96, 21, and pressing an enabled button moves left and top
// one pixel further.
QRect ICONPUSHBUTTON::textRect() const {
    // Right and bottom exclusive, as the frame is measured.
    int left = 0, top = 0, right = width(), bottom = height();
    if (_LPRESSED || _LFOCUS) {
        left += 1;
        top += 1;
    }
    const int iconSide = _OICONUP.isNull() ? 0 : height() - 4;
    top += 2;
    bottom -= 3;
    right -= 4;
    left += iconSide + 4;
    if (_LPRESSED && !_LDISABLED) {
        top += 1;
        left += 1;
    }
    if (!_LPRESSED && !_LFOCUS) {
        bottom += 1;
        right += 1;
    }
    // This QRect constructor takes an inclusive corner, hence the - 1 on both exclusive edges.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void ICONPUSHBUTTON::paintEvent(QPaintEvent*) {
    _LFIRSTDRAW = false;
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= _LPRESSED ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    const QColor textColour = palette().color(QPalette::ButtonText);
    if ((_LFOCUS || _LPRESSED)) {
        painter.setPen(textColour);
        painter.drawLine(0, 0, width(), 0);
        painter.drawLine(0, 0, 0, height());
    }
    if (!_OICONUP.isNull()) {
        _NLEFT = MOVEICONTOCENTER();
        // Pressed wins over disabled, and a disabled button without its own icon shows the
        // released one.
        const QIcon& icon = _LPRESSED                                  ? _OICONDOWN
                            : (_LDISABLED && !_OICONDISABLED.isNull()) ? _OICONDISABLED
                                                                       : _OICONUP;
        icon.paint(&painter, iconRect());
    }
    const QRect box = textRect();
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (!_LDISABLED) {
        // Black counts as no colour set and gives way to the palette's button text.
        painter.setPen(_NBUTTONCOLOR.isValid() && _NBUTTONCOLOR != Qt::black ? _NBUTTONCOLOR
                                                                             : textColour);
        painter.drawText(box, flags, text());
    } else {
        // The light copy, one pixel off, must come first so that the dark text lies over it and
        // looks engraved.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(box.translated(1, 1), flags, text());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawText(box, flags, text());
    }
    if (_LFOCUS) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = box;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void ICONPUSHBUTTON::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        _LPRESSED = true;
        repaintButton();
    }
    QPushButton::keyPressEvent(event);
}

void ICONPUSHBUTTON::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        _LPRESSED = false;
        repaintButton();
    }
    QPushButton::keyReleaseEvent(event);
}

void ICONPUSHBUTTON::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        _LPRESSED = true;
        repaintButton();
    }
    QPushButton::mousePressEvent(event);
}

void ICONPUSHBUTTON::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The base class emits clicked() from its release handling, so the flag is cleared before
        // that: a slot that opens a dialog then leaves no pressed look behind. Nothing touches the
        // button after the base call, which matters if a slot deletes it.
        _LPRESSED = false;
        repaintButton();
    }
    QPushButton::mouseReleaseEvent(event);
}

void ICONPUSHBUTTON::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    _LFOCUS = true;
    repaintButton();
}

void ICONPUSHBUTTON::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    _LFOCUS = false;
    repaintButton();
}

VELTOMLEPUSHBUTTON::VELTOMLEPUSHBUTTON(QWidget* owner, const QString& caption)
    : ICONPUSHBUTTON(owner, caption) {
    // With the same picture for both looks, a press shows in the frame and the caption's shift.
    setICONUP(controlPicture(QStringLiteral("CLIPICO")));
    setICONDOWN(controlPicture(QStringLiteral("CLIPICO")));
}

TOLVARIN_REGISTER_CLASS(ICONPUSHBUTTON, QPushButton, QWidget)
TOLVARIN_REGISTER_CLASS(VELTOMLEPUSHBUTTON, ICONPUSHBUTTON, QWidget)
