/*
 * Builds a .pptx from XML strings and saves it once at the end. shapeXml turns one shape into
 * markup, slideXml one slide, and writePresentation adds the master, the layout and the theme with
 * their relationships and content types. The parts find each other by path and rId number, so a
 * part's path, its Override entry and the relations pointing at it have to change together.
 */
#include "platform/office/PptxWriter.h"

#include "platform/office/OfficePackage.h"

namespace office {

namespace {

const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const kNamespaces =
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
const char* const kRelations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const char* const kPresentationTypes = "application/vnd.openxmlformats-officedocument.presentationml.";
// EMU (English Metric Units) of one point.
constexpr qint64 kEmuPerPoint = 12700;

QByteArray part(const QString& xml)
{
    return QByteArray(kXmlHead) + xml.toUtf8();
}

// One arg call fills the last three values in a single pass, so a percent sign in one of them is
// left alone. The target is written unescaped, which holds for the plain part names passed here.
QString relation(int id, const char* type, const QString& target)
{
    return QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2%3\" Target=\"%4\"/>")
        .arg(id)
        .arg(QLatin1String(kRelations), QLatin1String(type), target);
}

QString relations(const QString& entries)
{
    return QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">") +
           entries + QStringLiteral("</Relationships>");
}

// Makes text fit for content and for quoted attributes, since toHtmlEscaped also replaces the
// double quote. XML 1.0 forbids most control characters even when escaped, so they are dropped
// first; a tab stays, line breaks go: "a\nb" becomes "ab".
QString xmlText(const QString& text)
{
    QString clean;
    for (const QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t')
            clean += c;
    return clean.toHtmlEscaped();
}

// Offsets and extents have to be whole EMU, so the product is rounded: 72 points give 914400. The
// slide of 9144000 by 6858000 EMU is thus 720 by 540 points.
QString emu(qreal points)
{
    return QString::number(qRound64(points * kEmuPerPoint));
}

// QColor::name() gives "#4f81bd", from which "4F81BD" is written. Alpha is not part of it, so the
// fill comes out solid.
QString colour(const QColor& c)
{
    return QStringLiteral("<a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill>").arg(c.name().mid(1).toUpper());
}

// The group every shape tree starts with.
QString treeStart()
{
    // The group takes id 1, so slideXml numbers its shapes from 2. With zero offsets and extents
    // it neither moves nor scales them.
    return QStringLiteral("<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                          "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
                          "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>");
}

// The schema fixes the order nvSpPr, spPr, style, txBody, and the id has to be unique within the
// slide.
QString shapeXml(const SlideShape& shape, int id)
{
    const bool box = shape.kind == SlideShape::Kind::TextBox;
    // The number is one less than the id and counts shapes of both kinds: a rectangle followed by
    // a text box gives "Rectangle 1" and "TextBox 2".
    const QString name = shape.name.isEmpty()
                             ? (box ? QStringLiteral("TextBox %1") : QStringLiteral("Rectangle %1")).arg(id - 1)
                             : shape.name;
    // The name goes in with the last arg call of its literal, so a "%1" typed in it is not taken
    // for a placeholder.
    QString xml = QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"%2\"/>").arg(id).arg(xmlText(name)) +
                  (box ? QStringLiteral("<p:cNvSpPr txBox=\"1\"/>") : QStringLiteral("<p:cNvSpPr/>")) +
                  QStringLiteral("<p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"%1\" y=\"%2\"/>"
                                 "<a:ext cx=\"%3\" cy=\"%4\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/>"
                                 "</a:prstGeom>")
                      .arg(emu(shape.place.left()), emu(shape.place.top()), emu(shape.place.width()),
                           emu(shape.place.height()));
    // A fill written here wins over the style's. Without a colour a rectangle gets no fill
    // element, which leaves the style's fillRef in force; a text box has no style and is given
    // noFill outright.
    if (shape.fill.isValid())
        xml += colour(shape.fill);
    else if (box)
        xml += QStringLiteral("<a:noFill/>");
    xml += QStringLiteral("</p:spPr>");
    // A drawn shape takes the theme's line, fill and font, as a presentation
    // program draws a new one.
    if (!box)
        xml += QStringLiteral("<p:style><a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"><a:shade val=\"50000\"/>"
                              "</a:schemeClr></a:lnRef><a:fillRef idx=\"1\"><a:schemeClr val=\"accent1\"/>"
                              "</a:fillRef><a:effectRef idx=\"0\"><a:schemeClr val=\"accent1\"/></a:effectRef>"
                              "<a:fontRef idx=\"minor\"><a:schemeClr val=\"lt1\"/></a:fontRef></p:style>");
    xml += box ? QStringLiteral("<p:txBody><a:bodyPr wrap=\"none\" rtlCol=\"0\"><a:spAutoFit/></a:bodyPr>")
               : QStringLiteral("<p:txBody><a:bodyPr rtlCol=\"0\" anchor=\"ctr\"/>");
    xml += QStringLiteral("<a:lstStyle/><a:p>");
    // An empty text writes no run, but the paragraph stays, because a text body needs at least
    // one.
    if (!shape.text.isEmpty())
        xml += QStringLiteral("<a:r><a:rPr lang=\"el-GR\" dirty=\"0\"/><a:t>%1</a:t></a:r>").arg(xmlText(shape.text));
    xml += QStringLiteral("<a:endParaRPr lang=\"el-GR\" dirty=\"0\"/></a:p></p:txBody></p:sp>");
    return xml;
}

