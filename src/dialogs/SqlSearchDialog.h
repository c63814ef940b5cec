// VELTOSQLSEARCHDIALOG: finds one row of an SQL table by its code or by the
// beginning of its name and hands back the row's code and name. A code is
// looked up exactly (one row, through a bound condition); a name (and, with
// LSHOWLISTVIEW, a code) goes through the pick-one dialog over the table.
//
//   SqlSearchParams p{"Ιατρού", {"Κωδικός", "Ονομα"}, {"BaId", "BaName"}, false, &table, "BaId",
//                     {"BaId", "BaName"}, {{"", "Ονομα"}, {"BaId", "BaName"}, {0, 30}, {}}};
//   VELTOSQLSEARCHDIALOG dialog(owner, p);
//   runModal(dialog);
//   if (dialog.LSELECTED) use(dialog.ARETURNVALUES);
#pragma once

#include "dialogs/SearchDialogBase.h"
#include "sql/SqlCondition.h"

class SQLTable;

// The parameters of the SQL search and pick-many dialogs: ORDER BY lists as orders.
using SqlSearchParams = SearchParamsOf<SQLTable, QString>;

class VELTOSQLSEARCHDIALOG : public SearchDialogBase {
    Q_OBJECT
public:
    VELTOSQLSEARCHDIALOG(QWidget* owner, const SqlSearchParams& params);

    bool SEARCHBYCODE(const QVariant& code) override;
    QVariant RUNSELECTDIALOG(int type, const QVariant& value) override;

    SQLTable* ODATASERVER = nullptr;
    QStringList AORDERS;
    SqlCondition CBASEWHERE; // fixed condition; empty unless the opener sets it

protected:
    QVariant typedCode() const override;
    bool englishTexts() const override;
};

// The pick-one dialog over a table object, as the search and pick-many
// dialogs open it: the rows whose `compared` column begins with a text key
// (or is not below a numeric one), in `orderBy`, where `nameColumn` goes in
// the program's order of names; the key picked or an empty value.
QVariant runTablePickOne(QWidget* owner, const QString& caption, SQLTable* table, const SqlCondition& baseWhere,
                         const QString& keyField, const QString& orderBy, const QString& compared,
                         const QVariant& key, const SelectListColumns& list, int height, int width,
                         const QString& nameColumn);
