// Small surgical changes to the XML parts of Office documents: a reader that
// knows where each token stands in the part's text, and edits that replace
// those stretches, so everything the program does not change stays exactly as
// the word processor wrote it (prefixes, declarations, whitespace).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

namespace office::xml {

// Namespaces of the parts the layer reads.
inline constexpr char16_t WordNs[] = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr char16_t DrawingNs[] = u"http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr char16_t SheetNs[] = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr char16_t SlideNs[] = u"http://schemas.openxmlformats.org/presentationml/2006/main";
inline constexpr char16_t RelationshipNs[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr char16_t WordDrawingNs[] =
    u"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr char16_t SheetDrawingNs[] =
    u"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
inline constexpr char16_t PictureNs[] = u"http://schemas.openxmlformats.org/drawingml/2006/picture";
inline constexpr char16_t WordShapeNs[] =
    u"http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
inline constexpr char16_t VmlNs[] = u"urn:schemas-microsoft-com:vml";
inline constexpr char16_t OdfTextNs[] = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0";
inline constexpr char16_t OdfDrawNs[] = u"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
inline constexpr char16_t OdfSvgNs[] = u"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";
inline constexpr char16_t XlinkNs[] = u"http://www.w3.org/1999/xlink";

// Reads a part and tells, for the token just read, the stretch of the part's
// text it was written in: [start(), end()).
class SpanReader {
public:
    explicit SpanReader(const QString& text) : m_text(text), m_reader(text) {}

    QXmlStreamReader::TokenType next();
    bool atEnd() const { return m_reader.atEnd(); }
    bool hasError() const { return m_reader.hasError(); }
    QXmlStreamReader& reader() { return m_reader; }
    qsizetype start() const { return m_start; }
    qsizetype end() const { return m_end; }
    // For a start element: where its tag begins (its "<").
    qsizetype tagStart() const;
    // The element is of namespace `ns` and local name `name`.
    bool is(const char16_t* ns, QLatin1StringView name) const;

private:
    const QString& m_text;
    QXmlStreamReader m_reader;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
};

struct Edit {
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
};

// The text with the edits made; edits must not overlap (touching is fine;
// edits at one place keep the order given).
QString applyEdits(const QString& text, QList<Edit> edits);

// Text content: & < > escaped, and characters XML 1.0 cannot hold dropped.
QString escapeText(const QString& text);
// An attribute value: as escapeText, quotes too.
QString escapeAttribute(const QString& text);

// A part's bytes as text (UTF-8, or UTF-16 with its byte-order mark).
QString decode(const QByteArray& part);

// Elements nested deeper than this are refused before a reader sees the part:
// a reader holds every open element, some hundred bytes each, so a few MB of
// bare start tags would take hundreds of MB. The bound is libxml2's default,
// so no document a word processor reads nests deeper.
inline constexpr int MaxDepth = 256;

// Attributes of one element, and elements of one part, at most. Qt's reader
// compares each attribute with every one before it in its element, so the
// time grows with the square of their number: the bound is counted here,
// before Qt sees the part. Word's and LibreOffice's richest elements (a root
// declaring every namespace) hold some forty; 128 keeps a 5 MB part of such
// elements well under a second.
inline constexpr int MaxAttributes = 128;
inline constexpr int MaxElements = 1 << 20;

// Looks at a part's structure without parsing it: false, with the reason in
// `why`, when its elements nest deeper than MaxDepth or it declares a document
// type (whose entities a reader would expand inside it), and false with
// `pastBounds` set when an element holds more than MaxAttributes attributes
// or the part more than MaxElements elements; Office and OpenDocument parts
// do none of these.
bool plainStructure(const QByteArray& part, QString* why, bool* pastBounds = nullptr);
// The part's text as UTF-8, its declaration saying so.
QByteArray encode(const QString& part);

// The start tag `tag` with attribute `name` (a qualified name) set to
// `value`: changed where it stands, else added at the tag's end.
QString setAttribute(const QString& tag, const QString& name, const QString& value);

// The value of an attribute of the current start element (namespace, name).
QString attribute(const QXmlStreamReader& reader, const char16_t* ns, QLatin1StringView name);

} // namespace office::xml
