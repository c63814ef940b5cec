// Splitting a text that holds a list into an array of its items. Blanks around
// each item are dropped; what cannot be used is left out without notice.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Items of a comma list, empty items included.
QStringList VELTOCOMMASTRING2ARRAYSTR(const QString& text);
// The whole numbers of a comma list: items that are not all digits, or whose
// value does not fit a signed 32-bit number, are left out.
QList<int> VELTOCOMMASTRING2ARRAYNUM(const QString& text);
// Items split at a one-character separator; a blank, a tab or no separator at
// all gives an empty array (carriage return and line feed are accepted).
QStringList VELTOSEPARATORSTRING2ARRAYSTR(const QString& text, const QString& separator);
// The lines of a text whose lines end with carriage return and line feed.
QStringList VELTOSEPARATORSTRING2ARRAYSTRCRLF(const QString& text);
