/*
 * Both look-ups ignore their arguments and answer with an empty value.
 */
#include "stubs/PatientStubs.h"

QString GETASTHENNAME(const QVariant&)
{
    return {};
}

QVariant SELECTASTHEN(QWidget*, const QString&, const QString&)
{
    return {};
}
