// CDX compound index files: 512-byte pages. The file begins with the header of
// its tag directory, itself a small index whose keys are the tag names and
// whose record numbers are the offsets of the tags' headers. A tag's header
// (1024 bytes) gives its root page, key length and key expression; its tree
// is a B+-tree: inner nodes hold, per child, the child's last key, record
// number (big-endian) and page; leaves hold every entry, packed: per entry a
// record number, the bytes shared with the previous key and the trailing
// blanks left out, in a few bits, and the rest of the key stored from the
// end of the page backwards. Leaves of a level are chained left and right.
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/dbf/DbfIndexFormats.h"

using namespace dbfindex;

namespace {

constexpr qint64 kCdxDirectoryHeader = 0;
constexpr int kCdxHeaderSize = 1024;
constexpr int kCdxRootAt = 0;
constexpr int kCdxFreeAt = 4;
constexpr int kCdxCounterAt = 8;
constexpr int kCdxKeyLengthAt = 12;
constexpr int kCdxOptionsAt = 14;
constexpr int kCdxSignatureAt = 15;
constexpr int kCdxForLengthAt = 506;
constexpr int kCdxKeyPoolLengthAt = 510;
constexpr int kCdxPoolAt = 512;
// Stands both for "no neighbour" in a node's left and right links and for an empty list of free
// pages.
constexpr quint32 kCdxNone = 0xFFFFFFFF;
// A leaf's own fields fill its first 24 bytes. The other 488 are shared by the packed entries,
// growing up from here, and the key bytes, growing down from the page's end.
constexpr int kCdxLeafArea = 24;
// An inner node has 500 bytes for entries of key length + 8 bytes: with 10-byte keys that is 18
// each, so 27 fit.
constexpr int kCdxInnerArea = 12;
constexpr int kCdxOptionsCompactCompound = 0x60;

// The bits needed to store `value`, at least one: 0 gives 1, 10 gives 4, 1000 gives 10.
int cdxBitsFor(quint64 value) {
    return value == 0 ? 1 : int(std::bit_width(value));
}

// The full width is a case of its own because shifting a 64-bit value by 64 is undefined.
// cdxMask(4) is 15.
quint64 cdxMask(int bits) {
    return bits >= 64 ? ~0ULL : ((1ULL << bits) - 1);
}

// Serves tags and the tag directory alike; the directory passes an empty expression, so its pool
// is the closing zero alone. The free-page field matters in the directory's header, the one that
// allocatePage() and freePage() read.
QByteArray cdxHeaderBytes(qint64 root, int keyLength, const QByteArray& expression) {
    QByteArray header(kCdxHeaderSize, '\0');
    put32(header, kCdxRootAt, quint32(root));
    put32(header, kCdxFreeAt, kCdxNone);
    put32(header, kCdxCounterAt, 1);
    put16(header, kCdxKeyLengthAt, quint16(keyLength));
    header[kCdxOptionsAt] = char(kCdxOptionsCompactCompound);
    header[kCdxSignatureAt] = 1;
    // The expression is cut to 510 bytes so that a zero from the blank header always follows it.
    // The stored pool length counts that zero, and readTagHeader() looks for it.
    const QByteArray pool = expression.left(kCdxHeaderSize - kCdxPoolAt - 2);
    put16(header, kCdxForLengthAt, 1);
    put16(header, kCdxKeyPoolLengthAt, quint16(pool.size() + 1));
    header.replace(kCdxPoolAt, pool.size(), pool);
    return header;
}

// The form in which names are kept as directory keys: upper case, cut or blank-padded to the fixed
// length. Lookups and duplicate checks compare these bytes, so a name has to pass through here
// first.
QByteArray cdxTagKey(const QString& name) {
    return name.trimmed().toUpper().toLatin1().left(CdxIndexFile::kTagNameLength).leftJustified(
        CdxIndexFile::kTagNameLength, ' ');
}

DbfIndexEntry cdxEntry(const QByteArray& key, quint32 recno) {
    return {key, qint64(recno)};
}

} // namespace

// The directory is handled as one more tag, so the same search, insert and remove code works on
// it. Its trail byte is set here because readTagHeader() returns for the directory before it
// reaches the line that sets one.
CdxIndexFile::CdxIndexFile(const QString& path) : DbfIndexFile(path, kPage, kCdxCounterAt, 4) {
    m_directory.keyLength = kTagNameLength;
    m_directory.trail = ' ';
}

bool CdxIndexFile::openExisting(const DbfTableShape& shape, bool writable, bool compileKeys,
                                DbfError* error) {
    // Stored before the file is opened, since readTagHeader() compiles key expressions against
    // this shape when `m_compileKeys` asks for it.
    m_shape = shape;
    m_compileKeys = compileKeys;
    return openFile(writable, error);
}

QString CdxIndexFile::tagName(int tag) const {
    return tag >= 0 && tag < tagCount() ? m_tags[size_t(tag)].name : QString();
}

const DbfKeyExpression& CdxIndexFile::key(int tag) const {
    // An unknown tag number gets a reference to this one empty expression, which lives as long as
    // the program, instead of a dangling one.
    static const DbfKeyExpression none;
    return tag >= 0 && tag < tagCount() ? m_tags[size_t(tag)].key : none;
}

