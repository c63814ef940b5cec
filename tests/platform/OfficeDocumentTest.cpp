// The Office document layer on real document files: symbols split over runs,
// header and footer documents, picture placeholders, the four formats, and
// what it refuses. Every result is read back with libzip and an XML reader.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "fixtures/OfficeFiles.h"
#include "fixtures/OfficeTextBounds.h"
#include "platform/office/MergeText.h"
#include "platform/office/OfficeDocument.h"
#include "platform/office/XmlEdit.h"

using namespace officefiles;
using office::OfficeDocument;
using office::Replacement;

namespace {

// Names resolve in one folder shared by the tests, so two tests that use the same name, such as
// letter.docx or header.docx, mean the same file. Each test writes its own contents before it
// opens the path.
QString pathFor(const QString& name) {
    return QDir(testenv::root()).filePath(name);
}

// EXPECT rather than ASSERT, because an ASSERT can only leave a function that returns void. A
// failed write is reported under the file's name, the path is still returned, and the test goes on
// to meet the failure when it opens the document.
QString writeDocument(const QString& name, const Entries& entries) {
    const QString path = pathFor(name);
    EXPECT_TRUE(writeZip(path, entries)) << name.toStdString();
    return path;
}

// The bytes are what picture(colour) gives, so a test can later compare a package entry with
// picture() of the same colour instead of keeping a copy. The QFile closes as it leaves the scope,
// which flushes the picture to disk before the caller uses the path.
QString writePicture(const QString& name, QRgb colour) {
    const QString path = pathFor(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(picture(colour));
    return path;
}

// The package path a relationship of `part` names, by its id.
QString relationTarget(const QString& file, const QString& part, const QString& id) {
    // Relationships of a part lie in a _rels folder beside it, under the part's name with .rels
    // added: word/document.xml has word/_rels/document.xml.rels.
    const QString rels = part.section(QLatin1Char('/'), 0, -2) + QStringLiteral("/_rels/") +
                         part.section(QLatin1Char('/'), -1) + QStringLiteral(".rels");
    // The pattern wants Id as the first attribute and Target later in the same tag; [^>]* keeps it
    // from running on into the next relationship. The id goes into the pattern as it is, so it
    // must hold no characters special to a regular expression.
    const QRegularExpression relation(QStringLiteral("<Relationship Id=\"") + id +
                                      QStringLiteral("\"[^>]*Target=\"([^\"]+)\""));
    const QString target = relation.match(QString::fromUtf8(zipEntry(file, rels))).captured(1);
    // The target is resolved against the folder of the part. For ppt/slides/slide1.xml and
    // ../media/image1.png the list starts as ppt, slides; the two dots drop slides, then media and
    // image1.png are added, giving ppt/media/image1.png. An id that is not found leaves an empty
    // target and so a path ending in a slash, which matches no picture.
    QStringList path = part.section(QLatin1Char('/'), 0, -2).split(QLatin1Char('/'));
    for (const QString& step : target.split(QLatin1Char('/')))
        step == QLatin1String("..") ? path.removeLast() : path.append(step);
    return path.join(QLatin1Char('/'));
}

// The ids a part's pictures point at (r:embed), in document order.
QStringList embeds(const QByteArray& part) {
    // Repeated ids are kept, so the size of the list counts the places that show a picture, not
    // the distinct relationships behind them. The tests rely on this when they index the list by
    // the position of a shape.
    QStringList ids;
    static const QRegularExpression embed(QStringLiteral("r:embed=\"([^\"]+)\""));
    for (const QRegularExpressionMatch& m : embed.globalMatch(QString::fromUtf8(part)))
        ids << m.captured(1);
    return ids;
}

// The value holds <, > and & as well as Greek letters of two bytes each. It reads back unchanged
// only if the merge escapes it exactly once: unescaped it would break the XML, escaped twice it
// would show entities in the text.
const QString Patient = QStringLiteral("Παπαδόπουλος <Γιώργος> & Υιοί");

} // namespace

TEST(SymbolMerger, ReplacesInOnePassLongestFirst) {
    // Rows that leave out the last field compare case-sensitively; the two that name
    // Qt::CaseInsensitive set it themselves.
    struct Case {
        const char* name;
        QList<Replacement> replacements;
        QString text;
        QString merged;
        Qt::CaseSensitivity cs = Qt::CaseSensitive;
    };
    // With @@1 as A and @@10 as J, "@@1 @@10 @@100 @@1x" becomes "A J @@100 Ax": a symbol followed
    // by a further digit is left alone, one followed by a letter is taken. With @@1 as @@2 and @@2
    // as B, "@@1 @@2" becomes "@@2 B", where two replacements one after the other would give "B
    // B". An empty symbol must be skipped because it would match at every position.
    const Case cases[] = {
        {"every occurrence, side by side", {{"@@1", "A"}}, "@@1@@1 and @@1", "AA and A"},
        {"@@10 is not taken for @@1", {{"@@1", "A"}, {"@@10", "J"}}, "@@1 @@10 @@100 @@1x",
         "A J @@100 Ax"},
        {"a value is never searched again", {{"@@1", "@@2"}, {"@@2", "B"}}, "@@1 @@2", "@@2 B"},
        {"the longest symbol wins", {{"##00", "short"}, {"##001", "long"}}, "##001 ##00", "long short"},
        {"case as written", {{"P#001", "x"}}, "p#001 P#001", "p#001 x"},
        {"any case when asked", {{"P#001", "x"}}, "p#001 P#001", "x x", Qt::CaseInsensitive},
        {"any case of a Greek first letter, final sigma too", {{"Σ#1", "x"}, {"σ#12", "y"}}, "σ#1 ς#12 Σ#1",
         "x y x", Qt::CaseInsensitive},
        {"symbols of several first letters side by side", {{"@@1", "A"}, {"##001", "B"}, {"#", "C"}},
         "@@1##001#@@1", "ABCA"},
        {"an empty symbol is no symbol", {{"", "x"}}, "abc", "abc"},
    };
    for (const Case& c : cases) {
        const office::SymbolMerger merger(c.replacements, c.cs);
        EXPECT_EQ(merger.apply(c.text), c.merged) << c.name;
    }
}

// The merge is saved over the file it was opened from, then the file is read back, so the checks
// see what reached the disk and not the state in memory.
TEST(OfficeDocument, MergesWordSymbolsSplitOverRunsInBodyHeaderAndFooter) {
    // "@@1" cut into three runs around a spelling mark, bold on the first run;
    // a header and a footer part with symbols of their own.
    const QString body = QStringLiteral(
        "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Προς: @</w:t></w:r><w:proofErr w:type=\"spellStart\"/>"
        "<w:r><w:t>@</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>1</w:t></w:r><w:r><w:t xml:space=\"preserve\">"
        " τηλ. @@10</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>@@1/@@2 και @@1</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>@@3</w:t></w:r></w:p>");
    // The header is an XML document of its own and so must declare the w prefix itself. Its @@2 is
    // cut between two runs, which makes the later contains() check prove that symbols are joined
    // over runs outside the body too.
    const QString header = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:hdr xmlns:w=\"http://schemas.openxmlformats."
        "org/wordprocessingml/2006/main\"><w:p><w:r><w:t>Κεφαλίδα @@</w:t></w:r><w:r><w:t>2</w:t>"
        "</w:r></w:p></w:hdr>");
    // The list is kept after writing because the end of the test compares the entries the merge
    // has no business with byte for byte against it.
    const Entries entries =
        docx(body, relation("rId7", "header", "header1.xml"),
             {{QStringLiteral("word/header1.xml"), header.toUtf8()}},
             QStringLiteral("<Override PartName=\"/word/header1.xml\" ContentType=\"application/"
                            "vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>"));
    const QString path = writeDocument(QStringLiteral("letter.docx"), entries);
    OfficeDocument document;
    QString error;
    ASSERT_TRUE(document.open(path, &error)) << error.toStdString();
    EXPECT_TRUE(document.contains(QStringLiteral("@@1")));
    EXPECT_TRUE(document.contains(QStringLiteral("@@2"))); // split in the header
    EXPECT_FALSE(document.contains(QStringLiteral("@@4")));
    // Six replacements: @@1 three times in the body, the split one included, @@2 once in the body
    // and once in the header, and @@3 once. @@10 is not counted. The values carry outer spaces, a
    // line break and a tab, which plain text in a w:t element would lose or show wrongly.
    EXPECT_EQ(document.replaceTexts({{QStringLiteral("@@1"), Patient},
                                     {QStringLiteral("@@2"), QStringLiteral(" 5 Μαρτίου 2024 ")},
                                     {QStringLiteral("@@3"), QStringLiteral("γραμμή 1\nγραμμή\t2")}}),
              6);
    ASSERT_TRUE(document.save(&error)) << error.toStdString();

