#include "stubs/ClinicalStubs.h"

void SETVALUECONTROLINDEXES() {}
void PREPAREVALIDVALUESARRAY() {}
void LOADVALUESARRAY() {}
