/*
 * Shows three category levels side by side, with levels 2 and 3 filtered by the current row of the
 * list before them. The table, column and dialog class names must be set before INIT, which builds
 * the controls and loads level 1; from there currentRowMoved fills the lower levels, while an
 * empty list clears those below it directly. Rows of levels 1 and 2 are added and edited in a
 * separate dialog. In select mode rows are gathered in OLISTVIEW, and done turns them into
 * ARETURNARRAY for the caller.
 */
#include "framework/CategoriesWindow.h"

#include <memory>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "framework/CategoriesDialog.h"
#include "menus/menu/VeltoMenu.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOCATEGORIESWINDOW, VELTODIALOG)

namespace {

QPushButton* levelButton(QWidget* parent, const QString& name, const QString& greek,
                         const QString& english) {
    auto* button = new QPushButton(greekOrEnglish(greek, english), parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so without this Return in a search edit could
    // press one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

VELTOCATEGORIESWINDOW::VELTOCATEGORIESWINDOW(QWidget* owner) : VELTODIALOG(owner) {}

// Meant to run once, as it creates the controls anew. An argument that is present but empty still
// turns on select mode; only an absent one leaves it as it was. The mode is set before
// buildControls, which decides whether the selection list is shown, and the rows are loaded last
// because that needs the browsers and their connections.
void VELTOCATEGORIESWINDOW::INIT(const std::optional<Pairs>& existing) {
    if (existing) {
        AEXISTINGVALUES = *existing;
        LSELECTMODE = true;
    }
    buildControls();
    LFROMOKBUTTON = false;
    CLEARSEARCHVALUES();
    LOADDATAVALUES();
    TRIGGERBROWSER1(QString());
}

void VELTOCATEGORIESWINDOW::buildControls() {
    auto* grid = new QGridLayout;
    addBodyLayout(grid);
    OSEARCHCONTROL1 = new QLineEdit(this);
    OSEARCHCONTROL1->setObjectName(QStringLiteral("SEARCH1"));
    OSEARCHCONTROL2 = new QLineEdit(this);
    OSEARCHCONTROL2->setObjectName(QStringLiteral("SEARCH2"));
    OSEARCHCONTROL2->hide(); // the concrete window's own search, when it has one
    grid->addWidget(
        new QLabel(greekOrEnglish(QStringLiteral("Αναζήτηση"), QStringLiteral("Search")), this), 0,
        0);
    grid->addWidget(OSEARCHCONTROL1, 0, 1, 1, 2);
    // A search runs when the edit is left with a changed text (or Return).
    connect(OSEARCHCONTROL1, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Return and again when the focus leaves. The flag is cleared
        // before the search, since a warning box shown by it takes the focus and could start the
        // same search a second time.
        if (OSEARCHCONTROL1->isModified()) {
            OSEARCHCONTROL1->setModified(false);
            SEARCHLEVEL1();
        }
    });
    connect(OSEARCHCONTROL2, &QLineEdit::editingFinished, this, [this] {
        if (OSEARCHCONTROL2->isModified()) {
            OSEARCHCONTROL2->setModified(false);
            SEARCHLEVEL3();
        }
    });

    const QString tables[3] = {SDSNAME1, SDSNAME2, SDSNAME3};
    const QString codes[3] = {CFLDCODE1, CFLDCODE2, CFLDCODE3};
    const QString names[3] = {CFLDDSCR1, CFLDDSCR2, CFLDDSCR3};
    const QString orders[3] = {CSEARCHORDERBY1, CSEARCHORDERBY2, CSEARCHORDERBY3};
    QPointer<CategoryBrowser>* browsers[3] = {&OBROWSER1, &OBROWSER2, &OBROWSER3};
    QPushButton** newButtons[3] = {&ONEWBUTTON1, &ONEWBUTTON2, &ONEWBUTTON3};
    QPushButton** printButtons[3] = {&OPRINTBUTTON1, &OPRINTBUTTON2, &OPRINTBUTTON3};
    QPushButton** deleteButtons[3] = {&ODELETEBUTTON1, &ODELETEBUTTON2, &ODELETEBUTTON3};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        auto* list = new CategoryBrowser(tables[i], codes[i], names[i], this);
        list->setObjectName(QStringLiteral("BROWSER") + n);
        list->setOrderBy(orders[i].isEmpty() ? codes[i] : orders[i]);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, i, list](const QPoint& at) {
                    if (VELTOMENU* menu = popupMenu(i + 1))
                        menu->SHOWASPOPUPOLD(list, list->viewport()->mapToGlobal(at));
                });
        *browsers[i] = list;
        *newButtons[i] = levelButton(this, QStringLiteral("NEWBUTTON") + n, QStringLiteral("Νέα"),
                                     QStringLiteral("New"));
        *printButtons[i] = levelButton(this, QStringLiteral("PRINTBUTTON") + n,
                                       QStringLiteral("Εκτύπωση"), QStringLiteral("Print"));
        *deleteButtons[i] = levelButton(this, QStringLiteral("DELETEBUTTON") + n,
                                        QStringLiteral("Διαγραφή"), QStringLiteral("Delete"));
        // Each level takes three grid columns, one per button: level 2 has i = 1 and fills columns
        // 3 to 5. The selection list follows in column 9.
        grid->addWidget(list, 1, i * 3, 1, 3);
        grid->addWidget(*newButtons[i], 2, i * 3);
        grid->addWidget(*printButtons[i], 2, i * 3 + 1);
        grid->addWidget(*deleteButtons[i], 2, i * 3 + 2);
    }
    // Connected before rows are loaded, so the first load by INIT can already carry down to levels
    // 2 and 3.
    connect(OBROWSER1, &CategoryBrowser::currentRowMoved, this,
            &VELTOCATEGORIESWINDOW::REBUILDRELATIONLEVEL2);
    connect(OBROWSER2, &CategoryBrowser::currentRowMoved, this,
            &VELTOCATEGORIESWINDOW::REBUILDRELATIONLEVEL3);
    connect(ONEWBUTTON1, &QPushButton::clicked, this, &VELTOCATEGORIESWINDOW::NEWDATA1);
    connect(ONEWBUTTON2, &QPushButton::clicked, this, &VELTOCATEGORIESWINDOW::NEWDATA2);
    connect(ONEWBUTTON3, &QPushButton::clicked, this, &VELTOCATEGORIESWINDOW::NEWLEVEL3);
    connect(ODELETEBUTTON1, &QPushButton::clicked, this, &VELTOCATEGORIESWINDOW::DELDATA1);
    connect(ODELETEBUTTON2, &QPushButton::clicked, this, &VELTOCATEGORIESWINDOW::DELDATA2);
    connect(ODELETEBUTTON3, &QPushButton::clicked, this, &VELTOCATEGORIESWINDOW::DELETELEVEL3);
    connect(OPRINTBUTTON1, &QPushButton::clicked, this,
            &VELTOCATEGORIESWINDOW::TRIGGERREPORTBYCODE1);
    connect(OPRINTBUTTON2, &QPushButton::clicked, this, &VELTOCATEGORIESWINDOW::TRIGGERREPORT2);
    connect(OPRINTBUTTON3, &QPushButton::clicked, this, &VELTOCATEGORIESWINDOW::TRIGGERREPORT3);

    OLISTVIEW = new QTreeWidget(this);
    OLISTVIEW->setObjectName(QStringLiteral("LISTVIEW"));
    OLISTVIEW->setRootIsDecorated(false);
    OLISTVIEW->setSelectionBehavior(QAbstractItemView::SelectRows); // full-row selection
    OLISTVIEW->setHeaderLabels(
        {greekOrEnglish(QStringLiteral("Κωδικός"), QStringLiteral("Code")),
         greekOrEnglish(QStringLiteral("Περιγραφή"), QStringLiteral("Name"))});
    const int unit = OLISTVIEW->fontMetrics().averageCharWidth();
    OLISTVIEW->header()->resizeSection(0, 7 * unit);
    OLISTVIEW->header()->resizeSection(1, 35 * unit);
    OLISTVIEW->setVisible(LSELECTMODE);
    connect(OLISTVIEW, &QTreeWidget::itemDoubleClicked, this, &VELTOCATEGORIESWINDOW::DESELECTITEM);
    grid->addWidget(OLISTVIEW, 1, 9, 2, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBUTTON"));
    QPushButton* cancel =
        buttons->addButton(greekOrEnglish(QStringLiteral("Εξοδος"), QStringLiteral("Cancel")),
                           QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CANCELBUTTON"));
    connect(ok, &QPushButton::clicked, this, &VELTOCATEGORIESWINDOW::OKBUTTON);
    connect(cancel, &QPushButton::clicked, this, &VELTOCATEGORIESWINDOW::CANCELBUTTON);
    grid->addWidget(buttons, 3, 0, 1, 10);
}

CategoryBrowser* VELTOCATEGORIESWINDOW::browser(int level) const {
    return level == 1   ? OBROWSER1.data()
           : level == 2 ? OBROWSER2.data()
           : level == 3 ? OBROWSER3.data()
                        : nullptr;
}

void VELTOCATEGORIESWINDOW::CLEARSEARCHVALUES() {
    OSEARCHCONTROL1->clear();
    OSEARCHCONTROL2->clear();
}

void VELTOCATEGORIESWINDOW::LOADDATAVALUES() {
    for (const QStringList& pair : AEXISTINGVALUES)
        new QTreeWidgetItem(OLISTVIEW, {pair.value(0), pair.value(1)});
}

void VELTOCATEGORIESWINDOW::SEARCHLEVEL1() {
    SEARCH(OSEARCHCONTROL1->text().trimmed(), 1);
}

// Empty text brings back the full first level. At level 1 the text must match the start of the
// description, so Ab finds names beginning with Ab; text for another level changes nothing here.
// Both working branches put the list back in code order and leave the search edits empty.
void VELTOCATEGORIESWINDOW::SEARCH(const QString& text, int level) {
    if (text.isEmpty()) {
        OBROWSER1->setOrderBy(CFLDCODE1);
        TRIGGERBROWSER1(QString());
    } else if (level == 1) {
        OBROWSER1->setOrderBy(CFLDCODE1);
        OBROWSER1->setCondition(CFLDDSCR1 + QStringLiteral(" LIKE ? ESCAPE '!'"),
                                {sqlLikeEscaped(text) + QLatin1Char('%')});
        OBROWSER1->refresh();
        OBROWSER1->goTop();
        CONTROLACTIONITEMS(1);
        if (OBROWSER1->rowCountShown() == 0) {
            // No row means no row move to pull the lower levels along; this call empties level 1
            // and, through it, levels 2 and 3.
            TRIGGERBROWSER1(QStringLiteral("-1"));
            VELTOWARNINGBOX(
                greekOrEnglish(QStringLiteral("Δεν βρέθηκαν εγγραφές για τα κριτήρια που δώσατε"),
                               QStringLiteral("No records found matching the search elements")));
            CLEARSEARCHVALUES();
            OSEARCHCONTROL1->setFocus();
            return;
        }
    } else {
        return;
    }
    CLEARSEARCHVALUES();
}

// The code picks the rows: -1 none, blank all, and anything else the codes from that one on, so 05
// shows 05, 06 and higher but not 04.
void VELTOCATEGORIESWINDOW::TRIGGERBROWSER1(const QString& code) {
    if (code == QLatin1String("-1"))
        OBROWSER1->setNoRows();
    else if (code.trimmed().isEmpty())
        OBROWSER1->setCondition(QString());
    else
        OBROWSER1->setCondition(CFLDCODE1 + QStringLiteral(" >= ?"), {code});
    OBROWSER1->refresh();
    OBROWSER1->goTop();
    CONTROLACTIONITEMS(1);
    // With rows, level 2 follows through currentRowMoved; with none there is no current row to
    // move, so the lower levels are cleared by hand. TRIGGERBROWSER2 does the same for level 3.
    if (OBROWSER1->rowCountShown() == 0)
        TRIGGERBROWSER2(QString());
}

void VELTOCATEGORIESWINDOW::TRIGGERBROWSER2(const QString& parent) {
    // No parent, no rows: an empty code would select every row of the level.
    if (parent.trimmed().isEmpty())
        OBROWSER2->setNoRows();
    else
        OBROWSER2->setChildrenOf(parent.trimmed());
    OBROWSER2->refresh();
    OBROWSER2->goTop();
    CONTROLACTIONITEMS(2);
    if (OBROWSER2->rowCountShown() == 0)
        TRIGGERBROWSER3(QString());
}

void VELTOCATEGORIESWINDOW::TRIGGERBROWSER3(const QString& parent) {
    if (parent.trimmed().isEmpty())
        OBROWSER3->setNoRows();
    else
        OBROWSER3->setChildrenOf(parent.trimmed());
    OBROWSER3->refresh();
    OBROWSER3->goTop();
    CONTROLACTIONITEMS(3);
}

void VELTOCATEGORIESWINDOW::REBUILDRELATIONLEVEL2() {
    TRIGGERBROWSER2(OBROWSER1->currentCode());
}

void VELTOCATEGORIESWINDOW::REBUILDRELATIONLEVEL3() {
    TRIGGERBROWSER3(OBROWSER2->currentCode());
}

void VELTOCATEGORIESWINDOW::NEWDATA1() {
    newData(1);
}
void VELTOCATEGORIESWINDOW::NEWDATA2() {
    newData(2);
}
void VELTOCATEGORIESWINDOW::EDITDATA1() {
    editData(1);
}
void VELTOCATEGORIESWINDOW::EDITDATA2() {
    editData(2);
}

// The object is held as a QObject first, so one of the wrong class is destroyed on the early
// return; ownership passes to the caller only once the cast has confirmed the type. On null the
// callers leave without a message.
std::unique_ptr<VELTOCATEGORIESDIALOG> VELTOCATEGORIESWINDOW::createDialog(int level) {
    // Only classes of the registry, and only record dialogs of categories.
    std::unique_ptr<QObject> created(
        ClassRegistry::create(level == 1 ? SDIALOGWINDOW1 : SDIALOGWINDOW2, this));
    if (!qobject_cast<VELTOCATEGORIESDIALOG*>(created.get()))
        return nullptr;
    return std::unique_ptr<VELTOCATEGORIESDIALOG>(
        static_cast<VELTOCATEGORIESDIALOG*>(created.release()));
}

void VELTOCATEGORIESWINDOW::newData(int level) {
    if (LNOEDIT) {
        NOACCESSMESSAGE();
        return;
    }
    // OPEN already inserts a row, so the access check and the parent check have to come before it.
    const QString parent = level == 2 ? OBROWSER1->currentCode() : QString();
    if (level == 2 && parent.isEmpty())
        return; // a level-2 row needs its level-1 parent
    const std::unique_ptr<VELTOCATEGORIESDIALOG> dialog = createDialog(level);
    if (!dialog)
        return;
    CategoryBrowser* list = browser(level);
    if (!dialog->OPEN(1, list, parent, list->table(), list->codeColumn()))
        return;
    runModal(*dialog);
    if (!dialog->LACCEPTCHANGES)
        return;
    // The user may have changed the proposed code, so CLASTCODE is looked up and not the proposal.
    // The level 1 reload drops a search condition that could hide the new row; level 2 is reloaded
    // for the parent read before the dialog opened.
    const QString code = dialog->CLASTCODE;
    if (level == 1)
        TRIGGERBROWSER1(QString());
    else
        TRIGGERBROWSER2(parent);
    list->goKey(code);
}

// Unlike newData it opens without edit rights too, so the record can still be looked at. No reload
// follows, because the dialog's done refreshes the list passed to it.
void VELTOCATEGORIESWINDOW::editData(int level) {
    CategoryBrowser* list = browser(level);
    if (list->currentCode().isEmpty())
        return;
    const std::unique_ptr<VELTOCATEGORIESDIALOG> dialog = createDialog(level);
    if (!dialog)
        return;
    const QString parent = level == 2 ? OBROWSER1->currentCode() : QString();
    dialog->LNOEDIT = LNOEDIT; // the dialog refuses OK itself
    if (dialog->OPEN(2, list, parent, list->table(), list->codeColumn()))
        runModal(*dialog);
}

// Copies the current row into the selection list, in select mode only. The code alone decides
// about duplicates: a listed 05 is refused even if its description differs.
void VELTOCATEGORIESWINDOW::SELECTITEM(int level) {
    CategoryBrowser* list = browser(level);
    if (!LSELECTMODE || !list || list->currentCode().isEmpty())
        return;
    const QString code = list->currentCode();
    const QString descr = list->currentDescr();
    for (int i = 0; i < OLISTVIEW->topLevelItemCount(); ++i) {
        if (OLISTVIEW->topLevelItem(i)->text(0) == code) {
            VELTOWARNINGBOX(QStringLiteral("Η εγγραφή :") + CR + code + QStringLiteral(" - ") +
                            descr + CR + QStringLiteral("έχει ήδη επιλεχθεί"));
            return;
        }
    }
    new QTreeWidgetItem(OLISTVIEW, {code, descr});
}

// Deleting an item takes it out of its tree, and with no current item the delete of null does
// nothing.
void VELTOCATEGORIESWINDOW::DESELECTITEM() {
    delete OLISTVIEW->currentItem();
}

void VELTOCATEGORIESWINDOW::DESELECTALLITEMS() {
    OLISTVIEW->clear();
}

void VELTOCATEGORIESWINDOW::OKBUTTON() {
    // done reads this flag to choose the result, so it has to be set first.
    LFROMOKBUTTON = true;
    done(QDialog::Accepted);
}

void VELTOCATEGORIESWINDOW::CANCELBUTTON() {
    done(QDialog::Rejected);
}

// Pairs come in list order, each as code and description; rows added by SELECTITEM stand after
// those loaded by INIT.
VELTOCATEGORIESWINDOW::Pairs VELTOCATEGORIESWINDOW::CREATERETURNARRAY() const {
    Pairs pairs;
    for (int i = 0; i < OLISTVIEW->topLevelItemCount(); ++i)
        pairs << QStringList{OLISTVIEW->topLevelItem(i)->text(0),
                             OLISTVIEW->topLevelItem(i)->text(1)};
    return pairs;
}

// Only OK returns the edited list; otherwise the pairs given to INIT come back unchanged, so the
// caller can take ARETURNARRAY without asking how the dialog ended. The result is stored before
// the base class ends the dialog.
void VELTOCATEGORIESWINDOW::done(int result) {
    ARETURNARRAY = LFROMOKBUTTON ? CREATERETURNARRAY() : AEXISTINGVALUES;
    VELTODIALOG::done(result);
}
