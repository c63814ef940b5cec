/*
 * Reads and rewrites the XML of document parts as text, without building a tree. Bytes become a
 * QString through decode, SpanReader reports which stretch of that string each token covers, and
 * callers turn those offsets into Edit records that applyEdits splices in one pass; encode turns
 * the result back into bytes. Offsets hold only for the exact string that was read, so all edits
 * of one pass must be measured against the same text. plainStructure works on the raw bytes
 * instead, so it can run before a reader is created.
 */
#include "platform/office/XmlEdit.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace office::xml {

QXmlStreamReader::TokenType SpanReader::next() {
    // Each span begins where the last one ended, including its step back over "<", so spans leave
    // no gaps. In "<p>ab</p>" the text is read up to offset 6, trimmed to [3, 5), and the end tag
    // becomes [5, 9).
    m_start = m_end;
    const QXmlStreamReader::TokenType token = m_reader.readNext();
    m_end = m_reader.characterOffset();
    // A run of text ends when the reader meets the "<" after it, which it has
    // then read already: that "<" belongs to the next token.
    if (token == QXmlStreamReader::Characters && !m_reader.isCDATA() && m_end > m_start &&
        m_end <= m_text.size() && m_text[m_end - 1] == QLatin1Char('<'))
        --m_end;
    return token;
}

qsizetype SpanReader::tagStart() const {
    // Searching back from the tag's end finds its own "<", because well-formed XML allows no raw
    // "<" inside an attribute value.
    return m_text.lastIndexOf(QLatin1Char('<'), m_end - 1);
}

bool SpanReader::is(const char16_t* ns, QLatin1StringView name) const {
    // Compares the resolved namespace, not the prefix, which each document may choose freely.
    return m_reader.name() == name && m_reader.namespaceUri() == QStringView(ns);
}

QString applyEdits(const QString& text, QList<Edit> edits) {
    // A stable sort keeps insertions at the same offset in the order they were passed.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.start < b.start; });
    QString result;
    result.reserve(text.size());
    qsizetype done = 0;
    // `done` is the first offset of the source not yet copied or replaced. With "abcdef",
    // replacing [1, 3) by "X" and inserting "Y" at 3 gives "aXYdef".
    for (const Edit& edit : edits) {
        result += QStringView(text).mid(done, edit.start - done);
        result += edit.text;
        done = std::max(done, edit.end);
    }
    result += QStringView(text).mid(done);
    return result;
}

namespace {

bool xmlChar(char16_t c) {
    // Tests single UTF-16 units, so both halves of a surrogate pair pass and characters above
    // U+FFFF survive.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

QString escaped(const QString& text, bool quotes) {
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += quotes ? QLatin1String("&quot;") : QLatin1String("\""); break;
        default:
            if (xmlChar(c.unicode()))
                out += c;
        }
    }
    return out;
}

} // namespace

QString escapeText(const QString& text) {
    return escaped(text, false);
}

QString escapeAttribute(const QString& text) {
    return escaped(text, true);
}

