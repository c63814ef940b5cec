/*
 * Builds a search condition from the window's filter controls, lists the matching rows in a data
 * browser, a paging grid or a plain table, and keeps the current row on a wanted key. SEARCHBUTTON
 * stores condition, values and order in CSQLWHERE, CSQLPARAMS and CSQLORDERBY before listRows
 * reads the rows; a refresh repeats the stored condition, not what the filters hold now.
 * m_keysToPlace hands the keys to stand on to the next listRows, and m_readSerial marks which row
 * changes that listing already contains. The list has to be chosen with setBrowser or
 * setDataBrowse before POSTINIT wires it.
 */
#include "framework/SqlFindWindow.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <utility>
#include <QVBoxLayout>

#include "framework/DataWindowBehaviour.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RowChanges.h"
#include "core/TextFunctions.h"
#include "framework/ControlAdditions.h"
#include "framework/DataBrowse.h"
#include "framework/OrderByList.h"
#include "framework/SqlBrowseRows.h"
#include "framework/SqlFindWindowTexts.h"
#include "framework/SqlRowsModel.h"
#include "framework/StandardMenu.h"
#include "grid/ListTabKeys.h"
#include "grid/VeltoBBrowser.h"
#include "menus/translator/VeltoTranslator.h"
#include "sql/SqlCondition.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOSQLFINDWINDOW, VELTOWINDOW)

namespace {

// Rows a key is looked for among when the server cannot place it.
constexpr int kFirstRowsLooked = 256;
// Listings read for a row whose place the rows held do not show it at; at
// the last, the rows on either side of that place the grid holds.
constexpr int kListingsForAPlace = 3;
constexpr int kRowsLookedAround = 64;

// An unchecked box reads as empty text, which buildCondition takes as a filter not in use. A null
// widget fails every cast and gives empty text too.
QString filterControlText(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked() ? QStringLiteral("1") : QString();
    return {};
}

void setFilterControlText(QWidget* w, const QVariant& value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(value.toString());
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentText(value.toString());
    else if (auto* box = qobject_cast<QCheckBox*>(w))
        box->setChecked(value.toBool());
}

// Keys are compared as trimmed text, so a number equals its text form and padding does not count.
// Two invalid values do not match, so a missing row is not taken for a missing key.
bool sameRowKey(const QVariant& a, const QVariant& b)
{
    return a.isValid() && b.isValid() && a.toString().trimmed() == b.toString().trimmed();
}

bool isFilterControlName(const QString& name)
{
    return name.left(3).toUpper() == QLatin1String("SF_");
}

} // namespace

void FindCondition::add(const QString& condition, const QVariantList& values)
{
    // The values are dropped together with an empty condition, so that placeholders and parameters
    // keep the same count.
    if (condition.isEmpty())
        return;
    // Conditions are joined without parentheses; one that contains OR must bring its own, as
    // buildCondition gives the text of CREATEWHERE.
    text += (text.isEmpty() ? QString() : QStringLiteral(" AND ")) + condition;
    params += values;
}

VELTOSQLFINDWINDOW::VELTOSQLFINDWINDOW(QWidget* owner) : VELTOWINDOW(owner)
{
    m_view = new QTableView(m_body);
    m_view->setObjectName(QStringLiteral("FindBrowser"));
    m_list = m_view;
    m_model = new SqlRowsModel(this);
    connect(qApp, &QApplication::focusChanged, this, &VELTOSQLFINDWINDOW::trackFocus);
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { SETFOCUSTOSEARCHCONTROL(); });
}

