// The plumbing of OOXML packages: the relationships of a part (its ".rels"),
// the content types of the parts, and the pictures a package holds.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "platform/office/OfficePackage.h"

namespace office::rels {

inline constexpr char RelationshipTypes[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

struct Relation {
    QString id;
    QString type;   // the last word of the type ("image", "header" ...)
    QString target; // the part it points at, as a package path (or the raw target when external)
    bool external = false;
};

QString folderOf(const QString& part);
// "word/document.xml" -> "word/_rels/document.xml.rels"; "" -> "_rels/.rels".
QString relsOf(const QString& part);
// A target relative to a part's folder made a package path.
QString resolve(const QString& folder, const QString& target);
// A package path written relative to a part's folder.
QString relativeTo(const QString& folder, const QString& path);

QList<Relation> relations(const Package& package, const QString& part);
// The targets of the part's relations of one type, in their order.
QStringList targets(const Package& package, const QString& part, const QString& type);
// Adds a relation and returns its new id.
QString add(Package& package, const QString& part, const QString& type, const QString& target,
            bool external = false);
// An id not yet used in the part's relations.
QString freeId(const Package& package, const QString& part);

// The package's main part ("word/document.xml" ...), empty when none.
QString mainPart(const Package& package);

QString contentType(const Package& package, const QString& part);
// The package's content types read once, for asking about many parts.
class ContentTypes {
public:
    explicit ContentTypes(const Package& package);
    QString of(const QString& part) const;

private:
    QHash<QString, QString> m_overrides; // by part name, without the leading "/"
    QHash<QString, QString> m_defaults;  // by extension, lower case
};
// Makes sure an extension has a default content type / a part its own.
void ensureDefault(Package& package, const QString& extension, const QString& mediaType);
void ensureOverride(Package& package, const QString& part, const QString& mediaType);

// A picture file's bytes, extension and media type; false when the file
// cannot be read or is no picture.
struct Picture {
    QByteArray data;
    QString extension;
    QString mediaType;
};
bool readPicture(const QString& file, Picture* picture, QString* error);

} // namespace office::rels
