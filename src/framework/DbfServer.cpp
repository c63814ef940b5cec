/*
 * Keeps the values typed into the current record in m_pending, keyed by field position, and lets
 * reads find them ahead of the stored ones. Moves and append pass through leaveRecord, which tells
 * the clients while the old record is still current and then drops what they did not commit.
 * commit hands the pending values to the table and writes them; refresh drops them and reads
 * again. A guarded save runs rlockVerify, commit and unlock in that order.
 */
#include "framework/DbfServer.h"

#include <QFileInfo>

#include "core/ClassRegistry.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTODBSERVER, DBSERVER)

VELTODBSERVER::VELTODBSERVER(QObject* owner) : QObject(owner) {}

VELTODBSERVER::~VELTODBSERVER() {
    close();
}

bool VELTODBSERVER::open(const QString& path, DbfTable::OpenMode mode) {
    // Pending values are keyed by positions in the former file, so they go even when the opening
    // fails.
    m_pending.clear();
    if (!m_table.open(path, mode))
        return false;
    m_table.goTop();
    return true;
}

void VELTODBSERVER::close() {
    m_pending.clear();
    if (m_table.isOpen())
        m_table.close();
}

QString VELTODBSERVER::NAME() const {
    // Only the last extension is cut: orders.2.dbf gives ORDERS.2.
    return QFileInfo(m_table.path()).completeBaseName().toUpper();
}

// The notice must precede the clearing, since a client may still commit the typed values in answer
// to it. At end of file there is no record to leave, so no notice is sent.
bool VELTODBSERVER::leaveRecord() {
    if (!m_table.eof())
        notify(NOTIFYINTENTTOMOVE);
    m_pending.clear();
    return true;
}

// The move has already run as the argument, so clients see the new position. They are told even
// when it failed; only the result shows that.
bool VELTODBSERVER::moved(bool ok, int code) {
    notify(code);
    return ok;
}

bool VELTODBSERVER::goTo(qint64 recno) {
    leaveRecord();
    return moved(m_table.goTo(recno), NOTIFYRECORDCHANGE);
}

bool VELTODBSERVER::goTop() {
    leaveRecord();
    return moved(m_table.goTop(), NOTIFYGOTOP);
}

bool VELTODBSERVER::goBottom() {
    leaveRecord();
    return moved(m_table.goBottom(), NOTIFYGOBOTTOM);
}

bool VELTODBSERVER::skip(qint64 count) {
    leaveRecord();
    return moved(m_table.skip(count), NOTIFYRECORDCHANGE);
}

bool VELTODBSERVER::seek(const QVariant& key, bool softSeek) {
    leaveRecord();
    return moved(m_table.seek(key, softSeek), NOTIFYRECORDCHANGE);
}

// Presence in m_pending decides, so a field typed as an empty value does not fall back to the
// stored one.
QVariant VELTODBSERVER::fieldGet(int pos) const {
    const auto it = m_pending.constFind(pos);
    return it != m_pending.cend() ? *it : m_table.fieldGet(pos);
}

int VELTODBSERVER::fieldPos(const QString& name) const {
    const auto alias = m_aliases.constFind(name.toUpper());
    return m_table.fieldPos(alias != m_aliases.cend() ? *alias : name);
}

void VELTODBSERVER::setFieldAlias(const QString& alias, const QString& fieldName) {
    m_aliases.insert(alias.toUpper(), fieldName);
}

QVariant VELTODBSERVER::fieldGet(const QString& name) const {
    return fieldGet(fieldPos(name));
}

bool VELTODBSERVER::fieldPut(int pos, const QVariant& value) {
    if (pos < 1 || pos > m_table.fieldCount() || m_table.eof())
        return false;
    m_pending.insert(pos, value);
    return true;
}

bool VELTODBSERVER::fieldPut(const QString& name, const QVariant& value) {
    return fieldPut(fieldPos(name), value);
}

// A failure keeps the pending values; VELTOCOMMIT then calls refresh to drop them.
bool VELTODBSERVER::commit() {
    if (m_table.eof())
        return m_pending.isEmpty();
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        if (!m_table.fieldPut(it.key(), it.value()))
            return false;
    if (!m_table.commit())
        return false;
    m_pending.clear();
    return true;
}

bool VELTODBSERVER::refresh() {
    m_pending.clear();
    if (m_table.eof())
        return true;
    // The table's own buffer holds nothing unwritten, so this reads the disk.
    return m_table.goTo(m_table.recNo());
}

bool VELTODBSERVER::append() {
    leaveRecord();
    if (!m_table.append())
        return false;
    notify(NOTIFYAPPEND);
    return true;
}

bool VELTODBSERVER::deleteRecord() {
    m_pending.clear();
    return m_table.deleteRecord();
}

bool VELTODBSERVER::rlock() {
    return !m_table.eof() && m_table.lockRecord(m_table.recNo());
}

// Reads the table and not m_pending, so the user's own typing never counts as a difference. The
// deletion flag comes first, so a deletion alone makes two lists differ.
QList<QVariant> VELTODBSERVER::storedValues() const {
    QList<QVariant> values;
    values.reserve(m_table.fieldCount() + 1);
    values << m_table.deleted();
    for (int i = 1; i <= m_table.fieldCount(); ++i)
        values << m_table.fieldGet(i);
    return values;
}

// With 10 read earlier and 12 now in the file, the lists differ and the answer is false. The lock
// stays held after a mismatch, so the caller must unlock.
bool VELTODBSERVER::rlockVerify() {
    if (!rlock())
        return false;
    const QList<QVariant> asRead = storedValues();
    // Under the lock nobody writes the record; read it again from the file.
    if (!m_table.goTo(m_table.recNo()))
        return false;
    return storedValues() == asRead;
}

void VELTODBSERVER::unlock() {
    m_table.unlockAll();
}

bool VELTODBSERVER::setOrder(int order) {
    return m_table.setOrder(order);
}

void VELTODBSERVER::setFilter(DbfRecordFilter filter) {
    // Must be tested before the move below empties the argument.
    m_hasFilter = bool(filter);
    m_table.setFilter(std::move(filter));
}

void VELTODBSERVER::clearFilter() {
    m_hasFilter = false;
    m_table.clearFilter();
}

// Notices raised while suspended are dropped, not queued.
void VELTODBSERVER::notify(int code) {
    if (m_suspended == 0)
        Q_EMIT notified(code);
}

VELTODBSERVER* createDbfTable(const QString& className, QObject* owner) {
    QObject* object = ClassRegistry::create(className, owner);
    auto* table = qobject_cast<VELTODBSERVER*>(object);
    if (!table || !table->isOpen()) {
        delete object;
        return nullptr;
    }
    return table;
}
