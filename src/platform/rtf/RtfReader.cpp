/*
 * Turns RTF or plain text into the contents of a QTextDocument, within fixed bounds on size,
 * paragraphs, list items and picture pixels. Each read() checks the size, tells RTF from plain
 * text by its opening characters, and passes RTF on to a Reader, which walks the input once and
 * keeps a stack of group states. Text gathers in a pending string and goes into the document under
 * the current group's format, so that string must be flushed before the format or the destination
 * changes. When a bound is passed, the walk stops, the document is emptied and the returned Fit
 * says which bound it was. The pixel tally for pictures is kept on the document itself and is
 * cleared whenever the document is filled anew.
 */
#include "platform/rtf/RtfReader.h"

#include <cctype>

#include <QColor>
#include <QHash>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QTextList>
#include <QVector>

#include "platform/dbf/DbfCodePage.h"

namespace {

// Groups nested deeper than this get no state of their own; openGroup() and closeGroup() then just
// count braces, which keeps the stack's size bounded while the braces still pair up.
constexpr int kMaxDepth = 256;
// Letters past this length are read over but not kept. The words compared against are all shorter,
// so a word cut here matches none of them.
constexpr int kMaxWordLength = 32;
// Bounds the font table and the colour table alike.
constexpr int kMaxTableEntries = 4096;
// A picture's data is read up to this size; a larger one is left out.
constexpr qsizetype kMaxPictureBytes = 32 * 1024 * 1024;

// Windows 1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Decodes one byte at a time. Below 0x80 the page makes no difference; 1252, or no page at all,
// goes through the table above, where 0xA0 and up keep their value (0xE9 becomes U+00E9).
QString decodeByte(uchar byte, int codePage) {
    if (byte < 0x80)
        return QString(QChar(byte));
    if (codePage == 1253)
        return dbfcodepage::decode(QByteArray(1, char(byte)), DbfCodePage::Cp1253);
    if (codePage == 1252 || codePage <= 0)
        return QString(QChar(byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t(byte)));
    // Other pages depend on Qt having a decoder of that name; where it has none, or the byte gives
    // no text, the byte's own value is used as the character.
    QStringDecoder decoder(QByteArray("windows-" + QByteArray::number(codePage)).constData());
    if (decoder.isValid()) {
        const QString text = decoder.decode(QByteArray(1, char(byte)));
        if (!text.isEmpty())
            return text;
    }
    return QString(QChar(byte));
}

// The code page of a font character set (\fcharsetN); 0 when it names none.
int codePageOfCharset(int charset) {
    switch (charset) {
    case 0: return 1252;
    case 161: return 1253;
    case 162: return 1254;
    case 204: return 1251;
    case 238: return 1250;
    // With 0 the font names no page, and currentCodePage() falls back to the document's.
    default: return 0;
    }
}

// Where the characters of a group go. ListNumbering and Skip both drop their text, but control
// words inside ListNumbering still choose the kind of list.
enum class Destination { Text, FontTable, ColorTable, ListNumbering, Picture, Skip };

// What a brace saves and restores: openGroup() copies the current state and closeGroup() drops the
// copy, so formatting set inside a group ends with it.
struct GroupState {
    Destination destination = Destination::Text;
    // -1 stands for the font named by \deff.
    int font = -1;
    int halfPoints = 0; // 0: the document's default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = 0; // index into the colour table; 0 is "auto"
    int background = 0;
    int verticalAlign = 0; // 1 superscript, 2 subscript
    int fallbackCount = 1; // \ucN
    bool starred = false;  // "\*" seen: an unknown destination here is skipped
};

enum class ListKind { None, Bullet, Number };

// Held once in the reader and not per group: the list kind is set inside a {\pn ...} group and has
// to outlast its closing brace. \pard puts it back to these defaults.
struct ParagraphState {
    Qt::Alignment alignment = Qt::AlignLeft;
    ListKind list = ListKind::None;
    int leftIndentTwips = 0;
    int firstIndentTwips = 0;
};

// An entry is made at \fN, before its name is known; the name follows at the semicolon or the
// closing brace.
struct FontEntry {
    QString name;
    int codePage = 0;
};

// The words that switch a group to another destination, built once on first use. controlWord()
// looks here before anything else; a word that is absent here but marked with "\*" is skipped too.
const QHash<QString, Destination>& knownDestinations() {
    static const QHash<QString, Destination> map = [] {
        QHash<QString, Destination> m;
        m.insert(QStringLiteral("fonttbl"), Destination::FontTable);
        m.insert(QStringLiteral("colortbl"), Destination::ColorTable);
        m.insert(QStringLiteral("pn"), Destination::ListNumbering);
        m.insert(QStringLiteral("pict"), Destination::Picture);
        // The picture of a shape is read; its old-style copy beside it is not.
        m.insert(QStringLiteral("shppict"), Destination::Text);
        for (const char* skip :
             {"stylesheet", "info", "object", "objdata", "fldinst", "header", "headerl",
              "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote",
              "annotation", "themedata", "colorschememapping", "latentstyles", "datastore",
              "xmlnstbl", "listtable", "listoverridetable", "rsidtbl", "generator", "pntext",
              "listtext", "pntxtb", "pntxta", "pnseclvl", "shp", "shpinst",
              "nonshppict", "bkmkstart", "bkmkend", "comment", "template", "userprops",
              "revtbl", "filetbl", "mmathPr", "wgrffmtfilter", "pgdsctbl", "result", "atnid",
              "atnauthor", "xe", "tc", "txe", "private", "blipuid", "docvar", "fchars",
              "lchars", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn",
              "protusertbl", "passwordhash", "mhtmltag", "htmltag", "ud", "upr", "fldtype"})
            m.insert(QString::fromLatin1(skip), Destination::Skip);
        return m;
    }();
    return map;
}

// Holds the state of one pass over one input. The position, stack and tables start from their
// initial values and run() does not reset them, so each text needs a Reader of its own.
class Reader {
public:
    // highUnitsAreBytes says that the input came from raw bytes, one per character, so units from
    // 0x80 up still need a code page. When false they are Unicode characters already and are kept
    // as they are.
    Reader(QTextDocument& document, QString input, bool highUnitsAreBytes)
        : m_doc(document), m_in(std::move(input)), m_highIsByte(highUnitsAreBytes),
          m_cursor(&document) {}

