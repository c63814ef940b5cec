// VELTOTWOLISTSELECTDIALOG: the modal dialog in which the user builds an
// ordered list of choices out of the rows of one table. The left grid holds
// the available rows in text order, the right grid the choices in the order
// they were made. Double click or drag adds, double click on the right
// removes, Clear empties; OK hands the right list back as {text, id, position}
// rows, anything else hands back the starting selection unchanged. In fast
// mode a double click on the left adds and closes as OK does.
//
// The source table is named by its table class and read on the application
// connection; its condition comes as an SqlCondition with bound values.
#pragma once

#include <QDialog>
#include <memory>

#include "sql/SqlCondition.h"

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
    bool sqlMode = true;   // the condition is an SQL condition
};

// The SQL table of a table class that selection dialogs may list (the model's
// tables and those registered here); empty when none.
QString selectionTableName(const QString& tableClass);
void registerSelectionTable(const QString& tableClass, const QString& sqlTable);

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

    TwoListSelectParams m_p;
    std::shared_ptr<VELTOARRAYSERVER> m_options;
    std::shared_ptr<VELTOARRAYSERVER> m_selected;
    ESCVELTOBBROWSER* m_list1 = nullptr;
    ESCVELTOBBROWSER* m_list2 = nullptr;
    QCheckBox* m_exclude = nullptr;
    QPoint m_pressAt;
};
