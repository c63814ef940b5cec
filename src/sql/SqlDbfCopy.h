// Copying a select's rows into a temporary DBF, for the reports that print
// from DBF tables: the structure a DBF can hold, and the copy of one row.
#pragma once

#include "platform/dbf/DbfTable.h"

class SQLSelect;

// Numbers longer than 19 digits get 19, SQL date texts become dates; in place.
DbfStructure& VELTOSQL2DBFSTRUCTURE(DbfStructure& structure);
// Copies the select's current row into the DBF's current record, field by
// field in column order: D fields get the date of the stored date text, C
// fields the text (NULL: empty), others the value as it stands.
void VELTOSQL2DBFRECORDCOPY(const SQLSelect& select, DbfTable& dbf);
