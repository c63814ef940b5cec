/*
 * Keeps the current record of a table in a memory buffer and moves it between the table file, the
 * memo file and the orders. Putting a field changes the buffer, while memo text goes to its file
 * at once; commit writes the buffer to the record's fixed place and then moves its keys in the
 * orders, finding the old keys from the bytes last stored. Appending runs under a lock byte, so
 * that programs sharing the table agree on record numbers, count and keys. Locks are taken at
 * open, and close flushes before it releases them.
 */
#include "platform/dbf/DbfTable.h"

#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include "platform/dbf/DbfValue.h"
#include "platform/system/PracticeTime.h"

namespace {

// Lock bytes lie far beyond any real table, as xBase servers place them, so
// they never overlap data that readers of other programs touch.
constexpr qint64 kLockBase = 1000000000LL;
// Record r is locked at kLockBase + r, so record locks start at 1000000001 and the two markers
// below the base cannot meet them.
constexpr qint64 kOpenMarker = kLockBase - 1;   // read-locked by every shared opener
constexpr qint64 kAppendMarker = kLockBase - 2; // held while a record is appended
// Bounds what open reads to parse the header: a 300-byte file is read whole, a 10 MB one up to
// here.
constexpr qint64 kMaxHeader = 65536;

QString systemText(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

} // namespace

DbfTable::DbfTable() = default;

// The result of close() is lost here, so a caller that must know whether the last changes were
// written calls close() or flush() first.
DbfTable::~DbfTable() {
    close();
}

// Returns false so that callers can report and leave in one statement. It is const because reading
// a field, itself const, also has to record errors.
bool DbfTable::fail(DbfStatus status, const QString& greek, const QString& english) const {
    m_error = dbfError(status, greek, english);
    return false;
}

bool DbfTable::requireOpen() {
    if (isOpen())
        return true;
    return fail(DbfStatus::NotOpen, QStringLiteral("Ο πίνακας δεν είναι ανοικτός"),
                QStringLiteral("The table is not open"));
}

bool DbfTable::requireWritable() {
    if (!requireOpen())
        return false;
    if (!m_readOnly)
        return true;
    return fail(DbfStatus::ReadOnly, QStringLiteral("Ο πίνακας είναι ανοικτός μόνο για ανάγνωση"),
                QStringLiteral("The table is open read-only"));
}

// The checks build on one another (open, then writable, then exclusive), so the error left behind
// names the first condition that is not met.
bool DbfTable::requireExclusive() {
    if (!requireWritable())
        return false;
    if (!m_shared)
        return true;
    return fail(DbfStatus::InUse,
                QStringLiteral("Η εργασία χρειάζεται αποκλειστική χρήση του πίνακα"),
                QStringLiteral("This needs the table open exclusively"));
}

// The extension follows the letter case of the table's own, which matters on case-sensitive file
// systems: for FoxPro, data.dbf gives data.fpt, Data.Dbf gives Data.Fpt and DATA.DBF gives
// DATA.FPT.
QString DbfTable::memoPathFor(const QString& tablePath, DbfFormat format) {
    const QFileInfo info(tablePath);
    const QString suffix = info.suffix();
    QString ext = format == DbfFormat::FoxPro ? QStringLiteral("fpt") : QStringLiteral("dbt");
    if (!suffix.isEmpty() && suffix.at(0).isUpper())
        ext[0] = ext[0].toUpper();
    if (suffix.size() > 1 && suffix == suffix.toUpper())
        ext = ext.toUpper();
    // The extra 1 takes the dot away too: a/data.dbf has 10 characters, and 10 - 3 - 1 leaves
    // a/data. A path without a suffix is kept whole.
    const QString base =
        suffix.isEmpty() ? tablePath : tablePath.left(tablePath.size() - suffix.size() - 1);
    return base + u'.' + ext;
}

bool DbfTable::create(const QString& path, const DbfStructure& fields, DbfFormat format,
                      DbfCodePage codePage, DbfError* error) {
    DbfError err;
    // Every way out passes through here, so the caller's error is also overwritten on success,
    // with an empty one.
    const auto done = [&](bool ok) {
        if (error)
            *error = err;
        return ok;
    };
    // The fields are checked before the disk is touched, so a refused structure leaves no file
    // behind.
    if (!DbfHeader::validate(fields, format, err))
        return done(false);
    const DbfHeader header = DbfHeader::forNew(fields, format, codePage);
    DbfFile file;
    // The file must be new: EEXIST gets its own status, so callers can tell a name already taken
    // from a folder that cannot be written.
    if (!file.open(path, true, true)) {
        const int e = file.errorNumber();
        err = e == EEXIST
                  ? dbfError(DbfStatus::Exists, QStringLiteral("Το αρχείο υπάρχει ήδη: ") + path,
                             QStringLiteral("The file exists already: ") + path)
                  : dbfError(DbfStatus::OpenFailed,
                             QStringLiteral("Δεν δημιουργήθηκε το αρχείο ") + path,
                             QStringLiteral("Could not create ") + path + QStringLiteral(": ") +
                                 systemText(e));
        return done(false);
    }
    QByteArray bytes = header.toBytes();
    bytes.append('\x1A');
    bool ok = file.writeAt(0, bytes) && file.sync();
    // The number is taken before close() and replaced by the memo's own when that step fails, so
    // the message below speaks of the file that caused the failure.
    int e = file.errorNumber();
    if (ok && header.hasMemo()) {
        ok = DbfMemo::create(memoPathFor(path, format), format, &e);
    }
    file.close();
    if (!ok) {
        // Reached only after this call created the file itself, so a table that was there before
        // is not deleted. A failure to create the memo also removes the table, since a table with
        // memo fields does not open without its memo file.
        QFile::remove(path); // our own half-made file
        err =
            dbfError(DbfStatus::WriteFailed, QStringLiteral("Δεν γράφτηκε ο νέος πίνακας ") + path,
                     QStringLiteral("Could not write the new table ") + path +
                         QStringLiteral(": ") + systemText(e));
    }
    return done(ok);
}

// Closes the table held before, then takes its steps in order of need: file, lock, header, memo,
// blank record, index, first record. A refusal on the way releases what was acquired so far.
bool DbfTable::open(const QString& path, OpenMode mode, bool readOnly) {
    close();
    clearError();
    const bool exclusive =
        mode == OpenMode::Exclusive || (mode == OpenMode::Default && dbfsettings::exclusive());
    m_path = path;
    m_shared = !exclusive;
    m_readOnly = readOnly;
    // The orders go before the index files because a file order holds a plain pointer to its index
    // file.
    const auto refuse = [&](DbfStatus status, const QString& greek, const QString& english) {
        const DbfError kept{status, greek, english};
        m_orders.clear();
        m_indexFiles.clear();
        m_file.close();
        m_memo.close();
        m_error = kept;
        return false;
    };
    // An exclusive open needs a writable descriptor for its whole-file write lock.
    if (!m_file.open(path, !readOnly || exclusive))
        return refuse(DbfStatus::OpenFailed, QStringLiteral("Δεν ανοίγει ο πίνακας ") + path,
                      QStringLiteral("Cannot open the table ") + path + QStringLiteral(": ") +
                          systemText(m_file.errorNumber()));
    // The two modes exclude each other through the marker byte: shared openers hold read locks on
    // it, which can coexist, while the exclusive write lock spans the whole range from 0 and so
    // collides with a single one of them.
    const bool locked = exclusive ? m_file.tryLock(0, 0, DbfFile::Lock::Write)
                                  : m_file.tryLock(kOpenMarker, 1, DbfFile::Lock::Read);
    if (!locked)
        return refuse(DbfStatus::InUse,
                      QStringLiteral("Ο πίνακας χρησιμοποιείται από άλλο χρήστη: ") + path,
                      QStringLiteral("The table is in use by another user: ") + path);

    // Size and header are read after the lock is held, so an exclusive opener sees a table that no
    // other cooperating program is changing.
    const qint64 size = m_file.size();
    const QByteArray head = m_file.readAt(0, qMin(size, kMaxHeader));
    DbfError err;
    if (!DbfHeader::parse(head, size, m_header, err))
        return refuse(err.status, err.greek + QStringLiteral(": ") + path,
                      err.english + QStringLiteral(": ") + path);
    m_codePage =
        dbfcodepage::fromLanguageDriver(m_header.languageDriver, dbfsettings::currentCodePage());

    if (m_header.hasMemo()) {
        QString memoPath = memoPathFor(path, m_header.format());
        // The name built from the table's own case is tried first, then all lower and all upper
        // case. When none exists, memoPath keeps the first form and the error names that one.
        for (const QString& candidate : {memoPath, memoPath.toLower(), memoPath.toUpper()}) {
            if (QFileInfo::exists(candidate)) {
                memoPath = candidate;
                break;
            }
        }
        if (!m_memo.open(memoPath, m_header.format(), !readOnly || exclusive))
            return refuse(DbfStatus::BadMemo,
                          QStringLiteral("Λείπει ή είναι κατεστραμμένο το αρχείο memo ") + memoPath,
                          QStringLiteral("The memo file is missing or damaged: ") + memoPath);
    }
    // The blank record needs the field layout and the code page, so it can be built only now; it
    // also serves as the buffer past the last record.
    m_blank = blankRecord();
    m_record = m_blank;
    m_stored = m_blank;
    // A FoxPro table's own compound index opens with it.
    if (dbfsettings::autoOpenIndex()) {
        const QString structural = structuralIndexPathFor(path);
        for (const QString& candidate : {structural, structural.toLower(), structural.toUpper()}) {
            if (!QFileInfo::exists(candidate))
                continue;
            DbfError indexError;
            // A missing index is no error, but one that exists and does not open refuses the
            // table: without it, later writes would leave its keys behind the records.
            if (!openIndexFile(candidate, &indexError))
                return refuse(indexError.status, indexError.greek, indexError.english);
            break;
        }
    }
    goTop();
    // The outcome of goTop() is read from m_error, which is why open clears the error at its
    // start.
    return !isOpen() ? false : m_error.status == DbfStatus::Ok;
}

// The record is committed first because writing it marks the stamp as due, and the sync comes last
// to cover both. A failing step does not stop the later ones; it is remembered in ok.
bool DbfTable::flush() {
    if (!isOpen())
        return true;
    bool ok = commit();
    ok = writeStamp() && ok;
    if (!m_readOnly) {
        ok = m_file.sync() && ok;
        if (m_memo.isOpen())
            m_memo.sync();
    }
    return ok;
}

bool DbfTable::close() {
    if (!isOpen())
        return true;
    // Changes are written while the locks are still held, so another program that gets a record
    // lock next reads the finished record.
    const bool ok = flush();
    unlockAll();
    m_memo.close();
    m_file.close(); // drops the open-marker and exclusive locks with the descriptor
    m_orders.clear();
    m_indexFiles.clear();
    m_order = 0;
    m_indexedCount = 0;
    m_scopeTop.reset();
    m_scopeBottom.reset();
    m_filter = nullptr;
    m_recno = 0;
    m_eof = m_bof = true;
    m_dirty = m_stampDirty = false;
    return ok;
}

DbfStructure DbfTable::structure() const {
    DbfStructure s;
    for (const auto& layout : m_header.fields)
        s.append(layout.field);
    return s;
}

DbfField DbfTable::field(int pos) const {
    return pos >= 1 && pos <= fieldCount() ? m_header.fields.at(pos - 1).field : DbfField{};
}

// Positions count from 1, which leaves 0 free for a name not found. Case and surrounding spaces
// are ignored, and the first match wins.
int DbfTable::fieldPos(const QString& name) const {
    const QString wanted = name.trimmed();
    for (int i = 0; i < fieldCount(); ++i)
        if (m_header.fields.at(i).field.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

QString DbfTable::fieldName(int pos) const {
    return field(pos).name;
}

// The count sits in bytes 4 to 7 of the header. When it cannot be read, the last known count
// stands.
qint64 DbfTable::diskRecordCount() {
    char raw[4];
    if (!m_file.readAt(4, raw, 4))
        return m_header.recordCount;
    const qint64 count = qFromLittleEndian<quint32>(raw);
    // Never trust a count the file cannot hold.
    const qint64 size = m_file.size();
    // The division drops the end mark and a partly written record. With a 97-byte header, 50-byte
    // records and 598 bytes in all, (598 - 97) / 50 gives 10, so a stored count of 12 comes back
    // as 10 and one of 8 stays 8.
    const qint64 fits = (size - m_header.headerLength) / m_header.recordLength;
    return qBound<qint64>(0, count, qMax<qint64>(0, fits));
}

qint64 DbfTable::recCount() {
    if (!isOpen())
        return 0;
    // Other programs may append to a shared table at any time, so the count is read anew on each
    // call. Under exclusive use the one in memory is enough.
    if (m_shared)
        m_header.recordCount = diskRecordCount();
    return m_header.recordCount;
}

// Starts from spaces, which also makes byte 0 say "not deleted", then lets the encoder lay down
// the empty form of each field, so the field type decides what blank means.
QByteArray DbfTable::blankRecord() const {
    QByteArray record(m_header.recordLength, ' ');
    for (const auto& layout : m_header.fields) {
        QByteArray bytes;
        dbfvalue::encode(layout.field, QVariant(), m_codePage, bytes);
        record.replace(layout.offset, bytes.size(), bytes);
    }
    return record;
}

// Replaces the buffer without saving it, so pending changes must be committed before the call.
// m_eof and m_bof are left to the caller.
bool DbfTable::loadRecord(qint64 recno) {
    // Record numbers start at 1: with a 97-byte header and 50-byte records, record 3 begins at 97
    // + 2 * 50 = 197.
    const qint64 offset = m_header.headerLength + (recno - 1) * m_header.recordLength;
    QByteArray record(m_header.recordLength, '\0');
    // Reading goes into a local buffer, so a short read cannot leave a half-filled record as the
    // current one; the table moves past its end instead.
    if (!m_file.readAt(offset, record.data(), record.size())) {
        setEofPosition();
        return fail(DbfStatus::Corrupt,
                    QStringLiteral("Ο πίνακας είναι κομμένος: λείπει η εγγραφή ") +
                        QString::number(recno),
                    QStringLiteral("The table is truncated: record ") + QString::number(recno) +
                        QStringLiteral(" is missing"));
    }
    m_record = record;
    m_stored = record;
    m_recno = recno;
    m_dirty = false;
    m_positionOrder = -1; // the caller says where in the order it arrived
    return true;
}

// The position past the last record has the number count + 1 and a blank buffer, so reading its
// fields gives empty values rather than errors. Unsaved changes in the buffer are dropped.
void DbfTable::setEofPosition() {
    m_recno = m_header.recordCount + 1;
    m_eof = true;
    m_record = m_blank;
    m_dirty = false;
}

// Returns an invalid QVariant on failure, with the reason in m_error. An empty memo is a valid
// empty string, so the two can be told apart.
QVariant DbfTable::fieldGet(int pos) const {
    if (!isOpen() || pos < 1 || pos > fieldCount()) {
        fail(DbfStatus::NoSuchField, QStringLiteral("Δεν υπάρχει το πεδίο ") + QString::number(pos),
             QStringLiteral("No such field: ") + QString::number(pos));
        return {};
    }
    const DbfFieldLayout& layout = m_header.fields.at(pos - 1);
    const char* bytes = m_record.constData() + layout.offset;
    if (layout.field.type != u'M')
        return dbfvalue::decode(layout.field, bytes, m_codePage);
    const std::optional<qint64> reference = memoBlock(layout, bytes);
    if (!reference) {
        fail(DbfStatus::BadMemo, QStringLiteral("Λάθος αναφορά memo στο πεδίο ") + layout.field.name,
             QStringLiteral("Bad memo reference in field ") + layout.field.name);
        return {};
    }
    const qint64 block = *reference;
    if (block == 0)
        return QString();
    // A reference to a block while no memo file is open takes the same path as an unreadable memo.
    const std::optional<QByteArray> text = m_memo.isOpen() ? m_memo.read(block) : std::nullopt;
    if (!text) {
        fail(DbfStatus::BadMemo,
             QStringLiteral("Κατεστραμμένο memo στο πεδίο ") + layout.field.name,
             QStringLiteral("Damaged memo in field ") + layout.field.name);
        return {};
    }
    return dbfcodepage::decode(*text, m_codePage);
}

// Reads both forms of a memo reference: a 4-byte field holds a little-endian number (05 00 00 00
// is block 5), other widths hold digits padded with spaces. All spaces mean 0, no memo; text such
// as 12x or a negative number gives nothing, which callers report as damage.
std::optional<qint64> DbfTable::memoBlock(const DbfFieldLayout& layout, const char* bytes) {
    if (layout.field.length == 4)
        return qFromLittleEndian<quint32>(bytes);
    const QByteArray digits = QByteArray(bytes, layout.field.length).trimmed();
    if (digits.isEmpty())
        return 0;
    bool ok = false;
    const qint64 block = digits.toLongLong(&ok);
    return ok && block >= 0 ? std::optional<qint64>(block) : std::nullopt;
}

QList<DbfMemoFault> DbfTable::memoFaults() {
    QList<DbfMemoFault> faults;
    // The scan below loads record after record into the buffer, so a pending change has to be
    // written first.
    if (!requireOpen() || !commit())
        return faults;
    QList<const DbfFieldLayout*> memos;
    for (const DbfFieldLayout& layout : std::as_const(m_header.fields))
        if (layout.field.type == u'M')
            memos << &layout;
    // Without memo fields the count is taken as 0 and no record is read.
    const qint64 count = memos.isEmpty() ? 0 : recCount();
    for (qint64 r = 1; r <= count; ++r) {
        if (!loadRecord(r))
            break;
        for (const DbfFieldLayout* layout : std::as_const(memos)) {
            const std::optional<qint64> block = memoBlock(*layout, m_record.constData() + layout->offset);
            // True only for a reference that was read and is 0; one that could not be read goes on
            // and is reported.
            if (block == 0)
                continue;
            if (block && m_memo.isOpen() && m_memo.read(*block))
                continue;
            // readFault() speaks of the latest read, so it is consulted only when the reference
            // was readable and the memo file is open, which means the read just above was made.
            faults.append({r, layout->field.name,
                           block && m_memo.isOpen() && m_memo.readFault() == DbfMemo::ReadFault::PastEnd});
        }
    }
    // The scan has moved the position, so the table ends at the top and not where the caller left
    // it.
    goTop();
    return faults;
}

QVariant DbfTable::fieldGet(const QString& name) const {
    const int pos = fieldPos(name);
    if (pos == 0) {
        fail(DbfStatus::NoSuchField, QStringLiteral("Δεν υπάρχει το πεδίο ") + name,
             QStringLiteral("No such field: ") + name);
        return {};
    }
    return fieldGet(pos);
}

// Changes the buffer alone; the record reaches the file and the orders with commit(). Memo text is
// the exception and is stored right here, leaving the new block number in the buffer. A refused
// value leaves the buffer as it was.
bool DbfTable::fieldPut(int pos, const QVariant& value) {
    if (!requireWritable())
        return false;
    if (pos < 1 || pos > fieldCount())
        return fail(DbfStatus::NoSuchField,
                    QStringLiteral("Δεν υπάρχει το πεδίο ") + QString::number(pos),
                    QStringLiteral("No such field: ") + QString::number(pos));
    if (m_eof)
        return fail(DbfStatus::NoRecord, QStringLiteral("Δεν υπάρχει τρέχουσα εγγραφή"),
                    QStringLiteral("There is no current record"));
    const DbfFieldLayout& layout = m_header.fields.at(pos - 1);
    QByteArray bytes;
    if (layout.field.type == u'M') {
        // The block in use now is passed on so that its space can be used again when the new text
        // fits. Digits that cannot be converted give 0, the same as having no memo yet.
        qint64 oldBlock = 0;
        if (layout.field.length == 4)
            oldBlock = qFromLittleEndian<quint32>(m_record.constData() + layout.offset);
        else
            oldBlock = QByteArray(m_record.constData() + layout.offset, layout.field.length)
                           .trimmed()
                           .toLongLong();
        // An invalid value counts as empty text, for which the memo file returns block 0.
        const QByteArray text =
            value.isValid() ? dbfcodepage::encode(value.toString(), m_codePage) : QByteArray();
        const qint64 block = m_memo.write(oldBlock, text);
        if (block < 0)
            return memoWriteFailed(layout.field.name);
        if (layout.field.length == 4) {
            bytes = QByteArray(4, '\0');
            qToLittleEndian<quint32>(quint32(block), bytes.data());
        } else {
            // A digit reference is right-aligned to the field's width: block 12 in a 10-character
            // field is eight spaces and 12. Block 0 is written as spaces, which memoBlock() reads
            // back as no memo.
            bytes = block == 0 ? QByteArray(layout.field.length, ' ')
                               : QByteArray::number(block).rightJustified(layout.field.length, ' ');
        }
    } else if (!dbfvalue::encode(layout.field, value, m_codePage, bytes)) {
        // Text that is too long gets a message with the field's limit, as a user can act on that;
        // other types get the general one.
        if (layout.field.type.toUpper() == u'C') {
            const QString n = QString::number(layout.field.length);
            return fail(DbfStatus::BadValue,
                        QStringLiteral("Το κείμενο του πεδίου «%1» είναι μεγαλύτερο από %2 χαρακτήρες.")
                            .arg(layout.field.name, n),
                        QStringLiteral("The text of the field «%1» is longer than %2 characters.")
                            .arg(layout.field.name, n));
        }
        return fail(DbfStatus::BadValue,
                    QStringLiteral("Η τιμή δεν χωράει στο πεδίο ") + layout.field.name,
                    QStringLiteral("The value does not fit the field ") + layout.field.name);
    }
    // Takes out as many bytes as it puts in, so the record keeps its length and the offsets of
    // later fields stay valid.
    m_record.replace(layout.offset, bytes.size(), bytes);
    m_dirty = true;
    return true;
}

bool DbfTable::fieldPut(const QString& name, const QVariant& value) {
    const int pos = fieldPos(name);
    if (pos == 0)
        return fail(DbfStatus::NoSuchField, QStringLiteral("Δεν υπάρχει το πεδίο ") + name,
                    QStringLiteral("No such field: ") + name);
    return fieldPut(pos, value);
}

bool DbfTable::deleted() const {
    return !m_eof && !m_record.isEmpty() && m_record.at(0) == '*';
}

bool DbfTable::writeFailed() {
    return writeFailedOn(m_path, m_file.errorNumber(), QStringLiteral("Αποτυχία εγγραφής στον πίνακα "),
                         QStringLiteral("Writing to the table failed: "));
}

// A full disk gets its own plain message; other failures carry the system's text for the error
// number.
bool DbfTable::writeFailedOn(const QString& file, int errorNumber, const QString& greek, const QString& english) {
    if (errorNumber == ENOSPC)
        return fail(DbfStatus::WriteFailed, QStringLiteral("Ο δίσκος είναι γεμάτος: ") + file,
                    QStringLiteral("The disk is full: ") + file);
    return fail(DbfStatus::WriteFailed, greek + file,
                english + file + QStringLiteral(": ") + systemText(errorNumber));
}

// Sorts a failed memo write by who can mend it: a bad header is reported as a damaged memo file, a
// text too long or holding the end mark as a bad value, and the rest as a failed write with the
// system's error.
bool DbfTable::memoWriteFailed(const QString& field) {
    const QString& memo = m_memo.path();
    switch (m_memo.fault()) {
    case DbfMemo::WriteFault::HeaderDamaged:
        return fail(DbfStatus::BadMemo,
                    QStringLiteral("Κατεστραμμένη κεφαλίδα στο αρχείο memo ") + memo,
                    QStringLiteral("The header of the memo file is damaged: ") + memo);
    case DbfMemo::WriteFault::TooLarge:
        return fail(DbfStatus::BadValue,
                    QStringLiteral("Το κείμενο δεν χωράει στο memo του πεδίου ") + field,
                    QStringLiteral("The text is too large for the memo of field ") + field);
    case DbfMemo::WriteFault::EndMark:
        return fail(DbfStatus::BadValue,
                    QStringLiteral("Το κείμενο του πεδίου ") + field +
                        QStringLiteral(" έχει τον χαρακτήρα τέλους (Ctrl+Z), που το αρχείο memo δεν κρατά"),
                    QStringLiteral("The text of field ") + field +
                        QStringLiteral(" holds the end mark (Ctrl+Z), which the memo file cannot keep"));
    case DbfMemo::WriteFault::None:
    case DbfMemo::WriteFault::Io:
        break;
    }
    return writeFailedOn(memo, m_memo.errorNumber(), QStringLiteral("Αποτυχία εγγραφής στο αρχείο memo "),
                         QStringLiteral("Writing to the memo file failed: "));
}

// Expects a whole record, as the next one follows directly behind it. It marks the stamp as due
// but touches no order, so callers that change keys update or rebuild the orders themselves.
bool DbfTable::writeRecord(qint64 recno, const QByteArray& bytes) {
    const qint64 offset = m_header.headerLength + (recno - 1) * m_header.recordLength;
    if (!m_file.writeAt(offset, bytes))
        return writeFailed();
    m_stampDirty = true;
    return true;
}

// The record goes to the file first and its keys follow. Once the record is written it no longer
// counts as changed, even if an index then fails: the result is false, with the index's error, and
// a second call does not write the record again.
bool DbfTable::commit() {
    if (!m_dirty || !isOpen())
        return true;
    if (!writeRecord(m_recno, m_record))
        return false;
    m_dirty = false;
    updateOrders();
    // The old bytes are copied before m_stored takes the new ones, because the index entries to be
    // removed can be found only through the old keys.
    const QByteArray before = m_stored;
    m_stored = m_record;
    m_positionOrder = -1; // the record's keys may have moved
    return updateIndexFiles(before, true);
}

// Moves the current record's entries in every open index file from the keys
// of `before` to those of the record now written (or adds them for a new record).
bool DbfTable::updateIndexFiles(const QByteArray& before, bool wasOnDisk) {
    bool ok = true;
    for (const auto& order : m_orders) {
        if (!order->inFile())
            continue;
        // This cast relies on inFile() being true for DbfFileOrder alone; another class returning
        // true there would break it.
        const auto& fileOrder = static_cast<const DbfFileOrder&>(*order);
        const DbfKeyExpression& key = fileOrder.key();
        // If record 7 changes its key from ALFA to BETA, old is (ALFA, 7) and now is (BETA, 7). A
        // record just appended has no old entry.
        const DbfIndexEntry now{key.keyOf(m_record), m_recno};
        std::optional<DbfIndexEntry> old;
        if (wasOnDisk)
            old = DbfIndexEntry{key.keyOf(before), m_recno};
        // change() stands before the test of ok, so the remaining indexes are still updated after
        // one fails, while the first error is the one kept.
        if (!fileOrder.file()->change(fileOrder.tagIndex(), old, now) && ok) {
            m_error = fileOrder.file()->error();
            ok = false;
        }
    }
    return ok;
}

// Rewrites the header's last-update date and record count. When the write fails the flag stays
// set, so the next flush tries again.
bool DbfTable::writeStamp() {
    if (m_readOnly || !m_stampDirty)
        return true;
    // The count on disk is the truth when several programs append; the lock
    // keeps an append from slipping between reading and rewriting it.
    if (!m_file.waitLock(kAppendMarker, 1, DbfFile::Lock::Write))
        return writeFailed();
    if (m_shared)
        m_header.recordCount = diskRecordCount();
    m_header.lastUpdate = practiceNow().date();
    // The stamp starts at byte 1, behind the version byte, and holds the date and then the count
    // that diskRecordCount() reads at byte 4.
    const bool ok = m_file.writeAt(1, m_header.stampBytes());
    m_file.unlock(kAppendMarker, 1);
    if (!ok)
        return writeFailed();
    m_stampDirty = false;
    return true;
}

bool DbfTable::indexMatchesRecords(DbfIndexFile& file) {
    // An append holds this lock until its record's key is in every index,
    // so the count of records and those of keys are read at one moment.
    const bool held = m_shared && m_file.waitLock(kAppendMarker, 1, DbfFile::Lock::Read);
    // Under exclusive use no other program can append, so the count in memory serves and no lock
    // is taken.
    const bool matches = file.matchesRecords(m_shared ? diskRecordCount() : m_header.recordCount);
    if (held)
        m_file.unlock(kAppendMarker, 1);
    return matches;
}

// Adds a blank record at the end and makes it current; its values come afterwards through
// fieldPut() and commit(). The pending record is committed first because the buffer is about to be
// replaced.
bool DbfTable::append() {
    if (!requireWritable() || !commit())
        return false;
    if (!m_file.waitLock(kAppendMarker, 1, DbfFile::Lock::Write))
        return writeFailed();
    // The count is read after the lock is held; read earlier, two programs could both take the
    // same record number.
    const qint64 count = m_shared ? diskRecordCount() : m_header.recordCount;
    const QByteArray& blank = m_blank;
    // The new record begins where the old end mark stood: with a 97-byte header, 50-byte records
    // and 10 of them, at 97 + 500 = 597, and the new mark lands at 647.
    const qint64 offset = m_header.headerLength + count * m_header.recordLength;
    // The new stamp is prepared on a copy, so a failed write leaves the header in memory with the
    // old count.
    DbfHeader stamped = m_header;
    stamped.recordCount = count + 1;
    stamped.lastUpdate = practiceNow().date();
    // The record is written before the count that includes it, so a reader does not find a count
    // pointing at a record still to come.
    const bool ok =
        m_file.writeAt(offset, blank + '\x1A') && m_file.writeAt(1, stamped.stampBytes());
    if (!ok) {
        m_file.unlock(kAppendMarker, 1);
        return writeFailed();
    }
    m_header.recordCount = count + 1;
    m_header.lastUpdate = stamped.lastUpdate;
    // Moves on only when indexing had reached the old last record; stepping over a gap would make
    // records added by others pass as indexed.
    if (m_indexedCount == count)
        m_indexedCount = count + 1; // updateOrders() below indexes it
    m_recno = count + 1;
    m_record = blank;
    m_stored = blank;
    m_dirty = false;
    m_eof = m_bof = false;
    updateOrders();
    // The new record's key goes into the index files before the lock goes:
    // a table opened meanwhile finds as many keys as records.
    const bool indexed = updateIndexFiles(QByteArray(), false);
    m_file.unlock(kAppendMarker, 1);
    return indexed;
}

// Values go to the fields by position, and fields beyond the list stay blank. The blank record is
// in the file before the first value is put, so a refused value ends the call with that record
// already added.
bool DbfTable::appendRow(const QVariantList& values) {
    if (!append())
        return false;
    for (int i = 0; i < values.size(); ++i)
        if (!fieldPut(i + 1, values.at(i)))
            return false;
    return commit();
}

// The mark is byte 0 of the record, ahead of the fields. It is written at once, along with field
// changes still waiting in the buffer.
bool DbfTable::setDeletionMark(char mark) {
    if (!requireWritable())
        return false;
    if (m_eof)
        return fail(DbfStatus::NoRecord, QStringLiteral("Δεν υπάρχει τρέχουσα εγγραφή"),
                    QStringLiteral("There is no current record"));
    m_record[0] = mark;
    m_dirty = true;
    return commit();
}

bool DbfTable::deleteRecord() {
    return setDeletionMark('*');
}

bool DbfTable::recall() {
    return setDeletionMark(' ');
}

// Slides the kept records down over the deleted ones, then cuts the file. Exclusive use is
// required because record numbers change: if 2 of 4 is deleted, 3 becomes 2 and 4 becomes 3.
bool DbfTable::pack() {
    if (!requireExclusive() || !commit())
        return false;
    const qint64 count = m_header.recordCount;
    qint64 kept = 0;
    for (qint64 r = 1; r <= count; ++r) {
        if (!loadRecord(r))
            return false;
        if (m_record.at(0) == '*')
            continue;
        ++kept;
        // kept is never above r, so a write lands on a record already read. Records ahead of the
        // first deleted one are already in place and are not rewritten.
        if (kept != r && !writeRecord(kept, m_record))
            return false;
    }
    // Memo blocks of dropped records stay in the memo file, as xBase's pack leaves them.
    const qint64 end = m_header.headerLength + kept * m_header.recordLength;
    // With a 97-byte header and 3 kept records of 50 bytes, the end mark goes to byte 247 and the
    // file is cut to 248.
    if (!m_file.writeAt(end, "\x1A", 1) || !m_file.truncate(end + 1))
        return writeFailed();
    m_header.recordCount = kept;
    m_stampDirty = true;
    if (!writeStamp())
        return false;
    // The entries in the orders still carry the old record numbers, so they are built anew rather
    // than adjusted.
    reindex();
    if (!rebuildIndexes())
        return false;
    return goTop();
}

bool DbfTable::zap() {
    if (!requireExclusive())
        return false;
    // A pending change is dropped, not committed, since its record is about to go.
    m_dirty = false;
    const qint64 end = m_header.headerLength;
    if (!m_file.truncate(end) || !m_file.writeAt(end, "\x1A", 1))
        return writeFailed();
    // The memo file is emptied after the records are gone; the other way round, a failure in
    // between would leave records pointing at memos that no longer exist.
    if (m_memo.isOpen() && !m_memo.reset())
        return writeFailed();
    m_header.recordCount = 0;
    m_stampDirty = true;
    if (!writeStamp())
        return false;
    reindex();
    if (!rebuildIndexes())
        return false;
    return goTop();
}

// Takes the given record, or the current one for 0 or less. It does not wait: a record held by
// another program gives InUse at once. Past the last record the number is count + 1, which the
// range check refuses.
bool DbfTable::lockRecord(qint64 recno) {
    if (!requireOpen())
        return false;
    const qint64 r = recno > 0 ? recno : m_recno;
    if (r < 1 || r > recCount())
        return fail(DbfStatus::NoRecord,
                    QStringLiteral("Δεν υπάρχει η εγγραφή ") + QString::number(r),
                    QStringLiteral("No such record: ") + QString::number(r));
    // Under a file lock or exclusive use no byte needs locking, but the record is still noted, so
    // that unlockRecord() succeeds for it later.
    if (m_locks.contains(r) || m_fileLocked || !m_shared) {
        if (!m_locks.contains(r))
            m_locks.append(r);
        return true;
    }
    if (!m_file.tryLock(kLockBase + r, 1, DbfFile::Lock::Write))
        return fail(DbfStatus::InUse, QStringLiteral("Η εγγραφή χρησιμοποιείται από άλλο χρήστη"),
                    QStringLiteral("The record is in use by another user"));
    m_locks.append(r);
    return true;
}

bool DbfTable::unlockRecord(qint64 recno) {
    const qint64 r = recno > 0 ? recno : m_recno;
    if (!m_locks.removeOne(r))
        return false;
    // Under a file lock the byte stays locked: releasing it would open a hole in the locked range
    // and let others take this record.
    if (m_shared && !m_fileLocked && isOpen())
        m_file.unlock(kLockBase + r, 1);
    return true;
}

void DbfTable::unlockAll() {
    if (isOpen() && m_shared) {
        // A file lock covers the bytes of the record locks, so one release over its range frees
        // them all.
        if (m_fileLocked)
            m_file.unlock(kLockBase + 1, 0);
        else
            for (qint64 r : std::as_const(m_locks))
                m_file.unlock(kLockBase + r, 1);
    }
    m_locks.clear();
    m_fileLocked = false;
}

bool DbfTable::lockFile() {
    if (!requireOpen())
        return false;
    if (m_fileLocked || !m_shared)
        return true;
    // The range starts at record 1's byte, and length 0 leaves its end open, so records appended
    // later are covered too. The two marker bytes lie below it, so others can still open the table
    // shared.
    if (!m_file.tryLock(kLockBase + 1, 0, DbfFile::Lock::Write))
        return fail(DbfStatus::InUse, QStringLiteral("Ο πίνακας χρησιμοποιείται από άλλο χρήστη"),
                    QStringLiteral("The table is in use by another user"));
    m_fileLocked = true; // the range covers the record locks this table held
    return true;
}

// Asks without taking a lock, so the answer can be out of date at once; to change a record, call
// lockRecord() and go by its result.
bool DbfTable::isRecordLockedElsewhere(qint64 recno) {
    return isOpen() && m_file.isLockedElsewhere(kLockBase + recno, 1, DbfFile::Lock::Write);
}
