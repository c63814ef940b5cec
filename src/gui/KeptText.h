// Texts copied from pictures drawn once. A window's captions, its buttons'
// and its toolbar's texts and the menu bar's titles are laid out and shaped
// anew at every paint; painted again under a window that closes over them,
// each is the same picture as before.
#pragma once

#include <QString>
#include <functional>

class QFont;
class QPainter;
class QRect;

// Draws what `draw` paints of a text in `rect`, given the rect placed in a
// picture with room around it and a painter with `painter`'s font, pen, direction and hints,
// from a picture kept under `what` and everything the painter writes with;
// false where a picture cannot stand for it (a transformed, translucent or
// opaque-background painter, a device of another resolution, a text that
// may run out of its rect, a rect too large to keep).
bool drawTextFromPicture(QPainter* painter, const QRect& rect, int flags, const QString& what,
                         const std::function<void(QPainter*, const QRect&)>& draw);

// As painter->drawText(rect, flags, text), from a kept picture where one can
// stand for it.
void drawKeptText(QPainter* painter, const QRect& rect, int flags, const QString& text);

// A font in a picture's key: a hash of everything it draws with, where its
// key text costs more than the rest of the picture's lookup.
QString pictureFontKey(const QFont& font);
