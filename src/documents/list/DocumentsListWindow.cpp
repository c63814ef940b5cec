/*
 * Shows the documents of several tables in one sortable grid, with filters above it and commands
 * to edit, open and print. A search reads the filter boxes and the picked lists in AFILTERS into
 * CSQLCURSOR, counts the rows, and then renews the caption, the commands and the grid. The print
 * runs that stored statement again, so it follows the last search and not boxes edited since.
 * Panel buttons and menu entries carry the name of a window method, which runOperation calls by
 * that name. OFILTERSWINDOW has to be set before anything reads or clears the filters.
 */
#include "documents/list/DocumentsListWindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ProgressWindow.h"
#include "core/AppSettings.h"
#include "core/ApplicationControl.h"
#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RuntimeDefaults.h"
#include "core/SystemFunctions.h"
#include "core/TempDbf.h"
#include "dialogs/ListSelectDialog.h"
#include "dialogs/TwoListSelectDialog.h"
#include "documents/DocumentDialog.h"
#include "framework/SqlRecordWindow.h"
#include "framework/StandardMenu.h"
#include "grid/GridSource.h"
#include "grid/VeltoBBrowser.h"
#include "gui/DialogResource.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "printing/reports/PrintDestination.h"
#include "printing/reports/ReportRunner.h"
#include "sql/SqlCondition.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"

TOLVARIN_REGISTER_CLASS(DWDOCUMENTSLISTANDPRINT, VELTOWINDOW, QWidget)
TOLVARIN_REGISTER_CLASS(DOCSCOMMONWINDOWTYPECHECKBOX, QCheckBox, QWidget)
TOLVARIN_REGISTER_CLASS(DWCONTROLSMERKADO, QWidget, QWidget)
TOLVARIN_REGISTER_CLASS(DWCONTROLSPELIKON, QWidget, QWidget)
TOLVARIN_REGISTER_CLASS(DWCONTROLSDOMERIKO, QWidget, QWidget)
TOLVARIN_REGISTER_CLASS(DWCONTROLSQUORIAN, QWidget, QWidget)

namespace {

// The language is looked up at each call, so a caption keeps the language that was set when it was
// built.
QString listText(const char* greek, const char* english) {
    return GLFORCEENGLISH ? QString::fromUtf8(english) : QString::fromUtf8(greek);
}

// The other editions' tables the pickers read, as table classes.
void registerPickerTables() {
    // The static value makes the registration run once in the life of the program, however many of
    // these windows are opened.
    static const bool done = [] {
        // The left names are the table classes that the SELECT... methods hand to pick(); a new
        // picker needs its table here as well.
        const char* const tables[][2] = {{"SALESMAN", "SalesMan"}, {"DCATEG", "DCateg"},   {"PRCATDOC", "PrCatDoc"},
                                         {"MSDOCCAT", "MsDocCat"}, {"CADCAT", "CaDCat"},   {"ERGA", "Erga"},
                                         {"CASES", "Cases"},       {"PHONES", "Phones"}};
        for (const auto& [tableClass, table] : tables)
            registerSelectionTable(QLatin1String(tableClass), QLatin1String(table));
        return true;
    }();
    Q_UNUSED(done);
}

// These three arrays run in step with documentTypeGroups(): index 3 is the PDF icon,
// CHECK_TYPE_PDF, a.pdf and the group {PDF}. A type inserted in one of them has to be inserted at
// the same place in the others.
const char* const kTypeIcons[kDocumentTypeCount] = {"folder", "x-office-document", "x-office-spreadsheet",
                                                     "application-pdf", "mail-message", "message-rfc822",
                                                     "video-x-generic"};
const char* const kTypeBoxes[kDocumentTypeCount] = {"CHECK_TYPE_FOLDER", "CHECK_TYPE_WORD", "CHECK_TYPE_EXCEL",
                                                     "CHECK_TYPE_PDF", "CHECK_TYPE_OUTLOOK",
                                                     "CHECK_TYPE_OUTLOOK_EXPRESS", "CHECK_TYPE_MEDIA"};
// Sample names, used only to ask for the icon of their type.
const char* const kTypeFiles[kDocumentTypeCount] = {"folder/", "a.doc", "a.xls", "a.pdf", "a.msg", "a.eml", "a.avi"};

} // namespace

// --- context menu and panels ------------------------------------------------

QMenu* DOCSCOMMONWINDOWPOPUP::INIT(QWidget* owner) {
    // Belongs to the owner given, which is the grid. The entries are not connected here;
    // ENABLEDISABLEACTIONITEMS does that from their object names.
    auto* menu = new QMenu(owner);
    const auto add = [menu](const char* greek, const char* english, const char* event) {
        QAction* action = menu->addAction(listText(greek, english));
        // The object name is the window method to call, so it has to match that method's name
        // letter for letter.
        action->setObjectName(QLatin1String(event));
    };
    add("Προβολή Καρτέλας", "View", "OPENMASTERRECORDBUTTON");
    menu->addSeparator();
    add("Μεταβολή Εγγραφής Εγγράφου", "Edit Document Record", "EDITBUTTON");
    add("Ανοιγμα Αρχείου με την αντίστοιχη εφαρμογή", "Open File with appropriate program", "OPENFILEBUTTON");
    return menu;
}

