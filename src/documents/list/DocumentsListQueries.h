// The documents list's one SELECT: a SELECT per document table that the
// edition and the panel's switches include, joined by UNION, each giving the
// same eleven columns (DId, DType, DDate, DLinkId, DSalesManId, DCategoryId,
// DComment, DDocFile, DSalesManName, DCategoryName, DLinkName), and the two
// title lines of the print-out.
//
// The document tables are data: each kind names its table, columns, category
// table, master name and the picked lists that restrict it. Typed parts,
// dates and picked keys reach the statement only as bound values; the order
// comes from the grid's own checked columns.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>

// The picked lists of the window, in the order of its members.
enum DocumentsPickedList {
    PICKED_USERS,
    PICKED_CATEGORIES,
    PICKED_CUSTOMERS,
    PICKED_ERGACATEGORIES,
    PICKED_ERGA,
    PICKED_PROSFORACATEGORIES,
    PICKED_CASESCATEGORIES,
    PICKED_CASES,
    PICKED_LIST_COUNT
};

// The kinds of documents, the values of DType.
inline constexpr int kContactDocuments = 1;
inline constexpr int kProjectDocuments = 2;
inline constexpr int kPropertyDocuments = 3;
inline constexpr int kCaseDocuments = 4;

// The edition whose documents the list shows.
enum class DocumentsEdition { Contacts, Projects, RealEstate, LawOffice };

struct DocumentsListSource {
    int kind = 0;
    QString table;
    QString alias;
    QString idColumn;
    QString dateColumn;
    QString linkColumn;
    QString userColumn;
    QString categoryColumn;
    QString commentColumn;
    QString fileColumn;
    QString categoryTable;
    QString linkName; // the master's name: an expression of the program's own
    QList<QPair<DocumentsPickedList, QString>> pickedColumns;
    bool documentsOnly = false; // media files are left out
    QString ownerClass;   // the owner kind the document dialog is given
    QString masterWindow; // the record window of the master
    QString masterTable;
};

// The four kinds of documents, in the order of their codes.
QList<DocumentsListSource>& documentsListSources();
const DocumentsListSource* documentsListSource(int kind);

// The document-type boxes in their order: folder, Word, Excel, PDF, Outlook,
// Outlook Express, media.
inline constexpr int kDocumentTypeCount = 7;
// The extension groups of the boxes (the folder's is empty).
const QList<QStringList>& documentTypeGroups();
// The condition of the ticked boxes on a file column; empty when none is ticked.
QString documentTypesCondition(const QString& column, const std::array<bool, kDocumentTypeCount>& ticked);

struct DocumentsListFilters {
    DocumentsEdition edition = DocumentsEdition::Contacts;
    bool contactsShown = true; // the panel's two switches (not in the contacts panel)
    bool ownShown = true;
    QDate from;
    QDate upto;
    QString pathPart;
    QString commentPart;
    bool allTypes = true;
    std::array<bool, kDocumentTypeCount> types{};
    // Picked entries {text, key, position} per list, and the text of each list's box.
    std::array<QList<QVariantList>, PICKED_LIST_COUNT> picked;
    std::array<QString, PICKED_LIST_COUNT> pickedTexts;
    QString orderBy = QStringLiteral("DDate DESC");
    int applicationId = 14;
    bool english = false;
};

struct DocumentsListStatement {
    QString select;       // the UNION, without ORDER BY
    QVariantList params;
    QList<int> kinds;     // the kinds it reads
    QString conditionTitle;
    QString filterTitle;
};

// userFilter: the user condition the application object gives for a user column (empty: none).
DocumentsListStatement buildDocumentsListStatement(const DocumentsListFilters& filters,
                                                   const std::function<QString(const QString&)>& userFilter = {});

// The keys of picked entries as integers; entries whose key is not a whole number are left out.
QList<qint64> pickedKeys(const QList<QVariantList>& entries);
