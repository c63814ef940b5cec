// The pages of the program's own file (its code and read-only data) that the
// process has in memory. The start-up runs and reads far more of the program
// than the idle main window needs (the log-in, the checks, the menus and
// toolbars being built); those pages stay resident until the system is short
// of memory. Handing them back once the start-up is over frees them at once:
// a page that anything still uses is read in again when next touched, from
// the page cache or the file.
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

// Asks the system to reclaim the resident pages of those mappings: a page that
// another process maps too (another copy of the program) is left where it is,
// and pages written by this process (relocated tables, data) are not touched.
// False where the system cannot do so (before Linux 5.4) or nothing is mapped.
bool releaseResidentPages();

} // namespace ownimage
