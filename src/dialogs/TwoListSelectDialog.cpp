/*
 * Fills two grids from two in-memory array servers and turns the right one into the dialog's
 * result. The constructor fetches the controls, creates the servers, binds the grids to them and
 * loads the data last, since each step uses what the earlier ones created. Double clicks and drags
 * both add through COPYITEMTOSELECTEDLIST, which works on the left grid's current record and
 * refuses an id already chosen. OK and Cancel set LACCEPTCHANGES before closing, and done() reads
 * that flag to decide what goes into ARETURNARRAY.
 */
#include "dialogs/TwoListSelectDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDropEvent>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"
#include "gui/DialogResource.h"
#include "model/TableDefs.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"

namespace {

// The right grid accepts only drags that carry this format. A drop tests just its presence; the
// row copied is the left grid's current record.
const QString kRowMime = QStringLiteral("application/x-tolvarin-selection-row");

QHash<QString, QString>& extraTables()
{
    static QHash<QString, QString> tables;
    return tables;
}

} // namespace

void registerSelectionTable(const QString& tableClass, const QString& sqlTable)
{
    extraTables().insert(tableClass.toUpper(), sqlTable);
}

QString selectionTableName(const QString& tableClass)
{
    // A model table wins over a registered one of the same class. An unknown class gives an empty
    // string, on which LOADDATAVALUES runs no query.
    if (const TableDef* def = findModelTable(tableClass))
        return QString::fromLatin1(def->sqlName);
    return extraTables().value(tableClass.toUpper());
}

VELTOTWOLISTSELECTDIALOG::VELTOTWOLISTSELECTDIALOG(QWidget* owner, const TwoListSelectParams& params)
    : QDialog(owner), m_p(params)
{
    AEXISTINGVALUES = params.existing;
    LACCEPTCHANGES = false;
    DialogResource::build(this, QStringLiteral("VELTOTWOLISTSELECTDIALOG"));
    setObjectName(QStringLiteral("VELTOTWOLISTSELECTDIALOG"));
    m_list1 = DialogResource::control<ESCVELTOBBROWSER>(this, QStringLiteral("LIST1"));
    m_list2 = DialogResource::control<ESCVELTOBBROWSER>(this, QStringLiteral("LIST2"));
    m_exclude = DialogResource::control<QCheckBox>(this, QStringLiteral("CHECKEXCLUDE"));
    auto* clear = DialogResource::control<QPushButton>(this, QStringLiteral("CLEARBUTTON"));
    auto* ok = DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    auto* cancel = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    connect(clear, &QPushButton::clicked, this, &VELTOTWOLISTSELECTDIALOG::CLEARBUTTON);
    connect(ok, &QPushButton::clicked, this, &VELTOTWOLISTSELECTDIALOG::OKBUTTON);
    connect(cancel, &QPushButton::clicked, this, &VELTOTWOLISTSELECTDIALOG::CANCELBUTTON);
    for (ESCVELTOBBROWSER* grid : {m_list1, m_list2})
        connect(grid, &VELTOBBROWSER::cellDoubleClicked, this, [this, grid] { CELLDOUBLECLICK(grid); });
    SETCAPTIONS();
    HIDEEXCLUDE();
    PREPAREARRAYSERVERS();
    PREPAREDATABROWSERS();
    LOADDATAVALUES();
}

VELTOTWOLISTSELECTDIALOG::~VELTOTWOLISTSELECTDIALOG() = default;

