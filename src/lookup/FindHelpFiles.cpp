#include "lookup/FindHelpFiles.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/TextFunctions.h"
#include "fields/FieldCatalogue.h"
#include "framework/DataWindowBehaviour.h"
#include "framework/DbfServer.h"
#include "grid/VeltoBBrowser.h"
#include "gui/TextLimit.h"
#include "model/TableDefs.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlTable.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOFINDHELPFILES, VELTOWINDOW)

namespace {

// The grid column with the code, the name and the English name, by storage mode.
const char* const kSqlEngName = "BaEngName";
const char* const kDbfCodeField = "F_CODE";
const char* const kDbfNameField = "F1_NAME";
const char* const kDbfEngName = "FENG_NAME";

QPushButton* makeSideButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    return b;
}

} // namespace

VELTOFINDHELPFILES::VELTOFINDHELPFILES(QWidget* owner) : VELTOWINDOW(owner)
{
    setWindowTitle(QStringLiteral("DataWindow Caption"));
    buildControls();
}

VELTOFINDHELPFILES::~VELTOFINDHELPFILES()
{
    // The grid reads the table object: it goes first.
    delete LIST;
    delete m_dbfTable;
}

void VELTOFINDHELPFILES::buildControls()
{
    auto* search = new QHBoxLayout;
    SF_NAME = new QLineEdit(m_body);
    SF_NAME->setObjectName(QStringLiteral("SF_NAME"));
    limitTextLength(SF_NAME, VELTO_FS_BA_NAME().length());
    SF_CODE = new RIGHTSLE(m_body);
    SF_CODE->setObjectName(QStringLiteral("SF_CODE"));
    SF_CODE->setFieldSpec(std::make_shared<VELTO_FS_BA_CODE>());
    auto* searchButton = new QPushButton(QStringLiteral("Αναζήτηση"), m_body);
    searchButton->setObjectName(QStringLiteral("SEARCHBUTTON"));
    search->addWidget(SF_NAME, 1);
    search->addWidget(SF_CODE, 1);
    search->addWidget(searchButton);
    m_bodyLayout->insertLayout(0, search);
    connect(searchButton, &QPushButton::clicked, this, [this] { SEARCHBUTTON(); });
    // The search button is the window's default button: Enter in an edit searches.
    connect(SF_NAME, &QLineEdit::returnPressed, this, [this] { SEARCHBUTTON(); });
    connect(SF_CODE, &QLineEdit::returnPressed, this, [this] { SEARCHBUTTON(); });

    auto* middle = new QHBoxLayout;
    LIST = new VELTOBBROWSER(this, QStringLiteral("LIST"));
    LIST->setParent(m_body);
    LIST->LREGISTRYMODE = true;
    LIST->setOwnerOperation(QStringLiteral("PREPAREDATABROWSER"), [this] { PREPAREDATABROWSER(); });
    LIST->setOwnerOperation(QStringLiteral("SEARCHBUTTON"), [this] { SEARCHBUTTON(); });
    connect(LIST, &VELTOBBROWSER::cellDoubleClicked, this, [this](int) { EDITBUTTON(); });
    middle->addWidget(LIST, 1);
    auto* side = new QVBoxLayout;
    auto* rename = makeSideButton(m_body, "RENAMEBUTTON", QStringLiteral("Μαζική μετονομασία\nδέντρου"));
    connect(rename, &QPushButton::clicked, this, [this] { RENAMEBUTTON(); });
    side->addWidget(rename);
    side->addWidget(makeSideButton(m_body, "IMPORTBUTTON", QStringLiteral("Εισαγωγή Default\nΠεριοχών")));
    side->addWidget(makeSideButton(m_body, "UPDATEEXTAREASBUTTON", QStringLiteral("Ενημέρωση\nΠεριοχών Portals")));
    side->addStretch();
    auto* exitUpdate =
        makeSideButton(m_body, "EXITWITHUPDATEBUTTON", QStringLiteral("Εξοδος με ενημέρωση\nπαραμέτρων"));
    connect(exitUpdate, &QPushButton::clicked, this, [this] { EXITWITHUPDATEBUTTON(); });
    side->addWidget(exitUpdate);
    middle->addLayout(side);
    m_bodyLayout->insertLayout(1, middle, 1);

    const auto greek = [](const char* text) { return QStringList{QString::fromUtf8(text)}; };
    for (QPushButton* b : {addButton(QStringLiteral("NEWBUTTON"), greek("Νέο"), [this] { NEWBUTTON(); }),
                           addButton(QStringLiteral("EDITBUTTON"), greek("Μεταβολή"), [this] { EDITBUTTON(); }),
                           addButton(QStringLiteral("DELETEBUTTON"), greek("Διαγραφή"), [this] { DELETEBUTTON(); }),
                           addButton(QStringLiteral("PRINTBUTTON"), greek("Εκτύπωση"), [this] { PRINTBUTTON(); }),
                           addButton(QStringLiteral("CANCELBUTTON"), greek("Εξοδος"), [this] { CANCELBUTTON(); })})
        b->setFocusPolicy(Qt::NoFocus);
    setTabOrder(SF_NAME, SF_CODE);
    setTabOrder(SF_CODE, searchButton);
    setTabOrder(searchButton, LIST);
}

