/*
 * Draws menus and menu bars through Qt's style hooks. sizeFromContents and pixelMetric settle the
 * room an item gets, and drawPopupItem and drawBarItem lay out their parts with the same margins
 * from scheme(), so a change to one side needs the other changed too. drawControl routes items to
 * those two, which share drawFrame for highlights and drawMenuText for captions. Requests not
 * handled here go on to QProxyStyle.
 */
#include "menus/menu/MenuXpStyle.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>

#include "gui/KeptText.h"
#include "menus/menu/ViewScheme.h"

namespace {
// Height of a menu line on the desktop the look was made for.
constexpr int kMenuHeight = 19;
// Greyed text, and the two colours of an embossed text.
const QColor kGrayText(128, 128, 128);
const QColor kHighlight(255, 255, 255);
const QColor kShadow(160, 160, 160);
} // namespace

void FADEHOR(QPainter* painter, const QRect& rect, const QColor& start, const QColor& end) {
    const int w = rect.width();
    auto mix = [w](int a, int b, int x) {
        // From 100 to 200 with w = 20, column 5 gets 100 + 100 * 5 / 20 = 125. The test for 0
        // avoids a division by zero, since the loop still runs once for an empty width.
        return w == 0 ? a : a + int(std::lround(double(b - a) * x / w));
    };
    for (int x = 0; x <= w; ++x) {
        painter->setPen(QColor(mix(start.red(), end.red(), x), mix(start.green(), end.green(), x),
                               mix(start.blue(), end.blue(), x)));
        painter->drawLine(rect.left() + x, rect.top(), rect.left() + x, rect.bottom());
    }
}

QString properCase(const QString& text) {
    QString out = text;
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isLetter()) {
            c = wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        } else {
            // A digit does not start a new word but other non-letters do: "f4a" becomes "F4a", and
            // "shift+INS" becomes "Shift+Ins".
            wordStart = !c.isDigit();
        }
    }
    return out;
}

SEMENUXPSTYLE::SEMENUXPSTYLE(SEVIEWSCHEME* scheme) : m_scheme(scheme) {}

SEMENUXPSTYLE* SEMENUXPSTYLE::shared() {
    // The QPointer turns null when the application object deletes the style as its child, so a
    // later call makes a new one instead of returning a dangling pointer.
    static QPointer<SEMENUXPSTYLE> style;
    if (!style) {
        style = new SEMENUXPSTYLE();
        style->setParent(qApp);
    }
    return style;
}

SEVIEWSCHEME& SEMENUXPSTYLE::scheme() const {
    return m_scheme ? *m_scheme : SEGETDEFAULTSCHEME();
}

int SEMENUXPSTYLE::IMAGECOLUMNWIDTH() const {
    // With an ITEMPADDINGX of 5 the column is max(19, 5 + 16) = 21; with 2 the minimum of 19
    // holds.
    return std::max<int>(kMenuHeight, int(scheme().ITEMPADDINGX) + IMAGEWIDTH);
}

int SEMENUXPSTYLE::ITEMHEIGHT() const {
    return std::max<int>(kMenuHeight, int(scheme().ITEMPADDINGY) + IMAGEHEIGHT);
}

