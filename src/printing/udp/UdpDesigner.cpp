/*
 * Edits the user-defined printouts of one table. Header controls write to storage as they are
 * edited, while the column choice changes in memory and is saved as a whole. Picking a printout
 * runs showMaster and LOADDETAILS, which splits the catalogue into m_available and m_chosen; the
 * two grids are redrawn from these lists, so a grid row's index is also its list index.
 * LSOMETHINGCHANGED covers the column lists alone, and m_loading keeps changes made by the program
 * from being taken for the user's. m_dbf chooses between DBF and SQL storage.
 */
#include "printing/udp/UdpDesigner.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/SystemFunctions.h"
#include "framework/DbfServer.h"
#include "gui/DialogResource.h"
#include "sql/SqlConnection.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"
#include "sql/SqlTransaction.h"

using DialogResource::control;

namespace {

// Columns of the chosen list a user may type into: print order and own caption.
constexpr int kOrderColumn = 0;
constexpr int kCaptionColumn = 3;

// Refuses an editor for its column. Qt's editable flag belongs to a whole tree item, so single
// columns have to be closed to typing through a delegate.
class ReadOnlyColumn : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

QString text(const char* greek, const char* english)
{
    return GLFORCEENGLISH ? QString::fromUtf8(english) : QString::fromUtf8(greek);
}

// Shows the wait cursor for the life of a scope, so early returns restore it too. Qt stacks
// override cursors, which lets nested uses unwind correctly.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The parameters are the table number and then the LDOMERIKO flag; a short list is accepted,
// missing entries reading as 0 and false.
DLGUDP::DLGUDP(QWidget* owner, const QVariantList& parameters)
    : QDialog(owner), NTABLEID(parameters.value(0).toInt()), LDOMERIKO(parameters.value(1).toBool()),
      m_dbf(!GLSQLMODE)
{
    // loadMasters at the end of the constructor reads through the servers and the catalogue, and
    // the font combo needs AUDPFONTS, so these come first.
    OPENSERVERS();
    fillUdpFonts();
    m_catalogue = udpCatalogue(NTABLEID);
    DialogResource::build(this, QStringLiteral("DLGUDP"));
    m_list = control<QTreeWidget>(this, QStringLiteral("LIST"));
    m_fields = control<QTreeWidget>(this, QStringLiteral("LISTFIELD"));
    m_print = control<QTreeWidget>(this, QStringLiteral("LISTPRINT"));
    m_title = control<QLineEdit>(this, QStringLiteral("TITLE"));
    m_font = control<QComboBox>(this, QStringLiteral("FONTID"));
    m_titleSize = control<QLineEdit>(this, QStringLiteral("TITLEFSIZE"));
    m_fontSize = control<QLineEdit>(this, QStringLiteral("FONTSIZE"));
    m_orientation = control<QComboBox>(this, QStringLiteral("PORTLANDID"));
    m_grid = control<QCheckBox>(this, QStringLiteral("HASGRID"));

    QFont titleFont = DialogResource::fontFor(QStringLiteral("MS Sans Serif"), 8);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    for (QLineEdit* size : {m_titleSize, m_fontSize}) {
        size->setAlignment(Qt::AlignRight);
        // An empty field is not acceptable to this validator, so clearing a size raises no
        // editingFinished; flushMaster picks that case up later.
        size->setValidator(new QIntValidator(0, 99, size));
    }
    QList<QPair<QString, int>> fonts = AUDPFONTS;
    // Sorts a copy by name, leaving AUDPFONTS in id order. The combo position is therefore not the
    // id: Courier stands second but carries 4, which is why the id travels as item data.
    std::sort(fonts.begin(), fonts.end());
    for (const auto& [name, id] : fonts)
        m_font->addItem(name, id);
    m_orientation->addItem(QStringLiteral("PORTRAIT"), 1);
    m_orientation->addItem(QStringLiteral("LANDSCAPE"), 2);

    m_list->setHeaderLabels({text("Κωδ.", "Code"), text("Τίτλος Εκτύπωσης", "Printout Title")});
    m_fields->setHeaderLabels({text("Κωδ.", "Code"), text("Περιγραφή", "Description")});
    m_print->setHeaderLabels({text("Σ.Ε.", "P.O."), text("Κωδ.", "Code"), text("Περιγραφή", "Description"),
                              text("Εναλλακτικός Τίτλος", "Alternative Title")});
    const int charWidth = fontMetrics().averageCharWidth();
    m_list->setColumnWidth(0, 5 * charWidth + 8);
    m_fields->setColumnWidth(0, 4 * charWidth + 8);
    m_print->setColumnWidth(0, 4 * charWidth + 8);
    m_print->setColumnWidth(1, 4 * charWidth + 8);
    m_print->setColumnWidth(2, 30 * charWidth);
    for (QTreeWidget* grid : {m_fields, m_print})
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_print->setItemDelegateForColumn(1, new ReadOnlyColumn(m_print));
    m_print->setItemDelegateForColumn(2, new ReadOnlyColumn(m_print));
    // Double click is left out of the triggers because the handler below gives it two meanings:
    // edit in the typed columns, deselect in the others.
    m_print->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);