    const QByteArray merged = zipEntry(path, QStringLiteral("word/document.xml"));
    // Only the text of the t elements is gathered, so the line break and the tab inside the third
    // value leave no trace here and are checked separately below. The two spaces before "και" are
    // the value's own last space and the one that followed the symbol.
    EXPECT_EQ(paragraphs(merged, QStringLiteral("p"), QStringLiteral("t")),
              (QStringList{QStringLiteral("Προς: ") + Patient + QStringLiteral(" τηλ. @@10"),
                           Patient + QStringLiteral("/ 5 Μαρτίου 2024  και ") + Patient,
                           QStringLiteral("γραμμή 1γραμμή2")}));
    // The value took the look of the run the symbol began in.
    EXPECT_TRUE(merged.contains("<w:b/></w:rPr><w:t xml:space=\"preserve\">Προς: " +
                                Patient.toHtmlEscaped().toUtf8() + "</w:t>"))
        << merged.toStdString();
    // Line break and tab are the run's own elements.
    EXPECT_TRUE(merged.contains("γραμμή 1</w:t><w:br/><w:t xml:space=\"preserve\">γραμμή</w:t>"
                                "<w:tab/>"));
    EXPECT_EQ(paragraphs(zipEntry(path, QStringLiteral("word/header1.xml")), QStringLiteral("p"),
                         QStringLiteral("t")),
              QStringList{QStringLiteral("Κεφαλίδα  5 Μαρτίου 2024 ")});
    // Nothing else of the package changed.
    EXPECT_EQ(zipNames(path).size(), entries.size());
    for (const auto& [name, data] : entries) {
        if (name != QLatin1String("word/document.xml") && name != QLatin1String("word/header1.xml")) {
            EXPECT_EQ(zipEntry(path, name), data) << name.toStdString();
        }
    }
    // A temporary file left behind under a name that begins with letter would appear in this list.
    // The pattern covers the whole test folder, so the check also needs no other file there to
    // begin that way.
    EXPECT_EQ(QDir(testenv::root()).entryList({QStringLiteral("letter*")}, QDir::Files),
              QStringList{QStringLiteral("letter.docx")}); // written beside, then renamed
}

// The header document and the target use the same numbers on purpose: relationship rId2,
// media/image1.png, drawing 1 and bookmark 0 occur in both. Copying the XML across without
// renumbering would mix up the pictures or leave duplicates, and the checks at the end look for
// exactly that.
TEST(OfficeDocument, JoinsHeaderAndFooterDocumentsWithWhatTheyUse) {
    const QString image = QString::fromLatin1(picture(0xffcc0000).toBase64());
    // Nearly everything in this body refers to something kept elsewhere: a style, a list, a link,
    // a picture and a footnote. The inserted copy works only if those come along or, as with the
    // footnote, the reference is dropped.
    const QString headerBody =
        QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"Letterhead\"/><w:numPr><w:ilvl w:val=\"0\"/>"
                       "<w:numId w:val=\"1\"/></w:numPr></w:pPr><w:bookmarkStart w:id=\"0\" w:name=\"top\"/>"
                       "<w:r><w:t>Ιατρείο @@4</w:t></w:r><w:bookmarkEnd w:id=\"0\"/>"
                       "<w:hyperlink r:id=\"rId3\"><w:r><w:t>site</w:t></w:r></w:hyperlink>"
                       "<w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>") +
        wordDrawing(1, QStringLiteral("logo"), QStringLiteral("rId2"));
    // The body names Letterhead alone; Brand is reached only through basedOn, so a copy that did
    // not follow that chain would lose the bold. Normal is also in the target and must not arrive
    // a second time.
    const QString headerStyles = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles xmlns:w=\"http://schemas.openxmlformats."
        "org/wordprocessingml/2006/main\"><w:style w:type=\"paragraph\" w:styleId=\"Letterhead\">"
        "<w:basedOn w:val=\"Brand\"/></w:style><w:style w:type=\"paragraph\" w:styleId=\"Brand\">"
        "<w:rPr><w:b/></w:rPr></w:style><w:style w:type=\"paragraph\" w:styleId=\"Normal\"/></w:styles>");
    // A paragraph names a w:num, which in turn names a w:abstractNum, so both must be carried
    // over. The target has no numbering part at all, which means the part, its relationship and
    // its content type have to be created.
    const QString headerNumbering = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:numbering xmlns:w=\"http://schemas."
        "openxmlformats.org/wordprocessingml/2006/main\"><w:abstractNum w:abstractNumId=\"0\">"
        "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>");
    // The styles and the numbering hang on relationships of the main part as the picture does,
    // though no r:id in the body mentions rId4 or rId5. The link points outside the package, so it
    // has a relationship but no entry.
    const QString headerFile = writeDocument(
        QStringLiteral("header.docx"),
        docx(headerBody,
             relation("rId2", "image", "media/image1.png") +
                 relation("rId3", "hyperlink", "https://iatreio.example.gr/", true) +
                 relation("rId4", "styles", "styles.xml") +
                 relation("rId5", "numbering", "numbering.xml"),
             {{QStringLiteral("word/media/image1.png"), QByteArray::fromBase64(image.toLatin1())},
              {QStringLiteral("word/styles.xml"), headerStyles.toUtf8()},
              {QStringLiteral("word/numbering.xml"), headerNumbering.toUtf8()}}));
    const QString footerFile = writeDocument(
        QStringLiteral("footer.docx"),
        docx(QStringLiteral("<w:p><w:r><w:t>Υπογραφή @@2</w:t></w:r></w:p>")));
    const QString targetStyles = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles xmlns:w=\"http://schemas.openxmlformats."
        "org/wordprocessingml/2006/main\"><w:style w:type=\"paragraph\" w:styleId=\"Normal\"/>"
        "</w:styles>");
    // The picture here is green and the header's is red, under the same entry name and the same
    // relationship id. If one replaced the other, both drawings would show one colour and the
    // comparison of bytes below would fail.
    const QString path = writeDocument(
        QStringLiteral("new.docx"),
        docx(QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"b\"/><w:r><w:t>Κείμενο @@2"
                            "</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>") +
                 wordDrawing(1, QStringLiteral("x"), QStringLiteral("rId2")),
             relation("rId2", "image", "media/image1.png") + relation("rId4", "styles", "styles.xml"),
             {{QStringLiteral("word/media/image1.png"), picture(0xff00aa00)},
              {QStringLiteral("word/styles.xml"), targetStyles.toUtf8()}}));

    OfficeDocument document;
    QString error;
    ASSERT_TRUE(document.open(path, &error)) << error.toStdString();
    // Both documents are joined before the texts are replaced, so that one call to replaceTexts
    // also reaches the symbols they brought with them.
    ASSERT_TRUE(document.insertDocument(headerFile, OfficeDocument::Place::Start, &error))
        << error.toStdString();
    ASSERT_TRUE(document.insertDocument(footerFile, OfficeDocument::Place::End, &error))
        << error.toStdString();
    // Three replacements: @@4 in the joined header, @@2 in the document's own text and @@2 in the
    // joined footer.
    EXPECT_EQ(document.replaceTexts({{QStringLiteral("@@2"), QStringLiteral("Δρ. Ζωή")},
                                     {QStringLiteral("@@4"), QStringLiteral("Α & Β")}}),
              3);
    ASSERT_TRUE(document.save(&error)) << error.toStdString();

    const QByteArray main = zipEntry(path, QStringLiteral("word/document.xml"));
    // The empty strings are the paragraphs that hold the two drawings. The word "site" follows the
    // header's text directly because the link lies in the same paragraph. The order also proves
    // the places: header first, own text next, footer last.
    EXPECT_EQ(paragraphs(main, QStringLiteral("p"), QStringLiteral("t")),
              (QStringList{QStringLiteral("Ιατρείο Α & Βsite"), QString(),
                           QStringLiteral("Κείμενο Δρ. Ζωή"), QString(),
                           QStringLiteral("Υπογραφή Δρ. Ζωή")}));
    // In a Word body the section properties must be the last child, so a document joined at the
    // end has to go in before them and not simply be appended.
    EXPECT_LT(main.lastIndexOf("Υπογραφή"), main.lastIndexOf("<w:sectPr>"));
    EXPECT_FALSE(main.contains("footnoteReference")); // this document has no such note
    // Each picture points at its own bytes: the header's red one came along.
    const QStringList ids = embeds(main);
    // ASSERT stops the test before ids is indexed past its end. The first id belongs to the
    // header's drawing, since that document was inserted at the start.
    ASSERT_EQ(ids.size(), 2);
    EXPECT_NE(ids[0], ids[1]);
    // The picture is looked up through the relationship instead of by an expected entry name, so
    // the name given to the copied picture may change without touching this test.
    EXPECT_EQ(zipEntry(path, relationTarget(path, QStringLiteral("word/document.xml"), ids[0])),
              QByteArray::fromBase64(image.toLatin1()));
    EXPECT_EQ(zipEntry(path, relationTarget(path, QStringLiteral("word/document.xml"), ids[1])),
              picture(0xff00aa00));
    // The link, the styles (with the one it is based on) and the list came too.
    EXPECT_TRUE(zipEntry(path, QStringLiteral("word/_rels/document.xml.rels"))
                    .contains("Target=\"https://iatreio.example.gr/\" TargetMode=\"External\""));
    const QByteArray styles = zipEntry(path, QStringLiteral("word/styles.xml"));
    EXPECT_TRUE(styles.contains("w:styleId=\"Letterhead\"") && styles.contains("w:styleId=\"Brand\""));
    // The style the two documents share is there once: styles are matched by their id, and the
    // target's own stays in place.
    EXPECT_EQ(styles.count("w:styleId=\"Normal\""), 1);
    const QByteArray numbering = zipEntry(path, QStringLiteral("word/numbering.xml"));
    // The list can keep number 1 and abstract number 0 because the target had no lists for them to
    // collide with.
    EXPECT_TRUE(numbering.contains("<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/>"));
    EXPECT_TRUE(zipEntry(path, QStringLiteral("[Content_Types].xml")).contains("numbering+xml"));
    // Drawing and bookmark numbers do not clash with the document's own.
    EXPECT_EQ(main.count("<wp:docPr id=\"1\""), 1);
    // Both documents came with bookmark 0. One left under that number means the other of the pair
    // was given a new one; a plain copy would count two.
    EXPECT_EQ(main.count("<w:bookmarkStart w:id=\"0\""), 1);
}

