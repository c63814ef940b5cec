/*
 * Builds the pieces of SQL that depend on the caller's choice: conditions for WHERE and lists for
 * ORDER BY. The condition factories pass their column through onColumn, which turns a bad name
 * into an invalid condition, and andAlso carries that mark into the combination. An ORDER BY text
 * goes through checkedOrderBy first, and orderKeysExpanded then relies on the exact form it
 * returns.
 */
#include "sql/SqlCondition.h"

#include <QRegularExpression>

#include "sql/SqlLiterals.h"

bool isSqlIdentifier(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

SqlCondition SqlCondition::fixed(const QString& text, const QVariantList& params)
{
    SqlCondition c;
    c.m_text = text.trimmed();
    c.m_params = params;
    return c;
}

SqlCondition SqlCondition::equals(const QString& column, const QVariant& value)
{
    return onColumn(column, column + QStringLiteral(" = ?"), {value});
}

SqlCondition SqlCondition::atLeast(const QString& column, const QVariant& value)
{
    return onColumn(column, column + QStringLiteral(" >= ?"), {value});
}

SqlCondition SqlCondition::startsWith(const QString& column, const QString& value)
{
    // The value's own wildcards are escaped before the closing % is added, so only that last one
    // matches freely: typed "5%" is bound as "5!%%".
    return onColumn(column,
                    QStringLiteral("%1 LIKE ? ESCAPE '%2'").arg(column, QChar::fromLatin1(SQL_LIKE_ESCAPE_CHAR)),
                    {sqlLikeEscaped(value) + QLatin1Char('%')});
}

SqlCondition SqlCondition::andAlso(const SqlCondition& other) const
{
    // Validity comes before emptiness: an invalid condition has no text either, and would
    // otherwise be dropped as empty, leaving a wider condition than asked for.
    if (!m_valid || !other.m_valid)
        return invalid();
    if (other.isEmpty())
        return *this;
    if (isEmpty())
        return other;
    // The brackets keep an OR inside either side from mixing with the AND. The values are joined
    // in the order of the texts, since each ? takes its value by position.
    return fixed(QStringLiteral("(%1) AND (%2)").arg(m_text, other.m_text), m_params + other.m_params);
}

SqlCondition SqlCondition::invalid()
{
    SqlCondition c;
    c.m_valid = false;
    return c;
}

SqlCondition SqlCondition::onColumn(const QString& column, const QString& text, const QVariantList& params)
{
    return isSqlIdentifier(column) ? fixed(text, params) : invalid();
}

QString checkedOrderBy(const QString& orderBy, const QStringList& allowed)
{
    QStringList terms;
    for (const QString& raw : orderBy.split(QLatin1Char(','))) {
        const QStringList words = raw.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // An empty term refuses the whole list, so "A,,B" and an empty text both give an empty
        // result.
        if (words.isEmpty() || words.size() > 2 || !isSqlIdentifier(words.first()))
            return {};
        if (!allowed.isEmpty() && !allowed.contains(words.first(), Qt::CaseInsensitive))
            return {};
        QString term = words.first();
        if (words.size() == 2) {
            const QString direction = words.at(1).toUpper();
            if (direction != QLatin1String("ASC") && direction != QLatin1String("DESC"))
                return {};
            term += QLatin1Char(' ') + direction;
        }
        terms << term;
    }
    return terms.join(QStringLiteral(", "));
}

QString orderKeysExpanded(const QString& checkedOrderBy, const QHash<QString, QStringList>& keys)
{
    if (keys.isEmpty())
        return checkedOrderBy;
    QStringList terms;
    // Splits on the comma and space checkedOrderBy joins with. With NAME mapped to x and y, "Name
    // DESC, ID" becomes "x DESC, y DESC, ID".
    for (const QString& term : checkedOrderBy.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        const QString column = term.section(QLatin1Char(' '), 0, 0);
        const QString direction = term.section(QLatin1Char(' '), 1);
        const auto key = keys.constFind(column.toUpper());
        if (key == keys.cend()) {
            terms << term;
            continue;
        }
        for (const QString& expression : *key)
            terms << (direction.isEmpty() ? expression : expression + QLatin1Char(' ') + direction);
    }
    return terms.join(QStringLiteral(", "));
}
