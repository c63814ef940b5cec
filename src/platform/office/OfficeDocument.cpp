#include "platform/office/OfficeDocument.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include "platform/office/OfficeParts.h"
#include "platform/office/OfficeRelations.h"
#include "platform/office/XmlEdit.h"

namespace office {

namespace {

QString extensionOf(const QString& path) {
    return QFileInfo(path).suffix().toLower();
}

Dialect textDialect(Format format) {
    switch (format) {
    case Format::Docx: return Dialect::Word;
    case Format::Pptx: return Dialect::Slides;
    case Format::Xlsx: return Dialect::Sheet;
    case Format::Odt: return Dialect::Odf;
    }
    return Dialect::Word;
}

QString mainPartOf(const Package& package, Format format) {
    const QString main = rels::mainPart(package);
    if (!main.isEmpty())
        return main;
    switch (format) {
    case Format::Docx: return QStringLiteral("word/document.xml");
    case Format::Pptx: return QStringLiteral("ppt/presentation.xml");
    case Format::Xlsx: return QStringLiteral("xl/workbook.xml");
    case Format::Odt: return QStringLiteral("content.xml");
    }
    return {};
}

// The worksheets of a workbook in the order the workbook lists them.
QStringList worksheets(const Package& package, const QString& workbook) {
    QMap<QString, QString> byId;
    for (const rels::Relation& r : rels::relations(package, workbook))
        if (r.type == QLatin1String("worksheet"))
            byId.insert(r.id, r.target);
    QStringList sheets;
    QXmlStreamReader x(package.read(workbook));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("sheet"))
            sheets << byId.value(xml::attribute(x, xml::RelationshipNs, QLatin1StringView("id")));
    }
    return sheets;
}

QString mediaFolder(const QString& mainPart) {
    return rels::folderOf(mainPart) + QStringLiteral("/media/");
}

bool addManifestEntry(Package& package, const QString& path, const QString& mediaType) {
    const QString name = QStringLiteral("META-INF/manifest.xml");
    QString text = xml::decode(package.read(name));
    static const QRegularExpression close(QStringLiteral("</(([A-Za-z0-9_.-]+):)?manifest>\\s*$"));
    const QRegularExpressionMatch m = close.match(text);
    if (!m.hasMatch())
        return false;
    const QString p = m.captured(2).isEmpty() ? QString() : m.captured(2) + QLatin1Char(':');
    text.insert(m.capturedStart(), QStringLiteral("<%1file-entry %1full-path=\"%2\" %1media-type=\"%3\"/>")
                                       .arg(p, xml::escapeAttribute(path),
                                            xml::escapeAttribute(mediaType)));
    package.write(name, xml::encode(text));
    return true;
}

} // namespace

std::optional<Format> formatOf(const QString& path) {
    const QString extension = extensionOf(path);
    if (extension == QLatin1String("docx"))
        return Format::Docx;
    if (extension == QLatin1String("xlsx"))
        return Format::Xlsx;
    if (extension == QLatin1String("pptx"))
        return Format::Pptx;
    if (extension == QLatin1String("odt"))
        return Format::Odt;
    return std::nullopt;
}

bool isMacroEnabledName(const QString& path) {
    static const QStringList names{QStringLiteral("docm"), QStringLiteral("dotm"),
                                   QStringLiteral("xlsm"), QStringLiteral("xltm"),
                                   QStringLiteral("xlam"), QStringLiteral("xlsb"),
                                   QStringLiteral("pptm"), QStringLiteral("potm"),
                                   QStringLiteral("ppsm"), QStringLiteral("ppam")};
    return names.contains(extensionOf(path));
}

bool OfficeDocument::refuse(Refusal refusal, const QString& text, QString* error) {
    m_refusal = refusal;
    *error = text;
    return false;
}