QPushButton* VELTOFINDHELPFILES::button(const QString& name) const
{
    return m_body->findChild<QPushButton*>(name);
}

void VELTOFINDHELPFILES::INIT(std::unique_ptr<VELTOSQLTABLE> table, const TableDef* definition)
{
    m_sqlTable = std::move(table);
    m_def = definition ? definition : m_sqlTable ? findModelTable(m_sqlTable->className()) : nullptr;
    const TableDef* def = m_def;
    if (def) {
        LHASENGNAME = def->position(QString::fromLatin1(kSqlEngName)) > 0;
        QStringList columns{codeColumn(), nameColumn()};
        if (LHASENGNAME)
            columns << QString::fromLatin1(kSqlEngName);
        // Table and columns are the model's own names.
        m_select = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                   QString::fromLatin1(def->sqlName);
    }
    POSTINIT();
}

void VELTOFINDHELPFILES::INIT(VELTODBSERVER* table)
{
    m_dbfTable = table;
    if (table) {
        table->setParent(this);
        LHASENGNAME = table->fieldPos(QString::fromLatin1(kDbfEngName)) > 0;
        table->setOrder(2);
    }
    POSTINIT();
}

void VELTOFINDHELPFILES::POSTINIT()
{
    if (SDIALOG.isEmpty())
        SDIALOG = QStringLiteral("VELTOMAINHELPFILES");
    NWHICHINDEX = 1;
    LSAVEPOSITIONANDDIMENSION = true;
    VELTOTRANSLATE();
    PREPAREDETAILINFOARRAY();
    PREPAREDATABROWSER();
    ENABLEDISABLECONTROLS();
    CHANGEINDEX();
    button(QStringLiteral("RENAMEBUTTON"))->setVisible(LENABLERENAME);
    SEARCH(true);
}

QString VELTOFINDHELPFILES::tableClass() const
{
    if (m_sqlTable)
        return m_sqlTable->className();
    return m_dbfTable ? m_dbfTable->NAME() : QString();
}

QString VELTOFINDHELPFILES::codeColumn() const
{
    if (!sqlMode())
        return QString::fromLatin1(kDbfCodeField);
    return m_def ? m_def->keyColumn() : QStringLiteral("BaID");
}

QString VELTOFINDHELPFILES::nameColumn() const
{
    return sqlMode() ? QStringLiteral("BaName") : QString::fromLatin1(kDbfNameField);
}

