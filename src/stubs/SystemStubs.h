// Stand-ins for the file, system and resource helpers the start-up calls.
#pragma once

// Erases the program's own leftover temporary files.
void VELTOCLEARTEMPFILES();
// Whether the low-resource check can run on this machine.
bool VELTOCANCHECKFORLOWRESOURCES();
void VELTOUNLOADRESDLL();
// Thousands "." and decimal "," for the program's number formatting.
void SETGREEKFORMAT();
void SIGNER_LOAD_PARASTATIKA_DATA();