// Builds the controls from the named resource and then wires them by kind and by object name, so
// one constructor serves the four panels. The panel does no searching itself: it emits operation
// with a method name and the window carries it out.
DocumentsFilterPanel::DocumentsFilterPanel(QWidget* owner, const QString& resource) : QWidget(owner) {
    setObjectName(resource);
    DialogResource::build(this, resource);
    // The frames are siblings of the controls they surround and not their parents. Left on top, a
    // frame would cover those controls and take their clicks.
    for (QGroupBox* frame : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        frame->lower();
    if (auto* dash = DialogResource::control<QLabel>(this, QStringLiteral("FIXEDTEXT3"))) {
        QFont bold = dash->font();
        bold.setBold(true);
        bold.setPointSize(12);
        dash->setFont(bold);
    }
    // The boxes of the pickers are written by the list window only.
    for (QLineEdit* box : findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        // Four boxes take typed text, and Enter in them starts a search. The others only display
        // what was picked; typing there would show a filter that the keys in AFILTERS do not hold.
        const QString name = box->objectName();
        if (name != QLatin1String("SF_DATE_FROM") && name != QLatin1String("SF_DATE_UPTO") &&
            name != QLatin1String("SF_COMMENTSECTION") && name != QLatin1String("SF_PATHSECTION"))
            box->setReadOnly(true);
        else
            connect(box, &QLineEdit::returnPressed, this, [this] { Q_EMIT operation(QStringLiteral("REFRESHBUTTON")); });
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        QString name = button->objectName();
        // A check box is also a QAbstractButton. Without the continue it would be wired a second
        // time below and emit its own name, such as CHECKERGASHOW, as an operation.
        if (qobject_cast<QCheckBox*>(button)) {
            // Either show box searches again at once.
            connect(button, &QAbstractButton::clicked, this, [this] { Q_EMIT operation(QStringLiteral("REFRESHBUTTON")); });
            continue;
        }
        // The window has a search button of its own beside the panels, so the panel's one is
        // hidden.
        if (name == QLatin1String("REFRESHBUTTON"))
            button->hide();
        // The control's name differs from the window's method by a few letters, and the emitted
        // name has to be the method's. The control itself keeps its object name.
        if (name == QLatin1String("SELECTCONTRACTSDOCCATEG"))
            name = QStringLiteral("SELECTCONTACTSDOCCATEG");
        connect(button, &QAbstractButton::clicked, this, [this, name] { Q_EMIT operation(name); });
    }
    VELTOTRANSLATE();
}

// Puts English over the captions the resource brought; in Greek nothing is changed.
void DocumentsFilterPanel::VELTOTRANSLATE() {
    if (!GLFORCEENGLISH)
        return;
    const char* const captions[][2] = {{"GROUPGENERALFILTERS", "General Documents Filters"},
                                       {"TXTCOMMENTSECTION", "Comment Part"},
                                       {"TXTPATHSECTION", "Path Part"},
                                       {"CHECKCONTACTSSHOW", "Include Contact Documents"},
                                       {"CHECKERGASHOW", "Projects"},
                                       {"CHECKPROSFORASHOW", "Properties"},
                                       {"CHECKCASESSHOW", "Cases"},
                                       {"GROUPCONTACTSFILTERS", "Contacts Documents Filters"},
                                       {"TXTDOCUMENTSCATEGORIES", "Document Category"},
                                       {"GROUPERGAFILTERS", "Projects Documents Filters"},
                                       {"GROUPPROSFORAFILTERS", "Properties Documents Filters"},
                                       {"GROUPCASESFILTERS", "Cases Documents Filters"},
                                       {"TXTDOCUMENTSERGACATEGORIES", "Document Category"},
                                       {"TXTDOCUMENTSPROSFORACATEGORIES", "Document Category"},
                                       {"TXTDOCUMENTSCASESCATEGORIES", "Document Category"}};
    for (const auto& [name, text] : captions) {
        // The table covers the captions of the different panels. A name this panel lacks gives
        // null, the casts of null give null as well, and the entry is passed over.
        QWidget* control = findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(QLatin1String(text));
        else if (auto* group = qobject_cast<QGroupBox*>(control))
            group->setTitle(QLatin1String(text));
        else if (auto* box = qobject_cast<QCheckBox*>(control))
            box->setText(QLatin1String(text));
    }
}

// Null when this panel has no such box. The loops over names from several editions rely on that;
// code that uses the result unchecked needs a box that is present in each panel.
QLineEdit* DocumentsFilterPanel::edit(const char* name) const {
    return findChild<QLineEdit*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

QCheckBox* DocumentsFilterPanel::check(const char* name) const {
    return findChild<QCheckBox*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

bool DocumentsFilterPanel::hasControl(const char* name) const {
    return findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly) != nullptr;
}

// The four constructors differ only in the resource they pass on.
DWCONTROLSMERKADO::DWCONTROLSMERKADO(QWidget* owner) : DocumentsFilterPanel(owner, QStringLiteral("DWControlsMerkado")) {}
DWCONTROLSPELIKON::DWCONTROLSPELIKON(QWidget* owner) : DocumentsFilterPanel(owner, QStringLiteral("DWControlsPelikon")) {}
DWCONTROLSDOMERIKO::DWCONTROLSDOMERIKO(QWidget* owner)
    : DocumentsFilterPanel(owner, QStringLiteral("DWControlsDomeriko")) {}
DWCONTROLSQUORIAN::DWCONTROLSQUORIAN(QWidget* owner) : DocumentsFilterPanel(owner, QStringLiteral("DWControlsQuorian")) {}

// --- the window ---------------------------------------------------------------

DWDOCUMENTSLISTANDPRINT::DWDOCUMENTSLISTANDPRINT(QWidget* owner) : VELTOWINDOW(owner) {
    setObjectName(QStringLiteral("DWDOCUMENTSLISTANDPRINT"));
    registerPickerTables();
    // The edition, asked once; a question the application object lacks counts as no.
    LISPROJECTSVERSION = askApplication("ISAPPLICATIONPROJECTS").toBool();
    LISDOMERIKOVERSION = askApplication("ISAPPLICATIONDOMERIKO").toBool();
    LISQUORIANVERSION = askApplication("ISAPPLICATIONQUORIAN").toBool();
    setWindowTitle(listText("Διαχείριση Εγγράφων", "Documents"));

    // The top: the panels in one place, the search button and the reset link beside them.
    auto* top = new QHBoxLayout;
    auto* panels = new QWidget(m_body);
    // The four panels share cell 0,0. A hidden widget takes no room in the layout, so the cell
    // takes the size of the one panel that SELECTVALIDSUBWINDOW leaves visible.
    auto* stack = new QGridLayout(panels);
    stack->setContentsMargins(0, 0, 0, 0);
    // The position in m_panels is the number SELECTVALIDSUBWINDOW computes: 1 for
    // LISPROJECTSVERSION, 2 for LISDOMERIKOVERSION, 3 for LISQUORIANVERSION and 0 when none of
    // them is set.
    m_panels[0] = new DWCONTROLSMERKADO(panels);
    m_panels[1] = new DWCONTROLSPELIKON(panels);
    m_panels[2] = new DWCONTROLSDOMERIKO(panels);
    m_panels[3] = new DWCONTROLSQUORIAN(panels);
    for (DocumentsFilterPanel* panel : m_panels) {
        stack->addWidget(panel, 0, 0, Qt::AlignLeft | Qt::AlignTop);
        connect(panel, &DocumentsFilterPanel::operation, this, &DWDOCUMENTSLISTANDPRINT::runOperation);
    }
    top->addWidget(panels);
    auto* side = new QVBoxLayout;
    m_search = new QPushButton(QStringLiteral("Αναζήτηση >>>"), m_body);
    m_search->setObjectName(QStringLiteral("REFRESHBUTTON"));
    QFont bold = m_search->font();
    bold.setBold(true);
    m_search->setFont(bold);
    m_search->setDefault(true);
    connect(m_search, &QPushButton::clicked, this, &DWDOCUMENTSLISTANDPRINT::REFRESHBUTTON);
    m_clear = new QLabel(m_body);
    m_clear->setObjectName(QStringLiteral("HYPERCLEAR"));
    // The link leads nowhere; a label needs an anchor in its text to emit linkActivated.
    m_clear->setText(QStringLiteral("<a href=\"#\">Reset</a>"));
    m_clear->setAlignment(Qt::AlignRight);
    connect(m_clear, &QLabel::linkActivated, this, &DWDOCUMENTSLISTANDPRINT::HYPERCLEARCLICK);
    side->addWidget(m_search);
    side->addWidget(m_clear);
    side->addStretch();
    top->addStretch();
    top->addLayout(side);
    m_bodyLayout->addLayout(top);

    // The document-type row and the count.
    auto* types = new QHBoxLayout;
    m_all = new QLabel(listText("Ολα", "All"), m_body);
    m_all->setObjectName(QStringLiteral("TXTALL"));
    m_allBox = new DOCSCOMMONWINDOWTYPECHECKBOX(m_body);
    m_allBox->setObjectName(QStringLiteral("CHECK_TYPE_ALL"));
    types->addWidget(m_all);
    types->addWidget(m_allBox);
    // The boxes are connected through clicked and not toggled. Only the user's click emits
    // clicked, so the setChecked calls in CLEARCHECKTYPES and typeBoxClicked do not start further
    // searches.
    connect(m_allBox, &QCheckBox::clicked, this, [this] { typeBoxClicked(m_allBox); });
    for (int i = 0; i < kDocumentTypeCount; ++i) {
        auto* icon = new QLabel(m_body);
        // The icon registered for the file type comes first; the theme's icon stands in when that
        // gives no picture.
        icon->setPixmap(VELTOGETFILEICON(QLatin1String(kTypeFiles[i])).pixmap(16, 16));
        if (icon->pixmap().isNull())
            icon->setPixmap(QIcon::fromTheme(QLatin1String(kTypeIcons[i])).pixmap(16, 16));
        auto* box = new DOCSCOMMONWINDOWTYPECHECKBOX(m_body);
        box->setObjectName(QLatin1String(kTypeBoxes[i]));
        m_types[i] = box;
        types->addSpacing(10);
        types->addWidget(icon);
        types->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, box] { typeBoxClicked(box); });
    }
    types->addStretch();
    m_total = new QLabel(m_body);
    m_total->setObjectName(QStringLiteral("TXTTOTALDOCUMENTS"));
    m_total->setFont(bold);
    // A sample number, replaced by the true count at the first successful search.
    m_total->setText(listText("Σύνολο Εγγράφων :", "Total Documents :") + QStringLiteral(" 999,999,999"));
    types->addWidget(m_total);
    m_bodyLayout->addLayout(types);

    m_grid = new VELTOBBROWSER(m_body, QStringLiteral("LIST"));
    m_grid->setOwnerClassName(QStringLiteral("DWDOCUMENTSLISTANDPRINT"));
    // The name registered here and the one in SSORT_RELOADMETHOD have to stay the same. A reload
    // picks up a changed sort order because PREPAREDATABROWSER reads CSORT_ORDERBY again.
    m_grid->setOwnerOperation(QStringLiteral("REFRESHBUTTON"), [this] { REFRESHBUTTON(); });
    m_grid->SSORT_RELOADMETHOD = QStringLiteral("REFRESHBUTTON");
    m_grid->LREGISTRYMODE = true;
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &VELTOBBROWSER::cellDoubleClicked, this, [this](int) { CELLDOUBLECLICK(); });
    // A scroll area reports the point in its viewport's coordinates, so the viewport has to map it
    // to the screen. While the list is empty there is no m_popup and the click does nothing.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (m_popup)
            m_popup->popup(m_grid->viewport()->mapToGlobal(at));
    });
    m_bodyLayout->addWidget(m_grid, 1);

    m_edit = addButton(QStringLiteral("EDITBUTTON"), {QStringLiteral("Μεταβολή"), QStringLiteral("Edit")},
                       [this] { EDITBUTTON(); });
    m_print = addButton(QStringLiteral("PRINTBUTTON"), {QStringLiteral("Εκτύπωση"), QStringLiteral("Print")},
                        [this] { PRINTBUTTON(); });
    m_buttons->addStretch();
    addButton(QStringLiteral("CANCEL"), {QStringLiteral("Εξοδος"), QStringLiteral("Exit")}, [this] { close(); });

    LSAVEPOSITIONANDDIMENSION = true;
    SETPERCENTDIMENSIONSDEFAULT();
    auto* menu = newStandardMenu(this);
    setMENU(menu);
    for (const char* item : {"CHANGEINDEX", "NEWBUTTON", "DELETEBUTTON"})
        menu->DISABLEITEM(QString::fromLatin1(item));
    VELTOTRANSLATE();
    // These three calls depend on their order: SELECTVALIDSUBWINDOW sets OFILTERSWINDOW,
    // SETDEFAULTVALUES clears the boxes of that panel and sets the sort order, and LOADDATA reads
    // both. The grid, the type boxes and the two action buttons must exist by then too.
    SELECTVALIDSUBWINDOW();
    SETDEFAULTVALUES();
    LOADDATA();
}

