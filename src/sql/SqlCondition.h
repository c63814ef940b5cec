// A condition to put after WHERE, as a text with ? markers and the values
// bound to them. Column names come only from the program's own constants and
// are checked to be plain identifiers; values always travel as parameters.
//
//   SqlCondition c = SqlCondition::equals("BaUserID", 4)
//                        .andAlso(SqlCondition::startsWith("BaName", typed));
//   stmt.execute("SELECT ... FROM T WHERE " + c.text(), c.params());
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class SqlCondition {
public:
    SqlCondition() = default;

    static SqlCondition equals(const QString& column, const QVariant& value);
    static SqlCondition atLeast(const QString& column, const QVariant& value);
    // column LIKE 'value%' ESCAPE '!' with %, _ and ! of the value escaped.
    static SqlCondition startsWith(const QString& column, const QString& value);
    // A fixed condition of the program's own (no outside text in it), with its values.
    static SqlCondition fixed(const QString& text, const QVariantList& params = {});

    // Both conditions; an empty side leaves the other as it is.
    SqlCondition andAlso(const SqlCondition& other) const;

    bool isEmpty() const { return m_text.isEmpty(); }
    // False when a column name was not a plain identifier (the condition is then empty).
    bool isValid() const { return m_valid; }
    QString text() const { return m_text; }
    QVariantList params() const { return m_params; }

private:
    static SqlCondition invalid();
    // The condition when the column is a plain identifier, else an invalid one.
    static SqlCondition onColumn(const QString& column, const QString& text, const QVariantList& params);

    QString m_text;
    QVariantList m_params;
    bool m_valid = true;
};

// A plain SQL identifier: a letter or "_", then letters, digits or "_".
bool isSqlIdentifier(const QString& name);
// An ORDER BY list of identifiers, each optionally followed by ASC or DESC; the
// normalised list, or an empty text when any term is anything else or names a
// column outside `allowed` (compared without regard to case; empty = any).
QString checkedOrderBy(const QString& orderBy, const QStringList& allowed = {});
// A checked ORDER BY list with each column that has an entry in `keys` (by its
// name in capitals) replaced by the expressions there, the program's own (an
// index's, so the index serves the order), each with the column's direction.
QString orderKeysExpanded(const QString& checkedOrderBy, const QHash<QString, QStringList>& keys);
