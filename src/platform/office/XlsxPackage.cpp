#include "platform/office/XlsxPackage.h"

#include "platform/office/OfficeDocument.h"

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>

#include "platform/zip/ZipLibrary.h"

namespace xlsx {

namespace {

struct Archive {
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip)
            zipapi::fn().zip_discard(zip);
    }
};

bool openArchive(const QString& path, int flags, Archive* archive, QString* error) {
    if (!zipapi::load()) {
        *error = zipapi::loadError();
        return false;
    }
    int code = 0;
    archive->zip = zipapi::fn().zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (archive->zip)
        return true;
    zip_error_t failure;
    zipapi::fn().zip_error_init_with_code(&failure, code);
    *error = QStringLiteral("cannot open the workbook %1: %2")
                 .arg(path, QString::fromUtf8(zipapi::fn().zip_error_strerror(&failure)));
    zipapi::fn().zip_error_fini(&failure);
    return false;
}

// The entry's bytes; none when the entry is missing.
std::optional<QByteArray> entry(zip_t* zip, const QString& name) {
    zip_stat_t stat;
    if (zipapi::fn().zip_stat(zip, name.toUtf8().constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    zip_file_t* file = zipapi::fn().zip_fopen(zip, name.toUtf8().constData(), 0);
    if (!file)
        return std::nullopt;
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zipapi::fn().zip_fread(file, data.data(), stat.size);
    zipapi::fn().zip_fclose(file);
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

bool replaceTexts(const QString& path, const QList<QPair<QString, QString>>& replacements,
                  QString* error) {
    office::OfficeDocument document;
    if (!document.open(path, error))
        return false;
    QList<office::Replacement> list;
    for (const auto& [what, replacement] : replacements)
        list << office::Replacement{what, replacement};
    const int count = document.replaceTexts(list, Qt::CaseInsensitive, error);
    if (count < 0)
        return false;
    return count == 0 || document.save(error);
}

int replacePictures(const QString& path, int sheet, const QString& key, const QString& pictureFile,
                    bool apply, QString* error) {
    office::OfficeDocument document;
    if (!document.open(path, error))
        return -1;
    if (sheet < 0)
        return 0;
    const int matched = document.replacePicture(key, pictureFile, error, sheet);
    if (matched <= 0 || !apply)
        return matched;
    return document.save(error) ? matched : -1;
}

} // namespace xlsx
