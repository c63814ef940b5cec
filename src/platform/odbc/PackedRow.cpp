#include "platform/odbc/PackedRow.h"

#include <QDataStream>
#include <QIODevice>
#include <cstring>

namespace odbc {

namespace {

enum Tag : char { Null = 0, Int64 = 1, Double = 2, Text = 3, Bytes = 4, Bool = 5, Int32 = 6, Other = 7 };

template <class T> void put(QByteArray& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T> T take(const char*& at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

void putBytes(QByteArray& out, const QByteArray& bytes)
{
    put<qint32>(out, qint32(bytes.size()));
    out.append(bytes);
}

} // namespace

QByteArray packRow(const QVector<QVariant>& values)
{
    QByteArray out;
    out.reserve(values.size() * 12);
    for (const QVariant& value : values) {
        if (!value.isValid()) {
            out.append(char(Null));
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::LongLong:
            out.append(char(Int64));
            put<qint64>(out, value.toLongLong());
            break;
        case QMetaType::Double:
            out.append(char(Double));
            put<double>(out, value.toDouble());
            break;
        case QMetaType::QString:
            out.append(char(Text));
            putBytes(out, value.toString().toUtf8());
            break;
        case QMetaType::QByteArray:
            out.append(char(Bytes));
            putBytes(out, value.toByteArray());
            break;
        case QMetaType::Bool:
            out.append(char(Bool));
            out.append(char(value.toBool() ? 1 : 0));
            break;
        case QMetaType::Int:
            out.append(char(Int32));
            put<qint32>(out, value.toInt());
            break;
        default: {
            QByteArray streamed;
            QDataStream stream(&streamed, QIODevice::WriteOnly);
            stream << value;
            out.append(char(Other));
            putBytes(out, streamed);
        }
        }
    }
    out.squeeze();
    return out;
}

QVector<QVariant> unpackRow(const QByteArray& packed)
{
    QVector<QVariant> values;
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
            QDataStream stream(QByteArray::fromRawData(at, size));
            QVariant value;
            stream >> value;
            values.append(value);
            at += size;
            break;
        }
        default:
            values.append(QVariant());
        }
    }
    return values;
}

} // namespace odbc
