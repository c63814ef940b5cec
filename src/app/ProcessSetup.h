// What the process does around making its QApplication, before the start-up
// proper: the program's main() and the benchmarks that start the program run
// the same steps, so a figure measures the start the user gets.
#pragma once

namespace processsetup {

// Before the QApplication and before any thread starts.
void beforeApplication();
// Right after the QApplication is made, before the first ODBC call.
void afterApplication();

} // namespace processsetup
