// Short forms for the captions of the menu and toolbar tables: three texts
// picked by the interface language, two by the force-English switch, or one.
#pragma once

#include <QString>

#include "core/Glt.h"

namespace menutexts {

inline QString tri(const char* greek, const char* english, const char* turkish) {
    return GLT({QString::fromUtf8(greek), QString::fromUtf8(english), QString::fromUtf8(turkish)});
}

inline QString two(const char* greek, const char* english) {
    return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
}

inline QString one(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace menutexts
