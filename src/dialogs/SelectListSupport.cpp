/*
 * Helpers for dialogs that list table rows and let the user pick one, and for the edits that
 * search them. Rows read by lookupTableRows are reached by column name, while makeRow turns a
 * record into a list item that carries its key. The list is prepared with setLook and
 * createColumns, filled, and then passed to finishLoading, which needs the rows in place to select
 * the first and fit the widths. The editmark functions remember an edit's last set value so that
 * typing can be told from a value set by code.
 */
#include "dialogs/SelectListSupport.h"

#include <QDate>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

#include "controls/RightSle.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlTable.h"

#include <algorithm>

namespace {

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace selectlist {

void setLook(QTreeWidget* list)
{
    list->setUniformRowHeights(true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A style sheet for the items draws them itself: the selected row needs
    // its colours named, or its text takes the highlight colour on no highlight.
    list->setStyleSheet(QStringLiteral("QTreeView::item { height: 16px; border-right: 1px solid #dcdcdc; "
                                       "border-bottom: 1px solid #dcdcdc; }"
                                       "QTreeView::item:selected { background: palette(highlight); "
                                       "color: palette(highlighted-text); }"));
    // These two handlers keep the current row and the selected row the same. The first selects a
    // row that became current without being selected; the second puts the selection back when it
    // was emptied, as by a click on free space. They do not loop, because each acts only while the
    // current row is unselected or nothing is selected.
    QObject::connect(list, &QTreeWidget::currentItemChanged, list, [list](QTreeWidgetItem* current) {
        if (current && !current->isSelected()) {
            list->clearSelection();
            current->setSelected(true);
        }
    });
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [list] {
        if (QTreeWidgetItem* current = list->currentItem(); current && list->selectedItems().isEmpty())
            current->setSelected(true);
    });
}

void createColumns(QTreeWidget* list, const SelectListColumns& columns)
{
    list->setColumnCount(int(columns.columns.size()));
    // The headers are cut to the column count because setHeaderLabels adds columns when it gets
    // more labels than there are.
    list->setHeaderLabels(columns.headers.mid(0, columns.columns.size()));
    // List-view width units are characters of the dialog font.
    const int unit = list->fontMetrics().averageCharWidth();
    for (int i = 0; i < columns.columns.size(); ++i) {
        // A missing width reads as 0 and hides the column, just as a given 0 does. With an average
        // character of 7 pixels, a width of 20 gives 140 pixels.
        const int width = columns.widths.value(i);
        list->setColumnHidden(i, width == 0);
        list->setColumnWidth(i, width * unit);
    }
}

// The item is created without a parent, so the caller must add it to a list or delete it. The key
// is kept under KeyRole in column 0, even if that column is hidden.
QTreeWidgetItem* makeRow(const GridRecord& record, const SelectListColumns& columns, const QVariant& key)
{
    auto* item = new QTreeWidgetItem;
    item->setData(0, KeyRole, key);
    for (int i = 0; i < columns.columns.size(); ++i) {
        const QString& column = columns.columns.at(i);
        // A column without a code block shows its field, or nothing when its name is empty. A
        // block gets the whole record and the field's value; a name starting with "_" is not
        // looked up, so its block receives an invalid value and must work from the record.
        const SelectColumnBlock block = columns.codeBlocks.value(i);
        QVariant text;
        if (!block)
            text = column.isEmpty() ? QVariant(QString()) : record.value(column);
        else
            text = block(record, column.startsWith(QLatin1Char('_')) ? QVariant() : record.value(column));
        item->setText(i, text.toString());
    }
    return item;
}

void resizeDialog(QDialog* dialog, QTreeWidget* list, const QList<QPushButton*>& buttons, int height, int width)
{
    dialog->setFixedSize(width, height);
    const int listBottom = height - 40;
    // The list's top always comes out at 40: for a height of 480 the bottom is 440 and the list
    // 400 high. The buttons then end 10 pixels above the dialog's lower edge.
    list->setGeometry(list->x(), listBottom - (height - 80), width - 30, height - 80);
    for (QPushButton* button : buttons)
        button->move(button->x(), height - 10 - button->height());
    // Comes last because it measures the list's new width and may widen the dialog beyond the
    // requested one.
    fitColumnsToRows(list);
}

// Columns only grow here, to the widest of header and cell texts, and are never narrowed. Every
// row is measured, so the cost rises with rows times columns.
void fitColumnsToRows(QTreeWidget* list)
{
    int total = 0;
    const QFontMetrics metrics(list->font());
    const int margin = 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 8;
    int last = -1;
    for (int i = 0; i < list->columnCount(); ++i)
        if (!list->isColumnHidden(i))
            last = i;
    // The last column stretches over the room left: it counts for what it needs.
    const bool lastStretches = list->header()->stretchLastSection();
    for (int i = 0; i <= last; ++i) {
        if (list->isColumnHidden(i))
            continue;
        int needed = list->header()->sectionSizeHint(i);
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            needed = std::max(needed, metrics.horizontalAdvance(list->topLevelItem(row)->text(i)) + margin);
        const bool stretched = i == last && lastStretches;
        if (!stretched && needed > list->columnWidth(i))
            list->setColumnWidth(i, needed);
        total += stretched ? needed : list->columnWidth(i);
    }
    // The list and its dialog grow by what the columns need beyond the
    // list's room, as far as the screen allows.
    const int room = list->width() - 2 * list->frameWidth() - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QWidget* dialog = list->window();
    if (total <= room || !dialog || dialog == list)
        return;
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    const int spare = screen ? screen->availableGeometry().width() - dialog->width() : total - room;
    // With 700 pixels needed, room for 600 and 60 spare on the screen, both grow by 60 and the
    // list scrolls for the rest. A dialog already wider than the screen has negative spare room,
    // which counts as 0 so that it is not shrunk.
    const int wider = std::min(total - room, std::max(0, spare));
    dialog->setFixedWidth(dialog->width() + wider);
    list->resize(list->width() + wider, list->height());
}

void finishLoading(QTreeWidget* list, QPushButton* ok, bool atLeastOneRow)
{
    ok->setEnabled(atLeastOneRow);
    if (list->topLevelItemCount() > 0) {
        // The current cell lies in a column the user sees: the arrow keys
        // move from a hidden one without selecting.
        int column = 0;
        // With widths 0, 0, 30 this stops at column 2. The bound keeps it on the last column when
        // all are hidden.
        while (column < list->columnCount() - 1 && list->isColumnHidden(column))
            ++column;
        list->setCurrentItem(list->topLevelItem(0), column);
        list->setFocus();
    }
    fitColumnsToRows(list);
}

} // namespace selectlist

// Decides what counts as nothing entered or nothing picked: invalid and null values, numeric 0,
// blank text, false and an invalid date. The text "0" is not empty, though the number 0 is.
bool isEmptySelectValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (isNumber(value))
        return value.toDouble() == 0;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().trimmed().isEmpty();
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::QDate:
        return !value.toDate().isValid();
    default:
        return false;
    }
}

