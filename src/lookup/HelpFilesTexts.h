// Texts of the code-table tools: Greek unless English is forced, and counts
// grouped by the program's thousands separator.
#pragma once

#include <QString>

#include "core/Glt.h"
#include "fields/Picture.h"

inline QString helpFilesText(const char* greek, const char* english) {
    return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
}

inline QString helpFilesCount(qint64 n) {
    return transformValue(n, QLatin1Char('N'), 11, 0, QStringLiteral("999,999,999")).trimmed();
}
