// The two index formats behind DbfIndexFile (internal to the DBF layer).
#pragma once

#include <vector>

#include "platform/dbf/DbfIndex.h"

namespace dbfindex {

// Little- and big-endian fields of index pages.
quint16 u16(const QByteArray& b, qint64 at);
// These take a byte position as a 64-bit offset; the byte order is in the name, so a field must be
// read and written with the matching pair, as u32be with put32be.
quint32 u32(const QByteArray& b, qint64 at);
quint32 u32be(const QByteArray& b, qint64 at);
void put16(QByteArray& b, qint64 at, quint16 v);
void put32(QByteArray& b, qint64 at, quint32 v);
void put32be(QByteArray& b, qint64 at, quint32 v);

// First index in [0, n) for which `test(i)` holds, for a test false...true.
qint64 firstTrue(qint64 n, const std::function<bool(qint64)>& test);

// The bytes of a key expression stored in a header (code page of the table).
QByteArray expressionBytes(const QString& text, DbfCodePage codePage);

} // namespace dbfindex

// Each item of a page carries a key, a record number and a child page, and one more child follows
// the last item. The file holds a single order, so tagName and key ignore their tag argument and
// give the same answer for any number.
class NtxIndexFile final : public DbfIndexFile {
public:
    static constexpr int kPage = 1024;

    explicit NtxIndexFile(const QString& path);
    bool openExisting(const DbfTableShape& shape, bool writable, bool compileKey, DbfError* error);
    // Static, so it needs no index object; the result is held in memory as bytes.
    static QByteArray build(const DbfIndexBuild& order, DbfCodePage codePage);

    DbfIndexKind kind() const override { return DbfIndexKind::Ntx; }
    int tagCount() const override { return 1; }
    QString tagName(int) const override { return m_tagName; }
    const DbfKeyExpression& key(int) const override { return m_key; }

protected:
    bool loadHeader() override;
    std::optional<DbfIndexEntry> findFirst(int tag, const DbfEntryTest& test) override;
    std::optional<DbfIndexEntry> findLast(int tag, const DbfEntryTest& test) override;
    bool insertEntry(int tag, const DbfIndexEntry& entry) override;
    bool removeEntry(int tag, const DbfIndexEntry& entry) override;
    qint64 countAll(int tag, qint64 most) override;

private:
    struct Item {
        QByteArray key;
        quint32 recno = 0;
        quint32 child = 0;
    };
    // A page of n items has n + 1 child slots. With three items, slots 0 to 2 are the items' own
    // children and slot 3 is `right`.
    struct Page {
        std::vector<Item> items;
        quint32 right = 0; // the child after the last item
        quint32 child(size_t slot) const { return slot < items.size() ? items[slot].child : right; }
        // What a slot means depends on the number of items at the time of the call: slot 3 is
        // `right` while there are three items, but the fourth item's child once one is added. Work
        // out slots again after inserting or removing items.
        void setChild(size_t slot, quint32 page) {
            if (slot < items.size())
                items[slot].child = page;
            else
                right = page;
        }
        // Page offset 0 means no child. Looking at the first slot is enough as long as a page has
        // either all its children or none; on a page without items the answer comes from `right`.
        bool leaf() const { return child(0) == 0; }
    };
    // One level of a path through the tree. The page is held by value, so it stays usable after
    // other pages are read, but a change to it reaches the file only when it is written back.
    struct Step {
        qint64 offset = 0;
        Page page;
        size_t slot = 0;
    };

    std::optional<DbfIndexEntry> search(const DbfEntryTest& test, bool last);
    bool stepTo(qint64 offset, const DbfIndexEntry& entry, const std::vector<Step>& path, Step* step,
                bool* here);
    const Page* peekNtxPage(qint64 offset); // valid until the next page is read
    bool readNtxPage(qint64 offset, Page* page);
    bool decodeNtxPage(qint64 offset, Page* page);
    bool writeNtxPage(qint64 offset, const Page& page);
    QByteArray encodePage(const Page& page) const;
    bool setRoot(qint64 root);
    bool rebalance(std::vector<Step>& path);

    void pagesChanged(qint64 offset) override;

    // Decoded pages by offset. A QHash may move its values when it grows, so a pointer to one must
    // not be kept across an insertion.
    QHash<qint64, Page> m_decoded;
    bool m_compileKey = true;
    QString m_tagName;
    DbfKeyExpression m_key;
    qint64 m_root = 0;
    int m_keySize = 0;
    int m_itemSize = 0;
    int m_maxItem = 0;
};

