// Index files of DBF tables: NTX (one order per file, a B-tree of 1024-byte
// pages) and CDX (a compound file of 512-byte pages: a directory of tags, each
// tag a B+-tree with compressed leaves). Entries are (key, record number)
// pairs, ordered by the key's bytes and then by the record number.
//
// Every page read is checked against the file and the header before it is
// used: a page outside the file, a count or key that does not fit its page,
// a tree deeper than kMaxDepth or a sibling chain longer than the file give
// the damage status (DbfStatus::BadIndex), never a read past them.
//
// Several programs share an index file: a writer holds a lock byte of the
// file for the time of its change and counts the change in the header; a
// reader holds the same byte shared while it searches and drops its page
// cache when the count moved.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dbf/DbfFile.h"
#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/DbfKey.h"
#include "platform/dbf/DbfTypes.h"

struct DbfIndexEntry {
    QByteArray key;
    qint64 recno = 0;
    bool operator==(const DbfIndexEntry&) const = default;
};

// Byte order, a key that is the beginning of another first.
int dbfCompareKeys(const QByteArray& a, const QByteArray& b);
int dbfCompareEntries(const DbfIndexEntry& a, const DbfIndexEntry& b);
// Sorts entries as an index keeps them.
void dbfSortEntries(std::vector<DbfIndexEntry>& entries);

// A test over entries that is false for a leading run and true after it
// (firstWhere) or true for a leading run and false after it (lastWhere).
using DbfEntryTest = std::function<bool(const DbfIndexEntry&)>;

// What an index needs of its table to read its key expressions.
struct DbfTableShape {
    QList<DbfFieldLayout> fields;
    int recordLength = 0;
    DbfCodePage codePage = DbfCodePage::Cp1253;
};

// One order to write into a new index file.
struct DbfIndexBuild {
    QString tag;
    DbfKeyExpression key;
    std::vector<DbfIndexEntry> entries; // sorted
};

class DbfIndexFile {
public:
    static constexpr int kMaxDepth = 32;

    virtual ~DbfIndexFile();
    DbfIndexFile(const DbfIndexFile&) = delete;
    DbfIndexFile& operator=(const DbfIndexFile&) = delete;

    // The kind a file name stands for: ".ntx" NTX, anything else CDX.
    static DbfIndexKind kindOfPath(const QString& path);
    // Opens an existing index file for a table of this shape.
    static std::unique_ptr<DbfIndexFile> open(const QString& path, const DbfTableShape& shape,
                                              bool writable, DbfError* error);
    // Writes a new file in place of `path` (NTX: exactly one order; CDX: its
    // tags in the order given). The old file, if any, is replaced only when
    // the new one is complete.
    static bool write(const QString& path, DbfIndexKind kind, const std::vector<DbfIndexBuild>& orders,
                      DbfError* error);
    // Adds an order as a tag of a CDX file, which is created when missing; a
    // tag of the same name is replaced.
    static bool addTag(const QString& path, const DbfTableShape& shape, const DbfIndexBuild& order,
                       DbfError* error);
    // How many orders an index file holds (0 with `error` filled when it cannot be read).
    static int orderCount(const QString& path, DbfError* error);
    // Pages read from index files by this process (for tests of bounded reads).
    static qint64 pagesRead();

    const QString& path() const { return m_path; }
    virtual DbfIndexKind kind() const = 0;
    virtual int tagCount() const = 0;
    virtual QString tagName(int tag) const = 0;
    virtual const DbfKeyExpression& key(int tag) const = 0;

    std::optional<DbfIndexEntry> firstWhere(int tag, const DbfEntryTest& test);
    // How many entries the tag holds, counted under one lock and up to one
    // past `most` (a count above `most` is all the caller needs to know); -1
    // for damage met on the way (error()).
    qint64 countEntries(int tag, qint64 most);
    // Whether every tag holds one entry per record of a table of `records`
    // records (deleted ones included, as every build makes them); a tag with
    // another count is damage (its root pointing into the tree, a file cut
    // short or another table's): false, error() saying so.
    bool matchesRecords(qint64 records);
    std::optional<DbfIndexEntry> lastWhere(int tag, const DbfEntryTest& test);
    // Replaces `old` by `now` (either may be absent) under one lock.
    bool change(int tag, const std::optional<DbfIndexEntry>& old,
                const std::optional<DbfIndexEntry>& now);

    // The table holds its file whole-file locked, so no other process can use
    // this index: each read or change then skips the index's lock and the
    // check of its change counter (every change still counts itself).
    void setHeldAlone(bool alone) { m_heldAlone = alone; }

    // The last failure; BadIndex for damage.
    const DbfError& error() const { return m_error; }
    void clearError() { m_error = {}; }

protected:
    DbfIndexFile(QString path, int pageSize, qint64 counterOffset, int counterBytes);

    // Implemented per format, called with the lock held and the header current.
    virtual bool loadHeader() = 0;
    virtual std::optional<DbfIndexEntry> findFirst(int tag, const DbfEntryTest& test) = 0;
    virtual std::optional<DbfIndexEntry> findLast(int tag, const DbfEntryTest& test) = 0;
    virtual bool insertEntry(int tag, const DbfIndexEntry& entry) = 0;
    virtual bool removeEntry(int tag, const DbfIndexEntry& entry) = 0;
    virtual qint64 countAll(int tag, qint64 most) = 0;

    bool openFile(bool writable, DbfError* error);
    // Page access: offsets are checked (aligned, after the header, inside the file).
    bool pageInFile(qint64 offset, qint64 firstPage) const;
    const QByteArray* readPage(qint64 offset, qint64 firstPage);
    bool writePage(qint64 offset, const QByteArray& page);
    qint64 appendOffset() const; // where a new page goes
    bool readRaw(qint64 offset, char* data, qint64 length);
    bool writeRaw(qint64 offset, const QByteArray& data);

    // Pages changed or the cache was dropped (offset -1): decoded pages the
    // format keeps of them are stale.
    virtual void pagesChanged(qint64 offset) = 0;

    bool damaged(const QString& greekWhat, const QString& englishWhat);
    bool failed(); // a failed read or write of the file
    bool refuseReadOnly();

    DbfFile m_file;
    QString m_path;
    bool m_writable = false;
    int m_pageSize = 0;
    qint64 m_fileSize = 0;
    DbfTableShape m_shape;
    DbfError m_error;

    // Brings the header and the cache up to date; false on damage.
    bool refresh();
    // Makes the next refresh() read the header again.
    void forgetHeader() { m_headerLoaded = false; }
    bool lock(bool write);
    void unlock();
    bool bumpCounter();

private:

    qint64 m_counterOffset = 0;
    int m_counterBytes = 0;
    quint32 m_counter = 0;
    bool m_headerLoaded = false;
    bool m_heldAlone = false;
    QHash<qint64, QByteArray> m_cache;
};
