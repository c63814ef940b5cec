/*
 * Turns the stored bytes of one field into a QVariant and back, and builds the key texts that
 * orders on field lists compare. Each function switches on the type letter and keeps no state
 * between calls. decode and encode mirror each other: plain text for N, F, D and L, little-endian
 * binary for I, B and T, code page text for the rest. keyPart starts from stored bytes and
 * keyOfValue from a program value; both must give the same text for the same content, or a lookup
 * misses its entry.
 */
#include "platform/dbf/DbfValue.h"

#include <QDateTime>
#include <QtEndian>
#include <cmath>

namespace {

// Pads on the left to the field length but does not cut: with length 8 and 2 decimals, 3.5 gives
// four blanks and 3.50. A wider number comes back longer than the field, which encode uses to
// refuse it.
QString numberText(const DbfField& field, double value) {
    return QString::number(value, 'f', field.decimals).rightJustified(field.length, u' ');
}

QString stripRight(const QString& s) {
    int end = int(s.size());
    while (end > 0 && (s.at(end - 1) == u' ' || s.at(end - 1) == QChar(0)))
        --end;
    return s.left(end);
}

} // namespace

namespace dbfvalue {

QVariant blank(const DbfField& field) {
    switch (field.type.unicode()) {
    case 'N':
    case 'F':
    case 'B':
        return 0.0;
    case 'I':
        return qint64(0);
    case 'D':
        return QDate();
    case 'L':
        return false;
    case 'T':
        return QDateTime();
    default:
        return QString();
    }
}

QVariant decode(const DbfField& field, const char* bytes, DbfCodePage codePage) {
    // Takes exactly length bytes, so no terminating zero is needed. The I, B and T cases read 4, 8
    // and 8 bytes from the pointer whatever length says.
    const QByteArray raw(bytes, field.length);
    switch (field.type.unicode()) {
    case 'N':
    case 'F': {
        bool ok = false;
        const double v = raw.trimmed().toDouble(&ok);
        // A blank or unreadable number reads as 0.0, the value blank() gives.
        return ok ? v : 0.0;
    }
    case 'D': {
        const QDate d = QDate::fromString(QString::fromLatin1(raw), QStringLiteral("yyyyMMdd"));
        return d.isValid() ? d : QDate();
    }
    case 'L':
        return raw.size() == 1 && QByteArray("TtYy").contains(raw.at(0));
    case 'I':
        return qint64(qFromLittleEndian<qint32>(bytes));
    case 'B':
        return qFromLittleEndian<double>(bytes);
    case 'T': {
        const qint32 day = qFromLittleEndian<qint32>(bytes);
        const qint32 ms = qFromLittleEndian<qint32>(bytes + 4);
        // Eight zero bytes, which encode stores for an empty date-time, give day 0 and read back
        // as a null value.
        if (day <= 0)
            return QDateTime();
        return QDateTime(QDate::fromJulianDay(day), QTime(0, 0).addMSecs(ms));
    }
    default:
        return stripRight(dbfcodepage::decode(raw, codePage));
    }
}

bool encode(const DbfField& field, const QVariant& value, DbfCodePage codePage, QByteArray& out) {
    out = QByteArray(field.length, ' ');
    // No value, NULL and a blank text all store a blank field.
    const bool empty =
        !value.isValid() || value.isNull() ||
        (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
    switch (field.type.unicode()) {
    case 'N':
    case 'F': {
        if (empty)
            return true;
        bool ok = false;
        const double v = value.toDouble(&ok);
        // A text such as nan converts without error and would otherwise be stored as letters.
        if (!ok || !std::isfinite(v))
            return false;
        const QString text = numberText(field, v);
        // Checked after rounding: 999.96 with length 5 and 1 decimal becomes 1000.0, six
        // characters, and is refused.
        if (text.size() > field.length)
            return false;
        out = text.toLatin1();
        return true;
    }
    case 'D': {
        QDate d;
        if (empty)
            return true;
        if (value.typeId() == QMetaType::QString)
            d = QDate::fromString(value.toString().trimmed(), QStringLiteral("yyyyMMdd"));
        else if (value.canConvert<QDate>())
            d = value.toDate();
        if (d.isValid())
            out = d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        // In Qt 6 a QVariant holding a null QDate is not itself null, so the empty test misses it;
        // it is accepted here and the field stays blank.
        return d.isValid() || (value.typeId() == QMetaType::QDate && d.isNull());
    }
    case 'L':
        if (value.typeId() == QMetaType::QString && !empty) {
            const QChar first = value.toString().trimmed().at(0).toUpper();
            if (!QStringLiteral("TYFN").contains(first))
                return false;
            out = first == u'T' || first == u'Y' ? "T" : "F";
        } else if (!empty) {
            out = value.toBool() ? "T" : "F";
        }
        return true;
    case 'I': {
        bool ok = false;
        const qint64 v = empty ? 0 : value.toLongLong(&ok);
        if (!empty && (!ok || v < INT32_MIN || v > INT32_MAX))
            return false;
        qToLittleEndian<qint32>(qint32(v), out.data());
        return true;
    }
    case 'B': {
        bool ok = false;
        const double v = empty ? 0.0 : value.toDouble(&ok);
        if (!empty && !ok)
            return false;
        qToLittleEndian<double>(v, out.data());
        return true;
    }
    case 'T': {
        out.fill('\0');
        const QDateTime dt = value.toDateTime();
        if (!empty && dt.isValid()) {
            qToLittleEndian<qint32>(qint32(dt.date().toJulianDay()), out.data());
            qToLittleEndian<qint32>(dt.time().msecsSinceStartOfDay(), out.data() + 4);
        }
        return true;
    }
    default: {
        // A text longer than the field is refused, never cut; blanks past the
        // end (a value read from a wider field, padded) are no text.
        const QByteArray text = dbfcodepage::encode(value.toString(), codePage);
        // Lengths are compared in encoded bytes: ABCDE followed by two blanks fits length 5,
        // ABCDEF does not.
        if (text.size() > field.length && !text.mid(field.length).trimmed().isEmpty())
            return false;
        out.replace(0, std::min<qsizetype>(text.size(), field.length), text.left(field.length));
        return true;
    }
    }
}

QString keyPart(const DbfField& field, const char* bytes, DbfCodePage codePage) {
    switch (field.type.unicode()) {
    case 'I': {
        // Offset so that negative numbers sort before positive ones as text.
        const qint64 v = qint64(qFromLittleEndian<qint32>(bytes)) + 0x80000000LL;
        // -1 becomes 2147483647 and 0 becomes 2147483648. Ten digits hold the largest result,
        // 4294967295, and the leading zeros make text order follow number order.
        return QString::number(v).rightJustified(10, u'0');
    }
    case 'B':
    case 'T':
    case 'M':
        return decode(field, bytes, codePage).toString();
    case 'C':
        return dbfcodepage::decode(QByteArray(bytes, field.length), codePage);
    default: // N F D L are stored in a form that already sorts as text
        return QString::fromLatin1(bytes, field.length);
    }
}

QString keyOfValue(const DbfField& field, const QVariant& value) {
    switch (field.type.unicode()) {
    case 'N':
    case 'F':
        // A text is taken as a key already in stored form and passes unpadded; a number gets the
        // same padding as in encode.
        if (value.typeId() != QMetaType::QString)
            return numberText(field, value.toDouble());
        break;
    case 'D':
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().isValid() ? value.toDate().toString(QStringLiteral("yyyyMMdd"))
                                            : QString(8, u' ');
        break;
    case 'L':
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        break;
    case 'I':
        if (value.typeId() != QMetaType::QString)
            return QString::number(value.toLongLong() + 0x80000000LL).rightJustified(10, u'0');
        break;
    default:
        break;
    }
    return value.toString();
}

} // namespace dbfvalue
