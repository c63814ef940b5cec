/*
 * Turns a key expression into a list of parts once, then builds keys from raw record bytes without
 * evaluating the expression again. compile() checks each piece against the table's fields and
 * fills two 256-entry byte tables; keyOf() walks the parts and writes them left to right into a
 * buffer of fixed length. compile() must succeed first, with the layouts of the table whose
 * records are passed later. A false from either call means that no direct key is available.
 */
#include "platform/dbf/DbfDirectKey.h"

#include <QDate>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/dbf/DbfCodePage.h"
#include "platform/dbf/DbfValue.h"

namespace {

bool isNumericField(QChar type)
{
    return type == u'N' || type == u'F' || type == u'I' || type == u'B';
}

} // namespace

const DbfFieldLayout* dbfKeyField(const QList<DbfFieldLayout>& fields, const QString& name)
{
    // Only the text after the last dot counts, so "a.b.name" looks for NAME. The comparison is
    // exact, which relies on layout names being in capitals.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString wanted = (dot >= 0 ? name.mid(dot + 1) : name).trimmed().toUpper();
    for (const DbfFieldLayout& layout : fields)
        if (layout.field.name == wanted)
            return &layout;
    return nullptr;
}

bool DbfDirectKey::compile(const QString& text, const QList<DbfFieldLayout>& fields, DbfCodePage codePage)
{
    // The old parts go first and the new ones are stored only at the end, so after a failed
    // compile isValid() is false.
    m_parts.clear();
    m_codePage = codePage;
    // Groups 1 and 2 hold UPPER or DTOS and its field, 3 to 5 the field, width and decimals of
    // STR, and 6 a bare field. The anchors make the whole piece match, so nested calls and
    // literals are refused.
    static const QRegularExpression partShape(
        QStringLiteral("^\\s*(?:(UPPER|DTOS)\\s*\\(\\s*([A-Za-z_][A-Za-z0-9_.]*)\\s*\\)"
                       "|STR\\s*\\(\\s*([A-Za-z_][A-Za-z0-9_.]*)\\s*(?:,\\s*(\\d{1,4})\\s*(?:,\\s*(\\d{1,2})\\s*)?)?\\)"
                       "|([A-Za-z_][A-Za-z0-9_.]*))\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Part> parts;
    // Empty text still yields one empty piece, which fails the match, so success means at least
    // one part.
    for (const QString& piece : text.split(u'+')) {
        const QRegularExpressionMatch match = partShape.match(piece);
        if (!match.hasMatch())
            return false;
        Part part;
        QString name;
        if (!match.captured(1).isEmpty()) {
            part.kind = match.captured(1).compare(QLatin1String("UPPER"), Qt::CaseInsensitive) == 0 ? Kind::Upper
                                                                                                     : Kind::Dtos;
            name = match.captured(2);
        } else if (!match.captured(3).isEmpty()) {
            part.kind = Kind::Str;
            name = match.captured(3);
            // A group that took no part leaves the default: STR(QTY) has width 10 and no decimals,
            // STR(QTY,6) has width 6.
            if (match.hasCaptured(4))
                part.width = match.captured(4).toInt();
            if (match.hasCaptured(5))
                part.decimals = match.captured(5).toInt();
        } else {
            part.kind = Kind::Text;
            name = match.captured(6);
        }
        // Words of the language itself are never fields here.
        const QString word = name.trimmed().toUpper();
        if (word == QLatin1String("AND") || word == QLatin1String("OR") ||
            word == QLatin1String("NOT"))
            return false;
        const DbfFieldLayout* found = dbfKeyField(fields, name);
        if (!found)
            return false;
        const QChar type = found->field.type;
        const bool fits = part.kind == Kind::Str    ? isNumericField(type)
                          : part.kind == Kind::Dtos ? type == u'D'
                                                    : type == u'C';
        if (!fits || part.width > 1024 || part.decimals > 15)
            return false;
        part.layout = *found;
        parts << part;
    }
    // Decoding and encoding each byte once here leaves keyOf() with a single table lookup per
    // character.
    for (int b = 0; b < 256; ++b) {
        const QString character = dbfcodepage::decode(QByteArray(1, char(b)), codePage);
        m_same[size_t(b)] = dbfcodepage::encode(character, codePage).at(0);
        const QByteArray capital = dbfcodepage::encode(character.toUpper(), codePage);
        m_upper[size_t(b)] = capital.size() == 1 ? short(static_cast<unsigned char>(capital.at(0))) : short(-1);
    }
    m_parts = parts;
    return true;
}

namespace {

// The value of a number field whose text is a plain integer (blanks around an
// optional '-' and at most 15 digits), as reading the text as a number gives it.
bool plainInteger(const char* bytes, int size, long long* value)
{
    // "  -42 " gives -42. Blanks alone, "3.5" and "- 5" return false, and then *value is left
    // untouched.
    int i = 0;
    while (i < size && bytes[i] == ' ')
        ++i;
    const bool negative = i < size && bytes[i] == '-';
    if (negative)
        ++i;
    const int first = i;
    long long v = 0;
    // A sixteenth digit ends the reading before it is added: fifteen fit a
    // double exactly and never overflow.
    while (i < size && bytes[i] >= '0' && bytes[i] <= '9') {
        if (i - first == 15)
            return false;
        v = v * 10 + (bytes[i++] - '0');
    }
    const int digits = i - first;
    while (i < size && bytes[i] == ' ')
        ++i;
    if (i != size || digits == 0)
        return false;
    *value = negative ? -v : v;
    return true;
}

} // namespace

bool DbfDirectKey::keyOf(const QByteArray& record, int length, QByteArray* key) const
{
    // The buffer starts as blanks, so padding is done by moving `at` forward. `at` never passes
    // `length`, which keeps the copy size in put() from going negative.
    QByteArray made(length, ' ');
    char* out = made.data();
    int at = 0;
    const auto put = [&](const char* bytes, qsizetype size) {
        const qsizetype room = qMin<qsizetype>(size, length - at);
        std::memcpy(out + at, bytes, size_t(room));
        at += int(room);
    };
    const char* data = record.constData();
    for (const Part& part : m_parts) {
        // Once the key is full, later parts are not looked at, so they cannot make the call fail.
        if (at >= length)
            break;
        const char* bytes = data + part.layout.offset;
        const int size = part.layout.field.length;
        if (part.layout.offset + size > record.size())
            return false;
        switch (part.kind) {
        case Kind::Text:
            for (int i = 0; i < size && at < length; ++i)
                out[at++] = m_same[static_cast<unsigned char>(bytes[i])];
            break;
        case Kind::Upper:
            // The loop ends at the cut, so a letter without a one-byte capital matters only if it
            // falls inside the key.
            for (int i = 0; i < size && at < length; ++i) {
                const short capital = m_upper[static_cast<unsigned char>(bytes[i])];
                if (capital < 0)
                    return false;
                out[at++] = char(capital);
            }
            break;
        case Kind::Str: {
            long long whole = 0;
            const bool plain = part.layout.field.type != u'I' && part.layout.field.type != u'B' &&
                               plainInteger(bytes, size, &whole) && whole != 0;
            const double value =
                plain ? double(whole) : dbfvalue::decode(part.layout.field, bytes, m_codePage).toDouble();
            char buffer[24];
            QByteArray formatted;
            const char* digits = buffer;
            qsizetype count = 0;
            // The limit of 1e15 keeps the cast in range and the text within 16 characters, sign
            // included, so the buffer is large enough. Other values take the fixed-point form: 2.5
            // with two decimals becomes "2.50".
            if (part.decimals == 0 && value != 0 && std::fabs(value) < 1e15 && value == std::trunc(value)) {
                count = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value)).ptr - buffer;
            } else {
                formatted = QString::number(value, 'f', part.decimals).toLatin1();
                digits = formatted.constData();
                count = formatted.size();
            }
            // With width 10, the value 42 has two digits, so `at` moves eight places and the
            // number ends at the right edge of its part.
            at = qMin(length, at + int(qMax<qsizetype>(0, part.width - count))); // blanks before
            put(digits, count);
            break;
        }
        case Kind::Dtos: {
            const QDate date = dbfvalue::decode(part.layout.field, bytes, m_codePage).toDate();
            if (date.isValid()) {
                const QByteArray text = date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
                put(text.constData(), text.size());
            } else {
                // An invalid or empty date takes the same eight places as a real one such as
                // "20240305", so the parts after it keep their position.
                at = qMin(length, at + 8);
            }
            break;
        }
        }
    }
    *key = made;
    return true;
}
