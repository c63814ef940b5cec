// NTX index files: a header page, then B-tree pages of 1024 bytes. A page
// holds a count, a table of item offsets and the items; an item is the page
// of its left subtree, a record number and a key. The offset after the last
// item points at the rightmost subtree. Leaves have no subtrees (page 0).
#include <QFileInfo>

#include "platform/dbf/DbfIndexFormats.h"

using namespace dbfindex;

namespace {

// Byte positions inside the header page. loadHeader and build share them, so a change here alters
// both what is accepted and what is written. The expression area runs from 22 for 256 bytes and so
// ends just before the byte at 278.
constexpr int kNtxSignature = 0x0006;
constexpr int kNtxVersionAt = 2;
constexpr int kNtxRootAt = 4;
constexpr int kNtxFreeAt = 8;
constexpr int kNtxItemSizeAt = 12;
constexpr int kNtxKeySizeAt = 14;
constexpr int kNtxKeyDecimalsAt = 16;
constexpr int kNtxMaxItemAt = 18;
constexpr int kNtxHalfPageAt = 20;
constexpr int kNtxExpressionAt = 22;
constexpr int kNtxExpressionSize = 256;
constexpr int kNtxUniqueAt = 278;

// An item costs its key, 8 bytes of page and record number, and 2 bytes in the offset table; one
// slot is kept back for the rightmost subtree. A key of 10 gives 1022 / 20 = 51, less one is 50.
// The result is rounded down to even so that an overfull page, one item more, splits into two
// equal halves around a middle item.
int ntxMaxItems(int keySize) {
    int items = (NtxIndexFile::kPage - 2) / (keySize + 8 + 2) - 1;
    if (items % 2)
        --items;
    return items;
}

// The tag name comes from the file name, as loadHeader reads none: customers_by_name.ntx gives
// CUSTOMERS_.
QString ntxTagOfPath(const QString& path) {
    return QFileInfo(path).completeBaseName().toUpper().left(10);
}

} // namespace

NtxIndexFile::NtxIndexFile(const QString& path)
    : DbfIndexFile(path, kPage, kNtxVersionAt, 2), m_tagName(ntxTagOfPath(path)) {}

bool NtxIndexFile::openExisting(const DbfTableShape& shape, bool writable, bool compileKey,
                                DbfError* error) {
    // loadHeader reads both members, so they are set before the file is opened.
    m_shape = shape;
    m_compileKey = compileKey;
    return openFile(writable, error);
}

bool NtxIndexFile::loadHeader() {
    QByteArray header(kPage, '\0');
    if (m_fileSize < kPage)
        return damaged(QStringLiteral("πολύ μικρό"), QStringLiteral("too short"));
    if (!readRaw(0, header.data(), kPage))
        return false;
    if (u16(header, 0) != kNtxSignature)
        return damaged(QStringLiteral("άγνωστη μορφή"), QStringLiteral("unknown format"));
    m_keySize = u16(header, kNtxKeySizeAt);
    m_itemSize = u16(header, kNtxItemSizeAt);
    m_maxItem = u16(header, kNtxMaxItemAt);
    const int decimals = u16(header, kNtxKeyDecimalsAt);
    // The sizes depend on each other, so they are recomputed and compared. The page code relies on
    // this: with these values m_maxItem items and the rightmost pointer fit in one page.
    if (m_keySize < 1 || m_keySize > DbfKeyExpression::kMaxNtxKey || m_itemSize != m_keySize + 8 ||
        m_maxItem != ntxMaxItems(m_keySize) || m_maxItem < 2 ||
        u16(header, kNtxHalfPageAt) != m_maxItem / 2)
        return damaged(QStringLiteral("λάθος μέγεθος κλειδιού"), QStringLiteral("bad key size"));
    m_root = u32(header, kNtxRootAt);
    if (!pageInFile(m_root, kPage))
        return damaged(QStringLiteral("λάθος ρίζα"), QStringLiteral("bad root page"));
    const QByteArray expression = header.mid(kNtxExpressionAt, kNtxExpressionSize);
    const qsizetype end = expression.indexOf('\0');
    // Refuses both an empty expression (0) and one with no terminating zero in its 256 bytes (-1).
    if (end <= 0)
        return damaged(QStringLiteral("λάθος έκφραση κλειδιού"),
                       QStringLiteral("bad key expression"));
    // Without compiling, the sizes and the root are set but m_key is not, and nothing has been
    // compared with the fields of the table.
    if (!m_compileKey)
        return true;
    DbfError error;
    if (!m_key.compile(dbfcodepage::decode(expression.left(end), m_shape.codePage), m_shape.fields,
                       m_shape.recordLength, m_shape.codePage, DbfIndexKind::Ntx, &error, m_keySize,
                       decimals)) {
        m_error = error;
        m_error.greek.append(QStringLiteral(": ") + m_path);
        m_error.english.append(QStringLiteral(": ") + m_path);
        return false;
    }
    // A key that compiles but has another length would make every comparison with the stored keys
    // meaningless.
    if (m_key.length() != m_keySize)
        return damaged(QStringLiteral("το κλειδί δεν ταιριάζει στον πίνακα"),
                       QStringLiteral("the key does not match the table"));
    return true;
}

