#include "gui/ProgramStyle.h"

#include "gui/KeptText.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOption>
#include <array>

namespace {

// Rows drawn at once: below the raster engine's threshold for handing a fill
// to its worker thread even where the clip leaves several pieces of each row.
constexpr int kRowsDrawnAtOnce = 16;

// The style below draws the focus of a combo box, a button, a check box or a
// tab only while the focus came by a key (Tab): the focus a
// window gives a control as it opens, or a click gives, would not show, and
// the user types into a control nothing marks. Here the control with the
// focus is always marked.
template <class Option>
Option withFocusShown(const Option& option)
{
    Option shown = option;
    if (shown.state & QStyle::State_HasFocus)
        shown.state |= QStyle::State_KeyboardFocusChange;
    return shown;
}

} // namespace

ProgramStyle::ProgramStyle(QStyle* base) : QProxyStyle(base) {}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    // An option may ask for a state or a direction of its own; only the plain
    // icon is the same for every caller. Arrows follow the program's direction.
    if (option)
        return QProxyStyle::standardIcon(which, option, widget);
    const quint64 key = (quint64(which) << 1) | (QGuiApplication::layoutDirection() == Qt::RightToLeft ? 1 : 0);
    auto found = m_icons.constFind(key);
    if (found == m_icons.cend())
        found = m_icons.insert(key, QProxyStyle::standardIcon(which, nullptr, widget));
    return *found;
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    // The focus frame of a button, a check box, a radio button or a tab. A
    // list's current cell keeps the look it has: its row shows selected.
    if (element == PE_FrameFocusRect && !qobject_cast<const QAbstractItemView*>(widget)
        && !(widget && qobject_cast<const QAbstractItemView*>(widget->parentWidget())))
        if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
            focus && !(focus->state & State_KeyboardFocusChange)) {
            const QStyleOptionFocusRect shown = withFocusShown(*focus);
            QProxyStyle::drawPrimitive(element, &shown, painter, widget);
            return;
        }
    if (element == PE_PanelButtonCommand)
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            button && (button->state & State_HasFocus) && !(button->state & State_KeyboardFocusChange)) {
            const QStyleOptionButton shown = withFocusShown(*button);
            QProxyStyle::drawPrimitive(element, &shown, painter, widget);
            return;
        }
    if (element == PE_PanelLineEdit)
        if (const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
            panel && drawCachedLineEditPanel(*panel, painter, widget))
            return;
    // A window's or a panel's frame: copied from pictures of its four edges
    // (the frames of the windows under one that closes are painted again,
    // clipped around the controls on them, where the style's lines are drawn
    // pixel by pixel).
    if (element == PE_FrameWindow || element == PE_Frame)
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            frame && drawBorderFromPictures(QStringLiteral("frame-%1-%2-%3-%4-%5")
                                                .arg(int(element))
                                                .arg(frame->lineWidth)
                                                .arg(frame->midLineWidth)
                                                .arg(uint(frame->features))
                                                .arg(int(frame->frameShape)),
                                            *frame, painter, [&](const QStyleOptionFrame& atOrigin, QPainter* p) {
                                                QProxyStyle::drawPrimitive(element, &atOrigin, p, widget);
                                            }))
            return;
    // A tab control's pane: a border round an inside of one colour, as tall
    // as the window's body. Its edges are copied from pictures and its inside
    // filled with that colour, a few rows at a time: the style's own fill and
    // lines over so many rows go to the raster engine's worker thread, and the
    // window waits for it at every one.
    if (element == PE_FrameTabWidget)
        if (const auto* pane = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option)) {
            const QPoint at = pane->rect.topLeft();
            const auto placed = [&](QRect r) { return r.translated(-at); };
            const auto rectText = [](const QRect& r) {
                return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            };
            const auto sizeText = [](const QSize& size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); };
            if (drawPanelFromPictures(QStringList{QStringLiteral("tab-pane"), QString::number(int(pane->shape)),
                                                  QString::number(pane->lineWidth), QString::number(pane->midLineWidth),
                                                  sizeText(pane->tabBarSize), sizeText(pane->leftCornerWidgetSize),
                                                  sizeText(pane->rightCornerWidgetSize), rectText(placed(pane->tabBarRect)),
                                                  rectText(placed(pane->selectedTabRect))}
                                          .join(QLatin1Char('-')),
                                      *pane, painter, [&](const QStyleOptionTabWidgetFrame& atOrigin, QPainter* p) {
                                          QStyleOptionTabWidgetFrame moved = atOrigin;
                                          moved.tabBarRect = placed(pane->tabBarRect);
                                          moved.selectedTabRect = placed(pane->selectedTabRect);
                                          QProxyStyle::drawPrimitive(element, &moved, p, widget);
                                      }))
                return;
        }
    if (element == PE_IndicatorCheckBox)
        if (const auto* box = qstyleoption_cast<const QStyleOptionButton*>(option);
            box && drawFromPicture(QStringLiteral("check"), *box, painter, [&](const QStyleOptionButton& atOrigin, QPainter* p) {
                QProxyStyle::drawPrimitive(PE_IndicatorCheckBox, &atOrigin, p, widget);
            }))
            return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const
{
    // The box of a combo box (its text is drawn apart): the style keeps a
    // picture of it too, but under the palette's identity, which every control
    // given colours of its own (a read-only one) has anew.
    if (control == CC_ComboBox)
        if (const auto* given = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            const QStyleOptionComboBox combo = withFocusShown(*given);
            if (drawFromPicture(QStringLiteral("combo-%1-%2-%3-%4")
                                    .arg(combo.editable)
                                    .arg(combo.frame)
                                    .arg(uint(combo.subControls), 0, 16)
                                    .arg(uint(combo.activeSubControls), 0, 16),
                                combo, painter, [&](const QStyleOptionComboBox& atOrigin, QPainter* p) {
                                    QProxyStyle::drawComplexControl(CC_ComboBox, &atOrigin, p, widget);
                                }))
                return;
            QProxyStyle::drawComplexControl(CC_ComboBox, &combo, painter, widget);
            return;
        }
    // A work-area window's title bar: painted again whenever anything under
    // or beside it is (a window closing over it, a change of the active
    // window), each time its gradients, lines and elided title anew.
    if (control == CC_TitleBar)
        if (const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
            bar && drawFromPicture(QStringList{QStringLiteral("title"), QString::number(bar->titleBarState, 16),
                                               QString::number(bar->titleBarFlags.toInt(), 16),
                                               QString::number(uint(bar->subControls), 16),
                                               QString::number(uint(bar->activeSubControls), 16),
                                               QString::number(bar->icon.cacheKey()), pictureFontKey(painter->font()), bar->text}
                                       .join(QLatin1Char('-')),
                                   *bar, painter, [&](const QStyleOptionTitleBar& atOrigin, QPainter* p) {
                                       p->setFont(painter->font());
                                       QProxyStyle::drawComplexControl(CC_TitleBar, &atOrigin, p, widget);
                                   }))
            return;
    // A tool button, by its text, picture, look and pressed or hovered sub-control
    // (the windows' toolbars are painted again with everything under a
    // window that closes over them).
    if (control == CC_ToolButton)
        if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
            button && drawFromPicture(QStringList{QStringLiteral("tool"), button->text,
                                                  QString::number(button->icon.cacheKey()),
                                                  QString::number(button->iconSize.width()),
                                                  QString::number(button->iconSize.height()),
                                                  QString::number(button->toolButtonStyle),
                                                  QString::number(button->arrowType),
                                                  QString::number(uint(button->features), 16),
                                                  QString::number(uint(button->subControls), 16),
                                                  QString::number(uint(button->activeSubControls), 16),
                                                  pictureFontKey(button->font), pictureFontKey(painter->font())}
                                          .join(QLatin1Char('-')),
                                      *button, painter, [&](const QStyleOptionToolButton& atOrigin, QPainter* p) {
                                          p->setFont(painter->font());
                                          QProxyStyle::drawComplexControl(CC_ToolButton, &atOrigin, p, widget);
                                      }))
            return;
    // A scroll bar, by its range, place, steps and pressed or hovered sub-control.
    if (control == CC_ScrollBar && !proxy()->styleHint(SH_ScrollBar_Transient, option, widget))
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
            bar && drawFromPicture(QStringList{QStringLiteral("scroll"), QString::number(bar->orientation),
                                               QString::number(bar->minimum), QString::number(bar->maximum),
                                               QString::number(bar->sliderPosition),
                                               QString::number(bar->sliderValue), QString::number(bar->singleStep),
                                               QString::number(bar->pageStep), QString::number(bar->upsideDown),
                                               QString::number(uint(bar->subControls), 16),
                                               QString::number(uint(bar->activeSubControls), 16)}
                                       .join(QLatin1Char('-')),
                                   *bar, painter, [&](const QStyleOptionSlider& atOrigin, QPainter* p) {
                                       QProxyStyle::drawComplexControl(CC_ScrollBar, &atOrigin, p, widget);
                                   }))
            return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void ProgramStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                                const QString& text, QPalette::ColorRole textRole) const
{
    // A caption, a button's or a label's text, by everything it is drawn in:
    // the colours of the palette's group in use and of its disabled group.
    if (!text.isEmpty() && (textRole == QPalette::NoRole || pal.brush(textRole).style() == Qt::SolidPattern)) {
        size_t colours = 0;
        for (const QPalette::ColorGroup group : {pal.currentColorGroup(), QPalette::Disabled})
            for (int role = 0; role < QPalette::NColorRoles; ++role)
                colours = qHashMulti(colours, pal.color(group, QPalette::ColorRole(role)).rgba());
        const QString what = QString::number(quint64(colours), 16) + QLatin1Char('-') + QString::number(enabled)
                             + QLatin1Char('-') + QString::number(int(textRole)) + QLatin1Char('-') + text;
        if (drawTextFromPicture(painter, rect, flags, what, [&](QPainter* drawing, const QRect& atOrigin) {
                QProxyStyle::drawItemText(drawing, atOrigin, flags, pal, enabled, text, textRole);
            }))
            return;
    }
    QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // A header section with its caption, or a caption the grid draws beside
    // its sort mark, by everything it shows and the font it is written in.
    // The copy drawn keeps the option's own version: a section told to
    // elide its caption is elided in the picture.
    if (element == CE_Header || element == CE_HeaderLabel) {
        if (const auto* elided = qstyleoption_cast<const QStyleOptionHeaderV2*>(option)) {
            if (drawHeaderFromPicture(element, *elided,
                                      QStringLiteral("%1-%2").arg(uint(elided->textElideMode)).arg(
                                          elided->isSectionDragTarget),
                                      painter, widget))
                return;
        } else if (const auto* section = qstyleoption_cast<const QStyleOptionHeader*>(option);
                   section && drawHeaderFromPicture(element, *section, QString(), painter, widget)) {
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

template <class Header>
bool ProgramStyle::drawHeaderFromPicture(ControlElement element, const Header& section, const QString& more,
                                         QPainter* painter, const QWidget* widget) const
{
    const QFontMetrics& metrics = section.fontMetrics;
    return drawFromPicture(QStringList{QStringLiteral("header"), QString::number(element), more,
                                       QString::number(section.section),
                                       QString::number(uint(section.textAlignment), 16),
                                       QString::number(uint(section.iconAlignment), 16),
                                       QString::number(section.icon.cacheKey()), QString::number(section.position),
                                       QString::number(section.selectedPosition),
                                       QString::number(section.sortIndicator), QString::number(section.orientation),
                                       pictureFontKey(painter->font()), QString::number(metrics.height()),
                                       QString::number(metrics.averageCharWidth()), section.text}
                               .join(QLatin1Char('-')),
                           section, painter, [&](const Header& atOrigin, QPainter* p) {
                               p->setFont(painter->font());
                               QProxyStyle::drawControl(element, &atOrigin, p, widget);
                           });
}

bool ProgramStyle::pictureCanStand(const QStyleOption& option, const QPainter* painter)
{
    if (option.rect.isEmpty() || painter->transform().type() > QTransform::TxTranslate
        || !qFuzzyCompare(painter->opacity(), 1.0) || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QPalette::ColorGroup group = option.palette.currentColorGroup();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button, QPalette::Highlight})
        if (option.palette.brush(group, role).style() != Qt::SolidPattern)
            return false;
    return true;
}

QString ProgramStyle::pictureKey(const QString& what, const QStyleOption& option, const QPainter* painter)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // Everything the style reads of the option: size, state, direction and
    // every colour of the palette's group in use.
    const QPalette::ColorGroup group = option.palette.currentColorGroup();
    size_t colours = 0;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        colours = qHashMulti(colours, option.palette.color(group, QPalette::ColorRole(role)).rgba());
    // Appended piece by piece: a chain of arg() scans the text again for each
    // value, and a key is made for every picture drawn.
    const QLatin1Char dash('-');
    QString key;
    key.reserve(what.size() + 64);
    key += QLatin1String("tolvarin-") + what + dash + QString::number(option.rect.width()) + QLatin1Char('x')
           + QString::number(option.rect.height()) + QLatin1Char('@') + QString::number(ratio) + dash
           + QString::number(uint(option.state), 16) + dash + QString::number(uint(option.direction)) + dash
           + QString::number(quint64(colours), 16);
    return key;
}

template <class Option, class Draw>
QPixmap ProgramStyle::drawnAtOrigin(const Option& option, const QPainter* painter, const Draw& draw)
{
    // A pixmap, not an image: its texts are measured at the screen's
    // resolution, as on the window.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap picture(option.rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    Option atOrigin = option;
    atOrigin.rect.moveTopLeft(QPoint(0, 0));
    QPainter drawing(&picture);
    draw(atOrigin, &drawing);
    drawing.end();
    return picture;
}

template <class Option, class Draw>
bool ProgramStyle::drawFromPicture(const QString& what, const Option& option, QPainter* painter, const Draw& draw) const
{
    if (!pictureCanStand(option, painter))
        return false;
    const QString key = pictureKey(what, option, painter);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = drawnAtOrigin(option, painter, draw);
        QPixmapCache::insert(key, picture);
    }
    painter->drawPixmap(option.rect.topLeft(), picture);
    return true;
}

