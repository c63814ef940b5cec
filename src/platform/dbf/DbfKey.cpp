/*
 * Turns records and sought values into byte strings whose plain byte order is the order of the
 * index, and turns stored keys back into text. A successful compile has to come first: it parses
 * the expression and runs it on a blank record to settle the type, width and blank key that the
 * other methods rely on. Record keys take the direct route where one exists, and otherwise are
 * evaluated and then encoded. Sought values skip the expression and go straight to the stored
 * form.
 */
#include "platform/dbf/DbfKey.h"

#include <QDate>
#include <QDateTime>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "platform/dbf/DbfValue.h"
#include "platform/report/ReportExpression.h"

namespace {

// A field's value as a key expression sees it: character fields with their
// trailing blanks, numbers as doubles, memos as the empty text.
QVariant keyFieldValue(const DbfFieldLayout& layout, const char* bytes, DbfCodePage codePage) {
    // Character fields are taken at full width because the key length is measured once, on a blank
    // record. A memo adds no characters, so it cannot alter that width, and integers become
    // doubles so that they calculate like other numbers.
    switch (layout.field.type.unicode()) {
    case 'C':
        return dbfcodepage::decode(QByteArray(bytes, layout.field.length), codePage);
    case 'M':
        return QString();
    case 'I':
        return double(dbfvalue::decode(layout.field, bytes, codePage).toLongLong());
    default:
        return dbfvalue::decode(layout.field, bytes, codePage);
    }
}

// Plain IEEE bits put negatives after positives and in reverse order. Flipping the sign bit of
// positives and all bits of negatives cures both: -2 gives 3FFFFFFFFFFFFFFF, -1 gives
// 400FFFFFFFFFFFFF and 1 gives BFF0000000000000.
QByteArray doubleKey(double value) {
    // The comparison holds for -0 too. Its own bits would give 7FFFFFFFFFFFFFFF, while 0 gives
    // 8000000000000000, so two equal numbers would have different keys.
    if (value == 0.0)
        value = 0.0; // -0 sorts with 0
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bits = (bits & 0x8000000000000000ULL) ? ~bits : bits ^ 0x8000000000000000ULL;
    QByteArray key(8, '\0');
    qToBigEndian<quint64>(bits, key.data());
    return key;
}

double doubleOfKey(const QByteArray& key) {
    if (key.size() != 8)
        return 0.0;
    quint64 bits = qFromBigEndian<quint64>(key.constData());
    // The test is the reverse of the one in doubleKey: in a stored key a set top bit marks a
    // number that was not negative.
    bits = (bits & 0x8000000000000000ULL) ? bits ^ 0x8000000000000000ULL : ~bits;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Bool is left out on purpose of the numeric types, since logical values have a key type of their
// own.
bool keyIsNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

DbfKeyExpression::DbfKeyExpression() = default;
DbfKeyExpression::~DbfKeyExpression() = default;
// Copies share the parsed expression, which is const, and hold their own text, fields and widths.
DbfKeyExpression::DbfKeyExpression(const DbfKeyExpression&) = default;
DbfKeyExpression& DbfKeyExpression::operator=(const DbfKeyExpression&) = default;

bool DbfKeyExpression::compile(const QString& text, const QList<DbfFieldLayout>& fields,
                               int recordLength, DbfCodePage codePage, DbfIndexKind kind,
                               DbfError* error, int numericWidth, int numericDecimals) {
    m_expression.reset();
    m_direct = DbfDirectKey();
    m_text = text.trimmed();
    m_fields = fields;
    m_recordLength = recordLength;
    m_codePage = codePage;
    m_kind = kind;
    // Dropping the expression makes isValid() false after a refusal, whatever other members were
    // already set. `error` may be null.
    const auto refuse = [&](const QString& greek, const QString& english) {
        m_expression.reset();
        if (error)
            *error = dbfError(DbfStatus::BadIndex,
                              QStringLiteral("Λάθος έκφραση κλειδιού «") + m_text +
                                  QStringLiteral("»: ") + greek,
                              QStringLiteral("Bad key expression \"") + m_text +
                                  QStringLiteral("\": ") + english);
        return false;
    };
    if (m_text.isEmpty())
        return refuse(QStringLiteral("είναι κενή"), QStringLiteral("it is empty"));
    // Only the functions of text, dates and numbers: a key is evaluated while
    // its table opens, and a function that opens tables would open it again.
    auto expression = std::make_shared<report::Expression>(m_text, report::FunctionScope::Key);
    if (!expression->isValid())
        return refuse(expression->errorTexts().value(0), expression->error());
    // Must be set before the trial run below, because evaluate gives up without an expression.
    m_expression = expression;

    // Type and width from a blank record.
    QByteArray blank(recordLength, ' ');
    // Each field gets the encoder's own form of an empty value, which need not be blanks. A field
    // that would reach past the record is left out, as replace would lengthen the array.
    for (const DbfFieldLayout& layout : fields) {
        QByteArray bytes;
        dbfvalue::encode(layout.field, QVariant(), codePage, bytes);
        if (layout.offset + bytes.size() <= blank.size())
            blank.replace(layout.offset, bytes.size(), bytes);
    }
    bool ok = false;
    const QVariant value = evaluate(blank, &ok);
    if (!ok)
        return refuse(QStringLiteral("δεν υπολογίζεται"), QStringLiteral("it cannot be evaluated"));
    const int maxKey = kind == DbfIndexKind::Ntx ? kMaxNtxKey : kMaxCdxKey;
    m_decimals = 0;
    if (value.typeId() == QMetaType::QString) {
        m_type = DbfKeyType::Character;
        // The width counts bytes in the table's code page, not characters of the QString.
        m_length = int(dbfcodepage::encode(value.toString(), codePage).size());
        if (m_length < 1 || m_length > maxKey)
            return refuse(QStringLiteral("μήκος κλειδιού ") + QString::number(m_length),
                          QStringLiteral("key length ") + QString::number(m_length));
    } else if (keyIsNumber(value)) {
        m_type = DbfKeyType::Numeric;
        if (kind == DbfIndexKind::Cdx) {
            m_length = 8;
        } else if (numericWidth > 0) {
            // A width from an index header wins over the expression's own, so that new keys line
            // up with those already stored.
            m_length = numericWidth;
            m_decimals = numericDecimals;
        } else {
            m_length = 15;
            m_decimals = 4;
            const DbfFieldLayout* single =
                m_text.contains(u'(') ? nullptr : dbfKeyField(fields, m_text);
            if (single) {
                m_length = single->field.type == u'I' ? 11 : single->field.length;
                m_decimals = single->field.type == u'I' ? 0 : single->field.decimals;
            }
        }
        // The width and decimals may come from the caller, so they are checked here. The limit of
        // 32 is tighter than the general key limit; CDX keys pass with 8 and 0.
        if (m_length < 1 || m_length > 32 || m_decimals < 0 || m_decimals >= m_length)
            return refuse(QStringLiteral("μήκος κλειδιού ") + QString::number(m_length),
                          QStringLiteral("key length ") + QString::number(m_length));
    } else if (value.typeId() == QMetaType::QDate) {
        m_type = DbfKeyType::Date;
        // Eight bytes suit both formats: yyyymmdd as text, or one double.
        m_length = 8;
    } else if (value.typeId() == QMetaType::Bool) {
        m_type = DbfKeyType::Logical;
        m_length = 1;
    } else {
        return refuse(QStringLiteral("τύπος που δεν ταξινομείται"),
                      QStringLiteral("a value that cannot be ordered"));
    }
    m_blankKey.clear();
    // encode depends on the type, length and decimals, so this has to follow all the branches
    // above.
    m_blankKey = encode(value);
    m_direct = DbfDirectKey();
    if (m_type == DbfKeyType::Character)
        m_direct.compile(m_text, fields, codePage);
    return true;
}

QVariant DbfKeyExpression::evaluate(const QByteArray& record, bool* ok) const {
    *ok = false;
    // The lookup below reads fields by offset without a bounds check, so a record that is too
    // short must stop here.
    if (!m_expression || record.size() < m_recordLength)
        return {};
    const char* data = record.constData();
    const report::Expression::Lookup lookup = [&](const QString& name, bool* found) -> QVariant {
        const DbfFieldLayout* layout = dbfKeyField(m_fields, name);
        *found = layout != nullptr;
        return layout ? keyFieldValue(*layout, data + layout->offset, m_codePage) : QVariant();
    };
    QString error;
    // A QVariant holding an empty QDate still counts as valid, so an empty date is a value and not
    // a failure.
    const QVariant value = m_expression->evaluate(lookup, &error);
    *ok = value.isValid() && error.isEmpty();
    return value;
}

QByteArray DbfKeyExpression::numberKey(double value) const {
    if (m_kind == DbfIndexKind::Cdx)
        return doubleKey(value);
    // Infinity and NaN have no digits to store, so they share the key of 0.
    if (!std::isfinite(value))
        value = 0;
    // The digits come from the absolute value, and a negative number needs one more place for its
    // mark. At width 4 without decimals, 12345 becomes "::::" and -1234 becomes "++++".
    QString text = QString::number(std::fabs(value), 'f', m_decimals);
    // Too wide for the key: past every key of its sign (':' follows the digits,
    // '+' precedes the ',' of negatives).
    if (text.size() > m_length - (value < 0 ? 1 : 0))
        return QByteArray(m_length, value < 0 ? '+' : ':');
    text = text.rightJustified(m_length, u'0');
    QByteArray key = text.toLatin1();
    // A negative that rounds to zero keeps the key of 0: with two decimals, -0.001 is stored like
    // 0. For the rest, complementing makes larger amounts sort earlier: at width 8 with two
    // decimals, -12.5 goes from "00012.50" to ",9987.49", before -3 as ",9996.99".
    if (value < 0 && QString::number(value, 'f', m_decimals).toDouble() != 0.0) {
        for (char& c : key)
            if (c >= '0' && c <= '9')
                c = char('0' + '9' - c);
        // No digit is lost here, because the width test left room for at least one filling zero in
        // front.
        key[0] = ',';
    }
    return key;
}

QByteArray DbfKeyExpression::encode(const QVariant& value) const {
    switch (m_type) {
    case DbfKeyType::Character: {
        // Cutting first and padding after gives exactly m_length bytes for any text.
        QByteArray key = dbfcodepage::encode(value.toString(), m_codePage).left(m_length);
        if (key.size() < m_length)
            key.append(QByteArray(m_length - key.size(), ' '));
        return key;
    }
    case DbfKeyType::Numeric:
        return numberKey(value.toDouble());
    case DbfKeyType::Date: {
        const QDate date = value.toDate();
        // An empty date becomes 0 here and blanks in NTX; both sort before real dates, as Julian
        // days are positive and a blank precedes the digits.
        if (m_kind == DbfIndexKind::Cdx)
            return doubleKey(date.isValid() ? double(date.toJulianDay()) : 0.0);
        return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")).toLatin1()
                              : QByteArray(8, ' ');
    }
    case DbfKeyType::Logical:
        return value.toBool() ? QByteArray("T") : QByteArray("F");
    }
    return {};
}

QByteArray DbfKeyExpression::keyOf(const QByteArray& record) const {
    // The direct key may decline a record even when it is valid; the expression then decides.
    if (m_direct.isValid() && record.size() >= m_recordLength) {
        QByteArray key;
        if (m_direct.keyOf(record, m_length, &key))
            return key;
    }
    bool ok = false;
    const QVariant value = evaluate(record, &ok);
    if (!ok)
        return m_blankKey;
    // An expression can yield another type on a real record than it did on the blank one. Encoding
    // would convert it silently, so such a record gets the blank key instead.
    const bool typeFits = m_type == DbfKeyType::Character ? value.typeId() == QMetaType::QString
                          : m_type == DbfKeyType::Numeric ? keyIsNumber(value)
                          : m_type == DbfKeyType::Date    ? value.typeId() == QMetaType::QDate
                                                          : value.typeId() == QMetaType::Bool;
    return typeFits ? encode(value) : m_blankKey;
}

QByteArray DbfKeyExpression::seekKey(const QVariant& value) const {
    switch (m_type) {
    case DbfKeyType::Character: {
        QString text;
        // Dates are written as yyyymmdd so that they can match character keys built from dates in
        // that form.
        if (value.typeId() == QMetaType::QDate)
            text = value.toDate().isValid() ? value.toDate().toString(QStringLiteral("yyyyMMdd"))
                                            : QString(8, u' ');
        else if (value.typeId() == QMetaType::Bool)
            text = value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        else if (keyIsNumber(value))
            text = QString::number(value.toDouble());
        else
            text = value.toString();
        // Cut to the key length but not padded, unlike encode: "PAP" stays three bytes and can
        // match longer names, where padding would ask for that exact name.
        return dbfcodepage::encode(text, m_codePage).left(m_length);
    }
    case DbfKeyType::Numeric:
        // Text that is not a number converts to 0 and so looks for the key of 0.
        return numberKey(value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble()
                                                              : value.toDouble());
    case DbfKeyType::Date:
        // Text that does not parse as yyyymmdd gives an invalid date, which encode turns into the
        // key of an empty date.
        if (value.typeId() == QMetaType::QString)
            return encode(QDate::fromString(value.toString().trimmed(), QStringLiteral("yyyyMMdd")));
        return encode(value.toDate());
    case DbfKeyType::Logical:
        // Text counts as true when it starts with T in either case; any other text, even an empty
        // one, is false.
        if (value.typeId() == QMetaType::QString)
            return encode(value.toString().trimmed().toUpper().startsWith(u'T'));
        return encode(value.toBool());
    }
    return {};
}

QString DbfKeyExpression::keyText(const QByteArray& key) const {
    switch (m_type) {
    case DbfKeyType::Character:
    case DbfKeyType::Logical:
        return dbfcodepage::decode(key, m_codePage);
    case DbfKeyType::Numeric: {
        if (m_kind == DbfIndexKind::Cdx)
            return QString::number(doubleOfKey(key));
        QByteArray text = key;
        const bool negative = text.startsWith(',');
        if (negative) {
            // Undoes numberKey: ",9987.49" becomes "09987.49", then "90012.50" when complemented.
            // The first place has turned into 9, so it is set to 0 again, leaving "00012.50" and
            // the result -12.5.
            text[0] = '0';
            for (char& c : text)
                if (c >= '0' && c <= '9')
                    c = char('0' + '9' - c);
            text[0] = '0';
        }
        const double value = text.toDouble();
        return QString::number(negative ? -value : value);
    }
    case DbfKeyType::Date:
        if (m_kind == DbfIndexKind::Cdx) {
            // Day 0 is the stored form of an empty date, so it reads back as eight blanks, the
            // same text an empty NTX date gives.
            const double day = doubleOfKey(key);
            return day > 0 ? QDate::fromJulianDay(qint64(day)).toString(QStringLiteral("yyyyMMdd"))
                           : QString(8, u' ');
        }
        return QString::fromLatin1(key);
    }
    return {};
}
