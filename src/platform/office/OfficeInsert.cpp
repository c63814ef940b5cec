// Joining a header or footer document to a word-processing document: the
// other document's body goes in at the start or the end of this one's body,
// and what it refers to comes with it: the parts its relationships name
// (pictures, charts, hyperlinks; copied under free names), its paragraph,
// character and table styles that this document lacks, and its lists (given
// numbers of their own). Drawing and bookmark numbers are moved past this
// document's own; references to notes and comments, which would point at this
// document's notes, are left out.
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "platform/office/OfficeDocument.h"
#include "platform/office/OfficeRelations.h"
#include "platform/office/XmlEdit.h"

namespace office {

namespace {

using xml::SpanReader;

constexpr char16_t CompatibilityNs[] =
    u"http://schemas.openxmlformats.org/markup-compatibility/2006";

struct Stretch {
    qsizetype start = 0;
    qsizetype end = 0;
};

// Where a main part's body content stands, and its root's namespaces.
struct Body {
    Stretch content;               // the body's children but the closing section properties
    Stretch rootTag;               // the root element's start tag
    QMap<QString, QString> namespaces; // prefix -> namespace of the root
    QStringList ignorable;      // the root's mc:Ignorable prefixes
    QString ignorableName;      // its qualified name, when present
};

bool findBody(const QString& text, Body* body) {
    SpanReader r(text);
    int depth = 0;
    int bodyDepth = -1;
    Stretch lastChild;
    QString lastChildName;
    bool found = false;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.next();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            QXmlStreamReader& x = r.reader();
            if (depth == 1) {
                body->rootTag = {r.tagStart(), r.end()};
                for (const QXmlStreamNamespaceDeclaration& d : x.namespaceDeclarations())
                    body->namespaces.insert(d.prefix().toString(), d.namespaceUri().toString());
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == QLatin1String("Ignorable") &&
                        a.namespaceUri() == QStringView(CompatibilityNs)) {
                        body->ignorable = a.value().toString().split(QLatin1Char(' '),
                                                                     Qt::SkipEmptyParts);
                        body->ignorableName = a.qualifiedName().toString();
                    }
            }
            if (r.is(xml::WordNs, QLatin1StringView("body")) && bodyDepth < 0) {
                bodyDepth = depth;
                body->content = {r.end(), r.end()};
            } else if (depth == bodyDepth + 1) {
                lastChild = {r.tagStart(), -1};
                lastChildName = x.name().toString();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == bodyDepth + 1 && bodyDepth > 0)
                lastChild.end = r.end();
            if (depth == bodyDepth) {
                const qsizetype close = r.tagStart();
                body->content.end = lastChildName == QLatin1String("sectPr") ? lastChild.start
                                                                              : close;
                found = true;
            }
            --depth;
        }
    }
    return found && !r.hasError();
}

// The w:val (or other) attribute of the current element, in the Word namespace.
QString wordValue(QXmlStreamReader& x, const char* name = "val") {
    return xml::attribute(x, xml::WordNs, QLatin1StringView(name));
}

struct Reference {
    Stretch tag;
    QString attribute; // qualified name
    QString value;
};

// What the inserted body refers to.
struct Uses {
    QList<Reference> relations;
    QList<Reference> numbering;
    QList<Reference> drawingIds;
    QList<Reference> bookmarks;
    QList<Stretch> notes; // references to notes and comments: left out
    QSet<QString> styles;
};

QString qualifiedName(QXmlStreamReader& x, const char16_t* ns, const char* name) {
    for (const QXmlStreamAttribute& a : x.attributes())
        if (a.name() == QLatin1String(name) && a.namespaceUri() == QStringView(ns))
            return a.qualifiedName().toString();
    return {};
}