namespace {

// How deep into the picture from its nearest edge a pixel other than
// `inside` lies: the width of the border that holds all of them (`inside`
// transparent: all that is drawn).
int drawnDepth(const QImage& picture, QRgb inside = 0)
{
    const int width = picture.width();
    const int height = picture.height();
    int depth = 0;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const int fromTopOrBottom = qMin(y, height - 1 - y);
        // Only the pixels deeper than the depth found so far can make it deeper.
        const int edge = qMin(depth, (width + 1) / 2);
        for (int x = edge; x < width - edge; ++x)
            if (line[x] != inside)
                depth = qMax(depth, qMin(fromTopOrBottom, qMin(x, width - 1 - x)) + 1);
    }
    return depth;
}

const char* const kEdges[] = {"top", "bottom", "left", "right"};

// The four edges of a w x h picture whose border is `depth` deep: top and
// bottom whole, left and right between them; a border as deep as half the
// picture is the whole picture, kept as its top edge.
std::array<QRect, 4> edgesOf(const QSize& size, int depth)
{
    const int w = size.width();
    const int h = size.height();
    if (depth <= 0)
        return {};
    if (2 * depth >= w || 2 * depth >= h)
        return {QRect(0, 0, w, h), QRect(), QRect(), QRect()};
    return {QRect(0, 0, w, depth), QRect(0, h - depth, w, depth), QRect(0, depth, depth, h - 2 * depth),
            QRect(w - depth, depth, depth, h - 2 * depth)};
}


