/*
 * Edits one row of the template table, a group or a template, in an SQL window or a DBF window
 * that share one form. The form builds the controls and keeps the rules for codes, validation and
 * enabling; it reaches the table through a Store of callbacks that each window supplies. OPEN
 * notes the owner row, lets the base class load the record, and then has the form split the stored
 * code into its parts or propose a new one. The level found there decides which controls are open,
 * so the enabling steps come after it. PRECOMMIT puts the code joined from the parts back into the
 * record.
 */
#include "templates/windows/TemplateRecordWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/SystemFunctions.h"
#include "documents/DocumentButtons.h"
#include "framework/ReadOnlyEdits.h"
#include "framework/StandardMenu.h"
#include "framework/TreeCodes.h"
#include "gui/IconClasses.h"
#include "gui/TextLimit.h"
#include "sql/SqlExecute.h"
#include "sql/SqlSelect.h"
#include "templates/data/TemplateTables.h"
#include "templates/generator/DocTmplGenerator.h"
#include "templates/generator/MergeValuesDialogs.h"
#include "templates/windows/TemplateCatalogue.h"

TOLVARIN_REGISTER_CLASS(DWMAINSQLDOCTMPL, VELTOSQLMAINWINDOW, QWidget)
TOLVARIN_REGISTER_CLASS(DWMAINDBFDOCTMPL, VELTOMAINWINDOW, QWidget)

namespace {

QStringList recordText(const char* greek) {
    // The same Greek text is given for all three languages; when English is forced, VELTOTRANSLATE
    // replaces captions afterwards.
    const QString text = QString::fromUtf8(greek);
    return {text, text, text};
}

QString recordMessage(const QString& greek, const QString& english) {
    // Unlike catalogueText, this does not look at the interface language: Greek is used unless
    // English is forced.
    return GLFORCEENGLISH ? english : greek;
}

// The controls only a template (level 3) uses.
const char* const kDocumentFields[] = {"OPENRELATIVEFILE", "OPENHEADERFILE", "OPENFOOTERFILE", "SELECTPATH",
                                       "GENERATEBUTTON",   "BAHEADERID",     "BAFOOTERID",     "BAAUTO",
                                       "BASUGGEST",        "BAPREFIX",       "BACATEGID",      "BACOMMENT",
                                       "SC_DAUTO",         "SC_SUGGEST",     "SC_DPATH",       "SC_DPREFIX",
                                       "SC_CATEGID",       "SC_COMMENT",     "HELPBUTTON",     "BACOMM",
                                       "SC_DCOMMENT"};

// The kinds of template whose merge symbols are filled.
bool mergeableTemplate(const QString& file) {
    // section() returns the whole text when there is no dot, so a file named just "docx" would
    // pass without the contains() test below. "Letter.DOCX" gives docx and is accepted.
    const QString extension = file.section(u'.', -1).toLower();
    return file.contains(u'.') &&
           (extension == QLatin1String("docx") || extension == QLatin1String("odt") ||
            extension == QLatin1String("xlsx") || extension == QLatin1String("pptx"));
}

// "Generate New" when English is forced, for every interface language.
QStringList generateCaption() {
    const QString text = GLFORCEENGLISH ? QStringLiteral("Generate New") : QStringLiteral("Παραγωγή Νέου");
    return {text, text, text};
}

QVariantList choiceNames(const QVariantList& rows, QStringList* names) {
    QVariantList ids;
    // Each row is a pair of name and id. The two lists are filled in step, so index n of the names
    // belongs to index n of the ids; the combo later returns the id as its current data.
    for (const QVariant& row : rows) {
        const QVariantList pair = row.toList();
        *names << pair.value(0).toString();
        ids << pair.value(1);
    }
    return ids;
}

} // namespace

