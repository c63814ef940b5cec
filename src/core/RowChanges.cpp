/*
 * Passes notices of changed rows to the watchers of their tables and keeps a short history that
 * readers can query. A notice raises one serial, is stored under its table and marks the matching
 * watchers; their refresh runs later from the owner's event loop. A reader keeps the serial of its
 * last reading and hands it to rowsToldSince or onlyRowToldSince to learn whether a partial
 * re-read is enough. The shared state has no lock, so calls must stay on one thread.
 */
#include "core/RowChanges.h"

#include <QHash>
#include <QMetaObject>
#include <deque>
#include <memory>
#include <vector>

namespace {

struct RowWatcher {
    QPointer<QObject> owner;
    QSet<QString> tables;
    std::function<void(const QSet<QString>&)> refresh;
    QSet<QString> told; // since the last refresh
    bool queued = false;
};

std::vector<std::shared_ptr<RowWatcher>>& rowWatchers()
{
    static std::vector<std::shared_ptr<RowWatcher>> watchers;
    return watchers;
}

quint64 g_rowChangeSerial = 0;
quint64 g_allRowsChangedAt = 0;

quint64 g_rowChangeRound = 0; // notices queued in an earlier round are dropped

// The latest notices of each table, with their keys and columns, for the
// watchers that decide by the rows told; older ones are forgotten.
constexpr std::size_t kNoticesKept = 64;

struct KeptNotice {
    quint64 serial = 0;
    RowToldChanged row; // key empty: several rows
};

struct KeptNotices {
    std::deque<KeptNotice> latest;
    quint64 forgottenUpTo = 0; // the serial of the last notice forgotten
};

QHash<QString, KeptNotices>& keptNotices()
{
    static QHash<QString, KeptNotices> kept;
    return kept;
}

void keepNotice(const QString& table, const QVariant& key, const QStringList& columns)
{
    KeptNotices& kept = keptNotices()[table];
    KeptNotice notice;
    notice.serial = g_rowChangeSerial;
    notice.row.key = key.isValid() ? key.toString().trimmed() : QString();
    for (const QString& column : columns)
        if (!column.trimmed().isEmpty())
            notice.row.columns.insert(column.trimmed().toUpper());
    kept.latest.push_back(std::move(notice));
    // Moves the history's limit with the dropped notice. After serials 1 to 65 on one table,
    // serial 1 is gone and forgottenUpTo is 1: a reader holding 0 gets no answer, one holding 1
    // still gets all 64.
    if (kept.latest.size() > kNoticesKept) {
        kept.forgottenUpTo = kept.latest.front().serial;
        kept.latest.pop_front();
    }
}

void dropRowWatcher(const RowWatcher* gone)
{
    auto& watchers = rowWatchers();
    std::erase_if(watchers, [gone](const auto& w) { return w.get() == gone; });
}

// Hands `tables` to the watcher and queues its refresh, once however often told.
void tell(const std::shared_ptr<RowWatcher>& watcher, const QSet<QString>& tables)
{
    // Tables join the set even while a refresh is queued, so telling A and then B gives one
    // refresh with both.
    watcher->told.unite(tables);
    if (watcher->queued)
        return;
    watcher->queued = true;
    std::weak_ptr<RowWatcher> weak = watcher;
    // Queued even on the same thread, so no refresh runs inside a caller's loop over
    // rowWatchers(), where a new watch or a destroyed owner would change the vector.
    QMetaObject::invokeMethod(
        watcher->owner.data(),
        [weak, round = g_rowChangeRound] {
            const std::shared_ptr<RowWatcher> w = weak.lock();
            if (!w || !w->owner || round != g_rowChangeRound)
                return;
            // Flag and set are reset before the refresh, so a notice raised during it queues
            // another run instead of being lost.
            w->queued = false;
            const QSet<QString> told = std::exchange(w->told, {});
            w->refresh(told);
        },
        Qt::QueuedConnection);
}

} // namespace

void noteRowChanged(const QString& table, const QVariant& key, const QStringList& columns)
{
    const QString name = table.trimmed().toUpper();
    if (name.isEmpty())
        return;
    // Raised before the notice is kept, so a reader holding serial 7 finds this one stored as 8
    // and counts it as newer.
    ++g_rowChangeSerial;
    keepNotice(name, key, columns);
    for (const std::shared_ptr<RowWatcher>& watcher : rowWatchers())
        if (watcher->owner && watcher->tables.contains(name))
            tell(watcher, {name});
}

void noteAllRowsChanged()
{
    ++g_rowChangeSerial;
    g_allRowsChangedAt = g_rowChangeSerial;
    for (const std::shared_ptr<RowWatcher>& watcher : rowWatchers())
        if (watcher->owner)
            tell(watcher, watcher->tables);
}

void watchRowChanges(QObject* owner, const QStringList& tables,
                     std::function<void(const QSet<QString>& tables)> refresh, bool first)
{
    if (!owner || tables.isEmpty() || !refresh)
        return;
    auto watcher = std::make_shared<RowWatcher>();
    watcher->owner = owner;
    for (const QString& table : tables)
        if (!table.trimmed().isEmpty())
            watcher->tables.insert(table.trimmed().toUpper());
    watcher->refresh = std::move(refresh);
    const RowWatcher* raw = watcher.get();
    QObject::connect(owner, &QObject::destroyed, [raw] { dropRowWatcher(raw); });
    auto& watchers = rowWatchers();
    watchers.insert(first ? watchers.begin() : watchers.end(), std::move(watcher));
}

quint64 rowChangeSerial()
{
    return g_rowChangeSerial;
}

std::optional<QList<RowToldChanged>> rowsToldSince(quint64 serial, const QString& table)
{
    if (g_allRowsChangedAt > serial)
        return std::nullopt;
    const auto found = keptNotices().constFind(table.trimmed().toUpper());
    // An empty list means nothing was told for this table, while nullopt means the changed rows
    // cannot be named.
    if (found == keptNotices().cend())
        return QList<RowToldChanged>();
    if (found->forgottenUpTo > serial)
        return std::nullopt;
    QList<RowToldChanged> rows;
    for (const KeptNotice& notice : found->latest) {
        if (notice.serial <= serial)
            continue;
        if (notice.row.key.isEmpty())
            return std::nullopt;
        rows << notice.row;
    }
    return rows;
}

// Also true when nothing was told at all, since an empty list holds no other key. The table itself
// may appear in `others` and is skipped there, or its own notices would make the answer false.
bool onlyRowToldSince(quint64 serial, const QString& table, const QVariant& key, const QStringList& others)
{
    for (const QString& other : others) {
        if (other.trimmed().compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            continue;
        const std::optional<QList<RowToldChanged>> told = rowsToldSince(serial, other);
        if (!told || !told->isEmpty())
            return false;
    }
    const std::optional<QList<RowToldChanged>> told = rowsToldSince(serial, table);
    if (!told)
        return false;
    const QString wanted = key.toString().trimmed();
    for (const RowToldChanged& row : *told)
        if (row.key != wanted)
            return false;
    return true;
}

void dropRowChanges()
{
    // Refreshes already posted stay in the event queue, so raising the round makes them return
    // without effect. The serial and the kept notices are left as they are.
    ++g_rowChangeRound;
    for (const std::shared_ptr<RowWatcher>& watcher : rowWatchers()) {
        watcher->told.clear();
        watcher->queued = false;
    }
}

bool rowChangesPending()
{
    for (const std::shared_ptr<RowWatcher>& watcher : rowWatchers())
        if (watcher->queued && watcher->owner)
            return true;
    return false;
}