// Draws `picture` with its top left at `at`, a few rows at a time.
void drawInRowBands(QPainter* painter, const QPointF& at, const QPixmap& picture)
{
    const qreal ratio = picture.devicePixelRatio();
    for (int top = 0; top < picture.height(); top += kRowsDrawnAtOnce) {
        const QRect rows(0, top, picture.width(), qMin(kRowsDrawnAtOnce, picture.height() - top));
        painter->drawPixmap(at + QPointF(0, top / ratio), picture, rows);
    }
}

// The picture an inside of colour `inside` is filled from: one pixel where
// a fill of that colour gives the same pixels (an opaque one) or where the
// inside is left as it is (a transparent one), else a tile.
QPixmap insideFill(QRgb inside, qreal ratio)
{
    const bool onePixel = qAlpha(inside) == 255 || qAlpha(inside) == 0;
    QImage tile(onePixel ? QSize(1, 1) : QSize(512, kRowsDrawnAtOnce), QImage::Format_ARGB32_Premultiplied);
    tile.fill(inside);
    QPixmap fill = QPixmap::fromImage(tile);
    fill.setDevicePixelRatio(ratio);
    return fill;
}

// Fills `rect` from `fill` (insideFill), a few rows at a time.
void fillInsideInRowBands(QPainter* painter, const QRectF& rect, const QPixmap& fill)
{
    const qreal rows = kRowsDrawnAtOnce / fill.devicePixelRatio();
    const bool solid = fill.width() == 1;
    const QColor colour = solid ? QColor::fromRgba(fill.toImage().pixel(0, 0)) : QColor();
    if (solid && colour.alpha() == 0)
        return;
    for (qreal top = rect.top(); top < rect.bottom(); top += rows) {
        const QRectF band(rect.left(), top, rect.width(), qMin(rows, rect.bottom() - top));
        if (solid)
            painter->fillRect(band, colour);
        else
            painter->drawTiledPixmap(band, fill);
    }
}

} // namespace