VELTOSQLFINDWINDOW::~VELTOSQLFINDWINDOW()
{
    // Focus moves while the window's widgets go must not reach it any more.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void VELTOSQLFINDWINDOW::setBrowser(QTableView* view)
{
    if (view == m_view)
        return;
    // m_list is the widget that stands in the layout and m_view the table that shows the rows;
    // only a data browser makes them two different widgets. Deleting m_list takes away the former
    // list, and pointers to it must not be used afterwards.
    delete m_list;
    m_view = view;
    m_list = view;
    m_grid = qobject_cast<VELTOBBROWSER*>(view);
}

void VELTOSQLFINDWINDOW::setDataBrowse(VELTODATABROWSE* list)
{
    if (list == m_list)
        return;
    delete m_list;
    m_list = list;
    m_view = list->BROWSER();
    m_grid = nullptr;
    delete m_browse;
    m_browse = new SqlBrowseRows(list, this);
}

void VELTOSQLFINDWINDOW::POSTINIT(const QList<ControlSpec>& controls)
{
    LSAVEPOSITIONANDDIMENSION = true;
    declareControls(controls);
    if (!OSEARCHBUTTON) {
        OSEARCHBUTTON = new QPushButton(m_body);
        OSEARCHBUTTON->setObjectName(QStringLiteral("SearchButton"));
        m_form->addRow(OSEARCHBUTTON);
    }
    connect(OSEARCHBUTTON, &QPushButton::clicked, this, [this] { SEARCHBUTTON(); });
    if (m_list->parent() != m_body)
        m_list->setParent(m_body);
    if (m_grid) {
        wireGrid();
    } else if (m_browse) {
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // A double click edits through the data browser (VELTODATABROWSE).
    } else {
        m_view->setModel(m_model);
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_view->setSelectionMode(QAbstractItemView::SingleSelection);
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(m_view, &QTableView::doubleClicked, this, [this] { EDITBUTTON(); });
        openRowOnEnter(m_view);
    }
    tabLeavesReadOnlyList(m_view);
    if (m_bodyLayout->indexOf(m_list) < 0)
        m_bodyLayout->insertWidget(1, m_list, 1);

    addButton(QStringLiteral("NewButton"), {QStringLiteral("Νέα"), QStringLiteral("New"), QStringLiteral("Yeni")},
              [this] { NEWBUTTON(); });
    QList<QWidget*> standard;
    standard << addButton(QStringLiteral("EditButton"),
                          {QStringLiteral("Μεταβολή"), QStringLiteral("Edit"), QStringLiteral("Değiştir")},
                          [this] { EDITBUTTON(); });
    standard << addButton(QStringLiteral("ViewButton"),
                          {QStringLiteral("Προβολή"), QStringLiteral("View"), QStringLiteral("Göster")},
                          [this] { VIEWBUTTON(); });
    standard << addButton(QStringLiteral("DeleteButton"),
                          {QStringLiteral("Διαγραφή"), QStringLiteral("Delete"), QStringLiteral("Sil")},
                          [this] { DELETEBUTTON(); });
    addButton(QStringLiteral("CancelButton"), {QStringLiteral("Έξοδος"), QStringLiteral("Exit"), QStringLiteral("Çıkış")},
              [this] { CANCELBUTTON(); });
    // Without names of its own the window ties edit, view and delete to the presence of rows; new
    // and exit stay usable on an empty list. Given names replace that set, and they are looked up
    // here, after the buttons exist, because a name may be one of them.
    if (ADYNAMICCONTROLS.isEmpty()) {
        m_dynamic = standard;
    } else {
        for (const QString& name : ADYNAMICCONTROLS) {
            QWidget* w = control(name);
            if (!w)
                w = findChild<QWidget*>(name);
            if (w)
                m_dynamic << w;
        }
    }

    // A choice in a filter combo box counts as working in that filter.
    for (const ControlSpec& spec : m_controls.specs())
        if (auto* combo = qobject_cast<QComboBox*>(control(spec.name)))
            connect(combo, &QComboBox::activated, this, [this, combo] { LISTBOXSELECT(combo); });

    SETINITIALFILTERVALUES();
    if (LSEARCHATOPEN) {
        // While the flag is set, SEARCHBUTTON does not warn that nothing was found, so a window
        // opening on an empty result stays quiet. SETINITIALFILTERVALUES runs earlier because the
        // search reads the controls.
        LINITIALSEARCH = true;
        SEARCHBUTTON();
        LINITIALSEARCH = false;
    }
    ENABLEDISABLECONTROLS();
    PREPAREDETAILINFOARRAY();
    SETINDEXPROPERTIES();
    // Rows written elsewhere in the program show here as stored, once the
    // event loop is back; a listing made after the last notice stands.
    watchRowChanges(this, QStringList{CTABLE} + AWATCHEDTABLES, [this](const QSet<QString>&) {
        if (!m_searched || m_readSerial == rowChangeSerial())
            return;
        if (rowsToldChangeListing(m_readSerial))
            REFRESHBROWSER();
        else
            m_readSerial = rowChangeSerial(); // the listing stands as the notices left it
    });
    // The common post-initialisation's translation of the window's Greek captions.
    if (translatorWanted())
        VELTOTRANSLATOR(this).REPLACECAPTIONS();
    VELTOTRANSLATE();
}

void VELTOSQLFINDWINDOW::wireGrid()
{
    m_grid->setOwnerOperation(QStringLiteral("SEARCHBUTTON"), [this] { SEARCHBUTTON(); });
    m_grid->setOwnerOperation(QStringLiteral("PREPAREDATABROWSER"), [this] { PREPAREDATABROWSER(); });
    // A caption click lists the last search's rows again in the new order.
    m_grid->setOwnerOperation(QStringLiteral("REFRESHBROWSER"), [this] { REFRESHBROWSER(); });
    m_grid->SSORT_RELOADMETHOD = QStringLiteral("REFRESHBROWSER");
    connect(m_grid, &VELTOBBROWSER::cellDoubleClicked, this, [this] { EDITBUTTON(); });
}

// --- search definitions -----------------------------------------------------

void VELTOSQLFINDWINDOW::SETINDEXPROPERTIES()
{
    if (!OSEARCHBUTTON)
        return;
    // NLOOPINDEX counts from 1. Any other value means that no search definition is active, and the
    // button gets a general caption only if it has none.
    if (NLOOPINDEX < 1 || NLOOPINDEX > ASEARCHING.size()) {
        if (OSEARCHBUTTON->text().isEmpty())
            OSEARCHBUTTON->setText(GLT({QStringLiteral("Αναζήτηση"), QStringLiteral("Search"), QStringLiteral("Ara")}));
        return;
    }
    CHECKSEARCHCONTROLS();
    OSEARCHBUTTON->setText(GLT(ASEARCHING[NLOOPINDEX - 1].caption));
    SETCONTROLPROPERTIES();
}

void VELTOSQLFINDWINDOW::CHANGEINDEX()
{
    // A window that searches by all its filters at once has its filters as
    // its ways to search: the command moves on to the next one.
    if (ASEARCHING.isEmpty()) {
        focusNextFilter();
        return;
    }
    ++NLOOPINDEX;
    // From 0 the step arrives at 1 and is turned into the last definition, while stepping past the
    // last leads to 1. With three definitions 0 goes to 3, 1 to 2 and 3 to 1.
    if (NLOOPINDEX == 1)
        NLOOPINDEX = int(ASEARCHING.size());
    else if (NLOOPINDEX > ASEARCHING.size())
        NLOOPINDEX = 1;
    SETINDEXPROPERTIES();
}

void VELTOSQLFINDWINDOW::CHECKSEARCHCONTROLS()
{
    if (NLOOPINDEX < 1 || NLOOPINDEX > ASEARCHING.size())
        return;
    // All controls are hidden before the active ones are shown, because definitions may share a
    // control and a single pass could hide it again.
    for (const SearchDefinition& definition : ASEARCHING)
        for (const SearchRow& row : definition.rows)
            if (QWidget* w = control(row.control))
                w->hide();
    for (const SearchRow& row : ASEARCHING[NLOOPINDEX - 1].rows)
        if (QWidget* w = control(row.control))
            w->show();
    SETFOCUSTOSEARCHCONTROL();
}

void VELTOSQLFINDWINDOW::SETCONTROLPROPERTIES()
{
    if (NLOOPINDEX < 1 || NLOOPINDEX > ASEARCHING.size())
        return;
    for (const SearchRow& row : ASEARCHING[NLOOPINDEX - 1].rows) {
        QWidget* w = control(row.control);
        if (!w)
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // The mask is set before the text, so that the initial value is fitted to it as it
            // goes in.
            if (!row.picture.isEmpty())
                edit->setInputMask(row.picture);
            if (row.initial.isValid())
                edit->setText(row.initial.toString());
            VELTOSETSELECTION(edit, 0, int(row.picture.size()));
        } else if (row.initial.isValid()) {
            setFilterControlText(w, row.initial);
        }
    }
}

