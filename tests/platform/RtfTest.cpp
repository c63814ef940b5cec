// The RTF layer: reading what other programs and older versions wrote, round
// trips through the writer, and a bounded fuzz run over mutated files.
#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

#include "common/FuzzSeed.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

namespace {

// Runs RTF through rtf::read into a QTextDocument, and documents built with a cursor through
// rtf::write, then checks the text, formats, lists and pictures that come out. textOf reduces a
// read to its plain text, while formatAt and picturesOf look inside the document for what plain
// text cannot show. The round trips go from document to bytes to a second document. The later
// tests push texts and pictures to their bounds and feed the reader damaged input. Each test
// builds its own documents, and a document's picture total lasts from call to call until new
// content is read into it.
QString textOf(const QByteArray& rtfData) {
    QTextDocument doc;
    rtf::read(doc, rtfData);
    return doc.toPlainText();
}

// The character format at the first occurrence of `word` in the document.
QTextCharFormat formatAt(QTextDocument& doc, const QString& word) {
    // The search ignores case by default and takes the first match, so a test's word must not turn
    // up earlier inside another one. The cursor ends behind the match, so charFormat() gives the
    // format of the word's last character.
    QTextCursor c = doc.find(word);
    // EXPECT, not ASSERT: gtest's fatal assertions return without a value and cannot stand in a
    // function that returns one. A word not found fails here and the test goes on with a null
    // cursor's format.
    EXPECT_FALSE(c.isNull()) << word.toStdString();
    return c.charFormat();
}

// The pictures of a document in order: their formats and the images behind them.
QList<QPair<QTextImageFormat, QImage>> picturesOf(const QTextDocument& doc) {
    QList<QPair<QTextImageFormat, QImage>> out;
    // A fragment is a run of one format, so two neighbouring pictures of identical format would be
    // counted as one. The tests here keep text between their pictures.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                // The format carries only the picture's name and shown size. The pixels are looked
                // up among the document's resources under that name, so a picture named but never
                // registered comes out as a null image.
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                out.append({f, doc.resource(QTextDocument::ImageResource, QUrl(f.name()))
                                   .value<QImage>()});
            }
    return out;
}

} // namespace

TEST(RtfReader, ReadsTheTextOfWhatOtherWritersProduce) {
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
    };
    const QString athens = QStringLiteral("Αθήνα");
    const Case cases[] = {
        {"Greek in code page 1253",
         R"({\rtf1\ansi\ansicpg1253\deff0{\fonttbl{\f0\fcharset161 Arial;}}\f0 \'c1\'e8\'de\'ed\'e1})",
         athens},
        {"Greek font charset over a 1252 document",
         R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset161 Arial Greek;}}\f1 \'c1\'e8\'de\'ed\'e1})",
         athens},
        {"Unicode with one fallback character", R"({\rtf1\uc1 \u913?\u952?\u942?\u957?\u945?})",
         athens},
        {"Unicode with a code-page fallback", R"({\rtf1\uc1 \u913\'c1\u952\'e8 ok})",
         QStringLiteral("Αθ ok")},
        {"Unicode beyond 16 bits as a negative pair", R"({\rtf1 \u-10179?\u-8704?})",
         QStringLiteral("\U0001F600")},
        {"escaped braces and backslash", R"({\rtf1 a\{b\}c\\d})", QStringLiteral("a{b}c\\d")},
        {"paragraphs, line break and tab", R"({\rtf1 one\par two\line three\tab four\par})",
         QStringLiteral("one\ntwo\nthree\tfour")},
        {"table rows as tab-separated lines",
         R"({\rtf1 \trowd\cellx1000\cellx2000\pard\intbl A\cell B\cell\row\trowd\cellx1000\cellx2000\pard\intbl C\cell D\cell\row})",
         QStringLiteral("A\tB\nC\tD")},
        {"embedded object, picture, field instruction and binary data are dropped",
         R"({\rtf1 before {\object\objemb{\*\objclass Package}{\*\objdata 01050000}{\result{\pict\wmetafile8 0a0b}}} middle {\pict\pngblip 89504e47} {\field{\*\fldinst HYPERLINK "http://example.invalid/x"}{\fldrslt shown}} {\*\unknowndest secret}{\pict\bin6 {}}\{\}after})",
         QStringLiteral("before  middle  shown after")},
        {"unbalanced closing braces are ignored", R"({\rtf1 a}}} b})", QStringLiteral("a b")},
        {"not RTF: plain text", "plain \\ text {x}", QStringLiteral("plain \\ text {x}")},
    };
    // The expected texts also fix the ends: a closing \par or \row adds no empty line, and the
    // last \cell of a row leaves no tab behind it.
    for (const Case& c : cases)
        EXPECT_EQ(textOf(c.rtf), c.text) << c.name;
}

