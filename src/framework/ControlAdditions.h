// Small operations every control and window of the program has: a resize
// trigger, enabling by a logical, focusing by a simulated click, posted
// selection and caret scrolling in edits and combo boxes, tab texts by page
// name, the children of a window, and the window placement as text.
//
// The selection and caret operations are posted: they take effect after the
// event being handled, so focus-change handling may use them.
#pragma once

#include <QFont>
#include <QList>
#include <QSize>
#include <QString>
#include <QVariant>

class QComboBox;
class QObject;
class QTabWidget;
class QWidget;

// Width +1, then -1: the control lays its contents out again.
void RESIZETRIGGER(QWidget* control);
// Enables for a logical true or anything that is not a logical; disables for false.
void SETENABLE(QWidget* control, const QVariant& flag = true);
// A left-button press and release at the control's top-left corner, posted.
void SETFOCUSCLICK(QWidget* control);
// Sizes an extended combo box (Qt's combo box is its own inner box) without
// moving it; the size given back.
QSize CUSTOMSIZE(QComboBox* combo, const QSize& size);
// Line edits, plain and rich multi-line edits and editable combo boxes.
void VELTOSETSELECTION(QWidget* edit, int start, int end);
void VELTOSCROLLTOCURSOR(QWidget* edit);

// Sets the tab text of the page named `page` (its object name); false for an
// unknown page or an empty text.
bool SETTABTEXT(QTabWidget* tabs, const QString& page, const QString& text);
void SETTABCAPTION(QTabWidget* tabs, const QString& page, const QString& text);
// The pages of a tab control, in tab order.
QList<QWidget*> A_PAGES(const QTabWidget* tabs);

// A font that carries the character-set byte of the program's multilingual
// font (1 default, 161 Greek, 162 Turkish); Qt picks the glyphs itself, the
// byte is kept for whoever asks.
class VELTOFONT : public QFont {
public:
    using QFont::QFont;
    // Stores a numeric value as the byte (its low eight bits); anything else
    // is ignored. The value given is answered.
    QVariant CHARSET(const QVariant& value);
    int charset() const { return m_charset; }

private:
    int m_charset = 1;
};

// Every child object of a window, depth first.
QList<QObject*> VELTOGETALLCHILDREN(const QWidget* window);

// "flags,show,minX,minY,maxX,maxY,left,top,right,bottom": show 3 maximised,
// 2 minimised, 1 normal; the normal position in the parent's coordinates.
QString windowPlacement(const QWidget* window);
// Restores it (ten numbers; a piece that is no number counts as 0) and shows
// the window in that state; anything else shows it centred.
void setWindowPlacement(QWidget* window, const QString& placement);