Uses findUses(const QString& text, const Stretch& range) {
    Uses uses;
    SpanReader r(text);
    static const QStringList styleElements{QStringLiteral("pStyle"), QStringLiteral("rStyle"),
                                           QStringLiteral("tblStyle")};
    static const QStringList noteElements{
        QStringLiteral("footnoteReference"), QStringLiteral("endnoteReference"),
        QStringLiteral("commentReference"), QStringLiteral("commentRangeStart"),
        QStringLiteral("commentRangeEnd")};
    while (!r.atEnd()) {
        if (r.next() != QXmlStreamReader::StartElement || r.tagStart() < range.start ||
            r.end() > range.end)
            continue;
        QXmlStreamReader& x = r.reader();
        const Stretch tag{r.tagStart(), r.end()};
        for (const QXmlStreamAttribute& a : x.attributes())
            if (a.namespaceUri() == QStringView(xml::RelationshipNs))
                uses.relations << Reference{tag, a.qualifiedName().toString(), a.value().toString()};
        if (x.namespaceUri() == QStringView(xml::WordNs)) {
            const QString name = x.name().toString();
            if (styleElements.contains(name))
                uses.styles.insert(wordValue(x));
            else if (name == QLatin1String("numId"))
                uses.numbering << Reference{tag, qualifiedName(x, xml::WordNs, "val"), wordValue(x)};
            else if (name == QLatin1String("bookmarkStart") || name == QLatin1String("bookmarkEnd"))
                uses.bookmarks << Reference{tag, qualifiedName(x, xml::WordNs, "id"),
                                            wordValue(x, "id")};
            else if (noteElements.contains(name) && tag.end - tag.start > 0 &&
                     text.mid(tag.end - 2, 2) == QLatin1String("/>"))
                uses.notes << tag;
        } else if (r.is(xml::WordDrawingNs, QLatin1StringView("docPr"))) {
            uses.drawingIds << Reference{tag, QStringLiteral("id"),
                                         x.attributes().value(QLatin1String("id")).toString()};
        }
    }
    return uses;
}

// Copies a part (and what its own relations name) from one package into
// another under a free name; the new name. `copied` keeps names already done.
QString copyPart(const Package& from, Package& to, const QString& part,
                 QMap<QString, QString>& copied) {
    if (copied.contains(part))
        return copied.value(part);
    const QString folder = rels::folderOf(part) + QLatin1Char('/');
    const QString file = part.mid(part.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? file : file.left(dot);
    const QString extension = dot < 0 ? QString() : file.mid(dot + 1);
    const QString name = to.freeName(folder, stem, extension);
    copied.insert(part, name);
    to.write(name, from.read(part));
    const QString type = rels::contentType(from, part);
    if (!type.isEmpty()) {
        if (rels::contentType(to, name) != type)
            rels::ensureOverride(to, name, type);
    }
    // Its own relations keep their ids; internal targets follow the copies.
    const QList<rels::Relation> own = rels::relations(from, part);
    for (const rels::Relation& r : own)
        if (!r.external && from.contains(r.target))
            copyPart(from, to, r.target, copied);
    const QString relations = xml::decode(from.read(rels::relsOf(part)));
    if (relations.isEmpty())
        return name;
    QList<xml::Edit> edits;
    SpanReader r(relations);
    while (!r.atEnd()) {
        if (r.next() != QXmlStreamReader::StartElement ||
            r.reader().name() != QLatin1String("Relationship"))
            continue;
        const QString id = r.reader().attributes().value(QLatin1String("Id")).toString();
        for (const rels::Relation& relation : own)
            if (relation.id == id && !relation.external && copied.contains(relation.target)) {
                const QString tag = relations.mid(r.tagStart(), r.end() - r.tagStart());
                edits << xml::Edit{r.tagStart(), r.end(),
                                   xml::setAttribute(tag, QStringLiteral("Target"),
                                                rels::relativeTo(rels::folderOf(name),
                                                                 copied.value(relation.target)))};
            }
    }
    to.write(rels::relsOf(name), xml::encode(xml::applyEdits(relations, edits)));
    return name;
}

// The text of each <w:style> of a styles part, by style id.
QMap<QString, QString> styleTexts(const QString& styles, QMap<QString, QStringList>* needs) {
    QMap<QString, QString> found;
    SpanReader r(styles);
    QString id;
    qsizetype start = 0;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.next();
        QXmlStreamReader& x = r.reader();
        if (token == QXmlStreamReader::StartElement && r.is(xml::WordNs, QLatin1StringView("style"))) {
            id = wordValue(x, "styleId");
            start = r.tagStart();
        } else if (token == QXmlStreamReader::StartElement && !id.isEmpty() &&
                   x.namespaceUri() == QStringView(xml::WordNs) &&
                   (x.name() == QLatin1String("basedOn") || x.name() == QLatin1String("next") ||
                    x.name() == QLatin1String("link"))) {
            (*needs)[id] << wordValue(x);
        } else if (token == QXmlStreamReader::EndElement &&
                   r.is(xml::WordNs, QLatin1StringView("style")) && !id.isEmpty()) {
            found.insert(id, styles.mid(start, r.end() - start));
            id.clear();
        }
    }
    return found;
}

