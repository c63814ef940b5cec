// VELTOSQLMAINWINDOW: the record window of one row of one SQL table, opened in
// mode 1 new (the row is inserted at once), 2 edit or 3 view (nothing can be
// changed and nothing is written). It registers under its table class and key
// while open, keeps the row as read, and at OK writes only the columns the user
// changed, on condition that the stored row is still as read: a change by
// another workstation brings the conflict question, never a silent overwrite.
#pragma once

#include <QPointer>
#include <QVariant>
#include <functional>

#include "framework/RecordRow.h"
#include "framework/VeltoWindow.h"
#include "sql/SqlDetails.h"

class VELTOSQLFINDWINDOW;
class VELTOSQLPAGEWINDOW;

// The opening array of a record window.
struct RecordOpening {
    bool lockedServers = false;   // shares the caller's table object
    int mode = 2;                 // 1 new, 2 edit, 3 view
    QPointer<QWidget> browser;    // the calling list, or none
    qint64 recno = 0;             // row number in the caller's list
    QVariant key;                 // the row's key (none in mode new)
    QVariantList extra;           // further elements
};

class VELTOSQLMAINWINDOW : public VELTOWINDOW {
    Q_OBJECT
public:
    explicit VELTOSQLMAINWINDOW(QWidget* owner = nullptr);
    ~VELTOSQLMAINWINDOW() override;

    // Runs the opening sequence; false (after the ghost-record message) when
    // there is no row to show: the window has then closed itself.
    virtual bool OPEN(const RecordOpening& opening);
    // True for a window whose opening sequence runs before the work area
    // shows it (VELTOSQLOPENMAINWINDOW); by default it is shown first.
    virtual bool opensBeforeShown() const { return false; }

    // Fields a concrete window sets in its constructor.
    QString CTABLE;               // table name
    QString STABLECLASS;          // table class the registry keys by (default: CTABLE upper case)
    QString CKEYFIELDNAME;
    QString CINSERTINTO;          // statement that makes the row of a new record
    SqlDetails ADETAILINFORMATION;
    std::function<QVariant()> BWINDOWCAPTION;
    bool LJUSTTHEUSERCAPTION = false;
    QString CLOGDESCRIPTION;      // what the activity log says of the row
    // A running number in place of CINSERTINTO: the new row's CRECAAFIELDNAME
    // is one more than the largest among the rows of CRECAAFILTER (1 for
    // none), with the further columns CRECAAFIELDS set to CRECAAVALUES.
    QString CRECAAFIELDNAME;
    QString CRECAAFILTER;
    QString CRECAAFIELDS;
    QString CRECAAVALUES;
    // OK of a new record first stores it (REAPPEND), after a question asked
    // once per window when LAPPENDCONFIRM.
    bool LREAPPEND = false;
    bool LAPPENDCONFIRM = false;
    bool LFIRSTTIME = true;
    bool LOKREAPPEND = false;
    // Further controls, not declared ones, that view mode disables.
    QList<QPointer<QWidget>> AEXTRAVIEWDISABLE;

    // State.
    int NUSERACTION = 0;
    QVariant XKEYFIELDVALUE;
    bool LLOCKEDSERVERS = false;
    QPointer<QWidget> OFINDWINDOWBROWSER;
    bool LACCEPTCHANGES = false;
    bool LALLOWOPENWINDOW = false;
    bool LCLOSESTATE = false;
    QList<QPointer<VELTOSQLPAGEWINDOW>> APAGEOBJECTS;

    const RecordRow& row() const { return m_row; }

    // Buttons and commands.
    Q_INVOKABLE bool OKBUTTON(bool skipValidation = false);
    Q_INVOKABLE void CANCELBUTTON();
    void SETWINDOWCAPTION();
    void MAKERELATIONS();
    // View mode: the declared controls and AEXTRAVIEWDISABLE disabled.
    void DISABLEALLCONTROLS() override;
    // A notice from the window's data: 3 (current row changed), 4 (last row)
    // and 5 (first row) bring the pages and the caption to the row, unless
    // the window is closing.
    virtual QVariant NOTIFY(int code, const QVariant& description = {});
    // A new record is stored and the window goes on in mode edit (a page does
    // it before a detail row needs a stored master); nothing in other modes.
    // False when the write failed.
    Q_INVOKABLE bool COMMITNEWANDSETTOEDIT();
    // At OK of a new record with LREAPPEND: stores it (asking first, once,
    // with LAPPENDCONFIRM) and refreshes the calling list. False when the
    // write failed.
    bool REAPPEND();
    // Stores the row without closing (after OK was accepted); the calling
    // find window of a new record searches again and goes to the last row.
    bool DATASAVE();
    // A value for a column of the row that the next write stores with the
    // user's entries (PRECOMMIT sets columns that have no control here).
    void FIELDPUT(const QString& column, const QVariant& value);
    // The column's value: one put since the last write, else as read.
    QVariant FIELDGET(const QString& column) const;
    // Reads the row again as stored now; the controls show it.
    void UPDATEBUFFERDATASET();
    // Discards the user's entries and the values put: the controls show the
    // row as stored now (as read, when it can no longer be read). Nothing is
    // written. The close of a window whose entries are not kept runs it in
    // modes edit and view.
    Q_INVOKABLE void EDITCANCEL();
    // A page of the main tab control, built when first selected.
    void addPage(const QString& caption, std::function<VELTOSQLPAGEWINDOW*(QWidget*)> factory);

