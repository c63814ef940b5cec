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
// whole text and its widest word. Words repeat from row to row (names,
// streets), so each word is measured once and remembered.
class CellMeasure {
public:
    CellMeasure(const QFont& font, QPaintDevice* device);
    double width(const QString& text) const;
    // `width` is the whole text's, as width() gave it.
    double widestWord(const QString& text, double width);

private:
    static constexpr qsizetype kMaxWords = 100000;
    QFontMetricsF m_metrics;
    QHash<QString, double> m_words;
};

// Breaking at blanks, and inside a word only when it is wider than the line.
QTextOption wrappedText(Qt::Alignment alignment);

// The height of the text broken into lines of `width` (one line at least).
double wrappedHeight(const QString& text, const QFont& font, QPaintDevice* device, double width);

} // namespace report
