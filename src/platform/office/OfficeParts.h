// What the Office document layer does inside one XML part: merging symbols
// into its text, reading its text, and filling its pictures. Used by
// OfficeDocument; each works on the part's text and gives the changed text.
#pragma once

#include <QList>
#include <QString>

#include "platform/office/MergeText.h"

namespace office {

// How a format writes its text: which elements make a paragraph (the scope
// within which a symbol may be split over text runs) and which hold its text.
enum class Dialect { Word, Slides, Sheet, Odf };

// What the parts of one merge may still come to, in characters of XML text
// (MaxMergedText in all): each part's merged text is paid for as its values
// go in, and a paragraph's before its values are put together.
struct MergeBudget {
    qint64 left = 0;
    bool exceeded = false;
};

// Merges the symbols into the part's text. The number of symbols replaced;
// -1 when the part is not well-formed XML, -2 when its merged text would pass
// what the budget has left (then `out` is untouched; `budget` is paid only
// for a part merged).
int mergeTextPart(const QString& part, Dialect dialect, const SymbolMerger& merger, QString* out,
                  MergeBudget* budget);

// The text of the part's paragraphs, one per line.
QString partText(const QString& part, Dialect dialect);

// A picture for the drawings of one part: the relationship id or the package
// path (ODF) that the matching drawings are pointed at.
struct PictureTarget {
    QString key;       // alternative text to match (trimmed, any case)
    QString reference; // OOXML: relationship id; ODF: path of the picture in the package
};

// Points every drawing of the part whose alternative text is the key (for
// slides also every shape whose whole text is the key) at the picture; a
// shape without a picture gets it as its fill. How many drawings matched.
int fillPicturesInPart(const QString& part, Dialect dialect, const PictureTarget& picture,
                       QString* out);

} // namespace office
