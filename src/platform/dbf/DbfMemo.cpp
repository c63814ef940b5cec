#include "platform/dbf/DbfMemo.h"

#include <QtEndian>

namespace {
// Memos larger than this are taken for damage, not data.
constexpr qint64 kMaxMemo = 64 * 1024 * 1024;
constexpr int kHeaderSize = 512;
} // namespace

bool DbfMemo::create(const QString& path, DbfFormat format, int* errorNumber) {
    DbfFile file;
    if (!file.open(path, true, true)) {
        if (errorNumber)
            *errorNumber = file.errorNumber();
        return false;
    }
    QByteArray header(kHeaderSize, '\0');
    if (format == DbfFormat::FoxPro) {
        qToBigEndian<quint32>(kHeaderSize / kFptBlock, header.data());
        qToBigEndian<quint16>(kFptBlock, header.data() + 6);
    } else {
        qToLittleEndian<quint32>(1, header.data());
        header[16] = 0x03;
    }
    const bool ok = file.writeAt(0, header);
    if (!ok && errorNumber)
        *errorNumber = file.errorNumber();
    return ok;
}

bool DbfMemo::open(const QString& path, DbfFormat format, bool writable) {
    m_format = format;
    m_path = path;
    if (!m_file.open(path, writable))
        return false;
    // The next free block (both formats) and the block size (FoxPro) must be
    // there: a file too short for them cannot take a memo.
    char raw[8];
    if (!m_file.readAt(0, raw, format == DbfFormat::FoxPro ? 8 : 4)) {
        m_file.close();
        return false;
    }
    if (format == DbfFormat::FoxPro) {
        m_fptBlockSize = qFromBigEndian<quint16>(raw + 6);
        if (m_fptBlockSize == 0) { // FoxPro writes 0 for 1-byte blocks only in ancient files
            m_file.close();
            return false;
        }
    }
    return true;
}

qint64 DbfMemo::firstBlock() const {
    return (kHeaderSize + blockSize() - 1) / blockSize();
}

std::optional<QByteArray> DbfMemo::read(qint64 block) {
    const qint64 fileSize = m_file.size();
    const auto fault = [this](ReadFault why) -> std::optional<QByteArray> {
        m_readFault = why;
        return std::nullopt;
    };
    m_readFault = ReadFault::None;
    if (block <= 0)
        return fault(ReadFault::Damaged);
    const qint64 start = block * blockSize();
    if (start < kHeaderSize)
        return fault(ReadFault::Damaged);
    if (block > fileSize / blockSize() || start >= fileSize)
        return fault(ReadFault::PastEnd);
    // A memo never runs into a range that was never written (a hole of a
    // sparse file): such a range is not data, however large the file claims to be.
    const qint64 end = m_file.dataEnd(start);
    // Where the data runs to the end of the file, a memo cut there was cut
    // with the file; before a hole it is damage within the file.
    const ReadFault cut = end >= fileSize ? ReadFault::PastEnd : ReadFault::Damaged;
    if (m_format == DbfFormat::FoxPro) {
        char head[8];
        if (start + 8 > end)
            return fault(cut);
        if (!m_file.readAt(start, head, 8))
            return fault(ReadFault::Damaged);
        const qint64 length = qFromBigEndian<quint32>(head + 4);
        if (start + 8 + length > end)
            return fault(cut);
        if (length > kMaxMemo)
            return fault(ReadFault::Damaged);
        QByteArray data(int(length), '\0');
        if (!m_file.readAt(start + 8, data.data(), length))
            return fault(ReadFault::Damaged);
        return data;
    }
    // dBASE III: the text runs to the first end-of-file mark.
    QByteArray data;
    for (qint64 at = start; at < end && data.size() < kMaxMemo; at += kDbtBlock) {
        const QByteArray chunk = m_file.readAt(at, qMin<qint64>(kDbtBlock, end - at));
        const int mark = chunk.indexOf('\x1A');
        if (mark >= 0)
            return data + chunk.left(mark);
        data += chunk;
        if (chunk.size() < kDbtBlock)
            break;
    }
    // No end mark before the end of the data: damaged, or cut with the file.
    return fault(data.size() < kMaxMemo ? cut : ReadFault::Damaged);
}