TEST(OfficeDocument, PutsPicturesIntoTheShapesThatNameThem) {
    // The first name has spaces around it and a small letter, and must still match P#001. The
    // second drawing has no picture, only a shape to be filled. The third shares rId5 with the
    // first, so giving the first a new picture must neither overwrite image1.png nor point rId5
    // elsewhere, or the logo would change too.
    const QString body = wordDrawing(1, QStringLiteral(" p#001 "), QStringLiteral("rId5")) +
                         wordDrawing(2, QStringLiteral("P#002"), QString()) +
                         wordDrawing(3, QStringLiteral("logo"), QStringLiteral("rId5"));
    const QString path = writeDocument(
        QStringLiteral("photos.docx"),
        docx(body, relation("rId5", "image", "media/image1.png"),
             {{QStringLiteral("word/media/image1.png"), picture(0xff000000)}}));
    const QString first = writePicture(QStringLiteral("first.png"), 0xff112233);
    const QString second = writePicture(QStringLiteral("second.png"), 0xff445566);
    OfficeDocument document;
    QString error;
    ASSERT_TRUE(document.open(path, &error)) << error.toStdString();
    // The result is the number of shapes that took the picture: 1 for a match and 0 when no shape
    // bears the symbol, which is no error. A file that is not a picture gives -1, even for a
    // symbol the document has; the document itself serves as that file here.
    EXPECT_EQ(document.replacePicture(QStringLiteral("P#001"), first, &error), 1);
    EXPECT_EQ(document.replacePicture(QStringLiteral("P#002"), second, &error), 1);
    EXPECT_EQ(document.replacePicture(QStringLiteral("P#003"), second, &error), 0);
    EXPECT_EQ(document.replacePicture(QStringLiteral("P#001"), path, &error), -1); // no picture
    ASSERT_TRUE(document.save(&error)) << error.toStdString();

    const QByteArray main = zipEntry(path, QStringLiteral("word/document.xml"));
    const QStringList ids = embeds(main);
    // There were two embedded pictures before the merge. The third is the one the second shape
    // gained, so its id stands in the middle of the list, between the placeholder's and the
    // logo's.
    ASSERT_EQ(ids.size(), 3);
    const auto bytesOf = [&](const QString& id) {
        return zipEntry(path, relationTarget(path, QStringLiteral("word/document.xml"), id));
    };
    // This also shows that the failed call with a file that is no picture left the earlier
    // replacement in place.
    EXPECT_EQ(bytesOf(ids[0]), picture(0xff112233));
    // The shape took the picture as its fill, in place of its solid fill; its line kept its own.
    EXPECT_EQ(bytesOf(ids[1]), picture(0xff445566));
    // DrawingML fixes the order of the shape properties, with the fill after the geometry and
    // before the line, so the new fill has to stand exactly where the solid one was.
    EXPECT_TRUE(main.contains("<a:prstGeom prst=\"rect\"/><a:blipFill"));
    EXPECT_TRUE(main.contains("<a:ln><a:solidFill>"));
    // The one solid fill left is that of the line, which tells the removal of the shape's own fill
    // apart from one that strips every solid fill below the shape.
    EXPECT_EQ(main.count("<a:solidFill>"), 1);
    EXPECT_EQ(bytesOf(ids[2]), picture(0xff000000)); // the logo stays
}

