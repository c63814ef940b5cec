// Navigation, visibility, orders, index files, seek and scope of DbfTable.
#include "platform/dbf/DbfTable.h"

#include <QFile>
#include <QFileInfo>

#include "platform/dbf/DbfValue.h"

namespace {

// The key bytes of a scope's bottom: keys up to it, and keys that begin with it.
bool atOrBefore(const QByteArray& key, const QByteArray& bottom) {
    // Cutting the key to the length of the bottom makes the bound cover every key that begins with
    // it: for a bottom of "AB", the key "ABZ" is cut to "AB" and stays inside, while "ACA" becomes
    // "AC" and falls outside.
    return dbfCompareKeys(key.left(bottom.size()), bottom) <= 0;
}

DbfError pastTheTable(const QString& path, qint64 recno) {
    return dbfError(DbfStatus::BadIndex,
                    QStringLiteral("Το αρχείο δεικτών δείχνει την εγγραφή ") + QString::number(recno) +
                        QStringLiteral(" που δεν υπάρχει: ") + path,
                    QStringLiteral("The index points at record ") + QString::number(recno) +
                        QStringLiteral(", which does not exist: ") + path);
}

} // namespace

// Judges the record now in m_record, so the caller must load it first. The filter gets the table
// itself and reads the same buffer; it is not called for a deleted record that is hidden.
bool DbfTable::isVisible() {
    if (!m_showDeleted && m_record.at(0) == '*')
        return false;
    return !m_filter || m_filter(*this);
}

// Order numbers start at 1 and the list at 0, so order 3 is m_orders[2]; null stands for the
// natural order. The pointer is borrowed and dies when its order is erased.
DbfOrder* DbfTable::activeOrder() const {
    return m_order == 0 ? nullptr : m_orders[size_t(m_order - 1)].get();
}

// An unset bound lets everything through on its side. The top is compared with the whole key, the
// bottom with the key's beginning.
bool DbfTable::withinScope(const DbfIndexEntry& entry) const {
    if (m_scopeTop && dbfCompareKeys(entry.key, *m_scopeTop) < 0)
        return false;
    return !m_scopeBottom || atOrBefore(entry.key, *m_scopeBottom);
}

// An entry an order gave: nothing past the scope; damage becomes the table's status.
std::optional<DbfIndexEntry> DbfTable::seqFound(DbfOrder* order, std::optional<DbfIndexEntry> entry) {
    // Tested before the entry is looked at: a damaged index and the plain end of the sequence both
    // end in nullopt, and m_error is what lets callers such as skip tell them apart. The cast
    // relies on failure coming from file orders.
    if (order->failed()) {
        m_error = static_cast<DbfFileOrder*>(order)->file()->error();
        return std::nullopt;
    }
    if (entry && !withinScope(*entry))
        return std::nullopt;
    return entry;
}

// In the natural order the key stays empty and the record number alone is the position. In an
// order, the search starts at the scope's top and seqFound turns the result down when it already
// lies past the bottom, which is how an empty scope gives nothing.
std::optional<DbfIndexEntry> DbfTable::seqFirst() {
    DbfOrder* order = activeOrder();
    if (!order)
        return recCount() >= 1 ? std::optional<DbfIndexEntry>(DbfIndexEntry{{}, 1}) : std::nullopt;
    if (m_scopeTop) {
        const QByteArray top = *m_scopeTop;
        return seqFound(order, order->firstWhere(
                                   [&](const DbfIndexEntry& e) { return dbfCompareKeys(e.key, top) >= 0; }));
    }
    return seqFound(order, order->firstWhere([](const DbfIndexEntry&) { return true; }));
}

std::optional<DbfIndexEntry> DbfTable::seqLast() {
    DbfOrder* order = activeOrder();
    if (!order) {
        const qint64 count = recCount();
        return count >= 1 ? std::optional<DbfIndexEntry>(DbfIndexEntry{{}, count}) : std::nullopt;
    }
    // The condition holds for a leading run of the entries and fails after it, so its last match
    // is the end of the scope. Whether that entry also reaches the top bound is left to seqFound.
    if (m_scopeBottom) {
        const QByteArray bottom = *m_scopeBottom;
        return seqFound(order, order->lastWhere(
                                   [&](const DbfIndexEntry& e) { return atOrBefore(e.key, bottom); }));
    }
    return seqFound(order, order->lastWhere([](const DbfIndexEntry&) { return true; }));
}

