// What the process does around making its QApplication, before the start-up
// proper: the program's main() and the benchmarks that start the program run
// the same steps, so a figure measures the start the user gets.
#pragma once

#include <memory>

#include <QString>

class QTemporaryDir;

namespace processsetup {

// What the process set up for its run and takes away when it ends (keep it
// until the run is over): its own copy of the driver list, and the runtime
// folder Qt makes in the temporary folder where the session names none.
class ProcessResources {
public:
    ProcessResources();
    ~ProcessResources();
    ProcessResources(const ProcessResources&) = delete;
    ProcessResources& operator=(const ProcessResources&) = delete;

    // Takes it all away now (the destructor then finds nothing left to do).
    void release();

private:
    friend std::unique_ptr<ProcessResources> afterApplication();
    std::unique_ptr<QTemporaryDir> m_driverList;
    QString m_madeRuntimeFolder; // Qt's stand-in runtime folder, when this process made it
};

// Before the QApplication and before any thread starts.
void beforeApplication();
// Right after the QApplication is made, before the first ODBC call.
std::unique_ptr<ProcessResources> afterApplication();
// Releases what afterApplication set up, for a process about to end by
// exit() (Qt's X11 platform does so when the display goes), which leaves
// main() without ending its scope.
void releaseBeforeExit();

} // namespace processsetup
