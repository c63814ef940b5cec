// Stand-in for the fixed choice lists of the patient record.
#pragma once

void FIXEDARRAYS();
