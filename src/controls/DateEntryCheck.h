// A date typed into a date edit is judged when the edit is left: a text that
// is no date that exists (31-02-2001, 00-99-99) or a date outside the years a
// date column holds is refused there, in words, as OK would refuse it later.
// The text stays for correction and the focus comes back to it while the user
// stays in the same form; leaving for the form's Cancel, another window or a
// closing form judges nothing (OK still does).
#pragma once

#include <QString>

class QDate;
class QLineEdit;

namespace dateentry {

// 01-01-1753 to 31-12-7900: the years the program's date columns hold.
bool storable(const QDate& date);
// The messages, in the user's language, ending with the text as typed.
QString impossibleText(const QString& typed);
QString outOfRangeText(const QString& typed);
// What is wrong with a typed date as the edit read it (`exists` false: the
// text is no date that exists); empty for no date or a storable one.
QString problem(const QString& typed, const QDate& date, bool exists);
// After `edit` lost the focus: shows `problem` when it is not empty and the
// focus went on within the edit's form, then gives the edit the focus back
// with its text selected. True when it refused.
bool refuseOnLeaving(QLineEdit* edit, const QString& problem);

} // namespace dateentry
