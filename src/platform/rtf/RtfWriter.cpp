/*
 * Turns a QTextDocument into one RTF byte string. A Writer walks the frame tree from the root and
 * hands tables, blocks and fragments to their own methods, which append to one shared body and
 * register fonts and colours as they meet them. The header with the font and colour tables is
 * built after that walk, because the tables are complete only then. A Writer serves a single run,
 * since its body, tables and paragraph flag are not reset.
 */
#include "platform/rtf/RtfWriter.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QUrl>
#include <QTextList>
#include <QTextTable>

#include "platform/dbf/DbfCodePage.h"

namespace {

class Writer {
public:
    explicit Writer(const QTextDocument& document) : m_doc(document) {
        m_defaultFamily = document.defaultFont().family();
        m_defaultPoints = document.defaultFont().pointSizeF();
        // A font sized in pixels reports -1 points, so a size has to be supplied.
        if (m_defaultPoints <= 0)
            m_defaultPoints = 10;
        // Registered before all others so that it gets index 0, which \deff0 and \f0 in the header
        // rely on.
        fontIndex(m_defaultFamily);
    }

    QByteArray run();

private:
    void frame(QTextFrame* frame);
    void table(QTextTable* table);
    void block(const QTextBlock& block, bool inTable);
    void fragment(const QTextFragment& fragment);
    void picture(const QTextImageFormat& format);
    int fontIndex(const QString& family);
    int colourIndex(const QColor& colour);
    QByteArray escaped(const QString& text) const;

    const QTextDocument& m_doc;
    QString m_defaultFamily;
    qreal m_defaultPoints;
    QStringList m_fonts;
    // Entry i is written as colour i + 1, because 0 is the automatic colour.
    QList<QColor> m_colours;
    QByteArray m_body;
    // True while a paragraph outside a table still owes its \par. The next block or table writes
    // it, so the text does not end in an extra empty paragraph.
    bool m_needParagraph = false;
};

QByteArray Writer::run() {
    frame(m_doc.rootFrame());
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1253\\deff0\\uc1{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset161 " + escaped(m_fonts.at(i)) +
               ";}";
    // The empty entry before the semicolon is colour 0, the reader's automatic colour.
    out += "}{\\colortbl ;";
    for (const QColor& c : std::as_const(m_colours))
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
               "\\blue" + QByteArray::number(c.blue()) + ';';
    // \fs counts half points, so 10 points become \fs20.
    out += "}\n\\f0\\fs" + QByteArray::number(qRound(m_defaultPoints * 2)) + ' ';
    out += m_body;
    out += "}";
    return out;
}

// Goes through the children in document order. A child frame that is not a table gets no markup of
// its own: its contents are written in place, as if they stood in the parent.
void Writer::frame(QTextFrame* frame) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(child))
                table(t);
            else
                this->frame(child);
        } else {
            block(it.currentBlock(), false);
        }
    }
}

void Writer::table(QTextTable* table) {
    if (m_needParagraph)
        m_body += "\\par\n";
    // Each row ends with \row, so a paragraph after the table must not put a \par in front of
    // itself.
    m_needParagraph = false;
    const int columns = table->columns();
    for (int r = 0; r < table->rows(); ++r) {
        m_body += "\\trowd";
        // \cellx gives the right edge of a cell, not its width: three columns end at 3000, 6000
        // and 9000 twips.
        for (int c = 1; c <= columns; ++c)
            m_body += "\\cellx" + QByteArray::number(c * 9000 / qMax(1, columns));
        m_body += '\n';
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            m_body += "\\pard\\intbl ";
            bool first = true;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock b = it.currentBlock();
                // Where a nested frame stands the iterator has no valid block, and that step is
                // passed over.
                if (!b.isValid())
                    continue;
                // Blocks of one cell are parted by \line, which keeps the cell a single paragraph.
                if (!first)
                    m_body += "\\line ";
                first = false;
                block(b, true);
            }
            m_body += "\\cell ";
        }
        m_body += "\\row\n";
    }
}

// With inTable set only the fragments are written: the \pard\intbl of the cell stands for the
// paragraph, and the flag for the owed \par stays untouched.
void Writer::block(const QTextBlock& block, bool inTable) {
    if (!inTable) {
        if (m_needParagraph)
            m_body += "\\par\n";
        m_needParagraph = true;
        m_body += "\\pard";
        const Qt::Alignment a = block.blockFormat().alignment();
        if (a & Qt::AlignHCenter)
            m_body += "\\qc";
        else if (a & Qt::AlignRight)
            m_body += "\\qr";
        else if (a & Qt::AlignJustify)
            m_body += "\\qj";
        else
            m_body += "\\ql";
        // The marker goes out twice: \pntext holds it as literal text for readers that do no
        // numbering, and the \pn group describes the list to those that do. itemNumber counts from
        // 0, so the third item shows "3.". Styles other than the three bullets, letters and Roman
        // numerals included, become decimal numbers. The indents cancel out on the first line (360
        // - 360 = 0), which leaves the marker hanging before the text.
        if (QTextList* list = block.textList()) {
            const QTextListFormat::Style style = list->format().style();
            const bool bullet = style == QTextListFormat::ListDisc ||
                                style == QTextListFormat::ListCircle ||
                                style == QTextListFormat::ListSquare;
            if (bullet)
                m_body += "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360{\\pntxtb\\'b7}}";
            else
                m_body += "{\\pntext " + QByteArray::number(list->itemNumber(block) + 1) +
                          ".\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}";
            m_body += "\\fi-360\\li360";
        } else {
            // Twenty twips to a unit: a left margin of 36 becomes \li720. A negative text indent
            // is kept, as it makes a hanging first line.
            const QTextBlockFormat f = block.blockFormat();
            if (f.leftMargin() > 0)
                m_body += "\\li" + QByteArray::number(qRound(f.leftMargin() * 20));
            if (f.textIndent() != 0)
                m_body += "\\fi" + QByteArray::number(qRound(f.textIndent() * 20));
        }
        m_body += ' ';
    }
    for (auto it = block.begin(); !it.atEnd(); ++it)
        fragment(it.fragment());
}

