// What the pick-one, search and pick-many dialogs share: the report list of
// the pick-one dialogs (columns, one row per record, the key kept with the
// row, resizing), the exact lookup of a table's rows through a bound
// condition, and "empty" and "equal" as the selection dialogs read values.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "grid/GridSource.h"
#include "sql/SqlCondition.h"

class QDialog;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SQLTable;
namespace odbc {
class Connection;
}

// A list column's text computed from the row (columns named "_...") or from the column's value.
using SelectColumnBlock = std::function<QVariant(const GridRecord& row, const QVariant& value)>;

// The columns of a pick-one list; a width is in characters of the list's font, 0 hides the column.
struct SelectListColumns {
    QStringList headers;
    QStringList columns; // column name, "_name" for a computed column, or empty
    QList<int> widths;
    QList<SelectColumnBlock> codeBlocks;
};

namespace selectlist {

constexpr int KeyRole = 0x0100 + 1;   // Qt::UserRole + 1: the row's key value
constexpr int RecNoRole = 0x0100 + 2; // the row's record number (DBF lists)

// Grid lines, full-row selection and rows 16 pixels high. The highlighted
// row is the selected one, drawn in the selection colours: it follows the
// keys and the mouse, and a click beside the rows leaves it where it was.
void setLook(QTreeWidget* list);
void createColumns(QTreeWidget* list, const SelectListColumns& columns);
// A row of the list for one record; `key` is kept with the row under KeyRole.
QTreeWidgetItem* makeRow(const GridRecord& record, const SelectListColumns& columns, const QVariant& key);
// The dialog `height` x `width` pixels, the list (width - 30) x (height - 80)
// ending 40 pixels above the bottom, the buttons 10 pixels above it.
void resizeDialog(QDialog* dialog, QTreeWidget* list, const QList<QPushButton*>& buttons, int height, int width);

// After filling: OK only with rows, the first row selected and focused.
void finishLoading(QTreeWidget* list, QPushButton* ok, bool atLeastOneRow);
// Every shown column as wide as its caption and its widest entry; the list
// and its dialog grow to show them whole (up to the screen's width).
void fitColumnsToRows(QTreeWidget* list);

} // namespace selectlist

// The parameters of the search and pick-many dialogs over a table (an SQL
// table object with ORDER BY lists, or a DBF table with order numbers).
template <class Table, class Order>
struct SearchParamsOf {
    QString caption;
    QStringList labels;        // the code and the name label
    QStringList fields;        // the code and the name column
    bool showListView = false; // a code search also goes through the pick-one list
    Table* table = nullptr;
    QString keyField;          // column the pick-one list hands back
    QList<Order> orders;       // order for the code, for the name
    SelectListColumns list;    // columns of the pick-one list
};

// Copies the parameters into the fields of a search or pick-many dialog.
template <class Dialog, class Table, class Order>
void takeSearchParams(Dialog& dialog, const SearchParamsOf<Table, Order>& p)
{
    dialog.CDIALOGCAPTION = p.caption;
    dialog.ALABELS = p.labels;
    dialog.AFIELDS = p.fields;
    dialog.ODATASERVER = p.table;
    dialog.CKEYFIELDNAME = p.keyField;
    dialog.AORDERS = p.orders;
    dialog.LISTCOLUMNS = p.list;
}

// "Empty" as the selection dialogs read it: no value, a blank text, 0, an empty date or false.
bool isEmptySelectValue(const QVariant& value);
// Exact equality of two codes: numbers by value, anything else as text.
bool sameSelectValue(const QVariant& a, const QVariant& b);

// "SELECT <the table's columns> FROM <table>" for a table object.
QString tableSelectStatement(const SQLTable& table);

// The rows of a table object that a condition selects, read through a bound
// statement on the table's connection: at most `limit` rows, in `orderBy`.
struct SqlLookupResult {
    bool ok = false; // the statement ran (a failure has been reported)
    QStringList names;
    QList<QVariantList> rows;
    QVariant value(int row, const QString& column) const;
};
SqlLookupResult lookupTableRows(SQLTable& table, const SqlCondition& where, const QString& orderBy, int limit);

class QLineEdit;

// The "changed" mark of an edit in the search and pick-many dialogs: the edit
// counts as changed while its value differs from the value the dialog last
// gave it or marked unchanged.
namespace editmark {
// The field edit's value when it is one (a number for a numeric field), else the text.
QVariant value(const QLineEdit* edit);
// Sets the value and marks the edit unchanged.
void set(QLineEdit* edit, const QVariant& value);
void markUnchanged(QLineEdit* edit);
bool changed(const QLineEdit* edit);
} // namespace editmark
