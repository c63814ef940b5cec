// A DBF table (dBASE III or FoxPro) with its memo file: create, open shared or
// exclusive, navigate, read and write fields by name, record and file locks,
// delete/recall/pack/zap, filters and in-memory orders with seek and scope.
//
// Positions are 1-based (record numbers, field positions) as in xBase.
// Values: C -> QString (trailing blanks dropped), N F B -> double, I -> qint64,
// D -> QDate (null = empty date), L -> bool, M -> QString, T -> QDateTime.
// Every failure leaves a status and a Greek/English text in error(); nothing throws.
//
// Orders live in memory or in index files. Memory orders are built when added
// (and by reindex()) from the records on disk and follow this object's own
// writes; records appended by another process join them at the next move, and
// changes another process makes to existing records reach them at the next
// reindex(). Index-file orders (NTX files, tags of CDX files; key expressions
// of the program's expression language) are read from the file at every move
// and updated by every write through any table object of any process; a FoxPro
// table's own CDX file (same name) opens with the table.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "platform/dbf/DbfFile.h"
#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/DbfIndex.h"
#include "platform/dbf/DbfMemo.h"
#include "platform/dbf/DbfOrder.h"
#include "platform/dbf/DbfTypes.h"

// A memo of a record that does not read: the record, the field, and whether
// its reference reaches past the end of the memo file (a file cut short) or
// finds no memo inside it.
struct DbfMemoFault {
    qint64 recno = 0;
    QString field;
    bool pastEnd = false;
};

class DbfTable {
public:
    enum class OpenMode { Default, Shared, Exclusive }; // Default follows dbfsettings::exclusive()

    DbfTable();
    virtual ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    // Creates a new, empty table (and its memo file when a field is M). Refuses
    // an existing file (Exists) and a bad field list (BadStructure).
    static bool create(const QString& path, const DbfStructure& fields,
                       DbfFormat format = DbfFormat::DBase3,
                       DbfCodePage codePage = dbfsettings::currentCodePage(),
                       DbfError* error = nullptr);
    // The memo file beside a table: same name, extension .dbt or .fpt in the
    // letter case of the table's extension.
    static QString memoPathFor(const QString& tablePath, DbfFormat format);