QString slideXml(const Slide& slide)
{
    QString shapes;
    int id = 1;
    for (const SlideShape& shape : slide)
        shapes += shapeXml(shape, ++id);
    // The namespaces are filled in before the shapes are joined on, so percent signs in the
    // shapes' names and texts never pass through this arg call.
    return QStringLiteral("<p:sld %1><p:cSld><p:spTree>").arg(QLatin1String(kNamespaces)) + treeStart() + shapes +
           QStringLiteral("</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>");
}

// The styles point into these lists by position: lnRef 2 takes the second line (25400 EMU, 2
// points), fillRef 1 the first fill, and the master's bgRef 1001 the first background fill.
// Reordering a list changes how the slides look.
QString themeXml()
{
    const auto colourSlot = [](const char* slot, const char* rgb) {
        return QStringLiteral("<a:%1><a:srgbClr val=\"%2\"/></a:%1>").arg(QLatin1String(slot), QLatin1String(rgb));
    };
    QString colours = QStringLiteral("<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
                                     "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>");
    const char* const slots[][2] = {{"dk2", "1F497D"},     {"lt2", "EEECE1"},     {"accent1", "4F81BD"},
                                    {"accent2", "C0504D"}, {"accent3", "9BBB59"}, {"accent4", "8064A2"},
                                    {"accent5", "4BACC6"}, {"accent6", "F79646"}, {"hlink", "0000FF"},
                                    {"folHlink", "800080"}};
    for (const auto& [slot, rgb] : slots)
        colours += colourSlot(slot, rgb);
    const QString font = QStringLiteral("<a:latin typeface=\"%1\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>");
    // phClr stands for the colour named by the reference that uses the style: a rectangle's
    // fillRef names accent1, so its fill becomes 4F81BD.
    const QString phClr = QStringLiteral("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>");
    const QString line = QStringLiteral("<a:ln w=\"%1\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\">") + phClr +
                         QStringLiteral("<a:prstDash val=\"solid\"/></a:ln>");
    // The schema wants at least three entries in each style list, which is why the same fill and
    // the empty effect are repeated.
    return QStringLiteral("<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                          "name=\"Office Theme\"><a:themeElements><a:clrScheme name=\"Office\">") +
           colours + QStringLiteral("</a:clrScheme><a:fontScheme name=\"Office\"><a:majorFont>") +
           font.arg(QStringLiteral("Calibri")) + QStringLiteral("</a:majorFont><a:minorFont>") +
           font.arg(QStringLiteral("Calibri")) +
           QStringLiteral("</a:minorFont></a:fontScheme><a:fmtScheme name=\"Office\"><a:fillStyleLst>") + phClr +
           phClr + phClr + QStringLiteral("</a:fillStyleLst><a:lnStyleLst>") + line.arg(9525) + line.arg(25400) +
           line.arg(38100) +
           QStringLiteral("</a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle>"
                          "<a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/>"
                          "</a:effectStyle></a:effectStyleLst><a:bgFillStyleLst>") +
           phClr + phClr + phClr +
           QStringLiteral("</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/>"
                          "<a:extraClrSchemeLst/></a:theme>");
}

} // namespace

