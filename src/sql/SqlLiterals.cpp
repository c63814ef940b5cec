/*
 * Turns values into SQL literal text and reads stored date texts back. Text passes through up to
 * three steps whose order matters: NULs and outer blanks go first, then LIKE wildcards are
 * escaped, and last the apostrophes are doubled and the quotes added. Dates are written in the
 * stored form, and the reading side cuts the same fixed positions out again, so both sides must
 * change together.
 */
#include "sql/SqlLiterals.h"

#include "core/MessageBox.h"
#include "core/TextFunctions.h"
#include "platform/odbc/OdbcStatement.h"

namespace {

QString cleaned(const QString& text)
{
    QString out = text;
    out.remove(QChar(0));
    out.replace(QLatin1String("'"), QLatin1String("''"));
    return out;
}

QString trimBlanks(const QString& text)
{
    qsizetype start = 0, end = text.size();
    // Only the blank itself is trimmed; tabs and line breaks at the ends stay, which
    // QString::trimmed() would remove.
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString escapeClause()
{
    return QStringLiteral(" ESCAPE '") + QLatin1Char(SQL_LIKE_ESCAPE_CHAR) + QLatin1Char('\'');
}

bool isNumber(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

QString sqlLikeEscaped(const QString& text)
{
    const QChar escape = QLatin1Char(SQL_LIKE_ESCAPE_CHAR);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The escape character needs escaping too: "50!" as a prefix would otherwise give '50!%',
        // where the ! turns the closing % into a plain character.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == escape)
            out += escape;
        out += c;
    }
    return out;
}

QString ASSQLSTRING(const QVariant& value, const QVariant& like)
{
    // Only a real bool true asks for a pattern; a number 1 or the default empty QVariant does not.
    const bool asLike = like.typeId() == QMetaType::Bool && like.toBool();
    const int type = value.typeId();
    if (value.metaType().flags() & QMetaType::PointerToQObject) {
        MSGBOX(QVariant(QStringLiteral("Πρέπει να περάσετε VALUE, όχι OBJECT")));
        return {};
    }
    if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        const QDate date = value.toDate();
        if (!date.isValid())
            return QStringLiteral("NULL");
        // Matches each time of that day. Digits and hyphens need no escaping, so no ESCAPE clause
        // follows.
        if (asLike)
            return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("%'");
        return QLatin1Char('\'') + DATE2SQL(date) + QLatin1Char('\'');
    }
    if (type == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isNumber(type))
        return ASNUMSTRING(value.toDouble());
    if (type == QMetaType::QString || type == QMetaType::QChar || type == QMetaType::QByteArray) {
        QString text = value.toString();
        // NULs go before the trim, otherwise a blank standing in front of a final NUL would
        // survive it.
        text.remove(QChar(0));
        text = trimBlanks(text);
        // Example: 50%_a'b is escaped to 50!%!_a'b, then cleaned to 50!%!_a''b, and ends as
        // '50!%!_a''b%' ESCAPE '!'.
        if (asLike)
            return QLatin1Char('\'') + cleaned(sqlLikeEscaped(text)) + QStringLiteral("%'") + escapeClause();
        return QLatin1Char('\'') + cleaned(text) + QLatin1Char('\'');
    }
    return {};
}

QString ASSQLMEMO(const QString& text)
{
    const QString out = cleaned(text);
    if (isEmptyText(out))
        return QStringLiteral("' '");
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString ASSQLCONTAINS(const QString& text)
{
    QString plain = text;
    plain.remove(QChar(0));
    return QStringLiteral("'%") + cleaned(sqlLikeEscaped(trimBlanks(plain))) + QStringLiteral("%'") +
           escapeClause();
}

QString DATE2SQL(const QDate& date)
{
    return odbc::dateText(date);
}

namespace {

// "dd-mm-yyyy" from positions 9-10, 6-7 and 1-4 of a stored date text.
QString displayDate(const QString& text)
{
    // "2024-01-05 00:00:00.000" gives "05-01-2024". An empty text gives "--", which
    // blankDatePart() counts as blank.
    return text.mid(8, 2) + QLatin1Char('-') + text.mid(5, 2) + QLatin1Char('-') + text.left(4);
}

bool blankDatePart(const QString& display)
{
    for (const QChar c : display)
        if (c != QLatin1Char(' ') && c != QLatin1Char('-'))
            return false;
    return true;
}

} // namespace

QDate SQL2DATE(const QVariant& value)
{
    if (value.isNull())
        return {};
    const QString display = displayDate(value.toString());
    if (blankDatePart(display))
        return {};
    // The calendar is checked here but not in SHOWASDATE(): a stored "2024-02-31" gives the empty
    // date here and "31-02-2024" there.
    return QDate::fromString(display, QStringLiteral("dd-MM-yyyy"));
}

QString SHOWASDATE(const QVariant& value)
{
    if (value.isNull())
        return {};
    const QString display = displayDate(value.toString());
    return blankDatePart(display) ? QString() : display;
}

bool VELTOSQLISTIMESTAMP(const QVariantList& row)
{
    if (row.size() < 3)
        return false;
    const int length = row.at(2).toInt();
    // The column name may hold DATE anywhere and in either case, while the type letter must be a
    // capital C.
    return row.at(0).toString().toUpper().contains(QLatin1String("DATE")) &&
           row.at(1).toString() == QLatin1String("C") && (length == 23 || length == 48);
}
