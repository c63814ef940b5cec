// The note a save shows while it waits for the whole-file check that runs
// beside the start-up after a run without its clean end (sql/SqlDamage.h):
// the program's progress window with the check's advance.
#pragma once

void installStorageCheckWaitNote();
