/*
 * Shows the tree and list of document templates and turns a chosen row into an opened file or a
 * generated document. The constructor builds the buttons, the menu and the state watch before the
 * split window, because the split window is handed those buttons and the menu has to follow what
 * it does to them. The split window then calls back into the catalogue for the deletion check and
 * the popup entries, while New, Edit and Delete go the other way after a check of button state and
 * rights. Rows are read through SQL or the DBF table, as GLSQLMODE says. The free functions at the
 * end serve other dialogs and need no catalogue window.
 */
#include "templates/windows/TemplateCatalogue.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <functional>

#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/StandardMenu.h"
#include "grid/VeltoBBrowser.h"
#include "gui/TextLimit.h"
#include "lookup/splitwindow/SplitWindow.h"
#include "menus/menu/VeltoMenu.h"
#include "sql/SqlSelect.h"
#include "templates/data/TemplateTables.h"
#include "templates/generator/DocTmplGenerator.h"
#include "templates/generator/TemplateSelectDialog.h"

TOLVARIN_REGISTER_CLASS(DWFINDDOCTMPL, VELTOWINDOW, QWidget)

namespace {

// Greek is shown when the interface language is Greek and English is not forced; other languages
// get the English text.
QString catalogueText(const char* greek, const char* english) {
    return GNLANGUAGE == LANGUAGE_GREEK && !GLFORCEENGLISH ? QString::fromUtf8(greek) : QString::fromUtf8(english);
}

// The work area a window of the main window goes into.
QWidget* mainWorkArea(QWidget* owner) {
    if (owner) {
        // The owner may be the area itself; otherwise its children are searched at any depth. With
        // neither, the owner comes back as it was passed, null included.
        if (qobject_cast<QMdiArea*>(owner))
            return owner;
        if (auto* area = owner->findChild<QMdiArea*>())
            return area;
    }
    return owner;
}

// Document types a template, header or footer file may be.
bool isDocumentType(const QString& file) {
    static const QStringList extensions{
        QStringLiteral("docx"), QStringLiteral("doc"),  QStringLiteral("dotx"), QStringLiteral("dot"),
        QStringLiteral("odt"),  QStringLiteral("ott"),  QStringLiteral("rtf"),  QStringLiteral("txt"),
        QStringLiteral("xlsx"), QStringLiteral("xls"),  QStringLiteral("ods"),  QStringLiteral("pptx"),
        QStringLiteral("ppt"),  QStringLiteral("odp"),  QStringLiteral("pub"),  QStringLiteral("msg"),
        QStringLiteral("eml"),  QStringLiteral("pdf"),  QStringLiteral("htm"),  QStringLiteral("html")};
    // The part after the last dot decides, in lower case: "Letter.DOCX" gives docx and passes,
    // "letter.docx.bak" gives bak and fails. A name without a dot has an empty suffix, which is
    // not in the list.
    return extensions.contains(QFileInfo(file).suffix().toLower());
}

// Codes compared without their blanks: a child's code begins with its group's.
bool codeContains(const QString& other, const QString& code) {
    // A blank code must match nothing: every string starts with the empty one, so each row would
    // otherwise look like a child. "01.01    " is cut to "01.01", which "01.01.001" starts with
    // and "01.02.001" does not.
    const QString mine = code.trimmed();
    return !mine.isEmpty() && other.trimmed().startsWith(mine);
}

// Reports each change of a watched button's enabled state.
class ButtonStateWatch : public QObject {
public:
    ButtonStateWatch(QObject* parent, std::function<void(QPushButton*)> changed)
        : QObject(parent), m_changed(std::move(changed)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends EnabledChange after the button has taken its new state, so the callback can
        // read isEnabled() directly.
        if (event->type() == QEvent::EnabledChange)
            if (auto* button = qobject_cast<QPushButton*>(watched))
                m_changed(button);
        // The event is only observed: false passes it on, and the button still handles it as
        // usual.
        return false;
    }

private:
    std::function<void(QPushButton*)> m_changed;
};

// The record commands the menu and the toolbar share with the window's buttons.
constexpr const char* kRecordCommands[] = {"NEWBUTTON", "EDITBUTTON", "DELETEBUTTON"};

} // namespace

