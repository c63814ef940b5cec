// Navigation, visibility, orders, seek and scope of DbfTable.
#include "platform/dbf/DbfTable.h"

#include "platform/dbf/DbfValue.h"

bool DbfTable::isVisible() {
    if (!m_showDeleted && m_record.at(0) == '*')
        return false;
    return !m_filter || m_filter(*this);
}

qint64 DbfTable::seqBegin() const {
    if (m_order == 0 || !m_scopeTop)
        return 0;
    return m_orders[size_t(m_order - 1)]->lowerBound(*m_scopeTop);
}

qint64 DbfTable::seqEnd() {
    if (m_order == 0)
        return recCount();
    const DbfOrder& order = *m_orders[size_t(m_order - 1)];
    return m_scopeBottom ? order.upperBoundPrefix(*m_scopeBottom) : qint64(order.entries().size());
}

qint64 DbfTable::seqRecno(qint64 index) const {
    return m_order == 0 ? index + 1
                        : m_orders[size_t(m_order - 1)]->entries()[size_t(index)].second;
}

qint64 DbfTable::seqIndexOfCurrent() {
    if (m_eof)
        return seqEnd();
    return m_order == 0 ? m_recno - 1 : m_orders[size_t(m_order - 1)]->indexOf(m_recno);
}

bool DbfTable::settleForward(qint64 from) {
    const qint64 end = seqEnd();
    for (qint64 i = qMax(from, seqBegin()); i < end; ++i) {
        if (!loadRecord(seqRecno(i)))
            return false;
        if (isVisible()) {
            m_eof = m_bof = false;
            return true;
        }
    }
    setEofPosition();
    return false;
}