TEST(OfficeDocument, MergesPresentationsWorkbooksAndOdfTexts) {
    // The same colour is used for the expected bytes and for the file handed to the merge, so this
    // one value serves to check each replaced picture in the three formats.
    const QByteArray png = picture(0xff778899);
    const QString photo = writePicture(QStringLiteral("photo.png"), 0xff778899);

    // A slide: a symbol split over runs, a shape whose text is the picture
    // symbol, and a picture named by its alternative text.
    const QString slide = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:sld xmlns:a=\"http://schemas.openxmlformats.org/"
        "drawingml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships\" xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
        "<p:cSld><p:spTree><p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"t\"/></p:nvSpPr><p:spPr/>"
        "<p:txBody><a:p><a:r><a:t>Ασθενής: @@</a:t></a:r><a:r><a:rPr b=\"1\"/><a:t>1</a:t></a:r>"
        "</a:p><a:p><a:r><a:t>@@1 ξανά</a:t></a:r></a:p></p:txBody></p:sp>"
        "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"ph\"/></p:nvSpPr><p:spPr><a:xfrm/>"
        "<a:prstGeom prst=\"rect\"/></p:spPr><p:txBody><a:p><a:r><a:t> p#002 </a:t></a:r></a:p>"
        "</p:txBody></p:sp><p:pic><p:nvPicPr><p:cNvPr id=\"4\" name=\"pic\" descr=\"P#001\"/>"
        "</p:nvPicPr><p:blipFill><a:blip r:embed=\"rId2\"/></p:blipFill><p:spPr/></p:pic>"
        "</p:spTree></p:cSld></p:sld>");
    // The presentation part is an empty element that lists no slides, so the slide is reached
    // through the relationships of the presentation. The slide's picture target begins with two
    // dots, because it is relative to ppt/slides.
    const QString pptx = writeDocument(
        QStringLiteral("slides.pptx"),
        {{QStringLiteral("[Content_Types].xml"),
          (QString::fromLatin1(ContentTypesStart) + QStringLiteral("<Default Extension=\"png\" "
                                                                   "ContentType=\"image/png\"/></Types>"))
              .toUtf8()},
         {QStringLiteral("_rels/.rels"), relationships(relation("rId1", "officeDocument",
                                                                "ppt/presentation.xml"))},
         {QStringLiteral("ppt/presentation.xml"), "<p:presentation xmlns:p=\"x\"/>"},
         {QStringLiteral("ppt/_rels/presentation.xml.rels"),
          relationships(relation("rId2", "slide", "slides/slide1.xml"))},
         {QStringLiteral("ppt/slides/slide1.xml"), slide.toUtf8()},
         {QStringLiteral("ppt/slides/_rels/slide1.xml.rels"),
          relationships(relation("rId2", "image", "../media/image1.png"))},
         {QStringLiteral("ppt/media/image1.png"), picture(0xff000000)}});

    // A workbook: a shared text in two rich runs, an inline text, a picture.
    const QString xlsx = writeDocument(
        QStringLiteral("book.xlsx"),
        {{QStringLiteral("[Content_Types].xml"),
          (QString::fromLatin1(ContentTypesStart) + QStringLiteral("</Types>")).toUtf8()},
         {QStringLiteral("_rels/.rels"),
          relationships(relation("rId1", "officeDocument", "xl/workbook.xml"))},
         {QStringLiteral("xl/workbook.xml"),
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
          "<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {QStringLiteral("xl/_rels/workbook.xml.rels"),
          relationships(relation("rId1", "worksheet", "worksheets/sheet1.xml") +
                        relation("rId2", "sharedStrings", "sharedStrings.xml"))},
         {QStringLiteral("xl/sharedStrings.xml"),
          "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><r><t>Όνομα "
          "@@</t></r><r><rPr><b/></rPr><t>1</t></r></si><si><t>@@10</t></si></sst>"},
         {QStringLiteral("xl/worksheets/sheet1.xml"),
          "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData>"
          "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>@@1!</t></is>"
          "</c></row></sheetData><drawing r:id=\"rId1\"/></worksheet>"},
         {QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"),
          relationships(relation("rId1", "drawing", "../drawings/drawing1.xml"))},
         {QStringLiteral("xl/drawings/drawing1.xml"),
          "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
          "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"http://schemas."
          "openxmlformats.org/officeDocument/2006/relationships\"><xdr:oneCellAnchor><xdr:pic>"
          "<xdr:nvPicPr><xdr:cNvPr id=\"2\" name=\"p\" descr=\"P#001\"/></xdr:nvPicPr><xdr:blipFill>"
          "<a:blip r:embed=\"rId1\"/></xdr:blipFill></xdr:pic></xdr:oneCellAnchor></xdr:wsDr>"},
         {QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"),
          relationships(relation("rId1", "image", "../media/image1.png"))},
         {QStringLiteral("xl/media/image1.png"), picture(0xff000000)}});

    // An .odt: a symbol split over spans, a page header in the styles, a frame.
    const QString odfNamespaces = QStringLiteral(
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"");
    // The author of the annotation is also @@1 but is not text of the document, so it must be left
    // alone. The manifest names only the package itself, which lets the test see that a new
    // picture is entered there. The style prefix is bound to a made-up namespace: the page
    // header's paragraph must be found without the real one.
    const QString odt = writeDocument(
        QStringLiteral("letter.odt"),
        {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
         {QStringLiteral("META-INF/manifest.xml"),
          "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
          "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/"
          "vnd.oasis.opendocument.text\"/></manifest:manifest>"},
         {QStringLiteral("content.xml"),
          (QStringLiteral("<office:document-content ") + odfNamespaces +
           QStringLiteral("><office:body><office:text><text:p>Κύριε @<text:span>@</text:span>1,"
                          "<office:annotation><dc:creator>@@1</dc:creator></office:annotation></text:p>"
                          "<text:p><draw:frame><svg:title>P#001</svg:title><draw:image "
                          "xlink:href=\"Pictures/old.png\"/></draw:frame></text:p>"
                          "</office:text></office:body></office:document-content>"))
              .toUtf8()},
         {QStringLiteral("styles.xml"),
          (QStringLiteral("<office:document-styles ") + odfNamespaces +
           QStringLiteral("><office:master-styles><style:master-page xmlns:style=\"s\"><style:header>"
                          "<text:p>@@1</text:p></style:header></style:master-page>"
                          "</office:master-styles></office:document-styles>"))
              .toUtf8()},
         {QStringLiteral("Pictures/old.png"), picture(0xff000000)}});

    QString error;
    OfficeDocument slides;
    ASSERT_TRUE(slides.open(pptx, &error)) << error.toStdString();
    // Two replacements: the symbol joined from two runs and the whole one in the second paragraph.
    EXPECT_EQ(slides.replaceTexts({{QStringLiteral("@@1"), Patient}}), 2);
    EXPECT_EQ(slides.replacePicture(QStringLiteral("P#002"), photo, &error), 1); // by its text
    EXPECT_EQ(slides.replacePicture(QStringLiteral("P#001"), photo, &error), 1);
    ASSERT_TRUE(slides.save(&error));
    const QByteArray slideXml = zipEntry(pptx, QStringLiteral("ppt/slides/slide1.xml"));
    // The third paragraph belonged to the shape whose text was the picture symbol. The paragraph
    // remains, but its text is now a single full stop, so the symbol no longer shows over the
    // picture.
    EXPECT_EQ(paragraphs(slideXml, QStringLiteral("p"), QStringLiteral("t")),
              (QStringList{QStringLiteral("Ασθενής: ") + Patient, Patient + QStringLiteral(" ξανά"),
                           QStringLiteral(".")}));
    // Both placeholders were given the same photo, so one expected value fits the picture and the
    // shape's new fill alike.
    for (const QString& id : embeds(slideXml))
        EXPECT_EQ(zipEntry(pptx, relationTarget(pptx, QStringLiteral("ppt/slides/slide1.xml"), id)),
                  png);

    OfficeDocument book;
    ASSERT_TRUE(book.open(xlsx, &error)) << error.toStdString();
    // One replacement in the shared strings and one in the inline cell; the shared @@10 does not
    // count.
    EXPECT_EQ(book.replaceTexts({{QStringLiteral("@@1"), Patient}}), 2);
    // Here the symbol asked for is in small letters and the one in the drawing in capitals, the
    // reverse of the slide's p#002: case is ignored on both sides.
    EXPECT_EQ(book.replacePicture(QStringLiteral("p#001"), photo, &error), 1);
    ASSERT_TRUE(book.save(&error));
    EXPECT_EQ(paragraphs(zipEntry(xlsx, QStringLiteral("xl/sharedStrings.xml")), QStringLiteral("si"),
                         QStringLiteral("t")),
              (QStringList{QStringLiteral("Όνομα ") + Patient, QStringLiteral("@@10")}));
    EXPECT_EQ(paragraphs(zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")),
                         QStringLiteral("is"), QStringLiteral("t")),
              QStringList{Patient + QStringLiteral("!")});
    const QString drawing = QStringLiteral("xl/drawings/drawing1.xml");
    // value(0) gives an empty id when the drawing shows no picture, so the comparison fails with a
    // message where an index past the end would stop the program.
    EXPECT_EQ(zipEntry(xlsx, relationTarget(xlsx, drawing, embeds(zipEntry(xlsx, drawing)).value(0))),
              png);

    OfficeDocument letter;
    ASSERT_TRUE(letter.open(odt, &error)) << error.toStdString();
    // OpenDocument readers fold a run of spaces into one, so the two spaces in this value test
    // that the merge writes them in a form that survives. The two replacements are the symbol
    // split over a span and the page header in styles.xml; the annotation's author is not counted.
    EXPECT_EQ(letter.replaceTexts({{QStringLiteral("@@1"), QStringLiteral("Α  <Β> & Γ")}}), 2);
    EXPECT_EQ(letter.replacePicture(QStringLiteral("P#001"), photo, &error), 1);
    ASSERT_TRUE(letter.save(&error));
    const QByteArray content = zipEntry(odt, QStringLiteral("content.xml"));
    // Without an element name for the text, everything inside a paragraph is gathered. That is why
    // the annotation's @@1 and the frame's title P#001 appear here, although neither is running
    // text.
    EXPECT_EQ(paragraphs(content, QStringLiteral("p")),
              (QStringList{QStringLiteral("Κύριε Α  <Β> & Γ,@@1"), QStringLiteral("P#001")}));
    EXPECT_TRUE(content.contains("<dc:creator>@@1</dc:creator>")); // an annotation's own text
    EXPECT_EQ(paragraphs(zipEntry(odt, QStringLiteral("styles.xml")), QStringLiteral("p")),
              QStringList{QStringLiteral("Α  <Β> & Γ")});
    const QRegularExpression href(QStringLiteral("xlink:href=\"([^\"]+)\""));
    // The content has a single link, that of the frame, so the first match is the picture now
    // shown. Its name is read from the document because the merge chooses it.
    const QString newPicture = href.match(QString::fromUtf8(content)).captured(1);
    EXPECT_EQ(zipEntry(odt, newPicture), png);
    EXPECT_TRUE(zipEntry(odt, QStringLiteral("META-INF/manifest.xml")).contains(newPicture.toUtf8()));
    EXPECT_EQ(zipNames(odt).value(0), QStringLiteral("mimetype")); // still first, stored
}