// Runs in the constructor and again from SETFASTMODE, because the left tooltip depends on
// LFASTMODE. The Greek branch leaves the button and label texts as the dialog resource gave them.
void VELTOTWOLISTSELECTDIALOG::SETCAPTIONS()
{
    if (!GLFORCEENGLISH) {
        setWindowTitle(QStringLiteral("Επιλογή ") + m_p.caption);
        m_list1->setToolTip(LFASTMODE ? QStringLiteral("Επιλογή Με Double-Click και επιστροφή ή σύρετε στα επιλεγμένα")
                                      : QString());
        return;
    }
    setWindowTitle(QStringLiteral("Selection of ") + m_p.caption);
    DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"))->setText(QStringLiteral("Cancel"));
    DialogResource::control<QPushButton>(this, QStringLiteral("CLEARBUTTON"))->setText(QStringLiteral("Clear"));
    DialogResource::control<QLabel>(this, QStringLiteral("TEXTOPTIONS"))->setText(QStringLiteral("Availiable Options"));
    DialogResource::control<QLabel>(this, QStringLiteral("TEXTSELECTED"))->setText(QStringLiteral("Selected"));
    m_exclude->setText(QStringLiteral("Exclude"));
    m_list1->setToolTip(LFASTMODE ? QStringLiteral("Double-Click to select and return or drag to selected")
                                  : QStringLiteral("Double-Click to select"));
    m_list2->setToolTip(QStringLiteral("Double-Click to unselect"));
}

void VELTOTWOLISTSELECTDIALOG::PREPAREARRAYSERVERS()
{
    // Eleven places hold a full 32-bit id with its sign: -2147483648 is 11 characters.
    const QList<ArrayField> structure = {{QStringLiteral("ItemID"), QLatin1Char('N'), 11, 0},
                                         {QStringLiteral("ItemValue"), QLatin1Char('M'), 10, 0}};
    m_options = std::make_shared<VELTOARRAYSERVER>(structure);
    // Only the options are sorted. The selected server gets no order, so its records stay as
    // appended, and CREATERETURNARRAY takes each position from that sequence.
    m_options->setOrder(QStringLiteral("ItemValue"));
    m_selected = std::make_shared<VELTOARRAYSERVER>(structure);
}

void VELTOTWOLISTSELECTDIALOG::PREPAREDATABROWSERS()
{
    const GridProfile profile = {GridColumnProfile(QStringLiteral(" "), QStringLiteral("ItemValue"), 100)};
    m_list1->SETDATAPROFILE(m_options, profile);
    m_list2->SETDATAPROFILE(m_selected, profile);
    for (ESCVELTOBBROWSER* grid : {m_list1, m_list2}) {
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->SETGRIDLAYOUT(QStringLiteral("LIST"));
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(19);
        grid->SETROWHEIGHTMAX(2);
    }
    // The available grid is the drag source, the selected grid the drop target.
    m_list1->viewport()->installEventFilter(this);
    m_list2->setAcceptDrops(true);
    // An item view's mouse and drag events are delivered to its viewport, so the viewport must
    // accept drops too, and the filters sit there rather than on the grids.
    m_list2->viewport()->setAcceptDrops(true);
    m_list2->viewport()->installEventFilter(this);
}

void VELTOTWOLISTSELECTDIALOG::LOADDATAVALUES()
{
    const QString table = selectionTableName(m_p.tableClass);
    odbc::Connection* connection = appSqlConnection();
    // Column names cannot be bound as parameters and go into the SQL text, so they must pass as
    // identifiers first. A bad name or an invalid filter skips the query: the left grid stays
    // empty, the right one is still filled.
    const bool namesOk = isSqlIdentifier(m_p.displayField) && isSqlIdentifier(m_p.returnField);
    if (!table.isEmpty() && connection && namesOk && m_p.filter.isValid()) {
        QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(m_p.returnField, m_p.displayField, table);
        if (!m_p.filter.isEmpty())
            sql += QStringLiteral(" WHERE ") + m_p.filter.text();
        odbc::Statement query(*connection);
        const bool ok = query.execute(sql, m_p.filter.params());
        if (!ok)
            reportSqlFailure(query.lastError(), sql, true);
        while (ok && query.next())
            m_options->Append({QVariant(qint32(query.getInt64(0))), query.getString(1)});
        if (!connection->isLost())
            connection->finishImplicit(ok);
    }
    // Incoming rows are {text, id, ...} while the server stores {id, text}, so the indexes swap:
    // {"Red", 7} is appended as {7, "Red"}. For an entry that is too short, value() yields an
    // empty QVariant, giving id 0 or an empty text.
    for (const QVariantList& entry : AEXISTINGVALUES)
        m_selected->Append({QVariant(qint32(entry.value(1).toInt())), entry.value(0).toString()});
    m_options->GoTop();
    m_selected->GoTop();
    m_list1->REFRESH();
    m_list2->REFRESH();
    m_list1->setCurrentRecord(0);
    m_list2->setCurrentRecord(0);
}

