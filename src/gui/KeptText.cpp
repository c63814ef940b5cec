/*
 * Draws text through pictures kept in QPixmapCache, so that a text painted again is copied and not
 * laid out anew. drawKeptText hands the text and a drawing function to drawTextFromPicture, which
 * asks pictureCanStand whether a picture can take the text's place; if not, it returns false and
 * the text is drawn directly. The key gathers what the look depends on, so a new font, colour or
 * scale leads to a new picture.
 */
#include "gui/KeptText.h"

#include <QFont>
#include <QHashFunctions>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <cmath>

namespace {

// Larger captions are rare and would crowd the pictures out of the cache.
constexpr int kMostPixels = 640 * 64;

int pixmapResolution()
{
    // Making a pixmap needs the GUI application object, so the first call must come after it; the
    // value is then kept.
    static const int dpi = QPixmap(1, 1).logicalDpiY();
    return dpi;
}

bool pictureCanStand(const QPainter* painter, const QRect& rect, int flags)
{
    // A rect of 640 x 64 just passes the size limit. The shift must be in whole pixels, since at
    // 10.5 the picture would be resampled and blur.
    const QTransform& transform = painter->transform();
    const QPaintDevice* device = painter->device();
    return !rect.isEmpty() && rect.width() * rect.height() <= kMostPixels && !(flags & Qt::TextDontClip) && device
        && device->logicalDpiY() == pixmapResolution() && device->logicalDpiX() == pixmapResolution()
        && transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx())
        && transform.dy() == std::floor(transform.dy()) && qFuzzyCompare(painter->opacity(), 1.0)
        && painter->compositionMode() == QPainter::CompositionMode_SourceOver
        && painter->backgroundMode() == Qt::TransparentMode && painter->pen().brush().style() == Qt::SolidPattern;
}

} // namespace

QString pictureFontKey(const QFont& font)
{
    // qHash(QFont) hashes what the font asks of the font database only;
    // the lines, spacing and capitals it draws with are added here.
    const size_t hash = qHashMulti(qHash(font), font.underline(), font.overline(), font.strikeOut(), font.kerning(),
                                   int(font.capitalization()), int(font.letterSpacingType()), font.letterSpacing(),
                                   font.wordSpacing());
    return QString::number(quint64(hash), 16);
}

// `what` must name everything `draw` depends on beyond the rect's size, the flags and the painter
// settings in the key; otherwise a picture of other content could appear.
bool drawTextFromPicture(QPainter* painter, const QRect& rect, int flags, const QString& what,
                         const std::function<void(QPainter*, const QRect&)>& draw)
{
    if (!pictureCanStand(painter, rect, flags))
        return false;
    const qreal ratio = painter->device()->devicePixelRatio();
    const QLatin1Char dash('-');
    QString key;
    key.reserve(what.size() + 96);
    key += QLatin1String("tolvarin-text-") + QString::number(rect.width()) + QLatin1Char('x')
           + QString::number(rect.height()) + QLatin1Char('@') + QString::number(qRound(ratio * 100)) + dash
           + QString::number(flags, 16) + dash + QString::number(int(painter->layoutDirection())) + dash
           + QString::number(int(painter->renderHints()), 16) + dash
           + QString::number(painter->pen().color().rgba64(), 16) + dash
           + pictureFontKey(painter->font()) + dash + what;
    // Room around the rect for the ink a glyph puts beyond its advance (the
    // text is cut at the rect only where it does not fit).
    const int margin = painter->fontMetrics().height() / 2 + 1;
    // With a font height of 16 the margin is 9, so a 100 x 20 rect needs 118 x 38, or 177 x 57
    // device pixels at a ratio of 1.5.
    const QSize size = rect.size() + QSize(2 * margin, 2 * margin);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(size * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter drawing(&picture);
        drawing.setFont(painter->font());
        drawing.setPen(painter->pen());
        drawing.setLayoutDirection(painter->layoutDirection());
        drawing.setRenderHints(painter->renderHints());
        draw(&drawing, QRect(QPoint(margin, margin), rect.size()));
        // Painting must end before the cache takes the pixmap.
        drawing.end();
        QPixmapCache::insert(key, picture);
    }
    // Moving back by the margin puts the text exactly on the rect.
    painter->drawPixmap(rect.topLeft() - QPoint(margin, margin), picture);
    return true;
}

void drawKeptText(QPainter* painter, const QRect& rect, int flags, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!drawTextFromPicture(painter, rect, flags, text, [&](QPainter* drawing, const QRect& atOrigin) {
            drawing->drawText(atOrigin, flags, text);
        }))
        painter->drawText(rect, flags, text);
}
