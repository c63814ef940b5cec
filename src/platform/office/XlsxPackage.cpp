#include "platform/office/XlsxPackage.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <zip.h>

namespace xlsx {

namespace {

struct Archive {
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip)
            zip_discard(zip);
    }
};

bool openArchive(const QString& path, int flags, Archive* archive, QString* error) {
    int code = 0;
    archive->zip = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (archive->zip)
        return true;
    zip_error_t failure;
    zip_error_init_with_code(&failure, code);
    *error = QStringLiteral("cannot open the workbook %1: %2")
                 .arg(path, QString::fromUtf8(zip_error_strerror(&failure)));
    zip_error_fini(&failure);
    return false;
}

// The entry's bytes; none when the entry is missing.
std::optional<QByteArray> entry(zip_t* zip, const QString& name) {
    zip_stat_t stat;
    if (zip_stat(zip, name.toUtf8().constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    zip_file_t* file = zip_fopen(zip, name.toUtf8().constData(), 0);
    if (!file)
        return std::nullopt;
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    zip_fclose(file);
    if (read != zip_int64_t(stat.size))
        return std::nullopt;
    return data;
}

// Texts of <t> elements below the current element, up to its end.
QString textsUntilEnd(QXmlStreamReader& xml, const QString& element) {
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == element)
            break;
    }
    return text;
}

QStringList sharedStrings(zip_t* zip) {
    QStringList strings;
    const std::optional<QByteArray> data = entry(zip, QStringLiteral("xl/sharedStrings.xml"));
    if (!data)
        return strings;
    QXmlStreamReader xml(*data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings << textsUntilEnd(xml, QStringLiteral("si"));
    }
    return strings;
}

// Sheet names and their entry names, in workbook order.
QList<QPair<QString, QString>> sheetEntries(zip_t* zip) {
    QMap<QString, QString> targets;
    if (const std::optional<QByteArray> rels =
            entry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader xml(*rels);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
                QString target = xml.attributes().value(QLatin1String("Target")).toString();
                target = target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                             : QStringLiteral("xl/") + target;
                targets.insert(xml.attributes().value(QLatin1String("Id")).toString(), target);
            }
        }
    }
    QList<QPair<QString, QString>> sheets;
    if (const std::optional<QByteArray> book = entry(zip, QStringLiteral("xl/workbook.xml"))) {
        QXmlStreamReader xml(*book);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
                QString id;
                for (const QXmlStreamAttribute& a : xml.attributes())
                    if (a.name() == QLatin1String("id"))
                        id = a.value().toString();
                sheets << qMakePair(xml.attributes().value(QLatin1String("name")).toString(),
                                    targets.value(id));
            }
        }
    }
    return sheets;
}

} // namespace

bool readWorkbook(const QString& path, Workbook* book, QString* error) {
    Archive archive;
    if (!openArchive(path, ZIP_RDONLY, &archive, error))
        return false;
    const QStringList strings = sharedStrings(archive.zip);
    const QList<QPair<QString, QString>> sheets = sheetEntries(archive.zip);
    if (sheets.isEmpty()) {
        *error = QStringLiteral("the file %1 holds no worksheet").arg(path);
        return false;
    }
    *book = Workbook();
    for (const auto& [name, target] : sheets) {
        Sheet& sheet = book->addSheet(name);
        const std::optional<QByteArray> data = entry(archive.zip, target);
        if (!data) {
            *error = QStringLiteral("the worksheet \"%1\" of %2 cannot be read").arg(name, path);
            return false;
        }
        QXmlStreamReader xml(*data);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("c"))
                continue;
            const std::optional<CellRef> ref =
                parseCell(xml.attributes().value(QLatin1String("r")).toString());
            const QString type = xml.attributes().value(QLatin1String("t")).toString();
            QString raw;
            QString inlineText;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("v"))
                    raw = xml.readElementText();
                else if (xml.isStartElement() && xml.name() == QLatin1String("is"))
                    inlineText = textsUntilEnd(xml, QStringLiteral("is"));
                else if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
            }
            if (!ref)
                continue;
            QVariant value;
            if (type == QLatin1String("s"))
                value = strings.value(raw.toInt());
            else if (type == QLatin1String("inlineStr"))
                value = inlineText;
            else if (type == QLatin1String("str") || type == QLatin1String("e"))
                value = raw;
            else if (type == QLatin1String("b"))
                value = raw == QLatin1String("1");
            else if (!raw.isEmpty())
                value = raw.toDouble();
            if (value.isValid())
                sheet.cell(ref->row, ref->column).value = value;
        }
        if (xml.hasError()) {
            *error = QStringLiteral("the worksheet \"%1\" of %2 is damaged: %3")
                         .arg(name, path, xml.errorString());
            return false;
        }
    }
    return true;
}