// Builds the controls and stores the callbacks without calling them. That matters because the
// callbacks use m_form, which the window assigns only after this constructor has returned; calling
// the Store from here would use a form that is not there yet.
TemplateForm::TemplateForm(VELTOWINDOW* window, ControlTable& controls, QWidget* body, bool dbfForm, Store store)
    : dbf(dbfForm), m_window(window), m_controls(controls), m_store(std::move(store)) {
    // The window's body must already carry a QVBoxLayout, as everything below is added to it.
    auto* layout = qobject_cast<QVBoxLayout*>(body->layout());
    QFont bold = body->font();
    bold.setBold(true);

    // The SQL form: the document icon on the left, beside three boxes (the
    // row and its files; the merge options; what a generated document gets).
    // The DBF form: the row's code and name, then one box of the rest.
    QVBoxLayout* boxes = layout;
    if (!dbf) {
        auto* columns = new QHBoxLayout;
        layout->addLayout(columns);
        auto* icon = new QLabel(body);
        icon->setObjectName(QStringLiteral("GENERICDOCUMENTICON"));
        // If the icon cannot be made the label stays empty, and the column beside it is laid out
        // as usual.
        if (const auto document = createIcon(QStringLiteral("GENERICDOCUMENT")))
            icon->setPixmap(document->icon.pixmap(32, 32));
        columns->addWidget(icon, 0, Qt::AlignTop | Qt::AlignHCenter);
        boxes = new QVBoxLayout;
        columns->addLayout(boxes, 1);
    }
    // Takes the target layout by value, so it must be defined after boxes has been pointed at the
    // right column of the SQL form.
    const auto newBox = [body, boxes](const char* objectName, const char* caption) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), body);
        box->setObjectName(QString::fromLatin1(objectName));
        boxes->addWidget(box);
        return box;
    };

    // In the SQL form the code, the name and the files share GROUPBOX2. The DBF form puts the code
    // and name in GROUPBOX1 and opens GROUPBOX2 further down.
    QGroupBox* docBox = newBox(dbf ? "GROUPBOX1" : "GROUPBOX2", "");
    QGridLayout* grid = new QGridLayout(docBox);
    int row = 0;
    if (dbf) {
        grid->addWidget(controls.add({QStringLiteral("SC_ID"), ControlKind::Label, recordText("ID Εγγραφής")},
                                     docBox),
                        row, 0);
        auto* id = new READONLYSLE(docBox);
        id->setFont(bold);
        id->setAlignment(Qt::AlignRight);
        id->setMaximumWidth(80);
        grid->addWidget(controls.add({QStringLiteral("BAID"), ControlKind::Text, {}, QStringLiteral("BaID")},
                                     docBox, id),
                        row++, 1, Qt::AlignLeft);
    }
    grid->addWidget(controls.add({QStringLiteral("SC_LOGCODE"), ControlKind::Label, recordText("Κωδικός")}, docBox),
                    row, 0);
    auto* parts = new QHBoxLayout;
    // With the two separators these widths make the nine characters of a full code, 2 + 1 + 2 + 1
    // + 3, as in "01.02.003". POSTRECORDMOVE cuts the stored code at the same places, so the two
    // must change together.
    const int widths[] = {2, 2, 3};
    for (int n = 1; n <= 3; ++n) {
        auto* edit = new QLineEdit(docBox);
        edit->setObjectName(QStringLiteral("PART%1").arg(n));
        // Lets through digits and blanks, and also an empty or half-typed box; whether the part is
        // complete is checked in DATAVALIDATION.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,%1}").arg(widths[n - 1])), edit));
        limitTextLength(edit, widths[n - 1]);
        edit->setMaximumWidth(48);
        // Declared without a column, unlike the name: the three boxes together make up the one
        // column BaCode, which ASSEMBLYKEY joins and PRECOMMIT stores.
        controls.add({edit->objectName(), ControlKind::Text, {}}, docBox, edit);
        parts->addWidget(edit);
    }
    parts->addStretch();
    grid->addLayout(parts, row++, 1, 1, 3);
    grid->addWidget(controls.add({QStringLiteral("SC_LOGCODE1"), ControlKind::Label, recordText("Ονομασία")}, docBox),
                    row, 0);
    auto* name = new QLineEdit(docBox);
    name->setFont(bold);
    limitTextLength(name, 100);
    grid->addWidget(
        controls.add({QStringLiteral("BANAME"), ControlKind::Text, {}, QStringLiteral("BaName")}, docBox, name), row++,
        1, 1, 3);
    if (dbf) {
        grid->setColumnStretch(1, 1);
        // docBox, grid and row are reassigned, not copied: the helpers below capture them by
        // reference, so whatever they add from here on lands in the new box.
        docBox = newBox("GROUPBOX2", "");
        grid = new QGridLayout(docBox);
        row = 0;
    }
    // This helper and those after it capture docBox and grid by reference. Where a control ends up
    // therefore depends on the box that is current at the call, so the order of the calls below is
    // part of the layout.
    auto addButtonAt = [&](const char* objectName, const char* caption, int r, int c, std::function<void()> slot,
                           int columns = 1, Qt::Alignment alignment = {}) {
        auto* b = new QPushButton(QString::fromUtf8(caption), docBox);
        b->setObjectName(QString::fromLatin1(objectName));
        // In a dialog a focused auto-default button would answer Enter, which is meant for the
        // default OK button.
        b->setAutoDefault(false);
        // The window is the context object, so the connection ends with it and the slot cannot run
        // afterwards.
        QObject::connect(b, &QPushButton::clicked, window, std::move(slot));
        controls.add({b->objectName(), ControlKind::Button, {}}, docBox, b);
        grid->addWidget(b, r, c, 1, columns, alignment);
        return b;
    };
    auto addCombo = [&](const char* objectName, const char* column, const QVariantList& rows, int r) {
        ControlSpec spec(QString::fromLatin1(objectName), ControlKind::Combo, {}, QString::fromLatin1(column));
        // Fills the shown names and the stored ids in one go; the column receives the id, not the
        // name.
        spec.values = choiceNames(rows, &spec.choices);
        grid->addWidget(controls.add(spec, docBox), r, 1);
    };
    auto addLabel = [&](const char* objectName, const char* caption, int r, int c) {
        grid->addWidget(controls.add({QString::fromLatin1(objectName), ControlKind::Label, recordText(caption)}, docBox),
                        r, c);
    };
    auto addCheck = [&](const char* objectName, const char* column, int r, int c) {
        grid->addWidget(controls.add({QString::fromLatin1(objectName), ControlKind::Check, recordText("Ναι / Οχι"),
                                      QString::fromLatin1(column)},
                                     docBox),
                        r, c);
    };
    auto addReadOnlyPath = [&](const char* objectName, const char* column, int r, int c, int span) {
        auto* edit = new QLineEdit(docBox);
        // Closed to typing only. SELECTPATH still fills the box from the program, so the path
        // comes from the folder chooser.
        edit->setReadOnly(true);
        limitTextLength(edit, 200); // filled by the program's choosers
        grid->addWidget(controls.add({QString::fromLatin1(objectName), ControlKind::Text, {}, QString::fromLatin1(column)},
                                     docBox, edit),
                        r, c, 1, span);
        return edit;
    };
    auto addPrefix = [&](int r, int c) {
        auto* prefix = new QLineEdit(docBox);
        limitTextLength(prefix, 8);
        prefix->setMaximumWidth(120);
        grid->addWidget(
            controls.add({QStringLiteral("BAPREFIX"), ControlKind::Text, {}, QStringLiteral("BaPrefix")}, docBox, prefix),
            r, c);
    };

    addButtonAt("OPENHEADERFILE", "Header", row, 0, [this] { OPENHEADERFILE(); })->setToolTip(QStringLiteral("Ανοιγμα αρχείου"));
    addCombo("BAHEADERID", "BaHeaderID", TEMPLATEHEADERCHOICES(), row);
    if (!dbf)
        addLabel("TXTINFOHEADER", "(* Αφορά μόνο αρχεία Word)", row, 2);
    ++row;
    addButtonAt("OPENRELATIVEFILE", dbf ? "Body" : "Open", row, 0, [this] { OPENRELATIVEFILE(); })
        ->setToolTip(QStringLiteral("Ανοιγμα αρχείου"));
    auto* file = new QLineEdit(docBox);
    file->setReadOnly(true);
    limitTextLength(file, 200); // filled by the document buttons
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(controls.add({QStringLiteral("BAFILE"), ControlKind::Text, {}, QStringLiteral("BaFile")}, docBox, file),
                       1);
    // Laid out here: no placeholder control (-1) for it to take the place of.
    m_docButtons = new VELTODOCBUTTONS(docBox, -1);
    // Tells the document buttons which box to fill. The box is read-only, so a new file name
    // arrives through them or from the loaded record.
    m_docButtons->OFILECONTROL = file;
    fileRow->addWidget(m_docButtons);
    grid->addLayout(fileRow, row++, 1, 1, 3);
    // Header, footer and, in the DBF form, merging depend on the kind of file, so each change of
    // the name re-evaluates them. While m_opening is set the change counts as the program's and
    // the merge switch is not cleared.
    QObject::connect(file, &QLineEdit::textChanged, window, [this](const QString& text) {
        HEADERFOOTERCONTROL(text, !m_opening);
    });
    addButtonAt("OPENFOOTERFILE", "Footer", row, 0, [this] { OPENFOOTERFILE(); })->setToolTip(QStringLiteral("Ανοιγμα αρχείου"));
    addCombo("BAFOOTERID", "BaFooterID", TEMPLATEFOOTERCHOICES(), row);
    if (!dbf)
        addLabel("TXTINFOFOOTER", "(* Αφορά μόνο αρχεία Word)", row, 2);
    ++row;
    // Both forms declare the same merge and name controls and differ in their place: the DBF form
    // goes on row by row in the same box, the SQL form opens a new one.
    if (dbf) {
        addLabel("SC_SUGGEST", "Merge", row, 0);
        addCheck("BASUGGEST", "BaSuggest", row, 1);
        addButtonAt("HELPBUTTON", "Σύμβολα...", row++, 2, [this] { HELPBUTTON(); });
        addLabel("SC_DPATH", "Path", row, 0);
        addReadOnlyPath("BAPATH", "BaPath", row, 1, 2);
        addButtonAt("SELECTPATH", "...", row++, 3, [this] { SELECTPATH(); })
            ->setToolTip(QStringLiteral("Επιλογή path από δίσκο"));
        addLabel("SC_DAUTO", "Auto Name", row, 0);
        addCheck("BAAUTO", "BaAuto", row++, 1);
        addLabel("SC_DPREFIX", "Πρόθεμα", row, 0);
        addPrefix(row++, 1);
    } else {
        // The merge options: Merge and its folder, then the automatic name
        // and its prefix.
        grid->setColumnStretch(1, 1);
        // From here the helpers add to the merge box. Its rows are written as plain numbers, and
        // row is set back to 0 only for the box after it.
        docBox = newBox("GROUPBOX4", "Επιλογές merging");
        grid = new QGridLayout(docBox);
        addLabel("SC_SUGGEST", "Merge", 0, 0);
        addCheck("BASUGGEST", "BaSuggest", 0, 1);
        addLabel("SC_DPATH", "Path", 0, 2);
        addReadOnlyPath("BAPATH", "BaPath", 0, 3, 1);
        QPushButton* choose = addButtonAt("SELECTPATH", "...", 0, 4, [this] { SELECTPATH(); });
        choose->setToolTip(QStringLiteral("Επιλογή path από δίσκο"));
        // A small button beside the folder, as wide as its text needs.
        choose->setMaximumWidth(choose->fontMetrics().horizontalAdvance(choose->text()) +
                                2 * choose->fontMetrics().averageCharWidth() + 8);
        addLabel("SC_DAUTO", "Auto Name", 1, 0);
        addCheck("BAAUTO", "BaAuto", 1, 1);
        addLabel("SC_DPREFIX", "Πρόθεμα", 1, 2);
        addPrefix(1, 3);
        // At the right end under the folder's "...", which stays as narrow as its text.
        addButtonAt("HELPBUTTON", "Σύμβολα...", 1, 3, [this] { HELPBUTTON(); }, 2, Qt::AlignRight);
        grid->setColumnStretch(3, 1);
        // What a document made from the template is given.
        docBox = newBox("GROUPBOX3", "Στοιχεία που αφορούν το παραγόμενο έγγραφο");
        grid = new QGridLayout(docBox);
        row = 0;
    }
    // Connected only here because check() finds the box by name, and BAAUTO is declared in both
    // branches above. Ticking it opens the prefix.
    QObject::connect(check(QStringLiteral("BAAUTO")), &QCheckBox::toggled, window, [this] { PREVALIDATE(); });
    // Shared by both forms: in the SQL form row is 0 in the new box, in the DBF form it continues
    // below the prefix.
    addLabel("SC_CATEGID", "Κατηγορία", row, 0);
    addCombo("BACATEGID", "BaCategID", templateDocumentCategories(), row++);
    addLabel("SC_COMMENT", "Σχόλιο", row, 0);
    auto* comment = new QLineEdit(docBox);
    limitTextLength(comment, 80);
    grid->addWidget(controls.add({QStringLiteral("BACOMMENT"), ControlKind::Text, {}, QStringLiteral("BaComment")},
                                 docBox, comment),
                    row++, 1, 1, 3);
    // The notes exist in the DBF form alone, so code that reaches for BACOMM or its label must
    // cope with a missing control, as ENABLEDISABLEDOCFIELDS does.
    if (dbf) {
        addLabel("SC_DCOMMENT", "Σημειώσεις", row, 0);
        grid->addWidget(controls.add({QStringLiteral("BACOMM"), ControlKind::Memo, {}, QStringLiteral("BaComm")}, docBox),
                        row++, 1, 1, 3);
    }
    grid->setColumnStretch(1, 1);
    layout->addStretch(1);
    // Comes last, since it looks the controls up by name and can change just those that already
    // exist.
    VELTOTRANSLATE();
}

