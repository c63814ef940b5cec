// Index keys: a key expression of the program's expression language
// (platform/report) compiled against a table's fields, and the stored form of
// its values in the two index formats.
//
// The key's type and width come from evaluating the expression on a blank
// record, as xBase does: character fields keep their full width (blanks
// included), so UPPER(NAME)+DTOS(BIRTH) is a character key of fixed length.
// Stored forms (compared byte by byte, shorter before longer):
//   character  the text in the table's code page, blank-padded to the key length
//   numeric    NTX: the number as text of the key's width and decimals, zero-filled,
//              negatives as ',' and complemented digits; CDX: the IEEE double,
//              big-endian, sign bit flipped (negatives: every bit flipped)
//   date       NTX: yyyymmdd (blanks when empty); CDX: the Julian day as above
//   logical    "T" or "F"
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/dbf/DbfDirectKey.h"
#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/DbfTypes.h"

namespace report {
class Expression;
}

enum class DbfIndexKind { Ntx, Cdx };
enum class DbfKeyType { Character, Numeric, Date, Logical };

class DbfKeyExpression {
public:
    static constexpr int kMaxNtxKey = 256;
    static constexpr int kMaxCdxKey = 240;

    DbfKeyExpression();
    ~DbfKeyExpression();
    DbfKeyExpression(const DbfKeyExpression&);
    DbfKeyExpression& operator=(const DbfKeyExpression&);

    // Compiles `text` for records laid out as `fields`. A numeric NTX key takes
    // the width and decimals given (from an index header); 0 lets the
    // expression decide (a single numeric field gives its own, others 15.4).
    bool compile(const QString& text, const QList<DbfFieldLayout>& fields, int recordLength,
                 DbfCodePage codePage, DbfIndexKind kind, DbfError* error,
                 int numericWidth = 0, int numericDecimals = 0);

    bool isValid() const { return m_expression != nullptr; }
    const QString& text() const { return m_text; }
    DbfKeyType type() const { return m_type; }
    DbfIndexKind kind() const { return m_kind; }
    DbfCodePage codePage() const { return m_codePage; }
    int length() const { return m_length; }
    int decimals() const { return m_decimals; }
    // The byte blank keys are padded with in CDX leaves: ' ' for character keys, 0 otherwise.
    char trailByte() const { return m_type == DbfKeyType::Character ? ' ' : '\0'; }

    // The stored key of a record (its bytes, deletion mark first). A record on
    // which the expression fails gets the blank key.
    QByteArray keyOf(const QByteArray& record) const;
    // The key a value looks for: a character key as the text itself (a prefix),
    // the other types complete.
    QByteArray seekKey(const QVariant& value) const;
    // The key as text (character keys as they are, numbers plainly, dates yyyymmdd).
    QString keyText(const QByteArray& key) const;

private:
    QVariant evaluate(const QByteArray& record, bool* ok) const;
    QByteArray encode(const QVariant& value) const;
    QByteArray numberKey(double value) const;

    QString m_text;
    std::shared_ptr<const report::Expression> m_expression;
    QList<DbfFieldLayout> m_fields;
    int m_recordLength = 0;
    DbfCodePage m_codePage = DbfCodePage::Cp1253;
    DbfIndexKind m_kind = DbfIndexKind::Cdx;
    DbfKeyType m_type = DbfKeyType::Character;
    int m_length = 0;
    int m_decimals = 0;
    QByteArray m_blankKey;
    // The same keys without the expression language, where its shape allows.
    DbfDirectKey m_direct;
};
