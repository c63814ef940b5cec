// An in-memory order of a DBF table: its records sorted by a key text, built
// when the order is added (orders are not stored in index files).
#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class DbfTable;

// The key of the table's current record. Called with the table positioned on it.
using DbfKeyFunction = std::function<QString(const DbfTable&)>;
// A record filter, called with the table positioned on the record to test.
using DbfRecordFilter = std::function<bool(const DbfTable&)>;

class DbfOrder {
public:
    using Entry = std::pair<QString, qint64>; // key, record number

    DbfOrder(QString tag, DbfKeyFunction key, QList<int> fieldPositions = {})
        : m_tag(std::move(tag)), m_key(std::move(key)), m_fields(std::move(fieldPositions)) {}

    const QString& tag() const { return m_tag; }
    const DbfKeyFunction& keyFunction() const { return m_key; }
    // Field positions (1-based) of an order built on a field list; empty otherwise.
    const QList<int>& fieldPositions() const { return m_fields; }

    void set(qint64 recno, const QString& key); // inserts or moves the record
    // Replaces the whole order by these entries (one per record), sorted once.
    void assign(std::vector<Entry> entries);
    const std::vector<Entry>& entries() const { return m_entries; }
    // Index of the record in entries(); -1 when it is not in the order.
    qint64 indexOf(qint64 recno) const;
    // First index whose key is not less than `key`.
    qint64 lowerBound(const QString& key) const;
    // First index past the keys that are <= `key` or start with it.
    qint64 upperBoundPrefix(const QString& key) const;

private:
    QString m_tag;
    DbfKeyFunction m_key;
    QList<int> m_fields;
    std::vector<Entry> m_entries; // sorted by key, then record number
    QHash<qint64, QString> m_keyOf;
};