QString decode(const QByteArray& part) {
    if (part.startsWith("\xFF\xFE") || part.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(part.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                           : QStringConverter::Utf16BE);
        return decoder(part.mid(2));
    }
    if (part.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(part.mid(3));
    return QString::fromUtf8(part);
}

bool plainStructure(const QByteArray& part, QString* why, bool* pastBounds) {
    if (pastBounds)
        *pastBounds = false;
    // The scan below compares single bytes, which suits UTF-8 but not UTF-16. The call recurses
    // only once, as UTF-8 output never contains the bytes FE or FF.
    if (part.startsWith("\xFF\xFE") || part.startsWith("\xFE\xFF"))
        return plainStructure(decode(part).toUtf8(), why, pastBounds);
    const auto overBound = [&](const QString& text) {
        *why = text;
        if (pastBounds)
            *pastBounds = true;
        return false;
    };
    const QByteArrayView text(part);
    // Where `what` ends after `from`, or the end of the text.
    const auto after = [&](qsizetype from, const char* what) {
        const qsizetype at = text.indexOf(what, from);
        // An unclosed construct yields the text's size, which ends the loop.
        return at < 0 ? text.size() : at + qsizetype(qstrlen(what));
    };
    int depth = 0;
    int elements = 0;
    for (qsizetype i = text.indexOf('<'); i >= 0 && i < text.size(); i = text.indexOf('<', i)) {
        const QByteArrayView rest = text.sliced(i);
        // Comments and CDATA also begin with "<!", so they must be tested before the document type
        // branch. Skipping them whole keeps any "<" inside from counting as a tag.
        if (rest.startsWith("<!--")) {
            i = after(i + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            i = after(i + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            i = after(i + 2, "?>");
        } else if (rest.startsWith("<!")) {
            *why = QStringLiteral("declares a document type");
            return false;
        } else {
            // A tag up to its ">", which may stand inside a quoted value;
            // each attribute has one "=" outside the quotes.
            const bool end = rest.startsWith("</");
            // Holds the quote character that opened the current value, or 0 outside one; the other
            // kind of quote inside a value is ignored.
            char quote = 0;
            int attributes = 0;
            qsizetype j = i + 1;
            for (; j < text.size(); ++j) {
                const char c = text[j];
                if (quote)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '=')
                    ++attributes;
                else if (c == '>')
                    break;
            }
            if (attributes > MaxAttributes)
                return overBound(QStringLiteral("has an element of more than %1 attributes").arg(MaxAttributes));
            // An element closed by "/>" counts towards the total but not the depth: "<a><b/></a>"
            // counts two elements and never goes deeper than 1.
            if (end)
                --depth;
            else if (++elements > MaxElements)
                return overBound(QStringLiteral("holds more than %1 elements").arg(MaxElements));
            else if (text[j - 1] != '/' && ++depth > MaxDepth) {
                *why = QStringLiteral("nests its elements deeper than %1").arg(MaxDepth);
                return false;
            }
            i = j + 1;
        }
    }
    return true;
}

QByteArray encode(const QString& part) {
    static const QRegularExpression declaration(
        QStringLiteral("^(<\\?xml[^>]*encoding\\s*=\\s*[\"'])([^\"']*)([\"'])"));
    QString text = part;
    // Only the encoding name is replaced. A declaration without one stays as it is, since UTF-8 is
    // XML's default.
    text.replace(declaration, QStringLiteral("\\1UTF-8\\3"));
    return text.toUtf8();
}

QString setAttribute(const QString& tag, const QString& name, const QString& value) {
    // The leading whitespace is required so that "id" does not match the end of "r:id".
    const QRegularExpression existing(QStringLiteral("(\\s") + QRegularExpression::escape(name) +
                                      QStringLiteral("\\s*=\\s*)([\"'])[^\"']*\\2"));
    const QString quoted = QLatin1Char('"') + escapeAttribute(value) + QLatin1Char('"');
    QString result = tag;
    if (existing.match(result).hasMatch())
        return result.replace(existing, QStringLiteral("\\1") + quoted);
    // The new attribute goes before the closing "/>" or ">", so `tag` must end with one of them:
    // "<a/>" has size 4 and gets its insertion at 2.
    const qsizetype close =
        result.endsWith(QLatin1String("/>")) ? result.size() - 2 : result.size() - 1;
    result.insert(close, QLatin1Char(' ') + name + QLatin1Char('=') + quoted);
    return result;
}

QString attribute(const QXmlStreamReader& reader, const char16_t* ns, QLatin1StringView name) {
    for (const QXmlStreamAttribute& a : reader.attributes())
        if (a.name() == name && a.namespaceUri() == QStringView(ns))
            return a.value().toString();
    return {};
}

} // namespace office::xml
