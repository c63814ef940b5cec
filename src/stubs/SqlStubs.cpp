#include "stubs/SqlStubs.h"

bool VELTOSQLCONNECTATSTART(APP*, const QString&)
{
    return true;
}

qint64 VELTOSQLSELECTEXPRLONG(const QString&)
{
    return 0;
}

bool VELTOSQLSTATEMENT(const QString&)
{
    return true;
}

bool VELTOODBCCHECK()
{
    return true;
}