void VELTOSQLFINDWINDOW::focusNextFilter()
{
    QList<QWidget*> filters;
    for (const ControlSpec& spec : m_controls.specs())
        if (spec.name.startsWith(QLatin1String("SF_"), Qt::CaseInsensitive))
            if (QWidget* w = control(spec.name); w && w->isVisibleTo(this) && w->isEnabled())
                filters << w;
    if (filters.isEmpty())
        return;
    // When the focus is on the list or a button, the filter last worked in is the starting point.
    QWidget* current = filters.contains(QApplication::focusWidget()) ? QApplication::focusWidget()
                                                                   : OFOCUSEDFILTERCONTROL.data();
    // A control not among the filters has index -1, which leads to the first one; the remainder
    // turns the step after the last back to the first.
    QWidget* next = filters.at((filters.indexOf(current) + 1) % filters.size());
    next->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(next))
        edit->selectAll();
}

QWidget* VELTOSQLFINDWINDOW::firstSearchControl() const
{
    if (NLOOPINDEX < 1 || NLOOPINDEX > ASEARCHING.size() || ASEARCHING[NLOOPINDEX - 1].rows.isEmpty())
        return nullptr;
    return control(ASEARCHING[NLOOPINDEX - 1].rows.first().control);
}

void VELTOSQLFINDWINDOW::SETFOCUSTOSEARCHCONTROL()
{
    if (QWidget* first = firstSearchControl())
        first->setFocus(Qt::OtherFocusReason);
}

// --- focus tracking ----------------------------------------------------------

QWidget* VELTOSQLFINDWINDOW::windowControlOf(QWidget* widget) const
{
    // The inner edit of a combo box stands for the combo box.
    for (QWidget* w = widget; w && w != this; w = w->parentWidget())
        if (control(w->objectName()) == w)
            return w;
    return nullptr;
}

void VELTOSQLFINDWINDOW::trackFocus(QWidget* old, QWidget* now)
{
    QWidget* lost = windowControlOf(old);
    QWidget* gained = windowControlOf(now);
    // Moves between the parts of one combo box give the same control twice, and moves wholly
    // outside the window's controls give null twice; neither is a change of focus here.
    if (lost == gained)
        return;
    if (lost)
        EDITFOCUSCHANGE(lost, false);
    if (gained)
        EDITFOCUSCHANGE(gained, true);
}

void VELTOSQLFINDWINDOW::keyPressEvent(QKeyEvent* event)
{
    // The plain search fields leave Down to the window: it goes on to the list.
    const QWidget* from = windowControlOf(QApplication::focusWidget());
    if (from && isFilterControlName(from->objectName()) && downIntoList(event, m_view))
        return;
    VELTOWINDOW::keyPressEvent(event);
}

void VELTOSQLFINDWINDOW::EDITFOCUSCHANGE(QWidget* control, bool gotFocus)
{
    // Recorded when the focus leaves, so that the filter is still known after a click on a button
    // or the list.
    if (!gotFocus && control && isFilterControlName(control->objectName()))
        OFOCUSEDFILTERCONTROL = control;
}

void VELTOSQLFINDWINDOW::LISTBOXSELECT(QWidget* control)
{
    if (qobject_cast<QComboBox*>(control) && isFilterControlName(control->objectName()))
        OFOCUSEDFILTERCONTROL = control;
}

void VELTOSQLFINDWINDOW::SETFOCUSTOFOCUSEDFILTERCONTROL()
{
    if (!OFOCUSEDFILTERCONTROL)
        return;
    if (qobject_cast<QComboBox*>(OFOCUSEDFILTERCONTROL.data()))
        OFOCUSEDFILTERCONTROL->setFocus(Qt::OtherFocusReason);
    else
        SETFOCUSCLICK(OFOCUSEDFILTERCONTROL);
}

