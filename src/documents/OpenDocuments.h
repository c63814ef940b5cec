// The two quick ways of taking a document the user works on in another
// program. Linux lists no documents another program has open: the document
// "active in Word" is the newest word-processor document of the desktop's
// recently-used list, and the pick among open documents is the picker of the
// Office subsystem (DDGETOPENEDDOCUMENTS) when this build has it, else a pick
// among the Office documents of the desktop's recently-used list.
#pragma once

#include <QString>

class QWidget;

// The newest word-processor document (.doc, .docx, .odt, .rtf) the desktop
// used; empty when there is none.
QString VELTOGETOPENDOCUMENTS(bool showMessage);
// The picker's choice; empty when cancelled or when there is nothing to pick (said in a message).
QString pickOpenDocument(QWidget* owner);
