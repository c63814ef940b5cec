// The program's run-time number and date format as a test found it, put back
// when the test ends: a test that switches to the practice's Greek form
// (SETGREEKFORMAT) leaves no other test with it.
#pragma once

#include "core/RuntimeDefaults.h"

namespace testenv {

struct KeptRuntimeFormat {
    RuntimeSettings kept = AppRuntime;
    KeptRuntimeFormat() = default;
    KeptRuntimeFormat(const KeptRuntimeFormat&) = delete;
    KeptRuntimeFormat& operator=(const KeptRuntimeFormat&) = delete;
    ~KeptRuntimeFormat() { AppRuntime = kept; }
};

} // namespace testenv
