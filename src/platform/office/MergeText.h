// Merge symbols and their values, applied to a text in one pass: at each
// place the longest symbol that stands there wins, every occurrence is
// replaced, and an inserted value is never searched again (a value that holds
// another symbol keeps it as text). A symbol that ends in a digit does not
// match where a further digit follows, so "@@1" leaves "@@10" alone.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <bitset>
#include <functional>

namespace office {

struct Replacement {
    QString symbol;
    QString value;
};

class SymbolMerger {
public:
    struct Match {
        qsizetype start = 0;
        qsizetype length = 0;
        int replacement = 0; // index into the replacements given
    };

    explicit SymbolMerger(const QList<Replacement>& replacements,
                          Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive);

    bool isEmpty() const { return m_order.isEmpty(); }
    const QString& value(int replacement) const { return m_replacements[replacement].value; }

    // The symbols found in `text`, left to right, never overlapping.
    QList<Match> matches(const QString& text) const;
    // `text` with every symbol replaced by its value passed through `encode`
    // (the value as it is when none); `count` receives the number replaced.
    QString apply(const QString& text, int* count = nullptr,
                  const std::function<QString(const QString&)>& encode = {}) const;
    // The length apply() would give, known without putting it together.
    qint64 mergedLength(const QString& text, const std::function<QString(const QString&)>& encode = {}) const;

private:
    bool matchesAt(const QString& text, qsizetype at, const QString& symbol) const;
    // The character a symbol starting here is looked up by (folded when case is ignored).
    char16_t startKey(QChar c) const;

    QList<Replacement> m_replacements;
    QList<int> m_order; // indexes of non-empty symbols, longest first
    Qt::CaseSensitivity m_case;
    // The symbols by their first character, longest first: a text is walked
    // once, each place trying only the symbols that can start there.
    std::bitset<65536> m_starts;
    QHash<char16_t, QList<int>> m_byStart;
};

} // namespace office
