// The address-list cleaner: turns a typed or pasted list (display names, angle
// brackets, any separators) into valid, lower-case addresses joined by ", ".
#pragma once

#include <QString>

// While set, cleaning an empty list shows no message; the cleaner clears it
// after an empty list.
inline bool EmailFinalizerSilent = false;

class VELTOEMAILFINALIZER {
public:
    struct Counts {
        int valid = 0;
        int duplicates = 0;
        int kept = 0;
    };

    // The cleaned list; counts (when given) receives the numbers of valid,
    // duplicate and kept addresses.
    QString FINALIZE(const QString& list, Counts* counts = nullptr, bool removeDuplicates = false);
};
