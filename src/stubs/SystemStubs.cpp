/*
 * Only SETGREEKFORMAT has an effect, giving separators as in 1.234,5; the low-resource check is
 * reported as unavailable.
 */
#include "stubs/SystemStubs.h"

#include "app/RuntimeDefaults.h"

void VELTOCLEARTEMPFILES() {}

bool VELTOCANCHECKFORLOWRESOURCES()
{
    return false;
}

void VELTOUNLOADRESDLL() {}

void SETGREEKFORMAT()
{
    AppRuntime.thousandsSeparator = QLatin1Char('.');
    AppRuntime.decimalSeparator = QLatin1Char(',');
}

void SIGNER_LOAD_PARASTATIKA_DATA() {}
