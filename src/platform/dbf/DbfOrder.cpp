/*
 * Keeps an in-memory order as two structures that must agree: a vector sorted by key, then record
 * number, and a hash from record number to its key. Changes go through both, the hash telling
 * where a record's old entry stands in the vector. Lookups by position are binary searches over
 * the vector, so they depend on its sorting.
 */
#include "platform/dbf/DbfOrder.h"

#include <QtEndian>

#include <algorithm>

namespace {
bool memoryEntryLess(const DbfIndexEntry& a, const DbfIndexEntry& b) {
    return dbfCompareEntries(a, b) < 0;
}
} // namespace

// Big-endian puts the high byte first, so a byte comparison ranks the code units by value: U+0041
// becomes 00 41 and sorts before U+0391, 03 91.
QByteArray DbfMemoryOrder::keyBytes(const QString& text) {
    QByteArray bytes(text.size() * 2, '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        qToBigEndian<quint16>(text.at(i).unicode(), bytes.data() + 2 * i);
    return bytes;
}

QString DbfMemoryOrder::keyText(const QByteArray& key) {
    QString text(key.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromBigEndian<quint16>(key.constData() + 2 * i));
    return text;
}

void DbfMemoryOrder::set(qint64 recno, const QByteArray& key) {
    const auto old = m_keyOf.constFind(recno);
    if (old != m_keyOf.constEnd()) {
        if (*old == key)
            return;
        const DbfIndexEntry entry{*old, recno};
        // The old entry has to leave before the new one goes in, or the record would stand under
        // two keys.
        const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), entry, memoryEntryLess);
        if (at != m_entries.end() && *at == entry)
            m_entries.erase(at);
    }
    const DbfIndexEntry entry{key, recno};
    m_entries.insert(std::upper_bound(m_entries.begin(), m_entries.end(), entry, memoryEntryLess), entry);
    m_keyOf.insert(recno, key);
}

void DbfMemoryOrder::assign(std::vector<DbfIndexEntry> entries) {
    dbfSortEntries(entries);
    m_keyOf.clear();
    m_keyOf.reserve(qsizetype(entries.size()));
    for (const DbfIndexEntry& entry : entries)
        m_keyOf.insert(entry.recno, entry.key);
    m_entries = std::move(entries);
}

std::optional<QByteArray> DbfMemoryOrder::keyOf(qint64 recno) const {
    const auto key = m_keyOf.constFind(recno);
    if (key == m_keyOf.constEnd())
        return std::nullopt;
    return *key;
}

std::optional<DbfIndexEntry> DbfMemoryOrder::firstWhere(const DbfEntryTest& test) {
    // The test must turn from false to true at most once along the order; negating it gives
    // partition_point the true-then-false shape it needs.
    const auto at = std::partition_point(m_entries.begin(), m_entries.end(),
                                         [&](const DbfIndexEntry& e) { return !test(e); });
    if (at == m_entries.end())
        return std::nullopt;
    return *at;
}

std::optional<DbfIndexEntry> DbfMemoryOrder::lastWhere(const DbfEntryTest& test) {
    const auto at = std::partition_point(m_entries.begin(), m_entries.end(), test);
    if (at == m_entries.begin())
        return std::nullopt;
    return *(at - 1);
}