class CdxIndexFile final : public DbfIndexFile {
public:
    static constexpr int kPage = 512;
    static constexpr int kTagNameLength = 10;
    static constexpr int kMaxTags = 256;

    explicit CdxIndexFile(const QString& path);
    bool openExisting(const DbfTableShape& shape, bool writable, bool compileKeys, DbfError* error);
    static QByteArray build(const std::vector<DbfIndexBuild>& orders, DbfCodePage codePage);
    bool addTag(const DbfIndexBuild& order);

    DbfIndexKind kind() const override { return DbfIndexKind::Cdx; }
    int tagCount() const override { return int(m_tags.size()); }
    QString tagName(int tag) const override;
    const DbfKeyExpression& key(int tag) const override;

protected:
    bool loadHeader() override;
    std::optional<DbfIndexEntry> findFirst(int tag, const DbfEntryTest& test) override;
    std::optional<DbfIndexEntry> findLast(int tag, const DbfEntryTest& test) override;
    bool insertEntry(int tag, const DbfIndexEntry& entry) override;
    bool removeEntry(int tag, const DbfIndexEntry& entry) override;
    qint64 countAll(int tag, qint64 most) override;

private:
    // One order of the file, with its own header, root and key width. `trail` starts as the blank
    // that character keys use; the other key types need a zero byte, as
    // DbfKeyExpression::trailByte gives.
    struct Tag {
        QString name;
        qint64 header = 0;
        qint64 root = 0;
        int keyLength = 0;
        char trail = ' ';
        DbfKeyExpression key;
    };
    struct Item {
        QByteArray key;
        quint32 recno = 0;
        quint32 child = 0;
    };
    // The attributes are bits, so a tree of one node has 3, both root and leaf, and a plain inner
    // node has 0. A new Node starts as 0 and must be marked before it can count as a leaf, unlike
    // an NTX page, which tells this from its children.
    struct Node {
        quint16 attributes = 0; // 1 root, 2 leaf
        std::vector<Item> items;
        quint32 left = 0xFFFFFFFF;
        quint32 right = 0xFFFFFFFF;
        bool leaf() const { return attributes & 2; }
        bool root() const { return attributes & 1; }
    };
    struct Step {
        qint64 offset = 0;
        Node node;
        size_t slot = 0;
        bool raise = false; // the entry goes past the last separator of this node
    };

    // Any negative number selects the directory, which is itself a Tag and so can go through the
    // same tree methods. Other numbers are not checked and must be below tagCount(). The reference
    // points into m_tags, so it must not be used after that vector grows.
    Tag& tagAt(int tag) { return tag < 0 ? m_directory : m_tags[size_t(tag)]; }
    const Node* peekNode(const Tag& tag, qint64 offset); // valid until the next node is read
    bool readNode(const Tag& tag, qint64 offset, Node* node);
    bool writeNode(const Tag& tag, qint64 offset, const Node& node);
    // The result can be empty, so a caller must test it before using the bytes.
    static std::optional<QByteArray> encodeNode(const Node& node, int keyLength, char trail);
    bool decodeNode(const QByteArray& raw, const Tag& tag, Node* node);
    bool readTagHeader(qint64 offset, bool compile, Tag* tag);
    bool setRoot(Tag& tag, qint64 root);
    qint64 allocatePage();
    bool freePage(qint64 offset);
    static QByteArray buildTree(const std::vector<DbfIndexEntry>& entries, int keyLength, char trail,
                                qint64 base, qint64* root);
    static QByteArray buildTag(const DbfIndexBuild& order, qint64 base, DbfCodePage codePage);
    static bool validTagName(const QString& name);
    bool stepTo(const Tag& tag, qint64 offset, const DbfIndexEntry& entry, const std::vector<Step>& path,
                Step* step, bool* here);
    bool insertInto(Tag& tag, const DbfIndexEntry& entry);
    bool removeFrom(Tag& tag, const DbfIndexEntry& entry);
    std::optional<DbfIndexEntry> searchIn(const Tag& tag, const DbfEntryTest& test, bool last);
    std::optional<DbfIndexEntry> firstIn(const Tag& tag, const DbfEntryTest& test);
    std::optional<DbfIndexEntry> lastIn(const Tag& tag, const DbfEntryTest& test);

    void pagesChanged(qint64 offset) override;

    // Nodes of different tags share this table, since the key is the file offset alone.
    QHash<qint64, Node> m_decoded;
    bool m_compileKeys = true;
    Tag m_directory;
    std::vector<Tag> m_tags; // in the order they were made (their header offsets)
};
