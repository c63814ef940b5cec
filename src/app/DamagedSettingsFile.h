// The start's look at the settings files before anything writes into them: a
// file that cannot be parsed, or is too large to read, is named with the line
// it stops at, and the user either ends the start to mend it or goes on with
// a new one, the old one kept beside it.
#pragma once

// False when the user chose to end the start.
bool acceptSettingsFiles();
