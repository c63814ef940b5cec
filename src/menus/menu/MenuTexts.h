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

// A caption that shows its key after a tab ("Εξοδος\tAlt+F4").
inline QString withKey(const QString& caption, const char* key) {
    return caption + QLatin1Char('\t') + QLatin1String(key);
}

// The virtual-key codes of the function keys the menus bind.
inline constexpr int VK_F1 = 112;
inline constexpr int VK_F4 = 115;

} // namespace menutexts
