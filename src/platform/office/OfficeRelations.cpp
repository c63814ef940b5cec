/*
 * Reads and extends the relationships between the parts of an OOXML package, and the list that
 * gives parts their media types. A part's name leads to its .rels entry; internal targets come
 * back as package paths, and adding one turns such a path back into one relative to the part's
 * folder. The functions keep no state of their own: lookups parse the entry afresh, and additions
 * go into the Package at once, so the next call sees them. For a new picture, readPicture gives
 * bytes and type, ensureDefault registers the type and add gives the id; the caller writes the
 * picture's entry.
 */
#include "platform/office/OfficeRelations.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include "platform/files/RegularFile.h"
#include "platform/office/XmlEdit.h"

namespace office::rels {

// Gives the folder without a slash at its end: "word/document.xml" gives "word", and a part at the
// root gives an empty string.
QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// "word/document.xml" gives "word/_rels/document.xml.rels". An empty part gives "_rels/.rels", the
// relationships of the package itself, which mainPart relies on.
QString relsOf(const QString& part) {
    const QString folder = folderOf(part);
    const QString name = part.mid(part.lastIndexOf(QLatin1Char('/')) + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") +
           name + QStringLiteral(".rels");
}

// From "ppt/slides", "../media/image1.png" gives "ppt/media/image1.png". A target with a leading
// "/" counts from the package root and only loses that slash.
QString resolve(const QString& folder, const QString& target) {
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& step : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("..")) {
            // A ".." at the root is dropped, so a relative target cannot climb out of the package:
            // "../../a.xml" from "word" gives "a.xml".
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (step != QLatin1String(".")) {
            parts << step;
        }
    }
    return parts.join(QLatin1Char('/'));
}

// The reverse of resolve: the common leading folders are dropped, and each folder left in `from`
// becomes one "..". From "ppt/slides" to "ppt/media/image1.png" that gives "../media/image1.png".
QString relativeTo(const QString& folder, const QString& path) {
    QStringList from = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList to = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    while (!from.isEmpty() && !to.isEmpty() && from.first() == to.first()) {
        from.removeFirst();
        to.removeFirst();
    }
    QStringList steps;
    for (qsizetype i = 0; i < from.size(); ++i)
        steps << QStringLiteral("..");
    return (steps + to).join(QLatin1Char('/'));
}

// Keeps the order of the file. A part without a .rels entry has no relations, and if the XML
// breaks off, those read up to there are returned without an error.
QList<Relation> relations(const Package& package, const QString& part) {
    QList<Relation> found;
    const QByteArray data = package.read(relsOf(part));
    if (data.isEmpty())
        return found;
    QXmlStreamReader x(data);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != QLatin1String("Relationship"))
            continue;
        Relation r;
        r.id = x.attributes().value(QLatin1String("Id")).toString();
        const QString type = x.attributes().value(QLatin1String("Type")).toString();
        // Only the last segment of the type URI is kept, such as "image", so callers compare short
        // names and the transitional and strict forms of a type look the same.
        r.type = type.mid(type.lastIndexOf(QLatin1Char('/')) + 1);
        r.external = x.attributes().value(QLatin1String("TargetMode")) == QLatin1String("External");
        const QString target = x.attributes().value(QLatin1String("Target")).toString();
        // An external target is a URI outside the package and must stay as written; resolving it
        // as a path would break it.
        r.target = r.external ? target : resolve(folderOf(part), target);
        found << r;
    }
    return found;
}

QStringList targets(const Package& package, const QString& part, const QString& type) {
    QStringList found;
    for (const Relation& r : relations(package, part))
        if (r.type == type && !r.external)
            found << r.target;
    return found;
}

// Takes the lowest free number: with "rId1" and "rId3" in use it gives "rId2". The id is not
// reserved until add writes it.
QString freeId(const Package& package, const QString& part) {
    QSet<QString> used;
    for (const Relation& r : relations(package, part))
        used.insert(r.id);
    int n = 1;
    while (used.contains(QStringLiteral("rId%1").arg(n)))
        ++n;
    return QStringLiteral("rId%1").arg(n);
}

// `type` is the short name that relations() returns, and an internal `target` is a full package
// path, not one relative to the part. The id returned is valid only within this part.
QString add(Package& package, const QString& part, const QString& type, const QString& target,
            bool external) {
    const QString id = freeId(package, part);
    QString text = xml::decode(package.read(relsOf(part)));
    if (text.isEmpty())
        text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
                              "2006/relationships\"></Relationships>");
    const QString relation =
        QStringLiteral("<Relationship Id=\"%1\" Type=\"%2%3\" Target=\"%4\"%5/>")
            .arg(id, QLatin1String(RelationshipTypes), type,
                 xml::escapeAttribute(external ? target : relativeTo(folderOf(part), target)),
                 external ? QStringLiteral(" TargetMode=\"External\"") : QString());
    const qsizetype close = text.lastIndexOf(QLatin1String("</Relationships>"));
    if (close >= 0)
        text.insert(close, relation);
    else // an empty <Relationships/>
        text.replace(QRegularExpression(QStringLiteral("<Relationships([^>]*)/>")),
                     QStringLiteral("<Relationships\\1>") + relation +
                         QStringLiteral("</Relationships>"));
    package.write(relsOf(part), xml::encode(text));
    return id;
}