// Drops decoded pages whose bytes have changed; a negative offset drops them all. Without it
// peekNtxPage would go on answering from the old content.
void NtxIndexFile::pagesChanged(qint64 offset) {
    if (offset < 0)
        m_decoded.clear();
    else
        m_decoded.remove(offset);
}

// Returns a pointer into m_decoded, good only until the next call that adds or drops a page.
// Callers finish with one page before they peek at another; code that edits a page takes a copy
// through readNtxPage.
const NtxIndexFile::Page* NtxIndexFile::peekNtxPage(qint64 offset) {
    if (const auto known = m_decoded.constFind(offset); known != m_decoded.constEnd())
        return &known.value();
    Page page;
    if (!decodeNtxPage(offset, &page))
        return nullptr;
    // The limit is checked before the insert, so the page being returned survives the clearing.
    // 4096 pages stand for 4 MB of index file.
    if (m_decoded.size() >= 4096)
        m_decoded.clear();
    return &m_decoded.insert(offset, std::move(page)).value();
}

bool NtxIndexFile::readNtxPage(qint64 offset, Page* page) {
    const Page* known = peekNtxPage(offset);
    // On failure the caller's page is left as it was; rebalance counts on that when it tells a
    // failed read from an empty page.
    if (known)
        *page = *known;
    return known != nullptr;
}

// Checks everything a damaged page could get wrong before its numbers are used as positions. A
// failure can leave the page half filled, so peekNtxPage stores it only on success.
bool NtxIndexFile::decodeNtxPage(qint64 offset, Page* page) {
    const QByteArray* cached = readPage(offset, kPage);
    if (!cached)
        return false;
    const QByteArray raw = *cached;
    const qint64 count = u16(raw, 0);
    if (count > m_maxItem)
        return damaged(QStringLiteral("λάθος πλήθος κλειδιών"), QStringLiteral("bad key count"));
    page->items.clear();
    page->items.reserve(size_t(count));
    int children = 0;
    // Runs one past the last item: slot count holds only the 4-byte pointer of the rightmost
    // subtree, hence the smaller size in the bounds check.
    for (qint64 i = 0; i <= count; ++i) {
        const qint64 at = u16(raw, 2 + 2 * i);
        if (at < 2 || at + (i < count ? m_itemSize : 4) > kPage)
            return damaged(QStringLiteral("λάθος θέση κλειδιού"), QStringLiteral("bad item offset"));
        const quint32 child = u32(raw, at);
        if (child != 0) {
            ++children;
            // Catches a page that points at itself; longer loops are stopped by the depth limits
            // and by the page count in countAll.
            if (!pageInFile(child, kPage) || child == offset)
                return damaged(QStringLiteral("λάθος σελίδα"), QStringLiteral("bad page pointer"));
        }
        if (i == count) {
            page->right = child;
            break;
        }
        const quint32 recno = u32(raw, at + 4);
        if (recno == 0 || recno > 0x7FFFFFFFu)
            return damaged(QStringLiteral("λάθος αριθμός εγγραφής"),
                           QStringLiteral("bad record number"));
        page->items.push_back({raw.mid(at + 8, m_keySize), recno, child});
    }
    // With n items a page has either no subtrees or n + 1 of them. An empty page with a single
    // right subtree passes this test.
    if (children != 0 && children != count + 1)
        return damaged(QStringLiteral("μισό φύλλο"), QStringLiteral("a page half leaf, half node"));
    return true;
}

