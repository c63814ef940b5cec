#include "sql/SchemaReference.h"

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SchemaShape.h"
#include "sql/SqlMaintenance.h"

namespace {

bool sameKind(const SchemaObject& a, const SchemaObject& b) {
    return a.type == b.type && a.name.compare(b.name, Qt::CaseInsensitive) == 0;
}

bool runAll(odbc::Connection& connection, const QStringList& statements, QString* error) {
    connection.beginTransaction();
    for (const QString& sql : statements) {
        odbc::Statement statement(connection);
        if (!statement.execute(sql)) {
            *error = statement.lastError().message() + QStringLiteral(": ") + sql.left(200);
            connection.rollback();
            return false;
        }
        statement.closeCursor();
    }
    if (!connection.commit()) {
        *error = connection.lastError().message();
        return false;
    }
    return true;
}

QString quotedText(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

} // namespace

QList<SchemaObject> sqliteSchemaObjects(odbc::Connection& connection, bool* ok) {
    QList<SchemaObject> objects;
    odbc::Statement statement(connection);
    const bool ran =
        statement.execute(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
    while (ran && statement.next())
        objects << SchemaObject{statement.getString(0), statement.getString(1),
                                statement.getString(2), statement.getString(3)};
    statement.closeCursor();
    connection.finishImplicit(ran);
    *ok = ran;
    return objects;
}

bool sqliteReferenceSchema(const QString& dataSource, int level, QList<SchemaObject>* made,
                           QList<SchemaObject>* statistics, QString* error) {
    // In memory, through the practice's data source: the same driver and
    // greek_upper, and nothing on disk that anybody could change meanwhile.
    odbc::Connection scratch;
    if (!scratch.open(dataSource, {{QStringLiteral("Database"), QStringLiteral(":memory:")}})) {
        *error = scratch.lastError().message();
        return false;
    }
    bool ok = runAll(scratch, schemaStatementsAt(QStringLiteral("sqlite"), level), error);
    if (ok)
        *made = sqliteSchemaObjects(scratch, &ok);
    if (ok)
        ok = runAll(scratch, {QStringLiteral("ANALYZE")}, error);
    QList<SchemaObject> analysed;
    if (ok)
        analysed = sqliteSchemaObjects(scratch, &ok);
    if (!ok && error->isEmpty())
        *error = scratch.lastError().message();
    statistics->clear();
    for (const SchemaObject& object : std::as_const(analysed))
        if (!made->contains(object))
            *statistics << object;
    return ok;
}

SchemaDifference compareWithReference(const QList<SchemaObject>& made,
                                      const QList<SchemaObject>& statistics,
                                      const QList<SchemaObject>& actual) {
    SchemaDifference difference;
    for (const SchemaObject& object : actual) {
        if (made.contains(object) || statistics.contains(object))
            continue;
        const auto known = [&](const SchemaObject& own) { return sameKind(own, object); };
        if (std::any_of(made.cbegin(), made.cend(), known) ||
            std::any_of(statistics.cbegin(), statistics.cend(), known))
            difference.changed << object;
        else
            difference.foreign << object;
    }
    for (const SchemaObject& object : made)
        if (!std::any_of(actual.cbegin(), actual.cend(),
                         [&](const SchemaObject& there) { return sameKind(there, object); }))
            difference.missing << object;
    return difference;
}

QStringList pgProgramSchemaStatements(const QString& schema, const QStringList& tablesNow,
                                      int level) {
    const QString qualified = quotedIdentifier(schema) + QLatin1Char('.');
    QStringList statements;
    for (const QString& table : tablesNow)
        statements << QStringLiteral("DROP TABLE IF EXISTS ") + qualified +
                          quotedIdentifier(table) + QStringLiteral(" CASCADE");
    const QStringList scripts = schemaStatementsAt(QStringLiteral("postgresql"), level);
    // The functions the scripts make, as they are there now (not an
    // extension's), go too: the scripts make them again.
    QStringList functions;
    for (const QString& name : schemaNamesOf(scripts).functions)
        functions << quotedText(name);
    if (!functions.isEmpty())
        statements
            << QStringLiteral(
                   "DO $tolvarin$ DECLARE f regprocedure; BEGIN FOR f IN SELECT "
                   "p.oid::regprocedure "
                   "FROM pg_catalog.pg_proc AS p JOIN pg_catalog.pg_namespace AS n ON n.oid = "
                   "p.pronamespace WHERE n.nspname = %1 AND p.proname IN (%2) AND NOT EXISTS "
                   "(SELECT 1 FROM pg_catalog.pg_depend AS d WHERE d.classid = "
                   "'pg_catalog.pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e') LOOP "
                   "EXECUTE format('DROP ROUTINE %s CASCADE', f); END LOOP; END $tolvarin$")
                   .arg(quotedText(schema), functions.join(QStringLiteral(", ")));
    // The scripts name no schema: for the rest of the transaction they work in the practice's.
    statements
        << QStringLiteral(
               "SELECT pg_catalog.set_config('search_path', pg_catalog.quote_ident(%1), true)")
               .arg(quotedText(schema));
    statements << scripts;
    // The rows the scripts write (the settings' first rows) come from the dump.
    QStringList tables;
    for (const QString& table : schemaShapeAt(QStringLiteral("postgresql"), level).keys())
        tables << qualified + quotedIdentifier(table);
    if (!tables.isEmpty())
        statements << QStringLiteral("TRUNCATE TABLE ") + tables.join(QStringLiteral(", "));
    return statements;
}

PgDumpData pgProgramData(const QString& schema, int level) {
    return {schema, schemaShapeAt(QStringLiteral("postgresql"), level)};
}