TEST(OfficeDocument, RefusesMacrosUnsafeNamesAndOtherFiles) {
    // A plain document that would open under a .docx name. Cases that build on it differ by one
    // thing, so that thing is what the refusal answers to.
    const Entries plain = docx(QStringLiteral("<w:p/>"));
    struct Case {
        const char* name;
        QString file;
        Entries entries;
        // A piece of the message that must appear, so that a refusal for some other reason does
        // not pass for the expected one.
        const char* why;
        office::Refusal refusal;
    };
    // The first case holds no macros: its name alone is enough. In the third, the macro-enabled
    // type belongs to a settings part, so the content types of parts other than the main one are
    // looked at too. Nesting counts from the root: 255 paragraphs inside w:document and w:body
    // make 257 levels, one past 256. The document type stands in a header, which shows that the
    // check is not limited to the body.
    const Case cases[] = {
        {"macro-enabled name", QStringLiteral("m.docm"), plain, "macro", office::Refusal::Macros},
        {"macro project inside", QStringLiteral("v.docx"),
         plain + Entries{{QStringLiteral("word/vbaProject.bin"), "x"}}, "macros", office::Refusal::Macros},
        {"macro-enabled content type", QStringLiteral("t.docx"),
         docx(QStringLiteral("<w:p/>"), {}, {},
              QStringLiteral("<Override PartName=\"/word/settings.xml\" "
                             "ContentType=\"application/vnd.ms-word.document.macroEnabled.main+xml\"/>")) +
             Entries{{QStringLiteral("word/settings.xml"), "<x/>"}},
         "macros", office::Refusal::Macros},
        {"entry leaving the folder", QStringLiteral("u.docx"),
         plain + Entries{{QStringLiteral("../evil.txt"), "x"}}, "refused entry", office::Refusal::UnsafeName},
        {"binary format", QStringLiteral("old.doc"), plain, "not a .docx", office::Refusal::OtherKind},
        {"no main part", QStringLiteral("e.docx"), Entries{{QStringLiteral("a.txt"), "x"}},
         "missing", office::Refusal::Damaged},
        {"OpenDocument under a password", QStringLiteral("locked.odt"),
         Entries{{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                 {QStringLiteral("META-INF/manifest.xml"),
                  "<manifest:manifest><manifest:file-entry manifest:full-path=\"content.xml\">"
                  "<manifest:encryption-data/></manifest:file-entry></manifest:manifest>"},
                 {QStringLiteral("content.xml"), "\x8f\x01 encrypted"}},
         "encrypted", office::Refusal::Encrypted},
        // A reader holds every open element: a few MB of bare start tags would take hundreds of MB.
        {"elements nested past the bound", QStringLiteral("deep.docx"),
         docx(QStringLiteral("<w:p>").repeated(255) + QStringLiteral("</w:p>").repeated(255)), "deeper than 256",
         office::Refusal::Damaged},
        {"a document type, whose entities would expand inside the part", QStringLiteral("dtd.docx"),
         docx(QStringLiteral("<w:p/>"), relation("rId7", "header", "header1.xml"),
              {{QStringLiteral("word/header1.xml"),
                "<!DOCTYPE w:hdr [<!ENTITY a \"<w:p><w:p><w:p>\">]><w:hdr>&a;</w:hdr>"}}),
         "document type", office::Refusal::Damaged},
    };
    for (const Case& c : cases) {
        const QString path = writeDocument(c.file, c.entries);
        OfficeDocument document;
        QString error;
        EXPECT_FALSE(document.open(path, &error)) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.why))) << c.name << ": " << error.toStdString();
        EXPECT_EQ(document.refusal(), c.refusal) << c.name;
    }
    // Nested as deep as the bound (the document and its body are two levels).
    OfficeDocument deepest;
    QString deepError;
    // 254 nested paragraphs with the document and its body make 256 levels, exactly the bound.
    // Together with the refused case of 255 this pins the limit from both sides.
    EXPECT_TRUE(deepest.open(writeDocument(QStringLiteral("deepest.docx"),
                                           docx(QStringLiteral("<w:p>").repeated(254) +
                                                QStringLiteral("</w:p>").repeated(254))),
                             &deepError))
        << deepError.toStdString();
    QFile text(pathFor(QStringLiteral("text.docx")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a zip");
    // Closing writes out what QFile still holds in its buffer; the document is then opened through
    // a second handle, which must see the bytes.
    text.close();
    OfficeDocument document;
    QString error;
    EXPECT_FALSE(document.open(text.fileName(), &error));
    // The name is right but the bytes are no archive. That gives a reason of its own, apart from
    // Damaged, which stands for an archive that opens but does not hold a proper document.
    EXPECT_EQ(document.refusal(), office::Refusal::NotReadable);
}

// A package from outside is bounded in what it unpacks to, per entry, in all
// and against its packed size, and in its count of entries: each is refused
// with its reason, without holding more than the bound. Big files are made
// here, uncompressed where only their size matters.
TEST(OfficeDocument, RefusesPackagesPastTheirBoundsWithTheReason) {
    const auto withPart = [](const QString& name, const QByteArray& data) {
        return docx(QStringLiteral("<w:p/>"), {}, {{name, data}});
    };
    // Ordinary text compresses a few times; a run of one letter a thousand times.
    QByteArray words;
    // The numbers change from turn to turn, so the text packs roughly as real writing does. A
    // repeated line would pack far tighter and be refused for its ratio, which is what the next
    // case tests.
    for (int i = 0; words.size() < (4 << 20); ++i)
        words += "<w:t>" + QByteArray::number(i * 7919 % 100003) + " ιατρείο " + QByteArray::number(i) + "</w:t>";
    struct Case {
        const char* name;
        Entries entries;
        // Entries written without compression have equal packed and unpacked sizes. That keeps the
        // ratio check out of the way, so the large cases meet the size bounds alone.
        bool stored;
        office::Refusal refusal;
    };
    Entries many = docx(QStringLiteral("<w:p/>"));
    // The loop ends at MaxEntries + 1, the smallest count that must be refused. Naming a part by
    // the current size of the list gives each a different name.
    while (many.size() <= office::Package::MaxEntries)
        many << Entries::value_type{QStringLiteral("word/p%1.xml").arg(many.size()), "<x/>"};
    // Rounded up so that three such parts always pass the total: with a total of 10 this gives 4,
    // and three of them make 12, where 10 / 3 alone would give 9 and stay inside.
    const qint64 third = office::Package::MaxTotalSize / 3 + 1;
    const Case cases[] = {
        {"4 MB of ordinary text", withPart(QStringLiteral("word/big.xml"), words), false, office::Refusal::None},
        {"a part a thousand times its packed size", withPart(QStringLiteral("word/bomb.xml"), QByteArray(8 << 20, 'a')),
         false, office::Refusal::OverCompressed},
        {"one part past its bound",
         withPart(QStringLiteral("word/media/image1.png"), QByteArray(office::Package::MaxEntrySize + 1, 'x')), true,
         office::Refusal::TooLarge},
        {"parts past the bound of all",
         docx(QStringLiteral("<w:p/>"), {},
              {{QStringLiteral("word/media/1.png"), QByteArray(third, 'x')},
               {QStringLiteral("word/media/2.png"), QByteArray(third, 'y')},
               {QStringLiteral("word/media/3.png"), QByteArray(third, 'z')}}),
         true, office::Refusal::TooLarge},
        {"too many parts", many, false, office::Refusal::TooManyEntries},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = pathFor(QStringLiteral("bounded.docx"));
        ASSERT_TRUE(writeZip(path, c.entries, c.stored));
        OfficeDocument document;
        QString error;
        // The two sides compare success with the absence of a reason: open() must succeed exactly
        // in the case that expects Refusal::None. The next line then checks that a successful open
        // leaves no reason set.
        EXPECT_EQ(document.open(path, &error), c.refusal == office::Refusal::None) << error.toStdString();
        EXPECT_EQ(document.refusal(), c.refusal);
        // The packages are large and share one name, so each is deleted before the next is
        // written.
        QFile::remove(path);
    }
    // The texts name the file and say why in Greek first.
    const QStringList texts = office::refusalTexts(office::Refusal::OverCompressed, QStringLiteral("/t/bomb.docx"));
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("αποσυμπιέζεται σε πάνω από 100 φορές"))) << texts[0].toStdString();
    // The path follows a carriage return at the end of the text, which sets it apart from the
    // reason in front of it.
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("\r/t/bomb.docx")));
}