// Lays the items out in order from a fixed start, whatever order the offsets had when the page was
// read. With key size 10 and 50 items at most, the table ends at 2 + 2 * 51 = 104 and the slots
// follow every 18 bytes; the last begins at 1004. The page must not hold more than m_maxItem
// items.
QByteArray NtxIndexFile::encodePage(const Page& page) const {
    QByteArray raw(kPage, '\0');
    put16(raw, 0, quint16(page.items.size()));
    const int first = 2 + 2 * (m_maxItem + 1);
    // Unused slots get their offsets too, so the table is complete whatever the number of items.
    for (int i = 0; i <= m_maxItem; ++i)
        put16(raw, 2 + 2 * i, quint16(first + i * m_itemSize));
    for (size_t i = 0; i <= page.items.size(); ++i) {
        const int at = first + int(i) * m_itemSize;
        if (i == page.items.size()) {
            put32(raw, at, page.right);
            break;
        }
        const Item& item = page.items[i];
        put32(raw, at, item.child);
        put32(raw, at + 4, item.recno);
        // The key is padded with zeros or cut to exactly m_keySize, so the replacement cannot
        // change the page length.
        raw.replace(at + 8, m_keySize, item.key.leftJustified(m_keySize, '\0', true));
    }
    return raw;
}

bool NtxIndexFile::writeNtxPage(qint64 offset, const Page& page) {
    return writePage(offset, encodePage(page));
}

bool NtxIndexFile::setRoot(qint64 root) {
    QByteArray raw(4, '\0');
    put32(raw, 0, quint32(root));
    // The file comes first: if the write fails, m_root still names the old root.
    if (!writeRaw(kNtxRootAt, raw))
        return false;
    m_root = root;
    return true;
}

namespace {
DbfIndexEntry ntxEntry(const QByteArray& key, quint32 recno) {
    return {key, qint64(recno)};
}
} // namespace

// Every page of the tree once, depth first: more pages than the file holds
// is a loop, however each page looks.
qint64 NtxIndexFile::countAll(int, qint64 most) {
    struct Visit {
        qint64 offset;
        int depth;
    };
    std::vector<Visit> pending{{m_root, 0}};
    const qint64 pages = m_fileSize / kPage;
    qint64 visited = 0;
    qint64 count = 0;
    while (!pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        if (visit.depth >= kMaxDepth) {
            damaged(QStringLiteral("πολύ βαθύ δέντρο"), QStringLiteral("the tree is too deep"));
            return -1;
        }
        if (++visited > pages) {
            damaged(QStringLiteral("κύκλος σελίδων"), QStringLiteral("a cycle of pages"));
            return -1;
        }
        const Page* page = peekNtxPage(visit.offset);
        if (!page)
            return -1;
        count += qint64(page->items.size());
        // Stops as soon as the limit is passed, so a result above most means only "more than
        // most", not the full count.
        if (count > most)
            return count;
        if (!page->leaf())
            for (size_t slot = 0; slot <= page->items.size(); ++slot)
                pending.push_back({page->child(slot), visit.depth + 1});
    }
    return count;
}