void VELTOSQLFINDWINDOW::CLEARFILTERBUTTON()
{
    SETINITIALFILTERVALUES();
    SETFOCUSTOFOCUSEDFILTERCONTROL();
}

// --- conditions --------------------------------------------------------------

bool VELTOSQLFINDWINDOW::buildCondition(FindCondition* condition)
{
    // The condition is collected in a local and handed over only at the end, so a refused value
    // returns false and leaves the caller's condition as it was.
    FindCondition where;
    where.add(CBASEWHERE);
    if (LUSECUSTOMFILTERING) {
        const FindCondition custom = CREATEWHERE();
        where.add(custom.text.isEmpty() ? QString() : QLatin1Char('(') + custom.text + QLatin1Char(')'),
                  custom.params);
    }
    if (NLOOPINDEX >= 1 && NLOOPINDEX <= ASEARCHING.size()) {
        const QList<SearchRow>& rows = ASEARCHING[NLOOPINDEX - 1].rows;
        // A value is split in two only when the active definition has a single row and is the one
        // NSPLITSEARCHINDEX names.
        const bool split = rows.size() == 1 && NLOOPINDEX == NSPLITSEARCHINDEX;
        for (const SearchRow& row : rows) {
            QString value = filterControlText(control(row.control)).trimmed();
            // An empty filter sets no condition; it does not look for empty columns. A control
            // that does not exist reads as empty as well.
            if (row.column.isEmpty() || value.isEmpty())
                continue;
            // The escape character is named in the condition so that a percent sign or underscore
            // in the typed text matches itself and only the signs added here act as wildcards.
            const QString like = QStringLiteral(" LIKE ? ESCAPE '") + QLatin1Char(SQL_LIKE_ESCAPE_CHAR) +
                                 QLatin1Char('\'');
            if (row.type == QLatin1String("C")) {
                if (row.length > 0)
                    value = value.left(row.length).trimmed();
                if (split && value.contains(QLatin1Char(' '))) {
                    // Two words: the first matches the lead column, the rest the trail column.
                    where.add(CLEADPARTFIELDNAME + like + QStringLiteral(" AND ") + CTRAILPARTFIELDNAME + like,
                              {sqlLikeEscaped(SPLITNAME(value, 2).trimmed()) + QLatin1Char('%'),
                               sqlLikeEscaped(SPLITNAME(value, 1).trimmed()) + QLatin1Char('%')});
                    continue;
                }
                where.add(row.column + like, {sqlLikeEscaped(value) + QLatin1Char('%')});
            } else if (row.type == QLatin1String("C%")) {
                where.add(row.column + like, {QLatin1Char('%') + sqlLikeEscaped(value) + QLatin1Char('%')});
            } else if (row.type == QLatin1String("N")) {
                bool ok = false;
                // Points are taken as thousands separators and removed: 1.250 becomes 1250.
                const qint64 number = QString(value).remove(QLatin1Char('.')).toLongLong(&ok);
                if (!ok) {
                    VELTOWARNINGBOX(findWindowText(QStringLiteral("Invalid number : "),
                                                   QStringLiteral("Μη αποδεκτός αριθμός : ")) +
                                    value);
                    return false;
                }
                // Zero counts as a filter left empty and sets no condition.
                if (number == 0)
                    continue;
                // Length 0 stands for a numeric column, compared with the number itself. Otherwise
                // the column is compared with text padded on the left: 42 with length 6 becomes
                // four blanks and 42.
                if (row.length == 0) {
                    where.add(row.column + QStringLiteral(" = ?"), {number});
                    continue;
                }
                const QString digits = QString::number(number);
                if (digits.size() > row.length) {
                    VELTOWARNINGBOX(findWindowText(QStringLiteral("The number %1 has more than %2 digits"),
                                                   QStringLiteral("Ο αριθμός %1 έχει περισσότερα από %2 ψηφία"))
                                        .arg(digits)
                                        .arg(row.length));
                    return false;
                }
                where.add(row.column + QStringLiteral(" = ?"), {digits.rightJustified(row.length)});
            } else if (row.type == QLatin1String("D")) {
                bool ok = true;
                const QDate date = ControlTable::parseDate(value, &ok);
                if (!ok) {
                    VELTOWARNINGBOX(findWindowText(QStringLiteral("Invalid date : "),
                                                   QStringLiteral("Μη αποδεκτή ημερομηνία : ")) +
                                    value);
                    return false;
                }
                // A text that parses without error but yields no date sets no condition. Otherwise
                // LJUSTTHEDATE chooses between that day alone and that day onwards.
                if (date.isValid())
                    where.add(row.column + (LJUSTTHEDATE ? QStringLiteral(" = ?") : QStringLiteral(" >= ?")),
                              {DATE2SQL(date)});
            }
        }
    }
    *condition = where;
    return true;
}

