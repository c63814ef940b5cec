// The address-list cleaner: turns a typed or pasted list (display names, angle
// brackets, any separators) into valid, lower-case addresses joined by ", ",
// without repeats and, when asked, without the addresses (or whole domains,
// "*@domain") of the unsubscribe table `Unsub`. It counts what it found, can
// group the result in lines, and can show its progress in a progress window
// whose cancel button stops it.
//
// Repeats are whole addresses compared without regard to case: "ann@x.gr" is
// no repeat of "joann@x.gr". The unsubscribe table is asked with bound values
// compared in capitals on both sides; a failed question counts as "not
// unsubscribed".
#pragma once

#include <QString>

class VELTOPROGRESSWINDOW;

// While set, cleaning an empty list shows no message; the cleaner clears it
// after an empty list.
inline bool EmailFinalizerSilent = false;

class VELTOEMAILFINALIZER {
public:
    struct Counts {
        int valid = 0;
        int duplicates = 0;
        int unsubscribed = 0;
        int kept = 0;
    };

    // The cleaned list. With `lineBreaks` and `perLine` > 0 every group of
    // `perLine` addresses ends a line and an empty line follows it. With
    // `showProgress` the scan runs in `progress` (or a window of its own) and
    // stops at its cancel button, with a message and the addresses found so far.
    QString FINALIZE(const QString& list, bool checkUnsubscribed = false, Counts* counts = nullptr,
                     bool removeDuplicates = false, VELTOPROGRESSWINDOW* progress = nullptr,
                     bool showProgress = false, bool lineBreaks = false, int perLine = 0);
    // True when the address or its domain is in the unsubscribe table.
    bool CHECKUNSUBSCRIBED(const QString& address);
    // FINALIZE for lists that keep their case, always with progress: besides
    // repeats and unsubscribed addresses, drops the addresses the exclusion
    // list holds (counted as repeats).
    QString SORTOUT(const QString& list, const QString& exclusion, bool checkUnsubscribed,
                    Counts* counts = nullptr, bool removeDuplicates = true,
                    VELTOPROGRESSWINDOW* progress = nullptr);

private:
    struct Run;
    QString scan(Run& run, Counts* counts);
};