// Content types and relations are gathered first, because each of those parts is written as one
// finished string. The result is that of the save.
bool writePresentation(const QList<Slide>& slides, const QString& path, QString* error)
{
    Package package;
    QString overrides;
    // Names the type of a part for which the plain "xml" default is not enough. Part names need
    // the leading slash here, while package paths go without it.
    const auto override = [&](const QString& name, const QString& type) {
        overrides += QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2\"/>").arg(name, type);
    };
    const QString presentationType = QLatin1String(kPresentationTypes);
    override(QStringLiteral("ppt/presentation.xml"), presentationType + QStringLiteral("presentation.main+xml"));
    override(QStringLiteral("ppt/slideMasters/slideMaster1.xml"), presentationType + QStringLiteral("slideMaster+xml"));
    override(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), presentationType + QStringLiteral("slideLayout+xml"));
    override(QStringLiteral("ppt/theme/theme1.xml"),
             QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml"));

    QString slideIds;
    // The master and the theme take rId1 and rId2, so slides start at rId3. presentation.xml below
    // names the master's rId1 literally.
    QString presentationRelations = relation(1, "slideMaster", QStringLiteral("slideMasters/slideMaster1.xml")) +
                                    relation(2, "theme", QStringLiteral("theme/theme1.xml"));
    for (qsizetype i = 0; i < slides.size(); ++i) {
        const QString name = QStringLiteral("slides/slide%1.xml").arg(i + 1);
        override(QStringLiteral("ppt/") + name, presentationType + QStringLiteral("slide+xml"));
        presentationRelations += relation(int(i) + 3, "slide", name);
        // Slide ids start at 256, the lowest the format allows, and are separate from the relation
        // ids: the first slide has 256 and rId3, the second 257 and rId4. The order of these
        // entries is the order of the slides.
        slideIds += QStringLiteral("<p:sldId id=\"%1\" r:id=\"rId%2\"/>").arg(256 + i).arg(i + 3);
    }
    package.write(QStringLiteral("[Content_Types].xml"),
                  part(QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                      "<Default Extension=\"rels\" ContentType=\"application/"
                                      "vnd.openxmlformats-package.relationships+xml\"/>"
                                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>") +
                       overrides + QStringLiteral("</Types>")));
    package.write(QStringLiteral("_rels/.rels"),
                  part(relations(relation(1, "officeDocument", QStringLiteral("ppt/presentation.xml")))));
    package.write(QStringLiteral("ppt/presentation.xml"),
                  part(QStringLiteral("<p:presentation %1><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" "
                                      "r:id=\"rId1\"/></p:sldMasterIdLst><p:sldIdLst>%2</p:sldIdLst>"
                                      "<p:sldSz cx=\"9144000\" cy=\"6858000\" type=\"screen4x3\"/>"
                                      "<p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>")
                           .arg(QLatin1String(kNamespaces), slideIds)));
    package.write(QStringLiteral("ppt/_rels/presentation.xml.rels"), part(relations(presentationRelations)));
    // Maps colour roles to theme slots: the background takes lt1 and text dk1. The layout and the
    // slides adopt it through masterClrMapping. The layout id written after it has to differ from
    // the master id in presentation.xml, as both come from one range.
    const QString clrMap = QStringLiteral(
        "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
        "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
        "folHlink=\"folHlink\"/>");
    package.write(QStringLiteral("ppt/slideMasters/slideMaster1.xml"),
                  part(QStringLiteral("<p:sldMaster %1><p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/>"
                                      "</p:bgRef></p:bg><p:spTree>")
                           .arg(QLatin1String(kNamespaces)) +
                       treeStart() + QStringLiteral("</p:spTree></p:cSld>") + clrMap +
                       QStringLiteral("<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/>"
                                      "</p:sldLayoutIdLst></p:sldMaster>")));
    package.write(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
                  part(relations(relation(1, "slideLayout", QStringLiteral("../slideLayouts/slideLayout1.xml")) +
                                 relation(2, "theme", QStringLiteral("../theme/theme1.xml")))));
    package.write(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"),
                  part(QStringLiteral("<p:sldLayout %1 type=\"blank\" preserve=\"1\"><p:cSld name=\"Blank\">"
                                      "<p:spTree>")
                           .arg(QLatin1String(kNamespaces)) +
                       treeStart() +
                       QStringLiteral("</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>"
                                      "</p:sldLayout>")));
    package.write(QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
                  part(relations(relation(1, "slideMaster", QStringLiteral("../slideMasters/slideMaster1.xml")))));
    package.write(QStringLiteral("ppt/theme/theme1.xml"), part(themeXml()));
    // The names have to match those registered above: index 0 is slide1.xml in both loops. Each
    // slide carries its own relation to the layout, through which it reaches the master and the
    // theme.
    for (qsizetype i = 0; i < slides.size(); ++i) {
        package.write(QStringLiteral("ppt/slides/slide%1.xml").arg(i + 1), part(slideXml(slides.at(i))));
        package.write(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(i + 1),
                      part(relations(relation(1, "slideLayout", QStringLiteral("../slideLayouts/slideLayout1.xml")))));
    }
    return package.save(path, error);
}

} // namespace office
