/*
 * Replaces symbols in a text by their values, trying longer symbols before shorter ones. The
 * constructor sorts the symbols and indexes them by first character; matches() then scans the text
 * once, and both mergedLength() and apply() build on its list. Matches come in text order and do
 * not overlap, and inserted values are not searched again.
 */
#include "platform/office/MergeText.h"

#include <algorithm>

namespace office {

SymbolMerger::SymbolMerger(const QList<Replacement>& replacements,
                           Qt::CaseSensitivity caseSensitivity)
    : m_replacements(replacements), m_case(caseSensitivity) {
    // Indexes are sorted, not the replacements, because a Match refers to its replacement by
    // index. An empty symbol is left out: it has no first character and would not move the scan
    // forward.
    for (int i = 0; i < m_replacements.size(); ++i)
        if (!m_replacements[i].symbol.isEmpty())
            m_order << i;
    // Longest first; among equal symbols the first given wins (stable sort).
    std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) {
        return m_replacements[a].symbol.size() > m_replacements[b].symbol.size();
    });
    // Filling in m_order's sequence keeps each list in m_byStart longest first.
    for (int index : std::as_const(m_order)) {
        const char16_t key = startKey(m_replacements[index].symbol.front());
        m_starts.set(key);
        m_byStart[key] << index;
    }
}

char16_t SymbolMerger::startKey(QChar c) const {
    // A character beyond the basic plane keeps its case variants under one
    // leading surrogate, so the surrogate itself is the key.
    return m_case == Qt::CaseSensitive || c.isSurrogate() ? c.unicode() : c.toCaseFolded().unicode();
}

bool SymbolMerger::matchesAt(const QString& text, qsizetype at, const QString& symbol) const {
    if (at + symbol.size() > text.size() ||
        QStringView(text).mid(at, symbol.size()).compare(symbol, m_case) != 0)
        return false;
    // A symbol ending in a digit does not match before another digit, so "D1" is not found in
    // "D12".
    const qsizetype after = at + symbol.size();
    return !(symbol.back().isDigit() && after < text.size() && text[after].isDigit());
}

QList<SymbolMerger::Match> SymbolMerger::matches(const QString& text) const {
    QList<Match> found;
    if (m_order.isEmpty())
        return found;
    for (qsizetype at = 0; at < text.size();) {
        const char16_t key = startKey(text[at]);
        if (!m_starts.test(key)) {
            ++at;
            continue;
        }
        bool matched = false;
        // The key is present, since m_starts and m_byStart are filled together. The first hit is
        // the longest, and the scan goes on behind it.
        for (int index : *m_byStart.constFind(key)) {
            const QString& symbol = m_replacements[index].symbol;
            if (matchesAt(text, at, symbol)) {
                found << Match{at, symbol.size(), index};
                at += symbol.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            ++at;
    }
    return found;
}

qint64 SymbolMerger::mergedLength(const QString& text,
                                  const std::function<QString(const QString&)>& encode) const {
    QHash<int, qint64> valueLength; // each value encoded once
    qint64 length = text.size();
    for (const Match& match : matches(text)) {
        auto known = valueLength.constFind(match.replacement);
        if (known == valueLength.constEnd()) {
            const QString& value = m_replacements[match.replacement].value;
            known = valueLength.insert(match.replacement, encode ? encode(value).size() : value.size());
        }
        // Each match trades its symbol for the value: 10 characters with a 2-character symbol and
        // a 5-character value give 13.
        length += known.value() - match.length;
    }
    return length;
}

QString SymbolMerger::apply(const QString& text, int* count,
                            const std::function<QString(const QString&)>& encode) const {
    const QList<Match> found = matches(text);
    if (count)
        *count = int(found.size());
    if (found.isEmpty())
        return text;
    QString result;
    qsizetype done = 0;
    for (const Match& match : found) {
        result += QStringView(text).mid(done, match.start - done);
        const QString& value = m_replacements[match.replacement].value;
        result += encode ? encode(value) : value;
        done = match.start + match.length;
    }
    // The text after the last match.
    result += QStringView(text).mid(done);
    return result;
}

} // namespace office