    // Reads the whole text, or stops where it passes a bound (the document is
    // then emptied) and says which.
    rtf::Fit run();

private:
    void readAll();
    GroupState& state() { return m_stack.last(); }
    void openGroup();
    void closeGroup();
    void controlWord(const QString& word, bool hasParam, int param);
    void controlSymbol(QChar symbol);
    void character(QChar c);
    void text(const QString& s);
    void flush();
    void endParagraph(bool more);
    QTextCharFormat charFormat() const;
    int currentCodePage() const;
    void skipFallback();
    void pictureWord(const QString& word, int param);
    void finishPicture();
    void pictureData();
    // Where a run of plain characters from `from` ends: the next brace or backslash.
    qsizetype runEnd(qsizetype from) const;
    // The same for text: line ends too, and bytes of the code page one by one.
    qsizetype textRunEnd(qsizetype from) const;

    QTextDocument& m_doc;
    const QString m_in;
    const bool m_highIsByte;
    qsizetype m_pos = 0;
    // Never empty: it starts with the root state, and closeGroup() refuses to remove the last one.
    // state() relies on this.
    QVector<GroupState> m_stack{GroupState()};
    // Open groups beyond kMaxDepth; they close before any state is taken off the stack.
    int m_overflowDepth = 0;
    ParagraphState m_para;
    QTextCursor m_cursor;
    // Text not yet in the document, all of one format. Whatever changes the character format calls
    // flush() first, or the change would reach back over this text.
    QString m_pending;
    int m_skipAfterUnicode = 0;
    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    // The font number last opened by \f in the font table, -1 before the first.
    int m_fontEntry = -1;
    QString m_fontName;
    QList<QColor> m_colours;
    // The components of the colour being read; -1 means not named, which tells an "auto" entry
    // from black.
    int m_red = -1, m_green = -1, m_blue = -1;
    // The list that following paragraphs of the same kind join; null once a paragraph outside any
    // list has ended.
    QTextList* m_list = nullptr;
    ListKind m_listKind = ListKind::None;
    bool m_blockHasText = false;
    bool m_sawParagraphEnd = false;
    bool m_lastWasCell = false;
    // The picture being read: its kind, sizes and hexadecimal data.
    bool m_pictureKnown = false;
    int m_pictureGoalW = 0, m_pictureGoalH = 0; // twips
    int m_pictureScaleX = 100, m_pictureScaleY = 100;
    QByteArray m_pictureHex;
    int m_pictureCount = 0;
    qint64 m_picturePixels = 0; // decoded from this text
    // What the text has put into the document so far.
    int m_paragraphs = 1;
    // Characters already inserted. The count does not go down, so a cell's tab that \row deletes
    // from the document stays counted.
    qsizetype m_characters = 0;
    rtf::Fit m_fit = rtf::Fit::Fits;
    int m_listParagraphs = 0;
};

rtf::Fit Reader::run() {
    // Read as one edit and with no undo: the document is laid out once, at
    // the end, where a long paragraph was laid out again at every piece of
    // text put into it (10 MB took seconds).
    const bool undo = m_doc.isUndoRedoEnabled();
    m_doc.setUndoRedoEnabled(false);
    m_doc.clear();
    // clear() empties the contents but leaves properties set on the document object, so the pixel
    // tally has to be dropped separately.
    rtf::forgetPictures(m_doc);
    m_cursor = QTextCursor(&m_doc);
    m_cursor.beginEditBlock();
    readAll();
    m_cursor.endEditBlock();
    // A text that passes a bound leaves an empty document, not its first part.
    if (m_fit != rtf::Fit::Fits) {
        m_doc.clear();
        rtf::forgetPictures(m_doc);
    }
    // Put back whichever way the read ended; the read itself leaves no undo step.
    m_doc.setUndoRedoEnabled(undo);
    return m_fit;
}

// Dispatches on the next character. Each turn moves m_pos forward or leaves the loop, and a passed
// bound is noticed at the next turn, wherever m_fit was set.
void Reader::readAll() {
    const qsizetype n = m_in.size();
    while (m_pos < n && m_fit == rtf::Fit::Fits) {
        const QChar c = m_in.at(m_pos);
        if (c == QLatin1Char('{')) {
            ++m_pos;
            openGroup();
        } else if (c == QLatin1Char('}')) {
            ++m_pos;
            closeGroup();
        } else if (c == QLatin1Char('\\')) {
            ++m_pos;
            if (m_pos >= n)
                break;
            const QChar next = m_in.at(m_pos);
            if (next.unicode() < 128 && next.isLetter()) {
                QString word;
                while (m_pos < n && m_in.at(m_pos).unicode() < 128 && m_in.at(m_pos).isLetter()) {
                    if (word.size() < kMaxWordLength)
                        word += m_in.at(m_pos);
                    ++m_pos;
                }
                bool negative = false;
                if (m_pos < n && m_in.at(m_pos) == QLatin1Char('-')) {
                    negative = true;
                    ++m_pos;
                }
                bool hasParam = false;
                qint64 value = 0;
                while (m_pos < n && m_in.at(m_pos).unicode() < 128 && m_in.at(m_pos).isDigit()) {
                    hasParam = true;
                    // Stops adding digits once the value has nine of them, so it stays at or below
                    // 999999999 and fits an int; the remaining digits are still read over.
                    // 1234567890123 gives 123456789.
                    if (value < 100000000)
                        value = value * 10 + m_in.at(m_pos).digitValue();
                    ++m_pos;
                }
                // One space ends the control word and belongs to it; a second one is text. "\b  x"
                // therefore yields " x".
                if (m_pos < n && m_in.at(m_pos) == QLatin1Char(' '))
                    ++m_pos;
                const int param = int(negative ? -value : value);
                controlWord(word, hasParam, param);
            } else {
                ++m_pos;
                controlSymbol(next);
            }
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Line ends in the source carry no meaning in RTF; a paragraph ends at \par or at a
            // backslash before the line end.
            ++m_pos;
        } else if (state().destination == Destination::Picture && m_skipAfterUnicode == 0) {
            pictureData();
        } else if (state().destination == Destination::Text && m_skipAfterUnicode == 0 &&
                   textRunEnd(m_pos) > m_pos) {
            // Plain characters as one run, not one by one.
            const qsizetype end = textRunEnd(m_pos);
            text(m_in.mid(m_pos, end - m_pos));
            m_pos = end;
        } else if (state().destination == Destination::Skip && m_skipAfterUnicode == 0) {
            // An object's data or another skipped destination: passed over as
            // one run up to its next brace or control word.
            m_pos = runEnd(m_pos);
        } else {
            // One character at a time: fallback characters to be counted off, bytes that need a
            // code page, and the text of the font and colour tables.
            ++m_pos;
            character(c);
        }
    }
    if (m_fit != rtf::Fit::Fits)
        return;
    flush();
    // Gives the last paragraph its format and list without opening another one after it.
    endParagraph(false);
    // A closing \par makes an empty last paragraph that no editor shows.
    if (m_sawParagraphEnd && !m_blockHasText && m_doc.blockCount() > 1)
        m_cursor.deletePreviousChar();
}

void Reader::openGroup() {
    // The pending text belongs to the outer group and has to be inserted with that group's format.
    flush();
    m_skipAfterUnicode = 0;
    if (m_stack.size() >= kMaxDepth) {
        ++m_overflowDepth;
        return;
    }
    GroupState inner = state();
    // A "\*" applies to the group it stands in, not to groups opened within it.
    inner.starred = false;
    m_stack.append(inner);
}

void Reader::closeGroup() {
    // Before the state is removed: the text read inside the group takes its format from it.
    flush();
    m_skipAfterUnicode = 0;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.size() <= 1)
        return; // an unbalanced brace: nothing to close
    // A group inside a picture inherits the Picture destination. The picture is complete only when
    // the group closes whose parent is not a picture.
    if (state().destination == Destination::Picture &&
        m_stack.at(m_stack.size() - 2).destination != Destination::Picture)
        finishPicture();
    // A font entry that closes without a semicolon still gets its name here; a name already set at
    // a semicolon is kept.
    if (state().destination == Destination::FontTable && m_fontEntry >= 0 &&
        !m_fontName.trimmed().isEmpty() && !m_fonts.value(m_fontEntry).name.size())
        m_fonts[m_fontEntry].name = m_fontName.trimmed();
    m_stack.removeLast();
    // While the parent is still the font table, the name gathered so far is kept, so a nested
    // group within an entry does not cut it off.
    if (m_stack.last().destination != Destination::FontTable)
        m_fontName.clear();
}

