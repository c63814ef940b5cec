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

namespace {

// The program's functions the scripts make at the level, as text literals.
QString functionsAt(int level) {
    QStringList functions;
    for (const QString& name : schemaNamesOf(schemaStatementsAt(QStringLiteral("postgresql"), level)).functions)
        functions << quotedText(name);
    return functions.join(QStringLiteral(", "));
}

QString textArray(const QStringList& texts) {
    QStringList literals;
    for (const QString& text : texts)
        literals << quotedText(text);
    return QStringLiteral("ARRAY[") + literals.join(QStringLiteral(", ")) + QStringLiteral("]::pg_catalog.text[]");
}

} // namespace

QString pgDependentsQuery(const QString& schema, const QStringList& tables, int level) {
    // What the restore drops: the tables and the program's functions (not
    // an extension's), with all that goes with them of itself (their
    // indexes, constraints, triggers, sequences, row types: the catalogue's
    // automatic and internal dependencies). Named: what depends on any of
    // that in the ordinary way (a view, a foreign key, a default, an index,
    // a column of their type, a function, a policy, a rule of another
    // table), a table's place in a publication, and what would go of itself
    // but lies outside the schema (a partition). The rule of a view is
    // named as its view.
    return QStringLiteral(R"(
WITH RECURSIVE dropped(classid, objid) AS (
  SELECT 'pg_catalog.pg_class'::pg_catalog.regclass::pg_catalog.oid, c.oid
  FROM pg_catalog.pg_class AS c JOIN pg_catalog.pg_namespace AS n ON n.oid = c.relnamespace
  WHERE n.nspname = %1 AND c.relkind IN ('r', 'p') AND c.relname::pg_catalog.text = ANY (%2)
  UNION
  SELECT 'pg_catalog.pg_proc'::pg_catalog.regclass::pg_catalog.oid, p.oid
  FROM pg_catalog.pg_proc AS p JOIN pg_catalog.pg_namespace AS n ON n.oid = p.pronamespace
  WHERE n.nspname = %1 AND p.proname::pg_catalog.text = ANY (%3) AND NOT EXISTS (
    SELECT 1 FROM pg_catalog.pg_depend AS e WHERE e.classid = 'pg_catalog.pg_proc'::pg_catalog.regclass
    AND e.objid = p.oid AND e.deptype = 'e')
  UNION
  SELECT d.classid, d.objid FROM dropped AS x JOIN pg_catalog.pg_depend AS d
    ON d.refclassid = x.classid AND d.refobjid = x.objid
  WHERE d.deptype IN ('a', 'i') AND d.classid <> 'pg_catalog.pg_publication_rel'::pg_catalog.regclass),
relation(oid, name, kind) AS (
  SELECT c.oid, pg_catalog.format('%I.%I', n.nspname, c.relname), c.relkind
  FROM pg_catalog.pg_class AS c JOIN pg_catalog.pg_namespace AS n ON n.oid = c.relnamespace),
touched(classid, objid, objsubid) AS (
  SELECT DISTINCT d.classid, d.objid,
    CASE WHEN d.classid = 'pg_catalog.pg_class'::pg_catalog.regclass THEN d.objsubid ELSE 0 END
  FROM dropped AS x JOIN pg_catalog.pg_depend AS d ON d.refclassid = x.classid AND d.refobjid = x.objid
  WHERE (d.deptype = 'n' OR d.classid = 'pg_catalog.pg_publication_rel'::pg_catalog.regclass)
    AND NOT EXISTS (SELECT 1 FROM dropped AS y WHERE y.classid = d.classid AND y.objid = d.objid)
  UNION
  SELECT x.classid, x.objid, 0 FROM dropped AS x JOIN pg_catalog.pg_class AS c ON c.oid = x.objid
  JOIN pg_catalog.pg_namespace AS n ON n.oid = c.relnamespace
  WHERE x.classid = 'pg_catalog.pg_class'::pg_catalog.regclass AND n.nspname <> %1
    AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S'))
SELECT COALESCE(
  (SELECT pg_catalog.pg_describe_object('pg_catalog.pg_class'::pg_catalog.regclass, r.ev_class, 0)
   FROM pg_catalog.pg_rewrite AS r
   WHERE t.classid = 'pg_catalog.pg_rewrite'::pg_catalog.regclass AND r.oid = t.objid AND r.rulename = '_RETURN'),
  pg_catalog.pg_describe_object(t.classid, t.objid, t.objsubid)) AS what,
  COALESCE(CASE t.classid
  WHEN 'pg_catalog.pg_rewrite'::pg_catalog.regclass THEN
    (SELECT CASE WHEN r.rulename = '_RETURN'
                 THEN pg_catalog.format('DROP %s %s;', CASE l.kind WHEN 'm' THEN 'MATERIALIZED VIEW' ELSE 'VIEW' END, l.name)
                 ELSE pg_catalog.format('DROP RULE %I ON %s;', r.rulename, l.name) END
     FROM pg_catalog.pg_rewrite AS r JOIN relation AS l ON l.oid = r.ev_class WHERE r.oid = t.objid)
  WHEN 'pg_catalog.pg_constraint'::pg_catalog.regclass THEN
    (SELECT pg_catalog.format('ALTER TABLE %s DROP CONSTRAINT %I;', l.name, k.conname)
     FROM pg_catalog.pg_constraint AS k JOIN relation AS l ON l.oid = k.conrelid WHERE k.oid = t.objid)
  WHEN 'pg_catalog.pg_attrdef'::pg_catalog.regclass THEN
    (SELECT pg_catalog.format('ALTER TABLE %s ALTER COLUMN %I DROP DEFAULT;', l.name, a.attname)
     FROM pg_catalog.pg_attrdef AS f
     JOIN pg_catalog.pg_attribute AS a ON a.attrelid = f.adrelid AND a.attnum = f.adnum
     JOIN relation AS l ON l.oid = f.adrelid WHERE f.oid = t.objid)
  WHEN 'pg_catalog.pg_class'::pg_catalog.regclass THEN
    (SELECT CASE WHEN t.objsubid > 0 AND l.kind IN ('r', 'p', 'f')
                 THEN (SELECT pg_catalog.format('ALTER TABLE %s DROP COLUMN %I;', l.name, a.attname)
                       FROM pg_catalog.pg_attribute AS a WHERE a.attrelid = t.objid AND a.attnum = t.objsubid)
                 WHEN t.objsubid = 0 AND l.kind = 'i' THEN pg_catalog.format('DROP INDEX %s;', l.name) END
     FROM relation AS l WHERE l.oid = t.objid)
  WHEN 'pg_catalog.pg_proc'::pg_catalog.regclass THEN
    (SELECT pg_catalog.format('DROP ROUTINE %I.%I(%s);', n.nspname, p.proname,
                              pg_catalog.pg_get_function_identity_arguments(p.oid))
     FROM pg_catalog.pg_proc AS p JOIN pg_catalog.pg_namespace AS n ON n.oid = p.pronamespace WHERE p.oid = t.objid)
  WHEN 'pg_catalog.pg_policy'::pg_catalog.regclass THEN
    (SELECT pg_catalog.format('DROP POLICY %I ON %s;', y.polname, l.name)
     FROM pg_catalog.pg_policy AS y JOIN relation AS l ON l.oid = y.polrelid WHERE y.oid = t.objid)
  WHEN 'pg_catalog.pg_trigger'::pg_catalog.regclass THEN
    (SELECT pg_catalog.format('DROP TRIGGER %I ON %s;', g.tgname, l.name)
     FROM pg_catalog.pg_trigger AS g JOIN relation AS l ON l.oid = g.tgrelid WHERE g.oid = t.objid)
  WHEN 'pg_catalog.pg_publication_rel'::pg_catalog.regclass THEN
    (SELECT pg_catalog.format('ALTER PUBLICATION %I DROP TABLE %s;', b.pubname, l.name)
     FROM pg_catalog.pg_publication_rel AS e JOIN pg_catalog.pg_publication AS b ON b.oid = e.prpubid
     JOIN relation AS l ON l.oid = e.prrelid WHERE e.oid = t.objid)
  END, '') AS statement
FROM touched AS t ORDER BY 1 LIMIT 1000)")
        .arg(quotedText(schema), textArray(tables),
             QStringLiteral("ARRAY[") + functionsAt(level) + QStringLiteral("]::pg_catalog.text[]"));
}

QStringList pgProgramSchemaStatements(const QString& schema, const QStringList& tablesNow,
                                      int level) {
    const QString qualified = quotedIdentifier(schema) + QLatin1Char('.');
    // Nothing that is not the program's goes with its tables and functions:
    // the restore stops before it drops anything (the program named them
    // before the restore began; this sees one made since). The tables then
    // go in one statement, so those that refer to each other go together,
    // and neither they nor the functions take anything else with them.
    QStringList statements{
        QStringLiteral("DO $tolvarin$ BEGIN IF EXISTS (%1) THEN RAISE EXCEPTION 'tolvarin-dependents: objects "
                       "outside the program''s depend on its tables'; END IF; END $tolvarin$")
            .arg(pgDependentsQuery(schema, tablesNow, level))};
    QStringList dropped;
    for (const QString& table : tablesNow)
        dropped << qualified + quotedIdentifier(table);
    if (!dropped.isEmpty())
        statements << QStringLiteral("DROP TABLE IF EXISTS ") + dropped.join(QStringLiteral(", "));
    const QStringList scripts = schemaStatementsAt(QStringLiteral("postgresql"), level);
    // The functions the scripts make, as they are there now (not an
    // extension's), go too: the scripts make them again.
    const QString functions = functionsAt(level);
    if (!functions.isEmpty())
        statements
            << QStringLiteral(
                   "DO $tolvarin$ DECLARE f regprocedure; BEGIN FOR f IN SELECT "
                   "p.oid::regprocedure "
                   "FROM pg_catalog.pg_proc AS p JOIN pg_catalog.pg_namespace AS n ON n.oid = "
                   "p.pronamespace WHERE n.nspname = %1 AND p.proname IN (%2) AND NOT EXISTS "
                   "(SELECT 1 FROM pg_catalog.pg_depend AS d WHERE d.classid = "
                   "'pg_catalog.pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e') LOOP "
                   "EXECUTE format('DROP ROUTINE %s', f); END LOOP; END $tolvarin$")
                   .arg(quotedText(schema), functions);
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
