// How a paged report fits its texts: columns at least as wide as their widest
// word where the page allows, and texts broken into lines inside their column
// instead of being cut.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QTextOption>
#include <QVector>

class QPaintDevice;

namespace report {

// Widths for columns that share `room` in the proportions `shares`, each given
// at least its `minimum` where all minimums fit; the other columns give up the
// difference in proportion to what they have beyond their own minimum. When
// the minimums alone are wider than the room, the room is shared in their
// proportions.
QVector<double> fittedColumnWidths(const QVector<double>& shares, const QVector<double>& minimums, double room);

// The widest word of a text (its parts between blanks) in the font.
double widestWord(const QString& text, const QFont& font, QPaintDevice* device);

// The widths of many texts in one font, as a report's cells need them: the
// whole text and its widest word. Shaping every cell's text costs more than
// everything else a report does with it, so a text of the scripts whose width
// is made up of its characters' advances and the adjustments (kerning) of
// each adjacent pair (Latin, Greek, digits and punctuation, no combining
// marks) is measured from those, each read from Qt's shaping once per
// character and pair; any other text is shaped whole.
class CellMeasure {
public:
    CellMeasure(const QFont& font, QPaintDevice* device);
    double width(const QString& text);
    // `width` is the whole text's, as width() gave it.
    double widestWord(const QString& text, double width);

private:
    // The text's width from advances and pairs; false when it has a character
    // those cannot measure.
    bool pairWidth(QStringView text, double* width);
    int slotOf(char16_t c);

    // Characters get small numbers as they are first met, so a pair's
    // adjustment is found in a square table of them.
    static constexpr int kMaxSlots = 256;
    QFontMetricsF m_metrics;
    QHash<char16_t, int> m_slots;
    QVector<double> m_advances;
    QVector<double> m_pairs; // kMaxSlots × kMaxSlots, NaN where not read yet
    int m_lastChar = -1;
    int m_lastSlot = -1;
};

// Breaking at blanks, and inside a word only when it is wider than the line.
QTextOption wrappedText(Qt::Alignment alignment);

// The height of the text broken into lines of `width` (one line at least).
double wrappedHeight(const QString& text, const QFont& font, QPaintDevice* device, double width);

} // namespace report
