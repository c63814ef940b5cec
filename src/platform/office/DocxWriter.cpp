/*
 * Writes a QTextDocument as the XML parts of a .docx package. writeDocx() turns each text block
 * into a paragraph and each fragment into a run or a drawing, then adds the numbering, the
 * relationships and the pictures and saves the package. DocxPictures is shared by all paragraphs
 * and collects the PNG parts as drawings are asked for, so the body has to be built before the
 * relationships and parts are written. The parts refer to one another by fixed ids (numId 1 and 2,
 * rIdImage1 and up), which must agree wherever they are written.
 */
#include "platform/office/DocxWriter.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>

#include "platform/office/OfficePackage.h"

namespace office {

namespace {

const char* const kDocxMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const kDocxRelations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// EMU (English Metric Units) of one pixel at 96 dpi.
constexpr qint64 kEmuPerPixel = 9525;

// Text for an XML text node or attribute: escaped, without the control
// characters XML 1.0 cannot carry.
QString docxText(const QString& text) {
    // The characters are dropped before escaping because XML 1.0 forbids them even as character
    // references; a carriage return goes too, while tab and line feed stay.
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n')
            clean += c;
    return clean.toHtmlEscaped();
}

// Builds the w:rPr element from the properties the format sets. The elements stand in the order
// the WordprocessingML schema prescribes (fonts, bold, italic, strike, colour, size, underline,
// shading), so a new one has to go in at its place in that sequence.
QString docxRunProperties(const QTextCharFormat& f) {
    QString p;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty()) {
        // Only the first family is written; it is escaped because it lands in an attribute.
        const QString face = docxText(families.first());
        p += QStringLiteral("<w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:cs=\"%1\"/>").arg(face);
    }
    if (f.fontWeight() >= QFont::Bold)
        p += QStringLiteral("<w:b/>");
    if (f.fontItalic())
        p += QStringLiteral("<w:i/>");
    if (f.fontStrikeOut())
        p += QStringLiteral("<w:strike/>");
    // QColor::name() gives "#1a2b3c" while w:val wants "1A2B3C", hence the dropped first
    // character.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        p += QStringLiteral("<w:color w:val=\"%1\"/>").arg(f.foreground().color().name().mid(1).toUpper());
    // w:sz counts half points, so 10.5 pt becomes 21; a format without a point size reports 0 and
    // gets no element.
    if (f.fontPointSize() > 0)
        p += QStringLiteral("<w:sz w:val=\"%1\"/>").arg(qRound(f.fontPointSize() * 2));
    if (f.fontUnderline())
        p += QStringLiteral("<w:u w:val=\"single\"/>");
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        p += QStringLiteral("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%1\"/>")
                 .arg(f.background().color().name().mid(1).toUpper());
    return p.isEmpty() ? QString() : QStringLiteral("<w:rPr>") + p + QStringLiteral("</w:rPr>");
}

// A run's text: tabs, line breaks and the text between them.
QString docxRunText(const QString& text) {
    QString out;
    QString pending;
    // Writes the text gathered so far as one w:t. xml:space="preserve" keeps the leading and
    // trailing spaces, which matter where a sentence is split over several runs.
    const auto flush = [&] {
        if (!pending.isEmpty())
            out += QStringLiteral("<w:t xml:space=\"preserve\">") + docxText(pending) + QStringLiteral("</w:t>");
        pending.clear();
    };
    // Pending text is flushed before each tab or break to keep the order: "a", a tab and "b" give
    // w:t, w:tab, w:t. U+2028 is how Qt stores a line break inside a block, and U+FFFC only marks
    // the place of an embedded object, so it is left out.
    for (const QChar c : text) {
        if (c == u'\t') {
            flush();
            out += QStringLiteral("<w:tab/>");
        } else if (c == QChar::LineSeparator || c == u'\n') {
            flush();
            out += QStringLiteral("<w:br/>");
        } else if (c != QChar::ObjectReplacementCharacter) {
            pending += c;
        }
    }
    flush();
    return out;
}

// Gives the w:jc value, where "both" means justified; an empty result, as for left alignment,
// leaves the element out.
QString docxAlignment(Qt::Alignment alignment) {
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("both");
    return {};
}

// The pictures of the document, each written once as a PNG part.
class DocxPictures {
public:
    // Only a reference is kept, so the document must outlive this object.
    explicit DocxPictures(const QTextDocument& document) : m_document(document) {}

