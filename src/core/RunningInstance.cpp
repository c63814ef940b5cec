/*
 * Cuts the application name at its first blank; a name without one is returned whole.
 */
#include "core/RunningInstance.h"

#include "core/AppSettings.h"

QString EXTRACTAPPID()
{
    const QString name = AppSettings.applicationName;
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    return blank < 0 ? name : name.left(blank);
}
