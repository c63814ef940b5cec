/*
 * The schema that a list of SQL statements would leave behind is worked out from their text alone,
 * without a database. Regular expressions pick out the statements that make, extend, drop or
 * rename tables and those that name indexes and functions, and their effects are applied in list
 * order, so the statements must come in the order they would run. Names are kept in lower case,
 * which makes comparisons independent of the scripts' spelling. Two such shapes can then be
 * compared in either direction.
 */
#include "sql/SchemaShape.h"

#include <QRegularExpression>

#include "sql/SchemaScripts.h"

namespace {

// The column names of a CREATE TABLE body: the first word of every part
// between commas at the top level that is not a table constraint.
QSet<QString> columnsOfBody(const QString& body)
{
    // For "id INTEGER, price NUMERIC(10,2), UNIQUE (a, b)" the commas inside parentheses are at
    // depth 1 and do not split, which leaves three parts. The first words are id, price and
    // unique; the last is a constraint, so the result is id and price.
    QSet<QString> columns;
    QStringList parts;
    int depth = 0;
    QString part;
    for (const QChar c : body) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    // No comma follows the last part, so it is added here; for an empty body it is blank and gives
    // no name.
    parts << part;
    static const QStringList constraints{QStringLiteral("primary"), QStringLiteral("unique"),
                                         QStringLiteral("constraint"), QStringLiteral("foreign"),
                                         QStringLiteral("check")};
    for (const QString& text : parts) {
        const QString name = text.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toLower();
        if (!name.isEmpty() && !constraints.contains(name))
            columns.insert(name);
    }
    return columns;
}

} // namespace

SchemaShape schemaShapeOf(const QStringList& statements)
{
    // The body is matched greedily up to the statement's last closing parenthesis, so nested ones
    // such as NUMERIC(10,2) stay inside it, and the dot option lets it run over several lines.
    static const QRegularExpression create(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)\\s*\\((.*)\\)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The optional COLUMN is consumed before the second capture, so both "ADD note" and "ADD
    // COLUMN note" give note.
    static const QRegularExpression addColumn(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(?:COLUMN\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropTable(QStringLiteral("^\\s*DROP\\s+TABLE\\s+(?:IF\\s+EXISTS\\s+)?(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // A table made again under another name takes the old name back.
    static const QRegularExpression renameTable(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+RENAME\\s+TO\\s+(\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    SchemaShape shape;
    for (const QString& statement : statements) {
        // A statement takes the first branch that matches, and one that matches none changes
        // nothing. Creating visit_new, dropping visit and renaming visit_new to visit leaves one
        // entry, visit, with the columns of visit_new.
        if (const auto m = create.match(statement); m.hasMatch())
            shape[m.captured(1).toLower()] = columnsOfBody(m.captured(2));
        else if (const auto a = addColumn.match(statement); a.hasMatch())
            shape[a.captured(1).toLower()].insert(a.captured(2).toLower());
        else if (const auto d = dropTable.match(statement); d.hasMatch())
            shape.remove(d.captured(1).toLower());
        else if (const auto r = renameTable.match(statement); r.hasMatch())
            shape[r.captured(2).toLower()] = shape.take(r.captured(1).toLower());
    }
    return shape;
}

QStringList schemaStatementsAt(const QString& dialectFolder, int level)
{
    QStringList statements;
    // Scripts load in level order and the given level is included: at 12, script 12 counts and 13
    // does not.
    for (const SchemaScript& script : SchemaScripts::load(dialectFolder))
        if (script.level <= level)
            statements << script.statements;
    return statements;
}

SchemaShape schemaShapeAt(const QString& dialectFolder, int level)
{
    return schemaShapeOf(schemaStatementsAt(dialectFolder, level));
}

// Replays the statements as schemaShapeOf does, so an index dropped and later created again is in
// the result. Names are sets: a function replaced by several scripts appears once.
SchemaNames schemaNamesOf(const QStringList& statements)
{
    static const QRegularExpression createIndex(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropIndex(QStringLiteral("^\\s*DROP\\s+INDEX\\s+(?:IF\\s+EXISTS\\s+)?(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createFunction(
        QStringLiteral("^\\s*CREATE\\s+(?:OR\\s+REPLACE\\s+)?FUNCTION\\s+(\\w+)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    SchemaNames names;
    for (const QString& statement : statements) {
        if (const auto m = createIndex.match(statement); m.hasMatch())
            names.indexes.insert(m.captured(1).toLower());
        else if (const auto d = dropIndex.match(statement); d.hasMatch())
            names.indexes.remove(d.captured(1).toLower());
        else if (const auto f = createFunction.match(statement); f.hasMatch())
            names.functions.insert(f.captured(1).toLower());
    }
    return names;
}

namespace {

// The columns of `from`'s tables that are not in the same table of
// `against`, "table.column", table by table; the tables `against` lacks
// too, as "table", when `withTables`.
QStringList columnsNotIn(const SchemaShape& from, const SchemaShape& against, bool withTables)
{
    QStringList names;
    for (auto table = from.begin(); table != from.end(); ++table) {
        const auto other = against.find(table.key());
        // A table that is lacking altogether is named once at most, without its columns.
        if (other == against.end()) {
            if (withTables)
                names << table.key();
            continue;
        }
        QStringList columns;
        for (const QString& column : table.value())
            if (!other->contains(column))
                columns << table.key() + QLatin1Char('.') + column;
        // A set has no fixed order, so sorting keeps a table's columns in the same order from run
        // to run.
        columns.sort();
        names << columns;
    }
    return names;
}

} // namespace

// Tables that only the actual shape has are left out. With patient(id) expected and patient(id,
// fax) and audit(id) there, the result is "patient.fax" alone.
QStringList beyondShape(const SchemaShape& expected, const SchemaShape& actual)
{
    return columnsNotIn(actual, expected, false);
}

// The same comparison with the sides exchanged, and here a lacking table does count: an expected
// visit that is not there gives "visit".
QStringList missingFromShape(const SchemaShape& expected, const SchemaShape& actual)
{
    return columnsNotIn(expected, actual, true);
}
