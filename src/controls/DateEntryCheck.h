// A date typed or pasted into a date edit is judged when the edit is left: a
// date outside the years a date column holds (31-12-1752, 01-01-7901) is
// emptied there and told, and a text that is no date that exists (31-02-2001,
// 00-99-99) is told and stays for correction; either way the focus comes back
// to the edit while the user stays in the same form. Leaving for the form's
// Cancel, another window or a closing form judges nothing (OK still refuses).
#pragma once

#include <QString>
#include <functional>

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
// A date that exists but lies outside the years a date column holds.
bool unstorable(const QDate& date, bool exists);
// After `edit` lost the focus: when `problem` is not empty and the focus went
// on within the edit's form, runs `empty` (given for a date that cannot be
// stored: it empties the edit as the edit holds dates), shows `problem`, and
// gives the edit the focus back with its text selected. True when it refused.
bool refuseOnLeaving(QLineEdit* edit, const QString& problem, const std::function<void()>& empty = {});

} // namespace dateentry
