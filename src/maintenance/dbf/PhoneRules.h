// The rewrite rules of stored telephone numbers, from the old numbering (area
// codes 01, 031 to 081, prefixes 09x) to the ten-digit form, in separate runs:
//   step 1   NEWPHONEFORMAT: the new area code with a separator; local numbers get one
//   step 2   NEWPHONEFORMAT2: a leading 0 becomes 2; 0800/0801/0807/090 lose it; 096 -> 896
//   step 3   NEWPHONEFORMAT3: 091-095, 097-099 become 691-695, 697-699
//   "00"     EDITINTERNATIONALPHONES: "20" and more than 7 digits gets its "0" back
// Pure functions of their arguments. Step 1 leaves a value it already wrote
// alone, so a second run changes nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>

QString NEWPHONEFORMAT(const QString& value, const QString& separator, const QString& prefix5,
                       const QString& prefix6);
QString NEWPHONEFORMAT2(const QString& value);
QString NEWPHONEFORMAT3(const QString& value);
QString EDITINTERNATIONALPHONES(const QString& value);

// The step-1 pieces.
QString REMOVEALLSPACES(const QString& text);
bool ISVALIDDIGITS(const QString& text);
bool ISVALIDDIGITS2(const QString& text);
QStringList GETUPTOFIRSTALPHA(const QString& text);
QStringList GETUPTOFIRSTCHR(const QString& text);
bool ISALLREADYEDITED(const QString& number);
// {true, the number without its separator} when at most one of the
// characters at positions 3 to 5 is one of "-,./"; {false, the number}
// when two or three are.
std::pair<bool, QString> REMOVEDIAXOR(const QString& number);
// {true, new area code + separator + the rest} for the first row of the
// area-code table the number begins with; {false, the number} for none.
std::pair<bool, QString> EDITPROTHEMA(const QString& number, const QString& separator);
// A local number of `count` digits given its area code: 7 digits "010", 5 and
// 6 digits the trimmed prefix of their length when both prefixes are given;
// {false, the digits} otherwise.
std::pair<bool, QString> ADDPROTHEMA(const QString& digits, int count, const QString& prefix5,
                                     const QString& prefix6, const QString& separator);
