// VELTOTWOLISTSELECTDIALOG: the modal dialog in which the user builds an
// ordered list of choices out of the rows of one table. The left grid holds
// the available rows in text order, the right grid the choices in the order
// they were made. Double click or drag adds, double click on the right
// removes, Clear empties; OK hands the right list back as {text, id, position}
// rows, anything else hands back the starting selection unchanged. In fast
// mode a double click on the left adds and closes as OK does.
//
// The source table is named by its table class: in SQL storage read on the
// application connection, its condition an SqlCondition with bound values;
// in DBF storage read from the table class's file, its condition field values.
#pragma once

#include <QDialog>
#include <QPair>
#include <functional>
#include <memory>

#include "sql/SqlCondition.h"

class DbfTable;
class QCheckBox;
class QLabel;
class QPushButton;
class ESCVELTOBBROWSER;
class VELTOARRAYSERVER;

struct TwoListSelectParams {
    QString caption;       // what is being chosen
    QString tableClass;    // table class of the rows (SSELECTDBSERVER)
    QString displayField;  // column shown and returned (SDISPLAYFIELD)
    QString returnField;   // column whose number identifies a row (SRETURNFIELD)
    SqlCondition filter;   // condition on the rows; empty for none
    QList<QVariantList> existing; // {text, id, ...} rows of the starting selection
    bool sqlMode = true;   // the rows come from SQL; else from the DBF table class
    // DBF rows: only those whose fields hold these values (field names of the
    // program's own, compared as numbers when both are numbers).
    QList<QPair<QString, QVariant>> dbfEquals;
};

// The SQL table of a table class that selection dialogs may list (the model's
// tables and those registered here); empty when none.
QString selectionTableName(const QString& tableClass);
void registerSelectionTable(const QString& tableClass, const QString& sqlTable);

// A DBF table class the selection dialogs may list, opened by the class
// that defines it: the object owns the open table while it is read; no
// table when it does not open.
struct SelectionDbfTable {
    std::unique_ptr<QObject> owner;
    DbfTable* table = nullptr;
};
void registerSelectionDbfTable(const QString& tableClass, std::function<SelectionDbfTable()> open);
SelectionDbfTable openSelectionDbfTable(const QString& tableClass);

class VELTOTWOLISTSELECTDIALOG : public QDialog {
    Q_OBJECT
public:
    VELTOTWOLISTSELECTDIALOG(QWidget* owner, const TwoListSelectParams& params);
    ~VELTOTWOLISTSELECTDIALOG() override;

    void SETFASTMODE(bool on);
    void SETEXCLUDE(bool on);
    void SHOWEXCLUDE();
    void HIDEEXCLUDE();
    bool CHECKEXCLUDE() const;
    void CHECKEXCLUDE(bool on);

    // Grid events: a double click on a grid; a drag event (1 start, 3 drop, 4 end).
    void CELLDOUBLECLICK(ESCVELTOBBROWSER* grid);
    void CELLDRAGDROP(int dragMode);
    void CLEARBUTTON();
    void OKBUTTON();
    void CANCELBUTTON();

    bool ISALREADYSELECTED();
    void COPYITEMTOSELECTEDLIST();
    void REMOVEITEMFROMSELECTEDLIST();
    QList<QVariantList> CREATERETURNARRAY() const;

    ESCVELTOBBROWSER* availableGrid() const { return m_list1; }
    ESCVELTOBBROWSER* selectedGrid() const { return m_list2; }
    QCheckBox* excludeBox() const { return m_exclude; }
    VELTOARRAYSERVER& OOPTIONS() const { return *m_options; }
    VELTOARRAYSERVER& OSELECTED() const { return *m_selected; }

    bool LACCEPTCHANGES = false;
    bool LEXCLUDE = false;
    bool LFASTMODE = false;
    bool LDRAGINPROGRESS = false;
    QList<QVariantList> ARETURNARRAY;
    QList<QVariantList> AEXISTINGVALUES;

public Q_SLOTS:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SETCAPTIONS();
    void PREPAREARRAYSERVERS();
    void PREPAREDATABROWSERS();
    void LOADDATAVALUES();
    void loadSqlRows();
    void loadDbfRows();

    TwoListSelectParams m_p;
    std::shared_ptr<VELTOARRAYSERVER> m_options;
    std::shared_ptr<VELTOARRAYSERVER> m_selected;
    ESCVELTOBBROWSER* m_list1 = nullptr;
    ESCVELTOBBROWSER* m_list2 = nullptr;
    QCheckBox* m_exclude = nullptr;
    QPoint m_pressAt;
};