    bool open(const QString& path, OpenMode mode = OpenMode::Default, bool readOnly = false);
    // Writes the pending record and the header (date of update, record count).
    bool flush();
    // flush() and release every lock; false when the last writes failed.
    bool close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_path; }
    bool isShared() const { return m_shared; }
    bool isReadOnly() const { return m_readOnly; }
    DbfFormat format() const { return m_header.format(); }
    DbfCodePage codePage() const { return m_codePage; }
    QDate lastUpdate() const { return m_header.lastUpdate; }

    const DbfError& error() const { return m_error; }
    DbfStatus status() const { return m_error.status; }

    // Structure.
    int fieldCount() const { return int(m_header.fields.size()); }
    DbfStructure structure() const;
    DbfField field(int pos) const;
    int fieldPos(const QString& name) const; // case-insensitive; 0 when missing
    QString fieldName(int pos) const;

    // Navigation. Filters, hidden deleted records and the scope of the active
    // order apply to goTop/goBottom/skip/seek; goTo goes to any record.
    qint64 recCount(); // records in the file (the header's count, re-read when shared)
    qint64 recNo() const { return m_recno; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool goTo(qint64 recno);
    bool goTop();
    bool goBottom();
    bool skip(qint64 count = 1);

    // Values of the current record; an end-of-file position reads blank values.
    QVariant fieldGet(int pos) const;
    QVariant fieldGet(const QString& name) const;
    bool fieldPut(int pos, const QVariant& value);
    bool fieldPut(const QString& name, const QVariant& value);
    bool deleted() const;

    // Writes the current record when it changed.
    bool commit();
    // Adds a blank record at the end and makes it current.
    bool append();
    // append() and fieldPut() of each value in field order, then commit().
    bool appendRow(const QVariantList& values);
    bool deleteRecord();
    bool recall();
    // Appends every visible record of another table (any format; memos move
    // between .dbt and .fpt files as they are copied), field by field of the
    // same name; the number appended in `appended`.
    bool appendFrom(const QString& sourcePath, qint64* appended = nullptr);
    // Turns a dBASE III table with a .dbt memo file into a FoxPro table with a
    // .fpt file, in place: the records (deleted marks included) and memos are
    // copied into new files, which replace the old ones only when complete.
    // Index files are left as they are: record numbers and values do not change.
    static bool convertDbtToFpt(const QString& tablePath, DbfError* error = nullptr);
    // Reads the memo of every memo field of every record, deleted ones
    // included, and lists those that do not read (the path of the memo file
    // in memoPath()); the table ends at its first record. The list is empty
    // for a table without memos and for one that is not open (error() set).
    QList<DbfMemoFault> memoFaults();
    QString memoPath() const { return m_memo.path(); }
    // Both need the table open exclusively.
    bool pack(); // drops deleted records
    bool zap();  // drops every record and memo

    // Visibility.
    void setShowDeleted(bool show) { m_showDeleted = show; }
    bool showDeleted() const { return m_showDeleted; }
    void setFilter(DbfRecordFilter filter) { m_filter = std::move(filter); }
    void clearFilter() { m_filter = nullptr; }

    // Locks other processes (and other tables of this process) see.
    bool lockRecord(qint64 recno = 0); // 0: the current record; false when held elsewhere
    bool unlockRecord(qint64 recno = 0);
    void unlockAll();
    QList<qint64> lockedRecords() const { return m_locks; }
    bool lockFile(); // every record at once
    bool isRecordLockedElsewhere(qint64 recno);

    // Orders. Number 0 is the natural (record number) order.
    int addOrder(const QString& tag, DbfKeyFunction key);
    int addOrder(const QString& tag, const QStringList& fieldNames); // 0 when a field is missing
    int orderCount() const { return int(m_orders.size()); }
    QString orderTag(int order) const;
    int orderOf(const QString& tag) const; // 0 when missing
    bool setOrder(int order);
    bool setOrder(const QString& tag);
    int order() const { return m_order; }
    // Rebuilds the memory orders from the records on disk.
    bool reindex();

    // Index files. `createIndex` builds an index of every record (deleted ones
    // included) by the key expression: a ".ntx" path gets an NTX file (the
    // order named after the file), any other a tag of that CDX file (created
    // when missing; a tag of the same name is replaced). The file's orders join
    // the table's orders; the active order stays.
    bool createIndex(const QString& indexPath, const QString& keyExpression,
                     const QString& tag = QString());
    // Called every `every` records while createIndex or rebuildIndexes read the
    // records (the conditions of the next builds); an empty function for none.
    void setBuildProgress(std::function<void()> step, qint64 every) {
        m_buildStep = std::move(step);
        m_buildEvery = qMax<qint64>(1, every);
    }
    // Adds the orders of an existing index file.
    bool openIndex(const QString& indexPath);
    void closeIndexes();
    // Writes every open index file anew from the records; needs the table open
    // exclusively. A file that cannot be rebuilt is reported, not kept half-made.
    bool rebuildIndexes();
    QStringList indexFiles() const;
    QString orderKey(int order) const; // the key expression of an index-file order
    // The CDX file that opens with a table: the table's name with ".cdx".
    static QString structuralIndexPathFor(const QString& tablePath);
    // How many orders an index file holds; 0 with `error` filled when it cannot be read.
    static int indexOrderCount(const QString& indexPath, DbfError* error = nullptr);
    // Looks a key up in the active order. A hit is a key that starts with the
    // text sought (for numeric, date and logical keys of index files: equals
    // the value); a soft seek stops on the next larger key otherwise.
    bool seek(const QVariant& key, bool softSeek = false);
    bool found() const { return m_found; }
    // Limits the active order to keys from `top` to `bottom` (prefix-inclusive).
    void setScope(const QVariant& top, const QVariant& bottom);
    void clearScope();
    QString currentKey() const; // key of the current record in the active order

private:
    bool fail(DbfStatus status, const QString& greek, const QString& english) const;
    void clearError() { m_error = {}; }
    bool requireOpen();
    bool requireWritable();
    bool loadRecord(qint64 recno);
    void setEofPosition();
    qint64 diskRecordCount();
    bool writeStamp();
    bool writeRecord(qint64 recno, const QByteArray& bytes);
    bool writeFailed();
    // The system's reason a write to `file` failed, a full disk said as such.
    bool writeFailedOn(const QString& file, int errorNumber, const QString& greek, const QString& english);
    bool memoWriteFailed(const QString& field);
    // The memo block a memo field's bytes name; nothing for a reference that is no number.
    static std::optional<qint64> memoBlock(const DbfFieldLayout& layout, const char* bytes);
    bool setDeletionMark(char mark);
    QByteArray blankRecord() const;
    bool requireExclusive();
    void updateOrders();
    bool updateIndexFiles(const QByteArray& before, bool wasOnDisk);
    void catchUpOrders();
    QString keyFor(const DbfMemoryOrder& order) const;
    bool isVisible();
    QString seekText(const QVariant& value) const;
    QByteArray seekBytes(const QVariant& value) const;
    DbfTableShape shape() const;
    bool openIndexFile(const QString& path, DbfError* error);
    // The file holds a key for each record, counted while no record is appended.
    bool indexMatchesRecords(DbfIndexFile& file);
    void dropIndexFile(const QString& path);
    bool collectKeys(const std::vector<const DbfKeyExpression*>& keys,
                     std::vector<std::vector<DbfIndexEntry>>& entries);

    // The sequence navigation walks: the natural order, or the active order's
    // entries within its scope; positions are (key, record number).
    DbfOrder* activeOrder() const;
    std::optional<DbfIndexEntry> seqFirst();
    std::optional<DbfIndexEntry> seqLast();
    std::optional<DbfIndexEntry> seqNext(const DbfIndexEntry& from);
    std::optional<DbfIndexEntry> seqPrev(const DbfIndexEntry& from);
    std::optional<DbfIndexEntry> seqFound(DbfOrder* order, std::optional<DbfIndexEntry> entry);
    DbfIndexEntry currentPosition() const;
    bool withinScope(const DbfIndexEntry& entry) const;
    bool settleForward(std::optional<DbfIndexEntry> from);
    bool settleBackward(std::optional<DbfIndexEntry> from);

    DbfFile m_file;
    mutable DbfMemo m_memo;
    DbfHeader m_header;
    QString m_path;
    DbfCodePage m_codePage = DbfCodePage::Cp1253;
    bool m_shared = true;
    bool m_readOnly = false;
    mutable DbfError m_error;

    qint64 m_recno = 0;
    bool m_eof = true;
    bool m_bof = true;
    bool m_found = false;
    QByteArray m_record;
    QByteArray m_blank; // an empty record, made once when the table opens
    bool m_dirty = false;
    bool m_stampDirty = false;

    bool m_showDeleted = false;
    DbfRecordFilter m_filter;
    QList<qint64> m_locks;
    bool m_fileLocked = false;

    QByteArray m_stored; // the current record as the file holds it (keys of index files)
    // The entry of the active order the table arrived at: moves go on from it,
    // not from the record's key, which a damaged index may disagree with.
    std::optional<DbfIndexEntry> m_position;
    int m_positionOrder = -1;

    std::function<void()> m_buildStep;
    qint64 m_buildEvery = 1;
    std::vector<std::unique_ptr<DbfIndexFile>> m_indexFiles;
    std::vector<std::unique_ptr<DbfOrder>> m_orders;
    int m_order = 0;
    qint64 m_indexedCount = 0; // records the memory orders have seen
    std::optional<QByteArray> m_scopeTop;
    std::optional<QByteArray> m_scopeBottom;
};

// The DBF layer's data server class under the name the table classes use.
using DBSERVER = DbfTable;
