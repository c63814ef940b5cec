#include "grid/ListOrder.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/VariantValues.h"

namespace {

// Whether a CHAR column could order the texts otherwise than a text type
// (its trailing blanks do not count): where one holds a character below the
// blank, or they differ by trailing blanks alone.
bool paddingMayCount(const QString& a, const QString& b)
{
    const auto belowBlank = [](const QString& text) {
        return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20; });
    };
    const auto unpadded = [](const QString& text) {
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
            --end;
        return QStringView(text).left(end);
    };
    return belowBlank(a) || belowBlank(b) || (a != b && unpadded(a) == unpadded(b));
}

// One term's values compared: numbers by value, texts by their UTF-8 bytes
// (code point order, which UTF-16 units are not past the surrogates).
// `ofServerTypes`: as ListOrder::compareInByteOrder's.
std::optional<int> compareValues(const QVariant& a, const QVariant& b, bool ofServerTypes)
{
    if (a.isNull() || b.isNull())
        return std::nullopt;
    if (isNumberValue(a) && isNumberValue(b)) {
        if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double ||
            a.typeId() == QMetaType::Float || b.typeId() == QMetaType::Float) {
            const double x = a.toDouble();
            const double y = b.toDouble();
            if (std::isnan(x) || std::isnan(y) || (ofServerTypes && x == y))
                return std::nullopt;
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const qint64 x = a.toLongLong();
        const qint64 y = b.toLongLong();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
        if (ofServerTypes && paddingMayCount(a.toString(), b.toString()))
            return std::nullopt;
        const int c = a.toString().toUtf8().compare(b.toString().toUtf8());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return std::nullopt;
}

} // namespace

QList<ListOrder::Term> ListOrder::termsOf(const QString& orderBy)
{
    QList<Term> terms;
    for (const QString& text : orderBy.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        Term term{text.trimmed(), false};
        if (term.expression.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
            term.descending = true;
            term.expression.chop(5);
        } else if (term.expression.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
            term.expression.chop(4);
        }
        terms << term;
    }
    return terms;
}

QString ListOrder::orderBy(bool reversed) const
{
    QStringList list;
    for (const Term& term : m_terms)
        list << term.expression + (term.descending != reversed ? QStringLiteral(" DESC") : QString());
    return list.join(QStringLiteral(", "));
}

ListOrder::Condition ListOrder::beyondFrom(qsizetype first, const QVariantList& values, bool forward,
                                           bool inclusive) const
{
    if (first >= m_terms.size())
        return {inclusive ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0"), {}};
    // From the last term back: beyond it on this term, or equal here and
    // beyond it on the next. Equal is written as "not short of it" and the
    // comparison repeated, never as "=", which would let SQLite put the value
    // in place of the column inside an expression of an earlier term, which
    // the index then no longer serves.
    Condition result;
    for (qsizetype i = m_terms.size() - 1; i >= first; --i) {
        const Term& term = m_terms.at(i);
        const bool greater = forward != term.descending;
        const QString past = greater ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
        const QString reached = greater ? QStringLiteral(" >= ?") : QStringLiteral(" <= ?");
        const QVariant value = values.value(i);
        Condition level;
        if (result.text.isEmpty()) {
            level.text = term.expression + (inclusive ? reached : past);
            level.params = {value};
        } else {
            level.text = QStringLiteral("%1%2 AND (%1%3 OR (%4))").arg(term.expression, reached, past, result.text);
            level.params = QVariantList{value, value} + result.params;
        }
        // A NULL past the row on this term (after it where NULL stands last).
        if (i > 0 && nullsFirst(term) != forward)
            level.text = QStringLiteral("%1 IS NULL OR (%2)").arg(term.expression, level.text);
        result = level;
    }
    return result;
}

ListOrder::Condition ListOrder::firstTermBeyond(const QVariant& value, bool forward, bool inclusive) const
{
    const Term& term = m_terms.first();
    const bool greater = forward != term.descending;
    return {term.expression + (greater ? (inclusive ? QStringLiteral(" >= ?") : QStringLiteral(" > ?"))
                                       : (inclusive ? QStringLiteral(" <= ?") : QStringLiteral(" < ?"))),
            {value}};
}

ListOrder::Condition ListOrder::firstTermEqual(const QVariant& value) const
{
    return {QStringLiteral("%1 >= ? AND %1 <= ?").arg(m_terms.first().expression), {value, value}};
}

QList<ListOrder::Condition> ListOrder::between(const QVariantList& from, const QVariantList& to) const
{
    const auto both = [](const Condition& a, const Condition& b) {
        return Condition{QStringLiteral("(%1) AND (%2)").arg(a.text, b.text), a.params + b.params};
    };
    if (from.value(0) == to.value(0)) // one value of the first term: among its rows alone
        return {both(firstTermEqual(from.value(0)),
                     both(beyondOnTheRest(from, true), beyondOnTheRest(to, false)))};
    // Past the one on the first term and short of the other, and, among the
    // rows of each one's first term, those past it or short of it.
    return {both(firstTermBeyond(from.value(0), true), firstTermBeyond(to.value(0), false)),
            both(firstTermEqual(from.value(0)), beyondOnTheRest(from, true)),
            both(firstTermEqual(to.value(0)), beyondOnTheRest(to, false))};
}

QList<ListOrder::Condition> ListOrder::countsBefore(const QVariantList& values) const
{
    QList<Condition> counts;
    QString prefix;
    QVariantList prefixParams;
    for (qsizetype i = 0; i < m_terms.size(); ++i) {
        const Term& term = m_terms.at(i);
        const QVariant value = values.value(i);
        counts << Condition{prefix + term.expression + (term.descending ? QStringLiteral(" > ?") : QStringLiteral(" < ?")),
                            prefixParams + QVariantList{value}};
        if (nullsFirst(term))
            counts << Condition{prefix + term.expression + QStringLiteral(" IS NULL"), prefixParams};
        // Equal, as a closed range (see beyond()).
        prefix += QStringLiteral("%1 >= ? AND %1 <= ? AND ").arg(term.expression);
        prefixParams << value << value;
    }
    return counts;
}

std::optional<int> ListOrder::compareInByteOrder(const QVariantList& a, const QVariantList& b,
                                                 bool ofServerTypes) const
{
    if (a.size() < m_terms.size() || b.size() < m_terms.size())
        return std::nullopt;
    for (qsizetype i = 0; i < m_terms.size(); ++i) {
        const std::optional<int> c = compareValues(a.at(i), b.at(i), ofServerTypes);
        if (!c)
            return std::nullopt;
        if (*c != 0)
            return m_terms.at(i).descending ? -*c : *c;
    }
    return 0;
}
