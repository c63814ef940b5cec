/*
 * Lets the user type texts into three grids and turns them into a condition that tests whether the
 * caller's field contains them, plus a readable summary. The buttons only set LACCEPTCHANGES and
 * close; done() then reads that flag and builds the results, either from the grids or from the
 * previous selection. Both routes pass through usedTexts and buildResults, so they yield the same
 * form. The caller's settings, such as CEVALUATEDEXPR and sqlMode, must be in place before the
 * dialog closes.
 */
#include "printing/filters/AndOrNotTextDialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>

#include "controls/EscControls.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/TextFunctions.h"
#include "gui/DialogResource.h"
#include "printing/filters/AndOrNotDialog.h"
#include "sql/SqlLiterals.h"

using DialogResource::control;

TOLVARIN_REGISTER_CLASS(VELTOANDORNOTTEXTBROWSER, QTableWidget, QWidget)

VELTOANDORNOTTEXTBROWSER::VELTOANDORNOTTEXTBROWSER(QWidget* owner) : QTableWidget(owner) {
    installEscapeRule(this);
}

// Has to run before rows are filled: without the column, setItem would have no cell to put a text
// in.
void VELTOANDORNOTTEXTBROWSER::SETBEHAVIOR() {
    setColumnCount(1);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
}

// The new row needs an item of its own before editItem can open an editor on it. A row left blank
// does no harm, as usedTexts drops it later.
void VELTOANDORNOTTEXTBROWSER::appendAndEdit() {
    const int row = rowCount();
    insertRow(row);
    setItem(row, 0, new QTableWidgetItem(QString()));
    setCurrentCell(row, 0);
    editItem(item(row, 0));
}

// Text in an open editor is not yet in the cell's item, so OK calls this before anything reads the
// grids. Without it the text being typed would be lost.
void VELTOANDORNOTTEXTBROWSER::commitEdit() {
    if (state() != QAbstractItemView::EditingState)
        return;
    // Moving the current cell commits the open editor's text.
    const QModelIndex current = currentIndex();
    setCurrentIndex(QModelIndex());
    setCurrentIndex(current);
}

void VELTOANDORNOTTEXTBROWSER::keyPressEvent(QKeyEvent* event) {
    // Taken before the base class handles the key, because Down moves the current row. With three
    // rows and row 1 current, the base moves to row 2; a test made afterwards would see the last
    // row and append a needless one. An empty grid has current row -1 and counts as at the end, so
    // Down starts its first row.
    const bool atEnd = currentRow() < 0 || currentRow() == rowCount() - 1;
    QTableWidget::keyPressEvent(event);
    auto* dialog = qobject_cast<VELTOANDORNOTTEXTDIALOG*>(window());
    // In a window of another kind the grid behaves as a plain table.
    if (!dialog)
        return;
    if (event->key() == Qt::Key_Delete)
        dialog->ONDELETEKEY(this);
    else if (event->key() == Qt::Key_Down && atEnd)
        dialog->ONDOWNARROWKEY(this);
}

