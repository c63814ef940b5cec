/*
 * Fills the symbols of an .eml template with values and saves or opens the result; it also makes,
 * finds and deletes the items kept as files. Loading parses the template into a tree of entities
 * and clears the values, so it has to come before SEARCHANDREPLACETEXT, which only collects pairs.
 * The replacing happens when the subject or a body is asked for or the message is saved, each time
 * from the unchanged tree. SAVE goes through SAVEAS with a draft path, and DISPLAY opens the file
 * saved last.
 */
#include "office/OutlookMail.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUuid>

#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "platform/files/RegularFile.h"
#include "platform/mail/MimeMessage.h"
#include "platform/office/OfficePackage.h"

namespace outlookmail {

// A template is a message of a few pages and a few attachments: one larger
// than this, whose parts nest deeper, or that holds more parts in all, is
// refused with a message.
constexpr qint64 kMaxTemplateMegabytes = 16;
// A shift by 20 turns megabytes into bytes: 16 becomes 16,777,216.
constexpr qint64 kMaxTemplateSize = kMaxTemplateMegabytes << 20;
// Parsing, visiting and writing all recurse into the parts, so this also bounds the stack they
// use. The message itself is depth 0: sixteen multiparts inside one another are read, a
// seventeenth is refused.
constexpr int kMaxNesting = 16;
// Counted over the whole message, not for one multipart, so many small multiparts cannot add up
// past it.
constexpr int kMaxParts = 1000;
// The headers of one part: a long list of recipients takes some KB.
constexpr qsizetype kMaxHeaderKilobytes = 256;

// Why a template was not read.
enum class ParseFailure { None, TooDeep, TooManyParts, HeadersTooLarge };

// One MIME entity of the template: its header block and body as written, and
// for a multipart its parts; a text part also as text.
struct Entity {
    QByteArray headers; // without the empty line that ends them
    // Still in its transfer encoding. It stays empty for a multipart whose parts were found, as
    // written() puts that body together again.
    QByteArray body;
    // The line break found at the end of this entity's headers; parts may differ from one another,
    // and each is written back with its own.
    QByteArray newline = "\r\n";
    QByteArray boundary;
    // What stands before the first delimiter line; with the epilogue it is kept so that a saved
    // template loses nothing around its parts.
    QByteArray preamble;
    QByteArray epilogue;
    QList<Entity> parts;
    // Set only for plain or HTML text that is no attachment. Just these entities are merged and
    // encoded anew; other bodies go out byte for byte.
    bool text = false;
    bool html = false;
    // Decoded from the transfer encoding and the charset, so that symbols can be found in it; it
    // replaces the body when written.
    QString content; // a text part's text
};

// The value of a header (its folded lines joined), empty when missing.
QByteArray headerValue(const QByteArray& headers, const QByteArray& name) {
    const QList<QByteArray> lines = headers.split('\n');
    QByteArray value;
    bool inside = false;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        // A folded line is joined with a single blank, whatever indentation it had.
        if (inside && (line.startsWith(' ') || line.startsWith('\t'))) {
            value += ' ' + line.trimmed();
            continue;
        }
        // The first header of that name wins: the first line that does not continue it ends the
        // search, and later duplicates are not looked at.
        if (inside)
            break;
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower()) {
            value = line.mid(colon + 1).trimmed();
            inside = true;
        }
    }
    return value;
}

// The header block with header `name` (and its folded lines) replaced by
// `line`, or `line` added when there is none; an empty line removes it.
QByteArray withHeader(const QByteArray& headers, const QByteArray& name, const QByteArray& line,
                      const QByteArray& newline) {
    QList<QByteArray> lines = headers.split('\n');
    QList<QByteArray> out;
    // The first header of the name gives its place to the new line; further ones are dropped, so
    // at most one is left.
    bool replaced = false;
    bool skipping = false;
    for (const QByteArray& raw : lines) {
        const QByteArray plain = raw.endsWith('\r') ? raw.chopped(1) : raw;
        // The folded lines of a removed header must go with it, or they would be read as a
        // continuation of the header in front.
        if (skipping && (plain.startsWith(' ') || plain.startsWith('\t')))
            continue;
        skipping = false;
        const qsizetype colon = plain.indexOf(':');
        if (colon > 0 && plain.left(colon).trimmed().toLower() == name.toLower()) {
            skipping = true;
            if (!replaced && !line.isEmpty())
                out << line;
            replaced = true;
            continue;
        }
        // Kept without its CR, since the join below puts the entity's own line break between the
        // lines.
        out << plain;
    }
    if (!replaced && !line.isEmpty())
        out << line;
    return out.join(newline);
}