bool sameSelectValue(const QVariant& a, const QVariant& b)
{
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    // A number never equals a text, so 5 and 5.0 match but 5 and "5" do not. Other values compare
    // as text, which makes an invalid value equal to an empty string.
    if (isNumber(a) != isNumber(b))
        return false;
    return a.toString() == b.toString();
}

QString tableSelectStatement(const SQLTable& table)
{
    const QStringList columns = table.columnList();
    return QStringLiteral("SELECT %1 FROM %2")
        .arg(columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", ")), table.tableName());
}

QVariant SqlLookupResult::value(int row, const QString& column) const
{
    // The row index is not checked, so it must lie within the rows read.
    const GridRecord record(&names, &rows[row]);
    return record.value(column);
}

// A result with ok false means that nothing could be read; ok true with no rows means that nothing
// matched. Callers must test ok first to tell the two apart.
SqlLookupResult lookupTableRows(SQLTable& table, const SqlCondition& where, const QString& orderBy, int limit)
{
    SqlLookupResult result;
    odbc::Connection* connection = table.connection();
    const QString order = checkedOrderBy(orderBy);
    // An order that checkedOrderBy returns empty stops the lookup, instead of running it unsorted.
    if (!connection || !where.isValid() || (!orderBy.trimmed().isEmpty() && order.isEmpty()))
        return result;
    QString sql = tableSelectStatement(table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.text();
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    // Normalized only once the WHERE and ORDER BY parts are in, so the dialect handles the whole
    // statement. The condition's values stay out of the text and go to execute as parameters.
    sql = SqlDialect::forConnection(*connection).normalize(sql);
    odbc::Statement query(*connection);
    if (!query.execute(sql, where.params())) {
        if (!connection->isLost())
            connection->finishImplicit(false);
        reportSqlFailure(query.lastError(), sql, true);
        return result;
    }
    result.ok = true;
    result.names = query.columnNames();
    // The limit is tested before the fetch, so no row beyond it is read; a limit of 2 is enough to
    // tell one match from several.
    while (int(result.rows.size()) < limit && query.next()) {
        const QVector<QVariant>& raw = query.row();
        result.rows.append(QVariantList(raw.begin(), raw.end()));
    }
    if (!connection->isLost())
        connection->finishImplicit(true);
    return result;
}

namespace editmark {

namespace {
const char* const MarkProperty = "tolvarinEditMark";
}

// A RIGHTSLE with a field spec gives its typed value, any other edit its plain text; set makes the
// same distinction, so the two stay a pair.
QVariant value(const QLineEdit* edit)
{
    if (const auto* field = qobject_cast<const RIGHTSLE*>(edit); field && field->fieldSpec())
        return field->controlValue();
    return edit->text();
}

void set(QLineEdit* edit, const QVariant& value)
{
    if (auto* field = qobject_cast<RIGHTSLE*>(edit); field && field->fieldSpec())
        field->setControlValue(value);
    else
        edit->setText(value.isValid() ? value.toString() : QString());
    markUnchanged(edit);
}

void markUnchanged(QLineEdit* edit)
{
    // The mark is read back from the edit, not taken from the value passed to set: a 5 put into a
    // plain edit reads back as "5", and comparing that with the number would report a change at
    // once.
    edit->setProperty(MarkProperty, value(edit));
}

bool changed(const QLineEdit* edit)
{
    const QVariant mark = edit->property(MarkProperty);
    const QVariant now = value(edit);
    // Without a mark, any non-empty content counts as changed. Qt drops a dynamic property set to
    // an invalid value, so an edit marked while its value was invalid is judged this way too.
    return mark.isValid() ? !sameSelectValue(mark, now) : !isEmptySelectValue(now);
}

} // namespace editmark
