// Text and number helpers shared by every subsystem: number texts, Greek
// capitalisation for comparisons, character patterns, code-list filters, name
// splitting, code levels and the validity tests of e-mail addresses and digits.
// None of them keeps state or shows a message.
#pragma once

#include <QPair>
#include <QString>
#include <QVector>

class QWidget;

// True for a text of length 0 or one of blanks, tabs and line ends only.
bool isEmptyText(const QString& text);

QString ASNUMSTRING(double number);
QString LEADZERO(qint64 number, int width);
int VELTOGETBUILDNUMBER(const QString& version);
// Capitals without Greek accents; the result has the length of the input.
QString FULLGREEKUPPER(const QString& text);
// The program's order of names, as the servers order them by greek_upper()
// (appNameOrder, sql/SqlConnection.h): the FULLGREEKUPPER forms, so that
// case and accents do not move a name, then the texts themselves, character
// by character, whatever the machine's locale. Below zero: `a` first.
int compareNames(const QString& a, const QString& b);
QString VELTOPATTERNALIZE(const QString& text, bool keepLetters);
QString VELTOPATTERNALIZENUMBERNOSPACES(const QString& text);
int CALCDIGITSINSTRING(const QString& text);
bool VELTOISINTEGER(const QString& text);
bool VELTOVALIDATECHARACTERS(const QString& text, const QString& allowed);
bool VERIFYEMAIL(const QString& address);
// Alignment "L", "R" or "C" (upper case only); any other returns the trimmed text.
QString VELTOJUSTIFY(const QString& text, const QString& alignment, int width,
                     QChar fill = QLatin1Char(' '));
// Names are written surname first: part 1 gives the first name, any other the surname.
QString SPLITNAME(const QString& fullName, int part);
// Keeps only well-formed codes and ascending ranges of a typed code list.
QString VELTOCOMMASTRINGFIXRANGE(const QString& list);
void VELTOSETCODEFILTERTOOLIPTEXT(QWidget* control);
// Level layout: {start position from 1, length} per level.
using CodeLevelLayout = QVector<QPair<int, int>>;
int VELTOGETCODELEVEL(const QString& code, const CodeLevelLayout& layout);