// The fixed order beats the search definition's, which beats the grid's
// caption-click order and the window's own (CREATEORDERBY).
QStringList VELTOSQLFINDWINDOW::searchOrder()
{
    if (!CCUSTOMORDERBY.isEmpty())
        return CCUSTOMORDERBY;
    if (NLOOPINDEX >= 1 && NLOOPINDEX <= ASEARCHING.size() && !ASEARCHING[NLOOPINDEX - 1].orderBy.isEmpty())
        return ASEARCHING[NLOOPINDEX - 1].orderBy;
    // The caption-click order is split at its commas, because SEARCHBUTTON counts the terms and
    // sqlOrderByFrom takes them as a list.
    if (LUSECOLUMNCLICKSORT && m_grid && !m_grid->CSORT_ORDERBY.trimmed().isEmpty()) {
        QStringList parts;
        for (const QString& part : m_grid->CSORT_ORDERBY.split(QLatin1Char(','), Qt::SkipEmptyParts))
            parts << part.trimmed();
        return parts;
    }
    if (LUSECUSTOMFILTERING) {
        // The window's own order goes back as one entry, however many columns it names, so the
        // limit of five terms counts it as one.
        const QString own = CREATEORDERBY().trimmed();
        if (!own.isEmpty())
            return {own};
    }
    return {};
}

// --- searching ---------------------------------------------------------------

bool VELTOSQLFINDWINDOW::SEARCHBUTTON()
{
    FindCondition where;
    // A refused value ends the search before anything is stored, so the rows shown and the stored
    // condition still belong together.
    if (!buildCondition(&where))
        return false;
    const QStringList order = searchOrder();
    QString orderBy;
    // Too many terms do not stop the search: it runs with an empty order after the warning.
    if (order.size() > 5) {
        VELTOWARNINGBOX(QStringLiteral("Number Of Order Columns > 5 !!!"));
    } else {
        QString refused;
        orderBy = sqlOrderByFrom(order, ACOLUMNS, &refused);
        if (!refused.isEmpty())
            VELTOWARNINGBOX(findWindowText(QStringLiteral("Unknown order column : "),
                                           QStringLiteral("Άγνωστη στήλη ταξινόμησης : ")) +
                            refused);
    }
    // Stored before the listing because REFRESHBROWSER and standOnFirstListed read the rows again
    // from these fields, and listingStanding compares them with the filters to tell whether the
    // listing still answers them.
    CSQLWHERE = where.text;
    CSQLPARAMS = where.params;
    CSQLORDERBY = orderBy;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = listRows(where, orderBy);
    QApplication::restoreOverrideCursor();
    m_searched = true;
    const bool found = ok && listedRows() > 0;
    // An empty table without any condition is no failed search and brings no message.
    if (ok && !found && !where.isEmpty() && !LINITIALSEARCH && !LMUTENOTFOUNDMESSAGE)
        VELTOWARNINGBOX(findWindowText(QStringLiteral("No Records Found Matching The Search Elements"),
                                       QStringLiteral("Δεν Βρέθηκαν Εγγραφές Για Τα Κριτήρια Που Δώσατε")));
    ENABLEDISABLECONTROLS();
    // Windows without search definitions return to the filter last worked in after each search;
    // the others go back to the search control only when a condition found nothing.
    if (ASEARCHING.isEmpty())
        SETFOCUSTOFOCUSEDFILTERCONTROL();
    else if (!found && !where.isEmpty())
        SETFOCUSTOSEARCHCONTROL();
    return found;
}

