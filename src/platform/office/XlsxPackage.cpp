/*
 * Reads a workbook's cell values, or replaces texts and pictures in one, each time through an
 * OfficeDocument that opens the file. For reading, the shared strings are loaded first,
 * relationships then turn the sheet list into part paths, and each worksheet is scanned cell by
 * cell. The replacing functions leave the work to the document and save only after a match.
 */
#include "platform/office/XlsxPackage.h"

#include "platform/office/OfficeDocument.h"
#include "platform/office/OfficeRelations.h"

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>


namespace xlsx {

namespace {

// Where a workbook's main part stands; the merge counts the texts it reads
// from the main part's relations.
const QString WorkbookPart = QStringLiteral("xl/workbook.xml");

// The entry's bytes; none when the entry is missing.
std::optional<QByteArray> entry(const office::Package& package, const QString& name) {
    if (!package.contains(name))
        return std::nullopt;
    return package.read(name);
}

// Texts of <t> elements below the current element, up to its end.
QString textsUntilEnd(QXmlStreamReader& xml, const QString& element) {
    // Joins the runs of a formatted text: "Ab" and "c" in two t elements give "Abc". The reader
    // enters on the element's start tag and is left on its end tag, so the caller's loop carries
    // on behind it.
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

// Cells refer to these strings by position, so each si adds one, even when empty; skipping it
// would shift those after it.
QStringList sharedStrings(const office::Package& package) {
    QStringList strings;
    const std::optional<QByteArray> data = entry(
        package, office::rels::targets(package, WorkbookPart, QStringLiteral("sharedStrings")).value(0));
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
QList<QPair<QString, QString>> sheetEntries(const office::Package& package) {
    QMap<QString, QString> targets;
    if (const std::optional<QByteArray> rels =
            entry(package, QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader xml(*rels);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
                QString target = xml.attributes().value(QLatin1String("Target")).toString();
                // A target is absolute or relative to xl/: "/xl/worksheets/sheet1.xml" and
                // "worksheets/sheet1.xml" both become "xl/worksheets/sheet1.xml".
                target = target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                             : QStringLiteral("xl/") + target;
                targets.insert(xml.attributes().value(QLatin1String("Id")).toString(), target);
            }
        }
    }
    QList<QPair<QString, QString>> sheets;
    if (const std::optional<QByteArray> book = entry(package, WorkbookPart)) {
        QXmlStreamReader xml(*book);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
                QString id;
                // The relation id is a namespaced attribute (r:id) whose prefix may vary, so its
                // local name is compared.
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

bool readWorkbook(const QString& path, Workbook* book, QString* error, office::Refusal* refusal) {
    // Opened as the merge opens it: bounded, macros refused, the workbook part there.
    office::OfficeDocument document;
    const bool opened = document.open(path, error);
    // Copied before the check, so the caller also gets the reason when opening failed. A null
    // refusal is allowed, a null error is not.
    if (refusal)
        *refusal = document.refusal();
    if (!opened)
        return false;
    if (document.format() != office::Format::Xlsx) {
        if (refusal)
            *refusal = office::Refusal::OtherKind;
        *error = QStringLiteral("%1 is not a workbook").arg(path);
        return false;
    }
    // A zip that holds no readable workbook is damaged.
    const auto damaged = [&](const QString& text) {
        if (refusal)
            *refusal = office::Refusal::Damaged;
        *error = text;
        return false;
    };
    const office::Package& package = document.package();
    // sheetEntries reads fixed paths under xl/, so a main part standing elsewhere has to be turned
    // away first.
    if (office::rels::mainPart(package) != WorkbookPart)
        return damaged(QStringLiteral("the workbook part of %1 is not %2").arg(path, WorkbookPart));
    const QStringList strings = sharedStrings(package);
    const QList<QPair<QString, QString>> sheets = sheetEntries(package);
    if (sheets.isEmpty())
        return damaged(QStringLiteral("the file %1 holds no worksheet").arg(path));
    *book = Workbook();
    // The caller's book is cleared only after the checks above. A failure from here on leaves it
    // partly filled, so its content counts only when true is returned.
    for (const auto& [name, target] : sheets) {
        Sheet& sheet = book->addSheet(name);
        const std::optional<QByteArray> data = entry(package, target);
        if (!data)
            return damaged(QStringLiteral("the worksheet \"%1\" of %2 cannot be read").arg(name, path));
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
            // Reads up to the cell's end tag. Formula elements are passed over, so a formula cell
            // yields its stored result.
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
            // Type "s" with value 3 means the fourth shared string; an index past the list gives
            // an empty text. Errors such as "#N/A" stay text. The cell's style is not read, so a
            // date stored as a number comes out as that number.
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
        // A parse error also ends the loops above, since atEnd() turns true on it; only this check
        // tells it from the proper end.
        if (xml.hasError())
            return damaged(
                QStringLiteral("the worksheet \"%1\" of %2 is damaged: %3").arg(name, path, xml.errorString()));
    }
    return true;
}

bool replaceTexts(const QString& path, const QList<QPair<QString, QString>>& replacements,
                  QString* error, office::Refusal* refusal) {
    office::OfficeDocument document;
    const bool opened = document.open(path, error);
    if (refusal)
        *refusal = document.refusal();
    if (!opened)
        return false;
    QList<office::Replacement> list;
    for (const auto& [what, replacement] : replacements)
        list << office::Replacement{what, replacement};
    const int count = document.replaceTexts(list, Qt::CaseInsensitive, error);
    if (refusal)
        *refusal = document.refusal();
    if (count < 0)
        return false;
    // With no match the file is not written, and that counts as success.
    return count == 0 || document.save(error);
}

int replacePictures(const QString& path, int sheet, const QString& key, const QString& pictureFile,
                    bool apply, QString* error, office::Refusal* refusal) {
    office::OfficeDocument document;
    const bool opened = document.open(path, error);
    if (refusal)
        *refusal = document.refusal();
    if (!opened)
        return -1;
    // Checked after opening, so a file that cannot be opened still gives -1, not 0.
    if (sheet < 0)
        return 0;
    const int matched = document.replacePicture(key, pictureFile, error, sheet);
    // Without apply the matches are only counted and nothing is saved.
    if (matched <= 0 || !apply)
        return matched;
    return document.save(error) ? matched : -1;
}

} // namespace xlsx
