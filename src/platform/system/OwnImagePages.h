// The pages of the program's own file (its code and read-only data) that the
// process has in memory. The start-up runs and reads far more of the program
// than the idle main window needs (the log-in, the checks, the menus and
// toolbars being built); those pages stay resident until the system is short
// of memory. Once the start-up is over they can leave the process: they stay
// in the system's file cache, which frees them when it needs the memory, and
// a page the program touches again is mapped back from there (or read from
// the file when the system has freed it).
#pragma once

#include <cstddef>

namespace ownimage {

// The bytes of the program's own file mapped in this process, read-only and
// never written (no private copy of any page), and how many of them are
// resident.
struct Pages {
    std::size_t mapped = 0;
    std::size_t resident = 0;
};
Pages pages();

// Unmaps the resident pages of those mappings from this process. A mapping
// any page of which this process has written (the loader's relocated tables,
// data, a debugger's breakpoint) is left whole: its pages are the process's
// own copies, which the file does not hold. False when nothing was unmapped.
bool releaseResidentPages();

} // namespace ownimage