bool DbfTable::settleBackward(qint64 from) {
    const qint64 begin = seqBegin();
    for (qint64 i = qMin(from, seqEnd() - 1); i >= begin; --i) {
        if (!loadRecord(seqRecno(i)))
            return false;
        if (isVisible()) {
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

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

bool DbfTable::goTop() {
    if (!requireOpen() || !commit())
        return false;
    clearError(); // the status tells of this move only
    catchUpOrders();
    if (!settleForward(seqBegin()))
        m_bof = true; // empty view: both ends at once
    return m_error.status == DbfStatus::Ok;
}

bool DbfTable::goBottom() {
    if (!requireOpen() || !commit())
        return false;
    clearError(); // the status tells of this move only
    catchUpOrders();
    if (!settleBackward(seqEnd() - 1)) {
        setEofPosition();
        m_bof = true;
    }
    return m_error.status == DbfStatus::Ok;
}

bool DbfTable::skip(qint64 count) {
    if (!requireOpen() || !commit())
        return false;
    clearError(); // the status tells of this move only
    catchUpOrders();
    if (count == 0)
        return m_eof || loadRecord(m_recno);
    for (qint64 step = 0; step < qAbs(count); ++step) {
        const qint64 current = seqIndexOfCurrent();
        if (count > 0) {
            if (m_eof)
                break;
            if (!settleForward(current < 0 ? seqBegin() : current + 1))
                break;
        } else {
            if (!settleBackward(current - 1)) {
                // Before the first visible record: stay on it with bof set.
                settleForward(seqBegin());
                m_bof = true;
                break;
            }
        }
    }
    return m_error.status == DbfStatus::Ok;
}

QString DbfTable::keyFor(const DbfOrder& order) const {
    return order.keyFunction()(*this);
}

void DbfTable::updateOrders() {
    if (m_recno < 1 || m_recno > m_header.recordCount)
        return;
    for (auto& order : m_orders)
        order->set(m_recno, keyFor(*order));
}

int DbfTable::addOrder(const QString& tag, DbfKeyFunction key) {
    if (!requireOpen() || !key)
        return 0;
    m_orders.push_back(std::make_unique<DbfOrder>(tag, std::move(key)));
    if (!reindex())
        return 0;
    return int(m_orders.size());
}

int DbfTable::addOrder(const QString& tag, const QStringList& fieldNames) {
    if (!requireOpen())
        return 0;
    QList<int> positions;
    for (const QString& name : fieldNames) {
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
    m_orders.push_back(std::make_unique<DbfOrder>(tag, std::move(key), positions));
    if (!reindex())
        return 0;
    return int(m_orders.size());
}

bool DbfTable::reindex() {
    if (!requireOpen() || !commit())
        return false;
    clearError(); // the status tells of this move only
    const qint64 saved = m_eof ? 0 : m_recno;
    const qint64 count = recCount();
    // Keys are gathered first and sorted once per order: inserting record by
    // record into the sorted list costs a shift of the list for each record.
    std::vector<std::vector<DbfOrder::Entry>> built(m_orders.size());
    for (auto& entries : built)
        entries.reserve(size_t(count));
    const auto assignBuilt = [&] {
        for (size_t i = 0; i < m_orders.size(); ++i)
            m_orders[i]->assign(std::move(built[i]));
    };
    for (qint64 r = 1; r <= count; ++r) {
        if (!loadRecord(r)) {
            assignBuilt();
            return false;
        }
        for (size_t i = 0; i < m_orders.size(); ++i)
            built[i].emplace_back(keyFor(*m_orders[i]), r);
    }
    assignBuilt();
    m_indexedCount = count;
    return saved > 0 ? goTo(saved) : goTop();
}

void DbfTable::catchUpOrders() {
    const qint64 count = recCount();
    if (m_orders.empty() || count <= m_indexedCount) {
        m_indexedCount = count;
        return;
    }
    // Records another program appended since the orders were built join them here.
    const qint64 savedRecno = m_recno;
    const bool savedEof = m_eof;
    const QByteArray savedRecord = m_record;
    for (qint64 r = m_indexedCount + 1; r <= count; ++r) {
        if (!loadRecord(r))
            break;
        for (auto& order : m_orders)
            order->set(r, keyFor(*order));
    }
    m_indexedCount = count;
    m_recno = savedRecno;
    m_eof = savedEof;
    m_record = savedRecord;
}

QString DbfTable::orderTag(int order) const {
    return order >= 1 && order <= orderCount() ? m_orders[size_t(order - 1)]->tag() : QString();
}

int DbfTable::orderOf(const QString& tag) const {
    for (int i = 0; i < orderCount(); ++i)
        if (m_orders[size_t(i)]->tag().compare(tag, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

bool DbfTable::setOrder(int order) {
    if (!requireOpen())
        return false;
    if (order < 0 || order > orderCount())
        return fail(DbfStatus::NoSuchField,
                    QStringLiteral("Δεν υπάρχει η ταξινόμηση ") + QString::number(order),
                    QStringLiteral("No such order: ") + QString::number(order));
    m_order = order;
    clearScope();
    return true;
}

bool DbfTable::setOrder(const QString& tag) {
    const int order = orderOf(tag);
    if (order == 0 && !tag.isEmpty())
        return fail(DbfStatus::NoSuchField, QStringLiteral("Δεν υπάρχει η ταξινόμηση ") + tag,
                    QStringLiteral("No such order: ") + tag);
    return setOrder(order);
}

QString DbfTable::seekText(const QVariant& value) const {
    if (m_order > 0) {
        const DbfOrder& order = *m_orders[size_t(m_order - 1)];
        if (!order.fieldPositions().isEmpty())
            return dbfvalue::keyOfValue(field(order.fieldPositions().first()), value);
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyyMMdd"));
    return value.toString();
}

bool DbfTable::seek(const QVariant& key, bool softSeek) {
    m_found = false;
    if (!requireOpen() || !commit())
        return false;
    clearError(); // the status tells of this move only
    if (m_order == 0)
        return fail(DbfStatus::NoSuchField, QStringLiteral("Δεν έχει επιλεγεί ταξινόμηση"),
                    QStringLiteral("No order is active"));
    catchUpOrders();
    const DbfOrder& order = *m_orders[size_t(m_order - 1)];
    const QString text = seekText(key);
    const qint64 end = seqEnd();
    for (qint64 i = qMax(order.lowerBound(text), seqBegin()); i < end; ++i) {
        if (!loadRecord(seqRecno(i)))
            return false;
        if (!isVisible())
            continue;
        m_found = order.entries()[size_t(i)].first.startsWith(text);
        if (m_found || softSeek) {
            m_eof = m_bof = false;
            return m_found;
        }
        break;
    }
    setEofPosition();
    m_bof = false;
    return false;
}

void DbfTable::setScope(const QVariant& top, const QVariant& bottom) {
    m_scopeTop = top.isValid() ? std::optional<QString>(seekText(top)) : std::nullopt;
    m_scopeBottom = bottom.isValid() ? std::optional<QString>(seekText(bottom)) : std::nullopt;
}

void DbfTable::clearScope() {
    m_scopeTop.reset();
    m_scopeBottom.reset();
}

QString DbfTable::currentKey() const {
    if (m_order == 0 || m_eof)
        return {};
    return keyFor(*m_orders[size_t(m_order - 1)]);
}
