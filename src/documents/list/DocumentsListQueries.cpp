/*
 * Turns the choices made in the list window into one SQL text with its bound values, plus two
 * caption lines for the print. buildDocumentsListStatement decides which kinds to read, finds the
 * description of each in a static list, and has oneSelect write a SELECT from it; the texts are
 * then joined with UNION. The values of those SELECTs go into one shared list, and only the order
 * of appending ties a value to its question mark. A condition and its value therefore have to be
 * added together, in the order in which the text is read.
 */
#include "documents/list/DocumentsListQueries.h"

#include "core/RuntimeDefaults.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlWhere.h"

namespace {

// Trimming on the left after each joining step removes the blank that an empty part leaves in
// front: no company, 'L' and 'F' give ' L', then 'L', then 'L F'. The inner COALESCE calls keep
// one null part from making the whole text null; the outer one covers a document without a
// matching contact. The expression names the alias Doc, so it fits only a SELECT that uses that
// alias.
QString contactName() {
    return QStringLiteral("COALESCE((SELECT LTRIM(LTRIM(LTRIM(COALESCE(PCompany, '')) || ' ' || "
                          "COALESCE(PLastName, '')) || ' ' || COALESCE(PFirstName, '')) "
                          "FROM Phones WHERE PId = Doc.DCompanyId), '')");
}

// The literals are UTF-8 bytes, so the Greek one has to go through fromUtf8; read as Latin-1 it
// would come out garbled.
QString listTitle(bool english, const char* greek, const char* englishText) {
    return english ? QString::fromUtf8(englishText) : QString::fromUtf8(greek);
}

// The caption of one picked list. The fields run English, then Greek, while listTitle takes Greek
// first, so an entry written in listTitle's order would swap the languages.
struct TitleLine {
    DocumentsPickedList list;
    const char* english;
    const char* greek;
};

} // namespace