bool OfficeDocument::open(const QString& path, QString* error) {
    m_path = path;
    m_refusal = Refusal::None;
    m_xmlText = 0;
    if (isMacroEnabledName(path))
        return refuse(Refusal::Macros,
                      QStringLiteral("%1 is a macro-enabled document; such documents are refused").arg(path), error);
    const std::optional<Format> format = formatOf(path);
    if (!format)
        return refuse(Refusal::OtherKind,
                      QStringLiteral("%1 is not a .docx, .xlsx, .pptx or .odt document").arg(path), error);
    m_format = *format;
    if (!m_package.open(path, error)) {
        m_refusal = m_package.refusal();
        return false;
    }
    // The XML the merge parses is counted, and its structure looked at,
    // before any of it is read as XML: the package's plumbing first, then the
    // main part, then what the main part's relations name (each step parses
    // only parts looked at already).
    QSet<QString> counted;
    Refusal unreadable = Refusal::None;
    QString why;
    const auto readable = [&](const QStringList& parts) {
        for (const QString& part : parts) {
            if (counted.contains(part) || !m_package.contains(part))
                continue;
            counted.insert(part);
            const QByteArray data = m_package.read(part);
            if (m_package.refusal() != Refusal::None) {
                unreadable = m_package.refusal();
                why = QStringLiteral("%1: its part %2 cannot be unpacked within the bounds").arg(path, part);
                return false;
            }
            m_xmlText += data.size();
            if (m_xmlText > MaxXmlText) {
                unreadable = Refusal::TooMuchText;
                why = QStringLiteral("%1 holds more than %2 bytes of XML text to merge").arg(path).arg(MaxXmlText);
                return false;
            }
            QString shape;
            bool pastBounds = false;
            if (!xml::plainStructure(data, &shape, &pastBounds)) {
                unreadable = pastBounds ? Refusal::TooComplex : Refusal::Damaged;
                why = QStringLiteral("%1 is damaged: its part %2 %3").arg(path, part, shape);
                return false;
            }
        }
        return true;
    };
    if (!readable(plumbingParts()))
        return refuse(unreadable, why, error);
    const rels::ContentTypes types(m_package);
    for (const QString& name : m_package.names())
        if (name.endsWith(QLatin1String("vbaProject.bin"), Qt::CaseInsensitive) ||
            types.of(name).contains(QLatin1String("macroEnabled"), Qt::CaseInsensitive))
            return refuse(Refusal::Macros, QStringLiteral("%1 holds macros; such documents are refused").arg(path),
                          error);
    // An OpenDocument file under a password keeps its parts encrypted inside a plain zip.
    if (m_format == Format::Odt &&
        m_package.read(QStringLiteral("META-INF/manifest.xml")).contains("encryption-data"))
        return refuse(Refusal::Encrypted, QStringLiteral("%1 is encrypted").arg(path), error);
    const QString main = mainPartOf(m_package, m_format);
    if (!m_package.contains(main))
        return refuse(Refusal::Damaged, QStringLiteral("%1 is damaged: its part %2 is missing").arg(path, main),
                      error);
    // A header or footer document joined in brings its styles and lists.
    const auto stylesAndLists = [&] {
        return m_format == Format::Docx ? rels::targets(m_package, main, QStringLiteral("styles")) +
                                              rels::targets(m_package, main, QStringLiteral("numbering"))
                                        : QStringList();
    };
    if (!readable({main}) || !readable(textParts()) || !readable(drawingParts(-1)) || !readable(stylesAndLists()))
        return refuse(unreadable, why, error);
    return true;
}

// The parts every step reads: relations, content types, the manifest.
QStringList OfficeDocument::plumbingParts() const {
    QStringList parts{QStringLiteral("[Content_Types].xml"), QStringLiteral("META-INF/manifest.xml")};
    for (const QString& name : m_package.names())
        if (name.endsWith(QLatin1String(".rels")))
            parts << name;
    return parts;
}

QStringList OfficeDocument::textParts() const {
    const QString main = mainPartOf(m_package, m_format);
    switch (m_format) {
    case Format::Docx: {
        QStringList parts{main};
        for (const char* type : {"header", "footer", "footnotes", "endnotes"})
            parts << rels::targets(m_package, main, QLatin1String(type));
        return parts;
    }
    case Format::Pptx:
        return rels::targets(m_package, main, QStringLiteral("slide"));
    case Format::Xlsx:
        return rels::targets(m_package, main, QStringLiteral("sharedStrings")) +
               worksheets(m_package, main);
    case Format::Odt:
        return {QStringLiteral("content.xml"), QStringLiteral("styles.xml")};
    }
    return {};
}

QStringList OfficeDocument::drawingParts(int sheet) const {
    const QString main = mainPartOf(m_package, m_format);
    switch (m_format) {
    case Format::Docx: {
        QStringList parts{main};
        for (const char* type : {"header", "footer"})
            parts << rels::targets(m_package, main, QLatin1String(type));
        return parts;
    }
    case Format::Pptx:
        return rels::targets(m_package, main, QStringLiteral("slide"));
    case Format::Xlsx: {
        const QStringList sheets = worksheets(m_package, main);
        QStringList parts;
        for (int i = 0; i < sheets.size(); ++i)
            if (sheet < 0 || sheet == i)
                parts << rels::targets(m_package, sheets[i], QStringLiteral("drawing"));
        return parts;
    }
    case Format::Odt:
        return {QStringLiteral("content.xml"), QStringLiteral("styles.xml")};
    }
    return {};
}