// Reads and checks one header before anything follows its root. A tag's header also yields its key
// expression, compiled against the table when `compile` is set; without it the expression's bounds
// are still checked, but `key` and `trail` keep their defaults.
bool CdxIndexFile::readTagHeader(qint64 offset, bool compile, Tag* tag) {
    // Headers start on a page boundary and span two pages, both of which must lie inside the file.
    if (offset < kCdxDirectoryHeader || offset % kPage != 0 || offset + kCdxHeaderSize > m_fileSize)
        return damaged(QStringLiteral("λάθος θέση ετικέτας"), QStringLiteral("bad tag offset"));
    QByteArray header(kCdxHeaderSize, '\0');
    if (!readRaw(offset, header.data(), kCdxHeaderSize))
        return false;
    tag->header = offset;
    tag->root = u32(header, kCdxRootAt);
    tag->keyLength = u16(header, kCdxKeyLengthAt);
    if (tag->keyLength < 1 || tag->keyLength > DbfKeyExpression::kMaxCdxKey)
        return damaged(QStringLiteral("λάθος μήκος κλειδιού"), QStringLiteral("bad key length"));
    if (!pageInFile(tag->root, kCdxHeaderSize))
        return damaged(QStringLiteral("λάθος ρίζα"), QStringLiteral("bad root page"));
    // The directory has no key expression to check, only its fixed key length.
    if (offset == kCdxDirectoryHeader)
        return tag->keyLength == kTagNameLength ||
               damaged(QStringLiteral("λάθος κατάλογος"), QStringLiteral("bad tag directory"));
    // The shortest pool is 2 bytes: one character and its closing zero.
    const int poolLength = u16(header, kCdxKeyPoolLengthAt);
    if (poolLength < 2 || poolLength > kCdxHeaderSize - kCdxPoolAt)
        return damaged(QStringLiteral("λάθος έκφραση κλειδιού"), QStringLiteral("bad key expression"));
    const QByteArray pool = header.mid(kCdxPoolAt, poolLength);
    const qsizetype end = pool.indexOf('\0');
    // Refuses both a pool with no closing zero (-1) and an empty expression (0).
    if (end <= 0)
        return damaged(QStringLiteral("λάθος έκφραση κλειδιού"), QStringLiteral("bad key expression"));
    if (!compile)
        return true;
    DbfError error;
    if (!tag->key.compile(dbfcodepage::decode(pool.left(end), m_shape.codePage), m_shape.fields,
                          m_shape.recordLength, m_shape.codePage, DbfIndexKind::Cdx, &error)) {
        m_error = error;
        m_error.greek.append(QStringLiteral(": ") + m_path);
        m_error.english.append(QStringLiteral(": ") + m_path);
        return false;
    }
    // The compiled length comes from the table's fields, the stored one from the index. If they
    // differ, search keys would not line up with the keys in the tree.
    if (tag->key.length() != tag->keyLength)
        return damaged(QStringLiteral("το κλειδί δεν ταιριάζει στον πίνακα"),
                       QStringLiteral("the key does not match the table"));
    tag->trail = tag->key.trailByte();
    return true;
}

// Reads the directory, then the header of each tag named in it. The names are walked by repeated
// searches, each for the first entry above the last one found, so the walk needs no cursor of its
// own. The names are all collected before the first tag header is read.
bool CdxIndexFile::loadHeader() {
    m_tags.clear();
    if (!readTagHeader(kCdxDirectoryHeader, false, &m_directory))
        return false;
    std::vector<DbfIndexEntry> names;
    std::optional<DbfIndexEntry> at = firstIn(m_directory, [](const DbfIndexEntry&) { return true; });
    while (at) {
        if (int(names.size()) >= kMaxTags)
            return damaged(QStringLiteral("πάρα πολλές ετικέτες"), QStringLiteral("too many tags"));
        names.push_back(*at);
        const DbfIndexEntry after = *at;
        at = firstIn(m_directory, [&](const DbfIndexEntry& e) { return dbfCompareEntries(e, after) > 0; });
    }
    // A search gives nothing both at the end of the directory and on a damaged page; the error
    // status tells the two apart.
    if (m_error.status != DbfStatus::Ok)
        return false;
    for (const DbfIndexEntry& name : names) {
        Tag tag;
        tag.name = QString::fromLatin1(name.key).trimmed();
        tag.name.remove(QChar(0));
        // A directory entry's record number is the file offset of the tag's header, so one inside
        // the directory's own header is refused. That case has set no error yet, while a failed
        // readTagHeader() may have, and its more exact message is kept.
        if (name.recno < kCdxHeaderSize || !readTagHeader(name.recno, m_compileKeys, &tag))
            return m_error.status != DbfStatus::Ok
                       ? false
                       : damaged(QStringLiteral("λάθος θέση ετικέτας"), QStringLiteral("bad tag offset"));
        m_tags.push_back(std::move(tag));
    }
    // Tag numbers are positions in this list, so tags count in the order of their headers in the
    // file, not by name.
    std::sort(m_tags.begin(), m_tags.end(), [](const Tag& a, const Tag& b) { return a.header < b.header; });
    return true;
}