// Built on the first call and kept until the program ends. documentsListSource hands out pointers
// into this list, and adding or removing entries later could leave them dangling. Where a linkName
// holds a subquery it repeats the alias of its own entry (EDoc.PErgaId, CDoc.DocCase), so an alias
// cannot be changed alone.
QList<DocumentsListSource>& documentsListSources() {
    static QList<DocumentsListSource> sources = [] {
        DocumentsListSource contacts;
        contacts.kind = kContactDocuments;
        contacts.table = QStringLiteral("Docs");
        contacts.alias = QStringLiteral("Doc");
        contacts.idColumn = QStringLiteral("DId");
        contacts.dateColumn = QStringLiteral("DDate");
        contacts.linkColumn = QStringLiteral("DCompanyId");
        contacts.userColumn = QStringLiteral("DSalesManId");
        contacts.categoryColumn = QStringLiteral("DCategoryId");
        contacts.commentColumn = QStringLiteral("DComment");
        contacts.fileColumn = QStringLiteral("DDocFile");
        contacts.categoryTable = QStringLiteral("DCateg");
        contacts.linkName = contactName();
        // Ties a picked list to the column its keys are compared with. PICKED_USERS stands in all
        // four kinds, so a picked user narrows every SELECT; the other lists stand in one kind
        // only, so a picked contact leaves the project documents as they are.
        contacts.pickedColumns = {{PICKED_USERS, QStringLiteral("DSalesManId")},
                                  {PICKED_CATEGORIES, QStringLiteral("DCategoryId")},
                                  {PICKED_CUSTOMERS, QStringLiteral("DCompanyId")}};
        contacts.ownerClass = QStringLiteral("TABCONTROLPELATESDOCS");
        contacts.masterWindow = QStringLiteral("DWPELATES");
        contacts.masterTable = QStringLiteral("PHONES");

        DocumentsListSource projects;
        projects.kind = kProjectDocuments;
        projects.table = QStringLiteral("PrErDocs");
        projects.alias = QStringLiteral("EDoc");
        projects.idColumn = QStringLiteral("PId");
        projects.dateColumn = QStringLiteral("DDate");
        projects.linkColumn = QStringLiteral("PErgaId");
        projects.userColumn = QStringLiteral("PSalId");
        // DCateg is a column here and in the property documents, while for the contacts the same
        // word is the name of the category table.
        projects.categoryColumn = QStringLiteral("DCateg");
        projects.commentColumn = QStringLiteral("DComm");
        projects.fileColumn = QStringLiteral("DDocFile");
        projects.categoryTable = QStringLiteral("PrCatDoc");
        projects.linkName = QStringLiteral("COALESCE((SELECT EName FROM Erga WHERE EId = EDoc.PErgaId), '')");
        projects.pickedColumns = {{PICKED_USERS, QStringLiteral("PSalId")},
                                  {PICKED_ERGACATEGORIES, QStringLiteral("DCateg")},
                                  {PICKED_ERGA, QStringLiteral("PErgaId")}};
        projects.ownerClass = QStringLiteral("TABCONTROLERGAEGGRAFA");
        projects.masterWindow = QStringLiteral("DWMAINERGA");
        projects.masterTable = QStringLiteral("ERGA");

        DocumentsListSource properties;
        properties.kind = kPropertyDocuments;
        properties.table = QStringLiteral("DmPDocs");
        properties.alias = QStringLiteral("PDoc");
        properties.idColumn = QStringLiteral("DID");
        properties.dateColumn = QStringLiteral("DDate");
        properties.linkColumn = QStringLiteral("PID");
        properties.userColumn = QStringLiteral("DSalesman");
        properties.categoryColumn = QStringLiteral("DCateg");
        properties.commentColumn = QStringLiteral("DComm");
        properties.fileColumn = QStringLiteral("DDocFile");
        properties.categoryTable = QStringLiteral("MsDocCat");
        // A blank in place of a subquery: the grid asks for the property's name row by row through
        // SHOWPROSFORANAME. The column still has to be present, because the parts of a UNION need
        // the same number of columns.
        properties.linkName = QStringLiteral("' '");
        properties.pickedColumns = {{PICKED_USERS, QStringLiteral("DSalesman")},
                                    {PICKED_PROSFORACATEGORIES, QStringLiteral("DCateg")}};
        // Makes oneSelect add a condition on the file column; the other three kinds leave this at
        // false and list their media files too.
        properties.documentsOnly = true;
        properties.ownerClass = QStringLiteral("TABCONTROLPROSFORADOCS");
        properties.masterWindow = QStringLiteral("DWMAINPROSFORES");
        properties.masterTable = QStringLiteral("PROSFORA");

        DocumentsListSource cases;
        cases.kind = kCaseDocuments;
        cases.table = QStringLiteral("CaDocs");
        cases.alias = QStringLiteral("CDoc");
        cases.idColumn = QStringLiteral("DocID");
        cases.dateColumn = QStringLiteral("DocDate");
        cases.linkColumn = QStringLiteral("DocCase");
        cases.userColumn = QStringLiteral("DocLawyer");
        cases.categoryColumn = QStringLiteral("DocCateg");
        cases.commentColumn = QStringLiteral("DocComm");
        cases.fileColumn = QStringLiteral("DocFile");
        cases.categoryTable = QStringLiteral("CaDCat");
        cases.linkName = QStringLiteral("COALESCE((SELECT CaPerig FROM Cases WHERE CaCode = CDoc.DocCase), '')");
        cases.pickedColumns = {{PICKED_USERS, QStringLiteral("DocLawyer")},
                               {PICKED_CASESCATEGORIES, QStringLiteral("DocCateg")},
                               {PICKED_CASES, QStringLiteral("DocCase")}};
        cases.ownerClass = QStringLiteral("TABCONTROLCASESDOCUMENTS");
        cases.masterWindow = QStringLiteral("DWMAINCASES");
        cases.masterTable = QStringLiteral("CASES");
        return QList<DocumentsListSource>{contacts, projects, properties, cases};
    }();
    return sources;
}

