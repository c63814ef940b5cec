/*
 * Builds a window with a tree on the left, a list on the right and, when selection is enabled, a
 * further view for the selected records. OPARAMS steers the whole construction: table, field
 * names, level lengths, menu and optional parts. The constructor runs its steps in a fixed order,
 * from SQL texts and data sources through the frame to the controls, and loads data last. Data
 * comes from an SQL source or from two DBF tables, as LAPPSQL decides. The owner can take part
 * through methods looked up by name at run time, so it needs no common base class.
 */
#include "lookup/splitwindow/SplitWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMenuBar>
#include <QMetaMethod>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/DbfServer.h"
#include "grid/ArrayServer.h"
#include "grid/GridSource.h"
#include "grid/VeltoBBrowser.h"
#include "gui/IconClasses.h"
#include "menus/controls/TreeAndListViews.h"
#include "menus/menu/VeltoMenu.h"
#include "sql/SqlCondition.h"

namespace {

QString splitQuoted(const QString& text) {
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

// Compares type names as Qt's meta-object system spells them, which is why the same kind of
// integer appears under several names.
bool splitIsNumberType(const QByteArray& type) {
    return type == "qint64" || type == "qlonglong" || type == "int" || type == "long long" ||
           type == "long" || type == "double";
}

bool splitIsTextType(const QByteArray& type) {
    return type == "QString";
}

bool splitIsMenuType(const QByteArray& type) {
    return type == "QObject*" || type == "VELTOMENU*";
}

// The first method of that name (letter case ignored) with `count` parameters.
QMetaMethod splitFindMethod(const QObject* object, const QString& name, int count) {
    if (!object || name.isEmpty())
        return {};
    // Inherited methods have the lower indexes, so a match in a base class is found before one in
    // the derived class. Parameter types are not compared here; the callers check them and give up
    // if this first match does not fit.
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.parameterCount() == count &&
            QString::fromLatin1(m.name()).compare(name, Qt::CaseInsensitive) == 0)
            return m;
    }
    return {};
}

} // namespace

