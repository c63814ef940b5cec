/*
 * Show() returns at once, leaving NSELECTEDUDP at its initial 0.
 */
#include "stubs/PrintingStubs.h"

DLGSELECTUDP::DLGSELECTUDP(QWidget*, const QVariant&) {}

void DLGSELECTUDP::Show() {}