// "text/html; charset=...; boundary=..." taken apart.
QByteArray mediaType(const QByteArray& contentType) {
    // "Text/HTML; charset=x" gives "text/html", so callers can compare with lower-case names.
    return contentType.split(';').value(0).trimmed().toLower();
}

// A parameter's value ("boundary", "charset"), unquoted; empty when missing.
// Read by hand: this runs for every part of a template.
QByteArray parameter(QByteArrayView contentType, QByteArrayView name) {
    // Starts at the first semicolon, which passes over the media type. Each round reads one name
    // and value and then looks for the next semicolon from where the value ended.
    qsizetype at = contentType.indexOf(';');
    while (at >= 0) {
        qsizetype i = at + 1;
        while (i < contentType.size() && (contentType[i] == ' ' || contentType[i] == '\t'))
            ++i;
        const qsizetype nameStart = i;
        while (i < contentType.size() && contentType[i] != '=' && contentType[i] != ';')
            ++i;
        const QByteArrayView key = contentType.sliced(nameStart, i - nameStart).trimmed();
        if (i < contentType.size() && contentType[i] == '=') {
            ++i;
            while (i < contentType.size() && (contentType[i] == ' ' || contentType[i] == '\t'))
                ++i;
            QByteArrayView value;
            if (i < contentType.size() && contentType[i] == '"') {
                // A quoted value runs to its closing quote, so a semicolon inside it is no
                // separator: boundary="a;b" gives a;b. With no closing quote it runs to the end of
                // the text.
                const qsizetype close = contentType.indexOf('"', i + 1);
                const qsizetype end = close < 0 ? contentType.size() : close;
                value = contentType.sliced(i + 1, end - i - 1);
                i = end;
            } else {
                const qsizetype start = i;
                while (i < contentType.size() && contentType[i] != ';' && contentType[i] != ' ' &&
                       contentType[i] != '\t')
                    ++i;
                value = contentType.sliced(start, i - start);
            }
            // Names are compared without regard to case, and the first match is the answer.
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value.toByteArray();
        }
        at = contentType.indexOf(';', i);
    }
    return {};
}

// Works on bytes, not characters: a character of several octets comes as several groups, such as
// "=C3=A9", and becomes text only when the charset is applied.
QByteArray quotedPrintableDecoded(const QByteArray& data) {
    QByteArray out;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] != '=') {
            out += data[i];
            continue;
        }
        if (i + 1 < data.size() && (data[i + 1] == '\n' || data[i + 1] == '\r')) {
            // A line break after "=" is a soft one and vanishes. The loop adds one step of its
            // own, so 2 here passes over "=", CR and LF, and 1 over "=" and a single break
            // character.
            i += data[i + 1] == '\r' && i + 2 < data.size() && data[i + 2] == '\n' ? 2 : 1;
            continue;
        }
        bool ok = false;
        const int value = data.mid(i + 1, 2).toInt(&ok, 16);
        // Both digits have to be there. With "=4" at the very end the number parses, but the
        // bounds test fails and the text is kept as it stands.
        if (ok && i + 2 < data.size()) {
            out += char(value);
            i += 2;
        } else {
            out += '=';
        }
    }
    return out;
}

QString decodedText(const QByteArray& bytes, const QByteArray& charset) {
    // A missing charset is read as UTF-8, and so is one the decoder does not know, so a text part
    // always gets some content.
    QStringDecoder decoder(charset.isEmpty() ? QByteArray("utf-8") : charset);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8);
    return decoder(bytes);
}

