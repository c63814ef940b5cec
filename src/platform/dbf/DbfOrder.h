// The orders of a DBF table: each keeps (key, record number) entries sorted
// by key bytes, then record number. An order lives in memory (built from the
// records when added, by a key function of the program) or in an index file
// (NTX or a tag of a CDX file, by its key expression).
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/dbf/DbfIndex.h"

class DbfTable;

// The key of the table's current record. Called with the table positioned on it.
using DbfKeyFunction = std::function<QString(const DbfTable&)>;
// A record filter, called with the table positioned on the record to test.
using DbfRecordFilter = std::function<bool(const DbfTable&)>;

class DbfOrder {
public:
    explicit DbfOrder(QString tag) : m_tag(std::move(tag)) {}
    virtual ~DbfOrder() = default;
    DbfOrder(const DbfOrder&) = delete;
    DbfOrder& operator=(const DbfOrder&) = delete;

    const QString& tag() const { return m_tag; }
    virtual bool inFile() const { return false; }
    // The first entry a test (false ... true) passes; the last one a test
    // (true ... false) passes. Nothing when none does, or on damage (failed()).
    virtual std::optional<DbfIndexEntry> firstWhere(const DbfEntryTest& test) = 0;
    virtual std::optional<DbfIndexEntry> lastWhere(const DbfEntryTest& test) = 0;
    virtual bool failed() const { return false; }

protected:
    QString m_tag;
};

// An order built in memory from a key function. Keys are texts, kept as their
// UTF-16 code units (big-endian), which sort as the texts do.
class DbfMemoryOrder final : public DbfOrder {
public:
    DbfMemoryOrder(QString tag, DbfKeyFunction key, QList<int> fieldPositions = {})
        : DbfOrder(std::move(tag)), m_key(std::move(key)), m_fields(std::move(fieldPositions)) {}

    static QByteArray keyBytes(const QString& text);
    static QString keyText(const QByteArray& key);

    const DbfKeyFunction& keyFunction() const { return m_key; }
    // Field positions (1-based) of an order built on a field list; empty otherwise.
    const QList<int>& fieldPositions() const { return m_fields; }

    void set(qint64 recno, const QByteArray& key); // inserts or moves the record
    // Replaces the whole order by these entries (one per record), sorted once.
    void assign(std::vector<DbfIndexEntry> entries);
    // The key the record stands under; nothing when it is not in the order.
    std::optional<QByteArray> keyOf(qint64 recno) const;

    std::optional<DbfIndexEntry> firstWhere(const DbfEntryTest& test) override;
    std::optional<DbfIndexEntry> lastWhere(const DbfEntryTest& test) override;

private:
    DbfKeyFunction m_key;
    QList<int> m_fields;
    std::vector<DbfIndexEntry> m_entries; // sorted
    QHash<qint64, QByteArray> m_keyOf;
};

// An order of an index file: NTX, or one tag of a CDX file.
class DbfFileOrder final : public DbfOrder {
public:
    DbfFileOrder(DbfIndexFile* file, int tag)
        : DbfOrder(file->tagName(tag)), m_file(file), m_tagIndex(tag) {}

    bool inFile() const override { return true; }
    DbfIndexFile* file() const { return m_file; }
    int tagIndex() const { return m_tagIndex; }
    const DbfKeyExpression& key() const { return m_file->key(m_tagIndex); }

    std::optional<DbfIndexEntry> firstWhere(const DbfEntryTest& test) override {
        return m_file->firstWhere(m_tagIndex, test);
    }
    std::optional<DbfIndexEntry> lastWhere(const DbfEntryTest& test) override {
        return m_file->lastWhere(m_tagIndex, test);
    }
    bool failed() const override { return m_file->error().status != DbfStatus::Ok; }

private:
    DbfIndexFile* m_file;
    int m_tagIndex;
};