TEST(RtfReader, ReadsCharacterAndParagraphFormats) {
    QTextDocument doc;
    // The colour table opens with an empty entry, number 0, the automatic colour. \cf1 is
    // therefore red and \highlight2 blue; a reader that skipped the empty entry would be off by
    // one.
    rtf::read(doc, QByteArray(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1 Courier New;}})"
                              R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue255;})"
                              R"(\pard\qc {\b bold}{\i italic}{\ul under}{\f1\fs28 mono}\par)"
                              R"(\pard\qr {\cf1 red}{\highlight2 marked} plain\par)"
                              R"({\b one\par two}})"));
    EXPECT_EQ(formatAt(doc, "bold").fontWeight(), QFont::Bold);
    // The italic run follows the bold group directly, so this fails if a closing brace does not
    // bring back the format from before the group.
    EXPECT_NE(formatAt(doc, "italic").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(doc, "italic").fontItalic());
    EXPECT_TRUE(formatAt(doc, "under").fontUnderline());
    EXPECT_EQ(formatAt(doc, "mono").fontFamilies().toStringList().value(0), "Courier New");
    // \fs counts half points: \fs28 is 14 points.
    EXPECT_DOUBLE_EQ(formatAt(doc, "mono").fontPointSize(), 14.0);
    EXPECT_EQ(formatAt(doc, "red").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(doc, "marked").background().color(), QColor(0, 0, 255));
    // The word comes after the \cf1 and \highlight2 groups have closed. An unset foreground is
    // NoBrush, so a reader that put black there explicitly would fail as well.
    EXPECT_EQ(formatAt(doc, "plain").foreground().style(), Qt::NoBrush);
    EXPECT_TRUE(doc.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignRight);
    // A paragraph break inside a bold run leaves both halves bold.
    EXPECT_EQ(formatAt(doc, "one").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(doc, "two").fontWeight(), QFont::Bold);
    // Three \par make four paragraphs: the centred one, the right-aligned one, "one" and "two".
    // The third \par stands inside the bold group and must still split the paragraph.
    EXPECT_EQ(doc.blockCount(), 4);
}

TEST(RtfReader, ReadsBulletAndNumberedParagraphsIntoLists) {
    QTextDocument doc;
    // \pntext holds the bullet or number as ready text for readers without lists, and the \pn
    // group describes the list itself. A reader that makes real lists has to drop the first, or
    // each item would show its mark twice.
    rtf::read(doc, QByteArray(R"({\rtf1 )"
                              R"({\pntext\'b7\tab}{\*\pn\pnlvlblt\pnf0{\pntxtb\'b7}}\fi-360\li360 first\par)"
                              R"({\pntext\'b7\tab}{\*\pn\pnlvlblt\pnf0{\pntxtb\'b7}}\fi-360\li360 second\par)"
                              R"(\pard {\pntext 1.\tab}{\*\pn\pnlvlbody\pndec{\pntxta .}}counted\par)"
                              R"(\pard after})"));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("first\nsecond\ncounted\nafter"));
    QTextList* bullets = doc.findBlockByNumber(0).textList();
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    // The same list object, not just an equal style: items that each had a list of their own would
    // pass a check of the format.
    EXPECT_EQ(doc.findBlockByNumber(1).textList(), bullets);
    QTextList* numbers = doc.findBlockByNumber(2).textList();
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
    // The \pard before "after" resets the paragraph and so ends the numbered list.
    EXPECT_EQ(doc.findBlockByNumber(3).textList(), nullptr);
}

