/*
 * Reads a code table into memory and resolves identifiers there without another query. A fill runs
 * one SELECT and walks its rows; the lookup scans the resulting list from the start, so it needs
 * pairs, not names alone, to find a nonzero identifier.
 */
#include "sql/SqlLookupArrays.h"

#include "sql/SqlReadEnd.h"
#include "sql/SqlSelect.h"

QVariantList FILLSQLBACUSTOM(const QString& table, const QString& idColumn, const QString& nameColumn,
                             bool namesOnly, const QString& condition)
{
    QString statement = QStringLiteral("SELECT ") + idColumn + QStringLiteral(", ") + nameColumn +
                        QStringLiteral(" FROM ") + table;
    if (!condition.isEmpty())
        statement += QStringLiteral(" WHERE ") + condition;
    SQLSelect select(statement);
    if (!select.VELTOSQLEXECUTE()) {
        closeSqlRead(select);
        return {};
    }
    const QString blank = QStringLiteral(" ");
    QVariantList array;
    // Added only once the select has succeeded: a table without rows gives one entry, a failed
    // select none.
    array << QVariant(namesOnly ? QVariantList{blank} : QVariantList{blank, qint64(0)});
    for (; !select.Eof(); select.Skip()) {
        const QVariant name = select.GetData(nameColumn);
        const QVariant id = select.GetData(idColumn);
        // A null name drops the row, while an empty one stays as a single blank; a null identifier
        // matters only for pairs.
        if (name.isNull() || (!namesOnly && id.isNull()))
            continue;
        const QString text = name.toString().isEmpty() ? blank : name.toString();
        array << QVariant(namesOnly ? QVariantList{text} : QVariantList{text, id});
    }
    closeSqlRead(select);
    return array;
}

QVariantList FILLSQLBA(const QString& table, bool namesOnly, const QString& condition)
{
    return FILLSQLBACUSTOM(table, QStringLiteral("BaID"), QStringLiteral("BANAME"), namesOnly, condition);
}

QString FINDSQLBANAME(const QVariant& id, const QVariantList& array)
{
    if (id.isNull())
        return {};
    for (const QVariant& element : array) {
        const QVariantList entry = element.toList();
        if (entry.size() > 1 && sqlValuesEqual(entry.at(1), id))
            return entry.at(0).toString();
    }
    // Reached for 0 when no pair matched, as with a names-only array: a first name of one space
    // gives one space.
    if (!array.isEmpty() && sqlValuesEqual(id, qint64(0)))
        return QString(array.first().toList().value(0).toString().size(), QLatin1Char(' '));
    return {};
}
