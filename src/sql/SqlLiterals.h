// SQL literals and the stored date text. Every value that goes into a
// statement text passes through these functions (or is a bound parameter).
//
// Dates are stored and compared as 23-character texts "yyyy-mm-dd hh:mm:ss.mmm",
// so a date literal is written in that same form: text comparison on every
// server then orders and matches correctly. A LIKE pattern escapes its own %, _
// and ! and carries " ESCAPE '!'" after the closing apostrophe.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// The escape character of every LIKE pattern the program builds.
inline constexpr char SQL_LIKE_ESCAPE_CHAR = '!';

// Any value as an SQL literal: text quoted (NULs dropped, apostrophes doubled,
// trimmed), date as '2024-01-05 00:00:00.000' (empty date: NULL), bool as 1/0,
// number with a decimal point. With like = true a text becomes the prefix
// pattern 'abc%' ESCAPE '!' and a date '2024-01-05%'. An object shows a
// message; other types give "".
QString ASSQLSTRING(const QVariant& value, const QVariant& like = QVariant());
// A long text, untrimmed; an empty one gives ' '.
QString ASSQLMEMO(const QString& text);
// A "contains" pattern: '%text%' ESCAPE '!'.
QString ASSQLCONTAINS(const QString& text);
// The text inside a LIKE pattern: %, _ and the escape character escaped.
QString sqlLikeEscaped(const QString& text);

// The stored date text of a date; the empty text for the empty date.
QString DATE2SQL(const QDate& date);
// The date of a stored date text (positions 1-10); NULL, blanks or a wrong date: the empty date.
QDate SQL2DATE(const QVariant& value);
// "dd-mm-yyyy" of a stored date text, or "" for NULL or a blank date part.
QString SHOWASDATE(const QVariant& value);
// A structure row {name, type letter, length, decimals} of a stored date column.
bool VELTOSQLISTIMESTAMP(const QVariantList& structureRow);