bool OfficeDocument::contains(const QString& symbol, Qt::CaseSensitivity cs) const {
    const SymbolMerger merger({{symbol, QString()}}, cs);
    for (const QString& part : textParts())
        if (m_package.contains(part) &&
            !merger.matches(partText(xml::decode(m_package.read(part)), textDialect(m_format)))
                 .isEmpty())
            return true;
    return false;
}

QString OfficeDocument::text() const {
    QStringList texts;
    for (const QString& part : textParts())
        if (m_package.contains(part))
            texts << partText(xml::decode(m_package.read(part)), textDialect(m_format));
    return texts.join(QLatin1Char('\n'));
}

int OfficeDocument::replaceTexts(const QList<Replacement>& replacements, Qt::CaseSensitivity cs,
                                 QString* error) {
    const SymbolMerger merger(replacements, cs);
    if (merger.isEmpty())
        return 0;
    int total = 0;
    const auto tooLarge = [&] {
        m_refusal = Refusal::MergedTooLarge;
        if (error)
            *error = QStringLiteral("%1: the merged texts would come to more than %2 MB")
                         .arg(m_path)
                         .arg(MaxMergedText >> 20);
        return -1;
    };
    // What the merge would come to, from the texts' own matches, before any
    // value is put in: one far past the bound is refused at once.
    qint64 merging = 0;
    for (const QString& part : textParts()) {
        if (!m_package.contains(part))
            continue;
        const QString text = xml::decode(m_package.read(part));
        const QString paragraphs = partText(text, textDialect(m_format));
        merging += text.size() + merger.mergedLength(paragraphs) - paragraphs.size();
        if (merging > MaxMergedText)
            return tooLarge();
    }
    // Every part is merged and paid for (its values as written into the XML)
    // before any is written back: a merge past the bound leaves the document
    // as it was.
    MergeBudget budget{MaxMergedText};
    QList<QPair<QString, QString>> mergedParts;
    for (const QString& part : textParts()) {
        if (!m_package.contains(part))
            continue;
        QString merged;
        const int count =
            mergeTextPart(xml::decode(m_package.read(part)), textDialect(m_format), merger, &merged, &budget);
        if (count == -2)
            return tooLarge();
        if (count < 0) {
            if (error)
                *error = QStringLiteral("%1: the part %2 is damaged").arg(m_path, part);
            return -1;
        }
        if (count > 0)
            mergedParts.append({part, merged});
        total += count;
    }
    for (const auto& [part, merged] : std::as_const(mergedParts))
        m_package.write(part, xml::encode(merged));
    return total;
}

int OfficeDocument::replacePicture(const QString& key, const QString& pictureFile, QString* error,
                                   int sheet) {
    rels::Picture picture;
    if (!rels::readPicture(pictureFile, &picture, error))
        return -1;
    const Dialect dialect = m_format == Format::Docx   ? Dialect::Word
                            : m_format == Format::Pptx ? Dialect::Slides
                            : m_format == Format::Xlsx ? Dialect::Sheet
                                                       : Dialect::Odf;
    const bool odf = m_format == Format::Odt;
    const QString media =
        odf ? m_package.freeName(QStringLiteral("Pictures/"), QStringLiteral("picture"),
                                 picture.extension)
            : m_package.freeName(mediaFolder(mainPartOf(m_package, m_format)),
                                 QStringLiteral("picture"), picture.extension);
    int total = 0;
    for (const QString& part : drawingParts(sheet)) {
        if (!m_package.contains(part))
            continue;
        const QString reference = odf ? media : rels::freeId(m_package, part);
        QString filled;
        const int count = fillPicturesInPart(xml::decode(m_package.read(part)), dialect,
                                             {key, reference}, &filled);
        if (count < 0) {
            *error = QStringLiteral("%1: the part %2 is damaged").arg(m_path, part);
            return -1;
        }
        if (count == 0)
            continue;
        if (!odf)
            rels::add(m_package, part, QStringLiteral("image"), media);
        m_package.write(part, xml::encode(filled));
        total += count;
    }
    if (total > 0) {
        m_package.write(media, picture.data);
        if (odf)
            addManifestEntry(m_package, media, picture.mediaType);
        else
            rels::ensureDefault(m_package, picture.extension, picture.mediaType);
    }
    return total;
}

bool OfficeDocument::save(QString* error) const {
    return m_package.save(m_path, error);
}

bool OfficeDocument::saveAs(const QString& path, QString* error) const {
    return m_package.save(path, error);
}

} // namespace office