template <class Option, class Draw>
bool ProgramStyle::drawPanelFromPictures(const QString& what, const Option& option, QPainter* painter,
                                         const Draw& draw) const
{
    if (!pictureCanStand(option, painter))
        return false;
    const QString key = pictureKey(what, option, painter);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // A panel whose inside is not of one colour is drawn by the style; the
    // mark keeps it from being drawn again only to learn so.
    QPixmap kept;
    if (QPixmapCache::find(key + QLatin1String("plain"), &kept))
        return false;
    QPixmap edges[4];
    QPixmap fill;
    bool found = QPixmapCache::find(key + QLatin1String("fill"), &fill);
    for (int i = 0; i < 4 && found; ++i)
        found = QPixmapCache::find(key + QLatin1String(kEdges[i]), &edges[i]);
    if (!found) {
        const QImage picture = drawnAtOrigin(option, painter, draw).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        const QRgb inside = picture.isNull()
                                ? 0
                                : reinterpret_cast<const QRgb*>(picture.constScanLine(picture.height() / 2))[picture.width() / 2];
        const int depth = picture.isNull() ? 0 : drawnDepth(picture, inside);
        if (depth <= 0 || 2 * depth >= picture.width() || 2 * depth >= picture.height()) {
            QPixmap mark(1, 1);
            mark.fill(Qt::transparent);
            QPixmapCache::insert(key + QLatin1String("plain"), mark);
            return false;
        }
        const std::array<QRect, 4> cuts = edgesOf(picture.size(), depth);
        for (int i = 0; i < 4; ++i) {
            edges[i] = QPixmap::fromImage(picture.copy(cuts[i]));
            edges[i].setDevicePixelRatio(ratio);
            QPixmapCache::insert(key + QLatin1String(kEdges[i]), edges[i]);
        }
        fill = insideFill(inside, ratio);
        QPixmapCache::insert(key + QLatin1String("fill"), fill);
    }
    const int depth = edges[0].height();
    const std::array<QRect, 4> places = edgesOf(option.rect.size() * ratio, depth);
    for (int i = 0; i < 4; ++i)
        drawInRowBands(painter, QPointF(option.rect.topLeft()) + QPointF(places[i].topLeft()) / ratio, edges[i]);
    const QRect inside = QRect(QPoint(0, 0), option.rect.size() * ratio).adjusted(depth, depth, -depth, -depth);
    fillInsideInRowBands(painter,
                         QRectF(QPointF(option.rect.topLeft()) + QPointF(inside.topLeft()) / ratio,
                                QSizeF(inside.size()) / ratio),
                         fill);
    return true;
}