// Gives null for an unknown code. That includes 0, which is what the DType of a missing row
// converts to, so callers have to test the result.
const DocumentsListSource* documentsListSource(int kind) {
    for (const DocumentsListSource& source : documentsListSources())
        if (source.kind == kind)
            return &source;
    return nullptr;
}

// The position in this list is the number of the type box: box 3 reads {PDF}. Entry 0 is empty
// because a folder is recognised by a missing dot and not by an extension. The extensions must be
// in upper case, since they are compared with UPPER of the column.
const QList<QStringList>& documentTypeGroups() {
    static const QList<QStringList> groups = {
        {},
        {QStringLiteral("DOC"), QStringLiteral("DOCX"), QStringLiteral("RTF")},
        {QStringLiteral("XLS"), QStringLiteral("XLSX")},
        {QStringLiteral("PDF")},
        {QStringLiteral("MSG")},
        {QStringLiteral("EML")},
        {QStringLiteral("AVI"), QStringLiteral("MPG"), QStringLiteral("WMV"), QStringLiteral("ASF"),
         QStringLiteral("MP3"), QStringLiteral("WAV")}};
    return groups;
}

// The ticked boxes are joined with OR inside one pair of parentheses, so the result can stand
// among conditions joined with AND. Box 3 alone on Doc.DDocFile gives ( UPPER(Doc.DDocFile) LIKE
// '%.PDF%' ). The column is pasted into the text, so it has to be a name of the program's own and
// not typed input.
QString documentTypesCondition(const QString& column, const std::array<bool, kDocumentTypeCount>& ticked) {
    QStringList terms;
    for (int box = 0; box < kDocumentTypeCount; ++box) {
        if (!ticked[box])
            continue;
        // A path without a dot anywhere counts as a folder; the length test keeps out documents
        // that have no file at all.
        if (box == 0) {
            terms << QStringLiteral("( LENGTH(%1) > 0 AND %1 NOT LIKE '%.%' )").arg(column);
            continue;
        }
        // The extension anywhere in the path, in any letter case.
        for (const QString& extension : documentTypeGroups().at(box))
            terms << QStringLiteral("UPPER(%1) LIKE '%.%2%'").arg(column, extension);
    }
    if (terms.isEmpty())
        return {};
    return QStringLiteral("( ") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(" )");
}

QList<qint64> pickedKeys(const QList<QVariantList>& entries) {
    QList<qint64> keys;
    for (const QVariantList& entry : entries) {
        bool ok = false;
        // The key is element 1 of {text, key, position}. It is read as text first, so the number
        // 42 and the padded text ' 42 ' both give 42, while '4a' or an empty key fails the
        // conversion and is dropped.
        const qint64 key = entry.value(1).toString().trimmed().toLongLong(&ok);
        if (ok)
            keys << key;
    }
    return keys;
}