VELTOSPLITWINDOW::VELTOSPLITWINDOW(QWidget* owner,
                                   std::shared_ptr<VELTOSPLITWINDOWPARAMETERS> params)
    : QWidget(owner) {
    // Closing the window leaves the object alive, so its creator can still read it afterwards and
    // decides when it is deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    LAPPSQL = GLSQLMODE;
    OOWNER = owner;
    // A null pointer is replaced by default parameters, so OPARAMS can be used without a test from
    // here on. The object is shared and not copied: the upper-casing below also shows in the
    // caller's parameters.
    OPARAMS = params ? std::move(params) : std::make_shared<VELTOSPLITWINDOWPARAMETERS>();
    OPARAMS->CFIELDID = OPARAMS->CFIELDID.toUpper();
    OPARAMS->CFIELDCODE = OPARAMS->CFIELDCODE.toUpper();
    OPARAMS->CFIELDNAME = OPARAMS->CFIELDNAME.toUpper();
    // The statements need the upper-cased field names and must be ready before OPENSERVERS, which
    // hands CSQLSELECT to the list's source.
    if (LAPPSQL) {
        ASSEMBLYSELECTSTATEMENT();
        ASSEMBLYDELETESTATEMENT();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    OPENSERVERS();
    // Adds the menu bar to the layout, so it has to run before the splitter is added; otherwise
    // the menu would end up below it. The status bar is created there but added after the
    // splitter, which puts it at the bottom.
    SETWINDOWPROPERTIES();
    layout->addWidget(m_splitter, 1);
    if (m_statusBar)
        layout->addWidget(m_statusBar);
    TREECREATE();
    TREEPOPUPCREATE();
    LISTCREATE();
    LISTPOPUPCREATE();
    if (OPARAMS->LSELECTIONENABLE) {
        VIEWCREATEARRAYSERVER();
        VIEWCREATE();
        VIEWPOPUPCREATE();
        CONTROLVIEWPOPUPITEMS();
        if (OPARAMS->NSELECTIONMODE == 0)
            OPARAMS->NSELECTIONMODE = 2;
    }
    // Filling starts when the tree, the list and their popups, and the selection view if enabled,
    // have been created.
    TREEREFRESH();
    SETSPLITLAYOUT();
    CONTROLSELECTIONITEMS();
    if (OPARAMS->LSELECTIONENABLE)
        VIEWLOADEXISTINGDATA();
}

VELTOSPLITWINDOW::~VELTOSPLITWINDOW() {
    CLOSESERVERS();
}

void VELTOSPLITWINDOW::closeEvent(QCloseEvent* event) {
    CLOSESERVERS();
    QWidget::closeEvent(event);
}

// Runs on closing and again in the destructor. Resetting the pointers to null makes the second run
// do nothing; without that the DBF tables would be deleted twice. After a close the object still
// exists but has no data sources.
void VELTOSPLITWINDOW::CLOSESERVERS() {
    OLISTSERVERSQL.reset();
    delete OTREESERVERDBF;
    OTREESERVERDBF = nullptr;
    delete OLISTSERVERDBF;
    OLISTSERVERDBF = nullptr;
}

// With the fields ID, CODE and NAME, the extra fields "ZIP, AREA" and the table CITY, the result
// is "SELECT ID, CODE, NAME, ZIP, AREA FROM CITY ". The closing space lets a condition be appended
// directly.
void VELTOSPLITWINDOW::ASSEMBLYSELECTSTATEMENT() {
    const VELTOSPLITWINDOWPARAMETERS& p = *OPARAMS;
    // Table and column names are the creator's own constants; anything that is
    // not a plain name leaves the statement empty, so every read fails and says so.
    QStringList columns{p.CFIELDID, p.CFIELDCODE, p.CFIELDNAME};
    for (const QString& extra : p.CEXTRAFIELDS.split(QLatin1Char(','), Qt::SkipEmptyParts))
        columns << extra.trimmed();
    bool valid = isSqlIdentifier(p.SDATASERVER);
    // One unsuitable column is enough to reject the whole statement, because valid cannot become
    // true again.
    for (const QString& column : std::as_const(columns))
        valid = valid && isSqlIdentifier(column);
    CSQLSELECT = valid ? QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                             QStringLiteral(" FROM ") + p.SDATASERVER + QLatin1Char(' ')
                       : QString();
}

// The text ends after the table name, so whoever runs it has to append a WHERE clause; on its own
// it would delete all rows of the table.
void VELTOSPLITWINDOW::ASSEMBLYDELETESTATEMENT() {
    CSQLDELETE = isSqlIdentifier(OPARAMS->SDATASERVER)
                     ? QStringLiteral("DELETE FROM ") + OPARAMS->SDATASERVER + QLatin1Char(' ')
                     : QString();
}

void VELTOSPLITWINDOW::OPENSERVERS() {
    if (LAPPSQL) {
        // The list starts with a condition on id -1, so it opens without rows as long as no record
        // has that id. The column structure is known while nothing has been chosen in the tree.
        OLISTSERVERSQL = std::make_shared<SqlStatementSource>(
            CSQLSELECT, SqlCondition::fixed(OPARAMS->CFIELDID + QStringLiteral(" = -1")));
        return;
    }
    // The tree and the list each get their own table object for the same file. If either cannot be
    // opened the user is told, but construction continues, so code that uses these pointers has to
    // allow for null.
    OTREESERVERDBF = createDbfTable(OPARAMS->SDATASERVER, this);
    OLISTSERVERDBF = createDbfTable(OPARAMS->SDATASERVER, this);
    if (!OTREESERVERDBF || !OLISTSERVERDBF)
        MSGBOX(QStringLiteral("Parameter Error"),
               QStringLiteral("The table : ") + OPARAMS->SDATASERVER +
                   QStringLiteral(" cannot be opened"),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

void VELTOSPLITWINDOW::SETWINDOWPROPERTIES() {
    move(0, 60);
    resize(700, 450);
    if (const auto icon = createIcon(QStringLiteral("VELTO_EYE")))
        setWindowIcon(icon->icon);
    setWindowTitle(OPARAMS->CWINDOWCAPTION);
    if (!OPARAMS->SWINDOWMENU.isEmpty()) {
        QObject* made = ClassRegistry::create(OPARAMS->SWINDOWMENU, this);
        m_menu = qobject_cast<VELTOMENU*>(made);
        // A class that turns out not to be a VELTOMENU is deleted and the window simply has no
        // menu. Deleting through made also covers a null result.
        if (!m_menu) {
            delete made;
        } else {
            m_menu->setParent(this);
            m_menuBar = new QMenuBar(this);
            m_menu->SHOWIN(m_menuBar);
            m_menu->BINDKEYS(this);
            for (const char* item :
                 {"GOTOP", "SKIPPREVIOUS", "SKIPNEXT", "GOBOTTOM", "CHANGEINDEX"})
                m_menu->DISABLEITEM(QString::fromLatin1(item));
            static_cast<QVBoxLayout*>(layout())->addWidget(m_menuBar);
        }
    }
    if (OPARAMS->LSTATUSBARENABLE)
        m_statusBar = new QStatusBar(this);
}

// Sizes the panes in proportion: at 700 by 450 the tree gets 280 and the right side 420, split
// into 270 above and 180 below. The minimum of 10 keeps the sizes above zero while the window has
// hardly any extent.
void VELTOSPLITWINDOW::SETSPLITLAYOUT() {
    const int w = qMax(width(), 10);
    const int h = qMax(height(), 10);
    m_splitter->setSizes({2 * w / 5, 3 * w / 5});
    if (m_rightSplitter)
        m_rightSplitter->setSizes({6 * h / 10, 4 * h / 10});
}

// Makes this window cover another widget and follow it from then on; null ends the following. The
// filter is taken off the previous widget first, or its moves would still arrive here.
void VELTOSPLITWINDOW::SYNCSIZE(QWidget* window) {
    if (m_syncedTo)
        m_syncedTo->removeEventFilter(this);
    m_syncedTo = window;
    if (!window)
        return;
    window->installEventFilter(this);
    QWidget* parent = parentWidget();
    // Both corners are measured in their top-level window and subtracted, which gives a position
    // relative to the parent. A widget at (10, 40) inside a parent at (0, 30) gives (10, 10). If
    // the widget is the parent itself, the origin is (0, 0).
    const QPoint origin = parent && window != parent
                              ? window->mapTo(window->window(), QPoint(0, 0)) -
                                    parent->mapTo(parent->window(), QPoint(0, 0))
                              : QPoint(0, 0);
    setGeometry(QRect(origin, window->size()));
}

bool VELTOSPLITWINDOW::eventFilter(QObject* watched, QEvent* event) {
    // The window keeps covering the area it took as that area moves or resizes.
    if (watched == m_syncedTo && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        SYNCSIZE(m_syncedTo);
    // The base class does not consume the event, so the followed widget still handles its own move
    // or resize.
    return QWidget::eventFilter(watched, event);
}

// A positive NLEVELS takes precedence; otherwise there are as many levels as lengths given.
int VELTOSPLITWINDOW::levels() const {
    return OPARAMS->NLEVELS > 0 ? int(OPARAMS->NLEVELS) : int(OPARAMS->ALENGTHS.size());
}

// Levels count from 1. With the lengths 2 and 3, level 1 gives 2 and level 2 gives 3, while 0 or 3
// gives 0. NLEVELS may exceed the number of lengths, so callers have to expect that 0.
int VELTOSPLITWINDOW::lengthOf(int level) const {
    return level >= 1 && level <= OPARAMS->ALENGTHS.size() ? OPARAMS->ALENGTHS.at(level - 1) : 0;
}

// Returns the outer menu and passes the inner one back through the reference. Both are children of
// the control and are destroyed with it.
VELTOMENU* VELTOSPLITWINDOW::makePopup(QWidget* control, VELTOMENU*& inner) {
    inner = new VELTOMENU(control);
    inner->setParent(control);
    auto* outer = new VELTOMENU(control);
    outer->setParent(control);
    // The caller adds the items to `inner`, then hangs it under `outer`
    // ("Dummy"), which takes the items' names then.
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, outer, control](const QPoint& at) { showPopup(outer, control, at); });
    return outer;
}

// For a scrolling control the position is relative to the viewport, not the frame, so it is mapped
// from there. Mapping from the control itself would shift the popup by the border or header.
void VELTOSPLITWINDOW::showPopup(VELTOMENU* popup, QWidget* control, const QPoint& at) {
    QWidget* surface = control;
    if (auto* view = qobject_cast<QAbstractScrollArea*>(control))
        surface = view->viewport();
    if (control == OTREE)
        if (QTreeWidgetItem* item = OTREE->itemAt(at))
            OTREE->setCurrentItem(item); // the right button selects the item under it
    popup->SHOWASPOPUPOLD(control, surface->mapToGlobal(at));
}

// Lets the owner change a popup if it has a method with a text and a menu parameter. The hook is
// optional: without a matching method nothing happens and nothing is reported.
void VELTOSPLITWINDOW::callPopupCustomize(const QString& which, VELTOMENU* popup) {
    const QMetaMethod m = splitFindMethod(OOWNER, QStringLiteral("POPUPCUSTOMIZE"), 2);
    if (!m.isValid() || !splitIsTextType(m.parameterTypes().at(0)) ||
        !splitIsMenuType(m.parameterTypes().at(1)))
        return;
    // Invoking by meta-object compares the argument's type name with the declared one, so the
    // pointer has to be passed under exactly the type the owner used. The direct connection means
    // the owner has finished when the call returns.
    if (m.parameterTypes().at(1) == "VELTOMENU*")
        m.invoke(OOWNER, Qt::DirectConnection, Q_ARG(QString, which), Q_ARG(VELTOMENU*, popup));
    else
        m.invoke(OOWNER, Qt::DirectConnection, Q_ARG(QString, which), Q_ARG(QObject*, popup));
}

void VELTOSPLITWINDOW::callPopupControlItems(const QString& which, VELTOMENU* popup, bool enable) {
    const QMetaMethod m = splitFindMethod(OOWNER, QStringLiteral("POPUPCONTROLITEMS"), 3);
    if (!m.isValid() || !splitIsTextType(m.parameterTypes().at(0)) ||
        !splitIsMenuType(m.parameterTypes().at(1)) || m.parameterTypes().at(2) != "bool")
        return;
    if (m.parameterTypes().at(1) == "VELTOMENU*")
        m.invoke(OOWNER, Qt::DirectConnection, Q_ARG(QString, which), Q_ARG(VELTOMENU*, popup),
                 Q_ARG(bool, enable));
    else
        m.invoke(OOWNER, Qt::DirectConnection, Q_ARG(QString, which), Q_ARG(QObject*, popup),
                 Q_ARG(bool, enable));
}

// Asks the owner a yes or no question about a record. A false result has two meanings, and exists
// tells them apart: it stays false if there is no suitable method and is true if the owner was
// asked.
bool VELTOSPLITWINDOW::callOwnerCheck(const QString& method, qint64 id, const QString& code,
                                      bool* exists) {
    *exists = false;
    const QMetaMethod m = splitFindMethod(OOWNER, method, 2);
    if (!m.isValid() || m.returnType() != QMetaType::Bool ||
        !splitIsNumberType(m.parameterTypes().at(0)) || !splitIsTextType(m.parameterTypes().at(1)))
        return false;
    *exists = true;
    bool answer = false;
    // The id is converted to the declared parameter type, since invoke does not turn a qint64 into
    // an int or a double by itself. If the call does not go through, answer keeps its initial
    // false.
    const QByteArray type = m.parameterTypes().at(0);
    if (type == "int") {
        const int small = int(id);
        m.invoke(OOWNER, Qt::DirectConnection, Q_RETURN_ARG(bool, answer), Q_ARG(int, small),
                 Q_ARG(QString, code));
    } else if (type == "double") {
        m.invoke(OOWNER, Qt::DirectConnection, Q_RETURN_ARG(bool, answer),
                 Q_ARG(double, double(id)), Q_ARG(QString, code));
    } else {
        m.invoke(OOWNER, Qt::DirectConnection, Q_RETURN_ARG(bool, answer), Q_ARG(qint64, id),
                 Q_ARG(QString, code));
    }
    return answer;
}

// True means that the method was found and called; whatever it returns is not read.
bool VELTOSPLITWINDOW::callOwnerNoArgs(const QString& method) {
    const QMetaMethod m = splitFindMethod(OOWNER, method, 0);
    if (!m.isValid())
        return false;
    m.invoke(OOWNER, Qt::DirectConnection);
    return true;
}

QString VELTOSPLITWINDOW::ownerClassName() const {
    return OOWNER ? QString::fromLatin1(OOWNER->metaObject()->className()).toUpper() : QString();
}

// Builds the text for one message and shows it either as a question or as a notice. The text
// parameter matters for the delete question, the already selected notice and the incomplete
// record; the other messages ignore it.
bool VELTOSPLITWINDOW::MESSAGE(Message message, bool question, const QString& text) {
    const QString caution = greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution"));
    const QString confirm =
        greekOrEnglish(QStringLiteral("Επιβεβαίωση"), QStringLiteral("Confirmation"));
    // This line and the next one are shared openings: each starts two of the messages below, which
    // add their own second line.
    const QString multi =
        greekOrEnglish(QStringLiteral("Υπάρχουν περισσότερες από 1 επιλεγμένες εγγραφές"),
                       QStringLiteral("The are more than 1 selected records"));
    const QString cannot = greekOrEnglish(QStringLiteral("Η εγγραφή δεν μπορεί να διαγραφεί "),
                                          QStringLiteral("The record cannot be deleted"));
    QString title = caution;
    QString body;
    switch (message) {
    case MESSAGE_NOT_SELECTED:
        body = greekOrEnglish(QStringLiteral("Δεν έχει επιλεχθεί εγγραφή"),
                              QStringLiteral("There is no record selected"));
        break;
    case MESSAGE_DELETE:
        title = confirm;
        body = greekOrEnglish(
            QStringLiteral("Η εγγραφή  ") + splitQuoted(text) + QStringLiteral("  θα διαγραφεί") +
                CR + QStringLiteral("Θα συνεχίσετε ;"),
            QStringLiteral("The record  ") + splitQuoted(text) +
                QStringLiteral("  will be deleted") + CR + QStringLiteral("Will you continue ?"));
        break;
    case MESSAGE_CANNOT_DELETE_CHILDREN:
        body = cannot + CR +
               greekOrEnglish(QStringLiteral("Υπάρχουν εξαρτημένες εγγραφές"),
                              QStringLiteral("There are child records connected"));
        break;
    case MESSAGE_CANNOT_DELETE:
        body = cannot + CR +
               greekOrEnglish(QStringLiteral("Υπάρχουν συνδεδεμένες πληροφορίες"),
                              QStringLiteral("There are connected informations"));
        break;
    case MESSAGE_CANNOT_DELETE_MULTI:
        body = multi + CR +
               greekOrEnglish(QStringLiteral("Η διαγραφή δεν μπορεί να γίνει"),
                              QStringLiteral("The delete cannot be done"));
        break;
    case MESSAGE_MULTI_SELECTED:
        body = multi + CR +
               greekOrEnglish(QStringLiteral("Η εργασία που θέλετε δεν μπορεί να γίνει"),
                              QStringLiteral("You cannot perform the task you want"));
        break;
    case MESSAGE_NOT_FOUND:
        body = greekOrEnglish(QStringLiteral("Η εγγραφή δεν βρέθηκε"),
                              QStringLiteral("The record was not found"));
        break;
    case MESSAGE_ALREADY_SELECTED:
        body = greekOrEnglish(QStringLiteral("Η εγγραφή  ") + splitQuoted(text) +
                                  QStringLiteral("  είναι ήδη επιλεγμένη"),
                              QStringLiteral("The record  ") + splitQuoted(text) +
                                  QStringLiteral("  is already selected"));
        break;
    case MESSAGE_UNSELECT_ALL:
        title = confirm;
        body = greekOrEnglish(QStringLiteral("Θα αποεπιλεχθούν όλες οι επιλεγμένες εγγραφές") + CR +
                                  QStringLiteral("Θα συνεχίσετε ;"),
                              QStringLiteral("All the selected records will be unselected") + CR +
                                  QStringLiteral("Will you continue ?"));
        break;
    case MESSAGE_RECORD_WITH_PROBLEM:
        body = greekOrEnglish(QStringLiteral("Βρέθηκε εγγραφή με ελλειπή δεδομένα :") + CR + text,
                              QStringLiteral("Record found with missing data :\"") + CR + text);
        break;
    }
    // As a question the result is true when the user agrees. A notice returns false whatever
    // happens, so its result says nothing about the user's choice.
    if (question)
        return MSGBOX(title, body, QStringLiteral("?"), QStringLiteral("YN"), 2, true).toBool();
    MSGBOX(title, body, QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return false;
}