// Turns a page into items with full-length keys, checking sizes and child pointers before they are
// used. False means a damaged page, and `node` may then be half filled. It is the inverse of
// encodeNode(): a change to the layout in one must be made in the other.
bool CdxIndexFile::decodeNode(const QByteArray& raw, const Tag& tag, Node* node) {
    node->attributes = u16(raw, 0);
    // The value 1 marks a root and 2 a leaf, so 3, a tree of a single leaf, is the highest.
    if (node->attributes > 3)
        return damaged(QStringLiteral("λάθος κόμβος"), QStringLiteral("bad node"));
    const qint64 count = u16(raw, 2);
    node->left = u32(raw, 4);
    node->right = u32(raw, 8);
    node->items.clear();
    const int keyLength = tag.keyLength;
    if (node->leaf()) {
        const quint64 recordMask = u32(raw, 14);
        const quint8 duplicateMask = quint8(raw[18]);
        const quint8 trailMask = quint8(raw[19]);
        const int recordBits = quint8(raw[20]);
        const int duplicateBits = quint8(raw[21]);
        const int trailBits = quint8(raw[22]);
        const int bytes = quint8(raw[23]);
        // The widths come from the file and steer the shifts and reads below. An entry must fit
        // the 64-bit `packed`, the masks must agree with their bit counts, and the entries must
        // end inside the page.
        if (bytes < 1 || bytes > 8 || recordBits < 1 || recordBits > 32 || duplicateBits > 8 ||
            trailBits > 8 || recordBits + duplicateBits + trailBits > bytes * 8 ||
            recordMask != cdxMask(recordBits) || duplicateMask != cdxMask(duplicateBits) ||
            trailMask != cdxMask(trailBits) || count * bytes > kPage - kCdxLeafArea)
            return damaged(QStringLiteral("λάθος φύλλο"), QStringLiteral("bad leaf"));
        node->items.reserve(size_t(count));
        qint64 keyEnd = kPage;
        const qint64 infoEnd = kCdxLeafArea + count * bytes;
        QByteArray previous;
        for (qint64 i = 0; i < count; ++i) {
            quint64 packed = 0;
            // Entries are stored lowest byte first, so the bytes are gathered from the last one
            // back. From the low end, the bits are the record number, the shared count and the
            // trailing count.
            for (int b = bytes - 1; b >= 0; --b)
                packed = (packed << 8) | quint8(raw[kCdxLeafArea + i * bytes + b]);
            const quint32 recno = quint32(packed & recordMask);
            const int duplicates = int((packed >> recordBits) & duplicateMask);
            const int trailing = int((packed >> (recordBits + duplicateBits)) & trailMask);
            // The first entry follows an empty key, so it can share nothing. Shared and trailing
            // bytes together may not exceed the key, or `stored` would be negative.
            if (recno == 0 || duplicates > previous.size() || duplicates + trailing > keyLength)
                return damaged(QStringLiteral("λάθος φύλλο"), QStringLiteral("bad leaf"));
            // With 10-byte keys, SMYTHE after SMITH shares 2 bytes and drops 4 blanks, which
            // leaves 4 stored: YTHE.
            const int stored = keyLength - duplicates - trailing;
            keyEnd -= stored;
            // The key bytes run down towards the packed entries and may touch but not overlap
            // them.
            if (keyEnd < infoEnd)
                return damaged(QStringLiteral("λάθος φύλλο"), QStringLiteral("bad leaf"));
            // One allocation a key: the bytes it shares with the one before,
            // its own, then its trailing blanks.
            QByteArray key(duplicates + stored + trailing, Qt::Uninitialized);
            char* out = key.data();
            std::memcpy(out, previous.constData(), size_t(duplicates));
            std::memcpy(out + duplicates, raw.constData() + keyEnd, size_t(stored));
            std::memset(out + duplicates + stored, tag.trail, size_t(trailing));
            node->items.push_back({key, recno, 0});
            previous = std::move(key);
        }
        return true;
    }
    const int entry = keyLength + 8;
    if (count * entry > kPage - kCdxInnerArea)
        return damaged(QStringLiteral("λάθος κόμβος"), QStringLiteral("bad node"));
    node->items.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = kCdxInnerArea + i * entry;
        const quint32 recno = u32be(raw, at + keyLength);
        const quint32 child = u32be(raw, at + keyLength + 4);
        // Child pages are checked here, while decoding, so the descents can follow `child` without
        // a check of their own.
        if (!pageInFile(child, kCdxHeaderSize))
            return damaged(QStringLiteral("λάθος σελίδα"), QStringLiteral("bad page pointer"));
        node->items.push_back({raw.mid(at, keyLength), recno, child});
    }
    return true;
}

// The page for a node, or nullopt when its items do not fit in 512 bytes. insertInto() relies on
// that answer to decide when to split and where. Keys are padded or cut to `keyLength` on the way.
std::optional<QByteArray> CdxIndexFile::encodeNode(const Node& node, int keyLength, char trail) {
    QByteArray raw(kPage, '\0');
    put16(raw, 0, node.attributes);
    put16(raw, 2, quint16(node.items.size()));
    put32(raw, 4, node.left);
    put32(raw, 8, node.right);
    const qint64 count = qint64(node.items.size());
    if (!node.leaf()) {
        const int entry = keyLength + 8;
        if (count * entry > kPage - kCdxInnerArea)
            return std::nullopt;
        for (qint64 i = 0; i < count; ++i) {
            const Item& item = node.items[size_t(i)];
            const qint64 at = kCdxInnerArea + i * entry;
            raw.replace(at, keyLength, item.key.leftJustified(keyLength, trail, true));
            put32be(raw, at + keyLength, item.recno);
            put32be(raw, at + keyLength + 4, item.child);
        }
        return raw;
    }
    // Starting from 1 gives a leaf without items valid widths too, which decodeNode() insists on.
    quint32 highest = 1;
    for (const Item& item : node.items)
        highest = std::max(highest, item.recno);
    const int countBits = cdxBitsFor(quint64(keyLength));
    // An entry takes whole bytes, three at least, and the bits left over widen the record number.
    // With 10-byte keys and a highest record of 1000, the counts take 4 bits each and the record
    // 10: 18 bits round up to 3 bytes, and the record number then gets 16.
    const int bytes = std::max(3, (cdxBitsFor(highest) + 2 * countBits + 7) / 8);
    const int recordBits = std::min(32, bytes * 8 - 2 * countBits);
    put32(raw, 14, quint32(cdxMask(recordBits)));
    raw[18] = char(cdxMask(countBits));
    raw[19] = char(cdxMask(countBits));
    raw[20] = char(recordBits);
    raw[21] = char(countBits);
    raw[22] = char(countBits);
    raw[23] = char(bytes);
    const qint64 infoEnd = kCdxLeafArea + count * bytes;
    if (infoEnd > kPage)
        return std::nullopt;
    qint64 keyEnd = kPage;
    QByteArray previous;
    for (qint64 i = 0; i < count; ++i) {
        const Item& item = node.items[size_t(i)];
        const QByteArray key = item.key.leftJustified(keyLength, trail, true);
        // Trailing bytes are counted before shared ones and have the first claim on a byte that
        // could be either.
        int trailing = 0;
        while (trailing < keyLength && key[keyLength - 1 - trailing] == trail)
            ++trailing;
        int duplicates = 0;
        while (duplicates < previous.size() && duplicates < keyLength &&
               previous[duplicates] == key[duplicates])
            ++duplicates;
        // Without this limit a byte could count as both shared and trailing. For SMYTHE twice in a
        // row with 10-byte keys, all 10 bytes match but 4 are trailing blanks, so the shared count
        // drops to 6 and nothing is stored.
        duplicates = std::min(duplicates, keyLength - trailing);
        const int stored = keyLength - duplicates - trailing;
        keyEnd -= stored;
        if (keyEnd < infoEnd)
            return std::nullopt;
        raw.replace(keyEnd, stored, key.constData() + duplicates, stored);
        const quint64 packed = quint64(item.recno) | (quint64(duplicates) << recordBits) |
                               (quint64(trailing) << (recordBits + countBits));
        for (int b = 0; b < bytes; ++b)
            raw[kCdxLeafArea + i * bytes + b] = char((packed >> (8 * b)) & 0xFF);
        previous = key;
    }
    // The bytes still free between the packed entries and the keys.
    put16(raw, 12, quint16(keyEnd - infoEnd));
    return raw;
}