int SEMENUXPSTYLE::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
    switch (metric) {
    case PM_MenuPanelWidth:
        return 1; // the frame around the pop-up
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 1;
    case PM_SmallIconSize:
        // Only a QMenu gets the fixed picture size; other widgets keep the base style's.
        if (qobject_cast<const QMenu*>(widget))
            return IMAGEWIDTH;
        break;
    case PM_MenuBarItemSpacing:
        return 0;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int SEMENUXPSTYLE::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1; // arrow keys reach disabled items, which then get a hollow frame
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize SEMENUXPSTYLE::sizeFromContents(ContentsType type, const QStyleOption* option,
                                      const QSize& size, const QWidget* widget) const {
    // Null when the option is not a menu item, so both menu branches test it before use.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item) {
        if (item->menuItemType == QStyleOptionMenuItem::Separator)
            return QSize(10, int(scheme().SEPARATORHEIGHT));
        const SEVIEWSCHEME& s = scheme();
        // Band, margin, caption, right margin; QMenu adds the width of the
        // key column to this. A key gets the right margin once more as room
        // between caption and key (Windows widens owner-drawn items by its
        // check-mark width for the same purpose).
        int w = IMAGECOLUMNWIDTH() + int(s.LEFTMARGIN) + size.width() + int(s.RIGHTMARGIN);
        if (item->text.contains(QLatin1Char('\t')) || item->reservedShortcutWidth > 0)
            w += int(s.RIGHTMARGIN);
        if (item->menuItemType == QStyleOptionMenuItem::SubMenu)
            w += 12; // the arrow
        return QSize(w, ITEMHEIGHT());
    }
    // The caption gets BARMARGIN on both sides plus room for the shadow strip: a width of 40 with
    // margin 6 and shadow 4 gives 40 + 12 + 4 = 56.
    if (type == CT_MenuBarItem && item)
        return QSize(size.width() + 2 * int(scheme().BARMARGIN) +
                         int(scheme().BARBUTTONSHADOWWIDTH),
                     std::max(size.height(), kMenuHeight) + 2);
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void SEMENUXPSTYLE::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    if (element == PE_PanelMenu || element == PE_FrameMenu) {
        painter->save();
        // PE_FrameMenu draws the frame alone, so it cannot paint over what the panel already
        // holds.
        if (element == PE_PanelMenu)
            painter->fillRect(option->rect, scheme().COLORBACKGROUND);
        painter->setPen(scheme().COLORBUTTONFRAME.darker(130));
        painter->setBrush(Qt::NoBrush);
        // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and
        // height; shrinking it keeps the right and bottom edges inside.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    if (element == PE_PanelMenuBar) {
        painter->fillRect(option->rect, scheme().COLORBARBACKGROUND);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SEMENUXPSTYLE::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    switch (element) {
    case CE_MenuItem:
        drawPopupItem(option, painter, widget);
        return;
    case CE_MenuBarItem:
        drawBarItem(option, painter, widget);
        return;
    case CE_MenuEmptyArea:
        painter->fillRect(option->rect, scheme().COLORBACKGROUND);
        return;
    case CE_MenuBarEmptyArea:
        painter->fillRect(option->rect, scheme().COLORBARBACKGROUND);
        return;
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

// Fills and frames r. barLook takes the bar colours and ignores hollow; without it, hollow means
// no fill, and pressed picks the selected colour over the hot one. The painter's pen and brush
// stay changed, so callers set their own pen before drawing text.
void SEMENUXPSTYLE::drawFrame(QPainter* p, QRect r, bool barLook, bool hollow, bool pressed) const {
    const SEVIEWSCHEME& s = scheme();
    const int b = int(s.BARBUTTONSHADOWWIDTH);
    // Keeps the full entry, because the shadow reaches its right edge after r has been narrowed.
    const QRect entry = r;
    if (barLook) {
        p->setBrush(s.COLORBARBUTTONSELECT);
        p->setPen(s.COLORBARBUTTONFRAME);
        if (!pressed) {
            r.setRight(r.right() - b);
            r.setLeft(r.left() + 1);
        }
    } else {
        p->setBrush(hollow ? QBrush(Qt::NoBrush)
                           : QBrush(pressed ? s.COLORBUTTONSELECT : s.COLORBUTTONHOT));
        p->setPen(s.COLORBUTTONFRAME);
    }
    p->drawRect(r.adjusted(0, 0, -1, -1));
    // With a shadow width of 3 and an entry from 0 to 59, the frame ends at 56 and the strip
    // covers 57 to 59, starting 6 pixels below the top.
    if (barLook && !pressed)
        p->fillRect(QRect(QPoint(r.right() + 1, entry.top() + 2 * b), entry.bottomRight()),
                    s.COLORBARBUTTONSHADOW);
}

void SEMENUXPSTYLE::drawMenuText(QPainter* p, const QString& text, QRect r, bool emboss, bool bold,
                                 const QFont& font) const {
    QFont f = font;
    f.setBold(bold);
    p->setFont(f);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    auto draw = [&](const QString& part, int align) {
        if (!emboss) {
            drawKeptText(p, r, flags | align, part);
            return;
        }
        // The light copy, one pixel down and right, goes first so that the dark one lies over it.
        // The caller's pen is put back afterwards.
        const QPen pen = p->pen();
        p->setPen(kHighlight);
        drawKeptText(p, r.translated(1, 1), flags | align, part);
        p->setPen(kShadow);
        drawKeptText(p, r, flags | align, part);
        p->setPen(pen);
    };
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0) {
        draw(text, Qt::AlignLeft);
        return;
    }
    // Caption and key share this rectangle, one from its left edge and one to its right:
    // "Exit\tALT+F4" shows "Exit" and "Alt+F4". The gap between them comes from the width
    // sizeFromContents reserves.
    r.setRight(r.right() - int(scheme().RIGHTMARGIN));
    draw(text.left(tab), Qt::AlignLeft);
    draw(properCase(text.mid(tab + 1)), Qt::AlignRight);
}

// Paints from back to front: background, band, highlight, check box or picture, caption, submenu
// arrow. Later steps lie over earlier ones, so the order must stay. Every return after save()
// needs its own restore(), as the separator branch has.
void SEMENUXPSTYLE::drawPopupItem(const QStyleOption* option, QPainter* p,
                                  const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
        return;
    const SEVIEWSCHEME& s = scheme();
    const QRect r = item->rect;
    const int column = IMAGECOLUMNWIDTH();
    p->save();
    p->fillRect(r, s.COLORBACKGROUND);
    if (s.HASBAND())
        FADEHOR(p, QRect(r.left(), r.top(), column, r.height()), s.COLORBANDLEFT, s.COLORBANDRIGHT);
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        const int y = r.top() + r.height() / 2;
        p->setPen(s.COLORSEPARATOR);
        // With a band the line starts where captions do; without one it is inset by half a column
        // at both ends.
        if (s.HASBAND())
            p->drawLine(r.left() + column + int(s.LEFTMARGIN), y, r.right(), y);
        else
            p->drawLine(r.left() + column / 2, y, r.right() - column / 2, y);
        p->restore();
        return;
    }
    const bool disabled = !(item->state & State_Enabled);
    const bool highlighted = item->state & State_Selected;
    const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    if (highlighted)
        drawFrame(p, r, false, disabled, false);

    const bool hasImage = !item->icon.isNull();
    if (hasImage || checked) {
        int x = r.left() + 3;
        int y = r.top() + 3;
        // Surplus room left by the minimum size is split to centre the picture: with ITEMPADDINGX
        // 0, dx is 19 - 16 = 3 and x moves by 3 / 2 = 1.
        const int dx = column - (int(s.ITEMPADDINGX) + IMAGEWIDTH);
        const int dy = ITEMHEIGHT() - (int(s.ITEMPADDINGY) + IMAGEHEIGHT);
        if (dx > 0)
            x += dx / 2;
        if (dy > 0)
            y += dy / 2;
        if (checked) {
            const QRect box(QPoint(x - 2, y - 2), QPoint(x + IMAGEWIDTH + 1, y + IMAGEHEIGHT + 1));
            // The box is 20 by 20, two pixels beyond the picture on each side; the added pixel
            // makes up for the one drawFrame takes off. A disabled item passes both barLook and
            // pressed, which gives the bar colours without a shadow.
            drawFrame(p, box.adjusted(0, 0, 1, 1), disabled, disabled, highlighted || disabled);
        }
        if (hasImage) {
            const QPixmap pm = item->icon.pixmap(QSize(IMAGEWIDTH, IMAGEHEIGHT),
                                                 disabled ? QIcon::Disabled : QIcon::Normal);
            p->drawPixmap(x, y, pm);
        } else {
            p->setPen(disabled ? kGrayText : highlighted ? s.COLORTEXTSELECT : s.COLORTEXT);
            // The same tick drawn twice, one pixel apart, gives a stroke two pixels high. It
            // appears only without a picture; a checked item that has one shows it inside the box.
            const QPoint a[] = {{x + 4, y + 7}, {x + 6, y + 9}, {x + 11, y + 4}};
            const QPoint b[] = {{x + 4, y + 8}, {x + 6, y + 10}, {x + 11, y + 5}};
            p->drawPolyline(a, 3);
            p->drawPolyline(b, 3);
        }
    }

    QRect text = r;
    text.setLeft(r.left() + column + int(s.LEFTMARGIN));
    p->setPen(disabled ? kGrayText : highlighted ? s.COLORTEXTSELECT : s.COLORTEXT);
    const QFont font = s.GETFONT(false).value_or(item->font);
    const bool isDefault = item->menuItemType == QStyleOptionMenuItem::DefaultItem;
    // A highlighted disabled item is drawn in plain grey; embossing is kept for the unhighlighted
    // state.
    drawMenuText(p, item->text, text, disabled && !highlighted, isDefault, font);

    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // A copy, since the option is const. The qualified call below goes straight to the base
        // style's arrow, past this class's own drawPrimitive.
        QStyleOption arrow = *option;
        arrow.rect = QRect(r.right() - 14, r.top() + (r.height() - 9) / 2, 9, 9);
        arrow.palette.setColor(QPalette::ButtonText, disabled ? kGrayText : s.COLORTEXT);
        QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, p, widget);
    }
    p->restore();
}

void SEMENUXPSTYLE::drawBarItem(const QStyleOption* option, QPainter* p, const QWidget*) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
        return;
    const SEVIEWSCHEME& s = scheme();
    p->save();
    p->fillRect(item->rect, s.COLORBARBACKGROUND);
    const bool highlighted = item->state & State_Selected;
    const bool open = highlighted && (item->state & State_Sunken);
    if (highlighted) {
        QRect r = item->rect;
        r.setTop(r.top() + 1);
        // An open entry gets the bar look with its shadow strip; one that is only highlighted gets
        // the hot colours of a pop-up line.
        drawFrame(p, r, open, false, false);
    }
    QRect text = item->rect;
    text.setLeft(text.left() + int(s.BARMARGIN));
    p->setPen(!(item->state & State_Enabled) ? kGrayText
              : highlighted                  ? s.COLORBARTEXTSELECT
                                             : s.COLORBARTEXT);
    drawMenuText(p, item->text, text, false, false, s.GETFONT(false).value_or(item->font));
    p->restore();
}
