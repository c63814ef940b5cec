/*
 * Defines the tables behind the document templates in two storages, SQL tables and DBF files, and
 * chooses between them by GLSQLMODE whenever a path or a choice list is read. The SQL definitions
 * and classes register themselves during static initialisation, while the DBF classes open their
 * file and build its orders in the constructor, so callers ask isOpen before reading. Headers and
 * footers share the same helpers and differ in table or class name. The choice lists start with a
 * blank entry until a load function replaces them. Questions about categories and rights go to the
 * application object by method name.
 */
#include "templates/data/TemplateTables.h"

#include <QDir>
#include <QMetaMethod>

#include "core/ApplicationControl.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "framework/CodeTables.h"
#include "sql/SqlLookupArrays.h"
#include "sql/SqlSelect.h"

namespace {

// Numbers, logicals and the header, footer and category ids hold 0 for none:
// only the key is required (a check box or a list's blank entry is a value).
const TableDef kDocTmpl{"DOCTMPL",
                        "DocTmpl",
                        "DOCTMPL",
                        "BAID = -1",
                        {{"BaID", 'N', 11, 0, true},
                         {"BaCode", 'C', 9, 0, false},
                         {"BaName", 'C', 100, 0, false},
                         {"BaHeaderID", 'N', 11, 0, false},
                         {"BaFile", 'C', 200, 0, false},
                         {"BaFooterID", 'N', 11, 0, false},
                         {"BaComm", 'M', 10, 0, false},
                         {"BaPath", 'C', 200, 0, false},
                         {"BaAuto", 'L', 1, 0, false},
                         {"BaSuggest", 'L', 1, 0, false},
                         {"BaPrefix", 'C', 8, 0, false},
                         {"BaCategID", 'N', 11, 0, false},
                         {"BaComment", 'C', 80, 0, false}}};

// The empty condition, unlike the "BAID = -1" of DocTmpl, sets no restriction, so the whole table
// is read. Here the name is required as well as the key.
const TableDef kSTplHead{"STPLHEAD",
                         "STplHead",
                         "STPLHEAD",
                         "",
                         {{"BaID", 'N', 11, 0, true}, {"BaName", 'C', 30, 0, true}, {"BaPath", 'C', 200, 0, false}}};

// Keeps the column order of STplHead, because the accessors of both classes read by position: 1
// id, 2 name, 3 path.
const TableDef kSTplFoot{"STPLFOOT",
                         "STplFoot",
                         "STPLFOOT",
                         "",
                         {{"BaID", 'N', 11, 0, true}, {"BaName", 'C', 30, 0, true}, {"BaPath", 'C', 200, 0, false}}};

// The table classes take part in the structure check like the model's.
[[maybe_unused]] const bool kTemplateFactoriesRegistered = [] {
    // The definitions stand above this initialiser, so they are already built when it runs;
    // variables of one source file are initialised in the order they are written. Their addresses
    // stay valid until the program ends.
    for (const TableDef* def : {&kDocTmpl, &kSTplHead, &kSTplFoot})
        registerTableDef(def);
    registerTableClassFactory(QStringLiteral("DOCTMPL"), [] { return std::unique_ptr<VELTOSQLTABLE>(new DOCTMPL); });
    registerTableClassFactory(QStringLiteral("STPLHEAD"), [] { return std::unique_ptr<VELTOSQLTABLE>(new STPLHEAD); });
    registerTableClassFactory(QStringLiteral("STPLFOOT"), [] { return std::unique_ptr<VELTOSQLTABLE>(new STPLFOOT); });
    return true;
}();

QString dbfPath(const QString& name) {
    // The current folder is looked up at every call, so changing it changes which files are opened
    // next.
    return QDir::current().filePath(name);
}

// The columns match DocTmpl by name but not by position: BAHEADERID is fourth there and eleventh
// here. Code that serves both storages must address these fields by name. The header and footer
// ids have 5 digits, like the F_CODE they refer to.
const DbfStructure kDocTmplFields{{QStringLiteral("BAID"), u'N', 11, 0},       {QStringLiteral("BACODE"), u'C', 9, 0},
                                  {QStringLiteral("BANAME"), u'C', 100, 0},    {QStringLiteral("BAFILE"), u'C', 200, 0},
                                  {QStringLiteral("BACOMM"), u'M', 10, 0},     {QStringLiteral("BAPATH"), u'C', 200, 0},
                                  {QStringLiteral("BAAUTO"), u'L', 1, 0},      {QStringLiteral("BAPREFIX"), u'C', 8, 0},
                                  {QStringLiteral("BACATEGID"), u'N', 11, 0},  {QStringLiteral("BACOMMENT"), u'C', 80, 0},
                                  {QStringLiteral("BAHEADERID"), u'N', 5, 0},  {QStringLiteral("BAFOOTERID"), u'N', 5, 0},
                                  {QStringLiteral("BASUGGEST"), u'L', 1, 0}};

// Five digits without decimals limit a header or footer code to 99999.
const DbfStructure kHeadFootFields{{QStringLiteral("F_CODE"), u'N', 5, 0},
                                   {QStringLiteral("F_NAME"), u'C', 30, 0},
                                   {QStringLiteral("F_PATH"), u'C', 200, 0}};

bool createDbf(const QString& folder, const QString& name, const DbfStructure& fields) {
    return DbfTable::create(QDir(folder).filePath(name), fields, DbfFormat::FoxPro);
}

// The header or footer file open with its orders: 1 by F_CODE, 2 by F_NAME.
void openHeadFoot(VELTODBSERVER& table, const QString& name) {
    // Templates refer to these codes: a deleted one is never given again.
    table.LNEWCODEPASTDELETED = true;
    table.setFieldAlias(QStringLiteral("F1_NAME"), QStringLiteral("F_NAME"));
    // A failed open leaves the object without orders; dbfHeadFootPath tests for this before it
    // seeks.
    if (!table.open(dbfPath(name)))
        return;
    // Orders are numbered as they are added, and setOrder(1) here and in dbfHeadFootPath counts on
    // F_CODE being the first.
    table.table().addOrder(QStringLiteral("F_CODE"), QStringList{QStringLiteral("F_CODE")});
    table.table().addOrder(QStringLiteral("F_NAME"), QStringList{QStringLiteral("F_NAME")});
    table.setOrder(1);
    table.goTop();
}

QString sqlPath(const QString& table, qint64 id) {
    // An id of 0 means no header or footer, so it is answered without a query.
    if (id <= 0)
        return {};
    // A table name cannot be a bound parameter, so it is put into the text and must come from a
    // constant, as both callers do; the id is bound.
    SQLSelect select(QStringLiteral("SELECT BaPath FROM %1 WHERE BaID = ?").arg(table), nullptr, {id});
    // A failed query and an id without a row both give an empty path.
    if (!select.VELTOSQLEXECUTE() || select.Eof())
        return {};
    return select.GETSQLDATA(1, QString()).toString().trimmed();
}

template <class Table> QString dbfHeadFootPath(qint64 id) {
    if (id <= 0)
        return {};
    // Constructing the table opens its file and builds its orders, so every lookup pays for a full
    // open.
    Table table;
    if (!table.isOpen())
        return {};
    // The seek compares with the key of the active order, so the order by code must be set first.
    // The key is numeric, hence the conversion to double.
    table.setOrder(1);
    const QString path = table.seek(double(id)) ? table.fieldGet(QStringLiteral("F_PATH")).toString().trimmed()
                                                : QString();
    table.close();
    return path;
}

template <class Table> QVariantList dbfChoices() {
    // The callback hands over a plain DbfTable rather than the table class, so the field is asked
    // for under its stored name F_NAME; the alias F1_NAME is not set up on it.
    return FILLDBFBACUSTOM(
        [] {
            auto table = std::make_unique<DbfTable>();
            table->open(dbfPath(Table::fileName()));
            return table;
        },
        QStringLiteral("F_CODE"), QStringLiteral("F_NAME"));
}

QVariantList blankChoices() {
    // The outer QVariant keeps the row as one element. The result is a list with one {" ", 0} row,
    // not a list of the two values.
    return {QVariant(QVariantList{QStringLiteral(" "), 0})};
}

// Calls an operation of the application object without arguments; invalid
// when there is none.
QVariant askApplication(const char* method) {
    // The method is looked up by its exact signature, so it must be known to Qt's meta-object
    // system, take no arguments and return a QVariant.
    auto* app = dynamic_cast<QObject*>(applicationControl());
    if (!app || app->metaObject()->indexOfMethod(QByteArray(method) + "()") < 0)
        return {};
    QVariant answer;
    // The direct connection runs the method before this line returns, so the answer is filled in
    // by then.
    QMetaObject::invokeMethod(app, method, Qt::DirectConnection, Q_RETURN_ARG(QVariant, answer));
    return answer;
}

} // namespace

