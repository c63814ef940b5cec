// Stand-ins for the value ranges of the clinical pages.
#pragma once

void SETVALUECONTROLINDEXES();
void PREPAREVALIDVALUESARRAY();
void LOADVALUESARRAY();
