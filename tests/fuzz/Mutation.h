// Damaged input as a hostile file or a bad disk makes it: a fixed-seed
// generator, so a run repeats exactly, and a few changes of a sound file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <sys/resource.h>

#include "common/FuzzSeed.h"

namespace fuzz {

// The runs of one harness: few enough for seconds, fixed so a failure repeats.
inline constexpr int kRounds = 1500;
inline constexpr quint32 kSeed = 20261218;

// The seed a harness starts from (common/FuzzSeed.h).
inline quint32 seed(quint32 fixed = kSeed) {
    return testenv::fuzzSeed(fixed);
}

// One to five changes: a byte set or flipped, a telling number written over a
// few bytes, a piece cut out, repeated or taken from a dictionary of the
// format's own words, or the file cut short.
inline QByteArray mutate(QByteArray bytes, QRandomGenerator& random, const QList<QByteArray>& words = {}) {
    const int changes = 1 + int(random.bounded(5));
    for (int c = 0; c < changes; ++c) {
        const qsizetype size = bytes.size();
        const qsizetype at = size > 0 ? qsizetype(random.bounded(quint32(size))) : 0;
        switch (random.bounded(8)) {
        case 0:
            if (size > 0)
                bytes[at] = char(random.bounded(256));
            break;
        case 1:
            if (size > 0)
                bytes[at] = char(bytes[at] ^ char(1 << random.bounded(8)));
            break;
        case 2: { // a size or count field: zero, all ones, large, negative
            const quint32 values[] = {0, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, quint32(size), random.generate()};
            const quint32 v = values[random.bounded(6)];
            for (int b = 0; b < 4 && at + b < size; ++b)
                bytes[at + b] = char((v >> (8 * b)) & 0xFF);
            break;
        }
        case 3:
            bytes.remove(at, 1 + qsizetype(random.bounded(16)));
            break;
        case 4: { // a piece repeated
            const QByteArray piece = bytes.mid(at, 1 + qsizetype(random.bounded(64)));
            bytes.insert(at, piece.repeated(1 + int(random.bounded(8))));
            break;
        }
        case 5:
            if (!words.isEmpty())
                bytes.insert(at, words.at(int(random.bounded(quint32(words.size())))));
            break;
        case 6:
            if (random.bounded(4) == 0)
                bytes.truncate(at);
            break;
        default: { // a run of digits: a long number, a huge size
            bytes.insert(at, QByteArray(1 + int(random.bounded(12)), char('0' + random.bounded(10))));
            break;
        }
        }
    }
    return bytes;
}

// The process's peak resident memory so far.
inline long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace fuzz