bool VELTOSQLFINDWINDOW::listRows(const FindCondition& where, const QString& orderBy)
{
    // The serial is taken before the rows are read. A change made during the read then counts as
    // newer than the listing and is not missed; taken afterwards it would seem to be included. The
    // earlier serial is kept to judge whether the last listing's places can be reused.
    const quint64 earlierSerial = std::exchange(m_readSerial, rowChangeSerial());
    QString sql = QStringLiteral("SELECT ") + ACOLUMNS.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + CTABLE;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.text;
    // Taking the keys out here lets standOnFirstListed call listRows again without placing twice,
    // and lets searchAndGoTo see from the emptied list that a listing was attempted.
    const QList<QVariant> keys = std::exchange(m_keysToPlace, {});
    if (m_browse) {
        // SqlBrowseRows adds the key to the order itself and pages with it, so the order goes over
        // as it is.
        const bool ok = m_browse->select(sql, where.params, orderBy, CKEYFIELDNAME, ACAPTIONS);
        // Connected before a row is made current, so that the move to the first row is already
        // reported.
        watchRecordMoves();
        m_browse->setCurrentRow(0);
        if (ok && !keys.isEmpty())
            standOnFirstListed(keys);
        return ok;
    }
    if (!m_grid) {
        if (!orderBy.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + orderKeysExpanded(orderBy, AORDERKEYS);
        const bool ok = m_model->select(sql, where.params, ACAPTIONS, CKEYFIELDNAME);
        watchRecordMoves();
        if (m_model->rowCount() > 0)
            m_view->setCurrentIndex(m_model->index(0, 0));
        if (ok && !keys.isEmpty())
            standOnFirstListed(keys);
        return ok;
    }
    // The grid reads the rows itself, page by page, in the order given.
    auto source = std::make_shared<SqlStatementSource>(sql, where.params);
    source->setOrderBy(orderBy, AORDERKEYS);
    source->setRowKey(CKEYFIELDNAME);
    source->setChangeTables(QStringList{CTABLE} + AWATCHEDTABLES);
    if (where.isEmpty())
        source->setEveryRowOf(CTABLE);
    // After a save of one row the saved row's place is found from the rows
    // whose places the last listing knew, not by counting the rows before it.
    // How often the earlier listing held the row: not at all when the row
    // was inserted after it was read; once when every row of the table is
    // listed; else as its known places tell.
    // A row this program wrote elsewhere meanwhile is not in the earlier
    // listing's count, nor does the server's mark of other connections tell
    // it: the rows are counted again then.
    if (const std::shared_ptr<SqlStatementSource> earlier = m_listed.lock();
        earlier && m_keyWritten.isValid() &&
        onlyRowToldSince(earlierSerial, CTABLE, m_keyWritten, AWATCHEDTABLES)) {
        const int listedBefore = m_writtenInsertedAt > earlierSerial           ? 0
                                 : where.isEmpty() && isSqlIdentifier(CTABLE) ? 1
                                                                              : -1;
        source->takePlacesFrom(*earlier, m_keyWritten, listedBefore);
    }
    // Only a weak reference is kept, so the source lives as long as the grid holds it; placeOnKey
    // and listingStanding lock it and check that the grid still uses it.
    m_listed = source;
    m_grid->SETDATAPROFILE(source, m_grid->ACOLUMNS);
    if (!source->ok()) {
        if (source->connectionLost())
            return false; // the lost connection's own road: its message, then the end
        VELTOWARNINGBOX(findWindowText(QStringLiteral("The search failed : "), QStringLiteral("Η αναζήτηση απέτυχε : ")) +
                        source->lastError());
        return false;
    }
    watchRecordMoves();
    // Made to stand on a key, the grid goes straight there (the server says
    // where it stands) and reads the page around it, not the page at the top.
    if (!keys.isEmpty())
        standOnFirstListed(keys);
    else if (!m_placing)
        m_grid->setCurrentRecord(0);
    return true;
}

void VELTOSQLFINDWINDOW::INITIALSEARCH()
{
    // Lists by the base condition alone and leaves the filters aside. No values are bound, so
    // CBASEWHERE may not contain placeholders; the order is whatever was stored last.
    if (CBASEWHERE.isEmpty())
        return;
    CSQLWHERE = CBASEWHERE;
    CSQLPARAMS.clear();
    m_searched = true;
    listRows({CSQLWHERE, CSQLPARAMS}, CSQLORDERBY);
    ENABLEDISABLECONTROLS();
    SETFOCUSTOSEARCHCONTROL();
}

QVariant VELTOSQLFINDWINDOW::NOTIFY(int code, const QVariant& description)
{
    Q_UNUSED(description)
    if (code == 3 || code == 4 || code == 5)
        POSTRECORDMOVE();
    return {};
}

void VELTOSQLFINDWINDOW::watchRecordMoves()
{
    QItemSelectionModel* selection = m_view ? m_view->selectionModel() : nullptr;
    // listRows comes here after each listing. One connection per selection model is enough; a
    // second one would report each move twice.
    if (!selection || selection == m_watchedSelection)
        return;
    m_watchedSelection = selection;
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                if (!now.isValid() || now.row() == before.row())
                    return;
                const QAbstractItemModel* model = now.model();
                // The last known row is the last row only when the model has nothing more to
                // fetch.
                const bool last = now.row() == model->rowCount() - 1 && !model->canFetchMore({});
                // The codes say 5 for the first row, 4 for the last and 3 for the rest; the single
                // row of a short list counts as the first.
                NOTIFY(now.row() == 0 ? 5 : last ? 4 : 3);
            });
}

void VELTOSQLFINDWINDOW::REFRESHBROWSER()
{
    if (!m_searched)
        return;
    if (m_grid && LUSECOLUMNCLICKSORT) {
        // The caption-click order applies to the rows listed.
        const QStringList order = searchOrder();
        // Unlike in SEARCHBUTTON a refused column is not reported, and an order that comes out
        // empty leaves the stored one in force.
        const QString orderBy = sqlOrderByFrom(order, ACOLUMNS);
        if (!orderBy.isEmpty())
            CSQLORDERBY = orderBy;
    }
    listAgainOn({selectedKey()});
}

void VELTOSQLFINDWINDOW::listAgainOn(const QList<QVariant>& keys)
{
    m_keysToPlace = keys;
    listRows({CSQLWHERE, CSQLPARAMS}, CSQLORDERBY);
    m_keysToPlace.clear();
    ENABLEDISABLECONTROLS();
}

bool VELTOSQLFINDWINDOW::___VERIFYEMPTYSEARCH()
{
    if (LSKIPVERIFYEMPTYSEARCH)
        return true;
    // Counts the whole table, whatever the filters say, and asks only when it holds more rows than
    // the threshold. True means that the caller may go on.
    const qint64 rows = VELTOSQLSELECTEXPRLONG(QStringLiteral("SELECT COUNT(*) FROM ") + CTABLE.trimmed());
    if (rows <= NEMPTYSEARCHTHRESHOLD)
        return true;
    return MSGBOX(findWindowText(QStringLiteral("Caution"), QStringLiteral("Προσοχή"), QStringLiteral("Dikkat")),
                  findWindowText(QStringLiteral("There is large information of data\rDo you want to continue ?"),
                                 QStringLiteral("Υπάρχει μεγάλος όγκος πληροφοριών\rΘέλετε να συνεχίσετε ?"),
                                 QStringLiteral("Bilgilerin büyük oylum var\rDevam etmek istiyor musunuz ?")),
                  QStringLiteral("?"), QStringLiteral("YN"), 2, true)
        .toBool();
}

// --- the list ----------------------------------------------------------------

int VELTOSQLFINDWINDOW::listedRows() const
{
    if (m_browse)
        return m_browse->rowCount();
    return m_grid ? m_grid->knownRows() : m_model->rowCount();
}

bool VELTOSQLFINDWINDOW::AREANYDATAINLIST() const
{
    return listedRows() > 0;
}