VELTOANDORNOTTEXTDIALOG::VELTOANDORNOTTEXTDIALOG(QWidget* owner, const QVariantList& extra)
    : QDialog(owner) {
    DialogResource::build(this, QStringLiteral("VELTOANDORNOTTEXTDIALOG"));
    setObjectName(QStringLiteral("VELTOANDORNOTTEXTDIALOG"));
    // value() yields a null variant for an absent element, so a short parameter list means an
    // empty caption or no previous selection.
    CWINDOWCAPTION = extra.value(0).toString();
    AEXISTINGVALUES = extra.value(1);
    const char* const names[][3] = {{"LISTAND", "ADDANDBUTTON", "DELETEANDBUTTON"},
                                    {"LISTOR", "ADDORBUTTON", "DELETEORBUTTON"},
                                    {"LISTNOT", "ADDNOTBUTTON", "DELETENOTBUTTON"}};
    const QFont buttonFont = DialogResource::fontFor(QStringLiteral("MS Sans Serif"), 12);
    for (int k = 0; k < 3; ++k) {
        auto* grid = control<VELTOANDORNOTTEXTBROWSER>(this, QLatin1String(names[k][0]));
        m_grids[k] = grid;
        auto* add = control<QPushButton>(this, QLatin1String(names[k][1]));
        auto* remove = control<QPushButton>(this, QLatin1String(names[k][2]));
        add->setFont(buttonFont);
        remove->setFont(buttonFont);
        connect(add, &QPushButton::clicked, grid, &VELTOANDORNOTTEXTBROWSER::appendAndEdit);
        connect(remove, &QPushButton::clicked, this, [this, grid] { ONDELETEKEY(grid); });
    }
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTOANDORNOTTEXTDIALOG::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &VELTOANDORNOTTEXTDIALOG::CANCELBUTTON);
    VELTOTRANSLATE();
    // The grids must have their column before LOADEXISTINGVALUES puts items in it.
    PREPAREDATABROWSERS();
    LOADEXISTINGVALUES();
    m_grids[0]->setFocus();
}

void VELTOANDORNOTTEXTDIALOG::VELTOTRANSLATE() {
    translateAndOrNotCaptions(this, CWINDOWCAPTION);
}

void VELTOANDORNOTTEXTDIALOG::PREPAREDATABROWSERS() {
    // The column caption follows the forced-English switch alone.
    const QString caption = GLFORCEENGLISH ? QStringLiteral("Text") : QStringLiteral("Κείμενο");
    for (VELTOANDORNOTTEXTBROWSER* grid : m_grids) {
        grid->SETBEHAVIOR();
        grid->setHorizontalHeaderLabels({caption});
    }
}

void VELTOANDORNOTTEXTDIALOG::LOADEXISTINGVALUES() {
    const QVariantList lists = AEXISTINGVALUES.toList();
    // The type is tested as well as the size because toList() also converts a plain QStringList:
    // three bare texts would otherwise pass as three relation lists. Anything but a list of three
    // leaves the grids empty.
    if (AEXISTINGVALUES.typeId() != QMetaType::QVariantList || lists.size() != 3)
        return;
    for (int k = 0; k < 3; ++k) {
        const QStringList texts = lists[k].toStringList();
        for (const QString& text : texts) {
            const int row = m_grids[k]->rowCount();
            m_grids[k]->insertRow(row);
            m_grids[k]->setItem(row, 0, new QTableWidgetItem(text));
        }
        if (!texts.isEmpty())
            m_grids[k]->setCurrentCell(0, 0);
    }
}

void VELTOANDORNOTTEXTDIALOG::ONDELETEKEY(VELTOANDORNOTTEXTBROWSER* grid) {
    const int row = grid->currentRow();
    if (row < 0)
        return;
    grid->removeRow(row);
    // Selects the row above the removed one, or the new first row when the first was removed:
    // deleting row 2 selects row 1, deleting row 0 selects row 0. Repeated deletes thus work
    // without a new click.
    if (grid->rowCount() > 0)
        grid->setCurrentCell(std::max(0, row - 1), 0);
}

void VELTOANDORNOTTEXTDIALOG::ONDOWNARROWKEY(VELTOANDORNOTTEXTBROWSER* grid) {
    grid->appendAndEdit();
}

// Stops at the first text with a quote, so one message appears however many there are. In DBF mode
// the texts are placed between double quotes inside the expression, where a quote of their own
// would end the literal early.
bool VELTOANDORNOTTEXTDIALOG::VALIDATETEXTFORQUOTES() {
    for (VELTOANDORNOTTEXTBROWSER* grid : m_grids)
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QTableWidgetItem* cell = grid->item(row, 0);
            const QString text = cell ? cell->text().trimmed() : QString();
            if (!text.contains(QLatin1Char('\'')) && !text.contains(QLatin1Char('"')))
                continue;
            if (GLFORCEENGLISH)
                MSGBOX(QStringLiteral("Caution"),
                       QStringLiteral("The quote characters ' and \", are not allowed") + CR +
                           QStringLiteral("Εdit the text that contain them"),
                       QStringLiteral("*"), QStringLiteral("O"), 1, true);
            else
                MSGBOX(QStringLiteral("Προσοχή"),
                       QStringLiteral("Οι χαρακτήρες των εισαγωγικών ' και \", δεν επιτρέπονται") +
                           CR + QStringLiteral("Διορθώστε τα κείμενα που τους περιέχουν"),
                       QStringLiteral("*"), QStringLiteral("O"), 1, true);
            return false;
        }
    return true;
}