    // The drawing of one picture, or nothing when the document lacks it.
    QString drawing(const QTextImageFormat& format) {
        const QString name = format.name();
        // The resource name is the key: a picture used several times is encoded once, and later
        // uses refer to the same part.
        if (!m_ids.contains(name)) {
            const QImage image = m_document.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
            // Nothing has been recorded yet at this point, so a missing picture takes no id and
            // leaves no gap in the numbering.
            if (image.isNull())
                return {};
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            // Ids count from 1 in the order of m_parts, so the part at index i has id i + 1;
            // writeDocx() relies on this when it writes the relationships.
            const int id = int(m_ids.size()) + 1;
            m_ids.insert(name, id);
            m_parts.append({QStringLiteral("word/media/image%1.png").arg(id), png});
            m_sizes.insert(name, image.size());
        }
        const int id = m_ids.value(name);
        const QSize natural = m_sizes.value(name);
        // A positive size in the format wins over the image's own. Any fraction of a pixel is cut
        // off before the conversion: a width of 100.5 gives 100 * 9525 = 952500.
        const qint64 cx = qint64(format.width() > 0 ? format.width() : natural.width()) * kEmuPerPixel;
        const qint64 cy = qint64(format.height() > 0 ? format.height() : natural.height()) * kEmuPerPixel;
        // The rIdImage id must match the relationship that writeDocx() writes for the same
        // picture.
        return QStringLiteral(
                   "<w:r><w:drawing><wp:inline><wp:extent cx=\"%1\" cy=\"%2\"/><wp:docPr id=\"%3\" "
                   "name=\"Picture %3\"/><a:graphic><a:graphicData "
                   "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr>"
                   "<pic:cNvPr id=\"%3\" name=\"image%3.png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>"
                   "<a:blip r:embed=\"rIdImage%3\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                   "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>"
                   "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
                   "</a:graphic></wp:inline></w:drawing></w:r>")
            .arg(cx)
            .arg(cy)
            .arg(id);
    }
    const QList<QPair<QString, QByteArray>>& parts() const { return m_parts; }

private:
    const QTextDocument& m_document;
    QHash<QString, int> m_ids;
    // The images' own pixel sizes, for formats that give no width or height.
    QHash<QString, QSize> m_sizes;
    QList<QPair<QString, QByteArray>> m_parts;
};

// Separates numbered lists from bulleted ones and no more: letters and Roman numerals count as
// numbered, and docxNumbering() has only a decimal form for them.
bool isNumbered(QTextListFormat::Style style) {
    return style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha ||
           style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman ||
           style == QTextListFormat::ListUpperRoman;
}

QString docxParagraph(const QTextBlock& block, DocxPictures& pictures) {
    QString properties;
    // Null for a block outside any list, which then gets no w:numPr.
    if (QTextList* list = block.textList()) {
        // Qt counts list indents from 1 and Word its levels from 0 to 8, so indent 1 becomes level
        // 0 and indent 12 is held at level 8. The numId chosen below, 2 for numbered and 1 for
        // bulleted, must agree with docxNumbering().
        const int level = qBound(0, list->format().indent() - 1, 8);
        properties += QStringLiteral("<w:numPr><w:ilvl w:val=\"%1\"/><w:numId w:val=\"%2\"/></w:numPr>")
                          .arg(level)
                          .arg(isNumbered(list->format().style()) ? 2 : 1);
    }
    const QString jc = docxAlignment(block.blockFormat().alignment());
    if (!jc.isEmpty())
        properties += QStringLiteral("<w:jc w:val=\"%1\"/>").arg(jc);
    QString out = QStringLiteral("<w:p>");
    // w:pPr has to be the first child of w:p, with w:numPr before w:jc inside it.
    if (!properties.isEmpty())
        out += QStringLiteral("<w:pPr>") + properties + QStringLiteral("</w:pPr>");
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        // An image fragment's text is only a placeholder, so the drawing takes its place among the
        // runs.
        if (format.isImageFormat()) {
            out += pictures.drawing(format.toImageFormat());
            continue;
        }
        const QString text = docxRunText(fragment.text());
        // The text is joined with + rather than arg(), so a "%1" typed by the user stays as it is.
        if (!text.isEmpty())
            out += QStringLiteral("<w:r>") + docxRunProperties(format) + text + QStringLiteral("</w:r>");
    }
    return out + QStringLiteral("</w:p>");
}

