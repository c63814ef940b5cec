#include "stubs/SqlStubs.h"

qint64 VELTOSQLSELECTEXPRLONG(const QString&)
{
    return 0;
}

bool VELTOSQLSTATEMENT(const QString&)
{
    return true;
}
