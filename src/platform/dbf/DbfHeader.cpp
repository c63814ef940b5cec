/*
 * Translates between the bytes at the start of a DBF table and a DbfHeader. For an existing file,
 * parse() checks the fixed part, then walks the field descriptors and gives each field its offset
 * in the record, and last compares the file size with the record count. For a new table the order
 * is validate(), forNew(), toBytes(), since the later two take the field list as already checked.
 * Both directions count offsets from 1, because byte 0 of a record is the deletion mark.
 */
#include "platform/dbf/DbfHeader.h"
#include "platform/system/PracticeTime.h"

#include <QtEndian>

namespace {

constexpr int kFileHeader = 32;
constexpr int kFieldDescriptor = 32;

bool isKnownVersion(quint8 v) {
    switch (v) {
    case 0x03: // dBASE III / FoxBASE+ / FoxPro without memo
    case 0x83: // dBASE III with .dbt
    case 0x8B: // dBASE IV with memo
    case 0xF5: // FoxPro 2.x with .fpt
    case 0x30: // Visual FoxPro
    case 0x31: // Visual FoxPro with auto-increment
        return true;
    default:
        return false;
    }
}

// Decimals must leave room for the point and one digit before it: an N field of length 8 takes up
// to 6 decimals, and one of length 1 takes none. The default limit for C is the one for new
// tables; parse() passes a wider one.
bool lengthFits(QChar type, int length, int decimals, DbfFormat format, int maxCharacter = 254) {
    switch (type.unicode()) {
    case 'C':
        return length >= 1 && length <= maxCharacter && decimals == 0;
    case 'N':
    case 'F':
        return length >= 1 && length <= 20 && decimals >= 0 &&
               (decimals == 0 || decimals <= length - 2);
    case 'D':
        return length == 8;
    case 'L':
        return length == 1;
    case 'M':
        return length == 10 || (format == DbfFormat::FoxPro && length == 4);
    case 'I':
        return format == DbfFormat::FoxPro && length == 4;
    case 'B':
    case 'T':
        return format == DbfFormat::FoxPro && length == 8;
    default:
        return false;
    }
}

// Ten characters is the limit because the name area of a descriptor has 11 bytes and the last
// stays zero. isLetter() alone would accept a Greek first letter; the loop then refuses it as
// non-ASCII.
bool validName(const QString& name) {
    if (name.isEmpty() || name.size() > 10 || !name.at(0).isLetter())
        return false;
    for (QChar c : name)
        if (c.unicode() > 0x7F || !(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

} // namespace

DbfError dbfError(DbfStatus status, const QString& greek, const QString& english) {
    return DbfError{status, greek, english};
}

DbfFormat DbfHeader::format() const {
    return version == 0xF5 || version == 0x30 || version == 0x31 ? DbfFormat::FoxPro
                                                                 : DbfFormat::DBase3;
}

bool DbfHeader::hasMemo() const {
    for (const auto& f : fields)
        if (f.field.type == u'M')
            return true;
    return false;
}

bool DbfHeader::parse(const QByteArray& bytes, qint64 fileSize, DbfHeader& header,
                      DbfError& error) {
    const auto corrupt = [&](const QString& greek, const QString& english) {
        error = dbfError(DbfStatus::Corrupt, greek, english);
        return false;
    };
    // The fixed fields below are read by index up to byte 29, so both the buffer and the file must
    // hold these 32 bytes.
    if (bytes.size() < kFileHeader || fileSize < kFileHeader)
        return corrupt(QStringLiteral("Το αρχείο είναι πολύ μικρό για πίνακα DBF"),
                       QStringLiteral("The file is too short to be a DBF table"));
    const auto* raw = reinterpret_cast<const uchar*>(bytes.constData());
    header.version = raw[0];
    if (!isKnownVersion(header.version))
        return corrupt(QStringLiteral("Άγνωστη μορφή πίνακα DBF"),
                       QStringLiteral("Unknown DBF table format"));
    // The year byte counts from 1900, so 124 is 2024. An impossible month or day is not treated as
    // damage: it gives an invalid QDate, which stampBytes() later replaces.
    header.lastUpdate = QDate(1900 + raw[1], raw[2], raw[3]);
    header.recordCount = qFromLittleEndian<quint32>(raw + 4);
    header.headerLength = qFromLittleEndian<quint16>(raw + 8);
    header.recordLength = qFromLittleEndian<quint16>(raw + 10);
    header.languageDriver = raw[29];
    header.fields.clear();

    // The smallest header is 32 + 32 + 1 = 65 bytes: the fixed part, one descriptor and the
    // terminator. Checking against bytes.size() as well keeps the descriptor loop inside the
    // buffer, since that loop is bounded by headerLength only.
    if (header.headerLength < kFileHeader + kFieldDescriptor + 1 ||
        header.headerLength > fileSize || header.headerLength > bytes.size())
        return corrupt(QStringLiteral("Λάθος μήκος επικεφαλίδας στον πίνακα DBF"),
                       QStringLiteral("Bad header length in the DBF table"));

    const DbfFormat fmt = header.format();
    int offset = 1;
    // The list ends at the 0x0D mark, or where no whole descriptor fits any more. Header bytes
    // after the mark are not looked at.
    for (int at = kFileHeader; at + kFieldDescriptor <= header.headerLength;
         at += kFieldDescriptor) {
        if (raw[at] == 0x0D)
            break;
        const auto* d = raw + at;
        int nameLength = 0;
        // A name may fill all 11 bytes with no zero after it, so the scan needs its own limit.
        while (nameLength < 11 && d[nameLength] != 0)
            ++nameLength;
        DbfField field;
        field.name =
            QString::fromLatin1(reinterpret_cast<const char*>(d), nameLength).trimmed().toUpper();
        field.type = QChar(char16_t(d[11])).toUpper();
        field.length = d[16];
        field.decimals = d[17];
        if (field.type == u'C') { // Clipper keeps long character lengths in the decimals byte
            // The decimals byte is the high half: bytes 44 and 1 give 44 + 256 = 300 characters.
            // Decimals are then cleared, because lengthFits() accepts a C field only with none.
            field.length = d[16] | (d[17] << 8);
            field.decimals = 0;
        }
        if (field.name.isEmpty() ||
            !lengthFits(field.type, field.length, field.decimals, fmt, 65535))
            return corrupt(QStringLiteral("Λάθος περιγραφή πεδίου στον πίνακα DBF"),
                           QStringLiteral("Bad field description in the DBF table"));
        header.fields.append({field, offset});
        offset += field.length;
    }
    if (header.fields.isEmpty())
        return corrupt(QStringLiteral("Ο πίνακας DBF δεν έχει πεδία"),
                       QStringLiteral("The DBF table has no fields"));
    // Visual FoxPro may add hidden bytes (null flags); a record shorter than its fields is damage.
    if (header.recordLength < offset)
        return corrupt(QStringLiteral("Λάθος μήκος εγγραφής στον πίνακα DBF"),
                       QStringLiteral("Bad record length in the DBF table"));
    // Computed in 64 bits, as a 32-bit count times a 16-bit length can exceed an int. A 97-byte
    // header with 10 records of 20 bytes needs 297 bytes; a longer file is accepted.
    const qint64 needed =
        qint64(header.headerLength) + header.recordCount * qint64(header.recordLength);
    if (needed > fileSize)
        return corrupt(QStringLiteral("Ο πίνακας DBF είναι κομμένος: λείπουν εγγραφές"),
                       QStringLiteral("The DBF table is truncated: records are missing"));
    return true;
}

bool DbfHeader::validate(const DbfStructure& fields, DbfFormat format, DbfError& error) {
    const auto refuse = [&](const QString& greek, const QString& english) {
        error = dbfError(DbfStatus::BadStructure, greek, english);
        return false;
    };
    if (fields.isEmpty() || fields.size() > 255)
        return refuse(QStringLiteral("Λάθος αριθμός πεδίων"),
                      QStringLiteral("Wrong number of fields"));
    int recordLength = 1;
    // Names are compared trimmed and in upper case, the form forNew() stores, so "Code" and "
    // CODE" count as duplicates.
    QStringList seen;
    for (const DbfField& f : fields) {
        const QString name = f.name.trimmed().toUpper();
        if (!validName(name) || seen.contains(name))
            return refuse(QStringLiteral("Λάθος όνομα πεδίου: ") + f.name,
                          QStringLiteral("Bad field name: ") + f.name);
        if (!lengthFits(f.type.toUpper(), f.length, f.decimals, format))
            return refuse(QStringLiteral("Λάθος τύπος ή μήκος πεδίου: ") + f.name,
                          QStringLiteral("Bad field type or length: ") + f.name);
        seen << name;
        recordLength += f.length;
    }
    if (recordLength > 65535)
        return refuse(QStringLiteral("Πολύ μεγάλη εγγραφή"), QStringLiteral("Record too long"));
    return true;
}

// Does no checks of its own, so the fields must have passed validate(). After the loop the running
// offset equals the record length, deletion mark included.
DbfHeader DbfHeader::forNew(const DbfStructure& fields, DbfFormat format, DbfCodePage codePage) {
    DbfHeader h;
    bool memo = false;
    int offset = 1;
    for (DbfField f : fields) {
        f.name = f.name.trimmed().toUpper();
        f.type = f.type.toUpper();
        memo = memo || f.type == u'M';
        h.fields.append({f, offset});
        offset += f.length;
    }
    bool binary = false;
    for (const auto& layout : h.fields)
        binary = binary || QStringLiteral("IBT").contains(layout.field.type);
    // Integer, double and date-time columns exist only in Visual FoxPro tables,
    // whose header carries a 263-byte back-link area after the field list.
    h.version = binary ? 0x30 : !memo ? 0x03 : format == DbfFormat::FoxPro ? 0xF5 : 0x83;
    h.lastUpdate = practiceNow().date();
    // Three character fields give 32 + 96 + 1 = 129 bytes; with a binary column among them it is
    // 129 + 263 = 392.
    h.headerLength = kFileHeader + kFieldDescriptor * int(fields.size()) + 1 + (binary ? 263 : 0);
    h.recordLength = offset;
    h.languageDriver = dbfcodepage::languageDriver(codePage);
    return h;
}

QByteArray DbfHeader::stampBytes() const {
    QByteArray s(7, '\0');
    // An invalid date, as parse() may leave, would write a zero month and day, so the current date
    // takes its place.
    const QDate d = lastUpdate.isValid() ? lastUpdate : practiceNow().date();
    s[0] = char(qBound(0, d.year() - 1900, 255));
    s[1] = char(d.month());
    s[2] = char(d.day());
    qToLittleEndian<quint32>(quint32(recordCount), s.data() + 3);
    return s;
}

// Starts from zeros, so every byte not set here is zero. headerLength must already cover all
// descriptors and the terminator, as forNew() computes it. Each replace() swaps equal lengths and
// so does not shift what follows.
QByteArray DbfHeader::toBytes() const {
    QByteArray b(headerLength, '\0');
    b[0] = char(version);
    b.replace(1, 7, stampBytes());
    qToLittleEndian<quint16>(quint16(headerLength), b.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), b.data() + 10);
    b[29] = char(languageDriver);
    int at = kFileHeader;
    for (const auto& layout : fields) {
        const QByteArray name = layout.field.name.toLatin1().left(10);
        b.replace(at, name.size(), name);
        b[at + 11] = char(layout.field.type.toLatin1());
        qToLittleEndian<quint32>(quint32(layout.offset), b.data() + at + 12); // FoxPro displacement
        // Only one byte is written for the length, which is enough for the limits validate()
        // applies.
        b[at + 16] = char(layout.field.length);
        b[at + 17] = char(layout.field.decimals);
        at += kFieldDescriptor;
    }
    // The mark that stops the descriptor loop in parse().
    b[at] = 0x0D;
    return b;
}