const TableDef& docTmplTableDef() {
    return kDocTmpl;
}
const TableDef& stplHeadTableDef() {
    return kSTplHead;
}
const TableDef& stplFootTableDef() {
    return kSTplFoot;
}

DOCTMPL::DOCTMPL(const QString& tableName, odbc::Connection*) {
    initModelTable(*this, kDocTmpl, tableName, nullptr);
}

STPLHEAD::STPLHEAD(const QString& tableName, odbc::Connection*) {
    initModelTable(*this, kSTplHead, tableName, nullptr);
}

STPLFOOT::STPLFOOT(const QString& tableName, odbc::Connection*) {
    initModelTable(*this, kSTplFoot, tableName, nullptr);
}

TOLVARIN_REGISTER_ABSTRACT_CLASS(DOCTMPL, VELTOSQLTABLE)
TOLVARIN_REGISTER_ABSTRACT_CLASS(STPLHEAD, VELTOSQLTABLE)
TOLVARIN_REGISTER_ABSTRACT_CLASS(STPLFOOT, VELTOSQLTABLE)

int templateCommentLength() {
    // position counts from 1 and columns from 0, hence the minus one: BaComment is column 13, read
    // at index 12, with length 80.
    return kDocTmpl.columns.at(kDocTmpl.position(QStringLiteral("BaComment")) - 1).length;
}

