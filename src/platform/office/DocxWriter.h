// A rich text written as a Word document (.docx): its paragraphs with their
// alignment, bulleted and numbered list items, and runs with their font,
// size, bold, italic, underline and colour; line breaks and tabs; pictures
// embedded as PNG parts of the package. What a .docx cannot be asked to
// hold of a QTextDocument (tables, frames) goes in as its text.
#pragma once

#include <QString>

class QTextDocument;

namespace office {

// Writes the document to `path`; false with a technical text in `error`.
bool writeDocx(const QTextDocument& document, const QString& path, QString* error);

} // namespace office
