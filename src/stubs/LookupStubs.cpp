/*
 * Loads nothing: the doctor and category arrays stay as they were.
 */
#include "stubs/LookupStubs.h"

void LOADARRAYS() {}