std::optional<DbfIndexEntry> DbfTable::seqNext(const DbfIndexEntry& from) {
    DbfOrder* order = activeOrder();
    // The count is asked for at each step, so in a shared table a forward walk also reaches
    // records appended meanwhile.
    if (!order)
        return from.recno + 1 <= recCount()
                   ? std::optional<DbfIndexEntry>(DbfIndexEntry{{}, from.recno + 1})
                   : std::nullopt;
    // Compares key and record number together, so records with equal keys are visited one by one:
    // from ("A", 3) the next entry can be ("A", 7). Comparing keys alone would jump over the
    // duplicates.
    return seqFound(order, order->firstWhere([&](const DbfIndexEntry& e) {
        return dbfCompareEntries(e, from) > 0;
    }));
}

std::optional<DbfIndexEntry> DbfTable::seqPrev(const DbfIndexEntry& from) {
    DbfOrder* order = activeOrder();
    if (!order)
        return from.recno - 1 >= 1 ? std::optional<DbfIndexEntry>(DbfIndexEntry{{}, from.recno - 1})
                                   : std::nullopt;
    // Mirror of seqNext: the last entry strictly below `from` by key and record number. `from`
    // itself need not be in the order, so a position worked out from a record's key serves as
    // well.
    return seqFound(order, order->lastWhere([&](const DbfIndexEntry& e) {
        return dbfCompareEntries(e, from) < 0;
    }));
}

DbfIndexEntry DbfTable::currentPosition() const {
    DbfOrder* order = activeOrder();
    if (!order)
        return {{}, m_recno};
    // The remembered entry counts only for the same order and the same record. After goTo to
    // another record or a change of order it no longer matches, and the position is worked out
    // from the record instead.
    if (m_position && m_positionOrder == m_order && m_position->recno == m_recno)
        return *m_position;
    // Uses the bytes as the file holds them, since the index was keyed from those and not from
    // edits still in m_record.
    if (order->inFile())
        return {static_cast<DbfFileOrder*>(order)->key().keyOf(m_stored), m_recno};
    const auto& memory = static_cast<DbfMemoryOrder&>(*order);
    // The key the order already holds for this record comes first; the key function runs only when
    // the order has no entry for it.
    if (const std::optional<QByteArray> key = memory.keyOf(m_recno))
        return {*key, m_recno};
    return {DbfMemoryOrder::keyBytes(keyFor(memory)), m_recno};
}

// Loads entry after entry until one is visible, and records where it stopped so that the next move
// continues from that entry. Running out of entries leaves the table at end of file; a record that
// fails to load returns false at once, without that step.
bool DbfTable::settleForward(std::optional<DbfIndexEntry> from) {
    const qint64 count = from ? recCount() : 0;
    for (std::optional<DbfIndexEntry> at = from; at; at = seqNext(*at)) {
        // An index entry can name a record the table does not have. The walk ends there with
        // BadIndex instead of reading outside the records.
        if (at->recno < 1 || at->recno > count) {
            setEofPosition();
            m_error = pastTheTable(m_path, at->recno);
            return false;
        }
        if (!loadRecord(at->recno))
            return false;
        if (isVisible()) {
            m_eof = m_bof = false;
            m_position = *at;
            m_positionOrder = m_order;
            return true;
        }
    }
    setEofPosition();
    return false;
}