bool openTemplateDocument(const QString& file) {
    // A blank name stands for a row without a file and ends quietly; the message below is kept for
    // a name that is there but cannot be opened.
    const QString path = file.trimmed();
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A relative name would depend on the program's current folder, so it is refused. isFile()
    // turns away folders and missing files before the extension is looked at.
    if (!info.isAbsolute() || !info.isFile() || !isDocumentType(path)) {
        MSGBOX(catalogueText("Προσοχή", "Caution"),
               catalogueText("Το αρχείο δεν είναι έγγραφο που μπορεί να ανοιχτεί:",
                             "The file is not a document that can be opened:") +
                   CR + path,
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return false;
    }
    return VELTOOPENFILE(info.absoluteFilePath());
}

void OPENTEMPLATESHELPFILE(QWidget* owner, const QString& windowClass) {
    // The window is made by its registered name, so this file needs no header of the two list
    // windows. If the result is not a VELTOWINDOW the cast gives null and nothing is shown.
    auto* window = qobject_cast<VELTOWINDOW*>(ClassRegistry::create(windowClass, nullptr));
    if (!window)
        return;
    showDataWindow(window, mainWorkArea(owner));
}

DWFINDDOCTMPL::DWFINDDOCTMPL(QWidget* owner, const QVariantList& parameters) : VELTOWINDOW(owner) {
    setObjectName(QStringLiteral("DWFINDDOCTMPL"));
    // value() returns a default for a missing entry, so a short parameter list means mode 0 and no
    // rows. With {1, {{5, "01.01.001", "Letter"}}} the mode is 1 and one SplitRecord with id 5 is
    // kept.
    NSELECTMODE = parameters.value(0).toInt();
    for (const QVariant& row : parameters.value(1).toList()) {
        const QVariantList values = row.toList();
        AEXISTINGDATA << SplitRecord{values.value(0).toLongLong(), values.value(1).toString(),
                                     values.value(2).toString()};
    }
    // Set before the buttons and the split window are made, since their visibility, the split
    // parameters and the menu states all read it.
    LSELECTION = NSELECTMODE > 0;
    LSAVEPOSITIONANDDIMENSION = true;

    // Holds the place of the split window in the layout; CREATESPLIT passes it to SYNCSIZE, so it
    // has to exist before that call.
    m_area = new QWidget(m_body);
    m_area->setObjectName(QStringLiteral("GB"));
    m_area->setMinimumSize(640, 360);
    m_bodyLayout->addWidget(m_area, 1);
    struct Button {
        const char* name;
        const char* greek;
        const char* english;
        void (DWFINDDOCTMPL::*slot)();
    };
    // The names are more than labels: button() finds the widgets by them and followButtonWithMenu
    // uses them as menu item names. A name changed here must change in those places too.
    const Button buttons[] = {{"NEWBUTTON", "Νέο", "New", &DWFINDDOCTMPL::NEWBUTTON},
                              {"EDITBUTTON", "Μεταβολή", "Edit", &DWFINDDOCTMPL::EDITBUTTON},
                              {"DELETEBUTTON", "Διαγραφή", "Delete", &DWFINDDOCTMPL::DELETEBUTTON},
                              {"HEADERSBUTTON", "Headers", "Headers", &DWFINDDOCTMPL::HEADERSBUTTON},
                              {"FOOTERSBUTTON", "Footers", "Footers", &DWFINDDOCTMPL::FOOTERSBUTTON},
                              {"OKBUTTON", "OK", "OK", &DWFINDDOCTMPL::OKBUTTON},
                              {"CANCELBUTTON", "Εξοδος", "Exit", &DWFINDDOCTMPL::CANCELBUTTON}};
    for (const Button& b : buttons) {
        // Copied out of the table because the lambda is called long after the local array is gone.
        auto slot = b.slot;
        addButton(QString::fromLatin1(b.name),
                  {QString::fromUtf8(b.greek), QString::fromUtf8(b.english), QString::fromUtf8(b.english)},
                  [this, slot] { (this->*slot)(); });
    }
    auto* menu = newStandardMenu(this);
    setMENU(menu);
    DISABLEMENUITEMS();
    // The menu's and the toolbar's New, Edit and Delete are the buttons'
    // commands: they follow the buttons the split window enables by the node
    // and the list (no New under a template), and the selection has none.
    auto* watch = new ButtonStateWatch(this, [this](QPushButton* b) { followButtonWithMenu(b); });
    // Installed before CREATESPLIT, so that a state the split window sets while it is being built
    // already reaches the menu.
    for (const char* name : kRecordCommands)
        button(QString::fromLatin1(name))->installEventFilter(watch);
    CREATESPLIT();
    button(QStringLiteral("NEWBUTTON"))->setVisible(!LSELECTION);
    button(QStringLiteral("EDITBUTTON"))->setVisible(!LSELECTION);
    button(QStringLiteral("DELETEBUTTON"))->setVisible(!LSELECTION);
    button(QStringLiteral("OKBUTTON"))->setVisible(LSELECTION);
    // A button whose state has not changed sends no event, so the menu gets its starting states
    // here. In selection mode this closes the three commands.
    for (const char* name : kRecordCommands)
        followButtonWithMenu(button(QString::fromLatin1(name)));
    setWindowTitle(LSELECTION ? catalogueText("Επιλογή Υποδειγμάτων Εγγράφων", "Select Documents Templates")
                              : catalogueText("Υποδείγματα Εγγράφων", "Documents Templates"));
    loadTemplateHeaderChoices();
    loadTemplateFooterChoices();
}

QPushButton* DWFINDDOCTMPL::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

void DWFINDDOCTMPL::DISABLEMENUITEMS() {
    if (!MENU)
        return;
    for (const char* item : {"GOTOP", "SKIPPREVIOUS", "SKIPNEXT", "GOBOTTOM", "CHANGEINDEX"})
        MENU->DISABLEITEM(QString::fromLatin1(item));
}

void DWFINDDOCTMPL::SEARCHBUTTON() {
    // OSPLIT is a QPointer and becomes null if the split window is destroyed, hence the check
    // before use.
    if (OSPLIT)
        OSPLIT->TREEREFRESH();
}

void DWFINDDOCTMPL::CREATESPLIT() {
    auto params = std::make_shared<SPLITPARAMSDOCTMPL>();
    params->OMAINWINDOWOWNER = mainWorkArea(GOMAINWINDOW ? GOMAINWINDOW : parentWidget());
    // Passed as text, so nothing at compile time ties it to the slot: renaming CANBEDELETED means
    // changing this string as well.
    params->SMETHODCANBEDELETED = QStringLiteral("CANBEDELETED");
    params->LSELECTIONENABLE = LSELECTION;
    params->NSELECTIONMODE = NSELECTMODE;
    params->LSELECTONLYLASTLEVEL = false;
    params->AEXISTINGDATA = AEXISTINGDATA;
    // The split window gets the buttons only in catalogue mode, so in selection mode, where they
    // are hidden, it has none to switch. Its changes to them come back to the menu through
    // ButtonStateWatch.
    if (!LSELECTION)
        params->ADYNAMICCONTROLS = {button(QStringLiteral("NEWBUTTON")), button(QStringLiteral("EDITBUTTON")),
                                    button(QStringLiteral("DELETEBUTTON"))};
    // The catalogue itself owns it, so the call-backs and popup commands reach it.
    OSPLIT = new VELTOSPLITWINDOW(this, params);
    OSPLIT->SYNCSIZE(m_area);
    OSPLIT->show();
}

bool DWFINDDOCTMPL::rightsOrMessage() const {
    if (mayChangeTemplates())
        return true;
    NOACCESSMESSAGE();
    return false;
}

void DWFINDDOCTMPL::followButtonWithMenu(QPushButton* b) {
    // Works because the button's object name and the menu's item name are the same string. The
    // selection flag is needed as well, since a hidden button can still be enabled.
    if (MENU && b)
        MENU->SETENABLESTATE(b->objectName(), !LSELECTION && b->isEnabled());
}

bool DWFINDDOCTMPL::commandOpen(const char* name) const {
    // However the command came (button, menu, toolbar, key), it runs only
    // while the window's button would.
    const QPushButton* b = button(QString::fromLatin1(name));
    // Being hidden does not disable a button, so LSELECTION is tested separately. A true result
    // also guarantees that OSPLIT is set, which the three commands below rely on when they use it
    // unchecked.
    return OSPLIT && !LSELECTION && b && b->isEnabled();
}

void DWFINDDOCTMPL::NEWBUTTON() {
    // The button state is tested before the rights, so a closed command ends quietly and the
    // no-access message appears just for one that could otherwise run.
    if (commandOpen("NEWBUTTON") && rightsOrMessage())
        OSPLIT->NEWBUTTON();
}

void DWFINDDOCTMPL::EDITBUTTON() {
    if (commandOpen("EDITBUTTON") && rightsOrMessage())
        OSPLIT->EDITBUTTON();
}

void DWFINDDOCTMPL::DELETEBUTTON() {
    if (commandOpen("DELETEBUTTON") && rightsOrMessage())
        OSPLIT->DELETEBUTTON();
}

void DWFINDDOCTMPL::OKBUTTON() {
    // Set before close(), so the flag still tells after closing whether OK was pressed;
    // CANCELBUTTON leaves it false.
    LOKPRESSED = true;
    close();
}

void DWFINDDOCTMPL::CANCELBUTTON() {
    close();
}

void DWFINDDOCTMPL::HEADERSBUTTON() {
    OPENTEMPLATESHELPFILE(GOMAINWINDOW ? GOMAINWINDOW : parentWidget(), QStringLiteral("HFTEMPLATESHEADERS"));
}

void DWFINDDOCTMPL::FOOTERSBUTTON() {
    OPENTEMPLATESHELPFILE(GOMAINWINDOW ? GOMAINWINDOW : parentWidget(), QStringLiteral("HFTEMPLATESFOOTERS"));
}

void DWFINDDOCTMPL::CLOSE() {
    VELTOWINDOW::CLOSE();
}

bool DWFINDDOCTMPL::canDeleteTemplateRow(qint64 id, const QString& code) {
    // A row without a code cannot be the beginning of another row's code, so it has no children to
    // protect.
    if (code.trimmed().isEmpty())
        return true;
    if (GLSQLMODE) {
        // The row itself is left out by its id, as its code begins with itself and would block
        // each deletion. Deleting "01.01" is refused while "01.01.001" exists, but not because of
        // "01.02".
        SQLSelect select(QStringLiteral("SELECT BaCode FROM DocTmpl WHERE BaID <> ?"), nullptr, {id});
        // If the codes cannot be read, the answer is no: the row stays rather than risk leaving
        // its children without a group.
        if (!select.VELTOSQLEXECUTE())
            return false;
        for (; !select.Eof(); select.Skip(1))
            if (codeContains(select.GETSQLDATA(1, QString()).toString(), code))
                return false;
        return true;
    }
    DOCTMPLDBF table;
    if (!table.isOpen())
        return false;
    bool free = true;
    // Stops at the first row that blocks the deletion. The DBF id is read as a double and turned
    // into a whole number before it is compared.
    for (table.goTop(); !table.eof() && free; table.skip())
        if (qint64(table.fieldGet(QStringLiteral("BAID")).toDouble()) != id &&
            codeContains(table.fieldGet(QStringLiteral("BACODE")).toString(), code))
            free = false;
    table.close();
    return free;
}

bool DWFINDDOCTMPL::CANBEDELETED(qint64 id, const QString& code) {
    // Both branches end in canDeleteTemplateRow, which looks at the storage mode itself, so the
    // rule is kept in one place.
    return GLSQLMODE ? CANBEDELETED_SQL(id, code) : CANBEDELETED_DBF(id, code);
}

bool DWFINDDOCTMPL::CANBEDELETED_SQL(qint64 id, const QString& code) {
    return canDeleteTemplateRow(id, code);
}

bool DWFINDDOCTMPL::CANBEDELETED_DBF(qint64 id, const QString& code) {
    return canDeleteTemplateRow(id, code);
}

void DWFINDDOCTMPL::POPUPCUSTOMIZE(const QString& which, QObject* popup) {
    auto* menu = qobject_cast<VELTOMENU*>(popup);
    if (!menu)
        return;
    const bool tree = which == QLatin1String("TREE");
    // The added entries go in front of this existing one, which differs between the two menus. The
    // command names given below match the slots POPUPTREE... and POPUPLIST..., so both must be
    // renamed together.
    const QString before = tree ? QStringLiteral("TREEEDIT") : QStringLiteral("LISTNEW");
    menu->INSERTITEM(before, catalogueText("Παραγωγή Νέου", "Generate New"),
                     tree ? QStringLiteral("POPUPTREEGENERATENEW") : QStringLiteral("POPUPLISTGENERATENEW"));
    menu->INSERTITEM(before, catalogueText("Ανοιγμα Υποδείγματος", "Open Template"),
                     tree ? QStringLiteral("POPUPTREEOPENTEMPLATE") : QStringLiteral("POPUPLISTOPENTEMPLATE"));
    menu->INSERTSEPARATOR(before);
}

void DWFINDDOCTMPL::POPUPCONTROLITEMS(const QString& which, QObject* popup, bool selected) {
    auto* menu = qobject_cast<VELTOMENU*>(popup);
    if (!menu || !OSPLIT)
        return;
    const bool tree = which == QLatin1String("TREE");
    // Starts from what holds for both menus, a selected row outside selection mode, and is then
    // narrowed by the row itself: a group has no file to open or to generate from.
    bool enable = selected && !LSELECTION;
    if (enable) {
        if (tree) {
            QTreeWidgetItem* item = OSPLIT->selectedItem();
            enable = item && VELTOSPLITWINDOW::valueOf(item).level == 3;
        } else {
            const QString code = OSPLIT->listValue(OSPLIT->listCurrentRow(), QStringLiteral("BaCode")).toString();
            enable = code.trimmed().isEmpty() || templateCodeLevel(code) == 3;
        }
    }
    menu->SETENABLESTATE(tree ? QStringLiteral("POPUPTREEGENERATENEW") : QStringLiteral("POPUPLISTGENERATENEW"),
                         enable);
    menu->SETENABLESTATE(tree ? QStringLiteral("POPUPTREEOPENTEMPLATE") : QStringLiteral("POPUPLISTOPENTEMPLATE"),
                         enable);
}

void DWFINDDOCTMPL::openOrGenerate(const QString& source, bool open) {
    if (!OSPLIT)
        return;
    qint64 id = 0;
    QString code;
    QString file;
    if (source == QLatin1String("TREE")) {
        if (QTreeWidgetItem* item = OSPLIT->selectedItem()) {
            // A tree node supplies the id and code but no file name; that is looked up further
            // down, once the row is known to be a template.
            const auto value = VELTOSPLITWINDOW::valueOf(item);
            id = value.id;
            code = value.code;
        }
    } else {
        const int row = OSPLIT->listCurrentRow();
        if (row >= 0) {
            id = OSPLIT->listValue(row, QStringLiteral("BaID")).toLongLong();
            code = OSPLIT->listValue(row, QStringLiteral("BaCode")).toString();
            file = OSPLIT->listValue(row, QStringLiteral("BaFile")).toString().trimmed();
        }
    }
    // Ends quietly for a group, for no selection and for a row without a code. A double click on a
    // group therefore does nothing here.
    if (code.trimmed().isEmpty() || templateCodeLevel(code) != 3)
        return;
    // Read by id from the table. The list already gave its file from the BaFile column, so it
    // needs no second lookup.
    if (source == QLatin1String("TREE"))
        file = GETFILENAME(id);
    if (file.isEmpty())
        return;
    // Opening needs no rights, whereas generating asks rightsOrMessage() first and shows the
    // refusal there.
    if (open)
        openTemplateDocument(file);
    else if (rightsOrMessage())
        GENERATE(id);
}

void DWFINDDOCTMPL::GENERATE(qint64 templateId) {
    DOCTMPLGENERATOR generator(this);
    // The template is given by its id and the owner by zeros, so the document belongs to no
    // record. TemplateForm::GENERATEBUTTON uses SETUP instead, with the values on the screen.
    generator.SETUPID(templateId, QString(), 0, 0);
    generator.LSHOWAUTOINFOMSG = false;
    generator.GENERATE(true);
}

QString DWFINDDOCTMPL::GETFILENAME(qint64 id) {
    if (id <= 0)
        return {};
    if (GLSQLMODE) {
        SQLSelect select(QStringLiteral("SELECT BaFile FROM DocTmpl WHERE BaID = ?"), nullptr, {id});
        if (!select.VELTOSQLEXECUTE() || select.Eof())
            return {};
        return select.GETSQLDATA(1, QString()).toString().trimmed();
    }
    DOCTMPLDBF table;
    if (!table.isOpen())
        return {};
    // The seek below looks for an id, so the id order has to be active; the key is passed as a
    // double, the type in which this table's ids are read elsewhere.
    table.setOrder(1);
    const QString file = table.seek(double(id)) ? table.fieldGet(QStringLiteral("BAFILE")).toString().trimmed()
                                                : QString();
    table.close();
    return file;
}

void DWFINDDOCTMPL::TESTBUTTON() {
    // The samples go from no code to a full template code, the shorter ones padded with blanks to
    // nine characters as the record form pads them.
    for (const QString& code : {QString(), QStringLiteral("01       "), QStringLiteral("01.01    "),
                                QStringLiteral("01.01.001")})
        MSGBOX(QStringLiteral("[") + code + QStringLiteral("]   Level = ") + QString::number(templateCodeLevel(code)));
}

// --- the document dialogs' entry points

namespace {

void fillDocumentControls(const QString& file, qint64 category, const QString& comment, QLineEdit* fileControl,
                          QComboBox* categoryControl, QLineEdit* commentControl) {
    // No file means nothing was produced, so the dialog keeps its category and comment as well.
    if (file.isEmpty())
        return;
    // If the file name is not accepted by its control, the rest is left alone, so a category and
    // comment cannot appear without their document.
    if (fileControl && !putLimitedText(fileControl, file))
        return;
    // A category the user has chosen wins. With the box at 0 and a template category of 7, the
    // entry holding 7 is selected; with the box at 4 it stays at 4. A category missing from the
    // list changes nothing.
    if (categoryControl && categoryControl->currentData().toLongLong() == 0) {
        const int index = categoryControl->findData(category);
        if (index >= 0)
            categoryControl->setCurrentIndex(index);
    }
    if (commentControl && commentControl->text().trimmed().isEmpty())
        putLimitedText(commentControl, comment);
}

} // namespace

void GENERATEDOCCUST(QWidget* owner, qint64 ownerId, int udpTableId, QLineEdit* file, QComboBox* category,
                     QLineEdit* comment) {
    // The three locals receive the generator's result and stay empty or 0 when there is none,
    // which fillDocumentControls takes as nothing to fill in.
    QString made;
    qint64 categoryId = 0;
    QString text;
    GENERATEDOC(owner, QStringLiteral("@"), ownerId, udpTableId, made, categoryId, text);
    fillDocumentControls(made, categoryId, text, file, category, comment);
}

void GENERATEDOCOTHER(QWidget* owner, qint64 ownerId, int udpTableId, QLineEdit* file) {
    QString made;
    qint64 categoryId = 0;
    QString text;
    GENERATEDOC(owner, QStringLiteral("#"), ownerId, udpTableId, made, categoryId, text);
    // This dialog has no category or comment control; the null pointers make the helper skip those
    // two steps.
    fillDocumentControls(made, categoryId, text, file, nullptr, nullptr);
}

void GENERATEDOCCASE(QWidget* owner, qint64 ownerId, int udpTableId, QLineEdit* file, QComboBox* category,
                     QLineEdit* comment) {
    QString made;
    qint64 categoryId = 0;
    QString text;
    // Differs from GENERATEDOCCUST in the marker passed to the generator; the controls are filled
    // in the same way.
    GENERATEDOC(owner, QStringLiteral("#"), ownerId, udpTableId, made, categoryId, text);
    fillDocumentControls(made, categoryId, text, file, category, comment);
}