// Numbers used by a numbering part: list ids (numId) and abstract list ids.
struct NumberingTexts {
    QMap<QString, QString> nums;      // numId -> element text
    QMap<QString, QString> abstracts; // abstractNumId -> element text
    QMap<QString, QString> abstractOf; // numId -> its abstractNumId
    int maxNum = 0;
    int maxAbstract = -1;
};

NumberingTexts numberingTexts(const QString& text) {
    NumberingTexts n;
    SpanReader r(text);
    QString current;
    QString kind;
    qsizetype start = 0;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.next();
        QXmlStreamReader& x = r.reader();
        if (token == QXmlStreamReader::StartElement && x.namespaceUri() == QStringView(xml::WordNs)) {
            if (x.name() == QLatin1String("num") && kind.isEmpty()) {
                kind = QStringLiteral("num");
                current = wordValue(x, "numId");
                n.maxNum = std::max(n.maxNum, current.toInt());
                start = r.tagStart();
            } else if (x.name() == QLatin1String("abstractNum") && kind.isEmpty()) {
                kind = QStringLiteral("abstractNum");
                current = wordValue(x, "abstractNumId");
                n.maxAbstract = std::max(n.maxAbstract, current.toInt());
                start = r.tagStart();
            } else if (x.name() == QLatin1String("abstractNumId") && kind == QLatin1String("num")) {
                n.abstractOf.insert(current, wordValue(x));
            }
        } else if (token == QXmlStreamReader::EndElement && !kind.isEmpty() &&
                   x.name() == kind && x.namespaceUri() == QStringView(xml::WordNs)) {
            (kind == QLatin1String("num") ? n.nums : n.abstracts)
                .insert(current, text.mid(start, r.end() - start));
            kind.clear();
        }
    }
    return n;
}

QString renumber(QString text, const char* attribute, const QString& value) {
    static const QString w = QStringLiteral("w:");
    const QRegularExpression first(QStringLiteral("(\\s") + w + QLatin1String(attribute) +
                                   QStringLiteral("=\")[^\"]*(\")"));
    const QRegularExpressionMatch m = first.match(text);
    if (m.hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(),
                     m.captured(1) + value + m.captured(2));
    return text;
}

int maxNumber(const QString& text, const QRegularExpression& pattern) {
    int most = 0;
    for (const QRegularExpressionMatch& m : pattern.globalMatch(text))
        most = std::max(most, m.captured(1).toInt());
    return most;
}

QString insertBefore(QString text, const QRegularExpression& marker, const QString& what) {
    const QRegularExpressionMatch m = marker.match(text);
    if (m.hasMatch())
        text.insert(m.capturedStart(), what);
    return text;
}

} // namespace