// An element of very many attributes costs Qt's reader time with the square
// of their number: the bound is counted before the part is parsed, in every
// part a merge reads (body, header, an .odt's content), and so is the count
// of elements. At the bound the merge goes on.
TEST(OfficeDocument, AttributesPerElementAndElementsAreBoundedBeforeParsing) {
    // Attribute names must differ, because XML forbids the same one twice in an element; with a
    // repeated name the part would be malformed and could be refused for that instead.
    // attributes(2) gives a0="0" and a1="1".
    const auto attributes = [](int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral(" a%1=\"%2\"").arg(i).arg(i % 10);
        return text;
    };
    // The paragraph has no attributes but these, so count is exactly the number that is held
    // against the bound.
    const auto paragraphWith = [&](int count) {
        return QStringLiteral("<w:p") + attributes(count) + QStringLiteral("><w:r><w:t>@@1</w:t></w:r></w:p>");
    };
    // The attributes go on text:p and not on the root, whose two namespace declarations could
    // otherwise add to the number being tested.
    const auto odtWith = [&](int count) {
        return Entries{{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                       {QStringLiteral("content.xml"),
                        (QStringLiteral("<office:document-content "
                                        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
                                        "<office:text><text:p") +
                         attributes(count) +
                         QStringLiteral(">@@1</text:p></office:text></office:body></office:document-content>"))
                            .toUtf8()}};
    };
    // The body is one empty paragraph, so a refusal can come only from the header, and in a merge
    // that is accepted the single symbol is the header's.
    const auto headerWith = [&](int count) {
        return docx(QStringLiteral("<w:p/>"), relation("rId7", "header", "header1.xml"),
                    {{QStringLiteral("word/header1.xml"),
                      (QStringLiteral("<w:hdr ") + QString::fromLatin1(WordNamespaces) + QStringLiteral(">") +
                       paragraphWith(count) + QStringLiteral("</w:hdr>"))
                          .toUtf8()}});
    };
    const int bound = office::xml::MaxAttributes;
    struct Case {
        const char* name;
        QString file;
        Entries entries;
        bool refused;
        bool stored = false; // a part that packs past the ratio of a zip bomb
    };
    // Bound and bound + 1 are tried for the body and the .odt, so a limit that is off by one fails
    // in one of the two. The last case already reaches the element bound with its own tags, and
    // the elements around them carry it past. It is stored unpacked because such repetition would
    // otherwise be refused for its compression ratio first.
    const Case cases[] = {
        {"a paragraph at the bound", QStringLiteral("at.docx"), docx(paragraphWith(bound)), false},
        {"a paragraph past it", QStringLiteral("past.docx"), docx(paragraphWith(bound + 1)), true},
        {"ten thousand in a paragraph", QStringLiteral("many.docx"), docx(paragraphWith(10000)), true},
        {"a header past it", QStringLiteral("header.docx"), headerWith(bound + 1), true},
        {"an .odt at the bound", QStringLiteral("at.odt"), odtWith(bound), false},
        {"an .odt past it", QStringLiteral("past.odt"), odtWith(bound + 1), true},
        {"more elements than the bound", QStringLiteral("elements.docx"),
         docx(QStringLiteral("<a/>").repeated(office::xml::MaxElements)), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = pathFor(c.file);
        ASSERT_TRUE(writeZip(path, c.entries, c.stored));
        OfficeDocument document;
        QString error;
        ASSERT_EQ(document.open(path, &error), !c.refused) << error.toStdString();
        if (c.refused) {
            EXPECT_EQ(document.refusal(), office::Refusal::TooComplex);
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
            continue;
        }
        // Being accepted is not enough: a document at the bound must also take the merge and be
        // saved, with its one symbol replaced.
        EXPECT_EQ(document.replaceTexts({{QStringLiteral("@@1"), Patient}}), 1);
        ASSERT_TRUE(document.save(&error)) << error.toStdString();
    }
    const QStringList texts = office::refusalTexts(office::Refusal::TooComplex, QStringLiteral("/t/many.docx"));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("περισσότερα από 128 χαρακτηριστικά"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("\r/t/many.docx")));
}

// A merge unpacks and packs again only the parts it changes: every other
// entry goes into the saved file exactly as it was packed (its compressed
// bytes, method and CRC), pictures and unread parts included, and an entry
// that cannot be unpacked is never saved as if it were empty.
TEST(OfficeDocument, EntriesTheMergeDoesNotChangeAreSavedAsTheyWerePacked) {
    // The digits look random, so the packed bytes depend on the level used. Text that packs to
    // almost nothing might come out the same at two levels and would prove little about the entry
    // being copied as it was.
    QByteArray noise;
    for (int i = 0; noise.size() < (1 << 20); ++i)
        noise += QByteArray::number(qint64(i) * 2654435761LL % 1000003);
    // Packed at the fastest level, as some programs pack: another level
    // would give other bytes.
    const QString path = pathFor(QStringLiteral("kept.docx"));
    ASSERT_TRUE(writeZip(path,
                         docx(QStringLiteral("<w:p><w:r><w:t>@@1</w:t></w:r></w:p>"), {},
                              {{QStringLiteral("word/media/scan.png"), noise},
                               {QStringLiteral("customXml/item1.xml"), "<x>" + noise.left(4000) + "</x>"}}),
                         false, 1));
    // The packed bytes of an entry as the file holds them (their digest), its
    // method and CRC.
    const auto packed = [](const QString& file, const QString& name) {
        // The archive is opened read-only, and libzip accepts a null pointer where the error code
        // is not wanted. If the archive does not open or the entry is not in it, the result stays
        // empty.
        zip_t* zip = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, nullptr);
        QByteArray data;
        zip_stat_t stat;
        if (zip && zip_stat(zip, name.toUtf8().constData(), 0, &stat) == 0) {
            // ZIP_FL_COMPRESSED hands out the bytes as they lie in the file. Without it libzip
            // would unpack them, and two entries packed at different levels would look the same.
            zip_file_t* raw = zip_fopen(zip, name.toUtf8().constData(), ZIP_FL_COMPRESSED);
            data.resize(qsizetype(stat.comp_size));
            if (!raw || zip_fread(raw, data.data(), stat.comp_size) != zip_int64_t(stat.comp_size))
                data.clear();
            if (raw)
                zip_fclose(raw);
            // A digest keeps the message short when a comparison fails, where the raw bytes would
            // print about a megabyte. The method and the CRC are joined on, so a difference in
            // either fails the comparison as well.
            data = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex() + '/' +
                   QByteArray::number(stat.comp_method) + '/' + QByteArray::number(stat.crc);
        }
        // zip_discard closes the archive without writing anything back, which suits one that was
        // only read.
        if (zip)
            zip_discard(zip);
        return data;
    };
    const QByteArray picture = packed(path, QStringLiteral("word/media/scan.png"));
    const QByteArray unread = packed(path, QStringLiteral("customXml/item1.xml"));
    const QByteArray body = packed(path, QStringLiteral("word/document.xml"));
    // An entry that is not found gives an empty result, and two empty results would compare equal
    // below. This makes sure the picture was there to begin with.
    ASSERT_FALSE(picture.isEmpty());

    OfficeDocument document;
    QString error;
    ASSERT_TRUE(document.open(path, &error)) << error.toStdString();
    EXPECT_EQ(document.replaceTexts({{QStringLiteral("@@1"), Patient}}), 1);
    const QString merged = pathFor(QStringLiteral("merged.docx"));
    // The result goes to a second file, so the source stays on disk and the order of its entries
    // can be compared with the merged one's.
    ASSERT_TRUE(document.saveAs(merged, &error)) << error.toStdString();
    EXPECT_EQ(packed(merged, QStringLiteral("word/media/scan.png")), picture);
    EXPECT_EQ(packed(merged, QStringLiteral("customXml/item1.xml")), unread);
    // The counterpart of the two checks above: the body did change, so its packed bytes must
    // differ. If they were the same, the merge would not have reached the file.
    EXPECT_NE(packed(merged, QStringLiteral("word/document.xml")), body);
    EXPECT_EQ(zipNames(merged), zipNames(path)) << "the entries keep their order";
    EXPECT_EQ(zipEntry(merged, QStringLiteral("word/media/scan.png")), noise);
    EXPECT_EQ(paragraphs(zipEntry(merged, QStringLiteral("word/document.xml")), QStringLiteral("p")),
              QStringList{Patient});

    // A part whose bytes no longer match its CRC: refused when it is read,
    // and the package is then not saved.
    const QString broken = pathFor(QStringLiteral("broken.docx"));
    // The entry is stored uncompressed so that its text can be found in the raw file and one
    // letter changed. In a packed entry the same change could break the compressed stream, and the
    // failure would no longer be about the CRC.
    ASSERT_TRUE(writeZip(broken,
                         docx(QStringLiteral("<w:p/>"), {},
                              {{QStringLiteral("customXml/item1.xml"), "<x>a part of its own</x>"}}),
                         true));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qsizetype at = bytes.indexOf("a part of its own");
        ASSERT_GE(at, 0);
        // One byte for one byte: sizes and offsets in the archive stay right, and the CRC recorded
        // at writing is the one thing that no longer fits.
        bytes[at] = 'A';
        // readAll leaves the position at the end of the file, so without the seek the changed copy
        // would be appended after the old bytes.
        file.seek(0);
        file.write(bytes);
    }
    office::Package package;
    // Opening succeeds, since the mismatch shows only when the entry's data are read through.
    ASSERT_TRUE(package.open(broken, &error)) << error.toStdString();
    EXPECT_TRUE(package.read(QStringLiteral("customXml/item1.xml")).isEmpty());
    // An empty result alone could also mean an empty part; the reason is what tells a failed read
    // apart. After it the package refuses to be saved, and no file may be left at the target path.
    EXPECT_NE(package.refusal(), office::Refusal::None);
    EXPECT_FALSE(package.save(pathFor(QStringLiteral("never.docx")), &error));
    EXPECT_FALSE(QFileInfo::exists(pathFor(QStringLiteral("never.docx"))));
}