std::optional<DbfIndexEntry> NtxIndexFile::findFirst(int, const DbfEntryTest& test) {
    return search(test, false);
}

std::optional<DbfIndexEntry> NtxIndexFile::findLast(int, const DbfEntryTest& test) {
    return search(test, true);
}

// The first (last) entry that passes is the deepest candidate met on the way
// down: the first item that passes (the item before the first that fails)
// and, below it, the subtree left of that first item.
std::optional<DbfIndexEntry> NtxIndexFile::search(const DbfEntryTest& test, bool last) {
    std::optional<DbfIndexEntry> found;
    qint64 offset = m_root;
    for (int depth = 0; offset != 0; ++depth) {
        if (depth >= kMaxDepth) {
            damaged(QStringLiteral("πολύ βαθύ δέντρο"), QStringLiteral("the tree is too deep"));
            return std::nullopt;
        }
        const Page* known = peekNtxPage(offset);
        if (!known)
            return std::nullopt;
        const Page& page = *known;
        const qint64 n = qint64(page.items.size());
        const qint64 i = firstTrue(n, [&](qint64 k) {
            // Comparing with last turns both searches into one. With keys 10, 20, 30, "at least
            // 20" gives i = 1 and candidate 20; for the last entry "at most 20" gives i = 2, and
            // the candidate is again 20, at i - 1.
            return test(ntxEntry(page.items[size_t(k)].key, page.items[size_t(k)].recno)) != last;
        });
        const qint64 at = last ? i - 1 : i;
        if (at >= 0 && at < n) {
            found = ntxEntry(page.items[size_t(at)].key, page.items[size_t(at)].recno);
            if (!test(*found)) {
                damaged(QStringLiteral("κλειδιά εκτός σειράς"), QStringLiteral("keys out of order"));
                return std::nullopt;
            }
        }
        // Subtree i lies between the items i - 1 and i, where the answer changes. A candidate
        // found there is nearer to the border and replaces the one held so far; page 0 ends the
        // descent.
        offset = page.child(size_t(i));
    }
    return found;
}

// One step down towards `entry`: the page at `offset`, its slot the first
// item not below the entry; `here` when that item is the entry.
bool NtxIndexFile::stepTo(qint64 offset, const DbfIndexEntry& entry, const std::vector<Step>& path,
                          Step* step, bool* here) {
    if (int(path.size()) >= kMaxDepth)
        return damaged(QStringLiteral("πολύ βαθύ δέντρο"), QStringLiteral("the tree is too deep"));
    step->offset = offset;
    // A copy, not a peek: insertEntry and removeEntry keep several pages of the path at once and
    // change them.
    if (!readNtxPage(offset, &step->page))
        return false;
    const auto& items = step->page.items;
    const qint64 i = firstTrue(qint64(items.size()), [&](qint64 k) {
        return dbfCompareEntries(ntxEntry(items[size_t(k)].key, items[size_t(k)].recno), entry) >= 0;
    });
    step->slot = size_t(i);
    *here = i < qint64(items.size()) &&
            dbfCompareEntries(ntxEntry(items[size_t(i)].key, items[size_t(i)].recno), entry) == 0;
    return true;
}