    const auto button = [this](const char* name, auto handler) {
        connect(control<QPushButton>(this, QString::fromLatin1(name)), &QPushButton::clicked, this, handler);
    };
    button("NEWBUTTON", [this] { NEWBUTTON(); });
    button("DELETEBUTTON", [this] { DELETEBUTTON(); });
    button("SELECTBUTTON", [this] { SELECTBUTTON(); });
    button("DESELECTBUTTON", [this] { DESELECTBUTTON(); });
    button("OKBUTTON", [this] { OKBUTTON(); });
    button("CANCELBUTTON", [this] { CANCELBUTTON(); });
    button("PRESENTATIONBUTTON", [this] { PRESENTATIONBUTTON(); });
    connect(control<QLabel>(this, QStringLiteral("HYPERLINKSYMBOLS")), &QLabel::linkActivated, this,
            [this] { HYPERLINKSYMBOLSCLICK(); });

    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { masterChanged(current); });
    connect(m_fields, &QTreeWidget::itemDoubleClicked, this, [this] {
        // With several rows selected a double click does nothing, so it cannot move the whole
        // selection by accident.
        if (m_fields->selectedItems().size() == 1)
            SELECTBUTTON();
    });
    connect(m_print, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == kOrderColumn || column == kCaptionColumn)
            m_print->editItem(item, column);
        else if (m_print->selectedItems().size() == 1)
            DESELECTBUTTON();
    });
    connect(m_print, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { printCellEdited(item, column); });

    // The master fields are bound to the current printout's row.
    connect(m_title, &QLineEdit::editingFinished, this, [this] {
        writeMasterColumn(QStringLiteral("Title"), m_title->text());
        // The list shows the trimmed title, as it does after a reload.
        if (QTreeWidgetItem* item = m_list->currentItem())
            item->setText(1, m_title->text().trimmed());
    });
    connect(m_titleSize, &QLineEdit::editingFinished, this,
            [this] { writeMasterColumn(QStringLiteral("TitleFSize"), m_titleSize->text().toInt()); });
    connect(m_fontSize, &QLineEdit::editingFinished, this,
            [this] { writeMasterColumn(QStringLiteral("FontSize"), m_fontSize->text().toInt()); });
    // activated is raised by the user's choice and not by setCurrentIndex, so filling the combo in
    // showMaster writes nothing back.
    connect(m_font, &QComboBox::activated, this,
            [this] { writeMasterColumn(QStringLiteral("FontID"), m_font->currentData().toInt()); });
    connect(m_orientation, &QComboBox::activated, this,
            [this] { writeMasterColumn(QStringLiteral("PortLandID"), m_orientation->currentData().toInt()); });
    // Unlike activated, toggled also fires on setChecked, so here it is m_loading that stops
    // showMaster from writing the value back.
    connect(m_grid, &QCheckBox::toggled, this,
            [this](bool on) { writeMasterColumn(QStringLiteral("HasGrid"), on); });

    UPDATECAPTION();
    VELTOTRANSLATE();
    // No printout is asked for by number, so the first one in the list becomes current.
    loadMasters(0);
}

DLGUDP::~DLGUDP()
{
    // Pairs with OPENSERVERS in the constructor.
    CLOSESERVERS();
}

QString DLGUDP::expressionName(const UdpExpression& e) const
{
    return GLFORCEENGLISH ? e.english : e.greek;
}