template <class Option, class Draw>
bool ProgramStyle::drawBorderFromPictures(const QString& what, const Option& option, QPainter* painter,
                                          const Draw& draw) const
{
    if (!pictureCanStand(option, painter))
        return false;
    const QString key = pictureKey(what, option, painter);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap edges[4];
    bool kept = true;
    for (int i = 0; i < 4 && kept; ++i)
        kept = QPixmapCache::find(key + QLatin1String(kEdges[i]), &edges[i]);
    if (!kept) {
        const QImage picture = drawnAtOrigin(option, painter, draw).toImage();
        // Cut in the picture's own pixels; an edge nothing is drawn on is kept empty.
        const std::array<QRect, 4> cuts = edgesOf(picture.size(), drawnDepth(picture));
        for (int i = 0; i < 4; ++i) {
            edges[i] = cuts[i].isEmpty() ? QPixmap() : QPixmap::fromImage(picture.copy(cuts[i]));
            edges[i].setDevicePixelRatio(ratio);
            QPixmapCache::insert(key + QLatin1String(kEdges[i]), edges[i]);
        }
    }
    const std::array<QRect, 4> places =
        edgesOf(option.rect.size() * ratio, edges[0].isNull() ? 0 : edges[0].height());
    for (int i = 0; i < 4; ++i)
        if (!edges[i].isNull())
            painter->drawPixmap(option.rect.topLeft() + places[i].topLeft() / ratio, edges[i]);
    return true;
}

bool ProgramStyle::drawCachedLineEditPanel(const QStyleOptionFrame& panel, QPainter* painter,
                                           const QWidget* widget) const
{
    if (panel.palette.base().style() != Qt::SolidPattern)
        return false;
    if (widget && (qobject_cast<const QAbstractSpinBox*>(widget->parentWidget())
                   || qobject_cast<const QComboBox*>(widget->parentWidget())))
        return false;
    return drawFromPicture(QStringLiteral("line-edit-%1-%2-%3")
                               .arg(panel.lineWidth)
                               .arg(panel.midLineWidth)
                               .arg(uint(panel.features)),
                           panel, painter, [&](const QStyleOptionFrame& atOrigin, QPainter* p) {
                               QProxyStyle::drawPrimitive(PE_PanelLineEdit, &atOrigin, p, widget);
                           });
}

void installProgramStyle()
{
    // A fresh copy of the style the application chose: the proxy owns its base,
    // and the application deletes the style it replaces.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (!base)
        return;
    QApplication::setStyle(new ProgramStyle(base));
}
