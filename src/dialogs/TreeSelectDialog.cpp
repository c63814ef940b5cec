/*
 * Shows the records of an open DBF table in a grid and hands back the key and record number of the
 * one chosen. The constructor first sets the table's order and scope in FILLARRAYSERVER, then
 * binds the grid to that table in PREPAREDATABROWSER. OKBUTTON later walks the same table to the
 * chosen row, so the order and scope must not change while the dialog is open. The grid counts its
 * columns from 1, while the parameter lists count from 0.
 */
#include "dialogs/TreeSelectDialog.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "core/Globals.h"
#include "dialogs/SqlSelectDialog.h"
#include "grid/VeltoBBrowser.h"
#include "gui/DialogResource.h"
#include "platform/dbf/DbfTable.h"

using DialogResource::control;

namespace {

// Shows a logical column's values as check boxes.
class TreeSelectCheckDelegate : public QStyledItemDelegate {
public:
    // The grid is the parent and deletes the delegate; setItemDelegateForColumn does not take
    // ownership of it.
    TreeSelectCheckDelegate(VELTOBBROWSER* grid, int position)
        : QStyledItemDelegate(grid), m_grid(grid), m_position(position) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // The text is emptied so that the value is not written under the box, while the style
        // still draws the cell's background and selection.
        cell.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter);
        QStyleOptionButton box;
        box.rect = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box);
        // The style supplies the size of the indicator; its place is then moved to the middle of
        // the cell.
        box.rect.moveCenter(option.rect.center());
        box.state = QStyle::State_Enabled |
                    (m_grid->cellValue(index.row(), m_position).toBool() ? QStyle::State_On
                                                                         : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
    }

private:
    VELTOBBROWSER* m_grid;
    int m_position;
};

} // namespace

VELTOTREESELECTDIALOG::VELTOTREESELECTDIALOG(QWidget* owner, const TreeSelectParams& params)
    : QDialog(owner), CDIALOGCAPTION(params.caption), CKEYFIELDNAME(params.keyField),
      NORDERNUMBER(params.order), XKEY(params.key), m_p(params) {
    DialogResource::build(this, QStringLiteral("VELTOTREESELECTDIALOG"));
    setObjectName(QStringLiteral("VELTOTREESELECTDIALOG"));
    m_grid = control<ESCVELTOBBROWSER>(this, QStringLiteral("LIST"));
    auto* ok = control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    auto* cancel = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    connect(ok, &QPushButton::clicked, this, &VELTOTREESELECTDIALOG::OKBUTTON);
    connect(cancel, &QPushButton::clicked, this, &VELTOTREESELECTDIALOG::CANCELBUTTON);
    connect(m_grid, &VELTOBBROWSER::cellDoubleClicked, this,
            &VELTOTREESELECTDIALOG::CELLDOUBLECLICK);

    cancel->setText(GLFORCEENGLISH ? QStringLiteral("Cancel") : QStringLiteral("Εξοδος"));
    setWindowTitle(GLFORCEENGLISH ? QStringLiteral("Selection Of ") + CDIALOGCAPTION
                              : QStringLiteral("Επιλογή ") + CDIALOGCAPTION);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The order matters: the grid is given its table only after the order and scope are set, and
    // the OK button below depends on LATLEASTONERECORD from this call.
    FILLARRAYSERVER();
    PREPAREDATABROWSER();
    QApplication::restoreOverrideCursor();
    ok->setEnabled(LATLEASTONERECORD);
}

void VELTOTREESELECTDIALOG::FILLARRAYSERVER() {
    LATLEASTONERECORD = false;
    DbfTable* table = m_p.table;
    if (!table || !table->isOpen())
        return;
    // The order comes before the scope, because the scope limits the keys of the active order.
    table->setOrder(NORDERNUMBER);
    // Using XKEY as both ends keeps only the records with that key. Without a key the scope is
    // cleared, since the table comes from the opener and may still carry an earlier one.
    if (isEmptySelectValue(XKEY))
        table->clearScope();
    else
        table->setScope(XKEY, XKEY);
    // Being at the end right after going to the top means that no record lies within the scope.
    table->goTop();
    LATLEASTONERECORD = !table->eof();
}

void VELTOTREESELECTDIALOG::PREPAREDATABROWSER() {
    if (!m_p.table || !m_p.table->isOpen())
        return;
    GridProfile profile;
    // The column list sets the number of grid columns. The other lists may be shorter: value()
    // then gives an empty header, a width of 0 or no expression. Where an expression exists it is
    // used instead of the field.
    for (int i = 0; i < m_p.columns.size(); ++i) {
        const QString header = m_p.headers.value(i);
        const int width = m_p.widths.value(i);
        const GridExpression expression = m_p.expressions.value(i);
        profile << (expression ? GridColumnProfile(header, expression, width)
                               : GridColumnProfile(header, m_p.columns.at(i), width));
    }
    m_grid->SETDATAPROFILE(*m_p.table, profile);
    for (int i = 0; i < m_p.columns.size(); ++i) {
        // Field positions start at 1, so 0 or less means the table has no such field. Computed
        // columns are left out even when their name matches a logical field.
        const int position = m_p.table->fieldPos(m_p.columns.at(i));
        if (!m_p.expressions.value(i) && position > 0 &&
            m_p.table->field(position).type == QLatin1Char('L'))
            m_grid->setItemDelegateForColumn(m_grid->modelColumnAt(i + 1),
                                             new TreeSelectCheckDelegate(m_grid, i + 1));
    }
    // Up to three lines a row; the third column's text wraps over them.
    m_grid->SETROWHEIGHTMAX(3);
    m_grid->setWordWrap(true);
    // Position 2 is the second column, which takes up the spare width; the size test makes sure it
    // exists.
    if (m_p.columns.size() >= 2)
        m_grid->horizontalHeader()->setSectionResizeMode(m_grid->modelColumnAt(2),
                                                         QHeaderView::Stretch);
    if (m_p.columns.size() >= 3)
        m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void VELTOTREESELECTDIALOG::OKBUTTON() {
    // A negative row means no record is current, and the dialog stays open.
    const int row = m_grid->currentRecord();
    if (row < 0 || !m_p.table)
        return;
    XRETURNKEY = m_grid->fieldValue(row, CKEYFIELDNAME);
    // The record number of that row of the scoped order.
    m_p.table->goTop();
    // Rows count from 0, so row 3 is reached by three skips from the top and is the fourth record
    // in scope. This holds only while the grid shows the records in the table's own order.
    if (row > 0)
        m_p.table->skip(row);
    NSELECTEDRECNO = m_p.table->eof() ? 0 : m_p.table->recNo();
    // An empty key, which includes 0, does not close the dialog, so an accepted dialog has a
    // usable key.
    if (!isEmptySelectValue(XRETURNKEY))
        accept();
}

void VELTOTREESELECTDIALOG::CANCELBUTTON() {
    XRETURNKEY = QVariant();
    reject();
}

void VELTOTREESELECTDIALOG::RESIZEWINDOW(int height, int width) {
    setFixedSize(width, height);
    // The list's top always comes out at 40. For a height of 400 and a width of 600 it is 320 high
    // and 570 wide and ends at 360; a button 25 high then goes to 365.
    const int gridHeight = height - 80;
    m_grid->setGeometry(m_grid->x(), height - 40 - gridHeight, width - 30, gridHeight);
    for (const char* name : {"OKBUTTON", "CANCELBUTTON"}) {
        auto* button = control<QPushButton>(this, QString::fromLatin1(name));
        button->move(button->x(), height - 10 - button->height());
    }
}
