// The readable one-line form of an AND/OR/NOT selection ({AND, OR, NOT}
// lists of entries whose first element is the display text), shown in the
// print windows' edit fields and in report titles:
//
//   AND X, Y; OR -; NOT Z   ->   [X AND Y] AND [ NOT Z]
//
// Report definitions reach it by name with up to two arguments.
#pragma once

#include <QString>
#include <QVariant>

// `maxLength` is used only when it is a number above 0: each display text is
// then cut to that many characters before it is trimmed. Anything but an
// array of three lists gives "".
QString ASSEMBLYANDORNOTSTRING(const QVariant& selection, const QVariant& maxLength = QVariant());