DWDOCUMENTSLISTANDPRINT::~DWDOCUMENTSLISTANDPRINT() = default;

// Calls a method of the application object by name, so this window needs no knowledge of that
// object's class. Only methods known to the meta-object system (slots and invokable methods) are
// found. The optional offered tells a method that does not exist from one that gave an empty
// answer.
QVariant DWDOCUMENTSLISTANDPRINT::askApplication(const char* operation, const QVariant& argument, bool* offered) const {
    if (offered)
        *offered = false;
    auto* app = dynamic_cast<QObject*>(applicationControl());
    // Null when there is no application object or when it is not a QObject; the invalid answer
    // then reads as false, 0 or an empty text.
    if (!app)
        return {};
    const QMetaObject* meta = app->metaObject();
    // The first method with the name decides, inherited ones included; overloads after it are not
    // tried.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != QByteArray(operation))
            continue;
        if (offered)
            *offered = true;
        QVariant answer;
        if (method.parameterCount() == 0) {
            // The return type given to invoke has to be the method's own, or the call fails, so
            // bool and QVariant answers are fetched in separate calls.
            if (method.returnMetaType() == QMetaType::fromType<bool>()) {
                bool value = false;
                method.invoke(app, Qt::DirectConnection, Q_RETURN_ARG(bool, value));
                return value;
            }
            method.invoke(app, Qt::DirectConnection, Q_RETURN_ARG(QVariant, answer));
            return answer;
        }
        // A method that returns QString is given its argument as text, so key 17 arrives as "17".
        // Any other return type takes the last branch, which expects QVariant in both directions.
        if (method.returnMetaType() == QMetaType::fromType<QString>()) {
            QString text;
            method.invoke(app, Qt::DirectConnection, Q_RETURN_ARG(QString, text), Q_ARG(QString, argument.toString()));
            return text;
        }
        method.invoke(app, Qt::DirectConnection, Q_RETURN_ARG(QVariant, answer), Q_ARG(QVariant, argument));
        return answer;
    }
    return {};
}