    // Hooks.
    virtual bool DATAVALIDATION() { return true; }
    virtual void PRECOMMIT() {}
    virtual void POSTCOMMIT() {}
    virtual void PREDELETE() {}
    virtual void POSTRECORDMOVE() {}
    virtual void PREPAREDETAILINFOARRAY() {}
    // Around EDITCANCEL.
    virtual void PREUNDO() {}
    virtual void POSTUNDO() {}
    // Answers true for Yes (leave without saving).
    virtual bool MSGOTHERUSERHASCHANGED();
    // Entries of the window's own controls, bound to no column, that the
    // user changed (leaving asks first, as for the bound ones).
    virtual bool ownEntriesChanged() const { return false; }

    bool QUERYCLOSE() override;
    void CLOSE() override;

    // --- the tab set described by rows (SqlRecordWindowTabs.cpp). TABSETINFO
    // fills ATABINFO and the settings below; TABSETUP builds the tab control
    // from them: the pages made with the window, empty placeholders for the
    // others (made when selected, dropped when left), the marks of the tabs.
    bool LDYNAMICTABS = false;    // pages come from the rows, not APAGEOBJECTS
    bool LTABSHOWCHECKS = false;  // tabs carry a check mark when their page has rows
    bool LTABBOLDCAPTIONS = false;
    QString STABCONTROL;          // object name of the tab control
    std::function<void(VeltoTabWidget*)> BTABCONTROL; // run with the new tab control
    void TABSETUP();
    // Sets or clears the mark of a page's tab (image 1 mark, 0 none).
    void TABSETIMAGE(const QString& page, int image);
    // The marks of several pages at once (page, image): the tab bar is laid
    // out once for all of them.
    void TABSETIMAGES(const QList<std::pair<QString, int>>& marks);
    int TABIMAGE(const QString& page) const;
    // The page object of a row, null while its tab holds a placeholder.
    QWidget* TABPAGE(const QString& page) const;
    // The class name of the row of the selected tab.
    QString TABSELECTED() const;
    // Refreshes the mark of every row, in row order.
    virtual void TABSETALLPAGEIMAGES();
    // Hook: sets the mark of one page; true when the page has rows.
    Q_INVOKABLE virtual bool TABSETPAGEIMAGE(const QString& page);
    // Hook: asked before the selected tab `page` is left; false keeps it.
    virtual bool TABSELECTIONCHANGING(const QString& page);

Q_SIGNALS:
    // After the window saved (true) or discarded (false) and closed.
    // `insertedAt`: rowChangeSerial() just after this window inserted its row
    // (0 when it did not), so a list read before that knows the row is new.
    void recordClosed(bool saved, const QVariant& key, quint64 insertedAt);

protected:
    // Points the window's row at its table and key column (OPEN does it; a
    // window with an opening of its own calls it before REFRESHDATA).
    void PREPAREROW() { m_row = RecordRow(CTABLE, CKEYFIELDNAME); }
    // Reads the row of the window's key as stored now; false when it is not
    // stored (or the read failed, which is reported).
    bool LOADDATASET() { return m_row.read(XKEYFIELDVALUE); }
    bool REFRESHDATA();
    qint64 APPENDRECORD();
    QString tableClass() const { return STABLECLASS.isEmpty() ? CTABLE.toUpper() : STABLECLASS; }
    // PRECOMMIT, then the conditional write of the user's entries and the
    // values put; the controls take the stored row as their new start, unless
    // the window closes on the write (`closing`), when they are left as shown.
    RecordRow::WriteResult writeCurrentRow(bool closing = false);
    // Values put (FIELDPUT) since the last write.
    bool hasPutValues() const { return !m_put.isEmpty(); }
    // For a window that inserts its new row itself: the list it was opened
    // from then knows the row was not among those it read.
    void noteRowInserted();
    // The find window of the calling list, when there is one.
    VELTOSQLFINDWINDOW* callingFindWindow() const;

private:
    bool saveRow();          // false keeps the window open
    bool discardRow();       // false keeps the window open
    bool m_registered = false;
    bool m_cancelPressed = false;
    bool m_saved = false;
    quint64 m_insertedAt = 0;
    RecordRow m_row;
    QHash<QString, QVariant> m_put; // FIELDPUT since the last write
};

// Opens the record window of `windowClass` (a class of the registry) on a row,
// or brings the window already open on it forward. Answers the window when one
// is open on the row afterwards, else null.
VELTOSQLMAINWINDOW* VELTOSQLOPENMAINWINDOW(const QString& windowClass, QWidget* owner, const QString& tableClass,
                                           const QVariant& key, const RecordOpening& opening);

// Shows beside `owner` a record window whose OPEN has run, its caption given
// once it is shown. Answers the window, or null once a modal one has closed.
VELTOSQLMAINWINDOW* showOpenedRecordWindow(VELTOSQLMAINWINDOW* window, QWidget* owner);
