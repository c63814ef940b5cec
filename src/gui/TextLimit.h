// The length a text edit takes, as its column holds it, without ever cutting
// a text to make it fit (Qt's own maximum length cuts a paste and a value set
// from code without a word):
// - a character typed that does not fit is refused with a beep and a note at
//   the edit that names the limit ("έως 15 χαρακτήρες");
// - a paste or a drop that does not fit is refused whole, with a message;
// - a value the program puts in goes through putLimitedText, which refuses
//   one that does not fit, with a message.
// A value set with setText is not refused by the edit (it shows it whole);
// the checks before a save find it there. Characters are counted as the
// servers count them: code points, not UTF-16 units.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// `length` characters at most (0: no limit). An edit's own validator goes on
// judging what fits.
void limitTextLength(QLineEdit* edit, int length);
// The limit of an edit, 0 for none.
int textLimit(const QWidget* edit);
// Characters as a column counts them.
int textLength(const QString& text);
// The note shown at a refused keystroke: "Το πεδίο δέχεται έως 15 χαρακτήρες".
QString textLimitNote(int length);
// The sign of a keystroke refused at the limit: a beep, and that note shown
// at the control.
void refuseKeystrokeAtLimit(QWidget* control, int length);
// The message of a paste refused whole at the limit.
void tellPasteRefused(int length);
// "Το κείμενο του πεδίου «Όνομα» είναι μεγαλύτερο από 15 χαρακτήρες." (the
// field's name left out when `field` is empty).
QString textTooLongText(const QString& field, int length);
// Whether the edit's text is within its limit (a text set with setText may
// not be).
bool fitsTextLimit(const QLineEdit* edit);
// Puts `text` into the edit when it fits; otherwise tells that it does not,
// naming `field` and the limit, and leaves the edit as it was. True when put.
bool putLimitedText(QLineEdit* edit, const QString& text, const QString& field = {});
