// A character key made straight from a record's bytes, for the key
// expressions indexes mostly have: parts joined by '+', each a character
// field, UPPER of one, STR of a numeric field (width and decimals given as
// numbers) or DTOS of a date field. The expression language gives the same
// key; it is left for every other expression, and for a record whose text
// UPPER cannot turn byte for byte (a letter whose capital is two letters).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/DbfTypes.h"

// The field a key names, found as the expression language finds it: the name
// without its alias, case ignored, and the first field of that name (a table
// may hold two); null when there is none.
const DbfFieldLayout* dbfKeyField(const QList<DbfFieldLayout>& fields, const QString& name);

class DbfDirectKey {
public:
    // False when `text` is not of that shape or names an unknown field.
    bool compile(const QString& text, const QList<DbfFieldLayout>& fields, DbfCodePage codePage);
    bool isValid() const { return !m_parts.isEmpty(); }
    // The key of `record` cut or blank-padded to `length`; false (nothing
    // written) when the record needs the expression language.
    bool keyOf(const QByteArray& record, int length, QByteArray* key) const;

private:
    enum class Kind { Text, Upper, Str, Dtos };
    struct Part {
        Kind kind = Kind::Text;
        DbfFieldLayout layout;
        int width = 10;
        int decimals = 0;
    };
    QList<Part> m_parts;
    DbfCodePage m_codePage = DbfCodePage::Cp1253;
    // Each byte as the code page gives it back (an unknown one as '?'), and
    // its capital; -1 where the capital is not one byte.
    std::array<char, 256> m_same{};
    std::array<short, 256> m_upper{};
};