// Drops decoded copies of pages that have changed, so peekNode() decodes them afresh; a negative
// offset drops them all.
void CdxIndexFile::pagesChanged(qint64 offset) {
    if (offset < 0)
        m_decoded.clear();
    else
        m_decoded.remove(offset);
}

// The pointer leads into `m_decoded` and holds only until that cache next changes, so the walkers
// replace theirs with the result of each new call. The cache is keyed by page offset alone: a page
// is decoded with the key length and trail byte of the tag that first asks for it.
const CdxIndexFile::Node* CdxIndexFile::peekNode(const Tag& tag, qint64 offset) {
    if (const auto known = m_decoded.constFind(offset); known != m_decoded.constEnd())
        return &known.value();
    const QByteArray* cached = readPage(offset, kCdxHeaderSize);
    if (!cached)
        return nullptr;
    const QByteArray raw = *cached;
    Node node;
    if (!decodeNode(raw, tag, &node))
        return nullptr;
    // The cache is emptied whole at 4096 nodes, which bounds its memory without tracking which
    // nodes are in use.
    if (m_decoded.size() >= 4096)
        m_decoded.clear();
    return &m_decoded.insert(offset, std::move(node)).value();
}

// Gives the caller a copy to edit, which later changes to the cache cannot touch. Insertion and
// removal keep such copies for a whole path from root to leaf.
bool CdxIndexFile::readNode(const Tag& tag, qint64 offset, Node* node) {
    const Node* known = peekNode(tag, offset);
    if (known)
        *node = *known;
    return known != nullptr;
}

bool CdxIndexFile::writeNode(const Tag& tag, qint64 offset, const Node& node) {
    const std::optional<QByteArray> raw = encodeNode(node, tag.keyLength, tag.trail);
    if (!raw)
        return damaged(QStringLiteral("κόμβος που δεν χωράει"), QStringLiteral("a node that does not fit"));
    return writePage(offset, *raw);
}

// `test` must fail for a leading run of entries, possibly empty, and pass for all after it; the
// binary searches depend on that single change.
std::optional<DbfIndexEntry> CdxIndexFile::firstIn(const Tag& tag, const DbfEntryTest& test) {
    return searchIn(tag, test, false);
}

// Here `test` must pass for the leading entries and fail for the rest, the reverse of firstIn().
std::optional<DbfIndexEntry> CdxIndexFile::lastIn(const Tag& tag, const DbfEntryTest& test) {
    return searchIn(tag, test, true);
}

// Down the inner nodes to the child that holds the first (last) entry that
// passes: the first child whose last entry passes (the first whose last entry
// fails); then along the leaves, right (left), past leaves without one.
// The leftmost leaf, then its right neighbours, each leaf once: a first leaf
// with a left neighbour is not the tree's first, and a chain longer than the
// file is a cycle.
qint64 CdxIndexFile::countAll(int tagNumber, qint64 most) {
    const Tag& tag = tagAt(tagNumber);
    qint64 offset = tag.root;
    const Node* known = nullptr;
    // The depth limit ends a descent through child pointers that lead back up the tree.
    for (int depth = 0;; ++depth) {
        if (depth >= kMaxDepth) {
            damaged(QStringLiteral("πολύ βαθύ δέντρο"), QStringLiteral("the tree is too deep"));
            return -1;
        }
        known = peekNode(tag, offset);
        if (!known)
            return -1;
        if (known->leaf())
            break;
        if (known->items.empty())
            return 0;
        offset = known->items.front().child;
    }
    if (known->left != kCdxNone) {
        damaged(QStringLiteral("η ρίζα δεν είναι η αρχή του δέντρου"), QStringLiteral("the root is not the tree's"));
        return -1;
    }
    // A chain of distinct leaves cannot be longer than the number of pages in the file, so more
    // steps than that prove a cycle.
    const qint64 maxSteps = m_fileSize / kPage + 1;
    qint64 count = 0;
    for (qint64 steps = 0;; ++steps) {
        count += qint64(known->items.size());
        if (count > most)
            return count;
        const quint32 next = known->right;
        if (next == kCdxNone)
            return count;
        if (steps >= maxSteps || next == quint32(offset)) {
            damaged(QStringLiteral("κύκλος φύλλων"), QStringLiteral("a cycle of leaves"));
            return -1;
        }
        offset = next;
        known = peekNode(tag, offset);
        if (!known)
            return -1;
    }
}