// "=?charset?B|Q?...?=" words of a header made text.
QString decodedHeader(const QByteArray& value) {
    // The last group takes the blanks between two encoded words, which are not part of the text;
    // blanks before ordinary text are not matched and stay.
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?=(\\s+(?==\\?))?"));
    // Latin-1 gives one character for each byte, so the match positions can be used to cut the
    // bytes of value.
    const QString text = QString::fromLatin1(value);
    QString out;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& m : word.globalMatch(text)) {
        out += decodedText(value.mid(done, m.capturedStart() - done), "utf-8");
        QByteArray data = m.captured(3).toLatin1();
        if (m.captured(2).toUpper() == QLatin1String("B")) {
            data = QByteArray::fromBase64(data);
        } else {
            // An underscore stands for a blank in Q words. It is replaced before the decoding, so
            // that a real underscore, written "=5F", is not turned into a blank.
            data.replace('_', ' ');
            data = quotedPrintableDecoded(data);
        }
        out += decodedText(data, m.captured(1).toLatin1());
        done = m.capturedEnd();
    }
    // Takes what follows the last encoded word, or the whole value when there is none.
    out += decodedText(value.mid(done), "utf-8");
    return out;
}

// Reads one entity; its parts are read from views of its body, so nothing is
// copied but the headers and the bodies of the parts that hold no parts.
// `parts` counts the parts of the whole message: past kMaxParts, or with
// multiparts nested deeper than kMaxNesting, reading stops.
ParseFailure parse(QByteArrayView raw, int depth, Entity* entity, int* parts) {
    Entity& e = *entity;
    qsizetype end = raw.indexOf(QByteArrayView("\r\n\r\n"));
    qsizetype skip = 4;
    // The headers end at the first empty line, in either style. An LF pair is searched only in
    // front of the CR LF one, so a message with LF line ends is not cut at a CR LF part further
    // down. With neither, everything is headers and the body is empty.
    const qsizetype lf = end < 0 ? raw.indexOf(QByteArrayView("\n\n")) : raw.first(end).indexOf(QByteArrayView("\n\n"));
    if (end < 0 || lf >= 0) {
        end = lf;
        skip = 2;
        e.newline = "\n";
    }
    const QByteArrayView body = end < 0 ? QByteArrayView() : raw.sliced(end + skip);
    // Measured before the headers are copied, so an oversized block costs no memory.
    if ((end < 0 ? raw.size() : end) > kMaxHeaderKilobytes * 1024)
        return ParseFailure::HeadersTooLarge;
    e.headers = (end < 0 ? raw : raw.first(end)).toByteArray();
    const QByteArray contentType = headerValue(e.headers, "Content-Type");
    // An entity that names no type is plain text by the MIME rules, so it takes part in the merge.
    const QByteArray type = contentType.isEmpty() ? QByteArray("text/plain") : mediaType(contentType);
    if (type.startsWith("multipart/")) {
        // Tested only for multiparts: a simple part may still stand inside the deepest one
        // allowed.
        if (depth >= kMaxNesting)
            return ParseFailure::TooDeep;
        e.boundary = parameter(contentType, "boundary");
        const QByteArray delimiter = "--" + e.boundary;
        QList<qsizetype> starts; // where each delimiter line starts
        QList<qsizetype> ends;   // where the line after it starts
        bool closed = false;
        // Goes through the body line by line and stops after the closing delimiter. Without a
        // boundary the loop does not run at all, as a bare "--" would match ordinary lines.
        for (qsizetype at = 0; !e.boundary.isEmpty() && at <= body.size() && !closed;) {
            const qsizetype lineEnd = body.indexOf('\n', at);
            const qsizetype next = lineEnd < 0 ? body.size() : lineEnd + 1;
            // A delimiter line is the boundary alone, or closing with "--", and
            // blanks after it: "--b1" is no delimiter line of "--b10".
            if (body.sliced(at).startsWith(delimiter)) {
                const QByteArrayView rest = body.sliced(at + delimiter.size(), next - at - delimiter.size()).trimmed();
                if (rest.isEmpty() || rest == QByteArrayView("--")) {
                    // For the boundary b1 the line "--b1--" leaves "--" as rest and closes the
                    // multipart, while "--b1" leaves nothing and opens a part.
                    closed = !rest.isEmpty();
                    starts << at;
                    ends << next;
                    // Each delimiter line but the closing one opens a part.
                    if (!closed && ++*parts > kMaxParts)
                        return ParseFailure::TooManyParts;
                }
            }
            if (lineEnd < 0)
                break;
            at = next;
        }
        // A multipart with no delimiter line is kept as one plain body and written back as it was.
        if (starts.isEmpty()) {
            e.body = body.toByteArray();
            return ParseFailure::None;
        }
        const auto beforeLine = [&](qsizetype at) {
            // The line break in front of a delimiter belongs to it.
            qsizetype cut = at;
            if (cut > 0 && body[cut - 1] == '\n')
                --cut;
            if (cut > 0 && body[cut - 1] == '\r')
                --cut;
            return cut;
        };
        e.preamble = body.first(beforeLine(starts.first())).toByteArray();
        // The part is appended first and filled in place. The recursion adds only to that part's
        // own list, so the pointer to it stays valid meanwhile.
        const auto addPart = [&](QByteArrayView part) {
            e.parts.append(Entity());
            return parse(part, depth + 1, &e.parts.last(), parts);
        };
        // A part lies between the end of one delimiter line and the break in front of the next.
        // When two delimiter lines follow each other directly, that break belongs to the first of
        // them and the length would be -2 or -1; qMax makes it an empty part.
        for (qsizetype i = 0; i + 1 < starts.size(); ++i)
            if (const ParseFailure failure =
                    addPart(body.sliced(ends[i], qMax<qsizetype>(0, beforeLine(starts[i + 1]) - ends[i])));
                failure != ParseFailure::None)
                return failure;
        // The 2 covers the hyphens after the boundary. The line break behind them stays in the
        // epilogue, so written() adds none there.
        if (closed)
            e.epilogue = body.sliced(qMin(body.size(), starts.last() + delimiter.size() + 2)).toByteArray();
        else // an open last part: it runs to the end
            return addPart(body.sliced(ends.last()));
        return ParseFailure::None;
    }
    e.body = body.toByteArray();
    if (type == "text/html" || type == "text/plain") {
        // An attached text file is somebody's document, not the message: its bytes stay as they
        // are and no symbol in it is replaced.
        const bool attachment =
            headerValue(e.headers, "Content-Disposition").toLower().startsWith("attachment");
        if (attachment)
            return ParseFailure::None;
        e.text = true;
        e.html = type == "text/html";
        const QByteArray encoding = headerValue(e.headers, "Content-Transfer-Encoding").toLower();
        // With another transfer encoding, or none named, the bytes are taken as they stand.
        QByteArray bytes = e.body;
        if (encoding == "base64")
            bytes = QByteArray::fromBase64(bytes);
        else if (encoding == "quoted-printable")
            bytes = quotedPrintableDecoded(bytes);
        e.content = decodedText(bytes, parameter(contentType, "charset"));
    }
    return ParseFailure::None;
}

