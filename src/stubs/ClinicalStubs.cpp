/*
 * Changes nothing: the range lookup answers 0 and the check passes for any input.
 */
#include "clinical/ValueRanges.h"

void SETVALUECONTROLINDEXES() {}
void PREPAREVALIDVALUESARRAY() {}
void LOADVALUESARRAY() {}
void SETBASICDATATOVALUESDBF() {}
int FINDVALUERANGE(const QString&) { return 0; }
bool CHECKVALUERANGE(QWidget*, bool) { return true; }