// Walks down to a leaf and remembers the path, then inserts there and carries a middle item
// upwards for as long as pages overflow. An entry already in the tree counts as success and
// changes nothing.
bool NtxIndexFile::insertEntry(int, const DbfIndexEntry& entry) {
    std::vector<Step> path;
    qint64 offset = m_root;
    while (true) {
        Step step;
        bool here = false;
        if (!stepTo(offset, entry, path, &step, &here))
            return false;
        if (here)
            return true; // already there
        offset = step.page.child(step.slot);
        path.push_back(std::move(step));
        if (offset == 0)
            break;
    }
    Item carried{entry.key.leftJustified(m_keySize, '\0', true), quint32(entry.recno), 0};
    quint32 carriedRight = 0; // the page right of the carried item after a split
    for (size_t level = path.size(); level-- > 0;) {
        Step& step = path[level];
        Page& page = step.page;
        page.items.insert(page.items.begin() + qint64(step.slot), carried);
        // After the insert, the item now at slot + 1 still points at the page that was split. That
        // page is the left half and belongs to the carried item, so its old pointer is moved on to
        // the right half.
        if (carriedRight != 0)
            page.setChild(step.slot + 1, carriedRight);
        if (int(page.items.size()) <= m_maxItem)
            return writeNtxPage(step.offset, page);
        // Split: the middle item goes up, the left half stays in this page.
        const size_t half = size_t(m_maxItem / 2);
        // With m_maxItem 50 the page holds 51 items here: 0 to 24 stay, 25 goes up and 26 to 50
        // move to the new page.
        Page right;
        right.items.assign(page.items.begin() + qint64(half) + 1, page.items.end());
        right.right = page.right;
        carried = page.items[half];
        // The subtree left of the middle item holds keys below it, so it becomes the rightmost
        // subtree of the left half.
        page.right = carried.child;
        page.items.resize(half);
        const qint64 rightOffset = appendOffset();
        // The new page is written before the old one is shortened; if that first write fails, the
        // old page still holds its former items.
        if (!writeNtxPage(rightOffset, right) || !writeNtxPage(step.offset, page))
            return false;
        carried.child = quint32(step.offset);
        carriedRight = quint32(rightOffset);
    }
    // The root split: a new root above the two halves.
    Page root;
    root.items.push_back(carried);
    root.right = carriedRight;
    const qint64 rootOffset = appendOffset();
    // The header is pointed at the new root only after that page has been written.
    return writeNtxPage(rootOffset, root) && setRoot(rootOffset);
}

// Finds the entry and takes it out of a leaf, directly or by moving its predecessor up into its
// place, then lets rebalance repair the path. A missing entry is reported as damage, unlike a
// repeated insert, which is accepted.
bool NtxIndexFile::removeEntry(int, const DbfIndexEntry& entry) {
    std::vector<Step> path;
    qint64 offset = m_root;
    std::optional<size_t> foundLevel;
    while (offset != 0) {
        Step step;
        bool here = false;
        if (!stepTo(offset, entry, path, &step, &here))
            return false;
        offset = here ? 0 : step.page.child(step.slot);
        path.push_back(std::move(step));
        if (here)
            foundLevel = path.size() - 1;
    }
    if (!foundLevel)
        return damaged(QStringLiteral("λείπει κλειδί"), QStringLiteral("a key is missing"));
    Step& holder = path[*foundLevel];
    if (!holder.page.leaf()) {
        // An inner item gives way to its predecessor, the last item of the
        // rightmost leaf of its left subtree.
        offset = holder.page.child(holder.slot);
        while (offset != 0) {
            if (int(path.size()) >= kMaxDepth)
                return damaged(QStringLiteral("πολύ βαθύ δέντρο"),
                               QStringLiteral("the tree is too deep"));
            Step step;
            step.offset = offset;
            if (!readNtxPage(offset, &step.page))
                return false;
            // The slot after the last item stands for the right subtree; rebalance needs it to
            // find this page's neighbours in the parent.
            step.slot = step.page.items.size();
            offset = step.page.right;
            path.push_back(std::move(step));
        }
        Step& leaf = path.back();
        if (leaf.page.items.empty())
            return damaged(QStringLiteral("κενή σελίδα"), QStringLiteral("an empty page"));
        // Adding steps may have moved the vector's elements, so the holder is looked up again by
        // index. Only key and record number are replaced; the item keeps its left subtree.
        Item& replaced = path[*foundLevel].page.items[path[*foundLevel].slot];
        replaced.key = leaf.page.items.back().key;
        replaced.recno = leaf.page.items.back().recno;
        // The inner page is written before the leaf gives up the item, so between the two writes
        // the predecessor stands in the file twice rather than not at all.
        if (!writeNtxPage(path[*foundLevel].offset, path[*foundLevel].page))
            return false;
        leaf.page.items.pop_back();
        leaf.slot = leaf.page.items.size();
    } else {
        holder.page.items.erase(holder.page.items.begin() + qint64(holder.slot));
        path.resize(*foundLevel + 1);
    }
    return rebalance(path);
}

