// Writes a QTextDocument as RTF (code page 1253): fonts and sizes,
// bold/italic/underline/strike-out, text and background colours, alignment,
// bullets and numbering, line breaks, tabs and tables. Greek and every other
// character of code page 1253 become \'xx; characters outside it become \uN
// with "?" for readers that know no Unicode. The output is plain ASCII.
#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace rtf {

QByteArray write(const QTextDocument& document);
// The same as text, for a memo column.
QString writeString(const QTextDocument& document);
// RTF of a plain text (each line a paragraph) in the document's default font.
QString fromPlainText(const QString& text);

} // namespace rtf