void DWDOCUMENTSLISTANDPRINT::VELTOTRANSLATE() {
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Documents"));
    m_all->setText(QStringLiteral("All"));
}

void DWDOCUMENTSLISTANDPRINT::runOperation(const QString& name) {
    // Reaches only methods without parameters that the meta-object system knows; for an unknown
    // name the call fails and nothing happens here. The direct connection means the operation has
    // finished when this returns.
    QMetaObject::invokeMethod(this, name.toLatin1().constData(), Qt::DirectConnection);
}

void DWDOCUMENTSLISTANDPRINT::SELECTVALIDSUBWINDOW() {
    // The first flag set wins, in the order projects, Domeriko, Quorian. CREATESELECTSTATEMENTS
    // chooses the edition in the same order, and the two must agree, or the statement would read
    // kinds that the visible panel has no filters for.
    const int kept = LISPROJECTSVERSION ? 1 : LISDOMERIKOVERSION ? 2 : LISQUORIANVERSION ? 3 : 0;
    for (int i = 0; i < 4; ++i)
        m_panels[i]->setVisible(i == kept);
    OFILTERSWINDOW = m_panels[kept];
}

void DWDOCUMENTSLISTANDPRINT::SETDEFAULTVALUES() {
    CLEARFILTERS();
    // Columns count from 1 here, with the icon as column 1, so 2 is the date, as in ASORT_INFO.
    // The four values describe one order and have to be changed together.
    m_grid->NSORT_ORDERCOLUMN = 2;
    m_grid->LSORT_DESCENTORDER = true;
    m_grid->CSORT_ORDERBY = QStringLiteral("DDate DESC");
    m_grid->CSORT_CURRENTCAPTION = listText("Ημερομηνία", "Date");
}

void DWDOCUMENTSLISTANDPRINT::CLEARFILTERS() {
    // Names boxes from all the editions; those missing from the current panel are passed over.
    for (const char* name : {"SF_DATE_FROM", "SF_DATE_UPTO", "SF_USERS", "SF_DOCUMENTSCATEGORIES", "SF_CONTACT",
                             "SF_COMMENTSECTION", "SF_PATHSECTION", "SF_DOCUMENTSERGACATEGORIES", "SF_ERGO",
                             "SF_DOCUMENTSPROSFORACATEGORIES", "SF_DOCUMENTSCASESCATEGORIES", "SF_CASE"})
        if (QLineEdit* box = OFILTERSWINDOW->edit(name))
            box->clear();
    for (const char* name : {"CHECKCONTACTSSHOW", "CHECKERGASHOW", "CHECKPROSFORASHOW", "CHECKCASESSHOW"})
        if (QCheckBox* box = OFILTERSWINDOW->check(name))
            box->setChecked(true);
    // The boxes hold only the display text. If the picked keys were left behind, the next search
    // would still filter by entries no longer shown.
    for (auto& list : AFILTERS)
        list.clear();
    // Setting the ticks from code starts no search; a caller that wants the cleared filters
    // applied has to search afterwards, as HYPERCLEARCLICK does.
    m_allBox->setChecked(true);
    CLEARCHECKTYPES();
}

void DWDOCUMENTSLISTANDPRINT::CLEARCHECKTYPES() {
    for (DOCSCOMMONWINDOWTYPECHECKBOX* box : m_types)
        box->setChecked(false);
}

// Keeps "All" and the single kinds from being ticked together, then searches. By the time this
// runs the click has already changed the box, so isChecked gives the new state.
void DWDOCUMENTSLISTANDPRINT::typeBoxClicked(DOCSCOMMONWINDOWTYPECHECKBOX* box) {
    if (box == m_allBox) {
        if (!m_allBox->isChecked()) {
            // "All" is left only by ticking a kind.
            m_allBox->setChecked(true);
            return;
        }
        CLEARCHECKTYPES();
    } else {
        // Runs on unticking a kind as well. If that was the last one, no box at all is ticked, the
        // type condition comes out empty and documents of any type are listed.
        m_allBox->setChecked(false);
    }
    REFRESHBUTTON();
}

void DWDOCUMENTSLISTANDPRINT::HYPERCLEARCLICK() {
    CLEARFILTERS();
    REFRESHBUTTON();
}

// With a bad date the search is not run, and the grid keeps the rows it has.
void DWDOCUMENTSLISTANDPRINT::REFRESHBUTTON() {
    if (DATAVALIDATION())
        LOADDATA();
}