// Writes the last page of the path; a page left empty borrows an item
// through its parent or is merged with a neighbour, up the path.
bool NtxIndexFile::rebalance(std::vector<Step>& path) {
    size_t level = path.size() - 1;
    if (!writeNtxPage(path[level].offset, path[level].page))
        return false;
    while (level > 0 && path[level].page.items.empty()) {
        Step& empty = path[level];
        Step& parent = path[level - 1];
        Page& up = parent.page;
        const size_t s = parent.slot;
        if (up.items.empty())
            return damaged(QStringLiteral("κενή σελίδα"), QStringLiteral("an empty page"));
        if (s > 0) {
            const qint64 leftOffset = up.child(s - 1);
            Page left;
            // A failed read also leaves the page empty; the error status decides whether damage
            // still has to be reported.
            if (!readNtxPage(leftOffset, &left) || left.items.empty())
                return left.items.empty() && m_error.status == DbfStatus::Ok
                           ? damaged(QStringLiteral("κενή σελίδα"), QStringLiteral("an empty page"))
                           : false;
            Item separator = up.items[s - 1];
            if (left.items.size() >= 2) {
                // Rotation through the parent: with 10, 20 on the left and separator 30, the empty
                // page receives 30, 20 becomes the separator and 10 stays. The subtree right of 20
                // moves along as the left subtree of 30.
                empty.page.items.insert(empty.page.items.begin(),
                                        Item{separator.key, separator.recno, left.right});
                left.right = left.items.back().child;
                up.items[s - 1].key = left.items.back().key;
                up.items[s - 1].recno = left.items.back().recno;
                left.items.pop_back();
                return writeNtxPage(leftOffset, left) &&
                       writeNtxPage(empty.offset, empty.page) &&
                       writeNtxPage(parent.offset, up);
            }
            // The left page has one item here, so the merge gives two, which fits because
            // m_maxItem is at least 2.
            left.items.push_back(Item{separator.key, separator.recno, left.right});
            left.right = empty.page.right;
            up.items.erase(up.items.begin() + qint64(s - 1));
            // After the erase, slot s - 1 is the one that pointed at the emptied page; it must now
            // lead to the merged left page.
            up.setChild(s - 1, quint32(leftOffset));
            if (!writeNtxPage(leftOffset, left))
                return false;
        } else {
            // The first subtree has no left neighbour, so the right one is used in mirror image;
            // it exists because the parent has at least one item.
            const qint64 rightOffset = up.child(1);
            Page right;
            if (!readNtxPage(rightOffset, &right) || right.items.empty())
                return right.items.empty() && m_error.status == DbfStatus::Ok
                           ? damaged(QStringLiteral("κενή σελίδα"), QStringLiteral("an empty page"))
                           : false;
            Item separator = up.items[0];
            if (right.items.size() >= 2) {
                empty.page.items.push_back(Item{separator.key, separator.recno, empty.page.right});
                empty.page.right = right.items.front().child;
                up.items[0].key = right.items.front().key;
                up.items[0].recno = right.items.front().recno;
                right.items.erase(right.items.begin());
                return writeNtxPage(rightOffset, right) &&
                       writeNtxPage(empty.offset, empty.page) &&
                       writeNtxPage(parent.offset, up);
            }
            empty.page.items.push_back(Item{separator.key, separator.recno, empty.page.right});
            empty.page.items.insert(empty.page.items.end(), right.items.begin(), right.items.end());
            empty.page.right = right.right;
            up.items.erase(up.items.begin());
            // Slot 0 now holds what was the pointer to the right page, whose items have moved
            // here, so it is set back to this page.
            up.setChild(0, quint32(empty.offset));
            if (!writeNtxPage(empty.offset, empty.page))
                return false;
        }
        if (!writeNtxPage(parent.offset, up))
            return false;
        --level;
    }
    // A root left without items hands the tree to its only subtree.
    if (level == 0 && path[0].page.items.empty() && path[0].page.right != 0)
        return setRoot(path[0].page.right);
    return true;
}