// The current font's page if it names one, otherwise the page from \ansicpg, which starts as 1252.
int Reader::currentCodePage() const {
    const int font = m_stack.last().font >= 0 ? m_stack.last().font : m_defaultFont;
    const auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd() && it->codePage > 0)
        return it->codePage;
    return m_documentCodePage;
}

// Builds a whole format from the group's state. Font and colour numbers are looked up here, so a
// number with no entry in its table simply sets nothing.
QTextCharFormat Reader::charFormat() const {
    const GroupState& s = m_stack.last();
    QTextCharFormat f;
    const int font = s.font >= 0 ? s.font : m_defaultFont;
    const auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd() && !it->name.isEmpty())
        f.setFontFamilies({it->name});
    // \fs24 gives 12 points; 0 leaves the size unset.
    if (s.halfPoints > 0)
        f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    if (s.foreground > 0 && s.foreground < m_colours.size() && m_colours.at(s.foreground).isValid())
        f.setForeground(m_colours.at(s.foreground));
    if (s.background > 0 && s.background < m_colours.size() && m_colours.at(s.background).isValid())
        f.setBackground(m_colours.at(s.background));
    if (s.verticalAlign == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (s.verticalAlign == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return f;
}

// Inserts the pending text as one run with the current group's format. Callers rely on the pending
// string being empty afterwards.
void Reader::flush() {
    if (m_pending.isEmpty())
        return;
    m_characters += m_pending.size();
    if (m_characters > rtf::kMaxCharacters) {
        m_fit = rtf::Fit::TooMuchText;
        m_pending.clear();
        return;
    }
    m_cursor.insertText(m_pending, charFormat());
    m_pending.clear();
}

void Reader::text(const QString& s) {
    switch (state().destination) {
    case Destination::Text:
        m_pending += s;
        m_blockHasText = true;
        m_lastWasCell = false;
        // Counts the pending text as well, so a long run with no format change stops the read
        // without waiting for a flush.
        if (m_characters + m_pending.size() > rtf::kMaxCharacters)
            m_fit = rtf::Fit::TooMuchText;
        break;
    case Destination::FontTable:
        for (const QChar c : s) {
            // A semicolon ends a font's name. Text may arrive in several pieces, so the name is
            // gathered across calls.
            if (c == QLatin1Char(';')) {
                if (m_fontEntry >= 0 && m_fonts.size() < kMaxTableEntries)
                    m_fonts[m_fontEntry].name = m_fontName.trimmed();
                m_fontName.clear();
            } else if (m_fontName.size() < 256) {
                m_fontName += c;
            }
        }
        break;
    case Destination::Picture:
        for (const QChar c : s)
            if (isxdigit(c.unicode() < 128 ? int(c.unicode()) : 0) &&
                m_pictureHex.size() < 2 * kMaxPictureBytes)
                m_pictureHex += char(c.unicode());
        break;
    case Destination::ColorTable:
        for (const QChar c : s) {
            // Each semicolon ends one colour, named or not. In "\colortbl;\red255\green0\blue0;"
            // the first makes entry 0 an invalid colour, read as "auto", and the second makes
            // entry 1 red, the one \cf1 picks.
            if (c != QLatin1Char(';') || m_colours.size() >= kMaxTableEntries)
                continue;
            if (m_red < 0 && m_green < 0 && m_blue < 0)
                m_colours.append(QColor()); // "auto"
            else
                m_colours.append(QColor(qBound(0, m_red, 255), qBound(0, m_green, 255),
                                        qBound(0, m_blue, 255)));
            // Cleared for the next entry, which would otherwise take over components it does not
            // name.
            m_red = m_green = m_blue = -1;
        }
        break;
    default:
        break;
    }
}

// A picture's hexadecimal digits up to the next brace or backslash, read as
// one run rather than character by character (a text may hold megabytes).
qsizetype Reader::textRunEnd(qsizetype from) const {
    const char16_t* text = reinterpret_cast<const char16_t*>(m_in.constData());
    const qsizetype n = m_in.size();
    // With byte input a unit from 0x80 up ends the run, so that character() can decode it. A
    // result equal to `from` means no plain run starts here, and readAll() then takes the
    // character singly.
    while (from < n && text[from] != u'{' && text[from] != u'}' && text[from] != u'\\' && text[from] != u'\r' &&
           text[from] != u'\n' && !(m_highIsByte && text[from] >= 0x80))
        ++from;
    return from;
}

qsizetype Reader::runEnd(qsizetype from) const {
    const char16_t* text = reinterpret_cast<const char16_t*>(m_in.constData());
    const qsizetype n = m_in.size();
    while (from < n && text[from] != u'{' && text[from] != u'}' && text[from] != u'\\')
        ++from;
    return from;
}

void Reader::pictureData() {
    const qsizetype end = runEnd(m_pos);
    const char16_t* text = reinterpret_cast<const char16_t*>(m_in.constData());
    const qsizetype held = m_pictureHex.size();
    // Grows the buffer for the whole run at once, capped at the size limit, and shrinks it
    // afterwards to what was written. The run "89 50" adds five places, fills four and gives one
    // back.
    m_pictureHex.resize(held + qMin(2 * kMaxPictureBytes - held, end - m_pos));
    char* out = m_pictureHex.data() + held;
    const char* const full = m_pictureHex.constData() + m_pictureHex.size();
    for (qsizetype i = m_pos; i < end && out < full; ++i) {
        const char16_t u = text[i];
        if (u < 128 && isxdigit(int(u)))
            *out++ = char(u);
    }
    m_pictureHex.resize(out - m_pictureHex.constData());
    m_pos = end;
}

void Reader::character(QChar c) {
    if (m_skipAfterUnicode > 0) {
        --m_skipAfterUnicode;
        return;
    }
    if (m_highIsByte && c.unicode() >= 0x80 && c.unicode() <= 0xFF)
        text(decodeByte(uchar(c.unicode()), currentCodePage()));
    else
        text(QString(c));
}

void Reader::skipFallback() {
    m_skipAfterUnicode = qMax(0, state().fallbackCount);
}

// Closes the current paragraph with the properties in force at its end, which is where RTF settles
// them; `more` opens the next one.
void Reader::endParagraph(bool more) {
    if (more && state().destination != Destination::Text)
        return;
    flush();
    QTextBlockFormat block;
    block.setAlignment(m_para.alignment);
    if (m_para.list == ListKind::None) {
        // Twips divided by 20: \li720 gives a margin of 36. List items get no margin here, their
        // indent comes from the list.
        block.setLeftMargin(qMax(0, m_para.leftIndentTwips) / 20.0);
        block.setTextIndent(m_para.firstIndentTwips / 20.0);
    }
    // Has to come before the block joins a list: list membership is part of the block's format,
    // and replacing the format afterwards would undo it.
    m_cursor.setBlockFormat(block);
    if (m_para.list == ListKind::None) {
        m_list = nullptr;
    } else if (++m_listParagraphs > rtf::kMaxListParagraphs) {
        m_fit = rtf::Fit::TooManyListItems;
        return;
    } else if (m_list && m_listKind == m_para.list) {
        // Neighbouring paragraphs of one kind share a list, which keeps decimal numbers counting
        // on; another kind starts a new list.
        m_list->add(m_cursor.block());
    } else {
        QTextListFormat format;
        format.setStyle(m_para.list == ListKind::Bullet ? QTextListFormat::ListDisc
                                                        : QTextListFormat::ListDecimal);
        m_list = m_cursor.createList(format);
        m_listKind = m_para.list;
    }
    if (!more)
        return;
    // Checked before the block is inserted, so the document does not grow past the bound.
    if (++m_paragraphs > rtf::kMaxParagraphs) {
        m_fit = rtf::Fit::TooManyParagraphs;
        return;
    }
    // The new block starts with a plain format, otherwise it would take over the list and
    // alignment of the one before.
    m_cursor.insertBlock(QTextBlockFormat(), charFormat());
    m_blockHasText = false;
    m_sawParagraphEnd = true;
}

// m_pos already stands past the symbol when this is called.
void Reader::controlSymbol(QChar symbol) {
    switch (symbol.unicode()) {
    case '\'': {
        if (m_pos + 2 > m_in.size())
            return;
        bool ok = false;
        const uint byte = m_in.mid(m_pos, 2).toUInt(&ok, 16);
        // Both digits are used up even when they are not hexadecimal; such a pair gives no text.
        m_pos += 2;
        if (!ok)
            return;
        if (m_skipAfterUnicode > 0) {
            --m_skipAfterUnicode;
            return;
        }
        text(decodeByte(uchar(byte), currentCodePage()));
        return;
    }
    case '*':
        state().starred = true;
        return;
    case '~':
        text(QString(QChar::Nbsp));
        return;
    case '_':
        text(QString(QChar(0x2011)));
        return;
    case '-':
        return; // optional hyphen
    case '\\':
    case '{':
    case '}':
        character(symbol);
        return;
    case '\r':
    case '\n':
        controlWord(QStringLiteral("par"), false, 0);
        return;
    case '\t':
        controlWord(QStringLiteral("tab"), false, 0);
        return;
    default:
        return;
    }
}

void Reader::controlWord(const QString& word, bool hasParam, int param) {
    // Points into the group stack; it stays valid because nothing called from here opens or closes
    // a group.
    GroupState& s = state();
    // A switch such as \b is on without a number and off with 0.
    const bool on = !hasParam || param != 0;
    const auto dest = knownDestinations().constFind(word);
    if (dest != knownDestinations().constEnd()) {
        // Text gathered so far belongs to the old destination and goes in before the change.
        flush();
        s.starred = false;
        // The first paragraph may sit in the root group; a destination there
        // would hide it, so a table that opens without a group skips nothing else.
        if (m_stack.size() > 1 || *dest == Destination::FontTable ||
            *dest == Destination::ColorTable)
            s.destination = *dest;
        if (*dest == Destination::FontTable)
            m_fontName.clear();
        if (*dest == Destination::Picture) {
            // The picture fields are shared by all pictures, so each \pict starts them afresh;
            // sizes left from the one before would otherwise apply.
            m_pictureKnown = false;
            m_pictureGoalW = m_pictureGoalH = 0;
            m_pictureScaleX = m_pictureScaleY = 100;
            m_pictureHex.clear();
        }
        return;
    }
    if (s.starred && s.destination != Destination::Skip) {
        // "\*\word": a destination this reader does not know.
        s.starred = false;
        flush();
        s.destination = Destination::Skip;
        return;
    }
    if (word == QLatin1String("bin")) {
        // Binary data of the stated length, read over whatever destination holds it;
        // a picture's data is kept.
        const qsizetype end = qMin(m_in.size(), m_pos + qMax<qsizetype>(0, param));
        // Kept as hexadecimal so that finishPicture() has one form to decode. It needs byte input,
        // where each unit is exactly one byte of the picture.
        if (s.destination == Destination::Picture && m_pictureHex.isEmpty() &&
            end - m_pos <= kMaxPictureBytes && m_highIsByte)
            m_pictureHex = m_in.mid(m_pos, end - m_pos).toLatin1().toHex();
        // Jumps over the data whatever the destination: its bytes may equal braces or backslashes
        // and would upset the group stack. That is why \bin is handled before the return for
        // skipped groups.
        m_pos = end;
        return;
    }
    if (s.destination == Destination::Skip)
        return;

    if (s.destination == Destination::FontTable) {
        if (word == QLatin1String("f") && hasParam) {
            m_fontEntry = param;
            m_fontName.clear();
            // Creates the entry at once; \fcharset and \cpg below apply only to a font that
            // already exists.
            if (m_fonts.size() < kMaxTableEntries)
                m_fonts[param];
        } else if (word == QLatin1String("fcharset") && m_fontEntry >= 0 &&
                   m_fonts.contains(m_fontEntry)) {
            m_fonts[m_fontEntry].codePage = codePageOfCharset(param);
        } else if (word == QLatin1String("cpg") && m_fontEntry >= 0 &&
                   m_fonts.contains(m_fontEntry)) {
            m_fonts[m_fontEntry].codePage = param;
        }
        return;
    }
    if (s.destination == Destination::ColorTable) {
        if (word == QLatin1String("red"))
            m_red = param;
        else if (word == QLatin1String("green"))
            m_green = param;
        else if (word == QLatin1String("blue"))
            m_blue = param;
        return;
    }
    if (s.destination == Destination::Picture) {
        pictureWord(word, param);
        return;
    }
    if (s.destination == Destination::ListNumbering) {
        // \pnlvlblt makes bullets, \pnlvlbody or \pndec numbers. The choice stays in m_para until
        // \pard or \ls changes it.
        if (word == QLatin1String("pnlvlblt"))
            m_para.list = ListKind::Bullet;
        else if (word == QLatin1String("pnlvlbody") || word == QLatin1String("pndec"))
            m_para.list = ListKind::Number;
        return;
    }

    // Document, paragraph and character properties of the text.
    if (word == QLatin1String("ansicpg")) {
        m_documentCodePage = param;
    } else if (word == QLatin1String("deff")) {
        m_defaultFont = param;
    } else if (word == QLatin1String("u")) {
        int code = param;
        if (code < 0)
            code += 65536;
        if (code >= 0 && code <= 0xFFFF)
            text(QString(QChar(char16_t(code))));
        skipFallback();
        return;
    } else if (word == QLatin1String("uc")) {
        s.fallbackCount = qBound(0, param, 16);
    } else if (word == QLatin1String("par") || word == QLatin1String("sect") ||
               word == QLatin1String("page")) {
        endParagraph(true);
    } else if (word == QLatin1String("line")) {
        text(QString(QChar::LineSeparator));
    } else if (word == QLatin1String("tab")) {
        text(QStringLiteral("\t"));
    } else if (word == QLatin1String("cell") || word == QLatin1String("nestcell")) {
        text(QStringLiteral("\t"));
        // Set after text(), which clears it.
        m_lastWasCell = true;
    } else if (word == QLatin1String("row") || word == QLatin1String("nestrow")) {
        // Drops the tab of the row's last cell, whether it is still pending or already in the
        // document: "A\cell B\cell\row" becomes "A", a tab and "B".
        if (m_lastWasCell && m_pending.endsWith(QLatin1Char('\t')))
            m_pending.chop(1);
        else if (m_lastWasCell && m_pending.isEmpty())
            m_cursor.deletePreviousChar();
        endParagraph(true);
        m_lastWasCell = false;
    } else if (word == QLatin1String("pard")) {
        m_para = ParagraphState();
    } else if (word == QLatin1String("ql")) {
        m_para.alignment = Qt::AlignLeft;
    } else if (word == QLatin1String("qc")) {
        m_para.alignment = Qt::AlignHCenter;
    } else if (word == QLatin1String("qr")) {
        m_para.alignment = Qt::AlignRight;
    } else if (word == QLatin1String("qj")) {
        m_para.alignment = Qt::AlignJustify;
    } else if (word == QLatin1String("li")) {
        m_para.leftIndentTwips = qBound(-31680, param, 31680);
    } else if (word == QLatin1String("fi")) {
        m_para.firstIndentTwips = qBound(-31680, param, 31680);
    } else if (word == QLatin1String("ls")) {
        // The list tables are skipped, so the kind of a list named by \ls is not known and bullets
        // are shown; \ls0 ends the list.
        m_para.list = param > 0 ? ListKind::Bullet : ListKind::None;
    } else if (word == QLatin1String("plain")) {
        flush();
        const GroupState keep = s;
        s = GroupState();
        s.destination = keep.destination;
        s.fallbackCount = keep.fallbackCount;
    } else {
        // Needed before any of the properties below changes. Words this reader does not know end
        // up here too and merely cause a flush.
        flush();
        if (word == QLatin1String("b"))
            s.bold = on;
        else if (word == QLatin1String("i"))
            s.italic = on;
        else if (word == QLatin1String("ul"))
            s.underline = on;
        else if (word == QLatin1String("ulnone"))
            s.underline = false;
        else if (word == QLatin1String("strike"))
            s.strike = on;
        else if (word == QLatin1String("f") && hasParam)
            s.font = param;
        else if (word == QLatin1String("fs") && hasParam)
            s.halfPoints = qBound(0, param, 3276);
        else if (word == QLatin1String("cf"))
            s.foreground = qMax(0, param);
        else if (word == QLatin1String("cb") || word == QLatin1String("highlight") ||
                 word == QLatin1String("chcbpat"))
            s.background = qMax(0, param);
        else if (word == QLatin1String("super"))
            s.verticalAlign = on ? 1 : 0;
        else if (word == QLatin1String("sub"))
            s.verticalAlign = on ? 2 : 0;
        else if (word == QLatin1String("nosupersub"))
            s.verticalAlign = 0;
        else if (word == QLatin1String("emdash"))
            text(QString(QChar(0x2014)));
        else if (word == QLatin1String("endash"))
            text(QString(QChar(0x2013)));
        else if (word == QLatin1String("bullet"))
            text(QString(QChar(0x2022)));
        else if (word == QLatin1String("lquote"))
            text(QString(QChar(0x2018)));
        else if (word == QLatin1String("rquote"))
            text(QString(QChar(0x2019)));
        else if (word == QLatin1String("ldblquote"))
            text(QString(QChar(0x201C)));
        else if (word == QLatin1String("rdblquote"))
            text(QString(QChar(0x201D)));
    }
}

void Reader::pictureWord(const QString& word, int param) {
    // PNG and JPEG pictures are shown; metafiles and device bitmaps are not.
    if (word == QLatin1String("pngblip") || word == QLatin1String("jpegblip"))
        m_pictureKnown = true;
    else if (word == QLatin1String("picwgoal"))
        m_pictureGoalW = qBound(0, param, 31680 * 4);
    else if (word == QLatin1String("pichgoal"))
        m_pictureGoalH = qBound(0, param, 31680 * 4);
    else if (word == QLatin1String("picscalex"))
        m_pictureScaleX = qBound(1, param, 1000);
    else if (word == QLatin1String("picscaley"))
        m_pictureScaleY = qBound(1, param, 1000);
}

// Decodes the gathered data and inserts the picture at the cursor. A picture of another kind,
// without data, or over a pixel bound is left out, and the text around it is read on.
void Reader::finishPicture() {
    const QByteArray data = QByteArray::fromHex(m_pictureHex);
    m_pictureHex.clear();
    if (!m_pictureKnown || data.isEmpty())
        return;
    // The size from the picture's header first: a picture that would take
    // the text or the document past its total of pixels is left out undecoded.
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // admitPicture() comes last because it adds to the document's tally when it agrees; a picture
    // already refused by this text's own total must not be counted there.
    if (!size.isValid() || m_picturePixels + qint64(size.width()) * size.height() > rtf::kMaxTextPicturePixels ||
        !rtf::admitPicture(m_doc, size))
        return;
    m_picturePixels += qint64(size.width()) * size.height();
    const QImage image = reader.read();
    if (image.isNull())
        return;
    // The document holds the picture as a resource of its own name; the
    // shown size is the picture's goal size in pixels (15 twips each).
    const QString name = QStringLiteral("rtfpicture%1.png").arg(++m_pictureCount);
    m_doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    const qreal w = m_pictureGoalW > 0 ? m_pictureGoalW / 15.0 : image.width();
    const qreal h = m_pictureGoalH > 0 ? m_pictureGoalH / 15.0 : image.height();
    // The scale is a percentage of the goal size: \picwgoal1500 is 100 pixels, and with
    // \picscalex50 it is shown 50 wide. Without a goal the image's own pixels are the base.
    format.setWidth(w * m_pictureScaleX / 100.0);
    format.setHeight(h * m_pictureScaleY / 100.0);
    // Text read before the picture has to stand before it in the document.
    flush();
    m_cursor.insertImage(format);
    m_blockHasText = true;
    m_lastWasCell = false;
}

// Returns the first five characters after any leading blanks and line ends, just enough to compare
// with "{\rtf" without converting the whole input.
QString leadingTrimmedLatin1(const QByteArray& data) {
    qsizetype i = 0;
    while (i < data.size() && (data.at(i) == ' ' || data.at(i) == '\r' || data.at(i) == '\n' ||
                               data.at(i) == '\t'))
        ++i;
    return QString::fromLatin1(data.mid(i, 5));
}

} // namespace