DOCTMPLDBF::DOCTMPLDBF(QObject* owner) : VELTODBSERVER(owner) {
    // Set before the file is opened: codes of deleted templates are not given out again.
    LNEWCODEPASTDELETED = true;
    if (!open(dbfPath(fileName())))
        return;
    // The sequence of these calls fixes the order numbers: BAID 1, BACODE 2, BANAME 3, BAHEADERID
    // 4, BAFOOTERID 5. A further order belongs at the end, or existing numbers shift.
    table().addOrder(QStringLiteral("BAID"), QStringList{QStringLiteral("BAID")});
    table().addOrder(QStringLiteral("BACODE"), QStringList{QStringLiteral("BACODE")});
    table().addOrder(QStringLiteral("BANAME"), QStringList{QStringLiteral("BANAME")});
    // The header and footer references, for the check before one is deleted.
    table().addOrder(QStringLiteral("BAHEADERID"), QStringList{QStringLiteral("BAHEADERID")});
    table().addOrder(QStringLiteral("BAFOOTERID"), QStringList{QStringLiteral("BAFOOTERID")});
    setOrder(1);
    goTop();
}

bool DOCTMPLDBF::create(const QString& folder) {
    return createDbf(folder, fileName(), kDocTmplFields);
}

DTPLHEAD::DTPLHEAD(QObject* owner) : VELTODBSERVER(owner) {
    openHeadFoot(*this, fileName());
}

bool DTPLHEAD::create(const QString& folder) {
    return createDbf(folder, fileName(), kHeadFootFields);
}

DTPLFOOT::DTPLFOOT(QObject* owner) : VELTODBSERVER(owner) {
    openHeadFoot(*this, fileName());
}

bool DTPLFOOT::create(const QString& folder) {
    return createDbf(folder, fileName(), kHeadFootFields);
}

TOLVARIN_REGISTER_CLASS(DOCTMPLDBF, VELTODBSERVER, QObject)
TOLVARIN_REGISTER_CLASS(DTPLHEAD, VELTODBSERVER, QObject)
TOLVARIN_REGISTER_CLASS(DTPLFOOT, VELTODBSERVER, QObject)

const CodeLevelLayout& templateCodeLevels() {
    // For "01.02.003" level 1 takes "01" from position 1, level 2 ".02" from position 3 and level
    // 3 ".003" from position 6. The widths add up to the 9 characters of BaCode.
    static const CodeLevelLayout levels{{1, 2}, {3, 3}, {6, 4}};
    return levels;
}