void VELTOTWOLISTSELECTDIALOG::SETFASTMODE(bool on)
{
    LFASTMODE = on;
    SETCAPTIONS();
}

void VELTOTWOLISTSELECTDIALOG::SETEXCLUDE(bool on)
{
    m_exclude->setChecked(on);
    m_exclude->show();
}

void VELTOTWOLISTSELECTDIALOG::SHOWEXCLUDE()
{
    m_exclude->show();
}

void VELTOTWOLISTSELECTDIALOG::HIDEEXCLUDE()
{
    // Cleared as well as hidden, since OKBUTTON reads the check state without asking whether the
    // box is visible.
    m_exclude->setChecked(false);
    m_exclude->hide();
}

bool VELTOTWOLISTSELECTDIALOG::CHECKEXCLUDE() const
{
    return m_exclude->isChecked();
}

void VELTOTWOLISTSELECTDIALOG::CHECKEXCLUDE(bool on)
{
    m_exclude->setChecked(on);
}

// Looks for the left grid's current id in the selected list and tells the user when it is there.
// The match is on the id, so two rows with the same text but different ids can both be chosen. The
// caller must first check that the current row exists.
bool VELTOTWOLISTSELECTDIALOG::ISALREADYSELECTED()
{
    const int row = m_list1->currentRecord();
    const qint32 id = m_options->FieldGet(row, QStringLiteral("ItemID")).toInt();
    const QString text = m_options->FieldGet(row, QStringLiteral("ItemValue")).toString();
    bool found = false;
    for (int r = 0; r < m_selected->LastRec() && !found; ++r)
        found = m_selected->FieldGet(r, QStringLiteral("ItemID")).toInt() == id;
    if (found) {
        const QString middle = QStringLiteral(" \" ") + text.trimmed() + QStringLiteral(" \" ");
        if (GLFORCEENGLISH)
            MSGBOX(QStringLiteral("Caution"), QStringLiteral("The selection") + middle + QStringLiteral("is already selected"),
                   QStringLiteral("!"), QStringLiteral("O"), 1, true);
        else
            MSGBOX(QStringLiteral("Προσοχή"), QStringLiteral("Η επιλογή") + middle + QStringLiteral("έχει ήδη επιλεχθεί"),
                   QStringLiteral("!"), QStringLiteral("O"), 1, true);
    }
    return found;
}

void VELTOTWOLISTSELECTDIALOG::COPYITEMTOSELECTEDLIST()
{
    const int row = m_list1->currentRecord();
    if (row < 0 || row >= m_options->LastRec() || ISALREADYSELECTED())
        return;
    m_selected->Append({m_options->FieldGet(row, QStringLiteral("ItemID")).toInt(),
                        m_options->FieldGet(row, QStringLiteral("ItemValue"))});
    m_list2->REFRESH();
    m_list2->setCurrentRecord(m_selected->LastRec() - 1);
}

void VELTOTWOLISTSELECTDIALOG::REMOVEITEMFROMSELECTEDLIST()
{
    const int row = m_list2->currentRecord();
    if (row < 0 || row >= m_selected->LastRec())
        return;
    // The grid counts records from 0 and the server's GoTo from 1, so grid row 0 is server record
    // 1.
    m_selected->GoTo(row + 1);
    m_selected->Delete();
    m_list2->REFRESH();
    // The item above the removed one becomes current; removing row 0 gives max(0, -1), which stays
    // at 0.
    m_list2->setCurrentRecord(qMax(0, row - 1));
}

