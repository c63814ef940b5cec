/*
 * Measures and paints tool buttons as a proxy style and passes other controls to the base style.
 * sizeFromContents reserves the room that drawComplexControl later fills. Painting turns the
 * option's state into flags, gets its colours from toolbarButtonFrame and its positions from
 * toolbarButtonOffsets and dropDownArrowOrigin, then draws frame, picture, arrow and caption in
 * that order. Measuring and painting share the padding and the inside arrow's width, so a change
 * to either constant affects both.
 */
#include "menus/menu/ToolbarXpStyle.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionToolButton>

#include "gui/KeptText.h"
#include "menus/menu/ViewScheme.h"

namespace {

// The two colours of an embossed (disabled) caption.
const QColor kEmbossHighlight(255, 255, 255);
const QColor kEmbossShadow(128, 128, 128);
// Padding around picture and caption, as the band's buttons had it.
constexpr int kPadding = 3;

// Leaves the painter's pen black, so whatever is drawn afterwards must set its own. The arrow has
// no disabled form.
void drawArrow(QPainter* p, QPoint o) {
    p->setPen(Qt::black);
    p->drawLine(o.x(), o.y(), o.x() + 4, o.y());
    p->drawLine(o.x() + 1, o.y() + 1, o.x() + 3, o.y() + 1);
    p->drawPoint(o.x() + 2, o.y() + 2);
}

// MenuButtonPopup is tested first because a button with a separate arrow part usually carries
// HasMenu as well and would otherwise count as Inside.
DropDownArrow arrowKind(const QStyleOptionToolButton& o) {
    if (o.features & QStyleOptionToolButton::MenuButtonPopup)
        return DropDownArrow::Separate;
    if (o.features & QStyleOptionToolButton::HasMenu)
        return DropDownArrow::Inside;
    return DropDownArrow::None;
}

} // namespace

ToolbarButtonOffsets toolbarButtonOffsets(int h, int imageHeight, int textHeight,
                                          bool textBesidePicture) {
    // >> 1 halves towards minus infinity, as the arithmetic shift does.
    if (textBesidePicture)
        return {(h - imageHeight) >> 1, (h - textHeight) >> 1};
    // The 3 spare pixels are one between picture and caption and one at each edge. With a 16 px
    // picture and a 15 px caption, a height of 34 gives tops 1 and 18; at 33 the caption is
    // dropped and the picture centred at 8.
    if (h < imageHeight + textHeight + 3)
        return {(h - imageHeight) >> 1, -1};
    const int imageTop = (h - imageHeight - textHeight - 1) >> 1;
    return {imageTop, imageTop + imageHeight + 1};
}

QPoint dropDownArrowOrigin(const QRect& r, DropDownArrow kind, bool hasText, bool hasImage,
                           bool textBesidePicture, QSize imageSize) {
    // r.right() + 1 is the exclusive right edge the measures count from.
    const int right = r.right() + 1;
    const int midY = r.top() + (r.height() >> 1) - 1;
    // The 5 px arrow is centred in the 13 px part to the right of the narrowed rectangle: 4 px
    // free, 5 drawn, 4 free.
    if (kind == DropDownArrow::Separate)
        return {right + 4, midY};
    // Here the caller has already taken 8 px off the rectangle, so the arrow starts one pixel
    // inside the new edge and ends 4 px before the button's real one.
    if (kind == DropDownArrow::Inside && hasImage && !hasText)
        return {right - 1, midY};
    if (textBesidePicture)
        return {right - 9, midY};
    // Puts the arrow 4 px after a centred picture, level with the picture's half height counted
    // from the button's top. For left 0, right 40 and a 16 px picture, the picture spans 12 to 27
    // and the arrow starts at 16 + 12 + 4 = 32.
    const int w = hasImage ? imageSize.width() : 0;
    const int v = hasImage ? imageSize.height() : 0;
    return {w + ((r.left() + right - w) >> 1) + 4, r.top() + (v >> 1) - 1};
}

ToolbarButtonFrame toolbarButtonFrame(const SEVIEWSCHEME& s, bool menuBar, bool hot, bool pressed,
                                      bool checked, bool disabled) {
    if (disabled || !(hot || pressed || checked))
        return {};
    if (menuBar) {
        if (pressed || checked)
            return {true, s.COLORBARBUTTONFRAME, s.COLORBARBUTTONSELECT};
        return {true, s.COLORBUTTONFRAME, s.COLORBUTTONHOT};
    }
    // Outside a menu bar the select fill also needs the mouse over the button; one that is merely
    // checked gets the hot fill.
    if ((pressed || checked) && hot)
        return {true, s.COLORBUTTONFRAME, s.COLORBUTTONSELECT};
    return {true, s.COLORBUTTONFRAME, s.COLORBUTTONHOT};
}

SETOOLBARXP::SETOOLBARXP(SEVIEWSCHEME* scheme) : m_scheme(scheme) {}

SETOOLBARXP* SETOOLBARXP::shared() {
    static QPointer<SETOOLBARXP> style;
    // The application owns the style and deletes it; the QPointer then reads null, so a later call
    // builds a new style instead of returning a dangling pointer.
    if (!style) {
        style = new SETOOLBARXP();
        style->setParent(qApp);
    }
    return style;
}

// The given scheme is held by plain pointer and not owned, so it must outlive its use here or be
// replaced through SCHEME.
SEVIEWSCHEME& SETOOLBARXP::scheme() const {
    return m_scheme ? *m_scheme : SEGETDEFAULTSCHEME();
}