// Defines two lists of nine levels: numId 1 points to the bullets (abstractNum 0) and numId 2 to
// the decimal numbers (abstractNum 1).
QByteArray docxNumbering() {
    QString levels[2];
    for (int level = 0; level < 9; ++level) {
        // In twentieths of a point, half an inch a level: 720 for level 0, 2160 for level 2.
        const int indent = 720 * (level + 1);
        // One pass each: the "%1." of a level's text is Word's, not ours.
        levels[0] += QStringLiteral("<w:lvl w:ilvl=\"%1\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"%2\"/>"
                                    "<w:pPr><w:ind w:left=\"%3\" w:hanging=\"360\"/></w:pPr></w:lvl>")
                         .arg(QString::number(level), QString(QChar(0x2022)), QString::number(indent));
        // In "%%2." the first % stays and %2 takes level + 1, so level 0 gets "%1." and level 2
        // gets "%3.", which Word fills with the number of that level.
        levels[1] += QStringLiteral("<w:lvl w:ilvl=\"%1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
                                    "<w:lvlText w:val=\"%%2.\"/><w:pPr><w:ind w:left=\"%3\" w:hanging=\"360\"/>"
                                    "</w:pPr></w:lvl>")
                         .arg(QString::number(level), QString::number(level + 1), QString::number(indent));
    }
    // The level texts now hold "%1." and the like, so all values go in by one arg() call; chained
    // calls would replace those marks as well.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:numbering "
                           "xmlns:w=\"%1\"><w:abstractNum w:abstractNumId=\"0\">%2</w:abstractNum>"
                           "<w:abstractNum w:abstractNumId=\"1\">%3</w:abstractNum>"
                           "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
                           "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num></w:numbering>")
                .arg(QLatin1String(kDocxMain), levels[0], levels[1]))
        .toUtf8();
}

} // namespace

bool writeDocx(const QTextDocument& document, const QString& path, QString* error) {
    DocxPictures pictures(document);
    QString body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        body += docxParagraph(block, pictures);
    // One arg() call again, as the body may contain a % followed by digits. The page is A4, 11906
    // by 16838 twentieths of a point, with margins of 1440, one inch.
    const QString main = QStringLiteral(
                             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
                             "xmlns:w=\"%1\" xmlns:r=\"%2\" "
                             "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                             "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                             "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>%3"
                             "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" "
                             "w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" w:footer=\"708\" "
                             "w:gutter=\"0\"/></w:sectPr></w:body></w:document>")
                             .arg(QLatin1String(kDocxMain), QLatin1String(kDocxRelations), body);
    QString relations = QStringLiteral("<Relationship Id=\"rIdNumbering\" Type=\"%1/numbering\" "
                                       "Target=\"numbering.xml\"/>")
                            .arg(QLatin1String(kDocxRelations));
    // The picture list is complete by now, since the body was built above; index i gives rIdImage
    // and image file i + 1, the numbers DocxPictures handed out.
    for (int i = 0; i < pictures.parts().size(); ++i)
        relations += QStringLiteral("<Relationship Id=\"rIdImage%1\" Type=\"%2/image\" Target=\"media/image%1.png\"/>")
                         .arg(i + 1)
                         .arg(QLatin1String(kDocxRelations));

    Package package;
    package.write(QStringLiteral("[Content_Types].xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                  "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"rels\" ContentType=\"application/"
                  "vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                  "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                  "<Override PartName=\"/word/numbering.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>"
                  "</Types>");
    package.write(QStringLiteral("_rels/.rels"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    package.write(QStringLiteral("word/_rels/document.xml.rels"),
                  (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
                                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">") +
                   relations + QStringLiteral("</Relationships>"))
                      .toUtf8());
    package.write(QStringLiteral("word/document.xml"), main.toUtf8());
    package.write(QStringLiteral("word/numbering.xml"), docxNumbering());
    for (const auto& [name, bytes] : pictures.parts())
        package.write(name, bytes, true);
    // The result and the error text both come from saving the package; a picture the document
    // lacks does not make the call fail.
    return package.save(path, error);
}

} // namespace office