namespace rtf {

namespace {
// The tally is a property of the document, so it holds across separate calls for that document and
// not just within one Reader.
const char* const kPicturePixelsProperty = "tolvarinPicturePixels";
}

// Checks and counts in one step: true means the pixels are already booked against the document. A
// refusal, also for an invalid or empty size, books nothing.
bool admitPicture(QTextDocument& document, QSize size) {
    const qint64 held = document.property(kPicturePixelsProperty).toLongLong();
    const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
    if (pixels <= 0 || held + pixels > kMaxDocumentPicturePixels)
        return false;
    document.setProperty(kPicturePixelsProperty, held + pixels);
    return true;
}

void forgetPictures(QTextDocument& document) {
    // An invalid QVariant removes the property, and the next admitPicture() then counts from 0.
    document.setProperty(kPicturePixelsProperty, QVariant());
}

bool isRtf(const QByteArray& data) {
    return leadingTrimmedLatin1(data) == QLatin1String("{\\rtf");
}

bool isRtf(const QString& text) {
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

namespace {

// Paragraph and row ends of RTF, counted without reading it: more than the
// paragraphs it makes (some may stand in skipped destinations), never fewer.
int rtfParagraphEnds(QStringView text) {
    static const QLatin1StringView ends[] = {QLatin1StringView("par"), QLatin1StringView("sect"),
                                             QLatin1StringView("page"), QLatin1StringView("row"),
                                             QLatin1StringView("nestrow")};
    int count = 0;
    const qsizetype n = text.size();
    for (qsizetype i = text.indexOf(u'\\'); i >= 0 && i + 1 < n; i = text.indexOf(u'\\', i)) {
        ++i;
        const QChar first = text.at(i);
        if (first == u'\r' || first == u'\n') {
            ++count;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && end - i <= kMaxWordLength && text.at(end).unicode() < 128 && text.at(end).isLetter())
            ++end;
        if (end == i) {
            // Stepping over the symbol keeps an escaped backslash followed by the letters "par"
            // from being counted as a paragraph end.
            ++i; // a control symbol: "\\" or "\{" among them
            continue;
        }
        const QStringView word = text.sliced(i, end - i);
        // Whole words are compared, so \pard does not count as \par.
        for (const QLatin1StringView e : ends)
            if (word == e) {
                ++count;
                break;
            }
        i = end;
    }
    return count;
}

// Empties the document and hands the reason back, so that a refused text does not leave older
// contents standing.
Fit emptied(QTextDocument& document, Fit fit) {
    document.clear();
    forgetPictures(document);
    return fit;
}

// RTF whose paragraph ends are counted before it is read.
Fit readRtf(QTextDocument& document, const QString& text, bool highUnitsAreBytes) {
    // As many ends as the bound would open one paragraph more than allowed, hence >=. Counting
    // first refuses such a text before any of it is laid into the document.
    if (rtfParagraphEnds(text) >= kMaxParagraphs)
        return emptied(document, Fit::TooManyParagraphs);
    return Reader(document, text, highUnitsAreBytes).run();
}

} // namespace

// Judges a text without filling a document. For RTF the characters and list items are not known
// from this count, so a text that fits here can still be refused by read().
Fit measure(const QString& text) {
    if (text.size() > kMaxReadSize)
        return Fit::TooLarge;
    const int paragraphs = isRtf(text) ? rtfParagraphEnds(text) : int(text.count(u'\n'));
    if (paragraphs >= kMaxParagraphs)
        return Fit::TooManyParagraphs;
    if (!isRtf(text) && text.size() > kMaxCharacters)
        return Fit::TooMuchText;
    return Fit::Fits;
}

Fit readPlain(QTextDocument& document, const QString& text) {
    if (text.size() > kMaxCharacters)
        return emptied(document, Fit::TooMuchText);
    if (text.count(u'\n') >= kMaxParagraphs)
        return emptied(document, Fit::TooManyParagraphs);
    // The new contents hold none of the old pictures, so their pixels no longer count.
    forgetPictures(document);
    document.setPlainText(text);
    return Fit::Fits;
}

Fit read(QTextDocument& document, const QByteArray& data) {
    if (data.size() > kMaxReadSize)
        return emptied(document, Fit::TooLarge);
    if (!isRtf(data)) {
        // UTF-8 is tried first because other encodings seldom pass as valid UTF-8; on any error
        // the whole text is decoded again as Windows 1253.
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString plain = utf8.decode(data);
        if (utf8.hasError())
            plain = dbfcodepage::decode(data, DbfCodePage::Cp1253);
        return readPlain(document, plain);
    }
    // Latin-1 maps each byte to the character of the same value, which keeps the bytes intact
    // until the reader knows the code page of the font in use.
    return readRtf(document, QString::fromLatin1(data), true);
}

Fit read(QTextDocument& document, const QString& text) {
    if (text.size() > kMaxReadSize)
        return emptied(document, Fit::TooLarge);
    if (!isRtf(text))
        return readPlain(document, text);
    // The characters are Unicode already, so those from 0x80 up are taken as they stand; \'xx
    // escapes still go through the code page.
    return readRtf(document, text, false);
}

// Text that is not RTF comes back unchanged. RTF is read into a temporary document; if it passes a
// bound the result is an empty string, since read() has then emptied that document.
QString toPlainText(const QString& text) {
    if (!isRtf(text))
        return text;
    QTextDocument document;
    read(document, text);
    return document.toPlainText();
}

} // namespace rtf