// Takes one of three ways: a text part is encoded anew from its content, a multipart is put
// together from its parts, and everything else keeps its headers and body as read.
QByteArray written(const Entity& e) {
    QByteArray headers = e.headers;
    QByteArray body = e.body;
    if (e.text) {
        const QByteArray type = e.html ? "text/html" : "text/plain";
        // The type and the transfer encoding change together with the body. If the old charset or
        // encoding stayed, the mail program would decode the new bytes wrongly.
        headers = withHeader(headers, "Content-Type",
                             "Content-Type: " + type + "; charset=\"utf-8\"", e.newline);
        headers = withHeader(headers, "Content-Transfer-Encoding",
                             "Content-Transfer-Encoding: base64", e.newline);
        const QByteArray encoded = e.content.toUtf8().toBase64();
        body.clear();
        for (qsizetype at = 0; at < encoded.size(); at += 76)
            body += encoded.mid(at, 76) + e.newline;
    } else if (!e.parts.isEmpty()) {
        body = e.preamble;
        // Puts back the line break that parse took off in front of each delimiter. It is left out
        // only where the body is still empty, before the first delimiter of a multipart without
        // preamble.
        for (const Entity& part : e.parts)
            body += (body.isEmpty() ? QByteArray() : e.newline) + "--" + e.boundary + e.newline +
                    written(part);
        // The closing delimiter is written also when the template left its last part open.
        body += e.newline + "--" + e.boundary + "--" + e.epilogue;
    }
    // The headers are kept without a final line break, so the first one here ends the last header
    // and the second is the empty line.
    return headers + e.newline + e.newline + body;
}