// The XML text a merge parses is bounded, counted over the parts it parses
// (main part, headers and the other parts the main part names, relations)
// before any is parsed, and together with the documents joined in: a
// document at the bound is merged, one byte past it is refused with its own
// reason; a part no merge reads does not count.
TEST(OfficeDocument, TheXmlTextItParsesIsBoundedWithTheDocumentsJoinedIn) {
    const qint64 bound = office::MaxXmlText;
    const QString symbol = QStringLiteral("<w:p><w:r><w:t>@@1</w:t></w:r></w:p>");
    const QString headerType = QStringLiteral(
        "<Override PartName=\"/word/header1.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>");
    // headerBytes is the size of the whole package's text, not of the header alone. The paragraphs
    // are made 4096 bytes short, which leaves room for the root tags and the other parts, and
    // spaces after the closing tag fill the rest to the exact byte. White space there is allowed
    // in XML and adds no text to the document.
    const auto withHeader = [&](qint64 headerBytes) {
        const Entries small = docx(symbol, relation("rId7", "header", "header1.xml"), {}, headerType);
        const QByteArray header = "<w:hdr " + QByteArray(WordNamespaces) + ">" +
                                  paragraphsOfBytes(headerBytes - 4096).toUtf8() + "</w:hdr>";
        return small + Entries{{QStringLiteral("word/header1.xml"),
                                header + QByteArray(headerBytes - header.size() - sizeOf(small), ' ')}};
    };
    // A workbook of one shared text.
    const auto workbook = [](qint64 bytes) {
        // The workbook lists no sheets: the shared strings are found through its relationship, and
        // they are where the size comes from.
        const QByteArray book = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>";
        Entries entries{
            {QStringLiteral("[Content_Types].xml"), QByteArray(ContentTypesStart) + "</Types>"},
            {QStringLiteral("_rels/.rels"),
             relationships(relation("rId1", "officeDocument", "xl/workbook.xml"))},
            {QStringLiteral("xl/workbook.xml"), book},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
             relationships(relation("rId1", "sharedStrings", "sharedStrings.xml"))}};
        const QByteArray start = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>";
        const QByteArray end = "</t></si></sst>";
        QByteArray words;
        for (int i = 0; words.size() < bytes; ++i)
            words += "Line " + QByteArray::number(i) + " / " + QByteArray::number(i * 7919 % 100003) + " ";
        // The text is made longer than needed and then cut, so that the parts together come to
        // exactly the bytes asked for. It is plain ASCII without markup, so the cut cannot split a
        // character or a tag.
        words.truncate(bytes - sizeOf(entries) - start.size() - end.size());
        return entries + Entries{{QStringLiteral("xl/sharedStrings.xml"), start + words + end}};
    };
    // No relationship names this part, which is what keeps it out of the count although it is
    // larger than the bound by itself.
    QByteArray unread;
    for (int i = 0; unread.size() < bound + (1 << 20); ++i)
        unread += "<x>" + QByteArray::number(i * 7919 % 100003) + " glossary " + QByteArray::number(i) + "</x>";
    struct Case {
        const char* name;
        QString file;
        Entries entries;
        bool accepted;
    };
    const Case cases[] = {
        {"a letter at the bound", QStringLiteral("at.docx"), docxOfBytes(bound, symbol), true},
        {"a letter a byte past it", QStringLiteral("past.docx"), docxOfBytes(bound + 1, symbol), false},
        {"a header at the bound", QStringLiteral("header-at.docx"), withHeader(bound), true},
        {"a header a byte past it", QStringLiteral("header-past.docx"), withHeader(bound + 1), false},
        {"a workbook's texts at the bound", QStringLiteral("at.xlsx"), workbook(bound), true},
        {"a workbook's texts past it", QStringLiteral("past.xlsx"), workbook(bound + 1), false},
        {"more than the bound in a part no merge reads", QStringLiteral("unread.docx"),
         docx(symbol) + Entries{{QStringLiteral("word/glossary/extra.xml"), unread}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = pathFor(c.file);
        ASSERT_TRUE(writePackage(path, c.entries));
        OfficeDocument document;
        QString error;
        ASSERT_EQ(document.open(path, &error), c.accepted) << error.toStdString();
        if (!c.accepted) {
            EXPECT_EQ(document.refusal(), office::Refusal::TooMuchText);
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
            continue;
        }
        EXPECT_LE(document.xmlText(), bound);
        // Only the Word cases contain @@1; the workbook's text has no symbol, so for it opening
        // within the bound is the whole test.
        if (document.format() == office::Format::Docx) {
            EXPECT_EQ(document.replaceTexts({{QStringLiteral("@@1"), QStringLiteral("Κύριε")}}, Qt::CaseSensitive,
                                            &error),
                      1)
                << error.toStdString();
        }
    }

    // Joined documents count with the template: within the bound together
    // they are joined, past it the one that would pass it is refused.
    const QString letter = pathFor(QStringLiteral("letter.docx"));
    const QString header = pathFor(QStringLiteral("header.docx"));
    const QString footer = pathFor(QStringLiteral("footer.docx"));
    // Half, a quarter and a quarter plus one byte make the bound plus one: with a bound of 100
    // they are 50, 25 and 26, together 101. This holds only while the bound divides by four;
    // otherwise the rounding down would let the footer fit.
    ASSERT_TRUE(writePackage(letter, docxOfBytes(bound / 2, symbol)));
    ASSERT_TRUE(writePackage(header, docxOfBytes(bound / 4)));
    ASSERT_TRUE(writePackage(footer, docxOfBytes(bound / 4 + 1)));
    OfficeDocument document;
    QString error;
    ASSERT_TRUE(document.open(letter, &error)) << error.toStdString();
    ASSERT_TRUE(document.insertDocument(header, OfficeDocument::Place::Start, &error)) << error.toStdString();
    EXPECT_EQ(document.xmlText(), bound / 2 + bound / 4);
    EXPECT_FALSE(document.insertDocument(footer, OfficeDocument::Place::End, &error));
    EXPECT_EQ(document.refusal(), office::Refusal::TooMuchText);
    // The message names the document that was being joined, not the one that is open, although the
    // reason is kept on the open document.
    EXPECT_TRUE(error.contains(footer)) << error.toStdString();
    EXPECT_EQ(document.xmlText(), bound / 2 + bound / 4) << "the footer is not joined";
    // The header and the letter stay as they were and take the merge.
    EXPECT_EQ(document.replaceTexts({{QStringLiteral("@@1"), QStringLiteral("Κύριε")}}, Qt::CaseSensitive, &error),
              1);

    const QStringList texts = office::refusalTexts(office::Refusal::TooMuchText, QStringLiteral("/t/big.docx"));
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Το έγγραφο έχει περισσότερο κείμενο απ' όσο μπορεί να έχει ένα "
                                                   "υπόδειγμα (το πολύ 5 MB")))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("\r/t/big.docx")));
}

