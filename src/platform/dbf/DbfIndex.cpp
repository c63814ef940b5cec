/*
 * Holds what both index formats share: locking, the change counter, the page cache, checked reads
 * and writes, and the creation of whole files. A search or change takes the lock, calls refresh()
 * to drop stale pages and reload the header if the counter moved, runs the format's own virtual
 * method, and unlocks. The formats reach the file through readPage() and writePage(), and are told
 * through pagesChanged() when something they decoded is out of date. Failures are left in m_error,
 * which each public operation clears at its start.
 */
#include "platform/dbf/DbfIndex.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/dbf/DbfIndexFormats.h"

namespace {

// The lock byte of an index file, far beyond any page.
constexpr qint64 kIndexLockByte = 1000000000LL - 5;
// Bounds the memory of one open index: 4096 pages are 2 MiB for CDX and 4 MiB for NTX.
constexpr int kMaxCachedPages = 4096;
// Shared by all index files of the process, hence atomic. Pages served from the cache do not
// count.
std::atomic<qint64> g_indexPagesRead{0};

QString indexSystemError(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

} // namespace

namespace dbfindex {

// These accessors do no bounds check; the caller must know that the 2 or 4 bytes at `at` lie
// inside the array.
quint16 u16(const QByteArray& b, qint64 at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qint64 at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint32 u32be(const QByteArray& b, qint64 at) {
    return qFromBigEndian<quint32>(b.constData() + at);
}
void put16(QByteArray& b, qint64 at, quint16 v) {
    qToLittleEndian<quint16>(v, b.data() + at);
}
void put32(QByteArray& b, qint64 at, quint32 v) {
    qToLittleEndian<quint32>(v, b.data() + at);
}
void put32be(QByteArray& b, qint64 at, quint32 v) {
    qToBigEndian<quint32>(v, b.data() + at);
}

// Binary search that needs `test` to be false up to some point and true from there on; it returns
// n when nothing is true. With n = 5 and true from 3, it tests 2 (false), 4 (true) and 3 (true),
// and returns 3.
qint64 firstTrue(qint64 n, const std::function<bool(qint64)>& test) {
    qint64 low = 0, high = n;
    while (low < high) {
        const qint64 mid = low + (high - low) / 2;
        if (test(mid))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

QByteArray expressionBytes(const QString& text, DbfCodePage codePage) {
    return dbfcodepage::encode(text.trimmed(), codePage);
}

} // namespace dbfindex

int dbfCompareKeys(const QByteArray& a, const QByteArray& b) {
    // Compares the common length as unsigned bytes and lets the size decide only on a tie: "AB"
    // comes before "ABC", and "ABC" before "B".
    const qsizetype n = std::min(a.size(), b.size());
    const int c = n > 0 ? std::memcmp(a.constData(), b.constData(), size_t(n)) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The record number breaks ties, so entries with equal keys still have one definite place and a
// particular one can be found again.
int dbfCompareEntries(const DbfIndexEntry& a, const DbfIndexEntry& b) {
    const int c = dbfCompareKeys(a.key, b.key);
    if (c != 0)
        return c;
    return a.recno == b.recno ? 0 : (a.recno < b.recno ? -1 : 1);
}

void dbfSortEntries(std::vector<DbfIndexEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const DbfIndexEntry& a, const DbfIndexEntry& b) {
        return dbfCompareEntries(a, b) < 0;
    });
}

DbfIndexFile::DbfIndexFile(QString path, int pageSize, qint64 counterOffset, int counterBytes)
    : m_path(std::move(path)), m_pageSize(pageSize), m_counterOffset(counterOffset),
      m_counterBytes(counterBytes) {}

DbfIndexFile::~DbfIndexFile() = default;

qint64 DbfIndexFile::pagesRead() {
    return g_indexPagesRead.load();
}

// Judges by the suffix alone, in any letter case; the content is not looked at.
DbfIndexKind DbfIndexFile::kindOfPath(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("ntx"), Qt::CaseInsensitive) == 0
               ? DbfIndexKind::Ntx
               : DbfIndexKind::Cdx;
}

std::unique_ptr<DbfIndexFile> DbfIndexFile::open(const QString& path, const DbfTableShape& shape,
                                                 bool writable, DbfError* error) {
    if (kindOfPath(path) == DbfIndexKind::Ntx) {
        auto file = std::make_unique<NtxIndexFile>(path);
        if (!file->openExisting(shape, writable, true, error))
            return nullptr;
        return file;
    }
    auto file = std::make_unique<CdxIndexFile>(path);
    if (!file->openExisting(shape, writable, true, error))
        return nullptr;
    return file;
}

// An NTX file holds a single order, so opening it successfully is already the answer. The table
// shape is left empty, as the caller has only a path.
int DbfIndexFile::orderCount(const QString& path, DbfError* error) {
    if (kindOfPath(path) == DbfIndexKind::Ntx) {
        NtxIndexFile file(path);
        return file.openExisting({}, false, false, error) ? 1 : 0;
    }
    CdxIndexFile file(path);
    return file.openExisting({}, false, false, error) ? file.tagCount() : 0;
}

// The whole file is built in memory first, then written through QSaveFile, which works on a
// temporary file and puts it in place at commit(). Every earlier return therefore leaves an
// existing index untouched. The code page of the first order is used for all of them.
bool DbfIndexFile::write(const QString& path, DbfIndexKind kind,
                         const std::vector<DbfIndexBuild>& orders, DbfError* error) {
    const auto refuse = [&](const QString& greek, const QString& english) {
        if (error)
            *error = dbfError(DbfStatus::WriteFailed, greek + QStringLiteral(": ") + path,
                              english + QStringLiteral(": ") + path);
        return false;
    };
    if (orders.empty() || (kind == DbfIndexKind::Ntx && orders.size() != 1))
        return refuse(QStringLiteral("Λάθος πλήθος ταξινομήσεων για το αρχείο δεικτών"),
                      QStringLiteral("Wrong number of orders for the index file"));
    const DbfCodePage codePage = orders.front().key.codePage();
    const QByteArray bytes = kind == DbfIndexKind::Ntx ? NtxIndexFile::build(orders.front(), codePage)
                                                       : CdxIndexFile::build(orders, codePage);
    if (bytes.isEmpty())
        return refuse(QStringLiteral("Δεν φτιάχνεται το αρχείο δεικτών"),
                      QStringLiteral("The index file cannot be made"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return refuse(QStringLiteral("Δεν δημιουργήθηκε το αρχείο δεικτών"),
                      QStringLiteral("Could not create the index file"));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write must stop before commit(), or an incomplete file would replace the old one.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return refuse(QStringLiteral("Δεν γράφτηκε το αρχείο δεικτών"),
                      QStringLiteral("Could not write the index file"));
    return true;
}

bool DbfIndexFile::addTag(const QString& path, const DbfTableShape& shape,
                          const DbfIndexBuild& order, DbfError* error) {
    if (!QFileInfo::exists(path))
        return write(path, DbfIndexKind::Cdx, {order}, error);
    CdxIndexFile file(path);
    if (!file.openExisting(shape, true, true, error))
        return false;
    if (file.addTag(order))
        return true;
    // The message lives in the local file object, so it is copied out before that object is
    // destroyed.
    if (error)
        *error = file.error();
    return false;
}

bool DbfIndexFile::openFile(bool writable, DbfError* error) {
    m_writable = writable;
    if (!m_file.open(m_path, writable)) {
        if (error)
            *error = dbfError(DbfStatus::OpenFailed,
                              QStringLiteral("Δεν ανοίγει το αρχείο δεικτών ") + m_path,
                              QStringLiteral("Cannot open the index file ") + m_path +
                                  QStringLiteral(": ") + indexSystemError(m_file.errorNumber()));
        return false;
    }
    // The first header read happens under the shared lock, so a writer cannot be halfway through a
    // change. The lock is released on both outcomes, and m_error keeps the reason.
    if (!lock(false) || !refresh()) {
        unlock();
        if (error)
            *error = m_error;
        return false;
    }
    unlock();
    return true;
}

// Blocks until the lock byte is free, with no time limit. lock() and unlock() both test
// m_heldAlone, so it must not change between them.
bool DbfIndexFile::lock(bool write) {
    if (m_heldAlone)
        return true;
    if (m_file.waitLock(kIndexLockByte, 1, write ? DbfFile::Lock::Write : DbfFile::Lock::Read))
        return true;
    m_error = dbfError(DbfStatus::InUse,
                       QStringLiteral("Δεν κλειδώνεται το αρχείο δεικτών ") + m_path,
                       QStringLiteral("Cannot lock the index file ") + m_path);
    return false;
}

void DbfIndexFile::unlock() {
    if (m_heldAlone)
        return;
    m_file.unlock(kIndexLockByte, 1);
}

bool DbfIndexFile::refresh() {
    if (m_heldAlone && m_headerLoaded)
        return true;
    // Every change of the file counts itself, so an unchanged count means an
    // unchanged file (its size included).
    QByteArray raw(m_counterBytes, '\0');
    // A failed read is not reported yet: the size check below first tells a file that is too
    // short, which is damage, from a real read error.
    const bool counted = m_file.readAt(m_counterOffset, raw.data(), m_counterBytes);
    const quint32 counter =
        !counted ? 0 : m_counterBytes == 2 ? dbfindex::u16(raw, 0) : dbfindex::u32(raw, 0);
    if (counted && m_headerLoaded && counter == m_counter)
        return true;
    // The size must be current before loadHeader(), because readRaw() and pageInFile() check every
    // offset against it.
    m_fileSize = m_file.size();
    if (m_fileSize < m_counterOffset + m_counterBytes)
        return damaged(QStringLiteral("πολύ μικρό"), QStringLiteral("too short"));
    if (!counted)
        return failed();
    // Cached bytes and the format's decoded pages go together; keeping either would mix old pages
    // with the new header. If loadHeader() fails, m_headerLoaded stays false and the next
    // refresh() starts over even with an unchanged counter.
    m_cache.clear();
    pagesChanged(-1);
    m_counter = counter;
    m_headerLoaded = loadHeader();
    return m_headerLoaded;
}

// Needs refresh() to have run under the same lock, so that m_counter is the value in the file. A
// two-byte counter goes from 65535 to 0, which readers still see as different, since they test for
// equality only.
bool DbfIndexFile::bumpCounter() {
    m_counter = m_counterBytes == 2 ? quint32(quint16(m_counter + 1)) : m_counter + 1;
    QByteArray raw(m_counterBytes, '\0');
    if (m_counterBytes == 2)
        dbfindex::put16(raw, 0, quint16(m_counter));
    else
        dbfindex::put32(raw, 0, m_counter);
    return writeRaw(m_counterOffset, raw);
}

// Like failed() and refuseReadOnly(), always returns false, so a caller can record the error and
// leave in one statement.
bool DbfIndexFile::damaged(const QString& greekWhat, const QString& englishWhat) {
    m_error = dbfError(DbfStatus::BadIndex,
                       QStringLiteral("Το αρχείο δεικτών ") + m_path +
                           QStringLiteral(" είναι κατεστραμμένο (") + greekWhat + u')',
                       QStringLiteral("The index file ") + m_path +
                           QStringLiteral(" is damaged (") + englishWhat + u')');
    return false;
}

bool DbfIndexFile::refuseReadOnly() {
    m_error = dbfError(DbfStatus::ReadOnly,
                       QStringLiteral("Το αρχείο δεικτών είναι μόνο για ανάγνωση: ") + m_path,
                       QStringLiteral("The index file is open read-only: ") + m_path);
    return false;
}

// Takes its reason from the last errno kept by m_file, so it must be called before another
// operation on the file replaces it.
bool DbfIndexFile::failed() {
    m_error = dbfError(DbfStatus::WriteFailed,
                       QStringLiteral("Αποτυχία στο αρχείο δεικτών ") + m_path,
                       QStringLiteral("The index file failed: ") + m_path + QStringLiteral(": ") +
                           indexSystemError(m_file.errorNumber()));
    return false;
}

// With 512-byte pages and a 2048-byte file, 1536 is the last valid offset; 2048 runs past the end
// and 700 is not aligned.
bool DbfIndexFile::pageInFile(qint64 offset, qint64 firstPage) const {
    return offset >= firstPage && offset % m_pageSize == 0 && offset + m_pageSize <= m_fileSize;
}

bool DbfIndexFile::readRaw(qint64 offset, char* data, qint64 length) {
    ++g_indexPagesRead;
    if (offset < 0 || offset + length > m_fileSize)
        return damaged(QStringLiteral("εκτός αρχείου"), QStringLiteral("outside the file"));
    return m_file.readAt(offset, data, length) || failed();
}

// The pointer leads into the cache and may be invalid after the next readPage(), writePage() or
// refresh(), so a caller that needs the page longer must copy it. Null means failure, with the
// reason in m_error.
const QByteArray* DbfIndexFile::readPage(qint64 offset, qint64 firstPage) {
    if (!pageInFile(offset, firstPage)) {
        damaged(QStringLiteral("σελίδα εκτός αρχείου"), QStringLiteral("a page outside the file"));
        return nullptr;
    }
    auto cached = m_cache.constFind(offset);
    if (cached != m_cache.constEnd())
        return &cached.value();
    QByteArray page(m_pageSize, '\0');
    if (!readRaw(offset, page.data(), m_pageSize))
        return nullptr;
    // A full cache is emptied completely instead of page by page. This comes before the insertion,
    // so the page about to be returned survives.
    if (m_cache.size() >= kMaxCachedPages) {
        m_cache.clear();
        pagesChanged(-1);
    }
    return &m_cache.insert(offset, page).value();
}

bool DbfIndexFile::writeRaw(qint64 offset, const QByteArray& data) {
    if (!m_file.writeAt(offset, data))
        return failed();
    // Growing the known size at once lets a page just appended pass pageInFile() within the same
    // change.
    m_fileSize = std::max(m_fileSize, offset + data.size());
    return true;
}

// The file is written before the cache, so a failed write does not leave a page in memory that was
// not stored.
bool DbfIndexFile::writePage(qint64 offset, const QByteArray& page) {
    if (!writeRaw(offset, page))
        return false;
    if (m_cache.size() >= kMaxCachedPages) {
        m_cache.clear();
        pagesChanged(-1);
    }
    m_cache.insert(offset, page);
    pagesChanged(offset);
    return true;
}

// Rounds the size up to a page boundary: with 512-byte pages, 1300 gives 1536, and 1536 stays
// 1536.
qint64 DbfIndexFile::appendOffset() const {
    return ((m_fileSize + m_pageSize - 1) / m_pageSize) * m_pageSize;
}

// An empty result means either that no entry passes the test or that the search failed; error()
// tells them apart, as it was cleared at the start. The lock is held for the whole search, so no
// writer moves pages during it.
std::optional<DbfIndexEntry> DbfIndexFile::firstWhere(int tag, const DbfEntryTest& test) {
    m_error = {};
    if (!lock(false))
        return std::nullopt;
    std::optional<DbfIndexEntry> found;
    if (refresh())
        found = findFirst(tag, test);
    unlock();
    return found;
}

qint64 DbfIndexFile::countEntries(int tag, qint64 most) {
    m_error = {};
    if (!lock(false))
        return -1;
    const qint64 count = refresh() ? countAll(tag, most) : -1;
    unlock();
    return count;
}

// Passing `records` as the limit lets a count stop at one too many. For 100 records, a count of
// 101 is reported as more keys than records, and 97 as 97 keys for 100. The first tag that differs
// ends the check.
bool DbfIndexFile::matchesRecords(qint64 records) {
    for (int tag = 0; tag < tagCount(); ++tag) {
        const qint64 keys = countEntries(tag, records);
        // countEntries() has already recorded why it failed, and that reason must not be
        // overwritten by a message about the count.
        if (keys < 0)
            return false;
        if (keys == records)
            continue;
        const QString table = QString::number(records);
        return keys > records
                   ? damaged(QStringLiteral("περισσότερα κλειδιά από τις ") + table + QStringLiteral(" εγγραφές του πίνακα"),
                             QStringLiteral("more keys than the table's ") + table + QStringLiteral(" records"))
                   : damaged(QString::number(keys) + QStringLiteral(" κλειδιά για ") + table +
                                 QStringLiteral(" εγγραφές του πίνακα"),
                             QString::number(keys) + QStringLiteral(" keys for the table's ") + table +
                                 QStringLiteral(" records"));
    }
    return true;
}

std::optional<DbfIndexEntry> DbfIndexFile::lastWhere(int tag, const DbfEntryTest& test) {
    m_error = {};
    if (!lock(false))
        return std::nullopt;
    std::optional<DbfIndexEntry> found;
    if (refresh())
        found = findLast(tag, test);
    unlock();
    return found;
}

bool DbfIndexFile::change(int tag, const std::optional<DbfIndexEntry>& old,
                          const std::optional<DbfIndexEntry>& now) {
    m_error = {};
    // Equal entries, or both absent, need no lock, no write and no new count, so readers keep
    // their caches. This also succeeds on an index opened read-only.
    if (old == now)
        return true;
    if (!m_writable)
        return refuseReadOnly();
    if (!lock(true))
        return false;
    // Must come after the write lock and before any edit: pages cached before another program's
    // change would otherwise be written back over it. The new entry goes in only if the old one
    // was removed.
    bool ok = refresh();
    if (ok && old)
        ok = removeEntry(tag, *old);
    if (ok && now)
        ok = insertEntry(tag, *now);
    // Counted even after a failure half-way: readers must not keep pages of before.
    ok = bumpCounter() && ok;
    unlock();
    return ok;
}
