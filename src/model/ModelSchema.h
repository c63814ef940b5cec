// The schema of the model's tables, written from the column definitions: the
// text of the checked-in schema script (resources/schema/<dialect>/0002.sql)
// and the column types each server is expected to report.
#pragma once

#include <QString>

#include "model/TableDefs.h"
#include "sql/SqlDialect.h"

// The schema level whose script creates the model's tables.
inline constexpr int MODEL_SCHEMA_LEVEL = 2;

// The script text for a dialect. Doctor is created by level 1 and left out.
QString modelSchemaScript(SqlDialect::Kind dialect);
// The column's width on the server: the field descriptor's length, except where the
// stored value is wider than what is typed (Doctor's log-in code holds a hash).
int storedLength(const TableDef& table, const ColumnDef& column);
// The type of a column in a CREATE TABLE of the dialect.
QString columnSqlType(const TableDef& table, int position, SqlDialect::Kind dialect);