// Trims each text, upper-cases it when LFULLGREEKUPPER is set, and drops what is then empty. An
// empty text must not get through: in SQL mode it would become the pattern %%, which matches every
// non-null value.
QStringList VELTOANDORNOTTEXTDIALOG::usedTexts(const QStringList& raw) const {
    QStringList texts;
    for (const QString& text : raw) {
        const QString used = LFULLGREEKUPPER ? FULLGREEKUPPER(text.trimmed()) : text.trimmed();
        if (!used.isEmpty())
            texts << used;
    }
    return texts;
}

QStringList VELTOANDORNOTTEXTDIALOG::CREATESUBARRAY(VELTOANDORNOTTEXTBROWSER* grid) const {
    QStringList raw;
    // A row may have no item, in which case it adds nothing.
    for (int row = 0; row < grid->rowCount(); ++row)
        if (const QTableWidgetItem* cell = grid->item(row, 0))
            raw << cell->text();
    return usedTexts(raw);
}

// Builds one relation's condition from cleaned texts. In SQL mode params must not be null and
// receives one pattern per placeholder, in the same order; DBF mode leaves it untouched. With
// field F and text ab, DBF mode gives ("ab"$F), or G("ab", F) when CFUNCTIONNAME is G; NOT puts !
// in front. An empty list gives an empty string.
QString VELTOANDORNOTTEXTDIALOG::CREATESUBFILTER(const QStringList& texts, int relation,
                                                 QVariantList* params) const {
    if (relation < RELATION_AND || relation > RELATION_NOT)
        return {};
    // All four joiners are exactly five characters long, hence the extra space in the OR forms.
    // Each text is written with its joiner in front, and mid(5) at the end cuts off the first one;
    // a joiner of another length would break that cut.
    const QString andJoiner = sqlMode ? QStringLiteral(" AND ") : QStringLiteral(".AND.");
    const QString orJoiner = sqlMode ? QStringLiteral(" OR  ") : QStringLiteral(".OR. ");
    const QString& e = CEVALUATEDEXPR;
    const bool negate = relation == RELATION_NOT;
    QString filter;
    for (const QString& t : texts) {
        // NOT joins its negated tests with AND, since none of the texts may occur.
        filter += relation == RELATION_OR ? orJoiner : andJoiner;
        if (sqlMode) {
            filter += e + (negate ? QStringLiteral(" NOT LIKE ?") : QStringLiteral(" LIKE ?")) +
                      QStringLiteral(" ESCAPE '") + QLatin1Char(SQL_LIKE_ESCAPE_CHAR) +
                      QLatin1Char('\'');
            params->append(QLatin1Char('%') + sqlLikeEscaped(t) + QLatin1Char('%'));
        } else {
            const QString test =
                CFUNCTIONNAME.isEmpty()
                    ? QStringLiteral("(\"") + t + QStringLiteral("\"$") + e + QLatin1Char(')')
                    : CFUNCTIONNAME + QStringLiteral("(\"") + t + QStringLiteral("\", ") + e +
                          QLatin1Char(')');
            filter += (negate ? QStringLiteral("!") : QString()) + test;
        }
    }
    return filter.mid(5);
}

