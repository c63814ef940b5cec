// Pictures named by their alternative text: the picture placeholders of a
// template (a picture, or a shape, whose alternative text is "P#001") are
// pointed at a new picture. A picture keeps its frame, size and place; a
// shape without a picture gets the new picture as its fill.
#include "platform/office/OfficeParts.h"
#include "platform/office/XmlEdit.h"

namespace office {

namespace {

using xml::SpanReader;

// An empty key matches nothing. Without that test it would match every drawing with blank
// alternative text, since a missing attribute comes in as an empty string. The text " p#001 "
// matches the key "P#001".
bool sameKey(const QString& text, const QString& key) {
    return !key.trimmed().isEmpty() &&
           text.trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0;
}

// Offsets into the part's text as it was read, with `end` one past the last character. They hold
// only for the unchanged text, so nothing may be edited until the whole part has been read.
struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
};

// A start tag whose attribute names the picture shown.
struct PictureReference {
    Span tag;
    // The name as the tag itself writes it, prefix included, so that the existing attribute is the
    // one replaced.
    QString attribute;
};

struct FillChild {
    QString name;
    // Its `end` is -1 from the child's start tag until the matching end tag has been read.
    Span span;
};

// One picture or shape being read.
struct Container {
    // Depth of the container's start tag; the end tag at this same depth closes it.
    int depth = 0;
    bool shape = false; // a shape that may take a picture fill (slides: and a text match)
    QStringList names;  // its alternative texts
    QString text;       // its text (slides)
    QList<Span> textSpans;
    QList<PictureReference> pictures;
    // Its shape properties, when it has them, and their direct children.
    bool hasProperties = false;
    Span propertiesTag;
    QString propertiesName;
    int propertiesDepth = 0;
    QList<FillChild> children;
    int titleDepth = 0; // ODF: inside svg:title / svg:desc
};

// `shape` is set only for the `sp` elements of slides and sheets. Word and ODF containers leave it
// false, yet a Word drawing can still take a fill, because that depends on its shape properties
// and not on this flag.
bool isContainer(SpanReader& r, Dialect dialect, bool* shape) {
    using namespace xml;
    *shape = false;
    switch (dialect) {
    case Dialect::Word:
        return r.is(WordNs, QLatin1StringView("drawing")) || r.is(VmlNs, QLatin1StringView("shape"));
    case Dialect::Slides:
        *shape = r.is(SlideNs, QLatin1StringView("sp"));
        return *shape || r.is(SlideNs, QLatin1StringView("pic"));
    case Dialect::Sheet:
        *shape = r.is(SheetDrawingNs, QLatin1StringView("sp"));
        return *shape || r.is(SheetDrawingNs, QLatin1StringView("pic"));
    case Dialect::Odf:
        return r.is(OdfDrawNs, QLatin1StringView("frame"));
    }
    return false;
}

bool isShapeProperties(SpanReader& r) {
    using namespace xml;
    return r.is(WordShapeNs, QLatin1StringView("spPr")) ||
           r.is(SlideNs, QLatin1StringView("spPr")) ||
           r.is(SheetDrawingNs, QLatin1StringView("spPr"));
}

// Looks the attribute up by namespace, because a part may bind any prefix to it: a tag with
// `rel:embed` gives "rel:embed". The fallback is used when the tag has no such attribute.
QString qualifiedAttribute(const QXmlStreamReader& reader, const char16_t* ns,
                           QLatin1StringView name, const QString& fallback) {
    for (const QXmlStreamAttribute& a : reader.attributes())
        if (a.name() == name && a.namespaceUri() == QStringView(ns))
            return a.qualifiedName().toString();
    return fallback;
}

// What the reader's current start element tells about the innermost container.
void note(SpanReader& r, int depth, Container& c) {
    using namespace xml;
    QXmlStreamReader& x = r.reader();
    if (r.is(WordDrawingNs, QLatin1StringView("docPr")) || r.is(PictureNs, QLatin1StringView("cNvPr")) ||
        r.is(SlideNs, QLatin1StringView("cNvPr")) || r.is(SheetDrawingNs, QLatin1StringView("cNvPr"))) {
        // Both texts count as names, and a Word picture can add two pairs, one from `docPr` and
        // one from the `cNvPr` inside it; a match on any of them is enough.
        c.names << x.attributes().value(QLatin1String("descr")).toString()
                << x.attributes().value(QLatin1String("title")).toString();
    } else if (r.is(VmlNs, QLatin1StringView("shape"))) {
        c.names << x.attributes().value(QLatin1String("alt")).toString()
                << x.attributes().value(QLatin1String("title")).toString();
    } else if (r.is(DrawingNs, QLatin1StringView("blip"))) {
        c.pictures << PictureReference{{r.tagStart(), r.end()},
                                       qualifiedAttribute(x, RelationshipNs,
                                                          QLatin1StringView("embed"),
                                                          QStringLiteral("r:embed"))};
    } else if (r.is(VmlNs, QLatin1StringView("imagedata"))) {
        c.pictures << PictureReference{{r.tagStart(), r.end()},
                                       qualifiedAttribute(x, RelationshipNs,
                                                          QLatin1StringView("id"),
                                                          QStringLiteral("r:id"))};
    } else if (r.is(OdfDrawNs, QLatin1StringView("image"))) {
        c.pictures << PictureReference{
            {r.tagStart(), r.end()},
            qualifiedAttribute(x, XlinkNs, QLatin1StringView("href"), QStringLiteral("xlink:href"))};
    } else if (r.is(OdfSvgNs, QLatin1StringView("title")) || r.is(OdfSvgNs, QLatin1StringView("desc"))) {
        // ODF keeps the alternative text as element content, not as an attribute. An empty name is
        // started here, and the main loop appends characters to it until the element at this depth
        // ends.
        c.titleDepth = depth;
        c.names << QString();
    } else if (isShapeProperties(r) && !c.hasProperties) {
        // Only the first properties element of a container is taken, so in a Word drawing that
        // groups several shapes the first one gets the fill.
        c.hasProperties = true;
        c.propertiesTag = {r.tagStart(), r.end()};
        c.propertiesName = x.qualifiedName().toString();
        c.propertiesDepth = depth;
    } else if (c.hasProperties && depth == c.propertiesDepth + 1 &&
               x.namespaceUri() == QStringView(DrawingNs)) {
        c.children << FillChild{x.name().toString(), {r.tagStart(), -1}};
    }
}

QString blipFill(const QString& reference) {
    // Declared where written: the prefixes in scope differ from part to part.
    return QStringLiteral("<a:blipFill xmlns:a=\"%1\" rotWithShape=\"1\"><a:blip xmlns:r=\"%2\" "
                          "r:embed=\"%3\"/><a:stretch><a:fillRect/></a:stretch></a:blipFill>")
        .arg(QString::fromUtf16(xml::DrawingNs), QString::fromUtf16(xml::RelationshipNs),
             xml::escapeAttribute(reference));
}

// The edits that give a shape without a picture the picture as its fill.
void fillShape(const QString& part, const Container& c, const QString& reference,
               QList<xml::Edit>* edits) {
    const QString tag = part.mid(c.propertiesTag.start, c.propertiesTag.end - c.propertiesTag.start);
    // A self-closing tag has no inside to insert into, so it is opened up: `<p:spPr/>` becomes
    // `<p:spPr>`, the fill, then `</p:spPr>` under the same qualified name.
    if (tag.endsWith(QLatin1String("/>"))) {
        edits->append({c.propertiesTag.start, c.propertiesTag.end,
                       tag.chopped(2).trimmed() + QLatin1Char('>') + blipFill(reference) +
                           QStringLiteral("</") + c.propertiesName + QLatin1Char('>')});
        return;
    }
    static const QStringList fills{QStringLiteral("noFill"),   QStringLiteral("solidFill"),
                                   QStringLiteral("gradFill"), QStringLiteral("blipFill"),
                                   QStringLiteral("pattFill"), QStringLiteral("grpFill")};
    // The schema fixes the order of these children: transform, geometry, fill, then line and
    // effects. The fill must therefore go after the last of these three that is present, or right
    // after the start tag when there is none.
    static const QStringList before{QStringLiteral("xfrm"), QStringLiteral("custGeom"),
                                    QStringLiteral("prstGeom")};
    qsizetype at = c.propertiesTag.end;
    for (const FillChild& child : c.children)
        if (before.contains(child.name) && child.span.end > at)
            at = child.span.end;
    // If the tag ends at 100, `xfrm` spans 100 to 180, `prstGeom` 180 to 250 and `solidFill` 250
    // to 300, `at` moves from 100 to 180 to 250. The new fill goes in at 250 and 250 to 300 is
    // removed, as a shape may have only one fill. The insertion is listed before a removal that
    // starts at the same offset.
    edits->append({at, at, blipFill(reference)});
    for (const FillChild& child : c.children)
        if (fills.contains(child.name))
            edits->append({child.span.start, child.span.end, QString()});
}

} // namespace

