/*
 * Returns at once, so no choice list is filled in.
 */
#include "stubs/ModelStubs.h"

void FIXEDARRAYS() {}