// Visits the text parts in the order of the message, going into nested multiparts. This form lets
// the visitor change them and serves the copy that is merged.
template <typename Visit> void eachText(Entity& e, Visit visit) {
    if (e.text)
        visit(e);
    for (Entity& part : e.parts)
        eachText(part, visit);
}

// The reading form, for the template itself, which must keep its symbols.
template <typename Visit> void eachText(const Entity& e, Visit visit) {
    if (e.text)
        visit(e);
    for (const Entity& part : e.parts)
        eachText(part, visit);
}

// A subject as the mail items keep it: one line of at most
// OUTLOOKITEM::MaxSubjectLength characters.
QString mailSubject(const QString& subject) {
    return OUTLOOKITEM::normalisedSubject(subject).replace(u'\n', u' ');
}

// Returns false in every case, so a failing method can show the reason and end in one statement.
bool showFailure(const QString& greek, const QString& english, const QString& detail) {
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή!"), QStringLiteral("Warning!")),
           greekOrEnglish(greek, english) + QLatin1Char('\r') + detail, QStringLiteral("!"),
           QStringLiteral("O"), 1, true);
    return false;
}

} // namespace outlookmail

using namespace outlookmail;

// The template as loaded, with its symbols still in place. The subject is kept decoded beside the
// tree, since a symbol could not be found inside encoded words.
struct VELTOOUTLOOK::Message {
    Entity top;
    QString subject;
};

VELTOOUTLOOK::VELTOOUTLOOK() : ONAMESPACE(outlookfiles::root()) {}
// Defined below Message, where that type is complete and can be destroyed.
VELTOOUTLOOK::~VELTOOUTLOOK() = default;