const QVector<int>& templateCodeLengths() {
    // Running totals of the level widths: 2, 2 + 3 = 5, 5 + 4 = 9. They must change together with
    // templateCodeLevels.
    static const QVector<int> lengths{2, 5, 9};
    return lengths;
}

int templateCodeLevel(const QString& code) {
    return VELTOGETCODELEVEL(code, templateCodeLevels());
}

QString templateCodeKey(int level, const QString& part1, const QString& part2, const QString& part3) {
    // Padding is with blanks, not zeros: "1" becomes " 1" while "01" stays. A longer part is not
    // cut, so callers must keep to the widths of 2, 2 and 3 for the key to have 9 characters.
    const QString p1 = part1.trimmed().rightJustified(2, u' ');
    const QString p2 = part2.trimmed().rightJustified(2, u' ');
    const QString p3 = part3.trimmed().rightJustified(3, u' ');
    switch (level) {
    case 1:
        return p1 + QString(7, u' ');
    case 2:
        // Parts "1" and "3" give " 1. 3" and four blanks: 2 + 1 + 2 + 4 = 9 characters, the same
        // length as at the other levels.
        return p1 + kTemplateCodeSeparator + p2 + QString(4, u' ');
    case 3:
        return p1 + kTemplateCodeSeparator + p2 + kTemplateCodeSeparator + p3;
    default:
        return {};
    }
}

QString FINDHEADERPATH(qint64 id) {
    return GLSQLMODE ? sqlPath(QStringLiteral("STplHead"), id) : dbfHeadFootPath<DTPLHEAD>(id);
}

QString FINDFOOTERPATH(qint64 id) {
    return GLSQLMODE ? sqlPath(QStringLiteral("STplFoot"), id) : dbfHeadFootPath<DTPLFOOT>(id);
}

QVariantList& TEMPLATEHEADERCHOICES() {
    // Built at the first call and handed out by reference, so the loader's assignment reaches
    // whoever asks for or still holds the list.
    static QVariantList choices = blankChoices();
    return choices;
}

QVariantList& TEMPLATEFOOTERCHOICES() {
    static QVariantList choices = blankChoices();
    return choices;
}

void loadTemplateHeaderChoices() {
    QVariantList list = GLSQLMODE ? FILLSQLBA(QStringLiteral("STplHead")) : dbfChoices<DTPLHEAD>();
    // An empty result is replaced by the blank entry, so the list always has a row to choose.
    TEMPLATEHEADERCHOICES() = list.isEmpty() ? blankChoices() : list;
}

void loadTemplateFooterChoices() {
    QVariantList list = GLSQLMODE ? FILLSQLBA(QStringLiteral("STplFoot")) : dbfChoices<DTPLFOOT>();
    TEMPLATEFOOTERCHOICES() = list.isEmpty() ? blankChoices() : list;
}

QVariantList templateDocumentCategories() {
    auto* app = dynamic_cast<QObject*>(applicationControl());
    QVariantList rows;
    if (app && app->metaObject()->indexOfMethod("GETDOCDIALOGINFOCATEG(QVariant)") >= 0) {
        QVariant answer;
        // The categories of the patient's documents (owner kind 19).
        QMetaObject::invokeMethod(app, "GETDOCDIALOGINFOCATEG", Qt::DirectConnection, Q_RETURN_ARG(QVariant, answer),
                                  Q_ARG(QVariant, QVariant(19)));
        // An answer that is not a list yields no rows and ends like a missing application object,
        // with the blank entry alone.
        rows = answer.toList();
    }
    // One blank entry with id 0 leads the list.
    if (rows.isEmpty() || rows.first().toList().value(1).toLongLong() != 0)
        rows.prepend(QVariant(QVariantList{QStringLiteral(" "), 0}));
    return rows;
}

bool mayChangeTemplates() {
    const QVariant rights = askApplication("GETDOCDIALOGINFOSECURITY");
    if (!rights.isValid())
        return false;
    // The second element tells that changes are barred, hence the negation: true there gives false
    // here.
    return !rights.toList().value(1).toBool();
}