namespace {

QString unescapeXml(QString text) {
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// Applies the replacements inside every <t> element of an XML part.
QByteArray replaceInTextElements(const QByteArray& part,
                                 const QList<QPair<QString, QString>>& replacements,
                                 bool* changed) {
    static const QRegularExpression element(QStringLiteral("<t(\\s[^>]*)?>([^<]*)</t>"));
    const QString xml = QString::fromUtf8(part);
    QString result;
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = element.globalMatch(xml);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString text = unescapeXml(m.captured(2));
        const QString before = text;
        for (const auto& [what, replacement] : replacements)
            text.replace(what, replacement, Qt::CaseInsensitive);
        if (text == before)
            continue;
        *changed = true;
        result += xml.mid(done, m.capturedStart() - done);
        result += QStringLiteral("<t xml:space=\"preserve\">") + text.toHtmlEscaped() +
                  QStringLiteral("</t>");
        done = m.capturedEnd();
    }
    result += xml.mid(done);
    return result.toUtf8();
}

} // namespace

bool replaceTexts(const QString& path, const QList<QPair<QString, QString>>& replacements,
                  QString* error) {
    Archive archive;
    if (!openArchive(path, 0, &archive, error))
        return false;
    QStringList parts{QStringLiteral("xl/sharedStrings.xml")};
    for (const auto& sheet : sheetEntries(archive.zip))
        parts << sheet.second;
    // The new parts must outlive the archive until it is written.
    QList<QByteArray> kept;
    for (const QString& name : parts) {
        const std::optional<QByteArray> data = entry(archive.zip, name);
        if (!data)
            continue;
        bool changed = false;
        QByteArray updated = replaceInTextElements(*data, replacements, &changed);
        if (!changed)
            continue;
        kept << updated;
        zip_source_t* source = zip_source_buffer(archive.zip, kept.last().constData(),
                                                 zip_uint64_t(kept.last().size()), 0);
        if (!source || zip_file_add(archive.zip, name.toUtf8().constData(), source,
                                    ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            *error = QStringLiteral("cannot change %1 in %2: %3")
                         .arg(name, path, QString::fromUtf8(zip_strerror(archive.zip)));
            return false;
        }
    }
    if (zip_close(archive.zip) != 0) {
        *error = QStringLiteral("cannot write the workbook %1: %2")
                     .arg(path, QString::fromUtf8(zip_strerror(archive.zip)));
        return false;
    }
    archive.zip = nullptr;
    return true;
}

} // namespace xlsx