// Drops the earlier template and its values before any check. After a failure there is therefore
// no message: the texts are empty and SAVEAS returns false.
bool VELTOOUTLOOK::CREATEMERGEMAILITEMFROMFILE(const QString& templateFile) {
    m_message.reset();
    m_replacements.clear();
    if (QFileInfo(templateFile).suffix().toLower() != QLatin1String("eml"))
        return showFailure(QStringLiteral("Τα υποδείγματα e-mail είναι αρχεία .eml (τα .msg και "
                                          ".oft του Outlook δεν διαβάζονται εδώ)."),
                           QStringLiteral("E-mail templates are .eml files (Outlook's .msg and "
                                          ".oft cannot be read here)."),
                           templateFile);
    QFile file(templateFile);
    // Tells a FIFO, device or folder from a file that merely cannot be opened, so the user gets
    // the fitting message.
    regularfile::Refusal why = regularfile::Refusal::None;
    if (!regularfile::open(file, &why))
        return why == regularfile::Refusal::NotRegular
                   ? showFailure(QStringLiteral("Το υπόδειγμα e-mail δεν είναι κανονικό αρχείο (είναι FIFO, συσκευή "
                                                "ή φάκελος) και δεν διαβάζεται."),
                                 QStringLiteral("The e-mail template is not a regular file (a FIFO, a device or a "
                                                "folder) and is not read."),
                                 templateFile)
                   : showFailure(QStringLiteral("Το υπόδειγμα e-mail δεν διαβάζεται."),
                                 QStringLiteral("The e-mail template cannot be read."), templateFile);
    // Checked before readAll, so a huge file is not loaded only to be refused.
    if (file.size() > kMaxTemplateSize)
        return showFailure(QStringLiteral("Το υπόδειγμα e-mail είναι μεγαλύτερο από %1 MB και δεν "
                                          "διαβάζεται.")
                               .arg(kMaxTemplateMegabytes),
                           QStringLiteral("The e-mail template is larger than %1 MB and is not read.")
                               .arg(kMaxTemplateMegabytes),
                           templateFile);
    auto message = std::make_unique<Message>();
    int parts = 0;
    switch (parse(file.readAll(), 0, &message->top, &parts)) {
    case ParseFailure::TooDeep:
        return showFailure(QStringLiteral("Το υπόδειγμα e-mail έχει μέρη μέσα σε μέρη σε περισσότερα από "
                                          "%1 επίπεδα και δεν διαβάζεται.")
                               .arg(kMaxNesting),
                           QStringLiteral("The e-mail template nests its parts more than %1 levels deep "
                                          "and is not read.")
                               .arg(kMaxNesting),
                           templateFile);
    case ParseFailure::TooManyParts:
        return showFailure(QStringLiteral("Το υπόδειγμα e-mail έχει περισσότερα από %1 μέρη και δεν "
                                          "διαβάζεται.")
                               .arg(kMaxParts),
                           QStringLiteral("The e-mail template holds more than %1 parts and is not read.")
                               .arg(kMaxParts),
                           templateFile);
    case ParseFailure::HeadersTooLarge:
        return showFailure(QStringLiteral("Το υπόδειγμα e-mail έχει επικεφαλίδες μεγαλύτερες από %1 KB σε ένα "
                                          "μέρος του και δεν διαβάζεται.")
                               .arg(kMaxHeaderKilobytes),
                           QStringLiteral("The e-mail template has more than %1 KB of headers in one part and is "
                                          "not read.")
                               .arg(kMaxHeaderKilobytes),
                           templateFile);
    case ParseFailure::None:
        break;
    }
    // Folded lines are joined, encoded words decoded and the length cut here, so the merge works
    // on readable text.
    message->subject = mailSubject(decodedHeader(headerValue(message->top.headers, "Subject")));
    // Handed over only after the parse succeeded, so m_message never holds half a template.
    m_message = std::move(message);
    m_template = templateFile;
    return true;
}

// Only notes the pair; a later call can still add to it before a save. Without a loaded template
// the pair is dropped.
void VELTOOUTLOOK::SEARCHANDREPLACETEXT(const QString& symbol, const QString& value) {
    if (m_message)
        m_replacements << office::Replacement{symbol, value};
}

// The subject is normalised again after the merge, because a value may bring line breaks or make
// it longer than the limit.
QString VELTOOUTLOOK::SUBJECT() const {
    return m_message ? mailSubject(office::SymbolMerger(m_replacements).apply(m_message->subject)) : QString();
}

// Answers with the first HTML part that gives any text. The values are escaped on their way in, so
// an ampersand or angle bracket in one shows as typed instead of being read as markup.
QString VELTOOUTLOOK::HTMLBODY() const {
    QString html;
    if (m_message)
        eachText(m_message->top, [&](const Entity& e) {
            if (e.html && html.isEmpty())
                html = office::SymbolMerger(m_replacements)
                           .apply(e.content, nullptr, [](const QString& v) { return v.toHtmlEscaped(); });
        });
    return html;
}

// Answers with the first plain part that gives any text, its values put in unescaped. It is empty
// for a template that holds only HTML.
QString VELTOOUTLOOK::BODY() const {
    QString text;
    if (m_message)
        eachText(m_message->top, [&](const Entity& e) {
            if (!e.html && text.isEmpty())
                text = office::SymbolMerger(m_replacements).apply(e.content);
        });
    return text;
}

// Needs a loaded message, which SAVEAS has made sure of before the call.
QByteArray VELTOOUTLOOK::merged() const {
    const office::SymbolMerger merger(m_replacements);
    // Works on a copy: the template keeps its symbols, so a later save can be made with more
    // values.
    Entity top = m_message->top;
    eachText(top, [&](Entity& e) {
        e.content = e.html ? merger.apply(e.content, nullptr,
                                          [](const QString& v) { return v.toHtmlEscaped(); })
                           : merger.apply(e.content);
    });
    const QString subject = mailSubject(merger.apply(m_message->subject));
    // The subject is merged as text and only then encoded, and takes the place of the template's
    // header.
    top.headers = withHeader(top.headers, "Subject", "Subject: " + encodedWords(subject), top.newline);
    // A message marked unsent opens in the mail program as one to send.
    if (headerValue(top.headers, "X-Unsent").isEmpty())
        top.headers = withHeader(top.headers, "X-Unsent", "X-Unsent: 1", top.newline);
    return written(top);
}

