/*
 * Serves grid rows from a source while holding only part of them. m_known is the row count the
 * view sees, and m_buffer holds some of those rows by number; data() fetches a missing row
 * together with its step. A counted source makes every row known at once, while otherwise
 * fetchMore() or knowRowsUpTo() extends m_known until m_atEnd is set. Reads end in trimBuffer(),
 * which bounds the buffer around the rows last wanted. setRowSource() comes first, since without a
 * source there are no rows.
 */
#include "fields/StepwiseGridModel.h"

#include <QScopedValueRollback>
#include <cstdlib>

GRANULARITYDATABROWSER::GRANULARITYDATABROWSER(QObject* owner) : QAbstractTableModel(owner)
{
    m_granularity = 20;
    m_maximum = 160;
}

void GRANULARITYDATABROWSER::setRowSource(BrowserRowSource source)
{
    // -1 selects stepwise reading; a count of 0 is still a counted, empty source.
    const int counted = source.fetch && source.count ? source.count() : -1;
    beginResetModel();
    m_source = std::move(source);
    m_buffer.clear();
    m_counted = counted >= 0;
    m_known = qMax(counted, 0);
    m_atEnd = true; // views fetch the first step once the reset is over
    endResetModel();
    // A counted source stays at its end, because fetchMore() has nothing to add.
    m_atEnd = m_counted || !m_source.fetch;
}

void GRANULARITYDATABROWSER::IVELTOBUFFERGRANULARITY(const QVariant& value)
{
    // At least 1, because load() and readRows() divide by it.
    m_granularity = qMax(1, value.toInt());
}

void GRANULARITYDATABROWSER::IVELTOBUFFERMAXIMUM(const QVariant& value)
{
    // A smaller maximum takes effect at the next trim, not at once.
    m_maximum = qMax(1, value.toInt());
}

int GRANULARITYDATABROWSER::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_known;
}

int GRANULARITYDATABROWSER::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_source.headers.size());
}

QVariant GRANULARITYDATABROWSER::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0
        && section < m_source.headers.size())
        return m_source.headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant GRANULARITYDATABROWSER::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_known || role != Qt::DisplayRole)
        return {};
    if (!m_buffer.contains(index.row()))
        load(index.row());
    // If the source gave no such row, this is an empty list and the cell is blank; the next
    // request tries again.
    const QVariantList row = m_buffer.value(index.row());
    return index.column() < row.size() ? row.at(index.column()) : QVariant();
}

bool GRANULARITYDATABROWSER::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_atEnd && !m_fetching;
}

void GRANULARITYDATABROWSER::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_atEnd || m_fetching)
        return;
    // views that listen to the insert must not start the next step inside it
    const QScopedValueRollback<bool> busy(m_fetching, true);
    ++m_fetches;
    const QList<QVariantList> rows = m_source.fetch(m_known, m_granularity);
    // Set before the insert is announced. A source of exactly 40 rows read in steps of 20 needs a
    // third, empty fetch to find its end.
    if (rows.size() < m_granularity)
        m_atEnd = true;
    if (rows.isEmpty())
        return;
    beginInsertRows({}, m_known, m_known + int(rows.size()) - 1);
    for (int i = 0; i < rows.size(); ++i)
        m_buffer.insert(m_known + i, rows.at(i));
    m_known += int(rows.size());
    endInsertRows();
    // Trimmed only after the insert, so views reacting to it find the new rows still buffered.
    trimBuffer(m_known - 1);
}

bool GRANULARITYDATABROWSER::knowRowsUpTo(int row)
{
    if (row < m_known)
        return row >= 0;
    if (m_atEnd || m_fetching)
        return false;
    // These rows are announced without being buffered; data() reads them later.
    beginInsertRows({}, m_known, row);
    m_known = row + 1;
    endInsertRows();
    return true;
}

void GRANULARITYDATABROWSER::trimBuffer(int around) const
{
    // The keys are sorted, so the farthest row is the first or the last one. With rows 0 to 179
    // held, a maximum of 160 and around at 179, rows 0 to 19 go.
    while (m_buffer.size() > m_maximum) {
        const int lo = m_buffer.firstKey();
        const int hi = m_buffer.lastKey();
        m_buffer.remove(std::abs(around - lo) >= std::abs(around - hi) ? lo : hi);
    }
}

void GRANULARITYDATABROWSER::load(int row) const
{
    // With steps of 20, row 47 starts the read at 40; if 50 rows are known, only 10 are asked for.
    const int first = row - row % m_granularity;
    ++m_fetches;
    store(first, m_source.fetch(first, qMin(m_granularity, m_known - first)), row);
}

void GRANULARITYDATABROWSER::store(int first, const QList<QVariantList>& rows, int around) const
{
    for (int i = 0; i < rows.size(); ++i)
        m_buffer.insert(first + i, rows.at(i));
    trimBuffer(around);
}

void GRANULARITYDATABROWSER::readRows(int first, int last)
{
    first = qMax(first, 0);
    last = qMin(last, m_known - 1);
    // Only held rows at the two ends are skipped; those between missing rows are read again, so
    // that one fetch is enough.
    while (first <= last && m_buffer.contains(first))
        ++first;
    while (last >= first && m_buffer.contains(last))
        --last;
    if (first > last || !m_source.fetch)
        return;
    // Whole steps, as load() reads them, within the buffer's maximum.
    first -= first % m_granularity;
    // With steps of 20, rows 35 to 65 widen to 20 to 79 when that many are known.
    last = qMin(m_known - 1, last - last % m_granularity + m_granularity - 1);
    const int count = qMin(last - first + 1, m_maximum);
    ++m_fetches;
    // Trimming centres on the middle of the block; centring on one end could drop fresh rows at
    // the other.
    store(first, m_source.fetch(first, count), first + count / 2);
}

bool GRANULARITYDATABROWSER::setBufferedValue(int row, int column, const QVariant& value)
{
    auto found = m_buffer.find(row);
    // A row not held is refused rather than fetched, and the source itself is not changed.
    if (found == m_buffer.end() || column < 0 || column >= found->size())
        return false;
    (*found)[column] = value;
    Q_EMIT dataChanged(index(row, column), index(row, column));
    return true;
}

void GRANULARITYDATABROWSER::rereadRow(int row)
{
    if (!m_buffer.contains(row) || !m_source.fetch)
        return;
    ++m_fetches;
    const QList<QVariantList> rows = m_source.fetch(row, 1);
    if (rows.isEmpty()) {
        m_buffer.remove(row); // read when shown
        return;
    }
    m_buffer.insert(row, rows.first());
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void GRANULARITYDATABROWSER::rowInserted(int row)
{
    // row may equal m_known, which appends.
    if (!m_counted || row < 0 || row > m_known)
        return;
    beginInsertRows({}, row, row);
    QMap<int, QVariantList> held;
    // A new map is built because moving keys in place would overwrite the neighbour. Inserting at
    // 5 moves rows 5 and 6 to 6 and 7, leaving 5 to be read.
    for (auto it = m_buffer.cbegin(); it != m_buffer.cend(); ++it)
        held.insert(it.key() < row ? it.key() : it.key() + 1, it.value());
    m_buffer.swap(held);
    ++m_known;
    endInsertRows();
    // The new row alone, now: the view shows it next, and the rows held
    // around it are not read again with it.
    ++m_fetches;
    const QList<QVariantList> rows = m_source.fetch(row, 1);
    // If the source gives no row, the gap stays and data() reads it when shown.
    if (rows.size() == 1)
        store(row, rows, row);
}
