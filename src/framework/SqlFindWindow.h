// VELTOSQLFINDWINDOW: a list-and-search window over one SQL table. The filled
// filter controls of the current search definition become conditions with
// their values bound as parameters (a LIKE pattern escapes %, _ and the escape
// character); the order comes only from the window's own columns. New, Edit and
// View open the record window named in SMAINWINDOWNAME; Edit of a row already
// open brings that window forward; Delete checks for detail rows, asks, and
// deletes the row, its cascade and the log entry in one transaction.
#pragma once

#include <QPointer>
#include <QVariant>

#include "framework/SqlRecordWindow.h"
#include "framework/VeltoWindow.h"
#include "sql/SqlDetails.h"

class QTableView;
class SqlRowsModel;

// One filter of a search definition.
struct SearchRow {
    QString column;   // "" contributes no condition
    QString control;  // name of the filter control
    QString type;     // "C" prefix, "C%" contains, "N" number, "D" date
    int length = 0;   // texts cut to it; numbers written right-aligned in it
    QVariant initial; // value the control starts with
};

struct SearchDefinition {
    QStringList orderBy; // columns of the window, each with an optional ASC/DESC
    QStringList caption; // of the search button
    QList<SearchRow> rows;
};

// A condition with its bound values.
struct FindCondition {
    QString text;
    QVariantList params;
    bool isEmpty() const { return text.isEmpty(); }
    void add(const QString& condition, const QVariantList& values = {});
};

class VELTOSQLFINDWINDOW : public VELTOWINDOW {
    Q_OBJECT
public:
    explicit VELTOSQLFINDWINDOW(QWidget* owner = nullptr);

    // Fields a concrete window sets in its constructor, before POSTINIT.
    QString CTABLE;
    QString STABLECLASS;
    QString CKEYFIELDNAME;
    QStringList ACOLUMNS;   // columns of the list (the key first); the only sortable names
    QStringList ACAPTIONS;
    QString SMAINWINDOWNAME;
    QString CBASEWHERE;     // the program's own fixed condition
    QList<SearchDefinition> ASEARCHING;
    int NLOOPINDEX = 1;
    QStringList CCUSTOMORDERBY;
    SqlDetails ADETAILINFORMATION;
    QVariantList AEXTRAPARAMETERS;
    bool LSEARCHATOPEN = false;
    bool LMUTENOTFOUNDMESSAGE = true;
    bool LJUSTTHEDATE = true;
    bool LUSECUSTOMFILTERING = false;
    bool LCUSTOMCANNOTBEDELETEDMESSAGE = false;
    bool LDONOTSHOW_DELETE_CONFIRM_MESSAGE = false;
    QString CLOGDESCRIPTION;

    // The last search's condition and order.
    QString CSQLWHERE;
    QVariantList CSQLPARAMS;
    QString CSQLORDERBY;

    void POSTINIT(const QList<ControlSpec>& controls);

    // Swaps in another list view (the program's grid) before POSTINIT.
    void setBrowser(QTableView* view);
    QTableView* browser() const { return m_view; }
    SqlRowsModel* rows() const { return m_model; }
    QVariant selectedKey() const;

    Q_INVOKABLE bool SEARCHBUTTON();
    Q_INVOKABLE void CHANGEINDEX();
    // Builds the condition of the current definition; false (after a message)
    // when a filled filter cannot be used.
    bool buildCondition(FindCondition* condition);
    bool AREANYDATAINLIST() const;

    Q_INVOKABLE VELTOSQLMAINWINDOW* NEWBUTTON();
    Q_INVOKABLE VELTOSQLMAINWINDOW* EDITBUTTON();
    Q_INVOKABLE VELTOSQLMAINWINDOW* VIEWBUTTON();
    Q_INVOKABLE bool DELETEBUTTON();
    Q_INVOKABLE void CANCELBUTTON() { close(); }

    // Hooks.
    virtual FindCondition CREATEWHERE() { return {}; }
    virtual void DELETEDETAILRECORDS() {}
    virtual void SHOWCANNOTBEDELETEDMESSAGE();

private:
    VELTOSQLMAINWINDOW* SHOWMAINWINDOW(RecordOpening opening);
    bool AREDATATOMODIFY(int mode);
    void ENABLEDISABLECONTROLS();
    void SETINDEXPROPERTIES();
    QString tableClass() const { return STABLECLASS.isEmpty() ? CTABLE.toUpper() : STABLECLASS; }
    void searchAndGoTo(const QVariant& key);

    QTableView* m_view = nullptr;
    SqlRowsModel* m_model = nullptr;
    QPushButton* m_searchButton = nullptr;
    QList<QPushButton*> m_dynamic;
};