// Refuses in order: no template, then a result too large, then a failed write. Only a complete
// write changes which file DISPLAY opens.
bool VELTOOUTLOOK::SAVEAS(const QString& file) {
    if (!m_message)
        return false;
    // The values go in at every symbol they stand for: what the merge would
    // write is counted before it is put together.
    const office::SymbolMerger merger(m_replacements);
    // Adds up the subject and the text parts, with the same escaping merged() uses, so the sum
    // fits what would be written. Attachments are copied through and do not count. A short symbol
    // repeated many times with a long value is what makes this grow.
    qint64 length = merger.mergedLength(m_message->subject);
    eachText(m_message->top, [&](const Entity& e) {
        length += e.html ? merger.mergedLength(e.content, [](const QString& v) { return v.toHtmlEscaped(); })
                         : merger.mergedLength(e.content);
    });
    if (length > office::MaxMergedText)
        return showFailure(QStringLiteral("Με τις τιμές του σε κάθε σύμβολο το e-mail θα είχε πάνω από %1 MB "
                                          "κειμένου, περισσότερο απ' όσο γράφει το πρόγραμμα: δεν συμπληρώνεται.")
                               .arg(office::MaxMergedText >> 20),
                           QStringLiteral("With its values at every symbol the e-mail would hold more than %1 MB "
                                          "of text, more than the program writes: it is not merged.")
                               .arg(office::MaxMergedText >> 20),
                           m_template);
    // The target is replaced only at commit, so an earlier file of that name survives a failed
    // write.
    QSaveFile out(file);
    const QByteArray bytes = merged();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return showFailure(QStringLiteral("Το e-mail δεν αποθηκεύτηκε."),
                           QStringLiteral("The e-mail was not saved."),
                           file + QLatin1Char(' ') + out.errorString());
    // Set only after the commit, so DISPLAY is never sent to a file that failed to save.
    m_saved = file;
    return true;
}