void Writer::fragment(const QTextFragment& fragment) {
    if (!fragment.isValid())
        return;
    const QTextCharFormat f = fragment.charFormat();
    // Qt joins neighbours of equal format into one fragment, so the same picture put in three
    // times in a row arrives once, with length 3.
    if (f.isImageFormat()) {
        // One object character per picture.
        for (int i = 0; i < fragment.length(); ++i)
            picture(f.toImageFormat());
        return;
    }
    // The braces confine the formatting to this fragment, so each one states its own in full and
    // nothing has to be switched off afterwards.
    QByteArray group = "{";
    const QStringList families = f.fontFamilies().toStringList();
    group += "\\f" + QByteArray::number(fontIndex(families.isEmpty() ? m_defaultFamily
                                                                      : families.first()));
    // fontPointSize() gives 0 when no size is set, hence the test for the property.
    const qreal points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                                    : m_defaultPoints;
    group += "\\fs" + QByteArray::number(qRound(points * 2));
    if (f.fontWeight() >= QFont::DemiBold)
        group += "\\b";
    if (f.fontItalic())
        group += "\\i";
    if (f.fontUnderline())
        group += "\\ul";
    if (f.fontStrikeOut())
        group += "\\strike";
    if (f.foreground().style() != Qt::NoBrush)
        group += "\\cf" + QByteArray::number(colourIndex(f.foreground().color()));
    if (f.background().style() != Qt::NoBrush)
        group += "\\highlight" + QByteArray::number(colourIndex(f.background().color()));
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        group += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        group += "\\sub";
    group += ' ';
    group += escaped(fragment.text());
    group += '}';
    m_body += group;
}

// The resource may be held as an image, a pixmap or encoded bytes. All three are brought to a
// QImage and stored anew as PNG, so a JPEG also leaves as PNG.
void Writer::picture(const QTextImageFormat& format) {
    const QVariant resource = m_doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image;
    if (resource.typeId() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.typeId() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    else if (resource.typeId() == QMetaType::QByteArray)
        image = QImage::fromData(resource.toByteArray());
    if (image.isNull())
        return; // a picture the document cannot show is not written either
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Shown size in pixels of the document, 15 twips each.
    const qreal w = format.width() > 0 ? format.width() : image.width();
    const qreal h = format.height() > 0 ? format.height() : image.height();
    // \picw and \pich are the stored pixels, the goal pair is the shown size: an image 400 pixels
    // wide and shown at 200 gives \picw400 and \picwgoal3000.
    m_body += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
              QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(qRound(w * 15)) +
              "\\pichgoal" + QByteArray::number(qRound(h * 15)) + '\n';
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        m_body += hex.mid(i, 128);
        m_body += '\n';
    }
    m_body += '}';
}

// Entries are only ever appended, because indexes already written into the body must keep their
// meaning.
int Writer::fontIndex(const QString& family) {
    const QString name = family.isEmpty() ? m_defaultFamily : family;
    qsizetype i = m_fonts.indexOf(name);
    if (i < 0) {
        m_fonts.append(name);
        i = m_fonts.size() - 1;
    }
    return int(i);
}

int Writer::colourIndex(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    // rgb() leaves out the alpha, so colours that differ only in transparency share an entry.
    for (qsizetype i = 0; i < m_colours.size(); ++i)
        if (m_colours.at(i).rgb() == rgb.rgb())
            return int(i) + 1;
    m_colours.append(rgb);
    return int(m_colours.size());
}

// Works on single UTF-16 units and returns ASCII only. The blank after \tab and \line ends the
// control word; without it a following letter would be read as part of the name.
QByteArray Writer::escaped(const QString& text) const {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n' || u == '\r' ||
                   u == QChar::ParagraphSeparator) {
            out += "\\line ";
        } else if (u == QChar::Nbsp) {
            out += "\\~";
        } else if (u == QChar::ObjectReplacementCharacter) {
            // Pictures are written by picture(), so their placeholder must not show up as text.
            continue;
        } else if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else if (u < 0x20) {
            continue;
        } else {
            const QByteArray b = dbfcodepage::encode(QString(c), DbfCodePage::Cp1253);
            // A real question mark has already left through the ASCII branch, so "?" here is taken
            // as the encoder having no byte. Greek alpha is E1 in this code page and becomes \'e1.
            if (b.size() == 1 && b.at(0) != '?') {
                out += "\\'" + QByteArray::number(uchar(b.at(0)), 16).rightJustified(2, '0');
            } else {
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
            }
        }
    }
    return out;
}

} // namespace

namespace rtf {

QByteArray write(const QTextDocument& document) {
    return Writer(document).run();
}

QString writeString(const QTextDocument& document) {
    return QString::fromLatin1(write(document));
}

QString fromPlainText(const QString& text) {
    QTextDocument document;
    document.setPlainText(text);
    return writeString(document);
}

} // namespace rtf
