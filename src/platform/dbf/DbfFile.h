// A raw file descriptor for the DBF layer: positioned reads and writes that
// detect short transfers, and fcntl locks that another process sees.
//
// Locks are open-file-description locks (F_OFD_*): they belong to this open
// file, so two tables of one process exclude each other as two processes do,
// and closing one table never drops the locks of another.
#pragma once

#include <QByteArray>
#include <QString>

class DbfFile {
public:
    enum class Lock { Read, Write };

    DbfFile() = default;
    ~DbfFile();
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    // Opens an existing file; `createExclusive` creates a new one and fails when it exists.
    bool open(const QString& path, bool writable, bool createExclusive = false);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int errorNumber() const { return m_errno; }

    qint64 size() const;                                   // -1 on failure
    // Where the data that runs through `offset` ends: the start of the first
    // hole (a range never written) after it, else the end of the file.
    qint64 dataEnd(qint64 offset) const;
    bool readAt(qint64 offset, char* data, qint64 length); // false on a short read
    QByteArray readAt(qint64 offset, qint64 length);       // shorter when the file ends
    bool writeAt(qint64 offset, const char* data, qint64 length);
    bool writeAt(qint64 offset, const QByteArray& data) {
        return writeAt(offset, data.constData(), data.size());
    }
    bool truncate(qint64 length);
    bool sync();

    // Byte-range locks; length 0 means "to the end of any file size".
    bool tryLock(qint64 start, qint64 length, Lock kind);
    bool waitLock(qint64 start, qint64 length, Lock kind);
    bool unlock(qint64 start, qint64 length);
    // True when another open file holds a conflicting lock on the range.
    bool isLockedElsewhere(qint64 start, qint64 length, Lock kind) const;

private:
    bool setLock(int command, qint64 start, qint64 length, short type);
    qint64 readUpTo(qint64 offset, char* data, qint64 length);

    int m_fd = -1;
    int m_errno = 0;
};