void DLGUDP::loadMasters(int selectId)
{
    // Clearing and refilling the list moves the current item, and masterChanged must not react by
    // saving old control contents. The work it would do is done explicitly at the end of this
    // method.
    m_loading = true;
    m_masters.clear();
    m_list->clear();
    m_masters = m_dbf ? dbfMasters() : udpMastersOfTable(NTABLEID);
    for (const MasterRow& row : m_masters) {
        auto* item = new QTreeWidgetItem(m_list, {QString::number(row.id), row.title});
        item->setData(0, Qt::UserRole, row.id);
    }
    // The first printout stands in when selectId is not found; with an empty list current stays
    // null and m_masterId becomes 0.
    QTreeWidgetItem* current = m_list->topLevelItemCount() > 0 ? m_list->topLevelItem(0) : nullptr;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == selectId)
            current = m_list->topLevelItem(i);
    m_list->setCurrentItem(current);
    m_loading = false;
    m_masterId = current ? current->data(0, Qt::UserRole).toInt() : 0;
    showMaster();
    LOADDETAILS();
}

void DLGUDP::showMaster()
{
    m_loading = true;
    // When no row matches, the default row blanks the title and zeroes the sizes, so nothing of
    // the previous printout stays visible.
    MasterRow row;
    for (const MasterRow& m : m_masters)
        if (m.id == m_masterId)
            row = m;
    m_title->setText(row.title);
    // findData gives -1 for an id the combo lacks, such as 0, and the combo then shows no choice.
    m_font->setCurrentIndex(m_font->findData(row.fontId));
    m_fontSize->setText(QString::number(row.fontSize));
    m_titleSize->setText(QString::number(row.titleFontSize));
    m_orientation->setCurrentIndex(m_orientation->findData(row.portLandId));
    m_grid->setChecked(row.hasGrid);
    m_loading = false;
}

void DLGUDP::writeMasterColumn(const QString& column, const QVariant& value)
{
    // Drops changes made while the controls are being filled, and edits made when there is no
    // printout to receive them.
    if (m_loading || m_masterId <= 0)
        return;
    // The column name enters the statement as it stands, so pass fixed names only; the value goes
    // through ASSQLSTRING.
    if (m_dbf)
        dbfWriteMaster(m_masterId, column, value);
    else
        VELTOSQLSTATEMENT(QStringLiteral("UPDATE UDPMaster SET ") + column + QStringLiteral(" = ") +
                          ASSQLSTRING(value) + QStringLiteral(" WHERE ID = ") + ASSQLSTRING(m_masterId));
    // The cached row must follow the stored one: showMaster fills the controls from it when the
    // user comes back, and flushMaster compares against it.
    for (MasterRow& m : m_masters) {
        if (m.id != m_masterId)
            continue;
        // Trimmed as on loading, so that flushMaster does not see outer blanks as a difference and
        // write the title again.
        if (column == QLatin1String("Title"))
            m.title = value.toString().trimmed();
        else if (column == QLatin1String("FontID"))
            m.fontId = value.toInt();
        else if (column == QLatin1String("FontSize"))
            m.fontSize = value.toInt();
        else if (column == QLatin1String("TitleFSize"))
            m.titleFontSize = value.toInt();
        else if (column == QLatin1String("PortLandID"))
            m.portLandId = value.toInt();
        else if (column == QLatin1String("HasGrid"))
            m.hasGrid = value.toBool();
    }
}

// What the master controls hold, written to the current printout's row.
void DLGUDP::flushMaster()
{
    if (m_loading || m_masterId <= 0)
        return;
    // Covers the text fields whose editingFinished has not come, for example a size that was
    // emptied, which is written as 0. The combos and the grid box write at once and need no flush.
    // Comparing first avoids updates that change nothing.
    for (const MasterRow& m : m_masters) {
        if (m.id != m_masterId)
            continue;
        if (m.title != m_title->text().trimmed())
            writeMasterColumn(QStringLiteral("Title"), m_title->text());
        if (m.titleFontSize != m_titleSize->text().toInt())
            writeMasterColumn(QStringLiteral("TitleFSize"), m_titleSize->text().toInt());
        if (m.fontSize != m_fontSize->text().toInt())
            writeMasterColumn(QStringLiteral("FontSize"), m_fontSize->text().toInt());
        return;
    }
}

