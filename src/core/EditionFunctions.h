// Names that depend on the edition (the application identifier): the practice
// settings table, its key column and the users table. This edition (14) has
// none of them, so all three give the empty text here.
#pragma once

#include <QString>

namespace edition {
// Application identifiers of the editions that share this code base.
inline constexpr int kPractice2 = 2;
inline constexpr int kParams3 = 3;
inline constexpr int kGeneral7 = 7;
inline constexpr int kNum10 = 10;
inline constexpr int kRetail11 = 11;
inline constexpr int kRetail13 = 13;
inline constexpr int kTolvarin = 14;
} // namespace edition

QString VELTOGETGLOBALSETTINGSTABLENAME();
QString VELTOGETGLOBALSETTINGSIDFIELDNAME();
QString VELTOGETUSERSTABLENAME();