QString mainPart(const Package& package) {
    for (const Relation& r : relations(package, QString()))
        if (r.type == QLatin1String("officeDocument"))
            return r.target;
    return {};
}

// Parses the whole type list on each call; to ask about many parts, build one ContentTypes and use
// of().
QString contentType(const Package& package, const QString& part) {
    return ContentTypes(package).of(part);
}

ContentTypes::ContentTypes(const Package& package) {
    QXmlStreamReader x(package.read(QStringLiteral("[Content_Types].xml")));
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const QString type = x.attributes().value(QLatin1String("ContentType")).toString();
        if (x.name() == QLatin1String("Override")) {
            const QString part = x.attributes().value(QLatin1String("PartName")).toString();
            // Keys drop the leading "/" so that they equal the package's entry names. Of repeated
            // overrides for one part the first counts, whereas a repeated Default replaces the
            // earlier one.
            if (part.startsWith(QLatin1Char('/')) && !m_overrides.contains(part.mid(1)))
                m_overrides.insert(part.mid(1), type);
        } else if (x.name() == QLatin1String("Default")) {
            m_defaults.insert(x.attributes().value(QLatin1String("Extension")).toString().toLower(), type);
        }
    }
}

// An override for the exact part goes before the default of its extension, which is compared in
// lower case: "word/media/a.PNG" looks up "png". The result is empty when neither is listed.
QString ContentTypes::of(const QString& part) const {
    const auto override = m_overrides.constFind(part);
    if (override != m_overrides.cend())
        return *override;
    return m_defaults.value(part.mid(part.lastIndexOf(QLatin1Char('.')) + 1).toLower());
}

namespace {

void addType(Package& package, const QString& element) {
    const QString name = QStringLiteral("[Content_Types].xml");
    QString text = xml::decode(package.read(name));
    const qsizetype close = text.lastIndexOf(QLatin1String("</Types>"));
    // Without a closing tag to insert before, nothing is written; a package that has no such list,
    // as with ODF, does not gain one here.
    if (close < 0)
        return;
    text.insert(close, element);
    package.write(name, xml::encode(text));
}

} // namespace

// An existing Default for the extension stays even if its type differs, since changing it would
// change the type of other parts that rely on it.
void ensureDefault(Package& package, const QString& extension, const QString& mediaType) {
    QXmlStreamReader x(package.read(QStringLiteral("[Content_Types].xml")));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("Default") &&
            x.attributes().value(QLatin1String("Extension")).toString().toLower() ==
                extension.toLower())
            return;
    }
    addType(package, QStringLiteral("<Default Extension=\"%1\" ContentType=\"%2\"/>")
                         .arg(xml::escapeAttribute(extension), xml::escapeAttribute(mediaType)));
}

void ensureOverride(Package& package, const QString& part, const QString& mediaType) {
    // Compares the type in effect, so a part already covered by the Default of its extension gets
    // no Override.
    if (contentType(package, part) == mediaType)
        return;
    addType(package, QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2\"/>")
                         .arg(xml::escapeAttribute(part), xml::escapeAttribute(mediaType)));
}

// The kind is taken from the bytes, not the file name: a JPEG named "photo.png" gets the extension
// "jpeg" and "image/jpeg". On false, `extension` and `mediaType` are not set, though `data` may
// already be filled.
bool readPicture(const QString& file, Picture* picture, QString* error) {
    QFile in(file);
    if (!regularfile::open(in)) {
        *error = QStringLiteral("cannot read the picture %1: %2").arg(file, in.errorString());
        return false;
    }
    picture->data = in.readAll();
    QBuffer buffer(&picture->data);
    buffer.open(QIODevice::ReadOnly);
    // Empty when no image plugin of Qt recognises the bytes; that matches nothing below and ends
    // in the error.
    const QByteArray format = QImageReader::imageFormat(&buffer);
    static const QList<QPair<QByteArray, QString>> known{
        {"png", QStringLiteral("image/png")},   {"jpeg", QStringLiteral("image/jpeg")},
        {"jpg", QStringLiteral("image/jpeg")},  {"gif", QStringLiteral("image/gif")},
        {"bmp", QStringLiteral("image/bmp")},   {"tiff", QStringLiteral("image/tiff")},
        {"tif", QStringLiteral("image/tiff")}};
    for (const auto& [name, type] : known)
        if (format == name) {
            picture->extension = QString::fromLatin1(name == "jpg" ? "jpeg" : name);
            picture->mediaType = type;
            return true;
        }
    *error = QStringLiteral("%1 is no picture of a kind documents can hold").arg(file);
    return false;
}

} // namespace office::rels