void DLGUDP::masterChanged(QTreeWidgetItem* current)
{
    if (m_loading)
        return;
    // Must run before m_masterId changes: the controls and m_chosen still belong to the printout
    // being left, and both the flush and the save write under m_masterId.
    flushMaster();
    if (LSOMETHINGCHANGED)
        ASKFORSAVE();
    m_masterId = current ? current->data(0, Qt::UserRole).toInt() : 0;
    showMaster();
    LOADDETAILS();
}

void DLGUDP::LOADDETAILS()
{
    WaitCursor wait;
    m_available.clear();
    m_chosen.clear();
    QHash<int, UdpDetailRow> stored;
    if (m_masterId > 0)
        for (const UdpDetailRow& row : m_dbf ? dbfDetails(m_masterId) : loadUdpDetails(m_masterId))
            if (!stored.contains(row.exprId))
                stored.insert(row.exprId, row);
    // Walking the catalogue, not the stored rows, leaves out expressions it no longer offers. With
    // 12 expressions and stored rows 3 (order 2) and 7 (order 1), m_chosen ends as 7, 3 and the
    // other ten stay available in catalogue order.
    for (const UdpExpression& e : m_catalogue) {
        if (const auto it = stored.constFind(e.id); it != stored.constEnd())
            m_chosen.append({e.id, expressionName(e), it->printOrder, it->caption});
        else
            m_available.append({e.id, expressionName(e), 0, QString()});
    }
    // The stable sort keeps catalogue order among equal print orders.
    std::stable_sort(m_chosen.begin(), m_chosen.end(),
                     [](const FieldRow& a, const FieldRow& b) { return a.printOrder < b.printOrder; });
    fillFieldGrid();
    fillPrintGrid();
    ENABLEDISABLECONTROLS();
    LSOMETHINGCHANGED = false;
}

void DLGUDP::fillFieldGrid()
{
    m_fields->clear();
    // The tree given as parent takes ownership of the item, and clear() deletes it.
    for (const FieldRow& row : m_available)
        new QTreeWidgetItem(m_fields, {QString::number(row.exprId), row.name});
    if (m_fields->topLevelItemCount() > 0)
        m_fields->setCurrentItem(m_fields->topLevelItem(0));
}

