/*
 * Moves select rows into a DBF: the structure is adjusted first, then each row is copied with the
 * DBF field's type choosing the conversion.
 */
#include "sql/SqlDbfCopy.h"

#include "core/TempDbf.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"

DbfStructure& VELTOSQL2DBFSTRUCTURE(DbfStructure& structure) {
    adjustSqlStructureForDbf(structure);
    return structure;
}

void VELTOSQL2DBFRECORDCOPY(const SQLSelect& select, DbfTable& dbf) {
    // Columns pair by position from 1, not by name, so the DBF needs a field for every select
    // column.
    for (int column = 1; column <= select.FCount(); ++column) {
        const QChar type = dbf.field(column).type.toUpper();
        QVariant value;
        if (type == QLatin1Char('D'))
            value = SQL2DATE(select.GETSQLDATA(column, QString()));
        else if (type == QLatin1Char('C'))
            value = select.GETSQLDATA(column, QString()).toString();
        else
            value = select.GetData(column);
        dbf.fieldPut(column, value);
    }
}
