#include "core/EditionFunctions.h"

#include "core/AppSettings.h"

QString VELTOGETGLOBALSETTINGSTABLENAME() {
    switch (AppSettings.applicationId) {
    case edition::kPractice2:
        return QStringLiteral("CompDat");
    case edition::kParams3:
        return QStringLiteral("Params");
    case edition::kGeneral7:
        return QStringLiteral("General");
    case edition::kNum10:
        return QStringLiteral("Num");
    case edition::kRetail13:
        return QStringLiteral("GenSet");
    default:
        return {};
    }
}

QString VELTOGETGLOBALSETTINGSIDFIELDNAME() {
    switch (AppSettings.applicationId) {
    case edition::kPractice2:
        return QStringLiteral("CID");
    case edition::kNum10:
    case edition::kRetail13:
        return QStringLiteral("ID");
    default:
        return {}; // a single-row table without key, or no table
    }
}

QString VELTOGETUSERSTABLENAME() {
    // No edition known to this code base lists a users table by this function.
    return {};
}
