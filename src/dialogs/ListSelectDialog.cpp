/*
 * Fills a list from the caller's items or from a table query, marks the starting selection by
 * position and turns the marked rows into the result. The constructor loads everything, so the
 * parameters must be complete by then. OK and Cancel only record the user's decision in
 * LACCEPTCHANGES; the result itself is built in done(), through which every way of closing with a
 * result passes.
 */
#include "dialogs/ListSelectDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/Globals.h"
#include "dialogs/TwoListSelectDialog.h"
#include "gui/DialogResource.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"

using DialogResource::control;

VELTOLISTSELECTDIALOG::VELTOLISTSELECTDIALOG(QWidget* owner, const ListSelectParams& params)
    : QDialog(owner), AEXISTINGVALUES(params.existing), m_p(params)
{
    DialogResource::build(this, QStringLiteral("VELTOLISTSELECTDIALOG"));
    setObjectName(QStringLiteral("VELTOLISTSELECTDIALOG"));
    m_list = control<QListWidget>(this, QStringLiteral("ITEMLIST"));
    m_exclude = control<QCheckBox>(this, QStringLiteral("CHECKEXCLUDE"));
    auto* cancel = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    auto* hint = control<QLabel>(this, QStringLiteral("TEXTSELECTINFO"));
    QFont italic = hint->font();
    italic.setItalic(true);
    hint->setFont(italic);
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTOLISTSELECTDIALOG::OKBUTTON);
    connect(cancel, &QPushButton::clicked, this, &VELTOLISTSELECTDIALOG::CANCELBUTTON);
    if (GLFORCEENGLISH) {
        setWindowTitle(QStringLiteral("Selection of ") + m_p.caption);
        cancel->setText(QStringLiteral("Cancel"));
        m_exclude->setText(QStringLiteral("Exclude"));
        hint->setText(QStringLiteral("You can select more than one options using the Shift and Control keys"));
    } else {
        setWindowTitle(QStringLiteral("Επιλογή ") + m_p.caption);
        hint->setText(QStringLiteral("Μπορείτε να επιλέξετε περισσότερες από μία επιλογές με την χρήση των πλήκτρων "
                                     "Shift και Control"));
    }
    // The exclude box starts hidden and unchecked; a caller that wants it calls SETEXCLUDE or
    // SHOWEXCLUDE after construction.
    HIDEEXCLUDE();
    LOADDATAVALUES();
}

void VELTOLISTSELECTDIALOG::LOADDATAVALUES()
{
    // The value rides along in the item's user data, from where CREATERETURNARRAY takes it back.
    const auto add = [this](const QString& text, const QVariant& value) {
        auto* item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, value);
        m_list->addItem(item);
    };
    if (m_p.useItems) {
        for (const QVariantList& entry : m_p.items)
            add(entry.value(0).toString(), entry.value(1));
    } else {
        const QString table = selectionTableName(m_p.tableClass);
        odbc::Connection* connection = appSqlConnection();
        // Table and column names cannot be bound as parameters and go into the statement as text,
        // so the columns must be plain identifiers. If any of these conditions fails, no query
        // runs and the list stays empty.
        if (!table.isEmpty() && connection && isSqlIdentifier(m_p.displayField) && isSqlIdentifier(m_p.returnField)
            && m_p.filter.isValid()) {
            QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(m_p.displayField, m_p.returnField, table);
            if (!m_p.filter.isEmpty())
                sql += QStringLiteral(" WHERE ") + m_p.filter.text();
            odbc::Statement query(*connection);
            // The filter's text is part of the statement, while its values are passed separately
            // as parameters.
            const bool ok = query.execute(sql, m_p.filter.params());
            if (!ok)
                reportSqlFailure(query.lastError(), sql, true);
            while (ok && query.next())
                add(query.getString(0), query.value(1));
            // Called only after the rows are read, with the outcome of the query, and left out
            // when the connection is gone.
            if (!connection->isLost())
                connection->finishImplicit(ok);
        }
    }
    // Positions count in the list's text order.
    for (const QVariantList& entry : AEXISTINGVALUES)
        if (QListWidgetItem* item = m_list->item(entry.value(2).toInt() - 1))
            item->setSelected(true);
}

void VELTOLISTSELECTDIALOG::SETEXCLUDE(bool on)
{
    m_exclude->setChecked(on);
    m_exclude->show();
}

void VELTOLISTSELECTDIALOG::SHOWEXCLUDE()
{
    m_exclude->show();
}

// Unchecks the box as well as hiding it, so that OK cannot report an exclusion the user does not
// see.
void VELTOLISTSELECTDIALOG::HIDEEXCLUDE()
{
    m_exclude->setChecked(false);
    m_exclude->hide();
}

// For a height of 300 and a width of 400 the list runs from 40 down to 260 and is 370 wide; a
// button 25 high moves to 265. Horizontal positions stay as the layout has them.
void VELTOLISTSELECTDIALOG::RESIZEWINDOW(int height, int width)
{
    setFixedSize(width, height);
    // The list ends 40 pixels above the bottom, the buttons 10.
    m_list->setGeometry(m_list->x(), 40, width - 30, height - 80);
    for (const char* name : {"OKBUTTON", "CANCELBUTTON"}) {
        auto* button = control<QPushButton>(this, QLatin1String(name));
        button->move(button->x(), height - 10 - button->height());
    }
}

void VELTOLISTSELECTDIALOG::OKBUTTON()
{
    // Both fields must be set before accept(), which calls done(), where the flag decides what is
    // handed back.
    LACCEPTCHANGES = true;
    LEXCLUDE = m_exclude->isChecked();
    accept();
}

void VELTOLISTSELECTDIALOG::CANCELBUTTON()
{
    LACCEPTCHANGES = false;
    reject();
}

// Positions count from 1, so the first row gives 1; loading subtracts 1 again when it marks the
// rows. A result can therefore serve as the next starting selection as long as the list has the
// same rows in the same order.
QList<QVariantList> VELTOLISTSELECTDIALOG::CREATERETURNARRAY() const
{
    QList<QVariantList> result;
    for (int row = 0; row < m_list->count(); ++row)
        if (const QListWidgetItem* item = m_list->item(row); item->isSelected())
            result << QVariantList{item->text(), item->data(Qt::UserRole), row + 1};
    return result;
}

// Escape arrives here too, with LACCEPTCHANGES still false if OK was not pressed, and so returns
// the starting selection. The result is filled in after QDialog::done, so read it once the dialog
// has returned, not in a slot on its finished signal.
void VELTOLISTSELECTDIALOG::done(int result)
{
    QDialog::done(result);
    ARETURNARRAY = LACCEPTCHANGES ? CREATERETURNARRAY() : AEXISTINGVALUES;
}