TEST(RtfWriter, RoundTripsTextAndFormats) {
    QTextDocument source;
    QTextCursor c(&source);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italicRed;
    italicRed.setFontItalic(true);
    italicRed.setForeground(QColor(200, 10, 10));
    QTextCharFormat big;
    big.setFontPointSize(18);
    big.setFontUnderline(true);
    big.setFontFamilies({QStringLiteral("Courier New")});
    c.insertText(QStringLiteral("Ασθενής "), bold);
    c.insertText(QStringLiteral("ινσουλίνη"), italicRed);
    c.insertText(QStringLiteral(" Ж€ {a}\\b"), big);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centred);
    // U+2028 is a line break within the paragraph. toPlainText() turns it into a newline just like
    // a paragraph end, so comparing texts cannot tell the two apart; the checks by block number
    // below can, since an extra paragraph would shift the list items.
    c.insertText(QStringLiteral("κέντρο\u2028δεύτερη\tγραμμή"));
    QTextBlockFormat plainBlock;
    c.insertBlock(plainBlock);
    QTextListFormat discs;
    discs.setStyle(QTextListFormat::ListDisc);
    c.createList(discs);
    c.insertText(QStringLiteral("α"));
    // Without a format of its own the new block takes over the current one's, list membership
    // included, so β becomes the second item of α's list.
    c.insertBlock();
    c.insertText(QStringLiteral("β"));
    c.insertBlock(plainBlock);
    // The last paragraph has to stand outside the list for the check on block 4. currentList() is
    // null when the block is in no list, and then there is nothing to remove.
    if (QTextList* l = c.currentList())
        l->remove(c.block());
    c.insertText(QStringLiteral("τέλος"));

    const QByteArray written = rtf::write(source);
    // Where char is signed, a byte of 0x80 or more is negative and would pass the comparison
    // without the cast.
    for (const char ch : written)
        ASSERT_LT(uchar(ch), 0x80) << "the writer's output is plain ASCII";
    // c1 f3 e8 are Α σ θ, the start of the first word.
    EXPECT_TRUE(written.contains("\\'c1\\'f3\\'e8")) << "Greek as code page 1253 bytes";
    EXPECT_TRUE(written.contains("\\u1046?")) << "outside 1253 as \\uN";

    QTextDocument back;
    rtf::read(back, written);
    EXPECT_EQ(back.toPlainText(), source.toPlainText());
    EXPECT_EQ(formatAt(back, QStringLiteral("Ασθενής")).fontWeight(), QFont::Bold);
    const QTextCharFormat red = formatAt(back, QStringLiteral("ινσουλίνη"));
    EXPECT_TRUE(red.fontItalic());
    EXPECT_NE(red.fontWeight(), QFont::Bold);
    EXPECT_EQ(red.foreground().color(), QColor(200, 10, 10));
    const QTextCharFormat large = formatAt(back, QStringLiteral("Ж€"));
    EXPECT_DOUBLE_EQ(large.fontPointSize(), 18.0);
    EXPECT_TRUE(large.fontUnderline());
    EXPECT_EQ(large.fontFamilies().toStringList().value(0), "Courier New");
    EXPECT_TRUE(back.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHCenter);
    ASSERT_NE(back.findBlockByNumber(2).textList(), nullptr);
    // Both items must come back in one list, as they were written, not in two lists of one item
    // each.
    EXPECT_EQ(back.findBlockByNumber(2).textList(), back.findBlockByNumber(3).textList());
    EXPECT_EQ(back.findBlockByNumber(4).textList(), nullptr);

    // A second trip changes nothing more.
    EXPECT_EQ(rtf::write(back), written);
}

