// The control codes of the character printer in use, program-wide: the
// character-mode engines set them for their printer, and the texts of a
// printout's lines take them. Empty until an engine has run.
#pragma once

#include <QString>

inline QString PRINTERRESET;
inline QString PRINTERSETUP;
inline QString PRINTERADVANCE;
inline QString PRINTERFORMFEED;
inline QString PRINTERCONDENSEDON;
inline QString PRINTERCONDENSEDOFF;
inline QString PRINTERDOUBLESTRIKEON;
inline QString PRINTERDOUBLESTRIKEOFF;
inline QString PRINTERPAGELENGTH;

namespace printercodes {
inline const QChar ESC(27);
inline const QChar LF(10);
inline const QChar SI(15);
inline const QChar DC2(18);
inline const QChar FF(12);
// Number of a text the way the summed columns of a printout hold it: with the
// decimal comma the points are thousands marks ("1.234,50" is 1234.5),
// otherwise the commas are; blanks around it do not count. Not a number: 0.
double columnNumber(const QString& text);
// The alert of a page ejected with more lines printed than it holds.
void programmerAlert(int remaining);
} // namespace printercodes
