// VELTOSQLPAGEWINDOW: a tab page of a record window that lists the detail rows
// of the record window's row. A page edits its rows in one of two forms:
//
// - In place: the page's own controls show the current row. New empties the
//   controls and stores nothing until Save (an abandoned new row leaves
//   nothing behind), Save inserts or writes the row, Delete removes it. A page
//   with an unsaved entry that does not pass its checks refuses to be left.
//   With LSTORENEWATONCE, New stores the new row as POSTAPPEND filled it at
//   once, reads the rows again and stands on it: every New leaves a stored row.
// - Through a row editor named by SDIALOG, a class of the registry: New and
//   Edit (and a double click on a row) open it on the page's row; after a save
//   the page reads its rows again and stands on the saved one. The editor is
//   one of:
//     * a record window (VELTOSQLMAINWINDOW), opened beside the page by key;
//       each of its saves calls the page back (RUNWINDOWPOSTSAVE);
//     * a VELTOSQLDIALOG, opened with OPEN(mode, master, key, key column);
//     * any other QDialog that offers the same opening as
//       Q_INVOKABLE bool OPEN(int mode, QVariant master, QVariant key, QString keyColumn)
//       (false: nothing to edit, the dialog is not shown) and reports its
//       outcome through the properties LOKPRESSED (bool), NMASTERID and
//       NDETAILID. A dialog without OPEN gets the four values as the
//       properties NUSERACTION, NMASTERID, NDETAILID and CKEYFIELDNAME.
//   The editor runs modally through runModal() with the page as its owner.
//
// The list is a plain table view over the columns ALISTCOLUMNS, the
// program's grid (setBrowser) with a column profile, or a data browser
// (setDataBrowse) whose model reads NBUFFERGRANULARITY rows a step and holds
// at most NBUFFERMAXIMUM. The page keeps the menu of the record window it lies
// on (also through a page it lies on) and notes the item last highlighted. The rows are those whose
// CRELATIONDETAILFIELDNAME holds the master's CRELATIONMASTERFIELDNAME (bound as
// a parameter), joined with CBASEWHERE; a master without a link value shows no
// rows. A move to another row may be refused by PRERECORDMOVE.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "framework/AllControlsSwitch.h"
#include "framework/ControlTable.h"
#include "framework/RecordRow.h"
#include "framework/SqlRecordWindow.h"
#include "framework/VeltoTabWidget.h"
#include "grid/GridProfile.h"

class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QTableView;
class QVBoxLayout;
class SqlRowsModel;
class VELTOBBROWSER;
class VELTODATABROWSE;
class VELTOMENU;
class SqlBrowseRows;
class VELTOWINDOW;

class VELTOSQLPAGEWINDOW : public QWidget, public TabPage, public DataWindowControls {
    Q_OBJECT
public:
    explicit VELTOSQLPAGEWINDOW(QWidget* parent = nullptr);

    // Fields a concrete page sets in its constructor, before POSTINIT.
    QString CTABLE;
    QString CKEYFIELDNAME = QStringLiteral("ID");
    QString CRELATIONMASTERFIELDNAME;
    QString CRELATIONDETAILFIELDNAME;
    QStringList ALISTCOLUMNS; // columns read for the list, the first the key
    QStringList ALISTCAPTIONS;
    QStringList AORDERBY;     // at most five items of ALISTCOLUMNS with an optional ASC / DESC
    QString CBASEWHERE;       // a fixed condition of the page's own, joined with the link
    bool LMOVETOBOTTOM = false; // stand on the last row after reading the rows
    QString STABSYMNAME;      // the page's tab in the owner's tab control, marked while it has rows
    QList<QPointer<QWidget>> ADYNAMICCONTROLS; // enabled only while the page has rows
    QString SDIALOG;          // class of the row editor; empty: editing in place
    QString SDIALOGTABLE;     // table class of which a new object goes to a record dialog (OSERVER)
    qint64 NAJENDALINKID = 0; // fifth opening value of an appointment dialog (VELTOAJENDADIALOG)
    bool LDISABLEWITHOUTROWS = false; // in-place controls closed while there is no row and no new entry
    bool LFOCUSFIRSTAFTERNEW = true;  // New puts the focus on the first control (else POSTAPPEND decides)
    bool LSTORENEWATONCE = false;     // in-place New stores the new row at once
    VELTOBBROWSER* OBROWSEWINDOW = nullptr;
    // The data browser's buffer: rows read a step (12 when 0) and held at most
    // (eight times the step when 0); given to the browser by POSTINIT.
    int NBUFFERGRANULARITY = 0;
    int NBUFFERMAXIMUM = 0;
    // REFRESHBROWSER reads a data browser's rows again; a save keeps its row.
    bool LREFRESHPAGEBROWSER = false;
    QString SMENUITEMSELECTED; // the owner's menu item last highlighted while the page showed
    // Tables besides CTABLE whose values the list shows: a row of CTABLE or
    // of these written in the program lists the rows again (entries not
    // stored yet stay as typed).
    QStringList AWATCHEDTABLES;

    // State.
    qint64 NNEWKEYVALUE = 0;
    bool LDATAFOUND = false;
    bool LUSEDIALOG = false;
    QVariant NMASTERID; // the master's link value when the row editor last ran

    // In-place form: builds the declared edit controls and the page's buttons.
    void POSTINIT(const QList<ControlSpec>& controls);
    // Row-editor form: the page's own buttons are made with addButton first.
    // Reads the rows when the page already knows its record window.
    void POSTINIT();