void DLGUDP::fillPrintGrid()
{
    // Setting flags and backgrounds raises itemChanged. Unblocked, that would reach
    // printCellEdited, mark the columns as changed and queue another refill, which would do the
    // same again.
    const QSignalBlocker block(m_print);
    m_print->clear();
    const QBrush editable(QColor(255, 255, 220));
    for (const FieldRow& row : m_chosen) {
        auto* item = new QTreeWidgetItem(
            m_print, {QString::number(row.printOrder), QString::number(row.exprId), row.name, row.caption});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setBackground(kOrderColumn, editable);
        item->setBackground(kCaptionColumn, editable);
    }
    // NoUpdate makes the first row current without selecting it, so DESELECTBUTTON moves nothing
    // until the user picks a row.
    if (m_print->topLevelItemCount() > 0)
        m_print->setCurrentItem(m_print->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

void DLGUDP::printCellEdited(QTreeWidgetItem* item, int column)
{
    const int row = m_print->indexOfTopLevelItem(item);
    if (row < 0 || row >= m_chosen.size())
        return;
    // Text that is not a number reads as 0, which places the row ahead of those with positive
    // orders.
    if (column == kOrderColumn)
        m_chosen[row].printOrder = item->text(column).trimmed().toInt();
    else if (column == kCaptionColumn)
        m_chosen[row].caption = item->text(column);
    else
        return;
    LSOMETHINGCHANGED = true;
    // The list re-sorts by the typed numbers once the editor has gone.
    QMetaObject::invokeMethod(
        this,
        [this] {
            std::stable_sort(m_chosen.begin(), m_chosen.end(),
                             [](const FieldRow& a, const FieldRow& b) { return a.printOrder < b.printOrder; });
            // The refill deletes the edited item, so it must wait until itemChanged has been
            // delivered. With the dialog as context, a call still queued when the dialog is
            // destroyed is dropped.
            fillPrintGrid();
        },
        Qt::QueuedConnection);
}

void DLGUDP::CALCMAXPRINTORDER()
{
    // Starting from 0 gives the first column of an empty list order 1 and leaves negative orders
    // out of account.
    NMAXORDERPRINT = 0;
    for (const FieldRow& row : m_chosen)
        NMAXORDERPRINT = qMax(NMAXORDERPRINT, row.printOrder);
}

void DLGUDP::SELECTBUTTON()
{
    if (m_available.isEmpty())
        return;
    WaitCursor wait;
    CALCMAXPRINTORDER();
    QList<int> rows;
    for (QTreeWidgetItem* item : m_fields->selectedItems())
        rows.append(m_fields->indexOfTopLevelItem(item));
    // selectedItems() promises no row order, so sorting makes the new print orders follow the rows
    // as displayed.
    std::sort(rows.begin(), rows.end());
    QList<FieldRow> moving;
    for (int row : rows) {
        FieldRow field = m_available.at(row);
        // New columns go to the end: with orders 1, 2 and 5 in use, two selected fields receive 6
        // and 7.
        field.printOrder = ++NMAXORDERPRINT;
        field.caption.clear();
        moving.append(field);
    }
    // Removing from the highest index down keeps the remaining indexes valid. Taking row 2 first
    // would turn row 5 into row 4.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        m_available.removeAt(*it);
    m_chosen.append(moving);
    std::stable_sort(m_chosen.begin(), m_chosen.end(),
                     [](const FieldRow& a, const FieldRow& b) { return a.printOrder < b.printOrder; });
    fillFieldGrid();
    fillPrintGrid();
    LSOMETHINGCHANGED = true;
}

void DLGUDP::DESELECTBUTTON()
{
    if (m_chosen.isEmpty())
        return;
    WaitCursor wait;
    QList<int> rows;
    for (QTreeWidgetItem* item : m_print->selectedItems())
        rows.append(m_print->indexOfTopLevelItem(item));
    std::sort(rows.begin(), rows.end());
    // Also runs from the highest index down, for the same reason as in SELECTBUTTON.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        FieldRow field = m_chosen.takeAt(*it);
        // The order and own caption are given up, so choosing the field again starts with a new
        // number and no caption.
        field.printOrder = 0;
        field.caption.clear();
        m_available.append(field);
    }
    // Returns the fields to their places by expression number, not to the end of the list.
    std::stable_sort(m_available.begin(), m_available.end(),
                     [](const FieldRow& a, const FieldRow& b) { return a.exprId < b.exprId; });
    fillFieldGrid();
    fillPrintGrid();
    LSOMETHINGCHANGED = true;
}

// The rows of the catalogue's expressions only: a stored row of an expression
// the catalogue no longer offers is left as it is.
bool DLGUDP::DELETEDETAILS(int masterId)
{
    // With no expressions the IN list would be empty, which is not valid SQL, and there is nothing
    // to delete.
    if (m_catalogue.isEmpty())
        return true;
    // Without an open detail table this reports failure instead of using a null pointer.
    if (m_dbf)
        return ODETAIL && dbfDeleteRecords(dbfDetailRecords(masterId, true));
    QStringList ids;
    for (const UdpExpression& e : m_catalogue)
        ids.append(QString::number(e.id));
    return VELTOSQLSTATEMENT(QStringLiteral("DELETE FROM UDPDetail WHERE MasterID = ") + ASSQLSTRING(masterId) +
                             QStringLiteral(" AND ExprID IN (") + ids.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

// Deletes and writes the chosen list as one transaction: a failure leaves the
// stored columns as they were.
bool DLGUDP::SAVEDETAILS()
{
    if (m_masterId <= 0)
        return false;
    WaitCursor wait;
    if (m_dbf)
        return dbfSaveDetails(m_masterId);
    VELTOSQLTRANSACTION transaction(appSqlConnection(), QStringLiteral("UDPDetailSave"));
    transaction.LWAITSHOW = false;
    if (!transaction.OPEN())
        return false;
    bool ok = DELETEDETAILS(m_masterId);
    // Stops at the first failure, including a failed delete, so ok holds the verdict of the whole
    // series.
    for (const FieldRow& row : m_chosen) {
        if (!ok)
            break;
        ok = VELTOSQLSTATEMENT(QStringLiteral("INSERT INTO UDPDetail (MasterID, ExprID, PrintOrder, Caption) VALUES (") +
                               ASSQLSTRING(m_masterId) + QStringLiteral(", ") + ASSQLSTRING(row.exprId) +
                               QStringLiteral(", ") + ASSQLSTRING(row.printOrder) + QStringLiteral(", ") +
                               ASSQLSTRING(row.caption) + QLatin1Char(')'));
    }
    // CLOSE stands first so that it runs after a failure as well; with the operands swapped, a
    // failed insert would leave the transaction open.
    return transaction.CLOSE(ok) && ok;
}

void DLGUDP::OKBUTTON()
{
    flushMaster();
    // On failure the flag stays set, which is how ASKFORSAVE learns that the save did not succeed.
    if (SAVEDETAILS())
        LSOMETHINGCHANGED = false;
}

bool DLGUDP::ASKFORSAVE()
{
    const bool yes = MSGBOX(text("Προσοχή", "Caution"),
                            text("Εχουν γίνει αλλαγές !", "Changes have been made !") + CR +
                                text("Θέλετε να τις αποθηκεύσετε ;", "Do you wish to save them ?"),
                            QStringLiteral("?"), QStringLiteral("YN"), 1, true)
                         .toBool();
    // True means the caller may go on. A refusal counts as that, though the flag stays set until
    // the columns are next loaded or saved.
    if (!yes)
        return true;
    OKBUTTON();
    return !LSOMETHINGCHANGED;
}

bool DLGUDP::NEWBUTTON()
{
    if (LSOMETHINGCHANGED)
        ASKFORSAVE();
    const bool made = m_dbf ? NEWBUTTON_DBF() : NEWBUTTON_SQL();
    ENABLEDISABLECONTROLS();
    m_title->setFocus();
    return made;
}

// A new printout of one blank title, font 1, the default sizes and
// orientation, without grid lines.
bool DLGUDP::NEWBUTTON_SQL()
{
    const qint64 id = VELTOSQLINSERTROW(
        QStringLiteral("UDPMaster"),
        QStringLiteral("INSERT INTO UDPMaster (Title, TableID, FontID, FontSize, TitleFSize, HasGrid, PortLandID) "
                       "VALUES (") +
            QStringList{ASSQLSTRING(QStringLiteral(" ")), ASSQLSTRING(NTABLEID), ASSQLSTRING(1),
                        ASSQLSTRING(UDP_DEFAULT_FONTSIZE), ASSQLSTRING(UDP_DEFAULT_TITLEFONTSIZE), ASSQLSTRING(false),
                        ASSQLSTRING(UDP_DEFAULT_ORIENTATION)}
                .join(QStringLiteral(", ")) +
            QLatin1Char(')'),
        QStringLiteral("ID"));
    // Reloading with the new id makes the new printout current and shows it with an empty column
    // choice.
    if (id > 0)
        loadMasters(int(id));
    return id > 0;
}

void DLGUDP::DELETEBUTTON()
{
    if (m_masterId <= 0)
        return;
    // Printouts are shared by every workstation.
    if (!VELTOISUSERADMINISTRATOR()) {
        NOACCESSMESSAGE();
        return;
    }
    const bool yes = MSGBOX(text("Επιβεβαίωση", "Confirmation"),
                            text("Η εγγραφή θα διαγραφεί", "The record will be deleted") + CR +
                                text("Θέλετε να συνεχίσετε ;", "Do you wish to continue ?"),
                            QStringLiteral("?"), QStringLiteral("YN"), 2, true)
                         .toBool();
    if (!yes)
        return;
    LSOMETHINGCHANGED = false;
    if (m_dbf) {
        if (dbfDeletePrintout(m_masterId))
            loadMasters(0);
        return;
    }
    VELTOSQLTRANSACTION transaction(appSqlConnection(), QStringLiteral("UDPDelete"));
    transaction.LWAITSHOW = false;
    if (!transaction.OPEN())
        return;
    // Takes every column row of the printout, unlike DELETEDETAILS, so that none is left behind
    // without a master. The master row goes only if that delete succeeded.
    const bool ok = VELTOSQLSTATEMENT(QStringLiteral("DELETE FROM UDPDetail WHERE MasterID = ") +
                                      ASSQLSTRING(m_masterId)) &&
                    VELTOSQLSTATEMENT(QStringLiteral("DELETE FROM UDPMaster WHERE ID = ") + ASSQLSTRING(m_masterId));
    if (transaction.CLOSE(ok) && ok)
        loadMasters(0);
}

void DLGUDP::ENABLEDISABLECONTROLS()
{
    const bool any = !m_masters.isEmpty();
    // NEWBUTTON is not listed, because it is the way out of an empty list.
    for (const char* name : {"DELETEBUTTON", "LISTFIELD", "LISTPRINT", "SELECTBUTTON", "DESELECTBUTTON", "TITLE"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(any);
}

void DLGUDP::UPDATECAPTION()
{
    QString caption = QStringLiteral("User Defined ") + text("Εκτυπώσεις", "Printouts");
    const QString table = GETUDPCAPTION(NTABLEID);
    // For the SMS log under forced English this gives "User Defined Printouts - SMS Log"; a table
    // without a name gets no dangling dash.
    if (!table.isEmpty())
        caption += QStringLiteral(" - ") + table;
    setWindowTitle(caption);
}

void DLGUDP::VELTOTRANSLATE()
{
    if (!GLFORCEENGLISH)
        return;
    const char* const captions[][2] = {
        {"GROUPBOX1", "Print Layouts"},     {"GROUPBOX3", "Print layout parameters"},
        {"GROUPBOX2", "Print layout design"}, {"TXTTITLE", "Printout Title"},
        {"TXTFONTNAME", "Font Name"},       {"TXTTITLEFSIZE", "Title Size"},
        {"TXTFONTSIZE", "Size"},            {"TXTFONTSIZE1", "Orientation"},
        {"HASGRID", "Grid"},                {"TXTAVAILIABLE", "Availiable"},
        {"TXTSELECTED", "Selected"},        {"CANCELBUTTON", "Exit"}};
    // qobject_cast passes null through, so a name the dialog lacks is skipped. The QAbstractButton
    // branch serves both the grid check box and the exit button.
    for (const auto& [name, english] : captions) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* group = qobject_cast<QGroupBox*>(w))
            group->setTitle(QString::fromLatin1(english));
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(QString::fromLatin1(english));
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(QString::fromLatin1(english));
    }
    // The text has to stay an anchor, since linkActivated, which opens the message, is raised by
    // links only.
    control<QLabel>(this, QStringLiteral("HYPERLINKSYMBOLS"))
        ->setText(QStringLiteral("<a href=\"#\">Available merge symbols</a>"));
}

// No table of this edition takes part in the Office merge of printout symbols.
void DLGUDP::HYPERLINKSYMBOLSCLICK()
{
    const QString table = GETUDPCAPTION(NTABLEID);
    MSGBOX(text("Πληροφορία", "Information"),
           text("Τα στοιχεία του πίνακα ", "The data of the table ") + (table.isEmpty() ? QString() : table + ' ') +
               text("δεν συμμετέχουν στις διαδικασίες merge.", "take no part in the merge procedures."),
           QStringLiteral("i"), QStringLiteral("O"));
}

// The web presentations need a browser control this edition does not carry.
void DLGUDP::PRESENTATIONBUTTON()
{
    SERVICENOTAVAILIABLE();
}

bool DLGUDP::queryClose()
{
    // Pending header edits are stored without a question; only column changes lead to one.
    flushMaster();
    if (!LSOMETHINGCHANGED)
        return true;
    // A save that was asked for and failed keeps the window, so nothing typed is lost.
    return ASKFORSAVE();
}

void DLGUDP::CANCELBUTTON()
{
    // Goes through reject(), as the Escape key does, so both ways out meet the same question.
    reject();
}

void DLGUDP::reject()
{
    // QDialog::closeEvent itself calls reject() on a visible dialog. m_closing marks that call,
    // which would otherwise ask a second time after the user had declined to save.
    if (!m_closing && !queryClose())
        return;
    QDialog::reject();
}

void DLGUDP::closeEvent(QCloseEvent* event)
{
    if (!queryClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    QDialog::closeEvent(event);
    // Reset so that a dialog shown again asks as before.
    m_closing = false;
}
