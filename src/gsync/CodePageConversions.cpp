/*
 * Text moves between single-byte code pages and UTF-8 by way of little-endian UTF-16, so one
 * decoding step and one encoding step serve every pair of kinds. Kind 2 is UTF-8; the other kinds
 * go through the DBF code page tables. The byte count from decoding is handed on to encoding.
 */
#include "gsync/CodePageConversions.h"

#include <QString>
#include <QtEndian>

#include "platform/dbf/DbfCodePage.h"

namespace {

// Any kind but 1 ends up as Cp1253, so callers must test for kind 2 first.
DbfCodePage singleBytePage(quint16 kind) {
    return kind == 1 ? DbfCodePage::Cp737 : DbfCodePage::Cp1253;
}

} // namespace

QByteArray VELTOCONVERTMULTIBYTESTRINGS(quint16 fromKind, quint16 toKind, const QByteArray& text) {
    QByteArray converted;
    qsizetype length = 0;
    VELTOCONVERTMULTIBYTE2MULTIBYTE(text, fromKind, converted, length, toKind);
    return converted;
}

bool VELTOCONVERTMULTIBYTE2MULTIBYTE(const QByteArray& text, quint16 fromKind, QByteArray& converted,
                                     qsizetype& length, quint16 toKind) {
    // Set before any conversion, so a failure leaves the caller the source bytes and their length.
    converted = text;
    length = text.size();
    if (fromKind == toKind)
        return true;
    QByteArray utf16;
    qsizetype bytes = 0;
    QByteArray out;
    qsizetype outLength = 0;
    if (!VELTOCONVERTMULTIBYTE2UNICODE(text, fromKind, utf16, bytes) ||
        !VELTOCONVERTUNICODE2MULTIBYTE(utf16, bytes, toKind, out, outLength))
        return false;
    converted = out;
    length = outLength;
    return true;
}

bool VELTOCONVERTMULTIBYTE2UNICODE(const QByteArray& text, quint16 kind, QByteArray& utf16, qsizetype& bytes) {
    utf16.clear();
    bytes = 0;
    if (text.isEmpty())
        return true;
    const QString unicode = kind == 2 ? QString::fromUtf8(text) : dbfcodepage::decode(text, singleBytePage(kind));
    // Empty input has already succeeded above, so nothing decoded here means failure.
    if (unicode.isEmpty())
        return false;
    utf16.resize(unicode.size() * 2);
    for (qsizetype i = 0; i < unicode.size(); ++i)
        qToLittleEndian<quint16>(unicode.at(i).unicode(), utf16.data() + 2 * i);
    bytes = utf16.size();
    return true;
}

bool VELTOCONVERTUNICODE2MULTIBYTE(const QByteArray& utf16, qsizetype bytes, quint16 kind, QByteArray& text,
                                   qsizetype& length) {
    text.clear();
    length = 0;
    const qsizetype available = utf16.size() / 2;
    // A positive count is capped at the buffer and an odd byte dropped: 5 bytes give 2 units.
    const qsizetype units = bytes > 0 ? qMin(bytes / 2, available) : available;
    QString unicode;
    unicode.reserve(units);
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t unit = qFromLittleEndian<quint16>(utf16.constData() + 2 * i);
        // Only a zero count makes the text end at its first null unit; with a positive count nulls
        // are converted too.
        if (bytes == 0 && unit == 0)
            break;
        unicode.append(QChar(unit));
    }
    if (unicode.isEmpty())
        return true;
    text = kind == 2 ? unicode.toUtf8() : dbfcodepage::encode(unicode, singleBytePage(kind));
    if (text.isEmpty())
        return false;
    length = text.size();
    return true;
}