void TemplateForm::VELTOTRANSLATE() {
    if (!GLFORCEENGLISH)
        return;
    const std::pair<const char*, const char*> captions[] = {
        {"SC_ID", "Record ID"},     {"SC_DPREFIX", "PreFix"},    {"SC_CATEGID", "Category"},
        {"SC_COMMENT", "Comment"},  {"SC_DCOMMENT", "Notes"},    {"HELPBUTTON", "Symbols..."},
        {"TXTINFOHEADER", "(* Applies only Word files)"},        {"TXTINFOFOOTER", "(* Applies only Word files)"}};
    for (const auto& [name, text] : captions) {
        // Some names belong to one form only, such as SC_ID or TXTINFOHEADER. For a missing
        // control both casts give null and the entry is passed over, so one table serves both
        // forms.
        if (auto* label = qobject_cast<QLabel*>(control(QString::fromLatin1(name))))
            label->setText(QString::fromLatin1(text));
        else if (auto* button = qobject_cast<QPushButton*>(control(QString::fromLatin1(name))))
            button->setText(QString::fromLatin1(text));
    }
    if (QWidget* path = control(QStringLiteral("SELECTPATH")))
        path->setToolTip(QStringLiteral("Select path from disk"));
}

QWidget* TemplateForm::control(const QString& name) const {
    // The window's own buttons (Generate) are not among the declared controls.
    if (QWidget* declared = m_controls.widget(name))
        return declared;
    // Returns null when the window has no such child either. Callers that use the result unchecked
    // rely on the control being declared in both forms.
    return m_window->findChild<QWidget*>(name);
}

