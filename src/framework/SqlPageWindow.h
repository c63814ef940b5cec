// VELTOSQLPAGEWINDOW: a tab page of a record window that lists the detail rows
// of the record window's row and edits them in place: New empties the controls
// and stores nothing until Save (an abandoned new row leaves nothing behind),
// Save inserts or writes the row, Delete removes it. A page with an unsaved
// entry that does not pass its checks refuses to be left.
#pragma once

#include <QPointer>
#include <QWidget>

#include "framework/ControlTable.h"
#include "framework/RecordRow.h"
#include "framework/VeltoTabWidget.h"

class QFormLayout;
class QPushButton;
class QTableView;
class SqlRowsModel;
class VELTOSQLMAINWINDOW;

class VELTOSQLPAGEWINDOW : public QWidget, public TabPage {
    Q_OBJECT
public:
    explicit VELTOSQLPAGEWINDOW(QWidget* parent = nullptr);

    // Fields a concrete page sets in its constructor, before POSTINIT.
    QString CTABLE;
    QString CKEYFIELDNAME = QStringLiteral("ID");
    QString CRELATIONMASTERFIELDNAME;
    QString CRELATIONDETAILFIELDNAME;
    QStringList ALISTCOLUMNS; // columns of the list, the first the key
    QStringList ALISTCAPTIONS;
    QStringList AORDERBY;     // items of ALISTCOLUMNS with an optional ASC / DESC
    qint64 NNEWKEYVALUE = 0;
    bool LDATAFOUND = false;

    // Builds the declared edit controls and the page's buttons.
    void POSTINIT(const QList<ControlSpec>& controls);

    void setRecordWindow(VELTOSQLMAINWINDOW* window) { m_owner = window; }
    QTableView* browser() const { return m_view; }
    ControlTable& controls() { return m_controls; }
    SqlRowsModel* rows() const { return m_model; }

    // Selects the detail rows of the master's link value (none without one).
    void MAKERELATIONS();
    void ENABLEDISABLECONTROLS();
    virtual void POSTRECORDMOVE() {}
    virtual bool DATAVALIDATION() { return true; }

    void NEWBUTTON();
    bool SAVEBUTTON();
    bool DELETEBUTTON();

    bool mayLeavePage() override;

private:
    QVariant masterValue() const;
    void showRow(int row);
    bool insertRow();
    QString orderBy() const;

    QPointer<VELTOSQLMAINWINDOW> m_owner;
    ControlTable m_controls;
    QFormLayout* m_form = nullptr;
    QTableView* m_view = nullptr;
    SqlRowsModel* m_model = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
    RecordRow m_current;
    bool m_pendingNew = false;
};