bool OfficeDocument::insertDocument(const QString& file, Place place, QString* error) {
    m_refusal = Refusal::None;
    if (m_format != Format::Docx) {
        *error = QStringLiteral("header and footer documents are joined to .docx documents only");
        return false;
    }
    OfficeDocument other;
    if (!other.open(file, error)) {
        m_refusal = other.refusal();
        return false;
    }
    if (other.format() != Format::Docx) {
        *error = QStringLiteral("%1 is not a .docx document").arg(file);
        return false;
    }
    // The text joined counts with this document's own, before either is parsed here.
    if (m_xmlText + other.xmlText() > MaxXmlText) {
        m_refusal = Refusal::TooMuchText;
        *error = QStringLiteral("%1 joined to %2 makes more than %3 bytes of XML text to merge")
                     .arg(file, m_path)
                     .arg(MaxXmlText);
        return false;
    }
    const Package& from = other.package();
    const QString sourceMain = rels::mainPart(from);
    const QString targetMain = rels::mainPart(m_package);
    const QString source = xml::decode(from.read(sourceMain));
    QString target = xml::decode(m_package.read(targetMain));
    Body in;
    Body here;
    if (!findBody(source, &in) || !findBody(target, &here)) {
        *error = QStringLiteral("the body of %1 or of %2 cannot be read").arg(file, m_path);
        return false;
    }
    for (auto it = in.namespaces.cbegin(); it != in.namespaces.cend(); ++it)
        if (here.namespaces.contains(it.key()) && here.namespaces.value(it.key()) != it.value()) {
            *error = QStringLiteral("%1 names the prefix %2 otherwise than %3")
                         .arg(file, it.key(), m_path);
            return false;
        }
    const Uses uses = findUses(source, in.content);
    QList<xml::Edit> edits;

    // Relationships: the parts they name are copied, external targets kept.
    QMap<QString, QString> copied;
    QMap<QString, QString> newIds;
    const QList<rels::Relation> sourceRelations = rels::relations(from, sourceMain);
    for (const Reference& ref : uses.relations) {
        if (newIds.contains(ref.value))
            continue;
        for (const rels::Relation& r : sourceRelations) {
            if (r.id != ref.value)
                continue;
            if (r.external)
                newIds.insert(ref.value, rels::add(m_package, targetMain, r.type, r.target, true));
            else if (from.contains(r.target))
                newIds.insert(ref.value,
                              rels::add(m_package, targetMain, r.type,
                                        copyPart(from, m_package, r.target, copied)));
        }
    }
    QMap<qsizetype, QString> tags; // tag start -> changed tag text
    const auto tagText = [&](const Stretch& span) -> QString& {
        if (!tags.contains(span.start))
            tags.insert(span.start, source.mid(span.start, span.end - span.start));
        return tags[span.start];
    };
    QMap<qsizetype, qsizetype> tagEnds;
    for (const Reference& ref : uses.relations) {
        tagText(ref.tag) = xml::setAttribute(tagText(ref.tag), ref.attribute, newIds.value(ref.value));
        tagEnds.insert(ref.tag.start, ref.tag.end);
    }

    // Lists: each list the body uses gets new numbers in this document.
    const QStringList sourceNumbering = rels::targets(from, sourceMain, QStringLiteral("numbering"));
    QMap<QString, QString> numIds;
    QString targetNumberingPart =
        rels::targets(m_package, targetMain, QStringLiteral("numbering")).value(0);
    QString copiedStyles;
    // Styles first: copied styles may use lists as well.
    const QString sourceStylesPart = rels::targets(from, sourceMain, QStringLiteral("styles")).value(0);
    const QString targetStylesPart =
        rels::targets(m_package, targetMain, QStringLiteral("styles")).value(0);
    QSet<QString> stylesToCopy;
    if (!sourceStylesPart.isEmpty() && !targetStylesPart.isEmpty()) {
        QMap<QString, QStringList> needs;
        QMap<QString, QStringList> unused;
        const QMap<QString, QString> sourceStyles =
            styleTexts(xml::decode(from.read(sourceStylesPart)), &needs);
        const QMap<QString, QString> targetStyles =
            styleTexts(xml::decode(m_package.read(targetStylesPart)), &unused);
        QStringList pending(uses.styles.begin(), uses.styles.end());
        while (!pending.isEmpty()) {
            const QString id = pending.takeFirst();
            if (id.isEmpty() || targetStyles.contains(id) || stylesToCopy.contains(id) ||
                !sourceStyles.contains(id))
                continue;
            stylesToCopy.insert(id);
            pending << needs.value(id);
        }
        for (const QString& id : std::as_const(stylesToCopy))
            copiedStyles += sourceStyles.value(id);
    }
    QStringList usedLists;
    for (const Reference& ref : uses.numbering)
        usedLists << ref.value;
    static const QRegularExpression styleNumIds(QStringLiteral("<w:numId w:val=\"(\\d+)\""));
    for (const QRegularExpressionMatch& m : styleNumIds.globalMatch(copiedStyles))
        usedLists << m.captured(1);
    usedLists.removeAll(QStringLiteral("0")); // 0: no list
    if (!usedLists.isEmpty() && !sourceNumbering.isEmpty()) {
        const NumberingTexts sourceLists = numberingTexts(xml::decode(from.read(sourceNumbering[0])));
        QString numbering;
        if (targetNumberingPart.isEmpty()) {
            targetNumberingPart = m_package.freeName(rels::folderOf(targetMain) + QLatin1Char('/'),
                                                     QStringLiteral("numbering"),
                                                     QStringLiteral("xml"));
            numbering = QStringLiteral(
                            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                            "<w:numbering xmlns:w=\"%1\"></w:numbering>")
                            .arg(QString::fromUtf16(xml::WordNs));
            rels::add(m_package, targetMain, QStringLiteral("numbering"), targetNumberingPart);
            rels::ensureOverride(m_package, targetNumberingPart,
                                 QStringLiteral("application/vnd.openxmlformats-officedocument."
                                                "wordprocessingml.numbering+xml"));
        } else {
            numbering = xml::decode(m_package.read(targetNumberingPart));
        }
        const NumberingTexts targetLists = numberingTexts(numbering);
        int nextNum = targetLists.maxNum + 1;
        int nextAbstract = targetLists.maxAbstract + 1;
        QMap<QString, QString> abstractIds;
        QString abstracts;
        QString nums;
        for (const QString& id : std::as_const(usedLists)) {
            if (numIds.contains(id) || !sourceLists.nums.contains(id))
                continue;
            const QString abstract = sourceLists.abstractOf.value(id);
            if (!abstractIds.contains(abstract) && sourceLists.abstracts.contains(abstract)) {
                abstractIds.insert(abstract, QString::number(nextAbstract++));
                abstracts += renumber(sourceLists.abstracts.value(abstract), "abstractNumId",
                                      abstractIds.value(abstract));
            }
            numIds.insert(id, QString::number(nextNum++));
            QString num = renumber(sourceLists.nums.value(id), "numId", numIds.value(id));
            num.replace(QRegularExpression(QStringLiteral("(<w:abstractNumId w:val=\")\\d+(\")")),
                        QStringLiteral("\\1") + abstractIds.value(abstract) + QStringLiteral("\\2"));
            nums += num;
        }
        numbering = insertBefore(numbering,
                                 QRegularExpression(QStringLiteral("<w:num\\b|</w:numbering>")),
                                 abstracts);
        numbering = insertBefore(numbering,
                                 QRegularExpression(QStringLiteral("<w:numIdMacAtCleanup\\b|</w:numbering>")),
                                 nums);
        m_package.write(targetNumberingPart, xml::encode(numbering));
    }
    for (const Reference& ref : uses.numbering)
        if (numIds.contains(ref.value)) {
            tagText(ref.tag) = xml::setAttribute(tagText(ref.tag), ref.attribute, numIds.value(ref.value));
            tagEnds.insert(ref.tag.start, ref.tag.end);
        }
    if (!copiedStyles.isEmpty()) {
        for (auto it = numIds.cbegin(); it != numIds.cend(); ++it)
            copiedStyles.replace(QStringLiteral("<w:numId w:val=\"") + it.key() + QLatin1Char('"'),
                                 QStringLiteral("<w:numId w:val=\"") + it.value() + QLatin1Char('"'));
        QString styles = xml::decode(m_package.read(targetStylesPart));
        styles = insertBefore(styles, QRegularExpression(QStringLiteral("</w:styles>\\s*$")),
                              copiedStyles);
        m_package.write(targetStylesPart, xml::encode(styles));
    }

    // Drawing and bookmark numbers past this document's own.
    static const QRegularExpression docPrIds(QStringLiteral("<wp:docPr\\b[^>]*\\bid=\"(\\d+)\""));
    static const QRegularExpression bookmarkIds(
        QStringLiteral("<w:bookmark(?:Start|End)\\b[^>]*\\bw:id=\"(\\d+)\""));
    int nextDrawing = maxNumber(target, docPrIds) + 1;
    for (const Reference& ref : uses.drawingIds) {
        tagText(ref.tag) = xml::setAttribute(tagText(ref.tag), ref.attribute,
                                        QString::number(nextDrawing++));
        tagEnds.insert(ref.tag.start, ref.tag.end);
    }
    const int bookmarkBase = maxNumber(target, bookmarkIds) + 1;
    for (const Reference& ref : uses.bookmarks) {
        tagText(ref.tag) = xml::setAttribute(tagText(ref.tag), ref.attribute,
                                        QString::number(bookmarkBase + ref.value.toInt()));
        tagEnds.insert(ref.tag.start, ref.tag.end);
    }
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        edits << xml::Edit{it.key() - in.content.start, tagEnds.value(it.key()) - in.content.start,
                           it.value()};
    for (const Stretch& note : uses.notes)
        edits << xml::Edit{note.start - in.content.start, note.end - in.content.start, QString()};
    const QString content = xml::applyEdits(
        source.mid(in.content.start, in.content.end - in.content.start), edits);

    // The inserted body in place, and the prefixes it uses declared.
    QList<xml::Edit> targetEdits;
    const qsizetype at = place == Place::Start ? here.content.start : here.content.end;
    targetEdits << xml::Edit{at, at, content};
    QString rootAdditions;
    for (auto it = in.namespaces.cbegin(); it != in.namespaces.cend(); ++it)
        if (!here.namespaces.contains(it.key()) && !it.key().isEmpty())
            rootAdditions += QStringLiteral(" xmlns:%1=\"%2\"").arg(it.key(), it.value());
    QStringList ignorable = here.ignorable;
    for (const QString& prefix : std::as_const(in.ignorable))
        if (!ignorable.contains(prefix))
            ignorable << prefix;
    QString root = target.mid(here.rootTag.start, here.rootTag.end - here.rootTag.start);
    if (ignorable != here.ignorable) {
        if (!here.ignorableName.isEmpty()) {
            root = xml::setAttribute(root, here.ignorableName, ignorable.join(QLatin1Char(' ')));
        } else {
            const QString mc = in.ignorableName.section(QLatin1Char(':'), 0, 0);
            rootAdditions += QStringLiteral(" %1=\"%2\"").arg(in.ignorableName,
                                                              ignorable.join(QLatin1Char(' ')));
            if (!here.namespaces.contains(mc) && !in.namespaces.contains(mc))
                rootAdditions += QStringLiteral(" xmlns:%1=\"%2\"")
                                     .arg(mc, QString::fromUtf16(CompatibilityNs));
        }
    }
    root.insert(root.size() - 1, rootAdditions);
    targetEdits << xml::Edit{here.rootTag.start, here.rootTag.end, root};
    target = xml::applyEdits(target, targetEdits);
    m_package.write(targetMain, xml::encode(target));
    m_xmlText += other.xmlText();
    return true;
}

