#include "platform/report/ReportColumnLayout.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <numeric>

namespace report {

QVector<double> fittedColumnWidths(const QVector<double>& shares, const QVector<double>& minimums, double room)
{
    const qsizetype n = shares.size();
    const double shareTotal = std::accumulate(shares.begin(), shares.end(), 0.0);
    const double minimumTotal = std::accumulate(minimums.begin(), minimums.end(), 0.0);
    QVector<double> widths(n, 0.0);
    if (n == 0 || room <= 0)
        return widths;
    if (minimumTotal >= room) {
        for (qsizetype c = 0; c < n; ++c)
            widths[c] = minimumTotal > 0 ? room * minimums[c] / minimumTotal : room / double(n);
        return widths;
    }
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

CellMeasure::CellMeasure(const QFont& font, QPaintDevice* device) : m_metrics(font, device) {}

double CellMeasure::width(const QString& text) const
{
    return m_metrics.horizontalAdvance(text);
}

double CellMeasure::widestWord(const QString& text, double width)
{
    if (!text.contains(QLatin1Char(' ')))
        return width;
    double widest = 0;
    for (const QStringView word : QStringView(text).tokenize(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = word.toString();
        auto known = m_words.constFind(key);
        if (known == m_words.constEnd()) {
            if (m_words.size() >= kMaxWords)
                m_words.clear();
            known = m_words.insert(key, m_metrics.horizontalAdvance(key));
        }
        widest = std::max(widest, *known);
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
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return std::max(height, metrics.height());
}

} // namespace report
