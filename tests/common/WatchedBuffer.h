// A read-only buffer that remembers the largest read asked of it, each read
// passed on as asked (unbuffered): a reader's reads checked against the data.
#pragma once

#include <QBuffer>

class WatchedBuffer : public QBuffer {
public:
    explicit WatchedBuffer(const QByteArray& bytes) {
        setData(bytes);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 largestRead = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        largestRead = qMax(largestRead, maxSize);
        return QBuffer::readData(data, maxSize);
    }
};
