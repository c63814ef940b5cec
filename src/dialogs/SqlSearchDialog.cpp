/*
 * Finds one row of a table by its exact code, or lets the user pick it from a list. SEARCHBYCODE
 * takes a code only when exactly one row has it, and reports the outcome through showFound or
 * showNotFound. RUNSELECTDIALOG hands the dialog's fields to runTablePickOne, a free function that
 * the pick-many dialog calls too, so a change there reaches both dialogs.
 */
#include "dialogs/SqlSearchDialog.h"

#include <QLineEdit>

#include "core/Globals.h"
#include "dialogs/SqlSelectDialog.h"
#include "sql/SqlConnection.h"

VELTOSQLSEARCHDIALOG::VELTOSQLSEARCHDIALOG(QWidget* owner, const SqlSearchParams& params)
    : SearchDialogBase(owner, QStringLiteral("VeltoSQLSearchDialog"))
{
    setObjectName(QStringLiteral("VELTOSQLSEARCHDIALOG"));
    takeSearchParams(*this, params);
    LSHOWLISTVIEW = params.showListView;
    POSTINIT();
}

bool VELTOSQLSEARCHDIALOG::englishTexts() const
{
    return GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK;
}

QVariant VELTOSQLSEARCHDIALOG::typedCode() const
{
    const QString text = codeEdit()->text();
    // The type of XCODEINITVALUE decides how the typed text is read. For a numeric one "12" and
    // "12.0" give the integer 12, "12.5" stays a double and "abc" gives 0; for other types the
    // text is returned untrimmed.
    switch (XCODEINITVALUE.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: {
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        if (!ok)
            return qint64(0);
        return number == qint64(number) ? QVariant(qint64(number)) : QVariant(number);
    }
    default:
        return text;
    }
}

bool VELTOSQLSEARCHDIALOG::SEARCHBYCODE(const QVariant& code)
{
    if (!ODATASERVER)
        return false;
    const SqlCondition where = CBASEWHERE.andAlso(SqlCondition::equals(AFIELDS.value(0), code));
    const SqlLookupResult found = lookupTableRows(*ODATASERVER, where, AORDERS.value(0), 2);
    // The limit of 2 rows is enough to notice a code that is not unique; such a code counts as not
    // found.
    if (found.rows.size() != 1) {
        showNotFound();
        return false;
    }
    showFound(code, found.value(0, AFIELDS.value(0)), found.value(0, AFIELDS.value(1)));
    return true;
}

QVariant VELTOSQLSEARCHDIALOG::RUNSELECTDIALOG(int type, const QVariant& value)
{
    const int i = type == 1 ? 0 : 1;
    return runTablePickOne(this, CDIALOGCAPTION, ODATASERVER, CBASEWHERE, CKEYFIELDNAME, AORDERS.value(i),
                           AFIELDS.value(i), value, LISTCOLUMNS, listSizeSet() ? NLISTHEIGHT : 0, NLISTWIDTH,
                           AFIELDS.value(1));
}

QVariant runTablePickOne(QWidget* owner, const QString& caption, SQLTable* table, const SqlCondition& baseWhere,
                         const QString& keyField, const QString& orderBy, const QString& compared,
                         const QVariant& key, const SelectListColumns& list, int height, int width,
                         const QString& nameColumn)
{
    SqlSelectDialogParams p;
    p.caption = caption;
    p.table = table;
    p.baseWhere = baseWhere;
    p.keyField = keyField;
    p.orderBy = orderBy;
    // Without a name column orderKeys stays empty and the order list is used with no replacement
    // expressions.
    if (!nameColumn.isEmpty())
        p.orderKeys = appNameOrderKeys({nameColumn});
    p.orderExpr = compared;
    p.key = key;
    p.headers = list.headers;
    p.columns = list.columns;
    p.widths = list.widths;
    p.codeBlocks = list.codeBlocks;
    VELTOSQLSELECTDIALOG dialog(owner, p);
    // The constructor has already read the rows, so this resizes a filled list. Both sizes must be
    // nonzero, otherwise the dialog keeps the size it has.
    if (height != 0 && width != 0)
        dialog.RESIZEWINDOW(height, width);
    dialog.SHOW(3);
    // XRETURNKEY starts out invalid and is filled by OK, so a dialog closed in another way gives
    // an empty value.
    return dialog.XRETURNKEY;
}