QLineEdit* TemplateForm::part(int n) const {
    return edit(QStringLiteral("PART%1").arg(n));
}

QLineEdit* TemplateForm::edit(const QString& name) const {
    return qobject_cast<QLineEdit*>(control(name));
}

QCheckBox* TemplateForm::check(const QString& name) const {
    return qobject_cast<QCheckBox*>(control(name));
}

QComboBox* TemplateForm::combo(const QString& name) const {
    return qobject_cast<QComboBox*>(control(name));
}

void TemplateForm::POSTRECORDMOVE(bool isNew) {
    // A new record has no code to split yet; LEVELMANAGER fills the parts for it.
    if (isNew)
        return;
    // Padding to nine makes the fixed cuts work for short codes too. "01.02.003" gives "01", "02"
    // and "003"; "01.02" becomes "01.02    " and gives "01", "02" and three blanks.
    const QString code = m_store.storedCode().leftJustified(9, u' ');
    part(1)->setText(code.mid(0, 2));
    part(2)->setText(code.mid(3, 2));
    part(3)->setText(code.mid(6, 3));
}

// Sets NLEVEL and, from it, which parts and document controls are open. Action 1 is a new row,
// whose level follows from its owner, and action 2 an existing one, whose level follows from its
// code. Other actions leave NLEVEL as it was. It has to run after POSTRECORDMOVE and before
// PREVALIDATE and HEADERFOOTERCONTROL, which read NLEVEL.
void TemplateForm::LEVELMANAGER(int action) {
    m_opening = true;
    // Opens the three parts first, so that the read-only marks set below depend on this record
    // alone.
    for (int n = 1; n <= 3; ++n)
        SETREADONLY(part(n), false);
    if (action == 1) {
        const QString owner = m_store.ownerCode();
        // Owner "01.02" is level 2, so the new row is level 3 with parent "01.02". Owner
        // "01.02.003" is level 3 already: the level stays at 3 and the parent is cut to its first
        // five characters, "01.02", which makes the new row a sibling.
        const int ownerLevel = templateCodeLevel(owner);
        // A template cannot hold rows: under one, the new row is its sibling.
        NLEVEL = qMin(ownerLevel + 1, 3);
        const QString parent = ownerLevel >= 3 ? owner.left(5) : owner;
        // The parent goes in without its padding, as the bare beginning that the new code
        // continues.
        const QString newPart = m_store.nextPart(NLEVEL, parent.trimmed());
        const QString padded = parent.leftJustified(9, u' ');
        // The parts above the new level come from the parent and the own part from nextPart. With
        // parent "01.02" and next part "004" the boxes show 01, 02 and 004; at level 2 under "01"
        // the third box stays empty.
        part(1)->setText(NLEVEL == 1 ? newPart : padded.mid(0, 2));
        part(2)->setText(NLEVEL == 2 ? newPart : NLEVEL == 3 ? padded.mid(3, 2) : QString());
        part(3)->setText(NLEVEL == 3 ? newPart : QString());
        // Parts inherited from the parent cannot be edited: changing one would move the row under
        // another group. The row's own part stays open, so the proposal can be overtyped.
        for (int n = 1; n < NLEVEL; ++n)
            SETREADONLY(part(n), true);
        // Deeper parts have no meaning for a group, so they are disabled and not merely read-only.
        for (int n = NLEVEL + 1; n <= 3; ++n)
            part(n)->setEnabled(false);
        ENABLEDISABLEDOCFIELDS(NLEVEL == 3);
        // The number is taken before OK: another window proposes the next one.
        m_store.writeCode(ASSEMBLYKEY());
    } else if (action == 2) {
        // Taken from the stored code and not from the boxes, so it matches what the table holds.
        NLEVEL = templateCodeLevel(m_store.storedCode());
        // In an existing row the own part is closed as well: children find their group by the
        // beginning of their code, and a changed number would cut them off.
        for (int n = 1; n <= qMin(NLEVEL, 3); ++n)
            SETREADONLY(part(n), true);
        for (int n = NLEVEL + 1; n <= 3; ++n)
            part(n)->setEnabled(false);
        ENABLEDISABLEDOCFIELDS(NLEVEL == 3);
    }
    // From here a new file name counts as the user's choice and may clear the merge switch.
    m_opening = false;
}

