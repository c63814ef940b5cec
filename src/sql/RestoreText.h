// The restore's texts in the user's language (Greek, else English) and the
// one way its steps refuse.
#pragma once

#include <QString>

#include "core/Glt.h"

namespace restoretext {

inline QString text(const char* greek, const char* english) {
    return GLT({QString::fromUtf8(greek), QString::fromUtf8(english), QString::fromUtf8(english)});
}

inline bool refuse(QString* reason, const QString& why) {
    if (reason)
        *reason = why;
    return false;
}

inline QString notThisProgramsBackup() {
    return text("Το αρχείο δεν είναι backup της βάσης δεδομένων του προγράμματος.",
                "The file is not a backup of the program's database.");
}

} // namespace restoretext