    // Puts the program's grid in place of the plain list; its rows are read
    // from ALISTCOLUMNS (all columns when empty) and shown through `profile`.
    void setBrowser(VELTOBBROWSER* grid, const GridProfile& profile);
    // Puts a data browser in place of the plain list, before POSTINIT; its
    // columns are ALISTCOLUMNS under ALISTCAPTIONS.
    void setDataBrowse(VELTODATABROWSE* list);
    VELTODATABROWSE* dataBrowse() const { return m_dataBrowse; }
    SqlBrowseRows* browseRows() const { return m_browse; }
    // The menu of the record window the page lies on; none when there is none.
    VELTOMENU* ownerMenu() const;
    virtual void MENUSELECT(const QString& itemName) { SMENUITEMSELECTED = itemName; }
    QPushButton* addButton(const QString& name, const QStringList& caption, std::function<void()> slot);

    void setRecordWindow(VELTOSQLMAINWINDOW* window);
    VELTOSQLMAINWINDOW* recordWindow() const;
    QTableView* browser() const { return m_view; }
    ControlTable& controls() { return m_controls; }
    SqlRowsModel* rows() const { return m_model; }

    // Rows of the list and the current one (-1 when none).
    int rowCount() const;
    int currentRow() const;
    QVariant keyAt(int row) const;
    QVariant currentKey() const { return keyAt(currentRow()); }
    // A column of a listed row.
    QVariant valueAt(int row, const QString& column) const;
    bool goRow(int row);
    bool goKey(const QVariant& key);

    // Selects the detail rows of the master's link value (none without one).
    void MAKERELATIONS();
    void SETRELATIONS();
    bool AREANYDATAINPAGE() const;
    bool ENABLEDISABLECONTROLS();
    // The page's edit controls read-only, and those of the windows nested in
    // it; enabling gives back what disabling found.
    void ENABLEALLCONTROLS() override;
    void DISABLEALLCONTROLS() override;

    void NEWBUTTON();
    virtual void EDITBUTTON();
    bool SAVEBUTTON();
    virtual bool DELETEBUTTON();
    // A double click on a row: the row editor in edit mode.
    virtual void CELLDOUBLECLICK();
    void RUNDIALOG(int mode);
    void RUNDIALOGPOSTSAVE(const QVariant& key);
    void RUNWINDOWPOSTSAVE(VELTOWINDOW* window);
    // With LREFRESHPAGEBROWSER, a data browser's rows read again, on the row
    // it stood on when `keepRow`; nothing otherwise (a grid follows its rows).
    VELTOSQLPAGEWINDOW* REFRESHBROWSER(bool keepRow = true);

    // Hooks.
    virtual bool PRERECORDMOVE() { return true; } // false refuses a move to another row
    virtual void POSTRECORDMOVE() {}
    virtual void PRECOMMIT() {}
    virtual void POSTAPPEND() {}
    virtual void POSTDIALOG() {}
    virtual bool DATAVALIDATION() { return true; }

    bool mayLeavePage() override;
    // An in-place entry not stored yet: a new row, or a shown row with edits.
    bool hasUnsavedChanges() const override;

protected:
    // In-place New has made an entry that Save has not stored yet.
    bool newPending() const { return m_pendingNew; }
    // Drops that entry (nothing was stored) and shows the current row again.
    void cancelNew();
    QVariant masterValue() const;
    // Asks the record window to mark this page's tab again (TABSETPAGEIMAGE
    // with the page's class name); nothing when the window has no such method.
    void refreshOwnerTabMark();

private:
    void showRow(int row);
    void rowChanged(int row);
    // Makes a row the list's current one without the move rules.
    void setViewRow(int row);
    void makeButtons();
    bool insertRow();
    // The rows read again, standing on the row of `key` just stored.
    void standOnStored(const QVariant& key);
    QString orderBy() const;
    void setTabMark(bool rowsPresent);
    bool runRecordWindow(int mode, const QVariant& key);
    // The rows of the statement in the list (plain list, grid or data browser).
    void listRows(const QString& sql, const QVariantList& params);
    void keepOwnerMenu();
    void refreshAfterNotice();
    bool runAppointmentDialog(int mode, const QVariant& key);

    QPointer<VELTOSQLMAINWINDOW> m_owner;
    ControlTable m_controls;
    AllControlsSwitch m_allControls;
    QVBoxLayout* m_layout = nullptr;
    QFormLayout* m_form = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QTableView* m_view = nullptr;
    SqlRowsModel* m_model = nullptr;
    VELTODATABROWSE* m_dataBrowse = nullptr;
    SqlBrowseRows* m_browse = nullptr;
    QPointer<VELTOMENU> m_ownerMenu;
    quint64 m_readSerial = 0; // the row-change notices counted at the last reading
    QString m_listSql;     // the last reading of the rows
    QVariantList m_listParams;
    QPushButton* m_new = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
    RecordRow m_current;
    bool m_pendingNew = false;
    bool m_moving = false; // a row change the page makes itself
    int m_reads = 0;       // times the rows were read
    QVariant m_listAt;     // the row the next listing stands on (a save's), else its first
    int m_shownRow = -1;
    QString m_orderBy;
    GridProfile m_profile;
    QList<QPointer<QPushButton>> m_pageButtons;
};