bool VELTOSQLFINDWINDOW::ENABLEDISABLECONTROLS()
{
    LDATAFOUND = AREANYDATAINLIST();
    for (QWidget* w : m_dynamic)
        w->setEnabled(LDATAFOUND);
    followRowsWithMoveItems(MENU, LDATAFOUND);
    return LDATAFOUND;
}

void VELTOSQLFINDWINDOW::moveInList(ListMove move)
{
    if (!m_browse && m_grid) {
        m_grid->moveCurrentRecord(move);
        return;
    }
    int row = -1;
    int rows = 0;
    if (m_browse) {
        row = m_browse->currentRow();
        // Only a move to the last row needs the true count and reads the remaining rows for it.
        rows = m_browse->rowCount(move == ListMove::Last);
    } else {
        row = m_view->currentIndex().row();
        rows = m_model->rowCount();
    }
    if (rows <= 0)
        return;
    row = movedRecord(row, rows, move);
    if (m_browse) {
        m_browse->setCurrentRow(qMin(row, rows - 1));
    } else {
        int column = 0;
        // The current cell goes to the first visible column; a hidden one would leave the user
        // without a visible current cell. With all columns hidden the loop stops at the last.
        while (column + 1 < m_model->columnCount() && m_view->isColumnHidden(column))
            ++column;
        m_view->setCurrentIndex(m_model->index(qMin(row, rows - 1), column));
    }
}

QVariant VELTOSQLFINDWINDOW::selectedKey() const
{
    if (m_browse)
        return keyAtRow(m_browse->currentRow());
    return keyAtRow(m_grid ? m_grid->currentRecord() : m_view->currentIndex().row());
}

QVariant VELTOSQLFINDWINDOW::keyAtRow(int row) const
{
    if (row < 0)
        return {};
    if (m_browse)
        return m_browse->value(row, CKEYFIELDNAME);
    if (!m_grid)
        return m_model->keyAt(row);
    // A shown column of the key is read from the rows held; otherwise from the source.
    for (int logical = 0; logical < m_grid->ACOLUMNSREGISTRY.size(); ++logical)
        if (m_grid->ACOLUMNSREGISTRY.at(logical).field.compare(CKEYFIELDNAME, Qt::CaseInsensitive) == 0 &&
            !m_grid->ACOLUMNSREGISTRY.at(logical).expression)
            return m_grid->cellValue(
                row, m_grid->horizontalHeader()->visualIndex(logical) + 1);
    return m_grid->fieldValue(row, CKEYFIELDNAME);
}

bool VELTOSQLFINDWINDOW::goToKey(const QVariant& key)
{
    return placeOnKey(key) == KeyPlace::Found;
}

VELTOSQLFINDWINDOW::KeyPlace VELTOSQLFINDWINDOW::placeOnKey(const QVariant& key, bool lookAround)
{
    if (!key.isValid() || key.isNull() || key.toString().trimmed().isEmpty())
        return KeyPlace::NotListed;
    if (m_browse) {
        // The whole result is read to the end and compared row by row, which takes long on a large
        // list.
        for (int row = 0; row < m_browse->rowCount(true); ++row)
            if (sameRowKey(m_browse->value(row, CKEYFIELDNAME), key))
                return m_browse->setCurrentRow(row) ? KeyPlace::Found : KeyPlace::NotListed;
        return KeyPlace::NotListed;
    }
    if (!m_grid) {
        const int row = m_model->rowOfKey(key);
        if (row >= 0)
            m_view->setCurrentIndex(m_model->index(row, 0));
        return row >= 0 ? KeyPlace::Found : KeyPlace::NotListed;
    }
    // The server says where the row stands; the rows before it are not read.
    // The row the grid holds there must be that row: rows the grid read
    // before another workstation's write (its first page, say) stand a place
    // off from where the server counts them now. Failing that (a NULL among
    // its order values), the row is looked for among the first page's rows.
    int last = -1;
    if (const std::shared_ptr<SqlStatementSource> listed = m_listed.lock();
        listed && m_grid->server() == listed.get()) {
        const int row = listed->positionOf(CKEYFIELDNAME, key);
        if (row >= 0) {
            // The rows around are tried nearest first: for place 100 these are 99 and 101, then 98
            // and 102, out to 36 and 164. A negative row has no valid key and so matches nothing.
            if (m_grid->jumpToRecord(row) && sameRowKey(keyAtRow(row), key))
                return KeyPlace::Found;
            // Among the rows around the place, as the grid holds them.
            for (int near = 1; lookAround && near <= kRowsLookedAround; ++near)
                for (const int at : {row - near, row + near})
                    if (sameRowKey(keyAtRow(at), key) && m_grid->setCurrentRecord(at))
                        return KeyPlace::Found;
            // Says that the server counts the row while the grid holds other rows there.
            // standOnFirstListed answers this by listing again, which it does not do for a key
            // that is not listed.
            return KeyPlace::Misplaced;
        }
        // The bound applies only when the server was asked and gave no place. Without that source
        // last stays -1 and all known rows are compared.
        last = std::min(m_grid->knownRows(), kFirstRowsLooked) - 1;
    }
    for (int row = 0; row < m_grid->knownRows() && (last < 0 || row <= last); ++row)
        if (sameRowKey(keyAtRow(row), key))
            return m_grid->setCurrentRecord(row) ? KeyPlace::Found : KeyPlace::NotListed;
    return KeyPlace::NotListed;
}

