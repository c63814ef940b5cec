// Files a user asks for (a report as PDF or document, a spreadsheet): each
// gets a file of its own, in the folder the user chose last on this
// workstation (else the documents folder), created exclusively so nothing is
// ever overwritten (the next number on a clash); afterwards the desktop opens
// it, or the user is told where it is.
#pragma once

#include <QString>

class QWidget;

namespace useroutputs {

// The folder proposed: the one chosen last on this workstation while it
// exists, else the documents folder (made when missing), else the home folder.
QString folder();

// Asks where to save (a free name of `baseName` and `extension` proposed in
// folder()), creates that file empty and exclusively, the next numbered name
// when it exists, and remembers its folder. Empty when the user cancelled or
// the file could not be made (then said).
QString askNewFile(QWidget* owner, const QString& baseName, const QString& extension,
                   const QString& filterName);

// Opens the file with the desktop's program; where none is set up for it,
// tells the user where the file is. True when it was opened.
bool show(const QString& file);

} // namespace useroutputs