// Unlike settleForward, running out of entries does not set the end-of-file position: goBottom
// goes there itself, while skip returns to the first visible record. Until the caller does so, the
// record buffer may hold a hidden record that was passed over.
bool DbfTable::settleBackward(std::optional<DbfIndexEntry> from) {
    const qint64 count = from ? recCount() : 0;
    for (std::optional<DbfIndexEntry> at = from; at; at = seqPrev(*at)) {
        if (at->recno < 1 || at->recno > count) {
            m_error = pastTheTable(m_path, at->recno);
            return false;
        }
        if (!loadRecord(at->recno))
            return false;
        if (isVisible()) {
            m_eof = m_bof = false;
            m_position = *at;
            m_positionOrder = m_order;
            return true;
        }
    }
    return false;
}

// Ignores filter, deleted marks and scope. A number outside 1 to recCount(), such as 0, is no
// error: it gives the end-of-file position and true. The pending record is committed first because
// loading another one replaces the buffer, and clearError comes after that so a failed commit
// keeps its status.
bool DbfTable::goTo(qint64 recno) {
    if (!requireOpen() || !commit())
        return false;
    clearError(); // the status tells of this move only
    m_bof = false;
    if (recno >= 1 && recno <= recCount()) {
        if (!loadRecord(recno))
            return false;
        m_eof = false;
    } else {
        setEofPosition();
    }
    return true;
}

// The result tells whether the move went without error, not whether a record was found: an empty
// view returns true with eof and bof both set.
bool DbfTable::goTop() {
    if (!requireOpen() || !commit())
        return false;
    clearError(); // the status tells of this move only
    catchUpOrders();
    if (!settleForward(seqFirst()))
        m_bof = true; // empty view: both ends at once
    return m_error.status == DbfStatus::Ok;
}

bool DbfTable::goBottom() {
    if (!requireOpen() || !commit())
        return false;
    clearError(); // the status tells of this move only
    catchUpOrders();
    // settleBackward leaves the position open when it finds nothing, so the end-of-file state is
    // set here.
    if (!settleBackward(seqLast())) {
        setEofPosition();
        m_bof = true;
    }
    return m_error.status == DbfStatus::Ok;
}

// Moves by visible records, one step at a time, and stops early at either end. Reaching an end is
// not a failure, so callers must look at eof() and bof() and not at the result.
bool DbfTable::skip(qint64 count) {
    if (!requireOpen() || !commit())
        return false;
    clearError(); // the status tells of this move only
    catchUpOrders();
    // skip(0) reads the current record again, which brings in what another process wrote to it; at
    // end of file there is nothing to read.
    if (count == 0)
        return m_eof || loadRecord(m_recno);
    for (qint64 step = 0; step < qAbs(count) && m_error.status == DbfStatus::Ok; ++step) {
        if (count > 0) {
            if (m_eof)
                break;
            if (!settleForward(seqNext(currentPosition())))
                break;
        } else {
            // End of file counts as the place just after the last record. With 10 visible records
            // in natural order, skip(-1) from there lands on 10 and skip(-2) on 9.
            const std::optional<DbfIndexEntry> from = m_eof ? seqLast() : seqPrev(currentPosition());
            // An empty `from` may mean damage and not the start of the sequence. Without this test
            // a broken index would be reported as bof.
            if (m_error.status != DbfStatus::Ok)
                break;
            if (!settleBackward(from)) {
                if (m_error.status != DbfStatus::Ok)
                    break;
                // Before the first visible record: stay on it with bof set.
                settleForward(seqFirst());
                // Set after settleForward, which clears bof when it lands on a record.
                m_bof = true;
                break;
            }
        }
    }
    return m_error.status == DbfStatus::Ok;
}

// The key function reads the table's current record, so the record wanted must be loaded before
// the call.
QString DbfTable::keyFor(const DbfMemoryOrder& order) const {
    return order.keyFunction()(*this);
}

// Enters the current record's key in each memory order. At end of file, or with a number past the
// header's count, there is no record to enter.
void DbfTable::updateOrders() {
    if (m_recno < 1 || m_recno > m_header.recordCount)
        return;
    for (auto& order : m_orders)
        if (!order->inFile()) {
            auto& memory = static_cast<DbfMemoryOrder&>(*order);
            memory.set(m_recno, DbfMemoryOrder::keyBytes(keyFor(memory)));
        }
}