QSize SETOOLBARXP::sizeFromContents(ContentsType type, const QStyleOption* option,
                                    const QSize& size, const QWidget* widget) const {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_ToolButton) {
        const auto* o = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        // Adds 6 px each way to the base size, and 8 more in width for an inside arrow: 22 x 22
        // becomes 36 x 28.
        s += QSize(2 * kPadding, 2 * kPadding);
        if (o && arrowKind(*o) == DropDownArrow::Inside)
            s.rwidth() += kInsideArrowWidth;
    }
    return s;
}

void SETOOLBARXP::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* p, const QWidget* widget) const {
    const auto* o = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (control != CC_ToolButton || !o) {
        QProxyStyle::drawComplexControl(control, option, p, widget);
        return;
    }
    SEVIEWSCHEME& s = scheme().UPDATE();
    const bool disabled = !(o->state & State_Enabled);
    const bool hot = o->state & State_MouseOver;
    const bool pressed = o->state & State_Sunken;
    const bool checked = o->state & State_On;
    const DropDownArrow kind = arrowKind(*o);
    // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's width and
    // height, so a 28 px button needs 27 here to stay within its bounds.
    QRect r = o->rect.adjusted(0, 0, -1, -1); // the frame's inclusive rectangle

    p->save();
    if (const ToolbarButtonFrame f = toolbarButtonFrame(s, false, hot, pressed, checked, disabled);
        f.draw) {
        p->setPen(f.pen);
        p->setBrush(f.fill);
        p->drawRect(r);
        if (kind == DropDownArrow::Separate) {
            // The divider belongs to the frame, so a button at rest shows its arrow without one.
            const int x = r.right() + 1 - kSeparateArrowWidth;
            p->drawLine(x, r.top(), x, r.bottom());
        }
    }
    // Starts again from the full rectangle, since the frame's was a pixel short. From here on r is
    // the content area, and the arrow's position depends on how far it has been narrowed.
    r = o->rect;
    if (kind == DropDownArrow::Separate)
        r.setRight(r.right() - kSeparateArrowWidth);

    const bool beside = o->toolButtonStyle == Qt::ToolButtonTextBesideIcon;
    const bool showImage = o->toolButtonStyle != Qt::ToolButtonTextOnly && !o->icon.isNull();
    // A zero size lets the formulas below treat a missing picture as taking no room.
    const QSize imageSize = showImage ? o->iconSize : QSize(0, 0);
    const QFontMetrics fm(o->font);
    // A text-only button is passed as if its text were beside a picture, which centres the caption
    // vertically. A negative textTop, from a missing or too tall caption, hides the text below.
    const ToolbarButtonOffsets at =
        toolbarButtonOffsets(r.height(), imageSize.height(), fm.height(),
                             beside || o->toolButtonStyle == Qt::ToolButtonTextOnly);
    const bool showText =
        o->toolButtonStyle != Qt::ToolButtonIconOnly && !o->text.isEmpty() && at.textTop >= 0;

    if (showImage) {
        // Must match the picture-without-caption case of dropDownArrowOrigin. It also applies when
        // a caption exists but did not fit, because showText is false then too.
        if (kind == DropDownArrow::Inside && !showText)
            r.setRight(r.right() - kInsideArrowWidth);
        const QIcon::Mode mode = disabled ? QIcon::Disabled : hot ? QIcon::Active : QIcon::Normal;
        const QPixmap pm = o->icon.pixmap(imageSize, p->device()->devicePixelRatio(), mode,
                                          checked ? QIcon::On : QIcon::Off);
        const int x =
            beside ? r.left() + kPadding : r.left() + ((r.width() - imageSize.width()) >> 1);
        const int y = r.top() + at.imageTop;
        if (hot && !disabled && s.SHADOW) {
            // The picture's shape in the shadow colour, the picture up and left of it.
            QImage shape = pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter sp(&shape);
            // SourceIn keeps the picture's alpha and replaces its colours, so the fill leaves a
            // silhouette rather than a solid block.
            sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            sp.fillRect(shape.rect(), s.COLORIMAGESHADOW);
            sp.end();
            p->drawImage(QPoint(x, y), shape);
            p->drawPixmap(x - 1, y - 1, pm);
        } else {
            p->drawPixmap(x, y, pm);
        }
    }
    if (kind != DropDownArrow::None)
        drawArrow(p, dropDownArrowOrigin(r, kind, showText, showImage, beside, imageSize));
    if (showText) {
        QRect tr = r;
        tr.setTop(tr.top() + at.textTop);
        int flags = Qt::TextSingleLine | Qt::TextShowMnemonic;
        if (beside) {
            // With a 16 px picture the text starts 22 px in: 3 of padding, the picture, and 3 more
            // as a gap.
            tr.setLeft(tr.left() + (showImage ? imageSize.width() + 2 * kPadding : kPadding));
            flags |= Qt::AlignLeft | Qt::AlignTop;
        } else {
            tr.adjust(kPadding, 0, -kPadding, 0);
            flags |= Qt::AlignHCenter | Qt::AlignTop;
        }
        const QString text = fm.elidedText(o->text, Qt::ElideRight, tr.width());
        p->setFont(o->font);
        if (disabled) {
            // The light copy goes down first, one pixel right and below, so that the grey text
            // covers it and only its edge shows.
            p->setPen(kEmbossHighlight);
            drawKeptText(p, tr.translated(1, 1), flags, text);
            p->setPen(kEmbossShadow);
            drawKeptText(p, tr, flags, text);
        } else {
            p->setPen(hot || pressed || checked ? s.COLORTEXTSELECT : s.COLORTEXT);
            drawKeptText(p, tr, flags, text);
        }
    }
    p->restore();
}