namespace xlsx {

namespace {

// The folder of a part ("xl/worksheets/sheet1.xml" → "xl/worksheets").
QString folderOf(const QString& part) {
    return part.left(part.lastIndexOf(QLatin1Char('/')));
}

// A relationship target made absolute within the package.
QString resolve(const QString& base, const QString& target) {
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = base.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& step : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (step == QLatin1String(".."))
            parts.removeLast();
        else if (step != QLatin1String("."))
            parts << step;
    }
    return parts.join(QLatin1Char('/'));
}

QString relsOf(const QString& part) {
    return folderOf(part) + QStringLiteral("/_rels/") +
           part.mid(part.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral(".rels");
}

// Id → {type, target} of a part's relationships.
QMap<QString, QPair<QString, QString>> relationships(zip_t* zip, const QString& part) {
    QMap<QString, QPair<QString, QString>> found;
    const std::optional<QByteArray> data = entry(zip, relsOf(part));
    if (!data)
        return found;
    QXmlStreamReader xml(*data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship"))
            found.insert(
                xml.attributes().value(QLatin1String("Id")).toString(),
                qMakePair(xml.attributes().value(QLatin1String("Type")).toString(),
                          resolve(folderOf(part),
                                  xml.attributes().value(QLatin1String("Target")).toString())));
    }
    return found;
}

bool putEntry(zip_t* zip, const QString& name, const QByteArray& data, QString* error) {
    zip_source_t* source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
    if (source && zip_file_add(zip, name.toUtf8().constData(), source,
                               ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) >= 0)
        return true;
    if (source)
        zip_source_free(source);
    *error = QStringLiteral("cannot change %1: %2").arg(name, QString::fromUtf8(zip_strerror(zip)));
    return false;
}

} // namespace

int replacePictures(const QString& path, int sheet, const QString& key, const QString& pictureFile,
                    bool apply, QString* error) {
    QFile picture(pictureFile);
    if (!picture.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the picture %1: %2")
                     .arg(pictureFile, picture.errorString());
        return -1;
    }
    const QByteArray image = picture.readAll();
    const QString extension =
        pictureFile.mid(pictureFile.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    Archive archive;
    if (!openArchive(path, 0, &archive, error))
        return -1;
    const QList<QPair<QString, QString>> sheets = sheetEntries(archive.zip);
    if (sheet < 0 || sheet >= sheets.size())
        return 0;
    QString drawing;
    for (const auto& [type, target] : relationships(archive.zip, sheets[sheet].second))
        if (type.endsWith(QLatin1String("/drawing")))
            drawing = target;
    const std::optional<QByteArray> drawingXml =
        drawing.isEmpty() ? std::nullopt : entry(archive.zip, drawing);
    if (!drawingXml)
        return 0;

    // Pictures may share one image part, so a matching picture gets a part of
    // its own: a new image part, a new relationship, and its embed pointed there.
    static const QRegularExpression pic(QStringLiteral("<xdr:pic>.*?</xdr:pic>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression descr(
        QStringLiteral("<xdr:cNvPr\\b[^>]*\\bdescr=\"([^\"]*)\""));
    static const QRegularExpression embed(QStringLiteral("r:embed=\"[^\"]*\""));
    const QString tag =
        QString::number(qHash(key.trimmed().toUpper() + QLatin1Char('\n') + pictureFile), 16);
    const QString newId = QStringLiteral("rIdTolvarin") + tag;
    const QString mediaName = QStringLiteral("xl/media/tolvarin_%1.%2").arg(tag, extension);
    QString xml = QString::fromUtf8(*drawingXml);
    QString changed;
    qsizetype done = 0;
    int matched = 0;
    QRegularExpressionMatchIterator it = pic.globalMatch(xml);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QRegularExpressionMatch d = descr.match(m.captured());
        if (!d.hasMatch() ||
            unescapeXml(d.captured(1)).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        ++matched;
        QString block = m.captured();
        block.replace(embed, QStringLiteral("r:embed=\"") + newId + QLatin1Char('"'));
        changed += xml.mid(done, m.capturedStart() - done) + block;
        done = m.capturedEnd();
    }
    if (matched == 0 || !apply)
        return matched;
    changed += xml.mid(done);

    QByteArray rels = entry(archive.zip, relsOf(drawing)).value_or(QByteArray());
    if (!rels.contains(newId.toUtf8())) {
        const QString target = QStringLiteral("../media/") +
                               mediaName.mid(mediaName.lastIndexOf(QLatin1Char('/')) + 1);
        rels.replace("</Relationships>",
                     "<Relationship Id=\"" + newId.toUtf8() +
                         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                         "relationships/image\" Target=\"" +
                         target.toUtf8() + "\"/></Relationships>");
    }
    QByteArray types =
        entry(archive.zip, QStringLiteral("[Content_Types].xml")).value_or(QByteArray());
    const QByteArray defaultType = "<Default Extension=\"" + extension.toUtf8() + "\"";
    if (!types.contains(defaultType)) {
        const QByteArray mime =
            extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")
                ? QByteArray("image/jpeg")
                : QByteArray("image/") + extension.toUtf8();
        types.replace("</Types>", defaultType + " ContentType=\"" + mime + "\"/></Types>");
    }
    const QByteArray drawingBytes = changed.toUtf8();
    if (!putEntry(archive.zip, mediaName, image, error) ||
        !putEntry(archive.zip, drawing, drawingBytes, error) ||
        !putEntry(archive.zip, relsOf(drawing), rels, error) ||
        !putEntry(archive.zip, QStringLiteral("[Content_Types].xml"), types, error))
        return -1;
    if (zip_close(archive.zip) != 0) {
        *error = QStringLiteral("cannot write the workbook %1: %2")
                     .arg(path, QString::fromUtf8(zip_strerror(archive.zip)));
        return -1;
    }
    archive.zip = nullptr;
    return matched;
}

} // namespace xlsx
