// The memo file of a DBF table: .dbt (dBASE III, 512-byte blocks ended by 0x1A)
// or .fpt (FoxPro, sized blocks with a type and length header, big-endian).
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/dbf/DbfFile.h"
#include "platform/dbf/DbfTypes.h"

class DbfMemo {
public:
    static constexpr int kDbtBlock = 512;
    static constexpr int kFptBlock = 64;

    // Writes an empty memo file; fails when the file exists.
    static bool create(const QString& path, DbfFormat format, int* errorNumber = nullptr);

    bool open(const QString& path, DbfFormat format, bool writable);
    void close() { m_file.close(); }
    bool isOpen() const { return m_file.isOpen(); }

    // The memo stored from `block`; nothing when the block or its length lies
    // outside the file (the caller reports a bad memo), and readFault() says which.
    std::optional<QByteArray> read(qint64 block);
    enum class ReadFault {
        None,
        PastEnd, // the block, or the memo's length from it, reaches past the end of the file
        Damaged, // no memo there: a header or length that cannot be, a hole, no end mark
    };
    ReadFault readFault() const { return m_readFault; }
    // Why the last write stored nothing.
    enum class WriteFault {
        None,
        HeaderDamaged, // the header's next free block lies beyond the end of the file
        TooLarge,      // longer than a memo read accepts
        EndMark,       // a .dbt memo holding its own end mark (0x1A) would read back cut
        Io,            // the system refused the write (errorNumber())
    };

    // Stores `data`, in place of the memo at `oldBlock` when it fits; the block
    // used, 0 for empty data, -1 when nothing was stored (fault() says why).
    // A block returned always reads back as `data`.
    qint64 write(qint64 oldBlock, const QByteArray& data);
    WriteFault fault() const { return m_fault; }
    int errorNumber() const { return m_file.errorNumber(); }
    const QString& path() const { return m_path; }
    bool sync() { return m_file.sync(); }
    // Empties the memo file (for zap).
    bool reset();

private:
    qint64 capacityAt(qint64 block);
    qint64 blockSize() const { return m_format == DbfFormat::FoxPro ? m_fptBlockSize : kDbtBlock; }
    // The first whole block after the header, whatever the block size.
    qint64 firstBlock() const;

    DbfFile m_file;
    DbfFormat m_format = DbfFormat::DBase3;
    qint64 m_fptBlockSize = kFptBlock;
    QString m_path;
    WriteFault m_fault = WriteFault::None;
    ReadFault m_readFault = ReadFault::None;
};
