// The program's RTF layer: rich text of memo columns and documents read into a
// QTextDocument (RtfReader) and written back (RtfWriter).
//
// The reader knows fonts and sizes, bold/italic/underline/strike-out, text and
// background colours, alignment, bullets and numbering, paragraphs and line
// breaks, table text (cells separated by tabs, one paragraph per row), \uN and
// \'xx in the document's code page (1253 Greek by default of the program,
// 1252 and the font's character set understood). Embedded objects, pictures,
// field instructions, headers, footers and every unknown destination are
// skipped: nothing in a file is ever run or fetched. Broken input never
// crashes or hangs the reader: groups are bounded in depth, numbers clamped and
// binary runs skipped by their stated length within the input.
//
// PNG and JPEG pictures are shown within a total of pixels (4 bytes each once
// decoded): kMaxTextPicturePixels for the pictures of one text, and
// kMaxDocumentPicturePixels for all a document holds (read from texts or put
// in by the editor, admitPicture). Each picture's size is read from its header
// first; one that would pass a total is left out undecoded, as metafiles are.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class QTextDocument;

namespace rtf {

// True when the text starts (after blanks) with "{\rtf".
bool isRtf(const QByteArray& data);
bool isRtf(const QString& text);

// What a text may make of a document: the time and memory of a QTextDocument
// grow with its paragraphs and characters (some 10 µs and 800 bytes a
// paragraph), so a text is measured before it is read and refused past
// these. The program's editors take at most 500,000 characters; a text of a
// picture or two stays well inside the size.
inline constexpr qsizetype kMaxReadSize = qsizetype(32) << 20; // characters (bytes) of the text as stored
inline constexpr int kMaxParagraphs = 50'000;
inline constexpr qsizetype kMaxCharacters = 1'000'000; // characters it puts into the document
// Paragraphs of bulleted or numbered lists: Qt marks every item of a list
// changed when one is added to it, so a list's cost grows with the square of
// its items (20,000 took 11 s, 50,000 78 s, a bare Qt program alike).
inline constexpr int kMaxListParagraphs = 5'000;

enum class Fit {
    Fits,
    TooLarge,          // more than kMaxReadSize
    TooManyParagraphs, // more than kMaxParagraphs
    TooMuchText,       // more than kMaxCharacters
    TooManyListItems,  // more than kMaxListParagraphs, found while it is read
};

// Counts what a text would make without reading it: its size, and an upper
// bound of its paragraphs (paragraph and row ends of RTF, line ends of plain
// text); Fits when both are inside the bounds.
Fit measure(const QString& text);

// Replaces the document's content. Bytes above 127 outside escapes are
// characters of the document's code page. Data that is not RTF is shown as
// plain text (UTF-8 when valid, else code page 1253). A text past the bounds
// leaves the document empty and says which.
Fit read(QTextDocument& document, const QByteArray& data);
// The same for text already in Unicode (a memo column's value): characters
// above 127 are taken as they are. Text that is not RTF is plain text.
Fit read(QTextDocument& document, const QString& text);
// Plain text into the document, within the same bounds.
Fit readPlain(QTextDocument& document, const QString& text);

// The plain text of an RTF (or plain) text: paragraphs joined by "\n"; empty
// for a text past the bounds.
QString toPlainText(const QString& text);

inline constexpr qint64 kMaxTextPicturePixels = 24'000'000;     // about 96 MB decoded
inline constexpr qint64 kMaxDocumentPicturePixels = 40'000'000; // about 160 MB decoded

// Counts a picture of `size` into the document's total; false (nothing
// counted) when it would pass kMaxDocumentPicturePixels.
bool admitPicture(QTextDocument& document, QSize size);
// The document holds no pictures any more (its content was replaced).
void forgetPictures(QTextDocument& document);

} // namespace rtf