TEST(RtfWriter, RoundTripsPicturesWithTheirShownSize) {
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(QColor(220, 0, 0));
    QTextDocument source;
    // The resource's URL and the name set on the image format below must be the same, as the name
    // is the only link from the text to the pixels.
    source.addResource(QTextDocument::ImageResource, QUrl("photo"), red);
    QTextCursor c(&source);
    c.insertText(QStringLiteral("Φωτογραφία: "));
    QTextImageFormat shown;
    shown.setName("photo");
    shown.setWidth(40);
    shown.setHeight(30);
    c.insertImage(shown);
    c.insertText(QStringLiteral(" τέλος"));

    const QByteArray written = rtf::write(source);
    // \picw and \pich are the image's own pixels, the goals its shown size in twips. At 96 dots
    // per inch a pixel is 1440 / 96 = 15 twips: 40 x 15 = 600 and 30 x 15 = 450.
    EXPECT_TRUE(written.contains("{\\pict\\pngblip\\picw8\\pich6\\picwgoal600\\pichgoal450"));
    QTextDocument back;
    rtf::read(back, written);
    EXPECT_EQ(back.toPlainText(), source.toPlainText());
    const auto pictures = picturesOf(back);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_DOUBLE_EQ(pictures[0].first.width(), 40.0);
    EXPECT_DOUBLE_EQ(pictures[0].first.height(), 30.0);
    ASSERT_EQ(pictures[0].second.size(), QSize(8, 6));
    // PNG loses nothing, so the colour must match exactly. The JPEG below is checked by its size
    // only.
    EXPECT_EQ(pictures[0].second.pixelColor(3, 3), QColor(220, 0, 0));
    EXPECT_EQ(rtf::write(back), written) << "a second trip changes nothing";

    // Another writer's JPEG inside a shape group, scaled, beside a metafile copy.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "JPEG");
    QTextDocument other;
    // The reader has to enter \shppict although it is marked \*, skip the \blipuid group instead
    // of taking its digits for picture data, and leave out the metafile copy, or there would be
    // two pictures or none.
    rtf::read(other, "{\\rtf1 a{\\*\\shppict{\\pict\\jpegblip\\picscalex50\\picscaley200"
                     "\\picwgoal300\\pichgoal150{\\*\\blipuid 0011}" +
                         jpeg.toHex() + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}b}");
    const auto read = picturesOf(other);
    ASSERT_EQ(read.size(), 1);
    // The goals are 300 / 15 = 20 and 150 / 15 = 10 pixels; scaled by 50 and 200 percent they
    // become 10 wide and 20 high.
    EXPECT_DOUBLE_EQ(read[0].first.width(), 10.0);
    EXPECT_DOUBLE_EQ(read[0].first.height(), 20.0);
    EXPECT_EQ(read[0].second.size(), QSize(8, 6));
    // Each picture stands in the plain text as one object replacement character, which is taken
    // out to compare the words alone.
    EXPECT_EQ(other.toPlainText().remove(QChar::ObjectReplacementCharacter), "ab");
}

// Pictures are decoded within a total of pixels per text and per document:
// a small file of large pictures once took gigabytes. Each picture's size is
// read from its header; those past a total are left out, the text kept.
TEST(RtfReader, PicturesStayWithinATotalOfPixelsPerTextAndPerDocument) {
    QImage large(3000, 3000, QImage::Format_Mono); // 9 million pixels in a few kilobytes of PNG
    large.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(large.save(&buffer, "PNG"));
    QByteArray text = "{\\rtf1 start";
    for (int i = 0; i < 5; ++i)
        text += " {\\pict\\pngblip " + png.toHex() + "} p" + QByteArray::number(i);
    text += "}";
    // Makes sure that the five pictures, 45 million pixels together, do pass the limit. If it were
    // raised beyond that, nothing would be left out and the test would prove nothing.
    ASSERT_GT(5 * 9'000'000, rtf::kMaxTextPicturePixels);

    QTextDocument doc;
    rtf::read(doc, text);
    // Only whole pictures are admitted, so the count is the limit divided by 9 million, rounded
    // down.
    EXPECT_EQ(picturesOf(doc).size(), int(rtf::kMaxTextPicturePixels / 9'000'000));
    EXPECT_EQ(doc.toPlainText().remove(QChar::ObjectReplacementCharacter), "start  p0  p1  p2  p3  p4");

    // The document's own total counts what the editor puts in as well; a new
    // content starts it anew.
    ASSERT_EQ(rtf::kMaxDocumentPicturePixels, 40'000'000);
    // 25 million pixels on top of those the read has just admitted go past the document's 40
    // million.
    EXPECT_FALSE(rtf::admitPicture(doc, QSize(5000, 5000)));
    rtf::read(doc, QByteArray("{\\rtf1 new}"));
    // After the new content the count starts at zero: 25 million here and 15 million on the next
    // line make exactly 40 million, which is still allowed. One pixel more is refused.
    EXPECT_TRUE(rtf::admitPicture(doc, QSize(5000, 5000)));
    EXPECT_TRUE(rtf::admitPicture(doc, QSize(3000, 5000)));
    EXPECT_FALSE(rtf::admitPicture(doc, QSize(1, 1)));
    EXPECT_FALSE(rtf::admitPicture(doc, QSize()));
}