// Builds the whole file in memory from the leaves up. The entries must already be in key order,
// since nothing here sorts them. The result is empty when the key size cannot be used.
QByteArray NtxIndexFile::build(const DbfIndexBuild& order, DbfCodePage codePage) {
    const DbfKeyExpression& key = order.key;
    const int keySize = key.length();
    const int maxItem = ntxMaxItems(keySize);
    if (keySize < 1 || keySize > DbfKeyExpression::kMaxNtxKey || maxItem < 2)
        return {};
    // Never opened; it only lends its sizes to encodePage.
    NtxIndexFile shape(QString{});
    shape.m_keySize = keySize;
    shape.m_itemSize = keySize + 8;
    shape.m_maxItem = maxItem;

    // The header page is reserved first and filled at the end, when the root is known. Tree pages
    // therefore start at 1024, and 0 stays free to mean "no subtree".
    QByteArray file(kPage, '\0');
    const auto append = [&](const Page& page) {
        const qint64 at = file.size();
        file.append(shape.encodePage(page));
        return quint32(at);
    };
    std::vector<Item> level;
    level.reserve(order.entries.size());
    for (const DbfIndexEntry& e : order.entries)
        level.push_back({e.key.leftJustified(keySize, '\0', true), quint32(e.recno), 0});
    quint32 levelRight = 0;
    quint32 root = 0;
    while (true) {
        const qint64 m = qint64(level.size());
        if (m <= maxItem) {
            Page page;
            page.items = level;
            page.right = levelRight;
            root = append(page);
            break;
        }
        // p pages with one item promoted between each two of them.
        const qint64 pages = (m + 1 + maxItem) / (maxItem + 1);
        const qint64 rest = m - (pages - 1);
        std::vector<Item> next;
        qint64 at = 0;
        quint32 nextRight = 0;
        for (qint64 k = 0; k < pages; ++k) {
            const qint64 count = rest / pages + (k < rest % pages ? 1 : 0);
            Page page;
            page.items.assign(level.begin() + at, level.begin() + at + count);
            at += count;
            if (k < pages - 1) {
                Item promoted = level[size_t(at++)];
                // The promoted item's old left subtree closes this page on the right; only then
                // may its child be set to the page itself.
                page.right = promoted.child;
                promoted.child = append(page);
                next.push_back(promoted);
            } else {
                page.right = levelRight;
                nextRight = append(page);
            }
        }
        // The promoted items form the next level, and the last page, which has no item after it,
        // becomes that level's rightmost subtree. Each round leaves fewer items, so the loop ends
        // in a single root page.
        level = std::move(next);
        levelRight = nextRight;
    }
    put16(file, 0, kNtxSignature);
    put16(file, kNtxVersionAt, 1);
    put32(file, kNtxRootAt, root);
    put32(file, kNtxFreeAt, 0);
    put16(file, kNtxItemSizeAt, quint16(keySize + 8));
    put16(file, kNtxKeySizeAt, quint16(keySize));
    put16(file, kNtxKeyDecimalsAt, quint16(key.decimals()));
    put16(file, kNtxMaxItemAt, quint16(maxItem));
    put16(file, kNtxHalfPageAt, quint16(maxItem / 2));
    // Cut to 255 bytes so that at least one zero follows in the area; loadHeader refuses an
    // expression without it.
    const QByteArray expression = expressionBytes(key.text(), codePage).left(kNtxExpressionSize - 1);
    file.replace(kNtxExpressionAt, expression.size(), expression);
    file[kNtxUniqueAt] = 0;
    return file;
}