// One search for both directions. Comparing the test with `last` gives a condition that turns from
// false to true once: the first entry that passes, or for `last` the first that fails. The wanted
// entry is then that one or the one before it.
std::optional<DbfIndexEntry> CdxIndexFile::searchIn(const Tag& tag, const DbfEntryTest& test, bool last) {
    const qint64 maxSteps = m_fileSize / kPage + 1;
    const auto passes = [&](const Node& node, qint64 k) {
        return test(cdxEntry(node.items[size_t(k)].key, node.items[size_t(k)].recno));
    };
    qint64 offset = tag.root;
    const Node* known = nullptr;
    for (int depth = 0;; ++depth) {
        if (depth >= kMaxDepth) {
            damaged(QStringLiteral("πολύ βαθύ δέντρο"), QStringLiteral("the tree is too deep"));
            return std::nullopt;
        }
        known = peekNode(tag, offset);
        if (!known)
            return std::nullopt;
        if (known->leaf())
            break;
        const Node& node = *known;
        const qint64 n = qint64(node.items.size());
        const qint64 i = firstTrue(n, [&](qint64 k) { return passes(node, k) != last; });
        // When not even the last child's last entry passes, nothing in the tree does. When
        // searching for the last entry, `i` equal to `n` means that all separators pass, and the
        // last child is taken below.
        if (n == 0 || (!last && i == n))
            return std::nullopt;
        // With children ending at 10, 20 and 30, "at least 15" leads to the second child, and so
        // does "at most 15" for the last entry, since 20 is the first that fails.
        offset = node.items[size_t(std::min(i, n - 1))].child;
    }
    for (qint64 steps = 0;; ++steps) {
        const Node& node = *known;
        const qint64 n = qint64(node.items.size());
        const qint64 i = firstTrue(n, [&](qint64 k) { return passes(node, k) != last; });
        const qint64 at = last ? i - 1 : i;
        if (at >= 0 && at < n) {
            // The binary search takes the order of the keys for granted. Testing the entry it
            // found once more reports keys out of order instead of returning a wrong entry.
            if (passes(node, at))
                return cdxEntry(node.items[size_t(at)].key, node.items[size_t(at)].recno);
            damaged(QStringLiteral("κλειδιά εκτός σειράς"), QStringLiteral("keys out of order"));
            return std::nullopt;
        }
        // The leaf may hold no match although its parent pointed here. If it holds 16 to 20, the
        // last entry of at most 15 is in the left neighbour; and removeFrom() can leave a
        // separator above its leaf's last entry, which sends a forward search to the right.
        const quint32 next = last ? node.left : node.right;
        if (next == kCdxNone)
            return std::nullopt;
        if (steps >= maxSteps || next == quint32(offset)) {
            damaged(QStringLiteral("κύκλος φύλλων"), QStringLiteral("a cycle of leaves"));
            return std::nullopt;
        }
        offset = next;
        known = peekNode(tag, offset);
        if (!known)
            return std::nullopt;
        if (!known->leaf()) {
            damaged(QStringLiteral("λάθος φύλλο"), QStringLiteral("bad leaf"));
            return std::nullopt;
        }
    }
}

std::optional<DbfIndexEntry> CdxIndexFile::findFirst(int tag, const DbfEntryTest& test) {
    if (tag < 0 || tag >= tagCount())
        return std::nullopt;
    return firstIn(m_tags[size_t(tag)], test);
}

std::optional<DbfIndexEntry> CdxIndexFile::findLast(int tag, const DbfEntryTest& test) {
    if (tag < 0 || tag >= tagCount())
        return std::nullopt;
    return lastIn(m_tags[size_t(tag)], test);
}

bool CdxIndexFile::insertEntry(int tag, const DbfIndexEntry& entry) {
    if (tag < 0 || tag >= tagCount())
        return false;
    return insertInto(m_tags[size_t(tag)], entry);
}

bool CdxIndexFile::removeEntry(int tag, const DbfIndexEntry& entry) {
    if (tag < 0 || tag >= tagCount())
        return false;
    return removeFrom(m_tags[size_t(tag)], entry);
}

// The header in the file is written first, so after a failed write `tag.root` still matches the
// old root.
bool CdxIndexFile::setRoot(Tag& tag, qint64 root) {
    QByteArray raw(4, '\0');
    put32(raw, 0, quint32(root));
    if (!writeRaw(tag.header + kCdxRootAt, raw))
        return false;
    tag.root = root;
    return true;
}

// Takes the first page of the free list, or appends a page to the file when the list is empty or
// its head lies outside the file. Returns -1 on failure. The list hangs from the directory's
// header, so all tags share it.
qint64 CdxIndexFile::allocatePage() {
    QByteArray head(4, '\0');
    if (!readRaw(kCdxDirectoryHeader + kCdxFreeAt, head.data(), 4))
        return -1;
    const quint32 free = u32(head, 0);
    if (free != kCdxNone && pageInFile(free, kCdxHeaderSize)) {
        QByteArray next(4, '\0');
        // A free page keeps the offset of the next one in its first four bytes, and that becomes
        // the new head.
        if (!readRaw(free, next.data(), 4) || !writeRaw(kCdxDirectoryHeader + kCdxFreeAt, next))
            return -1;
        return free;
    }
    // Claim the page at once, so a second allocation gets the next one.
    const qint64 at = appendOffset();
    return writePage(at, QByteArray(kPage, '\0')) ? at : -1;
}