// Reads both date boxes without a null test, so each panel has to contain them. Any failure shows
// its message, puts the focus on a date box and returns false.
bool DWDOCUMENTSLISTANDPRINT::DATAVALIDATION() {
    QLineEdit* fromBox = OFILTERSWINDOW->edit("SF_DATE_FROM");
    QLineEdit* uptoBox = OFILTERSWINDOW->edit("SF_DATE_UPTO");
    for (QLineEdit* box : {fromBox, uptoBox}) {
        // An empty box is accepted and means no limit on that side; only text that does not parse
        // as a date is refused.
        if (!box->text().trimmed().isEmpty() && !parseAppDate(box->text().trimmed()).isValid()) {
            MSGBOX(listText("Προσοχή", "Caution"), listText("Η ημερομηνία δεν είναι σωστή.", "The date is not valid."),
                   QStringLiteral("!"), QStringLiteral("O"), 1, true);
            box->setFocus();
            return false;
        }
    }
    const QDate from = parseAppDate(fromBox->text().trimmed());
    const QDate upto = parseAppDate(uptoBox->text().trimmed());
    // Two equal dates pass and select that single day, because the upper limit takes in the whole
    // of its day. With one box empty there is nothing to compare.
    if (from.isValid() && upto.isValid() && from > upto) {
        MSGBOX(listText("Προσοχή", "Caution"),
               listText("Η τελική ημερομηνία δεν μπορεί να είναι προγενέστερη της αρχικής",
                        "The final date cannot be earlier than the initial one"),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        fromBox->setFocus();
        return false;
    }
    return true;
}

QString DWDOCUMENTSLISTANDPRINT::CREATEDOCTYPESCHECKSFILTER(const QString& column) const {
    if (m_allBox->isChecked())
        return {};
    std::array<bool, kDocumentTypeCount> ticked{};
    for (int i = 0; i < kDocumentTypeCount; ++i)
        ticked[i] = m_types[i]->isChecked();
    return documentTypesCondition(column, ticked);
}

// Called once for each kind that is read, with the user column under its table alias, such as
// Doc.DSalesManId. An empty answer adds no condition.
QString DWDOCUMENTSLISTANDPRINT::GETUSERSECURITYFILTER(const QString& column) const {
    return askApplication("MAKEUSEROVERALLFILTERDOCUMENTS", column).toString();
}

void DWDOCUMENTSLISTANDPRINT::CREATESELECTSTATEMENTS() {
    // Gathers the state of the controls into a plain filter object, so the building of the
    // statement needs no window. It changes only the stored statement and the two titles; the grid
    // is left as it is.
    DocumentsListFilters f;
    f.edition = LISPROJECTSVERSION   ? DocumentsEdition::Projects
                : LISDOMERIKOVERSION ? DocumentsEdition::RealEstate
                : LISQUORIANVERSION  ? DocumentsEdition::LawOffice
                                     : DocumentsEdition::Contacts;
    // A panel without these switches keeps the filter's defaults, which are true for both.
    if (QCheckBox* contacts = OFILTERSWINDOW->check("CHECKCONTACTSSHOW"))
        f.contactsShown = contacts->isChecked();
    for (const char* own : {"CHECKERGASHOW", "CHECKPROSFORASHOW", "CHECKCASESSHOW"})
        if (QCheckBox* box = OFILTERSWINDOW->check(own))
            f.ownShown = box->isChecked();
    f.from = parseAppDate(OFILTERSWINDOW->edit("SF_DATE_FROM")->text().trimmed());
    f.upto = parseAppDate(OFILTERSWINDOW->edit("SF_DATE_UPTO")->text().trimmed());
    f.pathPart = OFILTERSWINDOW->edit("SF_PATHSECTION")->text();
    f.commentPart = OFILTERSWINDOW->edit("SF_COMMENTSECTION")->text();
    f.allTypes = m_allBox->isChecked();
    for (int i = 0; i < kDocumentTypeCount; ++i)
        f.types[i] = m_types[i]->isChecked();
    // AFILTERS is indexed by DocumentsPickedList, and the box names below follow the same order:
    // index 4 is PICKED_ERGA and SF_ERGO. A list added to the enum needs its box at the same
    // place.
    f.picked = AFILTERS;
    const char* const boxes[PICKED_LIST_COUNT] = {"SF_USERS", "SF_DOCUMENTSCATEGORIES", "SF_CONTACT",
                                                  "SF_DOCUMENTSERGACATEGORIES", "SF_ERGO",
                                                  "SF_DOCUMENTSPROSFORACATEGORIES", "SF_DOCUMENTSCASESCATEGORIES",
                                                  "SF_CASE"};
    for (int i = 0; i < PICKED_LIST_COUNT; ++i)
        if (QLineEdit* box = OFILTERSWINDOW->edit(boxes[i]))
            f.pickedTexts[i] = box->text();
    f.applicationId = AppSettings.applicationId;
    f.english = GLFORCEENGLISH;
    // The user filter is asked for while the statement is being built. The result is kept in the
    // window because the count, the grid and the print all run the same text with the same values.
    CSQLCURSOR = buildDocumentsListStatement(f, [this](const QString& column) { return GETUSERSECURITYFILTER(column); });
    CCONDITIONPRINTTITLE = CSQLCURSOR.conditionTitle;
    CFILTERPRINTTITLE = CSQLCURSOR.filterTitle;
}

void DWDOCUMENTSLISTANDPRINT::LOADDATA() {
    // Override cursors are stacked, so this call needs its restore at the end; there is no return
    // in between for that reason.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    CREATESELECTSTATEMENTS();
    odbc::Connection* connection = appSqlConnection();
    bool ok = connection != nullptr;
    int count = 0;
    if (ok) {
        // The UNION is wrapped as a table named counted, so rows of the different kinds are
        // counted together and the values are bound just as for the statement alone.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM (%1) counted").arg(CSQLCURSOR.select);
        odbc::Statement statement(*connection);
        ok = statement.execute(sql, CSQLCURSOR.params) && statement.next();
        if (ok)
            count = int(statement.getInt64(0));
        else
            reportSqlFailure(statement.lastError(), sql, true);
        // The cursor is closed before the connection is told to finish the work, with ok saying
        // whether the query succeeded. A lost connection has nothing left to finish.
        statement.closeCursor();
        if (!connection->isLost())
            connection->finishImplicit(ok);
    }
    if (ok) {
        // m_count is set first because the caption and the enabling of the commands read it. After
        // a failure this block is skipped, and the previous count and rows stay on the screen.
        m_count = count;
        SETCOUNTCAPTION();
        ENABLEDISABLEACTIONITEMS();
        PREPAREDATABROWSER();
        m_grid->setFocus();
    }
    QGuiApplication::restoreOverrideCursor();
}

// Sets up the columns and gives the grid a new source for the stored statement. The fields are
// read by the aliases of the SELECT, so renaming one there breaks a column here.
void DWDOCUMENTSLISTANDPRINT::PREPAREDATABROWSER() {
    const bool realEstate = LISDOMERIKOVERSION;
    GridProfile profile{
        {QStringLiteral(" "),
         [](const GridRecord& row, const QVariant&) -> QVariant {
             const QString file = row.value(QStringLiteral("DDocFile")).toString().trimmed();
             // A document without a file gets an empty value and therefore no icon.
             return file.isEmpty() ? QVariant() : QVariant(VELTOGETFILEICON(file));
         },
         3},
        {listText("Ημερομηνία", "Date"),
         [](const GridRecord& row, const QVariant&) -> QVariant {
             return formatAppDate(SQL2DATE(row.value(QStringLiteral("DDate"))));
         },
         12},
        {listText("Χρήστης", "User"), QStringLiteral("DSalesManName"), 10},
        {listText("Αφορά", "Subject"), QStringLiteral("DLinkName"), 35},
        {listText("Κατηγορία", "Category"), QStringLiteral("DCategoryName"), 15},
        {listText("Σχόλια", "Comments"), QStringLiteral("DComment"), 40}};
    // The profile counts from 0, so 3 is the Subject column, which has number 4 in ASORT_INFO.
    // Property documents come from the query with a blank name, and this expression replaces it
    // for display; the sort still goes by the DLinkName of the query.
    if (realEstate)
        profile[3].expression = [this](const GridRecord& row, const QVariant&) -> QVariant {
            return SHOWPROSFORANAME(row.value(QStringLiteral("DType")).toInt(),
                                    row.value(QStringLiteral("DLinkId")).toLongLong(),
                                    row.value(QStringLiteral("DLinkName")).toString());
        };
    // The columns that can be sorted, with the alias each one sorts by. Column 1, the icon, has no
    // entry.
    m_grid->ASORT_INFO = {{2, QStringLiteral("DDate"), {}},
                          {3, QStringLiteral("DSalesManName"), {}},
                          {4, QStringLiteral("DLinkName"), {}},
                          {5, QStringLiteral("DCategoryName"), {}},
                          {6, QStringLiteral("DComment"), {}}};
    auto source = std::make_shared<SqlStatementSource>(CSQLCURSOR.select, CSQLCURSOR.params);
    // An order that the source does not accept falls back to the newest date first, so the grid
    // still has a defined order.
    if (!source->setOrderBy(m_grid->CSORT_ORDERBY))
        source->setOrderBy(QStringLiteral("DDate DESC"));
    m_grid->SETDATAPROFILE(source, profile);
    m_grid->VELTOSETROWHEIGHT(3);
    m_grid->CAPTIONCLICKSORTENABLE();
}

void DWDOCUMENTSLISTANDPRINT::SETCOUNTCAPTION() {
    // The English locale is used in both languages and groups with commas: 1234567 shows as
    // 1,234,567.
    m_total->setText(listText("Σύνολο Εγγράφων :", "Total Documents :") + QLatin1Char(' ') +
                     QLocale(QLocale::English).toString(m_count));
}

void DWDOCUMENTSLISTANDPRINT::ENABLEDISABLEACTIONITEMS() {
    // The menu exists exactly while there are rows; the two buttons stay in place and are only
    // switched on and off. Repeated searches that find rows keep the same menu, so its entries are
    // not connected twice.
    const bool rows = m_count > 0;
    if (rows && !m_popup) {
        m_popup = DOCSCOMMONWINDOWPOPUP::INIT(m_grid);
        // Separators have no operation behind them. The name is copied into the handler, since the
        // loop variable is gone by the time the entry is chosen.
        for (QAction* action : m_popup->actions())
            if (!action->isSeparator())
                connect(action, &QAction::triggered, this, [this, name = action->objectName()] { runOperation(name); });
    } else if (!rows && m_popup) {
        // The pointer is set to null at once because the grid's context menu handler tests it
        // before use.
        delete m_popup;
        m_popup = nullptr;
    }
    m_edit->setEnabled(rows);
    m_print->setEnabled(rows);
}

QVariant DWDOCUMENTSLISTANDPRINT::currentValue(const QString& field) const {
    // Without a current row the answer is an invalid QVariant, which callers convert to 0 or an
    // empty text and treat as nothing to do.
    const int row = m_grid->currentRecord();
    if (row < 0 || m_count == 0)
        return {};
    return m_grid->fieldValue(row, field);
}

void DWDOCUMENTSLISTANDPRINT::SKIPPREVIOUS() {
    if (m_grid->currentRecord() > 0)
        m_grid->setCurrentRecord(m_grid->currentRecord() - 1);
}
void DWDOCUMENTSLISTANDPRINT::SKIPNEXT() {
    // Rows count from 0: with 5 rows the last is 4, and 4 + 1 is no longer below 5, so the
    // selection stays there. In an empty list with record -1 the test is 0 < 0, and nothing moves.
    if (m_grid->currentRecord() + 1 < m_count)
        m_grid->setCurrentRecord(m_grid->currentRecord() + 1);
}
void DWDOCUMENTSLISTANDPRINT::GOTOP() {
    if (m_count > 0)
        m_grid->setCurrentRecord(0);
}
void DWDOCUMENTSLISTANDPRINT::GOBOTTOM() {
    // The last row is taken from the grid's own number of rows. m_count comes from a separate
    // query and can differ if documents were added in the meantime.
    if (m_count > 0)
        m_grid->setCurrentRecord(m_grid->knownRows(true) - 1);
}

// --- row actions ----------------------------------------------------------

void DWDOCUMENTSLISTANDPRINT::OPENFILEBUTTON() {
    // Empty both when the document has no file and when no row is selected, so the one test covers
    // both cases.
    const QString file = currentValue(QStringLiteral("DDocFile")).toString().trimmed();
    if (!file.isEmpty())
        VELTOOPENFILE(file);
}

void DWDOCUMENTSLISTANDPRINT::OPENMASTERRECORDBUTTON() {
    // Without a current row DType converts to 0, which no kind uses, so source is null and the
    // method stops below.
    const DocumentsListSource* source = documentsListSource(currentValue(QStringLiteral("DType")).toInt());
    const qint64 key = currentValue(QStringLiteral("DLinkId")).toLongLong();
    // The master's window exists only in the edition that keeps those masters.
    if (!source || !ClassRegistry::contains(source->masterWindow))
        return;
    RecordOpening opening;
    opening.mode = 2;
    opening.key = key;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    VELTOSQLOPENMAINWINDOW(source->masterWindow, parentWidget(), source->masterTable, key, opening);
    QGuiApplication::restoreOverrideCursor();
}

// Searches row by row from the top, since the grid may be in any order. The kind has to match too,
// because the numbers come from separate tables: contact document 7 and project document 7 are
// different documents. False means that the document is not in the list.
bool DWDOCUMENTSLISTANDPRINT::goToDocument(int type, qint64 id) {
    const int rows = m_grid->knownRows(true);
    for (int row = 0; row < rows; ++row)
        if (m_grid->fieldValue(row, QStringLiteral("DType")).toInt() == type &&
            m_grid->fieldValue(row, QStringLiteral("DId")).toLongLong() == id)
            return m_grid->setCurrentRecord(row);
    return false;
}

void DWDOCUMENTSLISTANDPRINT::EDITBUTTON() {
    // The menu's edit command reaches here also when the list is empty.
    if (m_count == 0 || m_grid->currentRecord() < 0)
        return;
    // The row's values are taken before the dialog opens, because after the reload the current
    // record may be another document.
    const int type = currentValue(QStringLiteral("DType")).toInt();
    const qint64 id = currentValue(QStringLiteral("DId")).toLongLong();
    const qint64 master = currentValue(QStringLiteral("DLinkId")).toLongLong();
    const DocumentsListSource* source = documentsListSource(type);
    VELTODOCDIALOG dialog(this);
    // The key column of the row's own document table: the list names every kind's key "DId".
    const QString keyColumn = source ? source->idColumn : QStringLiteral("DId");
    // The values go by position: the key of the master stands before the key of the document. An
    // unknown kind passes the alias DId and an empty owner class. If INIT refuses, no dialog is
    // shown.
    if (!dialog.INIT(QVariantList{2, master, id, keyColumn, source ? source->ownerClass : QString()}))
        return;
    dialog.SHOW();
    // A cancelled dialog leaves the list alone, which spares the reload and keeps the position.
    if (!dialog.LOKPRESSED)
        return;
    // The reload reads the filter boxes again, so they are checked here as they are before any
    // search.
    if (!DATAVALIDATION())
        return;
    // The edited document may no longer meet the filters. It is then not found, and the first row
    // is selected instead; on an empty list GOTOP does nothing.
    LOADDATA();
    // The row found again by its own key and kind, wherever the new order put it.
    if (!goToDocument(type, id))
        GOTOP();
}

QString DWDOCUMENTSLISTANDPRINT::SHOWPROSFORANAME(int type, qint64 key, const QString& name) const {
    // A document with no master has no name to show, and the application object is not asked about
    // it.
    if (key <= 0)
        return {};
    // Only property names are asked from the application object, by the master's key; if it has no
    // such method the name stays empty. Contact documents in the same list keep the name from the
    // query.
    if (type == kPropertyDocuments)
        return askApplication("RUNGETAJENDAPROSFORANAME", key).toString();
    return name;
}

// --- pickers ----------------------------------------------------------------

void DWDOCUMENTSLISTANDPRINT::pick(DocumentsPickedList list, const QString& tableClass, const QString& display,
                                   const QString& key, const QString& greek, const QString& english,
                                   const char* box) {
    // Also decides whether the picker applies: a panel without this box has no such filter, and no
    // dialog opens.
    QLineEdit* target = OFILTERSWINDOW->edit(box);
    if (!target)
        return;
    ListSelectParams params;
    params.caption = GLFORCEENGLISH ? english : greek;
    params.tableClass = tableClass;
    params.displayField = display;
    params.returnField = key;
    // The entries picked before are handed over so that the dialog can start from them.
    params.existing = AFILTERS[list];
    VELTOLISTSELECTDIALOG dialog(this, params);
    runModal(dialog);
    // The list is taken back first and the box is written from it, so keys and text stay in step;
    // LACCEPTCHANGES decides only whether a new search runs.
    AFILTERS[list] = dialog.ARETURNARRAY;
    QList<QStringList> shown;
    // Element 0 of an entry is the text shown here; element 1 is the key, which pickedKeys reads
    // when the statement is built.
    for (const QVariantList& entry : AFILTERS[list])
        shown << QStringList{entry.value(0).toString()};
    target->setText(SETDISPLAYSTRING(shown, {}, 10));
    if (dialog.LACCEPTCHANGES)
        LOADDATA();
}

// The pickers differ only in the values they pass to pick(). The key field has to hold whole
// numbers, because pickedKeys drops any other key.
void DWDOCUMENTSLISTANDPRINT::SELECTSALESMAN() {
    pick(PICKED_USERS, QStringLiteral("SALESMAN"), QStringLiteral("BaName"), QStringLiteral("BaId"),
         QStringLiteral("Χρηστών"), QStringLiteral("Users"), "SF_USERS");
}
// The category pickers use the same two fields on different tables. Their keys are not
// interchangeable, so each has its own list in AFILTERS: category 3 of DCateg says nothing about
// category 3 of PrCatDoc.
void DWDOCUMENTSLISTANDPRINT::SELECTCONTACTSDOCCATEG() {
    pick(PICKED_CATEGORIES, QStringLiteral("DCATEG"), QStringLiteral("BaName"), QStringLiteral("BaId"),
         QStringLiteral("Κατηγοριών Εγγράφου"), QStringLiteral("Document Categories"), "SF_DOCUMENTSCATEGORIES");
}
// The dialog lists contacts by last name only, while the grid's Subject column joins company, last
// name and first name.
void DWDOCUMENTSLISTANDPRINT::SELECTCUSTOMER() {
    pick(PICKED_CUSTOMERS, QStringLiteral("PHONES"), QStringLiteral("PLastName"), QStringLiteral("PId"),
         QStringLiteral("Επαφών"), QStringLiteral("Customers"), "SF_CONTACT");
}
void DWDOCUMENTSLISTANDPRINT::SELECTERGADOCCATEG() {
    pick(PICKED_ERGACATEGORIES, QStringLiteral("PRCATDOC"), QStringLiteral("BaName"), QStringLiteral("BaId"),
         QStringLiteral("Κατηγοριών Εγγράφου Εργων"), QStringLiteral("Projects Document Categories"),
         "SF_DOCUMENTSERGACATEGORIES");
}
// EName and EId are the fields from which the query builds the Subject of project documents, so
// the picker and the grid show the same name.
void DWDOCUMENTSLISTANDPRINT::SELECTERGO() {
    pick(PICKED_ERGA, QStringLiteral("ERGA"), QStringLiteral("EName"), QStringLiteral("EId"), QStringLiteral("Εργών"),
         QStringLiteral("Projects"), "SF_ERGO");
}
void DWDOCUMENTSLISTANDPRINT::SELECTPROSFORADOCCATEG() {
    pick(PICKED_PROSFORACATEGORIES, QStringLiteral("MSDOCCAT"), QStringLiteral("BaName"), QStringLiteral("BaId"),
         QStringLiteral("Κατηγοριών Εγγράφου Ακινήτου"), QStringLiteral("Property's Document Categories"),
         "SF_DOCUMENTSPROSFORACATEGORIES");
}
void DWDOCUMENTSLISTANDPRINT::SELECTCASESDOCCATEG() {
    pick(PICKED_CASESCATEGORIES, QStringLiteral("CADCAT"), QStringLiteral("BaName"), QStringLiteral("BaId"),
         QStringLiteral("Κατηγοριών Εγγράφων Υπόθεσης"), QStringLiteral("Cases Document Categories"),
         "SF_DOCUMENTSCASESCATEGORIES");
}
// Uses CaPerig and CaCode, the pair by which the query names the case of a document.
void DWDOCUMENTSLISTANDPRINT::SELECTCASE() {
    pick(PICKED_CASES, QStringLiteral("CASES"), QStringLiteral("CaPerig"), QStringLiteral("CaCode"),
         QStringLiteral("Υπόθεσης"), QStringLiteral("Case"), "SF_CASE");
}

// --- print ------------------------------------------------------------------

bool DWDOCUMENTSLISTANDPRINT::CREATETEMPDBF(const QString& file) {
    // Copies the rows of the last search into a table file for the report. The wait cursor and the
    // progress window are both ended further down, so the steps in between record a failure in ok
    // and go on instead of returning. The result is false on cancel as well as on failure.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    VELTOPROGRESSWINDOW wait;
    wait.SETTEXT(listText("Γίνεται επεξεργασία... Παρακαλώ περιμένετε...", "Processing... Please, wait..."));
    wait.SHOW();
    // The order and the widths of these fields are repeated in the appendRow call below: DContact
    // with 60 characters takes the DLinkName text cut to 60. A change here has to be made there
    // too.
    DbfStructure structure = {{QStringLiteral("DDate"), QLatin1Char('D'), 8, 0},
                              {QStringLiteral("DContact"), QLatin1Char('C'), 60, 0},
                              {QStringLiteral("DUser"), QLatin1Char('C'), 30, 0},
                              {QStringLiteral("DCategory"), QLatin1Char('C'), 60, 0},
                              {QStringLiteral("DFile"), QLatin1Char('C'), 200, 0},
                              {QStringLiteral("DComment"), QLatin1Char('C'), 200, 0}};
    QString failure;
    bool ok = VELTOCREATETEMPDBF(file, structure, {QStringLiteral("DDate")});
    if (!ok)
        failure = listText("Απέτυχε η δημιουργία του προσωρινού αρχείου εκτύπωσης",
                           "The creation of the report temporary file failed");
    DbfTable table;
    // Skipped when the table could not be created, so the first failure's message is the one that
    // is kept.
    if (ok && !table.open(tempdbf::tablePathFor(file), DbfTable::OpenMode::Shared)) {
        ok = false;
        failure = listText("Απέτυχε το άνοιγμα του προσωρινού αρχείου εκτύπωσης",
                           "The report temporary file failed to open");
    }
    if (ok) {
        // The rows of the last search in the order on the screen.
        odbc::Connection* connection = appSqlConnection();
        odbc::Statement statement(*connection);
        // The order is pasted into the text because a column name cannot be bound as a value. It
        // passes checkedOrderBy first, and an order that comes back empty is replaced by the
        // newest date first.
        const QString sql = QStringLiteral("SELECT * FROM (%1) printed ORDER BY %2")
                                .arg(CSQLCURSOR.select,
                                     checkedOrderBy(m_grid->CSORT_ORDERBY).isEmpty()
                                         ? QStringLiteral("DDate DESC")
                                         : checkedOrderBy(m_grid->CSORT_ORDERBY));
        ok = statement.execute(sql, CSQLCURSOR.params);
        if (!ok)
            reportSqlFailure(statement.lastError(), sql, true);
        // The bar's total comes from the last search's count, so it only estimates the work if
        // documents were added or removed since.
        wait.NTOTAL = m_count;
        wait.SHOWBAR();
        wait.SHOWBUTTON();
        // The tests run from left to right, so after a failed append or a cancel no further row is
        // fetched.
        while (ok && wait.jobContinues() && statement.next()) {
            wait.ADVANCE();
            const auto text = [&](const char* column, int width) {
                // Blanks are removed before the cut, so leading ones do not use up the width of
                // the field.
                return statement.getString(QLatin1String(column)).trimmed().left(width);
            };
            if (!table.appendRow({SQL2DATE(statement.value(QStringLiteral("DDate"))), text("DLinkName", 60),
                                  text("DSalesManName", 30), text("DCategoryName", 60), text("DDocFile", 200),
                                  text("DComment", 200)})) {
                ok = false;
                failure = listText("Απέτυχε η ενημέρωση του προσωρινού αρχείου εκτύπωσης",
                                   "The report temporary update failed");
            }
        }
        statement.closeCursor();
        if (!connection->isLost())
            connection->finishImplicit(ok);
        // Commits only if the query and the appends went well; after an earlier failure the right
        // side is not run.
        ok = ok && table.commit();
    }
    // The table has to be closed before the report opens the file or the caller deletes it.
    table.close();
    // The cancel state is read before the progress window is ended.
    const bool cancelled = !wait.jobContinues();
    wait.ENDWINDOW();
    QGuiApplication::restoreOverrideCursor();
    // The user knows about a cancel, so it ends without a message.
    if (cancelled)
        return false;
    // A failed query leaves failure empty because reportSqlFailure has already shown it; the user
    // does not get a second message.
    if (!ok && !failure.isEmpty())
        MSGBOX(listText("Προσοχή", "Caution"), failure, QStringLiteral("*"), QStringLiteral("O"), 1, true);
    return ok;
}

// Asks for the destination, writes the rows to a table file, runs the report on it and deletes the
// files.
void DWDOCUMENTSLISTANDPRINT::PRINTBUTTON() {
    if (m_count == 0)
        return;
    const QVariantList destination =
        VELTOPRINTDESTINATION(this, {false, false, true, true, false, false, false, false});
    // The size is tested first because elements 0 to 3 are read: 0 says whether to go on, 1 and 2
    // are passed to the report, and 3 completes the caption.
    if (destination.size() < 4 || !destination[0].toBool())
        return;
    const QString caption = listText("ΕΚΤΥΠΩΣΗ ΕΓΓΡΑΦΩΝ ", "PRINT DOCUMENTS ") + destination[3].toString();
    // A table of this print's own in the private temporary folder, gone afterwards.
    const QString file = tempdbf::reserveUniqueName(QStringLiteral("TolvarTmp"));
    if (file.isEmpty() || !CREATETEMPDBF(file)) {
        // A failed or cancelled copy may leave a partly written table behind, which is removed
        // here; without a reserved name there is no file to remove.
        if (!file.isEmpty())
            QFile::remove(tempdbf::tablePathFor(file));
        return;
    }
    const QString tablePath = tempdbf::tablePathFor(file);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The report gets the path of the table and, by name, the two title lines and the language.
    // The titles were stored together with the statement, so they describe the rows that were
    // copied.
    VELTOEXECUTEREPORT(
        QVariantList{QVariant::fromValue<QWidget*>(this), QStringLiteral("_Docs01.Rpt"), destination[1], caption,
                     listText("Γίνεται Εκτύπωση... Παρακαλώ Περιμένετε...", "Printing... Please Wait..."), true,
                     destination[2]},
        QVariantList{QVariant(QVariantList{1, QStringLiteral("TMP008"), tablePath, QString(), QString(),
                                  QStringLiteral("DBFCDX"), QString(), QString(), QString()})},
        QVariantList{QVariantList{1, QStringLiteral("cConditionTitle"), CCONDITIONPRINTTITLE},
                     QVariantList{1, QStringLiteral("cFilterTitle"), CFILTERPRINTTITLE},
                     QVariantList{1, QStringLiteral("lAppEnglish"), GLFORCEENGLISH}});
    QGuiApplication::restoreOverrideCursor();
    // Cuts the four characters of the extension with its dot, so X.dbf becomes X, the common start
    // of the files deleted next.
    const QString base = tablePath.left(tablePath.size() - 4);
    // Both spellings of the index file are tried because file names can be case-sensitive.
    // Removing a file that is not there just returns false, so a table without an .Fpt causes no
    // trouble.
    for (const char* extension : {".Dbf", ".CDX", ".cdx", ".Fpt"})
        QFile::remove(base + QLatin1String(extension));
}