// What a merge writes is bounded as well as what it reads: a template well
// inside the XML bound may ask for its values at 100,000 symbols. One past
// the bound is refused before its values are put together, whether its
// symbols stand in one paragraph or spread over many, and the document stays
// as it was; one inside it is merged.
TEST(OfficeDocument, TheTextAMergeWritesIsBounded) {
    // A thousand characters for a symbol of three: the text grows by the merge and not by the
    // template, which is how a small document can ask for a huge result.
    const QString value(1000, u'Ω');
    const struct {
        const char* name;
        int paragraphs;
        int symbolsEach;
        bool merged;
    } cases[] = {
        {"100,000 symbols in one paragraph", 1, 100000, false},
        {"100,000 symbols over 20,000 paragraphs", 20000, 5, false},
        {"1,000 symbols", 200, 5, true},
        {"just past the bound", 1700, 5, false}, // 8,500 values of 1,000 characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each paragraph numbered, as a document's are: a body of one line
        // repeated packs past the ratio the packages are held to.
        QString body;
        // The number in front is different for each paragraph, at most 20,000 here, because the
        // multiplier and the divisor have no common factor.
        for (int p = 0; p < c.paragraphs; ++p)
            body += QStringLiteral("<w:p><w:r><w:t>%1. ").arg(p * 7919 % 100003) +
                    QStringLiteral("@@1 ").repeated(c.symbolsEach) + QStringLiteral("</w:t></w:r></w:p>");
        const QString path = writeDocument(QStringLiteral("many.docx"), docx(body));
        OfficeDocument document;
        QString error;
        ASSERT_TRUE(document.open(path, &error)) << error.toStdString();
        // The template must lie inside the bound for reading, so that a refusal in the next step
        // can come only from the bound for writing.
        ASSERT_LT(document.xmlText(), office::MaxXmlText);
        const int count = document.replaceTexts({{QStringLiteral("@@1"), value}}, Qt::CaseSensitive, &error);
        if (c.merged) {
            // For the accepted case this is 200 paragraphs of 5 symbols, so 1,000 replacements.
            // The result is read from memory here; the document is not saved.
            EXPECT_EQ(count, c.paragraphs * c.symbolsEach);
            EXPECT_TRUE(document.text().contains(value));
            continue;
        }
        // -1 keeps a refusal apart from 0, which means that no symbol was found. The checks below
        // look at both sides: the symbols are still in place and not one value has been written.
        EXPECT_EQ(count, -1);
        EXPECT_EQ(document.refusal(), office::Refusal::MergedTooLarge);
        EXPECT_TRUE(document.contains(QStringLiteral("@@1"))) << "nothing was written into it";
        EXPECT_FALSE(document.text().contains(value));
    }
    const QStringList texts = office::refusalTexts(office::Refusal::MergedTooLarge, QStringLiteral("/t/many.docx"));
    EXPECT_TRUE(texts.value(0).contains(QStringLiteral("πάνω από 8 MB κειμένου XML"))) << texts.value(0).toStdString();
    EXPECT_TRUE(texts.value(0).endsWith(QStringLiteral("\r/t/many.docx")));
}

// A new document must go through the same steps as one made elsewhere: open, merge and save. It
// has no symbols, so the count is 0, and saving has to work although no text was replaced.
TEST(OfficeDocument, MakesBlankDocumentsThatTakeAMerge) {
    for (const QString& name : {QStringLiteral("blank.docx"), QStringLiteral("blank.odt")}) {
        QString error;
        ASSERT_TRUE(office::createBlankDocument(pathFor(name), &error)) << error.toStdString();
        OfficeDocument document;
        ASSERT_TRUE(document.open(pathFor(name), &error)) << error.toStdString();
        EXPECT_EQ(document.replaceTexts({{QStringLiteral("@@1"), QStringLiteral("x")}}), 0);
        EXPECT_TRUE(document.save(&error)) << error.toStdString();
    }
    QString error;
    // The format is chosen by the ending of the name; the old binary .doc is not one that can be
    // made.
    EXPECT_FALSE(office::createBlankDocument(pathFor(QStringLiteral("blank.doc")), &error));
}
