/*
 * Keeps result column descriptions by statement text and stops answering from them once a
 * process-wide counter shows a catalogue change.
 */
#include "platform/odbc/ResultColumns.h"

#include <atomic>

namespace odbc {

namespace {

std::atomic<quint64> g_catalogueChanges{0};

} // namespace

void ResultColumnCache::noteCatalogueChanged()
{
    ++g_catalogueChanges;
}

// The pointer leads into the hash, so use it before the next keep() or clear().
const ResultColumns* ResultColumnCache::find(const QString& sql, int count) const
{
    if (m_generation != g_catalogueChanges.load())
        return nullptr;
    const auto kept = m_kept.constFind(sql);
    return kept != m_kept.cend() && kept->size() == count ? &*kept : nullptr;
}

void ResultColumnCache::keep(const QString& sql, const ResultColumns& columns)
{
    const quint64 now = g_catalogueChanges.load();
    // A full cache is emptied whole, like an outdated one.
    if (m_generation != now || m_kept.size() >= kMaxKept) {
        m_kept.clear();
        m_generation = now;
    }
    m_kept.insert(sql, columns);
}

} // namespace odbc