void VELTOFINDHELPFILES::VELTOTRANSLATE()
{
    const bool english = GLFORCEENGLISH || GNLANGUAGE == LANGUAGE_ENGLISH;
    const bool turkish = !english && GNLANGUAGE == LANGUAGE_TURKISH;
    if (!english && !turkish)
        return;
    const QList<std::pair<const char*, QStringList>> captions{
        {"NEWBUTTON", {QStringLiteral("New"), QStringLiteral("Yeni")}},
        {"EDITBUTTON", {QStringLiteral("Edit"), QStringLiteral("Değişme")}},
        {"DELETEBUTTON", {QStringLiteral("Delete"), QStringLiteral("İptal")}},
        {"PRINTBUTTON", {QStringLiteral("Print"), QStringLiteral("Basım")}},
        {"CANCELBUTTON", {QStringLiteral("Cancel"), QStringLiteral("Çıkış")}},
        {"RENAMEBUTTON", {QStringLiteral("Rename")}},
        {"IMPORTBUTTON", {QStringLiteral("Import Default Areas")}},
        {"EXITWITHUPDATEBUTTON", {QStringLiteral("Exit With Update")}},
        {"UPDATEEXTAREASBUTTON", {QStringLiteral("Update Portal Areas")}},
    };
    for (const auto& [name, texts] : captions) {
        const int index = english ? 0 : 1;
        if (QPushButton* b = button(QString::fromLatin1(name)); b && index < texts.size())
            b->setText(texts.at(index));
    }
}

void VELTOFINDHELPFILES::PREPAREDATABROWSER()
{
    GridProfile profile{
        GridColumnProfile(GLT({QStringLiteral("Κωδικός"), QStringLiteral("Code"), QStringLiteral("Kod")}),
                          codeColumn(), 6),
        GridColumnProfile(GLT({QStringLiteral("Ονομασία"), QStringLiteral("Description"), QStringLiteral("Tarif")}),
                          nameColumn(), 25, std::make_shared<VELTO_FS_MEMO>()),
    };
    if (!LHIDEDISABLEDENG)
        profile << GridColumnProfile(GLT({QStringLiteral("Ξενόγλωση Ονομ."), QStringLiteral("Foreign Descr."),
                                          QStringLiteral("Farklı tarif")}),
                                     [this](const GridRecord& row, const QVariant&) { return SHOWENGNAME(row); },
                                     15, std::make_shared<VELTO_FS_MEMO>());
    if (sqlMode()) {
        if (!m_source)
            m_source = std::make_shared<SqlStatementSource>(m_select);
        LIST->SETDATAPROFILE(m_source, profile);
    } else if (m_dbfTable) {
        LIST->SETDATAPROFILE(m_dbfTable->table(), profile);
    }
    // The columns fill the grid; names wrap inside rows of up to five lines.
    LIST->horizontalHeader()->setStretchLastSection(true);
    LIST->setWordWrap(true);
    LIST->SETROWHEIGHTMAX(5);
    LIST->setCaptionsWhole(true);
}

