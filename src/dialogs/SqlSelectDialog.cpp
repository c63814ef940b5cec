/*
 * Reads the rows that match a condition into a list and hands back the key of the one the user
 * picks. The constructor does the whole preparation: controls, look, columns, then LOAD, so the
 * rows are there before SHOW runs. condition() supplies both the text of the WHERE clause and the
 * bound values, and statement() puts the SELECT together around that text. GLCONTINUE links
 * loading and showing: LOAD sets it and stops reading once it is cleared, and SHOW then rejects
 * the dialog without opening it. The key travels with each list item until OKBUTTON copies it to
 * XRETURNKEY.
 */
#include "dialogs/SqlSelectDialog.h"

#include <QDate>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/MessageBox.h"
#include "gui/DialogResource.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlTable.h"

namespace {

bool englishTexts()
{
    return GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK;
}

} // namespace

VELTOSQLSELECTDIALOG::VELTOSQLSELECTDIALOG(QWidget* owner, const SqlSelectDialogParams& params)
    : QDialog(owner), m_p(params)
{
    DialogResource::build(this, QStringLiteral("VeltoSQLSelectDialog"));
    setObjectName(QStringLiteral("VELTOSQLSELECTDIALOG"));
    m_list = DialogResource::control<QTreeWidget>(this, QStringLiteral("LIST"));
    m_ok = DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    m_cancel = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    connect(m_ok, &QPushButton::clicked, this, &VELTOSQLSELECTDIALOG::OKBUTTON);
    connect(m_cancel, &QPushButton::clicked, this, &VELTOSQLSELECTDIALOG::CANCELBUTTON);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OKBUTTON(); });
    if (englishTexts()) {
        m_cancel->setText(QStringLiteral("Cancel"));
        setWindowTitle(QStringLiteral("Selection Of ") + m_p.caption);
    } else {
        setWindowTitle(QStringLiteral("Επιλογή ") + m_p.caption);
    }
    // The columns have to exist before LOAD adds rows to them.
    SETLISTIMAGEANDSTYLE();
    CREATELISTCOLUMNS();
    LOAD();
}

void VELTOSQLSELECTDIALOG::SETLISTIMAGEANDSTYLE()
{
    selectlist::setLook(m_list);
}

SelectListColumns VELTOSQLSELECTDIALOG::listColumns() const
{
    return {m_p.headers, m_p.columns, m_p.widths, m_p.codeBlocks};
}

void VELTOSQLSELECTDIALOG::CREATELISTCOLUMNS()
{
    selectlist::createColumns(m_list, listColumns());
}

SqlCondition VELTOSQLSELECTDIALOG::condition() const
{
    SqlCondition keyCondition;
    const QVariant& key = m_p.key;
    // A key of 0 or a blank text counts as empty and adds no condition, so the base condition
    // alone decides. A key of 120 selects rows from 120 upwards, and " Pap " selects texts
    // beginning with "Pap". A key of a type not listed here is ignored.
    if (!isEmptySelectValue(key)) {
        switch (key.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::QDate:
            keyCondition = SqlCondition::atLeast(m_p.orderExpr, key);
            break;
        case QMetaType::QString:
            keyCondition = SqlCondition::startsWith(m_p.orderExpr, key.toString().trimmed());
            break;
        default:
            break;
        }
    }
    return m_p.baseWhere.andAlso(keyCondition);
}

QString VELTOSQLSELECTDIALOG::statement() const
{
    QString sql;
    if (m_p.table) {
        sql = tableSelectStatement(*m_p.table);
    } else {
        sql = m_p.select;
    }
    // Only the condition's text goes into the statement. LOAD binds the values from its own call
    // of condition(), so two calls in a row must give the same placeholders in the same order.
    const SqlCondition where = condition();
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.text();
    // An order that checkedOrderBy refuses comes back empty and would simply be left out here;
    // LOAD tests for that case first and runs nothing.
    const QString order = checkedOrderBy(m_p.orderBy);
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderKeysExpanded(order, m_p.orderKeys);
    return sql;
}

void VELTOSQLSELECTDIALOG::LOAD()
{
    GLCONTINUE = true;
    m_list->clear();
    setCursor(Qt::WaitCursor);
    LATLEASTONERECORD = false;
    // An explicit connection wins over the table's own, and the application connection is used
    // when neither is given.
    odbc::Connection* connection = m_p.connection ? m_p.connection
                                   : m_p.table       ? m_p.table->connection()
                                                     : appSqlConnection();
    const SqlCondition where = condition();
    // A blank order is allowed and means unsorted rows. Only an order that has text but does not
    // pass the check stops the load.
    const bool badOrder = !m_p.orderBy.trimmed().isEmpty() && checkedOrderBy(m_p.orderBy).isEmpty();
    if (connection && where.isValid() && !badOrder) {
        const QString sql = SqlDialect::forConnection(*connection).normalize(statement());
        odbc::Statement query(*connection);
        const bool ok = query.execute(sql, where.params());
        if (!ok) {
            // finishImplicit gets false after a failed statement and true after the read, and is
            // skipped on a lost connection. It comes before the failure is reported, so nothing
            // stays pending while the user reads the message.
            if (!connection->isLost())
                connection->finishImplicit(false);
            reportSqlFailure(query.lastError(), sql, true);
        } else {
            const QStringList names = query.columnNames();
            const SelectListColumns columns = listColumns();
            while (GLCONTINUE && query.next()) {
                const QVector<QVariant>& raw = query.row();
                const QVariantList values(raw.begin(), raw.end());
                // The record is built on the addresses of names and values, and values lives for
                // one pass of the loop only. The row must be made within the same pass.
                const GridRecord record(&names, &values);
                LATLEASTONERECORD = true;
                m_list->addTopLevelItem(selectlist::makeRow(record, columns, record.value(m_p.keyField)));
            }
            if (!connection->isLost())
                connection->finishImplicit(true);
        }
    }
    unsetCursor();
    // This runs on failure too: the list is then empty and OK is not available.
    selectlist::finishLoading(m_list, m_ok, LATLEASTONERECORD);
}

void VELTOSQLSELECTDIALOG::RESIZEWINDOW(int height, int width)
{
    selectlist::resizeDialog(this, m_list, {m_ok, m_cancel}, height, width);
}

int VELTOSQLSELECTDIALOG::SHOW(int)
{
    if (!GLCONTINUE) {
        reject();
        return result();
    }
    return runModal(*this);
}

void VELTOSQLSELECTDIALOG::OKBUTTON()
{
    // With no rows or no selection the dialog stays open. A double click on a row comes through
    // here as well.
    if (!LATLEASTONERECORD)
        return;
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    // The key was stored with the item when the row was made, so it is right even if its column is
    // hidden or not in the list.
    XRETURNKEY = selected.first()->data(0, selectlist::KeyRole);
    accept();
}

void VELTOSQLSELECTDIALOG::CANCELBUTTON()
{
    XRETURNKEY = QVariant();
    reject();
}
