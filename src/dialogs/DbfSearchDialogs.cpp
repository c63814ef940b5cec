/*
 * Walks a DBF table in index order to fill a pick list, and finds single records by code. Callers
 * go through runDbfSelect, which builds the list, runs it modally and returns the picked key, or
 * an invalid value when nothing was picked. The search dialog supplies the table lookups that its
 * base class calls. Both dialogs move the caller's own table: its order and record position are
 * changed afterwards, so a caller must seek again before reading a record.
 */
#include "dialogs/DbfSearchDialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "platform/dbf/DbfTable.h"

namespace {

void setEyeIcon(QDialog* dialog)
{
    if (const std::optional<VELTOICON> eye = createIcon(QStringLiteral("VELTO_EYE")))
        dialog->setWindowIcon(eye->icon);
}

// The compared field "equals" the key as a non-exact comparison does: a text
// begins with the key (case-sensitive), any other value is equal.
bool beginsWithKey(const QVariant& value, const QVariant& key)
{
    // The key "AB" accepts "ABC" but neither "AC" nor "abc". A key that is not a text has no
    // beginning to compare, so it must be equal.
    if (key.typeId() == QMetaType::QString)
        return value.toString().startsWith(key.toString(), Qt::CaseSensitive);
    return sameSelectValue(value, key) || value == key;
}

} // namespace

// --- the list dialog --------------------------------------------------------

VELTOSELECTDIALOG::VELTOSELECTDIALOG(QWidget* owner, const DbfSelectParams& params) : QDialog(owner), m_p(params)
{
    DialogResource::build(this, QStringLiteral("VELTOSELECTDIALOG"));
    setObjectName(QStringLiteral("VELTOSELECTDIALOG"));
    setEyeIcon(this);
    m_list = DialogResource::control<QTreeWidget>(this, QStringLiteral("LIST"));
    m_ok = DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    m_cancel = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    connect(m_ok, &QPushButton::clicked, this, &VELTOSELECTDIALOG::OKBUTTON);
    connect(m_cancel, &QPushButton::clicked, this, &VELTOSELECTDIALOG::CANCELBUTTON);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OKBUTTON(); });
    if (GLFORCEENGLISH) {
        m_cancel->setText(QStringLiteral("Cancel"));
        setWindowTitle(QStringLiteral("Selection Of ") + m_p.caption);
    } else {
        setWindowTitle(QStringLiteral("Επιλογή ") + m_p.caption);
    }
    selectlist::setLook(m_list);
    selectlist::createColumns(m_list, m_p.list);
    // Comes last because loading needs the list, its columns and the OK button.
    LOAD();
}

// Relies on orderExpr being the field by which the order sorts: matching records then lie
// together, and the first that does not match ends the walk. With the key "AB" over AA, AB1, AB2,
// AC the seek lands on AB1, two rows are added and AC stops the loop.
void VELTOSELECTDIALOG::LOAD()
{
    m_list->clear();
    setCursor(Qt::WaitCursor);
    LATLEASTONERECORD = false;
    DbfTable* table = m_p.table;
    if (table && table->isOpen()) {
        table->setOrder(m_p.order);
        // Without a key no seek follows, so the listing has to start from the first record.
        table->goTop();
        const bool keyed = !isEmptySelectValue(m_p.key);
        // A soft seek stops at the next higher entry when nothing equals the key. This is what
        // lets a partial name find its first match; if that entry does not begin with the key, the
        // list stays empty.
        if (keyed)
            table->seek(m_p.key, true);
        QStringList names;
        for (int i = 1; i <= table->fieldCount(); ++i)
            names << table->fieldName(i);
        while (!table->eof() && (!keyed || beginsWithKey(table->fieldGet(m_p.orderExpr), m_p.key))) {
            LATLEASTONERECORD = true;
            QVariantList values;
            for (int i = 1; i <= table->fieldCount(); ++i)
                values << table->fieldGet(i);
            // The record is given pointers to both lists, so they must outlive the making of the
            // row. The names are the same for the whole table and are gathered once, the values
            // anew for each record.
            const GridRecord record(&names, &values);
            QTreeWidgetItem* row = selectlist::makeRow(record, m_p.list, record.value(m_p.keyField));
            // The record number travels with the row because the table itself moves on while the
            // list is loaded.
            row->setData(0, selectlist::RecNoRole, table->recNo());
            m_list->addTopLevelItem(row);
            table->skip(1);
        }
    }
    unsetCursor();
    selectlist::finishLoading(m_list, m_ok, LATLEASTONERECORD);
}

