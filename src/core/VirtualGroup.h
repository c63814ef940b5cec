// Virtual-group codes: option texts whose levels are joined by "/"
// ("Diabetes/Type 2/Insulin"), shown folded as "Diabetes [...]" in the
// multi-level lists and used by the code-table tree to place a new code.
#pragma once

#include <QString>

inline const QString VIRTUALGROUPSEPARATOR = QStringLiteral("/");
inline const QString VIRTUALGROUPMARKER = QStringLiteral("[...]");
inline constexpr int VIRTUALGROUPVALUE = -1;

// Separators in the code, less one when the trimmed code ends with one.
int VELTOGETVIRTUALGROUPLEVEL(const QString& code);
// The item's own name and the path of the group that holds it.
void VELTOGETVIRTUALGROUPPARTS(const QString& code, QString& lastPart, QString& parentPath);
// The code before its last separator (the innermost group's path).
QString VELTOGETLASTVIRTUALGROUP(const QString& code);

// Whether the key was down when the input being handled was generated.
bool VELTOALTKEYISPRESSED();
bool VELTOSHIFTKEYISPRESSED();
bool VELTOCONTROLKEYISPRESSED();