bool VELTOOUTLOOK::SAVE() {
    // As Outlook's Save keeps a message among its drafts: the items' Drafts
    // folder, one file that later saves replace.
    const QString folder = outlookfiles::draftsFolder();
    // The folder has to be there before SAVEAS opens a file in it.
    if (!outlookfiles::ensure(folder))
        return showFailure(QStringLiteral("Το e-mail δεν αποθηκεύτηκε."),
                           QStringLiteral("The e-mail was not saved."), folder);
    // The name is made once and kept, so saving again replaces the draft instead of adding
    // another.
    if (m_draft.isEmpty())
        m_draft = folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                  QStringLiteral(".eml");
    // SAVEAS has already shown the reason, so no second message follows.
    if (!SAVEAS(m_draft))
        return false;
    QFile::setPermissions(m_draft, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Saves a draft only when nothing has been saved yet; otherwise it opens the last file written,
// wherever SAVEAS put it.
bool VELTOOUTLOOK::DISPLAY() {
    if (m_saved.isEmpty() && !SAVE())
        return false;
    return VELTOOPENFILE(m_saved);
}

// --- the items over standard files ----------------------------------------------

std::shared_ptr<OUTLOOKITEM> VELTOOUTLOOK::APPOINTMENTNEW() {
    // Nothing is on disk yet: the caller fills the fields and calls Save on the item, and only
    // then can calendarEvents find it.
    return std::make_shared<OUTLOOKITEM>(OUTLOOK_ITEM_APPOINTMENT, outlookfiles::calendarFolder());
}

std::shared_ptr<OUTLOOKITEM> VELTOOUTLOOK::CONTACTNEW() {
    return std::make_shared<OUTLOOKITEM>(OUTLOOK_ITEM_CONTACT, outlookfiles::contactsFolder());
}

std::shared_ptr<OUTLOOKITEM> VELTOOUTLOOK::TASKNEW() {
    return std::make_shared<OUTLOOKITEM>(OUTLOOK_ITEM_TASK, outlookfiles::tasksFolder());
}

// As HTMLBody is set, the item is written as an HTML message and its Body would not be used.
void VELTOOUTLOOK::CREATEMAILITEM() {
    OMAILITEM = std::make_shared<OUTLOOKITEM>(OUTLOOK_ITEM_MAIL, outlookfiles::draftsFolder());
    OMAILITEM->Subject = QStringLiteral("Test");
    OMAILITEM->HTMLBody = QStringLiteral("Body Test");
}

// A meeting has no kind of its own. It lies in the calendar folder as an event, so finding by
// subject and deleting all appointments cover it too.
void VELTOOUTLOOK::CREATEMEETINGITEM() {
    OMAILITEM = std::make_shared<OUTLOOKITEM>(OUTLOOK_ITEM_APPOINTMENT, outlookfiles::calendarFolder());
    OMAILITEM->MeetingStatus = 1;
}

// Accepts "14:30" as well as "14:30:00". End is changed only when the date and time parse;
// otherwise the item keeps its old end and the answer is false.
bool VELTOOUTLOOK::SETEND(OUTLOOKITEM& item, const QDate& date, const QString& time) {
    const QString text = date.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ') + time.trimmed();
    QDateTime end = QDateTime::fromString(text, QStringLiteral("dd-MM-yyyy H:mm"));
    if (!end.isValid())
        end = QDateTime::fromString(text, QStringLiteral("dd-MM-yyyy H:mm:ss"));
    if (!end.isValid())
        return false;
    item.End = end;
    return true;
}

namespace {

// The events of the calendar folder, in name order.
QList<std::shared_ptr<OUTLOOKITEM>> calendarEvents() {
    // Read from disk at every call, so items saved by other objects or put there by other programs
    // are seen. Files that cannot be read and to-dos are passed over. Names made by Save are
    // random, so name order says nothing about time.
    QList<std::shared_ptr<OUTLOOKITEM>> events;
    const QDir folder(outlookfiles::calendarFolder());
    for (const QString& name : folder.entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name))
        if (auto item = OUTLOOKITEM::read(folder.filePath(name)); item && item->kind() == OUTLOOK_ITEM_APPOINTMENT)
            events << item;
    return events;
}

} // namespace

std::shared_ptr<OUTLOOKITEM> VELTOOUTLOOK::APPOINTMENTFINDBYSUBJECT(const QString& subject) {
    // Compared as saving keeps a subject, so the item just saved is found.
    const QString wanted = OUTLOOKITEM::normalisedSubject(subject);
    // With several events of the same subject the first by file name is the answer. It is a new
    // object read from the file, not the one that was saved.
    for (const auto& item : calendarEvents())
        if (OUTLOOKITEM::normalisedSubject(item->Subject) == wanted)
            return item;
    return nullptr;
}

void VELTOOUTLOOK::APPOINTMENTDELETEALL() {
    // The list is read once, before the question, so the number shown is that of the events about
    // to be deleted; a file added while the question is open stays.
    const QList<std::shared_ptr<OUTLOOKITEM>> events = calendarEvents();
    if (events.isEmpty()) {
        MSGBOX(QStringLiteral("Πληροφορία"), QStringLiteral("Δεν βρέθηκαν Ραντεβού"), QStringLiteral("i"));
        return;
    }
    const bool yes = MSGBOX(QStringLiteral("Προσοχή!!"),
                            QStringLiteral("Θα διαγραφούν ") + QString::number(events.size()) +
                                QStringLiteral(" από τα Ραντεβού") + CR + QStringLiteral("Θέλετε να συνεχίσετε;"),
                            QStringLiteral("!"), QStringLiteral("YN"), 1, true)
                         .toBool();
    if (!yes)
        return;
    // Each item carries the path it was read from, so exactly the listed files are removed.
    for (const auto& item : events)
        item->Delete();
}