namespace {

// Writes the SELECT of one kind. The params list is shared by the parts of the UNION, so values
// are only appended here and the list is not cleared.
QString oneSelect(const DocumentsListSource& s, const DocumentsListFilters& f,
                  const std::function<QString(const QString&)>& userFilter, QVariantList& params) {
    const QString a = s.alias + QLatin1Char('.');
    QStringList conditions;
    if (userFilter) {
        // The user condition arrives as finished text with no values to bind. The parentheses keep
        // an OR inside it from loosening the conditions that follow with AND.
        const QString rights = userFilter(a + s.userColumn).trimmed();
        if (!rights.isEmpty())
            conditions << QStringLiteral("( ") + rights + QStringLiteral(" )");
    }
    if (s.documentsOnly)
        conditions << VELTOMEDIAORDOCSWHERESTATEMENT(a + s.fileColumn, 2);
    if (!f.allTypes) {
        // With no box ticked the text is empty, and the kind is then read without a restriction on
        // file type.
        const QString types = documentTypesCondition(a + s.fileColumn, f.types);
        if (!types.isEmpty())
            conditions << types;
    }
    if (f.from.isValid()) {
        conditions << a + s.dateColumn + QStringLiteral(" >= ?");
        params << DATE2SQL(f.from);
    }
    if (f.upto.isValid()) {
        // Up to the end of that day, whatever time the row holds.
        conditions << a + s.dateColumn + QStringLiteral(" < ?");
        // With the 31st as the last day the bound is the 1st of the next month, so a row stamped
        // 23:59 on the 31st still belongs to the list.
        params << DATE2SQL(f.upto.addDays(1));
    }
    // A list with nothing picked adds no condition, while picked entries without a usable key shut
    // out the whole SELECT; treating the two alike would widen the search. Picked contact
    // categories 4 and 9 give Doc.DCategoryId IN ( ?,? ) with 4 and 9 bound.
    for (const auto& [list, column] : s.pickedColumns) {
        const QList<qint64> keys = pickedKeys(f.picked[list]);
        if (f.picked[list].isEmpty())
            continue;
        if (keys.isEmpty()) {
            // Picked entries without a usable key: nothing can match them.
            conditions << QStringLiteral("1 = 0");
            continue;
        }
        QStringList marks;
        for (qint64 key : keys) {
            marks << QStringLiteral("?");
            params << key;
        }
        conditions << a + column + QStringLiteral(" IN ( ") + marks.join(QLatin1Char(',')) + QStringLiteral(" )");
    }
    // Blank text adds nothing. Otherwise the part may stand anywhere in the column, and its own
    // wildcards are escaped first: a typed 50% looks for those three characters and not for 50
    // followed by anything.
    const auto contains = [&](const QString& column, const QString& part) {
        const QString text = part.trimmed();
        if (text.isEmpty())
            return;
        conditions << QStringLiteral("%1 LIKE ? ESCAPE '%2'").arg(a + column, QChar::fromLatin1(SQL_LIKE_ESCAPE_CHAR));
        params << QLatin1Char('%') + sqlLikeEscaped(text) + QLatin1Char('%');
    };
    contains(s.fileColumn, f.pathPart);
    contains(s.commentColumn, f.commentPart);

    // A UNION matches its parts by position, so the columns must keep this order for each kind,
    // and the aliases are the names that the grid, the ORDER BY and the print use. The kind is
    // written in as a constant: UNION drops equal rows, and DType keeps contact document 7 apart
    // from project document 7.
    QString select =
        QStringLiteral("SELECT %1%2 AS DId, %3 AS DType, %1%4 AS DDate, %1%5 AS DLinkId, %1%6 AS DSalesManId, "
                       "%1%7 AS DCategoryId, %1%8 AS DComment, %1%9 AS DDocFile, ")
            .arg(a, s.idColumn, QString::number(s.kind), s.dateColumn, s.linkColumn, s.userColumn, s.categoryColumn,
                 s.commentColumn, s.fileColumn);
    select += QStringLiteral("COALESCE((SELECT BaName FROM SalesMan WHERE BaId = %1%2), '') AS DSalesManName, ")
                  .arg(a, s.userColumn);
    // Relies on the category table having the columns BaId and BaName; a document without a
    // matching category gets an empty name.
    select += QStringLiteral("COALESCE((SELECT BaName FROM %1 WHERE BaId = %2%3), '') AS DCategoryName, ")
                  .arg(s.categoryTable, a, s.categoryColumn);
    // The carriage returns are the white space between the clauses. The text has to end with one,
    // with or without a WHERE, because the caller puts UNION directly behind it.
    select += s.linkName + QStringLiteral(" AS DLinkName\rFROM ") + s.table + QStringLiteral(" ") + s.alias +
              QLatin1Char('\r');
    if (!conditions.isEmpty())
        select += QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND ")) + QLatin1Char('\r');
    return select;
}

} // namespace

