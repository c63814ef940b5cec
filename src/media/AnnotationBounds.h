// The bounds an annotation file is read within. A file may come from
// anywhere and state any number: its points are brought within the picture
// grown by its own size each way, its pens and text sizes within what a
// picture shows, and a file past the counts or the drawn length below is
// refused, so that no file makes a repaint of the layer slow or its memory
// large (Qt strokes the whole of a line, also the part far outside the view).
#pragma once

#include <QJsonArray>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace annotationbounds {

inline constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;
inline constexpr int kMaxItems = 5000;
inline constexpr int kMaxPoints = 200000;
// The characters of all texts together, each counted as its point size:
// what laying them out and drawing them costs.
inline constexpr qint64 kMaxTextWork = 400000;
inline constexpr int kMaxPenWidth = 100;
inline constexpr int kMaxTextSize = 500;
// The lines of all items together are at most this many times the way round
// the layer (its width and height twice).
inline constexpr int kMaxDrawnRounds = 100;
// The segments of all lines together, each counted as its pen's width plus
// two: what stroking them costs (a wide pen's joins are drawn at every point).
inline constexpr qint64 kMaxStrokeWork = 1000000;

struct Bounded {
    QJsonArray items;
    // Items whose points, move, pen or text size were brought within bounds.
    int broughtWithin = 0;
    // Not empty when the file is refused: why, as {Greek, English, Turkish}.
    QStringList refusal;
};

// The items of a file, for a layer drawn over `layer` (the picture's size, or
// the empty scene's) of a picture of `picture` (its own size, also when it is
// too large to show; empty when there is none).
Bounded bound(const QJsonArray& items, const QSizeF& layer, const QSizeF& picture);

} // namespace annotationbounds
