/*
 * Works out column widths and text heights for a report page from plain numbers and font metrics.
 * Widths start as shares of the room and are then raised towards the columns' minimums.
 * CellMeasure answers repeated width questions from tables it fills as characters turn up, and
 * hands a text to Qt whole when the tables cannot cover it. Wrapped heights come from a real
 * QTextLayout run, unless the text fits on one line.
 */
#include "platform/report/ReportColumnLayout.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <numeric>

namespace report {

// Both lists are indexed by the same column number, so minimums needs at least as many entries as
// shares. Without room, each width is 0.
QVector<double> fittedColumnWidths(const QVector<double>& shares, const QVector<double>& minimums, double room)
{
    const qsizetype n = shares.size();
    const double shareTotal = std::accumulate(shares.begin(), shares.end(), 0.0);
    const double minimumTotal = std::accumulate(minimums.begin(), minimums.end(), 0.0);
    QVector<double> widths(n, 0.0);
    if (n == 0 || room <= 0)
        return widths;
    // Minimums of 30 and 90 in a room of 60 give 15 and 45. Returning here also means that below,
    // the room is larger than all minimums together.
    if (minimumTotal >= room) {
        for (qsizetype c = 0; c < n; ++c)
            widths[c] = minimumTotal > 0 ? room * minimums[c] / minimumTotal : room / double(n);
        return widths;
    }
    // With room 100, shares 1, 1, 8 and minimums 20, 10, 30, the widths start as 10, 10, 80. The
    // first column lacks 10 and the third has 50 to spare, so the result is 20, 10, 70.
    for (qsizetype c = 0; c < n; ++c)
        widths[c] = shareTotal > 0 ? room * shares[c] / shareTotal : room / double(n);
    // Raise the narrow ones to their minimum and take the difference from the
    // others' slack; repeat while a column falls below its minimum that way.
    for (int round = 0; round < n; ++round) {
        double missing = 0;
        double slack = 0;
        for (qsizetype c = 0; c < n; ++c) {
            if (widths[c] < minimums[c]) {
                missing += minimums[c] - widths[c];
                widths[c] = minimums[c];
            } else {
                slack += widths[c] - minimums[c];
            }
        }
        if (missing <= 0 || slack <= 0)
            break;
        // Every column above its minimum loses the same fraction of its excess, so the widths
        // still add up to the room.
        for (qsizetype c = 0; c < n; ++c)
            if (widths[c] > minimums[c])
                widths[c] -= missing * (widths[c] - minimums[c]) / slack;
    }
    return widths;
}

double widestWord(const QString& text, const QFont& font, QPaintDevice* device)
{
    const QFontMetricsF metrics(font, device);
    double widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

namespace {

// Whether a character's width in a text is its own advance plus the pair
// adjustments: the letters, digits and signs of Latin and Greek. Not the
// control characters (a tab takes the width of its stop), combining marks,
// surrogates or scripts that shape their letters by their neighbours.
bool measuredByPairs(char16_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return false;
    return c < 0x0300 || (c >= 0x0370 && c < 0x0400) || (c >= 0x1F00 && c < 0x2000) ||
           (c >= 0x2010 && c < 0x2028) || (c >= 0x2030 && c < 0x205F) || (c >= 0x20A0 && c < 0x20C0);
}

} // namespace

CellMeasure::CellMeasure(const QFont& font, QPaintDevice* device)
    : m_metrics(font, device), m_pairs(kMaxSlots * kMaxSlots, qQNaN())
{
}

int CellMeasure::slotOf(char16_t c)
{
    // Repeated characters skip the hash lookup. The initial -1 equals no char16_t, so the first
    // call goes on to the table.
    if (c == m_lastChar)
        return m_lastSlot;
    auto it = m_slots.constFind(c);
    if (it == m_slots.constEnd()) {
        // Once the table is full, a new character gets -1 and its text is measured whole;
        // characters already known keep their slots.
        if (m_slots.size() >= kMaxSlots)
            return -1;
        // The slot is the size of m_advances before the append, which keeps it the index of this
        // character's advance.
        it = m_slots.insert(c, int(m_advances.size()));
        m_advances.append(m_metrics.horizontalAdvance(QChar(c)));
    }
    m_lastChar = c;
    m_lastSlot = *it;
    return *it;
}

bool CellMeasure::pairWidth(QStringView text, double* width)
{
    double sum = 0;
    int previous = -1;
    char16_t previousChar = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const int slot = measuredByPairs(c) ? slotOf(c) : -1;
        if (slot < 0)
            return false;
        sum += m_advances[slot];
        if (previous >= 0) {
            // The row is the left character and the column the right one, because AV and VA may
            // differ.
            double& pair = m_pairs[previous * kMaxSlots + slot];
            // If A and V are 7 wide each and AV is 13, the stored adjustment is -1.
            if (qIsNaN(pair)) {
                const QChar two[] = {QChar(previousChar), ch};
                pair = m_metrics.horizontalAdvance(QString(two, 2)) - m_advances[previous] - m_advances[slot];
            }
            sum += pair;
        }
        previous = slot;
        previousChar = c;
    }
    *width = sum;
    return true;
}

double CellMeasure::width(const QString& text)
{
    double measured = 0;
    return pairWidth(text, &measured) ? measured : m_metrics.horizontalAdvance(text);
}

double CellMeasure::widestWord(const QString& text, double width)
{
    // A text without blanks is a single word, so the width already measured is returned without a
    // second pass.
    if (!text.contains(QLatin1Char(' ')))
        return width;
    double widest = 0;
    for (const QStringView word : QStringView(text).tokenize(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        double measured = 0;
        if (!pairWidth(word, &measured))
            measured = m_metrics.horizontalAdvance(word.toString());
        widest = std::max(widest, measured);
    }
    return widest;
}

QTextOption wrappedText(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

double wrappedHeight(const QString& text, const QFont& font, QPaintDevice* device, double width)
{
    const QFontMetricsF metrics(font, device);
    if (metrics.horizontalAdvance(text) <= width)
        return metrics.height();
    QTextLayout layout(text, font, device);
    layout.setTextOption(wrappedText(Qt::AlignLeft));
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the height is read and the next line created, since it
        // decides how much text this line takes.
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return std::max(height, metrics.height());
}

} // namespace report