// Puts the page at the front of the free list, so the page freed last is reused first. The page
// gets its link before the head points at it: if the second write fails, the old list is still
// whole. The caller must have unlinked the page from its tree.
bool CdxIndexFile::freePage(qint64 offset) {
    QByteArray head(4, '\0');
    if (!readRaw(kCdxDirectoryHeader + kCdxFreeAt, head.data(), 4))
        return false;
    QByteArray page(kPage, '\0');
    page.replace(0, 4, head);
    QByteArray now(4, '\0');
    put32(now, 0, quint32(offset));
    return writePage(offset, page) && writeRaw(kCdxDirectoryHeader + kCdxFreeAt, now);
}

// One step down towards `entry`: the node at `offset`, its slot the first
// entry not below `entry`; `here` when that entry is `entry`.
bool CdxIndexFile::stepTo(const Tag& tag, qint64 offset, const DbfIndexEntry& entry,
                          const std::vector<Step>& path, Step* step, bool* here) {
    // `path` holds the steps already taken, so this also ends a descent whose child pointers form
    // a loop.
    if (int(path.size()) >= kMaxDepth)
        return damaged(QStringLiteral("πολύ βαθύ δέντρο"), QStringLiteral("the tree is too deep"));
    step->offset = offset;
    if (!readNode(tag, offset, &step->node))
        return false;
    const auto& items = step->node.items;
    const qint64 n = qint64(items.size());
    const qint64 i = firstTrue(n, [&](qint64 k) {
        return dbfCompareEntries(cdxEntry(items[size_t(k)].key, items[size_t(k)].recno), entry) >= 0;
    });
    // When all items are below `entry`, the slot is the item count, one past the end. The callers
    // must deal with that before they use it as an index.
    step->slot = size_t(i);
    *here = i < n && dbfCompareEntries(cdxEntry(items[size_t(i)].key, items[size_t(i)].recno), entry) == 0;
    return true;
}

// Goes down to the leaf, keeping the path, then works back up it. At each level a node may take a
// new item (`carried`), have a separator raised, or both; a node that no longer fits is split and
// carries a separator for its new left half to the level above. Levels with nothing to do are left
// unwritten.
bool CdxIndexFile::insertInto(Tag& tag, const DbfIndexEntry& entry) {
    std::vector<Step> path;
    qint64 offset = tag.root;
    while (true) {
        Step step;
        bool here = false;
        if (!stepTo(tag, offset, entry, path, &step, &here))
            return false;
        if (step.node.leaf()) {
            // An entry is its key and its record number together, so inserting the same pair again
            // succeeds without a write.
            if (here)
                return true; // already there
            path.push_back(std::move(step));
            break;
        }
        const qint64 n = qint64(step.node.items.size());
        if (n == 0)
            return damaged(QStringLiteral("κενός κόμβος"), QStringLiteral("an empty node"));
        // An entry above all separators goes into the last child. That child's separator must then
        // be raised to it, or a search for the new entry would stop at this node.
        step.raise = qint64(step.slot) == n;
        step.slot = size_t(std::min(qint64(step.slot), n - 1));
        offset = step.node.items[step.slot].child;
        path.push_back(std::move(step));
    }
    const Item added{entry.key.leftJustified(tag.keyLength, tag.trail, true), quint32(entry.recno), 0};
    std::optional<Item> carried = added; // goes into the node at `slot`
    for (size_t level = path.size(); level-- > 0;) {
        Step& step = path[level];
        Node& node = step.node;
        size_t slot = step.slot;
        // Goes on rather than stops: a level further up may still have its raise pending.
        if (!carried && !step.raise)
            continue; // nothing changes here
        if (carried) {
            node.items.insert(node.items.begin() + qint64(slot), *carried);
            // The new item stands before the child that was split. If 20 split into 12 and 20, the
            // slot must move on to 20, the one a raise applies to.
            if (!node.leaf())
                ++slot; // the child that was split stays right of its new left half
            carried.reset();
        }
        if (step.raise) {
            node.items[slot].key = added.key;
            node.items[slot].recno = added.recno;
        }
        // Encoding serves as the fit test: shared and trailing bytes make a leaf's size depend on
        // its keys, not just on their number.
        if (encodeNode(node, tag.keyLength, tag.trail)) {
            if (!writeNode(tag, step.offset, node))
                return false;
            continue; // separators above may still need raising
        }
        // Split: the left half moves to a new page, the right half stays.
        Node left;
        // Clears the root mark and keeps the leaf mark, so both halves stay on the level of the
        // node they come from.
        left.attributes = quint16(node.attributes & ~1);
        size_t half = node.items.size() / 2;
        while (true) {
            left.items.assign(node.items.begin(), node.items.begin() + qint64(half));
            Node right = node;
            right.items.erase(right.items.begin(), right.items.begin() + qint64(half));
            const bool leftFits = bool(encodeNode(left, tag.keyLength, tag.trail));
            const bool rightFits = bool(encodeNode(right, tag.keyLength, tag.trail));
            if (leftFits && rightFits)
                break;
            // Neither half may become empty, since each needs a last entry for its separator.
            if (half <= 1 || half + 1 >= node.items.size())
                return damaged(QStringLiteral("κόμβος που δεν χωράει"),
                               QStringLiteral("a node that does not fit"));
            // Halves of equal count can differ in packed size, so the cut moves by one item
            // towards the half that fits. If neither fits, it moves left until the limit above
            // ends the loop.
            half = leftFits ? half + 1 : half - 1;
        }
        // The right half keeps the page, so the parent's pointer to it stays valid, as does the
        // separator with it.
        node.items.erase(node.items.begin(), node.items.begin() + qint64(half));
        const qint64 leftOffset = allocatePage();
        if (leftOffset < 0)
            return false;
        left.left = node.left;
        left.right = quint32(step.offset);
        node.left = quint32(leftOffset);
        const bool wasRoot = node.root();
        node.attributes = quint16(node.attributes & ~1);
        // The old left neighbour still points at the right half; without this the chain of leaves
        // would skip the new page.
        if (left.left != kCdxNone) {
            Node before;
            if (!readNode(tag, left.left, &before))
                return false;
            before.right = quint32(leftOffset);
            if (!writeNode(tag, left.left, before))
                return false;
        }
        if (!writeNode(tag, leftOffset, left) || !writeNode(tag, step.offset, node))
            return false;
        const Item& leftLast = left.items.back();
        const Item separator{leftLast.key, leftLast.recno, quint32(leftOffset)};
        // A root has no parent to carry to, so a new one is made over the two halves. The header
        // is switched to it last, after the new root's page has been written.
        if (wasRoot) {
            Node root;
            root.attributes = 1;
            const Item& rightLast = node.items.back();
            root.items = {separator, Item{rightLast.key, rightLast.recno, quint32(step.offset)}};
            const qint64 rootOffset = allocatePage();
            return rootOffset >= 0 && writeNode(tag, rootOffset, root) && setRoot(tag, rootOffset);
        }
        carried = separator;
    }
    return true;
}

