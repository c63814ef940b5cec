/*
 * Turns a row of QVariants into one byte array and back. Each value becomes a one-byte tag and its
 * payload: nothing for an invalid value, a fixed-size number or flag, or a qint32 byte length
 * followed by the bytes. packRow() walks the row twice, first to add up the size and then to
 * write, and both walks must arrive at the same number of bytes. unpackRow() follows the tags
 * until the bytes end, so the row stores no column count. Numbers and lengths are copied in the
 * machine's own byte order.
 */
#include "platform/odbc/PackedRow.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringEncoder>
#include <cstring>

namespace odbc {

namespace {

// The tag bytes of a packed row: a new kind needs a case in both switches of packRow() and in the
// one of unpackRow().
enum Tag : char { Null = 0, Int64 = 1, Double = 2, Text = 3, Bytes = 4, Bool = 5, Int32 = 6, Other = 7 };

template <class T> T take(const char*& at)
{
    // A payload after a one-byte tag may lie at an unaligned address, so it is copied out instead
    // of being read through a cast pointer.
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

// The bytes of the text in UTF-8 (an unpaired surrogate becomes U+FFFD, three bytes).
qsizetype utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    const char16_t* at = text.utf16();
    const char16_t* const end = at + text.size();
    for (; at < end; ++at) {
        const char16_t unit = *at;
        if (unit < 0x80)
            bytes += 1;
        else if (unit < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(unit) && at + 1 < end && QChar::isLowSurrogate(at[1])) {
            // A surrogate pair is one character of four bytes, and the extra step takes its low
            // half; "a€" has no pair and counts 1 + 3 = 4.
            bytes += 4;
            ++at;
        } else
            bytes += 3;
    }
    return bytes;
}

} // namespace

QByteArray packRow(const QVector<QVariant>& values)
{
    // The exact size first, then one pass writes the values in place: one
    // allocation a row, of the size it keeps (a larger one shrunk afterwards
    // leaves the heap in pieces when a result keeps many rows).
    QList<QByteArray> streamed;
    // A qint64, the text "é" and a null need (1 + 8) + (1 + 4 + 2) + 1 = 17 bytes.
    qsizetype room = 0;
    for (const QVariant& value : values) {
        room += 1;
        switch (value.typeId()) {
        case QMetaType::QString:
            room += qsizetype(sizeof(qint32)) + utf8Length(*static_cast<const QString*>(value.constData()));
            break;
        case QMetaType::QByteArray:
            room += qsizetype(sizeof(qint32)) + static_cast<const QByteArray*>(value.constData())->size();
            break;
        case QMetaType::LongLong:
        case QMetaType::Double:
            room += 8;
            break;
        case QMetaType::Bool:
            room += 1;
            break;
        case QMetaType::Int:
            room += 4;
            break;
        case QMetaType::UnknownType:
            break;
        default: {
            // The size of a type without a tag of its own is known only once it is streamed, so
            // the bytes are kept for the second pass.
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream << value;
            room += qsizetype(sizeof(qint32)) + bytes.size();
            streamed << bytes;
        }
        }
    }
    QByteArray out(room, Qt::Uninitialized);
    char* at = out.data();
    const auto put = [&at](auto number) {
        std::memcpy(at, &number, sizeof number);
        at += sizeof number;
    };
    const auto putBytes = [&](char tag, const QByteArray& bytes) {
        *at++ = tag;
        put(qint32(bytes.size()));
        std::memcpy(at, bytes.constData(), size_t(bytes.size()));
        at += bytes.size();
    };
    // Streamed values are taken in the order the first pass met them, so both switches must send
    // the same types to their default case.
    qsizetype nextStreamed = 0;
    for (const QVariant& value : values) {
        if (!value.isValid()) {
            *at++ = char(Null);
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::LongLong:
            *at++ = char(Int64);
            put(qint64(value.toLongLong()));
            break;
        case QMetaType::Double:
            *at++ = char(Double);
            put(value.toDouble());
            break;
        case QMetaType::QString: {
            thread_local QStringEncoder utf8(QStringEncoder::Utf8);
            *at++ = char(Text);
            // The place of the length is skipped here and filled in once the encoder has shown
            // where the text ends.
            char* size = at;
            at += sizeof(qint32);
            char* const text = at;
            at = utf8.appendToBuffer(at, *static_cast<const QString*>(value.constData()));
            const qint32 length = qint32(at - text);
            std::memcpy(size, &length, sizeof length);
            break;
        }
        case QMetaType::QByteArray:
            putBytes(char(Bytes), *static_cast<const QByteArray*>(value.constData()));
            break;
        case QMetaType::Bool:
            *at++ = char(Bool);
            *at++ = char(value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
            *at++ = char(Int32);
            put(qint32(value.toInt()));
            break;
        default:
            putBytes(char(Other), streamed.at(nextStreamed++));
        }
    }
    Q_ASSERT(at == out.constData() + out.size());
    return out;
}

QVector<QVariant> unpackRow(const QByteArray& packed, int columns)
{
    QVector<QVariant> values;
    values.reserve(columns);
    const char* at = packed.constData();
    const char* const end = at + packed.size();
    while (at < end) {
        const char tag = *at++;
        switch (tag) {
        case Int64:
            values.append(QVariant(take<qint64>(at)));
            break;
        case Double:
            values.append(QVariant(take<double>(at)));
            break;
        case Text: {
            const qint32 size = take<qint32>(at);
            values.append(QVariant(QString::fromUtf8(at, size)));
            at += size;
            break;
        }
        case Bytes: {
            const qint32 size = take<qint32>(at);
            values.append(QVariant(QByteArray(at, size)));
            at += size;
            break;
        }
        case Bool:
            values.append(QVariant(*at++ != 0));
            break;
        case Int32:
            values.append(QVariant(int(take<qint32>(at))));
            break;
        case Other: {
            const qint32 size = take<qint32>(at);
            // The stream reads the bytes in place, without a copy; it ends with this case, while
            // `packed` still holds them.
            QDataStream stream(QByteArray::fromRawData(at, size));
            QVariant value;
            stream >> value;
            values.append(value);
            at += size;
            break;
        }
        // Null lands here: it has no payload, so the tag alone gives an invalid QVariant.
        default:
            values.append(QVariant());
        }
    }
    return values;
}

} // namespace odbc