QString TemplateForm::ASSEMBLYKEY() const {
    // NLEVEL must be set first, as it is passed along with the three parts to say which level the
    // key is for.
    return templateCodeKey(NLEVEL, part(1)->text(), part(2)->text(), part(3)->text());
}

// Returns false in every case, so a failed check can show its message, move the focus and leave
// DATAVALIDATION in one statement.
bool TemplateForm::refuse(const QString& greek, const QString& english, QWidget* focus) {
    MSGBOX(recordMessage(QStringLiteral("Προσοχή"), QStringLiteral("Caution")), recordMessage(greek, english),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TemplateForm::DATAVALIDATION() {
    static const char* const required[] = {"Ο κωδικός της πρώτης βαθμίδας απαιτήται",
                                           "Ο κωδικός της δεύρερης βαθμίδας απαιτήται",
                                           "Ο κωδικός της τρίτης βαθμίδας απαιτήται"};
    static const char* const requiredEn[] = {"The first level code is required", "The second level code is required",
                                             "The third level code is required"};
    static const char* const wrong[] = {"Ο κωδικός της πρώτης βαθμίδας δεν είναι σωστός",
                                        "Ο κωδικός της δεύτερης βαθμίδας δεν είναι σωστός",
                                        "Ο κωδικός της τρίτης βαθμίδας δεν είναι σωστός"};
    static const char* const wrongEn[] = {"The first level code is not correct", "The second level code is not correct",
                                          "The third level code is not correct"};
    // Just the part of the row's own level is checked, since the ones above it are inherited and
    // closed. A level outside 1 to 3 has no part box, so the code checks are skipped.
    if (NLEVEL >= 1 && NLEVEL <= 3) {
        QLineEdit* own = part(NLEVEL);
        const QString typed = own->text().trimmed();
        // Covers an empty box, "00" and a part with a blank inside such as "0 1", which does not
        // convert and gives 0. These get the "is required" message.
        if (typed.toInt() == 0)
            return refuse(QString::fromUtf8(required[NLEVEL - 1]), QString::fromUtf8(requiredEn[NLEVEL - 1]), own);
        // A number of the wrong length would shift the fixed cuts of the code. "7" at level 1 is a
        // number but has one digit instead of two, so it is refused as not correct; "07" passes.
        if (typed.size() != (NLEVEL == 3 ? 3 : 2))
            return refuse(QString::fromUtf8(wrong[NLEVEL - 1]), QString::fromUtf8(wrongEn[NLEVEL - 1]), own);
        // The part of the row's own level: the one the user can change.
        if (m_store.codeExists(ASSEMBLYKEY()))
            return refuse(QStringLiteral("Ο κωδικός υπάρχει ήδη"), QStringLiteral("The code already exists"), own);
    }
    // Asked for at each level, groups included, because the name is not one of the template-only
    // fields.
    if (edit(QStringLiteral("BANAME"))->text().trimmed().isEmpty())
        return refuse(dbf ? QStringLiteral("Η ονομασία απαιτήται") : QStringLiteral("Η ονομασία απαιτείται"),
                      QStringLiteral("The name is required"), control(QStringLiteral("BANAME")));
    // Automatic names are made in the template's folder: it must have one.
    if (NLEVEL == 3 && check(QStringLiteral("BAAUTO"))->isChecked() &&
        edit(QStringLiteral("BAPATH"))->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Πρέπει να ορίσετε το path του παραγώμενου εγγράφου"),
                      QStringLiteral("You must define the path of the generated document"),
                      control(QStringLiteral("SELECTPATH")));
    return true;
}

void TemplateForm::ENABLEDISABLEDOCFIELDS(bool enable) {
    // The list covers both forms, so a name the current form lacks gives null and is skipped.
    for (const char* name : kDocumentFields)
        if (QWidget* w = control(QString::fromLatin1(name)))
            w->setEnabled(enable);
    // The document buttons are a widget of their own outside the name list, so they are switched
    // separately.
    if (m_docButtons)
        m_docButtons->setEnabled(enable);
    // The loop has just opened every document field. These two calls must follow it, to close
    // again the prefix without automatic names and the header and footer of a file that is not a
    // Word document.
    if (enable) {
        PREVALIDATE();
        HEADERFOOTERCONTROL(edit(QStringLiteral("BAFILE"))->text(), false);
    }
}

void TemplateForm::PREVALIDATE() {
    // The level is tested first, so for a group the check box is not consulted. The prefix is
    // useful only when the program makes the file name.
    if (QWidget* prefix = control(QStringLiteral("BAPREFIX")))
        prefix->setEnabled(NLEVEL == 3 && check(QStringLiteral("BAAUTO"))->isChecked());
}

// Called with byUser false while a record opens and with true when the file box changes
// afterwards. The controls are used without a null test, so the header and footer controls must
// stay declared in both forms and BASUGGEST in the DBF form.
void TemplateForm::HEADERFOOTERCONTROL(const QString& file, bool byUser) {
    const bool document = NLEVEL == 3;
    // Headers and footers go with Word files; for a group, an empty name or a spreadsheet the four
    // controls are closed.
    const bool word = document && VELTOISWORDDOCUMENT(file.trimmed());
    control(QStringLiteral("BAHEADERID"))->setEnabled(word);
    control(QStringLiteral("BAFOOTERID"))->setEnabled(word);
    control(QStringLiteral("OPENHEADERFILE"))->setEnabled(word);
    control(QStringLiteral("OPENFOOTERFILE"))->setEnabled(word);
    // The SQL form leaves the merge switch as ENABLEDISABLEDOCFIELDS set it.
    if (!dbf)
        return;
    // The merge switch follows the kinds that are merged; only a new file
    // chosen by the user clears it, never the opening of the window.
    const bool mergeable = document && mergeableTemplate(file.trimmed());
    control(QStringLiteral("BASUGGEST"))->setEnabled(mergeable);
    // Exchanging a docx for a pdf unticks Merge, while opening a record that already has a pdf
    // only disables the box and keeps its stored value.
    if (byUser && !mergeable)
        ControlTable::putAsUser(control(QStringLiteral("BASUGGEST")), false);
}

void TemplateForm::GENERATEBUTTON() {
    // Rights are asked here because the button can be pressed straight from the record window,
    // without passing through the catalogue's own check.
    if (!mayChangeTemplates()) {
        NOACCESSMESSAGE();
        return;
    }
    DOCTMPLGENERATOR generator(m_window);
    // Works from what is on the screen, not from the stored row, so changes not yet saved take
    // part in the document.
    generator.SETUP(edit(QStringLiteral("BAFILE"))->text().trimmed(), edit(QStringLiteral("BAPATH"))->text().trimmed(),
                    check(QStringLiteral("BAAUTO"))->isChecked(), edit(QStringLiteral("BAPREFIX"))->text().trimmed(),
                    QString(), 0);
    // The combos hold ids; the paths are looked up here and given to the generator before GENERATE
    // runs.
    generator.CHEADERFILE = FINDHEADERPATH(combo(QStringLiteral("BAHEADERID"))->currentData().toLongLong());
    generator.CFOOTERFILE = FINDFOOTERPATH(combo(QStringLiteral("BAFOOTERID"))->currentData().toLongLong());
    generator.GENERATE(true);
    // Brings the focus back to the button after the generator has finished, ready for another
    // document.
    if (QWidget* button = control(QStringLiteral("GENERATEBUTTON")))
        button->setFocus();
}

void TemplateForm::SELECTPATH() {
    const QString folder = VELTOSELECTDIR(m_window, recordMessage(QStringLiteral("Επιλέξτε path για τα παραγώμενα έγγραφα..."),
                                                                  QStringLiteral("Select path for generated documents...")));
    // An empty result leaves the earlier path as it was. Otherwise a closing backslash is added,
    // so that a file name can be put straight behind the path.
    if (!folder.isEmpty())
        ControlTable::putAsUser(control(QStringLiteral("BAPATH")), VELTOADDBACKSLASHTOPATHNAME(folder));
}

bool TemplateForm::askToEdit(const char* greek, const char* english) {
    // The question to continue goes on a line of its own under the given text; the answer is
    // returned as true or false for the callers to test.
    return MSGBOX(recordMessage(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
                  recordMessage(QString::fromUtf8(greek), QString::fromUtf8(english)) + CR +
                      recordMessage(QStringLiteral("Θέλετε να συνεχίσετε ;"), QStringLiteral("Do you wish to continue ?")),
                  QStringLiteral("?"), QStringLiteral("YN"), 2, true)
        .toBool();
}

void TemplateForm::OPENHEADERFILE() {
    // The combo's data is the id; no selection converts to 0 as well, so both mean there is no
    // header to open.
    const qint64 id = combo(QStringLiteral("BAHEADERID"))->currentData().toLongLong();
    if (id == 0)
        return;
    // Only the DBF form asks first; in the SQL form the file is opened at once. OPENFOOTERFILE
    // follows the same rule.
    if (dbf && !askToEdit("Πρόκειται να μεταβάλετε το header του υποδείγματος", "You are about to edit the template header"))
        return;
    openTemplateDocument(FINDHEADERPATH(id));
}

void TemplateForm::OPENFOOTERFILE() {
    const qint64 id = combo(QStringLiteral("BAFOOTERID"))->currentData().toLongLong();
    if (id == 0)
        return;
    if (dbf && !askToEdit("Πρόκειται να μεταβάλετε το footer του υποδείγματος", "You are about to edit the template footer"))
        return;
    openTemplateDocument(FINDFOOTERPATH(id));
}

void TemplateForm::OPENRELATIVEFILE() {
    const QString file = edit(QStringLiteral("BAFILE"))->text().trimmed();
    // Checked before the question, so the user is not asked about a file that is not there to
    // open.
    if (file.isEmpty())
        return;
    // The template itself is asked about in both forms, since what is opened is the original and
    // not a copy.
    if (askToEdit("Πρόκειται να μεταβάλετε το υπόδειγμα εγγράφου", "You are about to edit the template document"))
        openTemplateDocument(file);
}

void TemplateForm::HELPBUTTON() {
    showTemplateSymbols(m_window);
}

// --- SQL form

DWMAINSQLDOCTMPL::DWMAINSQLDOCTMPL(QWidget* owner) : VELTOSQLMAINWINDOW(owner) {
    CTABLE = QStringLiteral("DocTmpl");
    STABLECLASS = QStringLiteral("DOCTMPL");
    CKEYFIELDNAME = QStringLiteral("BaID");
    // A new row is first inserted with default values. It therefore has an id by the time
    // LEVELMANAGER writes the proposed code with an UPDATE on that id.
    CINSERTINTO = QStringLiteral("INSERT INTO DocTmpl DEFAULT VALUES");
    // Evaluated when the caption is needed, so it can use the action and key, which are not known
    // while the window is being constructed.
    BWINDOWCAPTION = [this]() -> QVariant {
        if (NUSERACTION == 1)
            return recordMessage(QStringLiteral("Νέο Υπόδειγμα Εγγράφου"), QStringLiteral("New Document Template"));
        return recordMessage(QStringLiteral("Υπόδειγμα Εγγράφου #"), QStringLiteral("Document Template #")) +
               XKEYFIELDVALUE.toString().trimmed();
    };
    TemplateForm::Store store;
    // An owner id of 0 or less means there is no owner row, and the empty code then leads
    // LEVELMANAGER to propose a top-level number.
    store.ownerCode = [this] {
        if (m_form->NOWNERID <= 0)
            return QString();
        SQLSelect select(QStringLiteral("SELECT BaCode FROM DocTmpl WHERE BaID = ?"), nullptr, {m_form->NOWNERID});
        return select.VELTOSQLEXECUTE() && !select.Eof() ? select.GETSQLDATA(1, QString()).toString() : QString();
    };
    // Needs nothing from the window: level and parent code are enough to work out the next number
    // from the BaCode column.
    store.nextPart = [](int level, const QString& parent) {
        return VELTONEXTSQLTREECODE(templateCodeLevels(), templateCodeLengths(), level, kTemplateCodeSeparator,
                                    QStringLiteral("DocTmpl"), QStringLiteral("BaCode"), QStringLiteral("BaCode"),
                                    parent);
    };
    // The row itself is left out by its id. Its proposed code is already stored at this point, so
    // it would otherwise report itself as a duplicate.
    store.codeExists = [this](const QString& key) {
        // Without their blanks on both sides: a server that keeps a code unpadded still matches.
        SQLSelect select(QStringLiteral("SELECT COUNT(*) FROM DocTmpl WHERE TRIM(BaCode) = ? AND BaID <> ?"), nullptr,
                         {key.trimmed(), XKEYFIELDVALUE});
        return select.VELTOSQLEXECUTE() && !select.Eof() && select.GETSQLDATA(1, 0).toLongLong() > 0;
    };
    store.writeCode = [this](const QString& key) {
        SQLStatement update(QStringLiteral("UPDATE DocTmpl SET BaCode = ? WHERE BaID = ?"), nullptr,
                            {key, XKEYFIELDVALUE});
        // The buffer is refreshed only after the update has gone through, as the row was changed
        // behind the buffer's back.
        if (update.VELTOSQLEXECUTE())
            UPDATEBUFFERDATASET();
    };
    store.storedCode = [this] { return FIELDGET(QStringLiteral("BaCode")).toString(); };
    // The Store is moved into the form, so the local one must not be used after this line.
    m_form = std::make_unique<TemplateForm>(this, m_controls, m_body, false, std::move(store));
    // One record at a time: the list's commands are the catalogue's.
    auto* menu = newStandardMenu(this);
    setMENU(menu);
    DISABLEEDITITEMS(menu);
    DISABLEMOVEITEMS(menu);
    if (auto* exit = findChild<QPushButton*>(QStringLiteral("CancelButton")))
        exit->setText(GLT({QStringLiteral("Εξοδος"), QStringLiteral("Exit"), QStringLiteral("Çıkış")}));
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("OKButton")))
        ok->setDefault(true);
    // The button belongs to the window and not to the control table, which is why control() falls
    // back to a search by name. It must exist before OPEN, where ENABLEDISABLEDOCFIELDS closes it
    // for a group.
    addButton(QStringLiteral("GENERATEBUTTON"), generateCaption(), [this] { m_form->GENERATEBUTTON(); });
}

DWMAINSQLDOCTMPL::~DWMAINSQLDOCTMPL() = default;

bool DWMAINSQLDOCTMPL::OPEN(const RecordOpening& opening) {
    // Set before the record is loaded, because the ownerCode callback reads it as soon as
    // LEVELMANAGER handles a new row.
    m_form->NOWNERID = opening.extra.value(0).toLongLong();
    if (!VELTOSQLMAINWINDOW::OPEN(opening))
        return false;
    // The order matters: the stored code is split into the boxes, then the level is set, and only
    // then can the prefix, header and footer be decided, as they depend on that level.
    m_form->POSTRECORDMOVE(NUSERACTION == 1);
    m_form->LEVELMANAGER(NUSERACTION);
    m_form->PREVALIDATE();
    m_form->HEADERFOOTERCONTROL(m_form->edit(QStringLiteral("BAFILE"))->text(), false);
    // Comes after the enabling steps, since a control they open would otherwise stay usable in
    // this mode.
    if (NUSERACTION == 3)
        DISABLEALLCONTROLS();
    m_form->control(QStringLiteral("BANAME"))->setFocus();
    return true;
}

bool DWMAINSQLDOCTMPL::DATAVALIDATION() {
    return m_form->DATAVALIDATION();
}

void DWMAINSQLDOCTMPL::PRECOMMIT() {
    const QString key = m_form->ASSEMBLYKEY();
    // An empty key leaves the code in the record untouched instead of blanking it.
    if (!key.isEmpty())
        FIELDPUT(QStringLiteral("BaCode"), key);
}

// --- DBF form

namespace {

// Gives the next-number search a table of its own, so the search does not move the record pointer
// of the window. If the file cannot be opened, the table comes back without its orders.
std::unique_ptr<DbfTable> openTemplateDbfTable() {
    auto table = std::make_unique<DbfTable>();
    if (table->open(QDir::current().filePath(DOCTMPLDBF::fileName()))) {
        // The sequence counts: BACODE is added second, which is the order number 2 that nextPart
        // passes on.
        table->addOrder(QStringLiteral("BAID"), QStringList{QStringLiteral("BAID")});
        table->addOrder(QStringLiteral("BACODE"), QStringList{QStringLiteral("BACODE")});
    }
    return table;
}

} // namespace

DWMAINDBFDOCTMPL::DWMAINDBFDOCTMPL(QWidget* owner) : VELTOMAINWINDOW(owner) {
    CKEYFIELDNAME = QStringLiteral("BAID");
    NKEYFIELDORDER = 1;
    BWINDOWCAPTION = [this](VELTODBSERVER& table, VELTOMAINWINDOW&) {
        if (NUSERACTION == 1)
            return recordMessage(QStringLiteral("Νέο Υπόδειγμα Εγγράφου"), QStringLiteral("New Document Template"));
        return recordMessage(QStringLiteral("Υπόδειγμα Εγγράφου #"), QStringLiteral("Document Template #")) +
               QString::number(qint64(table.fieldGet(QStringLiteral("BAID")).toDouble()));
    };
    TemplateForm::Store store;
    store.ownerCode = [this] {
        if (m_form->NOWNERID <= 0 || !m_lookup)
            return QString();
        // The order is rebuilt before the search because seek() relies on it, and rows may have
        // been written through another table object in the meantime.
        m_lookup->table().reindex();
        m_lookup->setOrder(1);
        return m_lookup->seek(double(m_form->NOWNERID)) ? m_lookup->fieldGet(QStringLiteral("BACODE")).toString()
                                                         : QString();
    };
    store.nextPart = [](int level, const QString& parent) {
        // The function openTemplateDbfTable itself is passed, not a table, so the search opens the
        // file when it needs it.
        return VELTONEXTDBFTREECODE(templateCodeLevels(), templateCodeLengths(), level, kTemplateCodeSeparator,
                                    openTemplateDbfTable, 2, QStringLiteral("BACODE"), parent);
    };
    store.codeExists = [this](const QString& key) {
        if (!m_lookup || !server())
            return false;
        // Identifies the window's own row by its record number, which the loop leaves out so that
        // the row does not clash with itself.
        const qint64 own = server()->recNo();
        m_lookup->table().reindex();
        // Walks the lookup table instead of the window's own, so the record being edited stays the
        // current one. Codes are compared without blanks, so "01" and "01       " count as the
        // same.
        for (m_lookup->goTop(); !m_lookup->eof(); m_lookup->skip())
            if (m_lookup->recNo() != own &&
                m_lookup->fieldGet(QStringLiteral("BACODE")).toString().trimmed() == key.trimmed())
                return true;
        return false;
    };
    store.writeCode = [this](const QString& key) {
        if (server()) {
            // Written and committed at once, so that the number is in the file before OK and
            // another window's search can see it.
            server()->fieldPut(QStringLiteral("BACODE"), key);
            server()->commit();
        }
    };
    store.storedCode = [this] {
        return server() ? server()->fieldGet(QStringLiteral("BACODE")).toString() : QString();
    };
    // The true selects the DBF layout and its rules, such as the merge switch that follows the
    // kind of file.
    m_form = std::make_unique<TemplateForm>(this, m_controls, m_body, true, std::move(store));
    addButton(QStringLiteral("GENERATEBUTTON"), generateCaption(), [this] { m_form->GENERATEBUTTON(); });
    addButton(QStringLiteral("OKButton"), recordText("ΟΚ"), [this] { OKBUTTON(); })->setDefault(true);
    addButton(QStringLiteral("CancelButton"), {QStringLiteral("Εξοδος"), QStringLiteral("Exit"), QStringLiteral("Çıkış")},
              [this] { CANCELBUTTON(); });
    auto* menu = newStandardMenu(this);
    setMENU(menu);
    DISABLEEDITITEMS(menu);
    DISABLEMOVEITEMS(menu);
}

DWMAINDBFDOCTMPL::~DWMAINDBFDOCTMPL() = default;

VELTODBSERVER* DWMAINDBFDOCTMPL::makeTable() {
    return new DOCTMPLDBF;
}

bool DWMAINDBFDOCTMPL::OPEN(VELTODBSERVER* table, const DbfRecordOpening& opening) {
    // Without a master id the owner is 0, which ownerCode turns into an empty code and so into a
    // new row at the top level.
    m_form->NOWNERID = opening.masterId.value_or(0);
    // A second table object on the same data for the owner and duplicate searches. It is made
    // before the base class opens the record, so the callbacks find it ready; the window is its
    // parent and CLOSE closes it.
    m_lookup = new DOCTMPLDBF(this);
    if (!VELTOMAINWINDOW::OPEN(table, opening))
        return false;
    // Same sequence as in the SQL window: split the code, set the level, refine the controls, and
    // close everything last when the action is 3.
    m_form->POSTRECORDMOVE(NUSERACTION == 1);
    m_form->LEVELMANAGER(NUSERACTION);
    m_form->PREVALIDATE();
    m_form->HEADERFOOTERCONTROL(m_form->edit(QStringLiteral("BAFILE"))->text(), false);
    if (NUSERACTION == 3)
        DISABLEALLCONTROLS();
    m_form->control(QStringLiteral("BANAME"))->setFocus();
    return true;
}

bool DWMAINDBFDOCTMPL::DATAVALIDATION() {
    return m_form->DATAVALIDATION();
}

void DWMAINDBFDOCTMPL::PRECOMMIT() {
    const QString key = m_form->ASSEMBLYKEY();
    // The code goes to the record only when there is one to write and a table to take it;
    // otherwise the stored code stays.
    if (!key.isEmpty() && server())
        server()->fieldPut(QStringLiteral("BACODE"), key);
}

void DWMAINDBFDOCTMPL::CLOSE() {
    // Still null if OPEN was not reached, hence the check. The lookup table is closed before the
    // base class closes the window.
    if (m_lookup)
        m_lookup->close();
    VELTOMAINWINDOW::CLOSE();
}
