// Symbols split over text runs: a word processor writes "@@1" as "@@" in one
// run and "1" in the next whenever formatting, spelling marks or editing
// history cut the text. Within one paragraph the runs' texts are joined, the
// symbols found in the joined text, and each run's text rewritten: a symbol's
// value goes into the run where the symbol begins (taking that run's look),
// and the symbol's characters leave the runs that held the rest of it.
#include <QRegularExpression>

#include "platform/office/OfficeParts.h"
#include "platform/office/XmlEdit.h"

namespace office {

namespace {

using xml::SpanReader;

enum class Kind { Paragraph, TextElement, Opaque, Other };

struct TextElement {
    qsizetype tagEnd = 0;  // end of its start tag
    bool preserve = false; // has xml:space="preserve" (or was given it)
    QString qualifiedName;
    QString prefix;
};

struct Segment {
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
    int element = -1; // index into the text elements (OOXML)
};

struct Paragraph {
    QList<Segment> segments;
    int opaque = 0;  // depth of elements whose text is not the paragraph's
    QString prefix;  // ODF: the text namespace prefix
};

Kind kindOf(SpanReader& r, Dialect dialect) {
    using namespace xml;
    const QXmlStreamReader& x = r.reader();
    switch (dialect) {
    case Dialect::Word:
        if (r.is(WordNs, QLatin1StringView("p")))
            return Kind::Paragraph;
        if (r.is(WordNs, QLatin1StringView("t")))
            return Kind::TextElement;
        // Text boxes drawn by DrawingML keep their text in w:p as well.
        return Kind::Other;
    case Dialect::Slides:
        if (r.is(DrawingNs, QLatin1StringView("p")))
            return Kind::Paragraph;
        if (r.is(DrawingNs, QLatin1StringView("t")))
            return Kind::TextElement;
        return Kind::Other;
    case Dialect::Sheet:
        if (r.is(SheetNs, QLatin1StringView("si")) || r.is(SheetNs, QLatin1StringView("is")))
            return Kind::Paragraph;
        if (r.is(SheetNs, QLatin1StringView("t")))
            return Kind::TextElement;
        if (r.is(SheetNs, QLatin1StringView("rPh"))) // phonetic guide, not the cell's text
            return Kind::Opaque;
        return Kind::Other;
    case Dialect::Odf:
        if (r.is(OdfTextNs, QLatin1StringView("p")) || r.is(OdfTextNs, QLatin1StringView("h")))
            return Kind::Paragraph;
        // Inline elements of the text namespace carry the paragraph's text;
        // anything else inside a paragraph (annotations, frames, citations of
        // notes) has text of its own.
        if (x.namespaceUri() == QStringView(OdfTextNs) &&
            x.name() != QLatin1StringView("note-citation") &&
            x.name() != QLatin1StringView("note"))
            return Kind::Other;
        return Kind::Opaque;
    }
    return Kind::Other;
}

bool paragraphTextHere(const QList<Kind>& stack, const QList<Paragraph>& paragraphs,
                       Dialect dialect) {
    if (paragraphs.isEmpty() || paragraphs.last().opaque > 0 || stack.isEmpty())
        return false;
    return dialect == Dialect::Odf ? true : stack.last() == Kind::TextElement;
}

// The new texts of a paragraph's segments; false when nothing matched.
// The paragraph's merged texts, one per segment; false when no symbol stands
// in it, or (`tooLarge`) when its values would grow it by more than `room`.
bool mergeParagraph(const Paragraph& paragraph, const SymbolMerger& merger, QStringList* texts,
                    int* count, qint64 room, bool* tooLarge) {
    QString joined;
    for (const Segment& s : paragraph.segments)
        joined += s.text;
    const QList<SymbolMerger::Match> found = merger.matches(joined);
    if (found.isEmpty())
        return false;
    // The merged paragraph's growth is known from its matches: one past the
    // room is never put together (a value of 1,000 characters in 100,000
    // symbols would make 100 million).
    qint64 growth = 0;
    for (const SymbolMerger::Match& m : found)
        growth += merger.value(m.replacement).size() - m.length;
    if (growth > room) {
        *tooLarge = true;
        return false;
    }
    *count += int(found.size());
    texts->clear();
    qsizetype base = 0;
    int next = 0;
    for (const Segment& s : paragraph.segments) {
        const qsizetype end = base + s.text.size();
        QString text;
        qsizetype at = base;
        while (at < end) {
            // Skip matches that ended before this segment.
            while (next < found.size() && found[next].start + found[next].length <= at)
                ++next;
            if (next >= found.size() || found[next].start >= end) {
                text += QStringView(joined).mid(at, end - at);
                break;
            }
            const SymbolMerger::Match& m = found[next];
            if (m.start > at) {
                text += QStringView(joined).mid(at, m.start - at);
                at = m.start;
            }
            if (m.start >= base && m.start == at)
                text += merger.value(m.replacement);
            at = std::min(end, m.start + m.length);
        }
        *texts << text;
        base = end;
    }
    return true;
}

QString wordText(const QString& text, const TextElement& element) {
    // Tabs and line breaks are elements of the run between two texts.
    const QString close = QStringLiteral("</") + element.qualifiedName + QLatin1Char('>');
    const QString open =
        QLatin1Char('<') + element.qualifiedName + QStringLiteral(" xml:space=\"preserve\">");
    const QString p = element.prefix.isEmpty() ? QString() : element.prefix + QLatin1Char(':');
    QString value = text;
    value.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    for (QChar c : value) {
        if (c == QLatin1Char('\t'))
            out += close + QLatin1Char('<') + p + QStringLiteral("tab/>") + open;
        else if (c == QLatin1Char('\n'))
            out += close + QLatin1Char('<') + p + QStringLiteral("br/>") + open;
        else
            out += xml::escapeText(QString(c));
    }
    return out;
}

QString odfText(const QString& text, const QString& prefix) {
    const QString p = prefix.isEmpty() ? QString() : prefix + QLatin1Char(':');
    QString value = text;
    value.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    for (qsizetype i = 0; i < value.size();) {
        const QChar c = value[i];
        if (c == QLatin1Char(' ')) {
            qsizetype n = 1;
            while (i + n < value.size() && value[i + n] == QLatin1Char(' '))
                ++n;
            // A reader of the format collapses spaces: the ones beyond the first
            // (and a leading one) are written as counted space elements.
            const qsizetype counted = i == 0 ? n : n - 1;
            if (i > 0)
                out += QLatin1Char(' ');
            if (counted > 0)
                out += QLatin1Char('<') + p + QStringLiteral("s ") + p +
                       QStringLiteral("c=\"%1\"/>").arg(counted);
            i += n;
            continue;
        }
        if (c == QLatin1Char('\t'))
            out += QLatin1Char('<') + p + QStringLiteral("tab/>");
        else if (c == QLatin1Char('\n'))
            out += QLatin1Char('<') + p + QStringLiteral("line-break/>");
        else
            out += xml::escapeText(QString(c));
        ++i;
    }
    return out;
}

QString encodeSegment(const QString& text, Dialect dialect, const TextElement* element,
                      const QString& odfPrefix) {
    switch (dialect) {
    case Dialect::Word:
        return wordText(text, *element);
    case Dialect::Slides: {
        static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
        QString value = text;
        return xml::escapeText(value.replace(lineEnds, QStringLiteral(" ")));
    }
    case Dialect::Sheet:
        return xml::escapeText(text);
    case Dialect::Odf:
        return odfText(text, odfPrefix);
    }
    return xml::escapeText(text);
}

// Walks the part; `onParagraph` gets each paragraph when it ends.
template <typename OnParagraph>
bool walkParagraphs(const QString& part, Dialect dialect, QList<TextElement>* elements,
                    OnParagraph onParagraph) {
    SpanReader r(part);
    QList<Kind> stack;
    QList<Paragraph> paragraphs;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.next();
        if (token == QXmlStreamReader::StartElement) {
            const Kind kind = kindOf(r, dialect);
            stack << kind;
            if (kind == Kind::Paragraph) {
                Paragraph p;
                p.prefix = r.reader().prefix().toString();
                paragraphs << p;
            } else if (kind == Kind::Opaque && !paragraphs.isEmpty()) {
                ++paragraphs.last().opaque;
            } else if (kind == Kind::TextElement) {
                TextElement e;
                e.tagEnd = r.end();
                e.qualifiedName = r.reader().qualifiedName().toString();
                e.prefix = r.reader().prefix().toString();
                e.preserve = r.reader().attributes().value(QLatin1String("xml:space")) ==
                             QLatin1String("preserve");
                *elements << e;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const Kind kind = stack.isEmpty() ? Kind::Other : stack.takeLast();
            if (kind == Kind::Paragraph && !paragraphs.isEmpty())
                onParagraph(paragraphs.takeLast());
            else if (kind == Kind::Opaque && !paragraphs.isEmpty())
                --paragraphs.last().opaque;
        } else if (token == QXmlStreamReader::Characters) {
            if (paragraphTextHere(stack, paragraphs, dialect))
                paragraphs.last().segments
                    << Segment{r.start(), r.end(), r.reader().text().toString(),
                               dialect == Dialect::Odf ? -1 : int(elements->size()) - 1};
        }
    }
    return !r.hasError();
}

} // namespace

int mergeTextPart(const QString& part, Dialect dialect, const SymbolMerger& merger, QString* out,
                  MergeBudget* budget) {
    QList<TextElement> elements;
    QList<xml::Edit> edits;
    int count = 0;
    // The part's text as it grows with the edits, against what the budget leaves.
    qint64 size = part.size();
    bool past = size > budget->left;
    const bool wellFormed =
        walkParagraphs(part, dialect, &elements, [&](const Paragraph& paragraph) {
            if (past)
                return;
            QStringList texts;
            if (!mergeParagraph(paragraph, merger, &texts, &count, budget->left - size, &past))
                return;
            for (int i = 0; i < paragraph.segments.size(); ++i) {
                const Segment& s = paragraph.segments[i];
                if (texts[i] == s.text)
                    continue;
                TextElement* element = s.element >= 0 ? &elements[s.element] : nullptr;
                edits << xml::Edit{s.start, s.end,
                                   encodeSegment(texts[i], dialect, element, paragraph.prefix)};
                size += edits.last().text.size() - (s.end - s.start);
                // Word and spreadsheet texts lose their outer blanks without it.
                if (element && !element->preserve &&
                    (dialect == Dialect::Word || dialect == Dialect::Sheet)) {
                    element->preserve = true;
                    edits << xml::Edit{element->tagEnd - 1, element->tagEnd - 1,
                                       QStringLiteral(" xml:space=\"preserve\"")};
                }
            }
        });
    if (!wellFormed)
        return -1;
    if (past || size > budget->left) {
        budget->exceeded = true;
        return -2;
    }
    budget->left -= size;
    if (count > 0)
        *out = xml::applyEdits(part, edits);
    return count;
}

QString partText(const QString& part, Dialect dialect) {
    QList<TextElement> elements;
    QStringList lines;
    walkParagraphs(part, dialect, &elements, [&](const Paragraph& paragraph) {
        QString line;
        for (const Segment& s : paragraph.segments)
            line += s.text;
        lines << line;
    });
    return lines.join(QLatin1Char('\n'));
}

} // namespace office