TEST(RtfWriter, WritesTableCellsAsATableThatReadsBackAsText) {
    QTextDocument source;
    QTextCursor c(&source);
    c.insertText(QStringLiteral("πριν"));
    QTextTable* table = c.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Α"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Β"));
    table->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("Γ"));
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("Δ"));
    const QByteArray written = rtf::write(source);
    // The space after \cell keeps the \cellx column definitions out of the count. In the same way
    // \trowd does not count as \row, having no backslash before its "row".
    EXPECT_EQ(written.count("\\cell "), 4);
    EXPECT_EQ(written.count("\\row"), 2);
    // Qt keeps an empty paragraph behind a table at the end of a document; it leaves no newline
    // after the last cell here.
    EXPECT_EQ(textOf(written), QStringLiteral("πριν\nΑ\tΒ\nΓ\tΔ"));
}

TEST(RtfReader, PlainTextHelpersFallBackForTextThatIsNotRtf) {
    EXPECT_EQ(rtf::toPlainText(QStringLiteral("Σημείωση")), QStringLiteral("Σημείωση"));
    // The newline has to survive as a paragraph in the RTF and come back as a newline.
    EXPECT_EQ(rtf::toPlainText(rtf::fromPlainText(QStringLiteral("α\nβ"))), QStringLiteral("α\nβ"));
    EXPECT_TRUE(rtf::isRtf(QStringLiteral("  {\\rtf1 x}")));
    EXPECT_FALSE(rtf::isRtf(QByteArray("{\\rt")));
    // A memo column's Unicode text: characters above 127 are taken as they are.
    QTextDocument doc;
    // In a QString the Greek letters are already characters and must not go through the code page
    // again, while the escaped \'c1 still needs 1253 to become Α.
    rtf::read(doc, QStringLiteral("{\\rtf1\\ansicpg1253 Καλημέρα \\'c1}"));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Καλημέρα Α"));
}

// A text's paragraphs and characters are what a QTextDocument's time and
// memory grow with: a text past the bounds is refused, before it is read
// where counting can tell (size, paragraph ends), else as soon as it passes;
// the document is then left empty. Skipped data (an object's) costs nothing
// of the bounds but its size.
TEST(RtfReader, TextsPastTheBoundsAreRefusedAndLeaveTheDocumentEmpty) {
    const QString head = QStringLiteral("{\\rtf1\\ansi ");
    const int paragraphs = rtf::kMaxParagraphs;
    struct Case {
        const char* name;
        QString text;
        rtf::Fit fit;
        bool measured;         // refused by rtf::measure already
        const char* shown = nullptr; // the text read, when it fits
        int blocks = rtf::kMaxParagraphs; // the paragraphs read, when it fits and nothing is shown
    };
    // One bulleted paragraph without its \par, so that the cases can join items with \par and end
    // on an item, not on an empty paragraph.
    const QString item = QStringLiteral("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf0{\\pntxtb\\'b7}}\\fi-360\\li360 a");
    const int items = rtf::kMaxListParagraphs;
    // \par separates paragraphs: n - 1 of them and a last "a" give n paragraphs, just at the
    // bound, and n of them give one too many. Plain lines count the same way, n newlines making n
    // + 1 lines. In plain text the length is the text, so measure() refuses it at once; in RTF the
    // characters and list items are known only while reading, hence false for those cases.
    const Case cases[] = {
        {"paragraphs at the bound", head + QStringLiteral("a\\par ").repeated(paragraphs - 1) + QStringLiteral("a}"),
         rtf::Fit::Fits, false},
        {"one paragraph more", head + QStringLiteral("a\\par ").repeated(paragraphs) + QStringLiteral("a}"),
         rtf::Fit::TooManyParagraphs, true},
        {"table rows", head + QStringLiteral("a\\cell\\row ").repeated(paragraphs) + QStringLiteral("}"),
         rtf::Fit::TooManyParagraphs, true},
        {"text past the bound", head + QString(rtf::kMaxCharacters + 1, u'x') + QStringLiteral("}"),
         rtf::Fit::TooMuchText, false},
        {"plain lines", QStringLiteral("a\n").repeated(paragraphs), rtf::Fit::TooManyParagraphs, true},
        {"plain text", QString(rtf::kMaxCharacters + 1, u'x'), rtf::Fit::TooMuchText, true},
        {"an object's data inside the size",
         head + QStringLiteral("a{\\object{\\*\\objdata ") + QString(rtf::kMaxReadSize / 2, u'0') +
             QStringLiteral("}}b}"),
         rtf::Fit::Fits, false, "ab"},
        {"past the size", head + QStringLiteral("{\\*\\objdata ") + QString(rtf::kMaxReadSize, u'0') +
                              QStringLiteral("}}"),
         rtf::Fit::TooLarge, true},
        // A list's items have a bound of their own, far inside that of paragraphs.
        {"list items at their bound", head + (item + QStringLiteral("\\par ")).repeated(items - 1) + item +
                                          QStringLiteral("}"),
         rtf::Fit::Fits, false, nullptr, items},
        {"one list item more", head + (item + QStringLiteral("\\par ")).repeated(items) + item + QStringLiteral("}"),
         rtf::Fit::TooManyListItems, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // measure() may let through a text that read() then refuses, so this compares with the
        // case's own flag and not with its final result.
        EXPECT_EQ(rtf::measure(c.text) != rtf::Fit::Fits, c.measured);
        QTextDocument doc;
        // The document starts with content, so an empty one after a refusal shows that read()
        // cleared it and did not merely leave it untouched.
        doc.setPlainText(QStringLiteral("before"));
        EXPECT_EQ(rtf::read(doc, c.text), c.fit);
        if (c.fit != rtf::Fit::Fits)
            EXPECT_TRUE(doc.isEmpty()) << doc.blockCount();
        else if (c.shown)
            EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.shown));
        else
            EXPECT_EQ(doc.blockCount(), c.blocks);
    }
}