void VELTOSELECTDIALOG::RESIZEWINDOW(int height, int width)
{
    selectlist::resizeDialog(this, m_list, {m_ok, m_cancel}, height, width);
}

void VELTOSELECTDIALOG::OKBUTTON()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // With nothing to pick the dialog stays open, so an accepted dialog has a row behind it.
    if (!LATLEASTONERECORD || selected.isEmpty())
        return;
    XRETURNKEY = selected.first()->data(0, selectlist::KeyRole);
    NSELECTEDRECNO = selected.first()->data(0, selectlist::RecNoRole).toLongLong();
    accept();
}

// The key is cleared so that the caller sees "nothing picked". Escape gives the same result, as
// the key is set only in OKBUTTON.
void VELTOSELECTDIALOG::CANCELBUTTON()
{
    XRETURNKEY = QVariant();
    reject();
}

// A zero height or width keeps the size of the dialog's layout; callers without a list size of
// their own pass height 0. The table is left where the loading ended, not on the picked record.
QVariant runDbfSelect(QWidget* owner, const DbfSelectParams& params, int height, int width)
{
    VELTOSELECTDIALOG dialog(owner, params);
    if (height != 0 && width != 0)
        dialog.RESIZEWINDOW(height, width);
    runModal(dialog);
    return dialog.XRETURNKEY;
}

// --- the search dialog ------------------------------------------------------

VELTOSEARCHDIALOG::VELTOSEARCHDIALOG(QWidget* owner, const DbfSearchParams& params)
    : SearchDialogBase(owner, QStringLiteral("VELTOSEARCHDIALOG"))
{
    setObjectName(QStringLiteral("VELTOSEARCHDIALOG"));
    setEyeIcon(this);
    takeSearchParams(*this, params);
    LSHOWLISTVIEW = params.showListView;
    POSTINIT();
}

bool VELTOSEARCHDIALOG::englishTexts() const
{
    return GLFORCEENGLISH;
}

QVariant VELTOSEARCHDIALOG::typedCode() const
{
    return leadingNumber(codeEdit()->text());
}

// Each test guards the next: a missing or closed table, or an order that cannot be set, ends as
// "not found" just like a failed seek. On success the code and name are read from the record the
// seek landed on.
bool VELTOSEARCHDIALOG::SEARCHBYCODE(const QVariant& code)
{
    if (!ODATASERVER || !ODATASERVER->isOpen() || !ODATASERVER->setOrder(AORDERS.value(0)) ||
        !ODATASERVER->seek(code, false)) {
        showNotFound();
        return false;
    }
    showFound(code, ODATASERVER->fieldGet(AFIELDS.value(0)), ODATASERVER->fieldGet(AFIELDS.value(1)));
    return true;
}

QVariant VELTOSEARCHDIALOG::RUNSELECTDIALOG(int type, const QVariant& value)
{
    // One index picks both the order and the compared field, so they stay matched: type 1 lists by
    // code (entry 0), any other type by name (entry 1).
    const int i = type == 1 ? 0 : 1;
    const DbfSelectParams p{CDIALOGCAPTION, ODATASERVER,          CKEYFIELDNAME, AORDERS.value(i),
                            AFIELDS.value(i), value, LISTCOLUMNS};
    return runDbfSelect(this, p, listSizeSet() ? NLISTHEIGHT : 0, NLISTWIDTH);
}
