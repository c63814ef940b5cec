// The texts of the update and FTP messages: Greek, or English when the
// English switch is on.
#pragma once

#include <QString>

#include "core/Glt.h"

inline const QString kUpdateCrLf = QStringLiteral("\r\n");

inline QString updateText(const char* greek, const char* english) {
    return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
}

inline QString updateCaution() {
    return updateText("Προσοχή", "Caution");
}

inline QString updateInformation() {
    return updateText("Πληροφορία", "Information");
}