void VELTOSQLFINDWINDOW::standOnFirstListed(const QList<QVariant>& keys)
{
    for (int listing = 1;; ++listing) {
        // The loop lists at most twice more: listing 1 was made by the caller, and at 3 the
        // neighbouring rows are searched too. Only the grid can report a misplaced key, so the
        // other lists leave after the first round.
        const bool lastListing = listing == kListingsForAPlace;
        bool misplaced = false;
        // The keys stand in order of preference. One that is not listed gives way to the next, but
        // a misplaced one ends the round, since standing on a later key would hide that the wanted
        // row exists.
        for (const QVariant& key : keys) {
            const KeyPlace place = placeOnKey(key, lastListing);
            if (place == KeyPlace::Found)
                return;
            if (place == KeyPlace::Misplaced) {
                misplaced = true;
                break;
            }
        }
        if (!misplaced)
            break;
        if (lastListing) {
            // Never the row beside it: no row at all.
            m_grid->selectionModel()->clear();
            return;
        }
        // The rows the grid holds were read while another workstation
        // wrote: they are read afresh, nothing carried from this listing.
        const QScopedValueRollback written(m_keyWritten, QVariant());
        // Without m_placing the inner listRows would move to the first row and report that move
        // before the key is looked for. Both rollbacks restore their fields at the end of the
        // round.
        const QScopedValueRollback placing(m_placing, true);
        if (!listRows({CSQLWHERE, CSQLPARAMS}, CSQLORDERBY))
            return;
    }
    if (m_browse)
        m_browse->setCurrentRow(0);
    else if (m_grid)
        m_grid->setCurrentRecord(0);
    else if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
}

std::shared_ptr<SqlStatementSource> VELTOSQLFINDWINDOW::listingStanding(const QVariant& key)
{
    // Returns the source only if a new search would list the same rows but for the given one: the
    // grid still shows it, that row is the only change told since it was read, and condition,
    // values and order equal the stored ones. Any doubt gives null, and the caller searches anew.
    std::shared_ptr<SqlStatementSource> listed = m_listed.lock();
    if (!m_grid || !listed || m_grid->server() != listed.get() || !m_searched)
        return {};
    // A search definition's values are checked, and refused aloud, by the search itself.
    if (NLOOPINDEX >= 1 && NLOOPINDEX <= ASEARCHING.size())
        return {};
    if (!onlyRowToldSince(m_readSerial, CTABLE, key, AWATCHEDTABLES))
        return {};
    FindCondition where;
    if (!buildCondition(&where))
        return {};
    const QStringList order = searchOrder();
    QString refused;
    if (order.size() > 5 || where.text != CSQLWHERE || where.params != CSQLPARAMS ||
        sqlOrderByFrom(order, ACOLUMNS, &refused) != CSQLORDERBY || !refused.isEmpty())
        return {};
    return listed;
}

bool VELTOSQLFINDWINDOW::placeSavedRow(const QVariant& key, quint64 insertedAt)
{
    // A row inserted before the listing was read is in it already, and a
    // view that does not know every row has no place to take one in: the
    // rows are listed again then.
    if (insertedAt != 0 && (insertedAt <= m_readSerial || !m_grid || !m_grid->rowsCounted()))
        return false;
    const std::shared_ptr<SqlStatementSource> listed = listingStanding(key);
    if (!listed)
        return false;
    // The source works out the new place from what it knows; a negative answer means that it
    // cannot, and the search runs instead.
    const int row = insertedAt != 0 ? listed->placeInserted(key) : listed->placeKept(key);
    if (row < 0)
        return false;
    m_readSerial = rowChangeSerial(); // the listing stands as the notices left it
    // The grid has to take over the change before the jump, or its row numbers would still be
    // those from before the insertion.
    if (insertedAt != 0)
        m_grid->rowInserted(row);
    else
        m_grid->rowRewritten(row);
    if (!m_grid->jumpToRecord(row) || !sameRowKey(keyAtRow(row), key)) {
        // The rows the grid holds there are not the listing's as the server
        // has it now: it is listed again, with nothing carried over.
        m_listed.reset();
        return false;
    }
    // An inserted row may be the first of the list, and the buttons tied to rows must then be
    // enabled.
    ENABLEDISABLECONTROLS();
    if (ASEARCHING.isEmpty())
        SETFOCUSTOFOCUSEDFILTERCONTROL();
    return true;
}

void VELTOSQLFINDWINDOW::searchAndGoTo(const QVariant& key, quint64 insertedAt)
{
    // A saved row the search does not list leaves the list on the row it
    // stood on.
    const QVariant before = selectedKey();
    // The quick way saves a new listing. The row stood on was read beforehand, because a failed
    // attempt may already have moved the grid to another row.
    if (placeSavedRow(key, insertedAt))
        return;
    const bool mute = std::exchange(LMUTENOTFOUNDMESSAGE, true);
    m_keysToPlace = {key, before};
    m_keyWritten = key;
    m_writtenInsertedAt = insertedAt;
    SEARCHBUTTON();
    // Valid for this one search only; a later listing must not reuse places on the strength of an
    // old key.
    m_keyWritten = QVariant();
    m_writtenInsertedAt = 0;
    // Keys still waiting mean that SEARCHBUTTON gave up before listRows, on a refused filter
    // value. The former listing still stands then, and the key is looked for in it.
    const bool listed = m_keysToPlace.isEmpty();
    m_keysToPlace.clear();
    LMUTENOTFOUNDMESSAGE = mute;
    if (!listed)
        goToKey(key);
}
