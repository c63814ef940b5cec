// The seed a fuzz run starts from: its own fixed one, so a failure repeats,
// or the one TOLVARIN_FUZZ_SEED names, for runs over other seeds (README).
#pragma once

#include <QtGlobal>

namespace testenv {

inline quint32 fuzzSeed(quint32 fixed)
{
    bool given = false;
    const quint32 chosen = qEnvironmentVariable("TOLVARIN_FUZZ_SEED").toUInt(&given);
    return given ? chosen : fixed;
}

} // namespace testenv