// Finds the exact entry, takes it out of its leaf and drops nodes that become empty. Nodes are not
// merged or refilled: one that still has an item is written back and ends the work. The separators
// above are not lowered, so one may stand above its child's last entry; searchIn() and stepTo()
// work with that.
bool CdxIndexFile::removeFrom(Tag& tag, const DbfIndexEntry& entry) {
    std::vector<Step> path;
    qint64 offset = tag.root;
    while (true) {
        Step step;
        bool here = false;
        if (!stepTo(tag, offset, entry, path, &step, &here))
            return false;
        // An entry above all items of a node, or absent from its leaf, is reported as damage: the
        // caller asked to remove something the index should hold.
        if (step.slot == step.node.items.size() || (step.node.leaf() && !here))
            return damaged(QStringLiteral("λείπει κλειδί"), QStringLiteral("a key is missing"));
        const bool leaf = step.node.leaf();
        offset = step.node.items[step.slot].child;
        path.push_back(std::move(step));
        if (leaf)
            break;
    }
    Step& leaf = path.back();
    leaf.node.items.erase(leaf.node.items.begin() + qint64(leaf.slot));
    // An emptied node leaves its level and its parent, up the path.
    for (size_t level = path.size() - 1;; --level) {
        Step& step = path[level];
        if (!step.node.items.empty())
            return writeNode(tag, step.offset, step.node);
        // The top of the tree keeps its page, so the tag's header needs no change.
        if (step.node.root() || level == 0) {
            Node empty;
            empty.attributes = 3; // an empty root is an empty leaf
            return writeNode(tag, step.offset, empty);
        }
        // The neighbours are joined to each other before the page is freed, so that the chain does
        // not run through a page on the free list.
        for (const quint32 neighbour : {step.node.left, step.node.right}) {
            if (neighbour == kCdxNone)
                continue;
            Node other;
            if (!readNode(tag, neighbour, &other))
                return false;
            if (neighbour == step.node.left)
                other.right = step.node.right;
            else
                other.left = step.node.left;
            if (!writeNode(tag, neighbour, other))
                return false;
        }
        if (!freePage(step.offset))
            return false;
        Step& parent = path[level - 1];
        // The parent loses its item for the freed page, and the loop then looks at the parent in
        // the same way.
        parent.node.items.erase(parent.node.items.begin() + qint64(parent.slot));
    }
}

// Pages of a tree of these sorted entries, the first at `base`: leaves packed
// full, then each level of inner nodes; `root` receives the top node's offset.
QByteArray CdxIndexFile::buildTree(const std::vector<DbfIndexEntry>& entries, int keyLength,
                                   char trail, qint64 base, qint64* root) {
    // The entry size is worked out from the highest record number of the whole tree. encodeNode()
    // uses the highest of its own leaf, which is no greater, so a leaf filled by this measure also
    // fits when it is encoded.
    quint32 highest = 1;
    for (const DbfIndexEntry& e : entries)
        highest = std::max(highest, quint32(e.recno));
    const int countBits = cdxBitsFor(quint64(keyLength));
    const int bytes = std::max(3, (cdxBitsFor(highest) + 2 * countBits + 7) / 8);

    std::vector<Node> nodes;
    Node leaf;
    leaf.attributes = 2;
    qint64 used = 0;
    QByteArray previous;
    for (const DbfIndexEntry& e : entries) {
        const QByteArray key = e.key.leftJustified(keyLength, trail, true);
        int trailing = 0;
        while (trailing < keyLength && key[keyLength - 1 - trailing] == trail)
            ++trailing;
        // The bytes `key` adds to a leaf after `before`: its packed entry and its stored part.
        // With 10-byte keys and 3-byte entries, SMYTHE after SMITH costs 3 + 4 = 7.
        const auto sizeAfter = [&](const QByteArray& before) {
            int duplicates = 0;
            while (duplicates < before.size() && duplicates < keyLength && before[duplicates] == key[duplicates])
                ++duplicates;
            duplicates = std::min(duplicates, keyLength - trailing);
            return qint64(bytes + keyLength - duplicates - trailing);
        };
        qint64 size = sizeAfter(previous);
        if (!leaf.items.empty() && kCdxLeafArea + used + size > kPage) {
            nodes.push_back(std::move(leaf));
            leaf = Node();
            leaf.attributes = 2;
            used = 0;
            // The first key of a leaf shares nothing, so its cost is taken again: SMYTHE now needs
            // 3 + 6 = 9 bytes.
            size = sizeAfter(QByteArray());
        }
        leaf.items.push_back({key, quint32(e.recno), 0});
        used += size;
        previous = key;
    }
    // Pushed even without items: an index of an empty table is a single empty leaf, which is also
    // its root.
    nodes.push_back(std::move(leaf));

    QByteArray out;
    // Lays one level out as consecutive pages, so each neighbour is one page away and the links
    // are known before the pages are written. Returns the items for the level above, one for each
    // node that has entries. A level of one node is the root.
    const auto emitLevel = [&](std::vector<Node>& level) {
        std::vector<Item> parents;
        const qint64 first = base + out.size();
        for (size_t k = 0; k < level.size(); ++k) {
            Node& node = level[k];
            const qint64 at = first + qint64(k) * kPage;
            node.left = k == 0 ? kCdxNone : quint32(at - kPage);
            node.right = k + 1 == level.size() ? kCdxNone : quint32(at + kPage);
            if (level.size() == 1)
                node.attributes |= 1;
            if (!node.items.empty())
                parents.push_back({node.items.back().key, node.items.back().recno, quint32(at)});
            out.append(encodeNode(node, keyLength, trail).value_or(QByteArray(kPage, '\0')));
        }
        if (level.size() == 1)
            *root = first;
        return parents;
    };
    std::vector<Item> parents = emitLevel(nodes);
    // Inner entries have a fixed size, so a plain count is enough. With 10-byte keys, 27 fit a
    // node: 100 leaves get 4 parents, and those get one root.
    const size_t perNode = size_t((kPage - kCdxInnerArea) / (keyLength + 8));
    while (nodes.size() > 1) {
        std::vector<Node> level;
        for (size_t at = 0; at < parents.size(); at += perNode) {
            Node node;
            node.items.assign(parents.begin() + qint64(at),
                              parents.begin() + qint64(std::min(parents.size(), at + perNode)));
            level.push_back(std::move(node));
        }
        nodes = std::move(level);
        parents = emitLevel(nodes);
    }
    return out;
}

