#include "platform/dbf/DbfOrder.h"

#include <algorithm>

void DbfOrder::set(qint64 recno, const QString& key) {
    const auto old = m_keyOf.constFind(recno);
    if (old != m_keyOf.constEnd()) {
        if (*old == key)
            return;
        const Entry entry{*old, recno};
        const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), entry);
        if (at != m_entries.end() && *at == entry)
            m_entries.erase(at);
    }
    const Entry entry{key, recno};
    m_entries.insert(std::upper_bound(m_entries.begin(), m_entries.end(), entry), entry);
    m_keyOf.insert(recno, key);
}

void DbfOrder::assign(std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end());
    m_keyOf.clear();
    m_keyOf.reserve(qsizetype(entries.size()));
    for (const Entry& entry : entries)
        m_keyOf.insert(entry.second, entry.first);
    m_entries = std::move(entries);
}

qint64 DbfOrder::indexOf(qint64 recno) const {
    const auto key = m_keyOf.constFind(recno);
    if (key == m_keyOf.constEnd())
        return -1;
    const Entry entry{*key, recno};
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), entry);
    return at != m_entries.end() && *at == entry ? qint64(at - m_entries.begin()) : -1;
}

qint64 DbfOrder::lowerBound(const QString& key) const {
    const auto at = std::partition_point(m_entries.begin(), m_entries.end(),
                                         [&](const Entry& e) { return e.first < key; });
    return qint64(at - m_entries.begin());
}

qint64 DbfOrder::upperBoundPrefix(const QString& key) const {
    // Keys that start with `key` follow `key` itself in the sort, so the
    // predicate holds for one leading run of entries.
    const auto at = std::partition_point(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return e.first <= key || e.first.startsWith(key);
    });
    return qint64(at - m_entries.begin());
}