// One pass keeps a stack of open containers, and what is read belongs to the innermost. A match is
// decided at the container's end tag, because its names, text and properties come inside it.
// Changes are collected as edits and applied together at the end. The result counts containers,
// not picture references, and is -1 when the part is not well-formed XML. `out` is written only
// when the count is above 0; otherwise the caller goes on with its own text.
int fillPicturesInPart(const QString& part, Dialect dialect, const PictureTarget& picture,
                       QString* out) {
    SpanReader r(part);
    QList<Container> open;
    QList<xml::Edit> edits;
    int depth = 0;
    int textDepth = 0; // slides: inside a text run's text
    int count = 0;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.next();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            bool shape = false;
            if (isContainer(r, dialect, &shape)) {
                Container c;
                c.depth = depth;
                c.shape = shape;
                open << c;
            }
            if (r.is(xml::DrawingNs, QLatin1StringView("t")))
                textDepth = depth;
            // Runs after the push above, so a VML shape, which is both the container and the
            // element with the alternative text, is noted in itself and not in the container
            // around it.
            if (!open.isEmpty())
                note(r, depth, open.last());
        } else if (token == QXmlStreamReader::Characters && !open.isEmpty()) {
            Container& c = open.last();
            if (c.titleDepth > 0)
                c.names.last() += r.reader().text();
            else if (dialect == Dialect::Slides && c.shape && textDepth > 0) {
                // Runs are joined with nothing between them, so a key split as "P#" and "001"
                // still reads "P#001". Each piece keeps its own span for the replacement later.
                c.text += r.reader().text();
                c.textSpans << Span{r.start(), r.end()};
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (textDepth == depth)
                textDepth = 0;
            if (!open.isEmpty()) {
                Container& c = open.last();
                if (c.titleDepth == depth)
                    c.titleDepth = 0;
                // The child ending here is the last one recorded, as children at one depth cannot
                // overlap.
                if (c.hasProperties && depth == c.propertiesDepth + 1 && !c.children.isEmpty() &&
                    c.children.last().span.end < 0)
                    c.children.last().span.end = r.end();
            }
            if (!open.isEmpty() && open.last().depth == depth) {
                const Container c = open.takeLast();
                bool named = false;
                for (const QString& name : c.names)
                    named = named || sameKey(name, picture.key);
                const bool byText = dialect == Dialect::Slides && c.shape && c.pictures.isEmpty() &&
                                    sameKey(c.text, picture.key);
                if (named || byText) {
                    // An existing picture goes before a fill: its references are all pointed at
                    // the new picture, and the container counts once. A match with neither a
                    // picture nor shape properties changes nothing and is not counted.
                    if (!c.pictures.isEmpty()) {
                        for (const PictureReference& p : c.pictures)
                            edits << xml::Edit{p.tag.start, p.tag.end,
                                               xml::setAttribute(part.mid(p.tag.start,
                                                                      p.tag.end - p.tag.start),
                                                             p.attribute, picture.reference)};
                        ++count;
                    } else if (c.hasProperties) {
                        // For a match by text in two runs, "P#" and "001", the first becomes "."
                        // and the second empty. A shape matched only by its alternative text keeps
                        // its text.
                        fillShape(part, c, picture.reference, &edits);
                        // The shape's text was the placeholder: a full stop stays.
                        for (int i = 0; byText && i < c.textSpans.size(); ++i)
                            edits << xml::Edit{c.textSpans[i].start, c.textSpans[i].end,
                                               i == 0 ? QStringLiteral(".") : QString()};
                        ++count;
                    }
                }
            }
            // Lowered only after the checks above, so an end tag is seen at the same depth as its
            // start tag.
            --depth;
        }
    }
    if (r.hasError())
        return -1;
    if (count > 0)
        *out = xml::applyEdits(part, edits);
    return count;
}

} // namespace office