// A tag's header followed at once by its tree. The page links are offsets in the file, so the
// bytes must be placed exactly at `base`. Empty when the key's length is out of range.
QByteArray CdxIndexFile::buildTag(const DbfIndexBuild& order, qint64 base, DbfCodePage codePage) {
    const DbfKeyExpression& key = order.key;
    if (key.length() < 1 || key.length() > DbfKeyExpression::kMaxCdxKey)
        return {};
    qint64 root = 0;
    const QByteArray tree = buildTree(order.entries, key.length(), key.trailByte(), base + kCdxHeaderSize, &root);
    QByteArray header = cdxHeaderBytes(root, key.length(), expressionBytes(key.text(), codePage));
    return header + tree;
}

// Upper-cases the name first, as cdxTagKey() does, so the length is checked on the form that is
// stored. ASCII letters, digits and underscores are taken, with a letter first.
bool CdxIndexFile::validTagName(const QString& name) {
    const QString upper = name.trimmed().toUpper();
    if (upper.isEmpty() || upper.size() > kTagNameLength || !upper.at(0).isLetter())
        return false;
    for (const QChar c : upper)
        if (c.unicode() > 0x7F || !(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

// Makes a whole index file in memory: room for the directory's header, then the tags, then the
// directory's tree. The result is empty when a name is not valid, a tag cannot be built or two
// names are the same.
QByteArray CdxIndexFile::build(const std::vector<DbfIndexBuild>& orders, DbfCodePage codePage) {
    QByteArray file(kCdxHeaderSize, '\0');
    std::vector<DbfIndexEntry> names;
    for (const DbfIndexBuild& order : orders) {
        if (!validTagName(order.tag))
            return {};
        const qint64 at = file.size();
        const QByteArray part = buildTag(order, at, codePage);
        if (part.isEmpty())
            return {};
        names.push_back({cdxTagKey(order.tag), at});
        file.append(part);
    }
    // buildTree() needs its entries in order, and sorting also puts equal names side by side for
    // the check that follows.
    dbfSortEntries(names);
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i].key == names[i - 1].key)
            return {}; // two tags of one name
    qint64 root = 0;
    const QByteArray directory = buildTree(names, kTagNameLength, ' ', file.size(), &root);
    // Filled in last, because the directory's root is not known until all tags have been laid out
    // before it.
    file.replace(0, kCdxHeaderSize, cdxHeaderBytes(root, kTagNameLength, QByteArray()));
    file.append(directory);
    return file;
}

// Appends a new tag, replacing one of the same name. Once the lock is held, the code runs through
// to unlock() with no early return; `ok` carries a failure along and skips the steps that depend
// on it.
bool CdxIndexFile::addTag(const DbfIndexBuild& order) {
    clearError();
    if (!validTagName(order.tag))
        return damaged(QStringLiteral("λάθος όνομα ετικέτας ") + order.tag,
                       QStringLiteral("bad tag name ") + order.tag);
    if (!m_writable)
        return refuseReadOnly();
    if (!lock(true))
        return false;
    bool ok = refresh();
    if (ok) {
        // A tag of the same name leaves the directory (its pages stay unused).
        const QByteArray name = cdxTagKey(order.tag);
        for (const Tag& old : m_tags)
            if (ok && cdxTagKey(old.name) == name)
                ok = removeFrom(m_directory, {name, old.header});
        const qint64 base = appendOffset();
        const QByteArray part = buildTag(order, base, order.key.codePage());
        // The order matters: the tag's pages are written before the directory names them, and
        // before insertInto() can append a page of its own at the offset that `base` stands for.
        ok = ok && !part.isEmpty() && writeRaw(base, part) && insertInto(m_directory, {name, base});
    }
    // The call stands before `ok` so that it also runs after a failure, when some pages may
    // already have changed. The same goes for refresh() below.
    ok = bumpCounter() && ok;
    forgetHeader();
    ok = refresh() && ok;
    unlock();
    return ok;
}