DocumentsListStatement buildDocumentsListStatement(const DocumentsListFilters& f,
                                                   const std::function<QString(const QString&)>& userFilter) {
    DocumentsListStatement out;
    // Which kinds: the edition's own beside the contacts', by the panel's two switches.
    int own = 0;
    switch (f.edition) {
    case DocumentsEdition::Projects: own = kProjectDocuments; break;
    case DocumentsEdition::RealEstate: own = kPropertyDocuments; break;
    case DocumentsEdition::LawOffice: own = kCaseDocuments; break;
    case DocumentsEdition::Contacts: break;
    }
    // Both switches on, or both off, list the contacts' and the edition's own documents together;
    // one switch alone narrows the list to its kind. An edition without documents of its own reads
    // the contacts' whatever the switches say.
    if (own == 0 || (f.contactsShown && !f.ownShown)) {
        out.kinds = {kContactDocuments};
    } else {
        if (!(f.ownShown && !f.contactsShown))
            out.kinds << kContactDocuments;
        out.kinds << own;
    }

    // The print titles.
    const bool en = f.english;
    if (!f.from.isValid() && !f.upto.isValid()) {
        out.conditionTitle = listTitle(en, "Για Ολες Τις Ημερομηνίες", "For All Dates");
    } else {
        if (f.from.isValid())
            out.conditionTitle += listTitle(en, "Από Ημερομηνία : ", "From Date : ") + formatAppDate(f.from);
        if (f.upto.isValid())
            out.conditionTitle += listTitle(en, " Εως Ημερομηνία : ", " UpTo Date : ") + formatAppDate(f.upto);
    }
    QString filterTitle;
    // The caption shows the text of the list's box, while the filtering goes by the keys in
    // f.picked; a list with nothing picked leaves no trace in the title.
    const auto titleLines = [&](const QList<TitleLine>& lines) {
        for (const TitleLine& line : lines)
            if (!f.picked[line.list].isEmpty())
                filterTitle += listTitle(en, line.greek, line.english) + f.pickedTexts[line.list].trimmed();
    };
    titleLines({{PICKED_USERS, " And For Documents Users : ", " Και Για Χρήστη : "},
                {PICKED_CATEGORIES, " And For Documents Category : ", " Και Για Κατ.Εγγράφου : "},
                {PICKED_CUSTOMERS, " And For Contact : ", " Και Για Επαφή : "}});
    if (!f.pathPart.trimmed().isEmpty())
        filterTitle += listTitle(en, " Και Για Εγγραφο Να Περιέχει : ", " And For Path String : ") + f.pathPart.trimmed();
    if (!f.commentPart.trimmed().isEmpty())
        filterTitle +=
            listTitle(en, " Και Για Σχόλιο Να Περιέχει : ", " And For Comment String : ") + f.commentPart.trimmed();

    QStringList selects;
    // Each SELECT carries its own copy of the filters: with two kinds and a start date, that date
    // is bound twice. Captions of lists that belong to a single kind are added only when that kind
    // is read.
    for (int kind : out.kinds) {
        const DocumentsListSource* source = documentsListSource(kind);
        if (!source)
            continue;
        selects << oneSelect(*source, f, userFilter, out.params);
        if (kind == kProjectDocuments)
            titleLines({{PICKED_ERGACATEGORIES, " And For Projects Documents Category : ", " Και Για Κατ.Εγγράφου Εργου : "},
                        {PICKED_ERGA, " And For Project : ", " Και Για Εργο : "}});
        else if (kind == kPropertyDocuments)
            titleLines({{PICKED_PROSFORACATEGORIES, " And For Property Documents Category : ",
                         " Και Για Κατ.Εγγράφου Ακινήτου : "}});
        else if (kind == kCaseDocuments)
            titleLines({{PICKED_CASESCATEGORIES, " And For Cases Documents Category : ", " Και Για Κατ.Εγγράφου Υπόθεσης : "},
                        {PICKED_CASES, " And For Case : ", " Και Για Υπόθεση : "}});
    }
    out.select = selects.join(QStringLiteral("UNION\r"));
    // Each caption starts with ' And ' or ' Και ', five characters in both languages, and the
    // first one is cut off here: ' And For Contact : X' becomes 'For Contact : X'. A new caption
    // has to start the same way. An empty title stays empty.
    out.filterTitle = filterTitle.mid(5);
    return out;
}