// The order joins the list before reindex(), since that fills the orders it finds there. The new
// order is last, so the list's size is its number; it does not become the active one.
int DbfTable::addOrder(const QString& tag, DbfKeyFunction key) {
    if (!requireOpen() || !key)
        return 0;
    m_orders.push_back(std::make_unique<DbfMemoryOrder>(tag, std::move(key)));
    if (!reindex())
        return 0;
    return int(m_orders.size());
}

int DbfTable::addOrder(const QString& tag, const QStringList& fieldNames) {
    if (!requireOpen())
        return 0;
    QList<int> positions;
    for (const QString& name : fieldNames) {
        // Names are resolved to positions once, here, so the key function does no lookup by name
        // for each record.
        const int pos = fieldPos(name);
        if (pos == 0) {
            fail(DbfStatus::NoSuchField, QStringLiteral("Δεν υπάρχει το πεδίο ") + name,
                 QStringLiteral("No such field: ") + name);
            return 0;
        }
        positions << pos;
    }
    if (positions.isEmpty())
        return 0;
    // The key joins the stored forms of the fields, which sort as text.
    DbfKeyFunction key = [positions](const DbfTable& table) {
        QString text;
        for (int pos : positions) {
            const DbfFieldLayout& layout = table.m_header.fields.at(pos - 1);
            text += dbfvalue::keyPart(layout.field, table.m_record.constData() + layout.offset,
                                      table.m_codePage);
        }
        return text;
    };
    // The positions go along with the key so that seekText can bring a sought value into the
    // stored form of the first field.
    m_orders.push_back(std::make_unique<DbfMemoryOrder>(tag, std::move(key), positions));
    if (!reindex())
        return 0;
    return int(m_orders.size());
}

// Reads records 1 to count directly, so deleted and filtered ones get keys too and later changes
// of visibility need no rebuild.
bool DbfTable::reindex() {
    if (!requireOpen() || !commit())
        return false;
    clearError(); // the status tells of this move only
    // 0 marks a table that stood at end of file; it ends at goTop, while a real record is restored
    // by number.
    const qint64 saved = m_eof ? 0 : m_recno;
    const qint64 count = recCount();
    std::vector<DbfMemoryOrder*> memory;
    for (auto& order : m_orders)
        if (!order->inFile())
            memory.push_back(static_cast<DbfMemoryOrder*>(order.get()));
    // Keys are gathered first and sorted once per order: inserting record by
    // record into the sorted list costs a shift of the list for each record.
    std::vector<std::vector<DbfIndexEntry>> built(memory.size());
    for (auto& entries : built)
        entries.reserve(size_t(count));
    const auto assignBuilt = [&] {
        for (size_t i = 0; i < memory.size(); ++i)
            memory[i]->assign(std::move(built[i]));
    };
    for (qint64 r = 1; r <= count && !memory.empty(); ++r) {
        if (!loadRecord(r)) {
            assignBuilt();
            return false;
        }
        for (size_t i = 0; i < memory.size(); ++i)
            built[i].push_back({DbfMemoryOrder::keyBytes(keyFor(*memory[i])), r});
    }
    assignBuilt();
    m_indexedCount = count;
    // goTo and not a filtered move, so a record the filter hides can be restored as well.
    return saved > 0 ? goTo(saved) : goTop();
}