TEST(RtfReader, SurvivesMutatedFiles) {
    QTextDocument seedDoc;
    QTextCursor c(&seedDoc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(Qt::blue);
    c.insertText(QStringLiteral("Διαβήτης τύπου 2 "), bold);
    c.insertText(QStringLiteral("Ж"));
    c.insertTable(1, 2);
    // The written document brings the writer's own forms, the second seed what others write: a
    // font charset, a colour table, a list, an object, binary data and an oversized font size.
    const QList<QByteArray> seeds = {
        rtf::write(seedDoc),
        R"({\rtf1\ansi\ansicpg1253{\fonttbl{\f0\fcharset161 Arial;}}{\colortbl;\red1\green2\blue3;})"
        R"({\*\pn\pnlvlblt{\pntxtb\'b7}}\u913\'c1{\object{\*\objdata 0102}{\pict\bin3 abc}}\cf1\fs9999 x\par})",
    };
    // Every choice below comes from this generator, so the same seed gives the same files again
    // and a failing round can be repeated.
    QRandomGenerator random(testenv::fuzzSeed(20261217));
    // Mostly RTF's own signs, digits, the minus and small letters, so that an edit tends to make
    // or break a control word, a number or a group. The two bytes above 127 reach the code-page
    // conversion.
    const QByteArray alphabet = "{}\\'*;0123456789-abcdefghijklmnopqrstuvwxyz \x80\xff";
    for (int round = 0; round < 1500; ++round) {
        QByteArray data = seeds.at(round % seeds.size());
        const int edits = 1 + int(random.bounded(8));
        // A removal can empty the data, and then there is no position left to pick.
        for (int e = 0; e < edits && !data.isEmpty(); ++e) {
            const int at = int(random.bounded(data.size()));
            switch (random.bounded(4)) {
            case 0:
                data[at] = alphabet.at(random.bounded(alphabet.size()));
                break;
            case 1:
                data.insert(at, alphabet.at(random.bounded(alphabet.size())));
                break;
            case 2:
                // A count that runs past the end removes only what is there.
                data.remove(at, 1 + int(random.bounded(6)));
                break;
            default:
                // Copies up to 12 bytes from elsewhere in the file, which doubles whole control
                // words or braces and unbalances the groups.
                data.insert(at, data.mid(int(random.bounded(data.size())), 12));
                break;
            }
        }
        // Nothing is expected of the text; the calls only have to come back. The same bytes go
        // through both overloads of read(), and whatever document results must still be writable.
        QTextDocument doc;
        rtf::read(doc, data);
        rtf::read(doc, QString::fromLatin1(data));
        (void)rtf::write(doc);
    }
    // Deep nesting and a huge stated binary length end quickly as well.
    QTextDocument doc;
    // 100000 nested groups would exhaust the stack of a reader that called itself for each brace.
    // The text in the innermost one must still arrive.
    rtf::read(doc, "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}");
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("x"));
    // The stated length runs far past the end of the data, so all that remains, the closing braces
    // and the "b" included, counts as binary. Only the "a" before it is text.
    rtf::read(doc, QByteArray("{\\rtf1 a{\\pict\\bin999999999 }b}"));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("a"));
}