void VELTOTWOLISTSELECTDIALOG::CLEARBUTTON()
{
    m_selected->Zap();
    m_list2->REFRESH();
    m_list1->setFocus();
}

void VELTOTWOLISTSELECTDIALOG::CELLDOUBLECLICK(ESCVELTOBBROWSER* grid)
{
    if (grid == m_list1) {
        if (m_options->LastRec() > 0)
            COPYITEMTOSELECTEDLIST();
        // Fast mode closes even when the copy was refused as a duplicate, as that item is already
        // in the list.
        if (LFASTMODE && m_options->LastRec() > 0)
            OKBUTTON();
    } else if (grid == m_list2) {
        REMOVEITEMFROMSELECTEDLIST();
    }
}

void VELTOTWOLISTSELECTDIALOG::CELLDRAGDROP(int dragMode)
{
    switch (dragMode) {
    case 1:
        LDRAGINPROGRESS = true;
        break;
    case 3:
        COPYITEMTOSELECTEDLIST();
        break;
    case 4:
        LDRAGINPROGRESS = false;
        break;
    default:
        break;
    }
}

// Starts a drag on the left viewport and receives it on the right one. The press is only noted and
// passed on, so the grid still handles it and can set its current record before the drag reads it.
bool VELTOTWOLISTSELECTDIALOG::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_pressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (event->type() == QEvent::MouseMove) {
            auto* move = static_cast<QMouseEvent*>(event);
            // The drag starts once the pointer is far enough from the press point, measured as dx
            // + dy: with a drag distance of 10, moving 6 across and 4 down is enough.
            if ((move->buttons() & Qt::LeftButton)
                && (move->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()
                && m_list1->currentRecord() >= 0) {
                CELLDRAGDROP(1);
                auto* drag = new QDrag(m_list1);
                auto* mime = new QMimeData;
                mime->setData(kRowMime, QByteArray::number(m_list1->currentRecord()));
                drag->setMimeData(mime);
                drag->exec(Qt::CopyAction);
                CELLDRAGDROP(4);
                return true;
            }
        }
    } else if (watched == m_list2->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so one cast serves
            // both. Without this acceptance Qt would not deliver the drop.
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasFormat(kRowMime)) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->mimeData()->hasFormat(kRowMime)) {
                drop->acceptProposedAction();
                CELLDRAGDROP(3);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void VELTOTWOLISTSELECTDIALOG::OKBUTTON()
{
    // Set before accept(), because accept() calls done(), which reads LACCEPTCHANGES. LEXCLUDE is
    // written only here, so a cancel does not update it.
    LACCEPTCHANGES = true;
    LEXCLUDE = m_exclude->isChecked();
    accept();
}

void VELTOTWOLISTSELECTDIALOG::CANCELBUTTON()
{
    LACCEPTCHANGES = false;
    reject();
}

// Rows keep the layout of the starting selection, so a result can be passed back in as existing.
// Ids 12 then 7 get positions 1 and 2.
QList<QVariantList> VELTOTWOLISTSELECTDIALOG::CREATERETURNARRAY() const
{
    QList<QVariantList> result;
    for (int r = 0; r < m_selected->LastRec(); ++r)
        result << QVariantList{m_selected->FieldGet(r, QStringLiteral("ItemValue")).toString(),
                               qint32(m_selected->FieldGet(r, QStringLiteral("ItemID")).toInt()), r + 1};
    return result;
}

// Accept, reject and Escape all end here. ARETURNARRAY is filled after QDialog::done(), so a
// handler of finished() would still see the old value; read it once the modal run has returned.
void VELTOTWOLISTSELECTDIALOG::done(int result)
{
    QDialog::done(result);
    ARETURNARRAY = LACCEPTCHANGES ? CREATERETURNARRAY() : AEXISTINGVALUES;
}