qint64 DbfMemo::capacityAt(qint64 block) {
    if (block <= 0)
        return 0;
    const std::optional<QByteArray> old = read(block);
    if (!old)
        return 0;
    const qint64 used = m_format == DbfFormat::FoxPro ? old->size() + 8 : old->size() + 2;
    return ((used + blockSize() - 1) / blockSize()) * blockSize();
}

qint64 DbfMemo::write(qint64 oldBlock, const QByteArray& data) {
    m_fault = WriteFault::None;
    if (data.isEmpty())
        return 0;
    if (data.size() >= kMaxMemo) { // a read stops there
        m_fault = WriteFault::TooLarge;
        return -1;
    }
    QByteArray stored;
    if (m_format == DbfFormat::FoxPro) {
        stored.resize(8);
        qToBigEndian<quint32>(1, stored.data()); // 1 = text
        qToBigEndian<quint32>(quint32(data.size()), stored.data() + 4);
        stored += data;
    } else {
        if (data.contains('\x1A')) {
            m_fault = WriteFault::EndMark;
            return -1;
        }
        stored = data + QByteArray("\x1A\x1A", 2);
    }
    if (oldBlock > 0 && stored.size() <= capacityAt(oldBlock)) {
        if (m_file.writeAt(oldBlock * blockSize(), stored))
            return oldBlock;
        m_fault = WriteFault::Io;
        return -1;
    }

    // A new memo goes to the end; the header's next-free-block number is
    // guarded by a lock on its bytes so two workstations never share a block.
    m_fault = WriteFault::Io;
    if (!m_file.waitLock(0, 4, DbfFile::Lock::Write))
        return -1;
    qint64 result = -1;
    char raw[4];
    if (m_file.readAt(0, raw, 4)) {
        qint64 next = m_format == DbfFormat::FoxPro ? qFromBigEndian<quint32>(raw)
                                                    : qFromLittleEndian<quint32>(raw);
        // Rounded up in both: a block size that does not divide the header,
        // or a file cut short inside it, must not put a memo over the header
        // where no read would find it.
        const qint64 minimum = firstBlock();
        const qint64 bySize = (m_file.size() + blockSize() - 1) / blockSize();
        // A next free block past the end of the file is damage, not free room:
        // writing there would make a huge sparse file and point records into
        // the gap. Nothing is written; a value below the end is raised to it.
        if (next > qMax(minimum, bySize)) {
            m_fault = WriteFault::HeaderDamaged;
        } else {
            next = qMax(next, qMax(minimum, bySize));
            const qint64 blocks = (stored.size() + blockSize() - 1) / blockSize();
            stored.append(QByteArray(int(blocks * blockSize() - stored.size()), '\0'));
            if (next + blocks > 0xFFFFFFFFLL) {
                m_fault = WriteFault::TooLarge;
            } else if (m_file.writeAt(next * blockSize(), stored)) {
                if (m_format == DbfFormat::FoxPro)
                    qToBigEndian<quint32>(quint32(next + blocks), raw);
                else
                    qToLittleEndian<quint32>(quint32(next + blocks), raw);
                if (m_file.writeAt(0, raw, 4)) {
                    result = next;
                    m_fault = WriteFault::None;
                }
            }
        }
    }
    m_file.unlock(0, 4);
    return result;
}

bool DbfMemo::reset() {
    QByteArray raw(4, '\0');
    if (m_format == DbfFormat::FoxPro)
        qToBigEndian<quint32>(quint32(firstBlock()), raw.data());
    else
        qToLittleEndian<quint32>(1, raw.data());
    return m_file.truncate(kHeaderSize) && m_file.writeAt(0, raw);
}