// Runs before each move through the sequence and before seek. With 100 records seen and 103 in the
// file, records 101 to 103 are loaded and entered. Callers commit first, because the loading goes
// through the current record's buffer.
void DbfTable::catchUpOrders() {
    bool anyMemory = false;
    for (const auto& order : m_orders)
        anyMemory = anyMemory || !order->inFile();
    if (!anyMemory)
        return;
    const qint64 count = recCount();
    // Nothing new to add. A count that went down lowers the mark too, so that records appended
    // later are picked up from the right number.
    if (count <= m_indexedCount) {
        m_indexedCount = count;
        return;
    }
    // Records another program appended since the orders were built join them here.
    const qint64 savedRecno = m_recno;
    const bool savedEof = m_eof;
    const QByteArray savedRecord = m_record;
    const QByteArray savedStored = m_stored;
    const int savedPositionOrder = m_positionOrder;
    for (qint64 r = m_indexedCount + 1; r <= count; ++r) {
        if (!loadRecord(r))
            break;
        for (auto& order : m_orders)
            if (!order->inFile()) {
                auto& memory = static_cast<DbfMemoryOrder&>(*order);
                memory.set(r, DbfMemoryOrder::keyBytes(keyFor(memory)));
            }
    }
    m_indexedCount = count;
    m_recno = savedRecno;
    m_eof = savedEof;
    m_record = savedRecord;
    m_stored = savedStored;
    m_positionOrder = savedPositionOrder;
}

QString DbfTable::orderTag(int order) const {
    return order >= 1 && order <= orderCount() ? m_orders[size_t(order - 1)]->tag() : QString();
}