QString VELTOFINDHELPFILES::SHOWENGNAME(const GridRecord& row) const
{
    const QVariant value = row.value(QString::fromLatin1(sqlMode() ? kSqlEngName : kDbfEngName));
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

void VELTOFINDHELPFILES::CHANGEINDEX()
{
    SF_CODE->setControlValue(0);
    SF_NAME->clear();
    NWHICHINDEX = NWHICHINDEX == 1 ? 2 : 1;
    QPushButton* searchButton = m_body->findChild<QPushButton*>(QStringLiteral("SEARCHBUTTON"));
    if (NWHICHINDEX == 1) {
        searchButton->setText(GLT({QStringLiteral("Αναζήτηση από Κωδικό"), QStringLiteral("Search by code"),
                                   QStringLiteral("Şifreden arama")}));
        SF_NAME->hide();
        SF_CODE->show();
    } else {
        searchButton->setText(GLT({QStringLiteral("Αναζήτηση από Ονομασία"),
                                   QStringLiteral("Search by description"), QStringLiteral("Tariften arama")}));
        SF_CODE->hide();
        SF_NAME->show();
    }
    focusSearchEdit();
}

void VELTOFINDHELPFILES::keyPressEvent(QKeyEvent* event)
{
    // Down in the name field, which has no use for it, goes on to the list.
    if (QApplication::focusWidget() == SF_NAME && downIntoList(event, LIST))
        return;
    VELTOWINDOW::keyPressEvent(event);
}

void VELTOFINDHELPFILES::focusSearchEdit()
{
    QLineEdit* edit = NWHICHINDEX == 1 ? static_cast<QLineEdit*>(SF_CODE) : SF_NAME;
    edit->setFocus();
    edit->selectAll();
}

bool VELTOFINDHELPFILES::SEARCH(bool initial)
{
    const bool found = sqlMode() ? SEARCH_SQL() : SEARCH_DBF();
    const bool any = ENABLEDISABLECONTROLS();
    focusSearchEdit();
    if (!initial && (!any || !found)) {
        MSGBOX(GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Dikkat")}),
               GLT({QStringLiteral("Δεν Βρέθηκαν Εγγραφές Για Τα Κριτήρια Που Δώσατε"),
                    QStringLiteral("No Records Found Matching The Search Elements"),
                    QStringLiteral("0004 - No Records Found Matching The Search Elements")}),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    }
    return found;
}

bool VELTOFINDHELPFILES::SEARCH_SQL()
{
    SqlCondition where;
    QString order;
    if (NWHICHINDEX == 1) {
        order = codeColumn();
        const qint64 code = SF_CODE->VALUE().toLongLong();
        if (code > 0)
            where = SqlCondition::equals(codeColumn(), code);
    } else {
        order = nameColumn();
        // Names match without regard to case and accents, on their greek_upper() forms.
        const QString typed = FULLGREEKUPPER(SF_NAME->text().trimmed());
        const QString key = appGreekUpper(nameColumn());
        if (!typed.isEmpty() && LNAMESEARCHCONTAINS)
            where = SqlCondition::fixed(key + QStringLiteral(" LIKE ? ESCAPE '") +
                                            QChar::fromLatin1(SQL_LIKE_ESCAPE_CHAR) + QLatin1Char('\''),
                                        {QLatin1Char('%') + sqlLikeEscaped(typed) + QLatin1Char('%')});
        else if (!typed.isEmpty())
            where = appSqlDialect().startsWithIndexed(key, typed);
    }
    // The program's own condition may name any column of the table, not only
    // the listed ones: it narrows the table's own SELECT.
    const QString select =
        CFILTER.isEmpty() ? m_select : m_select + QStringLiteral(" WHERE (") + CFILTER + QLatin1Char(')');
    m_source = std::make_shared<SqlStatementSource>(select, where);
    m_source->setOrderBy(order, appNameOrderKeys({nameColumn()}));
    const GridProfile profile = LIST->ACOLUMNS;
    LIST->SETDATAPROFILE(m_source, profile);
    if (LIST->knownRows(true) > 0)
        LIST->setCurrentRecord(0);
    return true;
}

bool VELTOFINDHELPFILES::SEARCH_DBF()
{
    if (!m_dbfTable)
        return false;
    if (DBFFILTER)
        m_dbfTable->setFilter(DBFFILTER);
    else
        m_dbfTable->clearFilter();
    m_dbfTable->setOrder(NWHICHINDEX);
    m_dbfTable->goTop();
    bool found = true;
    if (NWHICHINDEX == 1) {
        const qint64 code = SF_CODE->VALUE().toLongLong();
        if (code != 0) {
            m_dbfTable->seek(code, true);
            found = m_dbfTable->found();
        }
    } else {
        m_dbfTable->seek(SF_NAME->text().trimmed(), true);
        found = m_dbfTable->found();
    }
    if (!found)
        m_dbfTable->goBottom();
    LIST->REFRESH();
    LIST->knownRows(true);
    if (!m_dbfTable->eof())
        GOKEY(m_dbfTable->fieldGet(QString::fromLatin1(kDbfCodeField)));
    return found;
}

bool VELTOFINDHELPFILES::ENABLEDISABLECONTROLS()
{
    const bool any = sqlMode() ? LIST->knownRows() > 0 || LIST->knownRows(true) > 0
                               : m_dbfTable && m_dbfTable->RECORDCOUNT(true) > 0;
    button(QStringLiteral("EDITBUTTON"))->setEnabled(any);
    button(QStringLiteral("DELETEBUTTON"))->setEnabled(any);
    return any;
}

int VELTOFINDHELPFILES::listedRows() const
{
    return LIST->knownRows(true);
}

QVariant VELTOFINDHELPFILES::currentCode() const
{
    const int row = LIST->currentRecord();
    if (row < 0)
        return {};
    const QVariant code = LIST->fieldValue(row, codeColumn());
    return code.isNull() ? QVariant() : QVariant(code.toLongLong());
}

QString VELTOFINDHELPFILES::currentName() const
{
    const int row = LIST->currentRecord();
    return row < 0 ? QString() : LIST->fieldValue(row, nameColumn()).toString().trimmed();
}

bool VELTOFINDHELPFILES::GOKEY(const QVariant& code)
{
    GridSource* source = LIST->server();
    if (code.isNull() || !code.isValid() || !source)
        return false;
    const int column = source->fieldIndex(codeColumn());
    const QList<QVariantList> rows = source->rows(0, listedRows());
    for (int r = 0; r < rows.size(); ++r)
        if (rows.at(r).value(column).toLongLong() == code.toLongLong())
            return LIST->setCurrentRecord(r);
    return false;
}

void VELTOFINDHELPFILES::DATAMANAGER(int action)
{
    const QVariant code = action == 1 ? QVariant(qint64(0)) : currentCode();
    if (!code.isValid())
        return;
    const QVariantList parameters{tableClass(),     action,      code.toLongLong(), windowTitle(),
                                  LHASENGNAME,      nameColumn(), LHIDEDISABLEDENG};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<QObject> made(ClassRegistry::create(SDIALOG, this));
    auto* dialog = qobject_cast<QDialog*>(made.get());
    bool ready = false;
    if (dialog)
        QMetaObject::invokeMethod(dialog, "INIT", Q_RETURN_ARG(bool, ready), Q_ARG(QVariantList, parameters));
    QApplication::restoreOverrideCursor();
    if (!dialog) {
        SERVICENOTAVAILIABLE();
        return;
    }
    if (!ready)
        return;
    runModal(*dialog);
    const bool ok = dialog->property("LOKPRESSED").toBool();
    const qint64 savedId = dialog->property("NDIALOGID").toLongLong();
    const qint64 savedRecord = dialog->property("NDIALOGREC").toLongLong();
    made.reset();
    if (!ok || (action != 1 && action != 2))
        return;
    if (sqlMode()) {
        SEARCHBUTTON();
        GOKEY(savedId);
    } else if (action == 1) {
        SEARCHBUTTON();
        if (m_dbfTable && m_dbfTable->goTo(savedRecord))
            GOKEY(m_dbfTable->fieldGet(QString::fromLatin1(kDbfCodeField)));
    } else {
        const QVariant kept = currentCode();
        LIST->REFRESH();
        GOKEY(kept);
    }
}

void VELTOFINDHELPFILES::RENAMEBUTTON()
{
    std::unique_ptr<QObject> made(ClassRegistry::create(QStringLiteral("VELTORENAMEHELPFILES"), this));
    auto* dialog = qobject_cast<QDialog*>(made.get());
    if (!dialog) {
        SERVICENOTAVAILIABLE();
        return;
    }
    bool ready = false;
    QMetaObject::invokeMethod(dialog, "INIT", Q_RETURN_ARG(bool, ready),
                              Q_ARG(QVariantList, QVariantList({tableClass(), nameColumn(), LHASENGNAME})));
    if (!ready)
        return;
    runModal(*dialog);
    if (dialog->property("LMUSTREFRESH").toBool())
        SEARCH(false);
}

void VELTOFINDHELPFILES::EXITWITHUPDATEBUTTON()
{
    LEXITWITHUPDATE = true;
    CANCELBUTTON();
}

void VELTOFINDHELPFILES::moveInList(VELTOBBROWSER::RecordMove move)
{
    if (LIST)
        LIST->moveCurrentRecord(move);
}