bool createBlankDocument(const QString& path, QString* error) {
    const std::optional<Format> format = formatOf(path);
    Package package;
    if (format == Format::Docx) {
        package.write(QStringLiteral("[Content_Types].xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"rels\" ContentType=\"application/"
                      "vnd.openxmlformats-package.relationships+xml\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                      "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                      "</Types>");
        package.write(QStringLiteral("_rels/.rels"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                      "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
                      "openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                      "Target=\"word/document.xml\"/></Relationships>");
        package.write(QStringLiteral("word/document.xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/"
                      "2006/main\"><w:body><w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                      "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
                      "w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body>"
                      "</w:document>");
    } else if (format == Format::Odt) {
        package.write(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", true);
        package.write(QStringLiteral("META-INF/manifest.xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:"
                      "manifest:1.0\" manifest:version=\"1.2\">"
                      "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
                      "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
                      "<manifest:file-entry manifest:full-path=\"content.xml\" "
                      "manifest:media-type=\"text/xml\"/>"
                      "<manifest:file-entry manifest:full-path=\"styles.xml\" "
                      "manifest:media-type=\"text/xml\"/></manifest:manifest>");
        package.write(QStringLiteral("content.xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:"
                      "xmlns:office:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:"
                      "text:1.0\" office:version=\"1.2\"><office:body><office:text><text:p/>"
                      "</office:text></office:body></office:document-content>");
        package.write(QStringLiteral("styles.xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:"
                      "xmlns:office:1.0\" office:version=\"1.2\"/>");
    } else {
        *error = QStringLiteral("%1: only .docx and .odt documents are made here").arg(path);
        return false;
    }
    return package.save(path, error);
}

} // namespace office