// Letter case is ignored, and of several orders with the same tag the first one added wins.
int DbfTable::orderOf(const QString& tag) const {
    for (int i = 0; i < orderCount(); ++i)
        if (m_orders[size_t(i)]->tag().compare(tag, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

QString DbfTable::orderKey(int order) const {
    if (order < 1 || order > orderCount() || !m_orders[size_t(order - 1)]->inFile())
        return {};
    return static_cast<const DbfFileOrder&>(*m_orders[size_t(order - 1)]).key().text();
}

bool DbfTable::setOrder(int order) {
    if (!requireOpen())
        return false;
    if (order < 0 || order > orderCount())
        return fail(DbfStatus::NoSuchField,
                    QStringLiteral("Δεν υπάρχει η ταξινόμηση ") + QString::number(order),
                    QStringLiteral("No such order: ") + QString::number(order));
    // Scope bounds are stored as key bytes of the order active when they were set, so they mean
    // nothing in another order and are cleared, even when the same order is chosen again. The
    // current record stays.
    m_order = order;
    clearScope();
    return true;
}

bool DbfTable::setOrder(const QString& tag) {
    const int order = orderOf(tag);
    // An empty tag is let through and, when no order carries it, chooses the natural order.
    if (order == 0 && !tag.isEmpty())
        return fail(DbfStatus::NoSuchField, QStringLiteral("Δεν υπάρχει η ταξινόμηση ") + tag,
                    QStringLiteral("No such order: ") + tag);
    return setOrder(order);
}

QString DbfTable::seekText(const QVariant& value) const {
    if (const DbfOrder* order = activeOrder(); order && !order->inFile()) {
        const auto& memory = static_cast<const DbfMemoryOrder&>(*order);
        // Only the first field shapes the text, so in an order over several fields a seek matches
        // the beginning of the joined key.
        if (!memory.fieldPositions().isEmpty())
            return dbfvalue::keyOfValue(field(memory.fieldPositions().first()), value);
    }
    // Year, month, day with leading zeros makes text order equal date order: 5 March 2024 becomes
    // "20240305".
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyyMMdd"));
    return value.toString();
}

// The bytes depend on the active order, so setOrder must come before setScope or seek.
QByteArray DbfTable::seekBytes(const QVariant& value) const {
    if (const DbfOrder* order = activeOrder(); order && order->inFile())
        return static_cast<const DbfFileOrder&>(*order).key().seekKey(value);
    return DbfMemoryOrder::keyBytes(seekText(value));
}

// Finds the first visible entry at or after the key, inside the scope, and lets that entry alone
// decide. A soft seek that stops on a larger key also returns false; eof() then tells it from a
// seek that found no place at all.
bool DbfTable::seek(const QVariant& key, bool softSeek) {
    m_found = false;
    if (!requireOpen() || !commit())
        return false;
    clearError(); // the status tells of this move only
    DbfOrder* order = activeOrder();
    if (!order)
        return fail(DbfStatus::NoSuchField, QStringLiteral("Δεν έχει επιλεγεί ταξινόμηση"),
                    QStringLiteral("No order is active"));
    catchUpOrders();
    const QByteArray text = seekBytes(key);
    // Starts from the later of the scope's top and the key. With a top of "M", a seek for "A"
    // begins at "M": no hit, but a soft seek may stop there.
    const QByteArray start =
        m_scopeTop && dbfCompareKeys(*m_scopeTop, text) > 0 ? *m_scopeTop : text;
    std::optional<DbfIndexEntry> at = seqFound(
        order, order->firstWhere([&](const DbfIndexEntry& e) { return dbfCompareKeys(e.key, start) >= 0; }));
    for (; at; at = seqNext(*at)) {
        if (at->recno < 1 || at->recno > recCount()) {
            m_error = pastTheTable(m_path, at->recno);
            break;
        }
        if (!loadRecord(at->recno))
            return false;
        if (!isVisible())
            continue;
        // A prefix counts as a hit: "AB" finds "ABC". If the first visible key is "ACA", found
        // stays false and only a soft seek stays on it.
        m_found = at->key.startsWith(text);
        if (m_found || softSeek) {
            m_eof = m_bof = false;
            m_position = *at;
            m_positionOrder = m_order;
            return m_found;
        }
        break;
    }
    setEofPosition();
    // A failed seek is at end of file but not at bof, unlike goTop on an empty view.
    m_bof = false;
    return false;
}

// An invalid QVariant leaves its side open. The current record does not move, even when it lies
// outside the new bounds. The same value on both sides selects the keys that begin with it.
void DbfTable::setScope(const QVariant& top, const QVariant& bottom) {
    m_scopeTop = top.isValid() ? std::optional<QByteArray>(seekBytes(top)) : std::nullopt;
    m_scopeBottom = bottom.isValid() ? std::optional<QByteArray>(seekBytes(bottom)) : std::nullopt;
}

void DbfTable::clearScope() {
    m_scopeTop.reset();
    m_scopeBottom.reset();
}

QString DbfTable::currentKey() const {
    const DbfOrder* order = activeOrder();
    if (!order || m_eof)
        return {};
    // Built from m_record, so unsaved edits show in the key; currentPosition uses the stored bytes
    // instead.
    if (order->inFile()) {
        const DbfKeyExpression& key = static_cast<const DbfFileOrder&>(*order).key();
        return key.keyText(key.keyOf(m_record));
    }
    return keyFor(static_cast<const DbfMemoryOrder&>(*order));
}

// ---- index files -------------------------------------------------------------

DbfTableShape DbfTable::shape() const {
    return {m_header.fields, m_header.recordLength, m_codePage};
}

// The extension follows the letter case of the table's own, which matters where file names are
// case-sensitive: x.dbf gives x.cdx, X.DBF gives X.CDX and x.Dbf gives x.Cdx. A path without an
// extension just gets ".cdx" added.
QString DbfTable::structuralIndexPathFor(const QString& tablePath) {
    const QFileInfo info(tablePath);
    const QString suffix = info.suffix();
    QString ext = QStringLiteral("cdx");
    if (!suffix.isEmpty() && suffix.at(0).isUpper())
        ext[0] = u'C';
    if (suffix.size() > 1 && suffix == suffix.toUpper())
        ext = ext.toUpper();
    const QString base =
        suffix.isEmpty() ? tablePath : tablePath.left(tablePath.size() - suffix.size() - 1);
    return base + u'.' + ext;
}

int DbfTable::indexOrderCount(const QString& indexPath, DbfError* error) {
    return DbfIndexFile::orderCount(indexPath, error);
}

QStringList DbfTable::indexFiles() const {
    QStringList paths;
    for (const auto& file : m_indexFiles)
        paths << file->path();
    return paths;
}

bool DbfTable::openIndexFile(const QString& path, DbfError* error) {
    std::unique_ptr<DbfIndexFile> file =
        DbfIndexFile::open(path, shape(), !m_readOnly || !m_shared, error);
    if (!file)
        return false;
    file->setHeldAlone(!m_shared);
    // A file whose keys do not match the records is refused before any of its orders is added, so
    // the table's orders stay as they were.
    if (!indexMatchesRecords(*file)) {
        if (error)
            *error = file->error();
        return false;
    }
    // Each tag becomes one order that keeps a bare pointer to the file object. The pointer stays
    // good when the unique_ptr moves into m_indexFiles, but the orders must be erased before the
    // file.
    for (int tag = 0; tag < file->tagCount(); ++tag)
        m_orders.push_back(std::make_unique<DbfFileOrder>(file.get(), tag));
    m_indexFiles.push_back(std::move(file));
    return true;
}

// Closes an index file and takes its orders out (the active order falls back
// to the natural one when it was among them).
void DbfTable::dropIndexFile(const QString& path) {
    // Both sides are made absolute, so a relative and a full path to the same file match. With no
    // match nothing changes.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (auto file = m_indexFiles.begin(); file != m_indexFiles.end(); ++file) {
        if (QFileInfo((*file)->path()).absoluteFilePath() != wanted)
            continue;
        // The active order is remembered by pointer because erasing shifts the numbers. With
        // orders 1 to 4, order 4 active and 2 and 3 belonging to the file, the active order ends
        // up as number 2.
        const DbfOrder* active = activeOrder();
        bool activeDropped = false;
        for (auto order = m_orders.begin(); order != m_orders.end();) {
            if ((*order)->inFile() && static_cast<DbfFileOrder&>(**order).file() == file->get()) {
                activeDropped = activeDropped || order->get() == active;
                order = m_orders.erase(order);
            } else {
                ++order;
            }
        }
        m_order = 0;
        if (!activeDropped && active)
            for (int i = 0; i < orderCount(); ++i)
                if (m_orders[size_t(i)].get() == active)
                    m_order = i + 1;
        // The scope held keys of the order that is gone; if the active order survives, its scope
        // does too.
        if (activeDropped)
            clearScope();
        m_indexFiles.erase(file);
        return;
    }
}

bool DbfTable::openIndex(const QString& indexPath) {
    if (!requireOpen())
        return false;
    clearError();
    // Opening a file that is already open replaces it, so its orders do not appear twice.
    dropIndexFile(indexPath);
    DbfError error;
    if (!openIndexFile(indexPath, &error)) {
        m_error = error;
        return false;
    }
    return true;
}

void DbfTable::closeIndexes() {
    while (!m_indexFiles.empty())
        dropIndexFile(m_indexFiles.back()->path());
}

// The keys of every record by each expression, read straight from the file.
bool DbfTable::collectKeys(const std::vector<const DbfKeyExpression*>& keys,
                           std::vector<std::vector<DbfIndexEntry>>& entries) {
    // Reads the file and not the record buffer, so the current record is untouched and filter and
    // deleted marks play no part. Callers commit first, so that pending edits are already on disk.
    const qint64 count = recCount();
    entries.assign(keys.size(), {});
    for (auto& list : entries)
        list.reserve(size_t(count));
    // Reads about 1 MiB at a time, at least one record. With 200-byte records that is 5242 a read;
    // for 6000 records the second read starts at 5243 and takes the remaining 758.
    const qint64 perRead = qMax<qint64>(1, (1 << 20) / m_header.recordLength);
    for (qint64 first = 1; first <= count; first += perRead) {
        const qint64 n = qMin(perRead, count - first + 1);
        const qint64 offset = m_header.headerLength + (first - 1) * m_header.recordLength;
        QByteArray chunk(int(n * m_header.recordLength), '\0');
        if (!m_file.readAt(offset, chunk.data(), chunk.size()))
            return fail(DbfStatus::Corrupt, QStringLiteral("Ο πίνακας είναι κομμένος: ") + m_path,
                        QStringLiteral("The table is truncated: ") + m_path);
        for (qint64 i = 0; i < n; ++i) {
            // A view into the chunk without a copy, valid only while this chunk lives.
            const QByteArray record =
                QByteArray::fromRawData(chunk.constData() + i * m_header.recordLength, m_header.recordLength);
            for (size_t k = 0; k < keys.size(); ++k)
                entries[k].push_back({keys[k]->keyOf(record), first + i});
            if (m_buildStep && (first + i) % m_buildEvery == 0)
                m_buildStep();
        }
    }
    for (auto& list : entries)
        dbfSortEntries(list);
    return true;
}

// The expression is compiled and the keys are gathered before the index file is touched, so a bad
// expression or a failed read leaves existing index files and orders as they were.
bool DbfTable::createIndex(const QString& indexPath, const QString& keyExpression,
                           const QString& tag) {
    if (!requireWritable() || !commit())
        return false;
    clearError();
    const DbfIndexKind kind = DbfIndexFile::kindOfPath(indexPath);
    DbfIndexBuild build;
    // Without a tag the file's name serves, in capitals and cut to 10 characters:
    // customer_names.cdx gives CUSTOMER_N.
    build.tag = tag.isEmpty() ? QFileInfo(indexPath).completeBaseName().toUpper().left(10) : tag;
    DbfError error;
    if (!build.key.compile(keyExpression, m_header.fields, m_header.recordLength, m_codePage, kind,
                           &error)) {
        m_error = error;
        return false;
    }
    std::vector<std::vector<DbfIndexEntry>> entries;
    if (!collectKeys({&build.key}, entries))
        return false;
    build.entries = std::move(entries.front());
    // The file is written while no object of this table holds it open.
    dropIndexFile(indexPath);
    // An NTX file is written whole with its single order; a CDX file goes through addTag, which
    // works on one tag of the file.
    const bool written = kind == DbfIndexKind::Ntx
                             ? DbfIndexFile::write(indexPath, kind, {build}, &error)
                             : DbfIndexFile::addTag(indexPath, shape(), build, &error);
    if (!written) {
        m_error = error;
        return false;
    }
    if (!openIndexFile(indexPath, &error)) {
        m_error = error;
        return false;
    }
    return true;
}

bool DbfTable::rebuildIndexes() {
    if (m_indexFiles.empty())
        return true;
    if (!requireExclusive() || !commit())
        return false;
    clearError();
    // Kept because closing the files sends the active order back to 0 when it belongs to one of
    // them.
    const int activeBefore = m_order;
    QStringList paths = indexFiles();
    // Gathered before the files close: each file's orders with their keys.
    std::vector<std::vector<DbfIndexBuild>> builds;
    std::vector<DbfIndexKind> kinds;
    for (const auto& file : m_indexFiles) {
        std::vector<DbfIndexBuild> orders;
        for (int tag = 0; tag < file->tagCount(); ++tag)
            orders.push_back({file->tagName(tag), file->key(tag), {}});
        builds.push_back(std::move(orders));
        kinds.push_back(file->kind());
    }
    bool ok = true;
    // Keys for all files are gathered while they are still open, so a failed read returns before
    // any index file is closed or overwritten.
    for (size_t i = 0; i < builds.size(); ++i) {
        std::vector<const DbfKeyExpression*> keys;
        for (const DbfIndexBuild& order : builds[i])
            keys.push_back(&order.key);
        std::vector<std::vector<DbfIndexEntry>> entries;
        if (!collectKeys(keys, entries))
            return false;
        for (size_t k = 0; k < builds[i].size(); ++k)
            builds[i][k].entries = std::move(entries[k]);
    }
    closeIndexes();
    for (size_t i = 0; i < builds.size(); ++i) {
        DbfError error;
        if (!DbfIndexFile::write(paths[int(i)], kinds[i], builds[i], &error)) {
            // Never leave a stale index behind: the file goes with the report.
            QFile::remove(paths[int(i)]);
            // The first error is the one reported; the remaining files are still rebuilt.
            if (ok)
                m_error = error;
            ok = false;
            continue;
        }
        if (!openIndexFile(paths[int(i)], &error)) {
            if (ok)
                m_error = error;
            ok = false;
        }
    }
    // When a file was lost the list may be shorter; a number past its end is not restored.
    if (activeBefore <= orderCount())
        m_order = activeBefore;
    return ok;
}