// Expects three cleaned lists in the order AND, OR, NOT, and rebuilds condition, parameters and
// summary together so that they describe the same selection. In DBF mode, AND ab with NOT cd on
// field F gives ((("ab"$F)).AND.(!("cd"$F))) and the summary AND : [ab] NOT : [cd].
void VELTOANDORNOTTEXTDIALOG::buildResults(const QList<QStringList>& lists) {
    const QString joiner = sqlMode ? QStringLiteral(" AND ") : QStringLiteral(".AND.");
    CFILTEREXPR.clear();
    // Cleared together with the condition; values left from an earlier call would shift every
    // placeholder's value.
    AFILTERPARAMS.clear();
    for (int k = 0; k < 3; ++k)
        if (const QString sub = CREATESUBFILTER(lists[k], k + 1, &AFILTERPARAMS); !sub.isEmpty())
            CFILTEREXPR += QLatin1Char('(') + sub + QLatin1Char(')') + joiner;
    // Every part ends with a joiner, so the last five characters go. The outer parentheses let the
    // caller combine the condition with others without changing its precedence.
    if (!CFILTEREXPR.isEmpty())
        CFILTEREXPR = QLatin1Char('(') + CFILTEREXPR.chopped(5) + QLatin1Char(')');

    static const char* const words[] = {"AND", "OR", "NOT"};
    CFILTERTEXT.clear();
    for (int k = 0; k < 3; ++k)
        if (!lists[k].isEmpty())
            CFILTERTEXT += QLatin1String(words[k]) + QStringLiteral(" : [") +
                           lists[k].join(QLatin1Char(',')) + QStringLiteral("] ");
    CFILTERTEXT = CFILTERTEXT.trimmed();
}

// The result has the shape LOADEXISTINGVALUES accepts, so it can be handed back as the previous
// selection of a later dialog. It holds the cleaned texts, not those typed.
void VELTOANDORNOTTEXTDIALOG::CREATERETURNARRAY() {
    ARETURNARRAY = QVariantList{CREATESUBARRAY(m_grids[0]), CREATESUBARRAY(m_grids[1]),
                                CREATESUBARRAY(m_grids[2])};
}

void VELTOANDORNOTTEXTDIALOG::CREATERETURNFILTER() {
    buildResults(
        {CREATESUBARRAY(m_grids[0]), CREATESUBARRAY(m_grids[1]), CREATESUBARRAY(m_grids[2])});
}

void VELTOANDORNOTTEXTDIALOG::CREATEFILTERTEXT() {
    CREATERETURNFILTER();
}

void VELTOANDORNOTTEXTDIALOG::OKBUTTON() {
    // Must precede the check, which sees only texts already stored in the cells. A failed check
    // leaves the dialog open with the rows intact.
    for (VELTOANDORNOTTEXTBROWSER* grid : m_grids)
        grid->commitEdit();
    if (!VALIDATETEXTFORQUOTES())
        return;
    // Set before accept(), because accept() runs done(), which reads the flag.
    LACCEPTCHANGES = true;
    accept();
}

void VELTOANDORNOTTEXTDIALOG::CANCELBUTTON() {
    LACCEPTCHANGES = false;
    reject();
}

// Accepting, cancelling, Escape and the close box all end here, and the flag decides, not the
// result code. The results are built before QDialog::done, which hides the dialog and lets the
// waiting caller go on to read them.
void VELTOANDORNOTTEXTDIALOG::done(int result) {
    if (LACCEPTCHANGES) {
        CREATERETURNARRAY();
        CREATERETURNFILTER();
    } else {
        // The previous selection stays in force, with the condition and summary it had.
        ARETURNARRAY = AEXISTINGVALUES;
        const QVariantList lists = AEXISTINGVALUES.toList();
        // The condition is rebuilt from the previous lists with the current settings. When there
        // were no three lists, condition, parameters and summary keep the values they had.
        if (AEXISTINGVALUES.typeId() == QMetaType::QVariantList && lists.size() == 3)
            buildResults({usedTexts(lists[0].toStringList()), usedTexts(lists[1].toStringList()),
                          usedTexts(lists[2].toStringList())});
    }
    QDialog::done(result);
}
