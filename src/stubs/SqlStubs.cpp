/*
 * Both start-up checks answer true without touching a database or data source.
 */
#include "stubs/SqlStubs.h"

bool VELTOSQLCONNECTATSTART(APP*, const QString&)
{
    return true;
}

bool VELTOODBCCHECK()
{
    return true;
}
