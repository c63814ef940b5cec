// Message boxes, sounds and the ready-made messages every window shows.
//
// MSGBOX(title, text, icon, buttons, defaultButton, sound):
//   icon letters  "*" stop, "?" question, "!" exclamation, "i" information
//   button codes  "O", "OC", "ARI", "YNC", "YN", "RC" (exact match, else OK)
//   result        for "OC" and "YN" a bool (OK/Yes), otherwise the button id
//                 (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No).
// Texts may hold CR or CR LF line ends; they are shown as line breaks.
#pragma once

#include <QString>
#include <QVariant>

// Message texts join their lines with CR; the message box shows it as a line break.
inline const QString CR = QStringLiteral("\r");

class QWidget;

enum MsgBoxButtonId { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// The one-argument form: an information box captioned "Πληροφορία" ("Information"
// in English); returns nothing.
void MSGBOX(const QVariant& message);

// The full form. The attention sound plays only when `sound` holds a bool true.
QVariant MSGBOX(const QString& title, const QString& text, const QString& icon = {},
                const QString& buttons = {}, int defaultButton = 1,
                const QVariant& sound = QVariant());

// Warning box: message first, caption second (default "Προσοχή..." in Greek); always sounds.
void VELTOWARNINGBOX(const QString& text, const QString& title = QString());

void ATTNSOUND();
void GOODBYESOUND();
void WELCOMESOUND();

void NOACCESSMESSAGE();
void REMOTEMODEMESSAGE();
void VELTONOINTERNETACCESSMESSAGE();
void VELTORECORDDOESNOTEXISTMESSAGE();
void VELTOEXCELVERSIONRECORDSMESSAGE();
void SERVICENOTAVAILIABLE();

// The caption "Προσοχή" / "Caution" of the program's warnings.
QString cautionHeading();

// The owner rule: the active window, else the main window once it exists, else none.
QWidget* messageBoxOwner();

// CR and CR LF become line breaks.
QString messageTextForScreen(const QString& text);
// The text with invisible break points in its long words (a path, an
// address), for a message that shows one: the box wraps it inside its width
// instead of drawing it past its edge; what the text says does not change.
QString breakableLongWords(const QString& text);

// Name of the attention sound file, looked up beside the program.
inline const char* const ATTENTION_SOUND_FILE = "attention.wav";
