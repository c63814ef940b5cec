// VELTOSQLFINDWINDOW: a list-and-search window over one SQL table. The filled
// filter controls of the current search definition become conditions with
// their values bound as parameters (a LIKE pattern escapes %, _ and the escape
// character); the order comes only from the window's own columns. The list is
// a QTableView over SqlRowsModel, or the program's grid (VELTOBBROWSER) when
// one is slotted in with setBrowser: the grid then reads the search's rows
// itself, page by page, and keeps its caption-click sort and saved layout; or
// a data browser (VELTODATABROWSE, setDataBrowse) whose model reads the rows
// a buffer step at a time. The captions of the window go through the caption
// translator when the interface is not Greek.
// New, Edit and View open the record window named in SMAINWINDOWNAME; Edit of a
// row already open brings that window forward; Delete checks for detail rows,
// asks, and deletes the row, its cascade and the log entry in one transaction.
// The last filter control (name "SF_...") the user left gets the focus back
// after a search or a clear.
#pragma once

#include <QHash>
#include <QItemSelectionModel>
#include <QPointer>
#include <QVariant>
#include <memory>

class SqlStatementSource;

#include "framework/SqlRecordWindow.h"
#include "framework/VeltoWindow.h"
#include "grid/VeltoBBrowser.h"
#include "sql/SqlDetails.h"

class QPushButton;
class QTableView;
class SqlBrowseRows;
class SqlRowsModel;
class VELTODATABROWSE;
class VELTOBBROWSER;

// One filter of a search definition.
struct SearchRow {
    SearchRow() = default;
    SearchRow(QString column, QString control, QString type, int length = 0, QVariant initial = {},
              QString picture = {})
        : column(std::move(column)), control(std::move(control)), type(std::move(type)), length(length),
          initial(std::move(initial)), picture(std::move(picture))
    {
    }
    QString column;   // "" contributes no condition
    QString control;  // name of the filter control
    QString type;     // "C" prefix, "C%" contains, "N" number, "D" date
    int length = 0;   // texts cut to it; numbers written right-aligned in it
    QVariant initial; // value the control starts with
    QString picture;  // input mask of a line edit; its length is selected after the value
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
    ~VELTOSQLFINDWINDOW() override;

    // Fields a concrete window sets in its constructor, before POSTINIT.
    QString CTABLE;
    QString STABLECLASS;
    QString CKEYFIELDNAME;
    QStringList ACOLUMNS;   // columns of the list (the key first); the only sortable names
    // Columns ordered by expressions of the window's own (an index's), by
    // their names in capitals (orderKeysExpanded).
    QHash<QString, QStringList> AORDERKEYS;
    QStringList ACAPTIONS;
    QString SMAINWINDOWNAME;
    QString SMAINSQLTABLE;  // table class the record window registers under, when not CTABLE's
    bool LLOCKSERVERS = false;           // handed to the record window as its shared-table switch
    QPushButton* OSEARCHBUTTON = nullptr; // the window's own search button; made by POSTINIT when none
    QStringList ADYNAMICCONTROLS;        // names of the controls enabled only while rows are listed
    QString CBASEWHERE;     // the program's own fixed condition
    QList<SearchDefinition> ASEARCHING;
    int NLOOPINDEX = 1;
    QStringList CCUSTOMORDERBY;
    SqlDetails ADETAILINFORMATION;
    QVariantList AEXTRAPARAMETERS;
    bool LSEARCHATOPEN = false;
    bool LINITIALSEARCH = false; // the search at opening runs: no not-found message
    bool LDATAFOUND = false;
    bool LMUTENOTFOUNDMESSAGE = true;
    // The definition (1-based; 0 none) whose one text filter, typed as two
    // words, matches CLEADPARTFIELDNAME by the first and CTRAILPARTFIELDNAME by the rest.
    int NSPLITSEARCHINDEX = 0;
    QString CLEADPARTFIELDNAME;
    QString CTRAILPARTFIELDNAME;
    bool LUSECOLUMNCLICKSORT = false; // the grid's caption-click order, once the user chose one
    int NEMPTYSEARCHTHRESHOLD = 50;
    bool LSKIPVERIFYEMPTYSEARCH = false;
    QPointer<QWidget> OFOCUSEDFILTERCONTROL;
    bool LJUSTTHEDATE = true;
    bool LUSECUSTOMFILTERING = false;
    bool LCUSTOMCANNOTBEDELETEDMESSAGE = false;
    bool LDONOTSHOW_DELETE_CONFIRM_MESSAGE = false;
    QString CLOGDESCRIPTION;
    // Tables besides CTABLE whose values the list shows (names read by key):
    // a row of them written in the program lists the last search's rows again.
    QStringList AWATCHEDTABLES;

    // The last search's condition and order.
    QString CSQLWHERE;
    QVariantList CSQLPARAMS;
    QString CSQLORDERBY;

    void POSTINIT(const QList<ControlSpec>& controls);

    // Swaps in another list view (the program's grid) before POSTINIT.
    void setBrowser(QTableView* view);
    // The list in its data-browser form, set before POSTINIT (made with the window as its owner).
    void setDataBrowse(VELTODATABROWSE* list);
    QTableView* browser() const { return m_view; }
    VELTOBBROWSER* grid() const { return m_grid; }
    SqlBrowseRows* browseRows() const { return m_browse; }
    SqlRowsModel* rows() const { return m_model; }
    QVariant selectedKey() const;
    // Rows listed (with a grid: read so far).
    int listedRows() const;
    // Selects the listed row of that key; false when it is not listed, or
    // when the row the list holds at the key's place shows another key (the
    // rows around were read before another workstation's write).
    bool goToKey(const QVariant& key);

    // Searches; true when rows were found.
    Q_INVOKABLE bool SEARCHBUTTON();
    Q_INVOKABLE bool REFRESHBUTTON() { return SEARCHBUTTON(); }
    // Reads the last search's rows again.
    Q_INVOKABLE void REFRESHBROWSER();
    Q_INVOKABLE void CLEARFILTERBUTTON();
    // Lists the rows of CBASEWHERE alone (nothing when it is empty) and puts
    // the caret in the first search control.
    void INITIALSEARCH();
    // The list moved: 3 to another row, 4 to the last, 5 to the first; runs
    // POSTRECORDMOVE for each.
    virtual QVariant NOTIFY(int code, const QVariant& description = {});
    Q_INVOKABLE void CHANGEINDEX();
    // The Edit menu's record movement: the list's first, previous, next and
    // last row (the last read to the end of the list).
    Q_INVOKABLE void GOTOP() { moveInList(ListMove::First); }
    Q_INVOKABLE void SKIPPREVIOUS() { moveInList(ListMove::Previous); }
    Q_INVOKABLE void SKIPNEXT() { moveInList(ListMove::Next); }
    Q_INVOKABLE void GOBOTTOM() { moveInList(ListMove::Last); }
    // Asks before a search of the whole table when it holds more rows than
    // NEMPTYSEARCHTHRESHOLD; true to go ahead.
    bool ___VERIFYEMPTYSEARCH();
    void SETINDEXPROPERTIES();
    void CHECKSEARCHCONTROLS();
    void SETCONTROLPROPERTIES();
    void SETFOCUSTOSEARCHCONTROL();
    void SETFOCUSTOFOCUSEDFILTERCONTROL();
    // The focus on the next visible filter ("SF_") after the current one.
    void focusNextFilter();
    // Builds the condition of the current definition; false (after a message)
    // when a filled filter cannot be used.
    bool buildCondition(FindCondition* condition);
    bool AREANYDATAINLIST() const;

    Q_INVOKABLE VELTOSQLMAINWINDOW* NEWBUTTON();
    Q_INVOKABLE VELTOSQLMAINWINDOW* EDITBUTTON();
    // Edit of the row of `key`, registered under `tableClass`.
    VELTOSQLMAINWINDOW* EDITBUTTON(const QString& tableClass, const QVariant& key);
    Q_INVOKABLE virtual VELTOSQLMAINWINDOW* VIEWBUTTON();
    Q_INVOKABLE virtual bool DELETEBUTTON();
    Q_INVOKABLE void CANCELBUTTON() { close(); }

    // Hooks.
    // The window's own texts, after the caption translator (every language).
    virtual void VELTOTRANSLATE() {}
    virtual FindCondition CREATEWHERE() { return {}; }
    // One column of the window's list, or "" for no order of its own.
    virtual QString CREATEORDERBY() { return {}; }
    virtual void SETINITIALFILTERVALUES() {}
    virtual void PREPAREDETAILINFOARRAY() {}
    // After the list moved to another row.
    virtual void POSTRECORDMOVE() {}
    // Binds the grid's column profile (called again when the grid resets its columns).
    virtual void PREPAREDATABROWSER() {}
    // A control of the window gained (true) or lost the focus.
    virtual void EDITFOCUSCHANGE(QWidget* control, bool gotFocus);
    // A combo box of the window was chosen in.
    virtual void LISTBOXSELECT(QWidget* control);
    virtual void DELETEDETAILRECORDS() {}
    virtual void SHOWCANNOTBEDELETEDMESSAGE();
    bool ENABLEDISABLECONTROLS();

protected:
    // Whether the rows told changed since the listing was read (a
    // rowChangeSerial()) can change what it shows; a list that cannot tell
    // lists its rows again.
    virtual bool rowsToldChangeListing(quint64 readSerial)
    {
        Q_UNUSED(readSerial)
        return true;
    }
    void keyPressEvent(QKeyEvent* event) override;

private:
    using ListMove = VELTOBBROWSER::RecordMove;
    void moveInList(ListMove move);
    VELTOSQLMAINWINDOW* SHOWMAINWINDOW(RecordOpening opening);
    bool AREDATATOMODIFY(int mode);
    QString tableClass() const { return STABLECLASS.isEmpty() ? CTABLE.toUpper() : STABLECLASS; }
    // `insertedAt`: the row-change serial just after the row was inserted (0
    // when the save edited it), so that the count of a listing read before
    // that grows by the new row without counting every row again.
    void searchAndGoTo(const QVariant& key, quint64 insertedAt = 0);
    // Where a key stands in the list: selected on it; not among the rows
    // listed; or at a place whose row the list holds shows another key.
    enum class KeyPlace { Found, NotListed, Misplaced };
    // `lookAround`: a key not at its place is looked for among the rows
    // held on either side of it.
    KeyPlace placeOnKey(const QVariant& key, bool lookAround = false);
    // Selects the row of the first of `keys` the list holds, by its key. A
    // key whose place the list cannot hold rightly lists the rows again,
    // read afresh, a few times; one never found so leaves no row selected
    // (never the row beside it). None of them listed: the first row.
    void standOnFirstListed(const QList<QVariant>& keys);
    // The key of a listed row (0-based); none for a row not listed.
    QVariant keyAtRow(int row) const;
    // Lists the last search's rows again, on the first of `keys` listed.
    void listAgainOn(const QList<QVariant>& keys);
    // The listing, when a search now would list the same rows in the same
    // order and nothing but the row of `key` was told written since it was
    // read; none otherwise.
    std::shared_ptr<SqlStatementSource> listingStanding(const QVariant& key);
    // After a save of the row of `key` from the list, the listing standing:
    // a row edited that stands where it stood is read again alone; a row
    // inserted (`insertedAt`) goes in at its place among the rows listed,
    // the rows after it one place on and the count one more, nothing else
    // read again. False where the rows must be listed again.
    bool placeSavedRow(const QVariant& key, quint64 insertedAt);
    QStringList searchOrder();
    // Lists the rows of the condition in the order; false when the statement failed.
    bool listRows(const FindCondition& where, const QString& orderBy);
    QWidget* firstSearchControl() const;
    void wireGrid();
    // Follows the list's current row (its selection model changes with each model).
    void watchRecordMoves();
    void trackFocus(QWidget* old, QWidget* now);
    QWidget* windowControlOf(QWidget* widget) const;

    QTableView* m_view = nullptr;
    QWidget* m_list = nullptr; // what the body holds: the view, or the data browser around it
    VELTOBBROWSER* m_grid = nullptr;
    // The statement the grid reads its rows from (the last search's).
    std::weak_ptr<SqlStatementSource> m_listed;
    SqlBrowseRows* m_browse = nullptr;
    SqlRowsModel* m_model = nullptr;
    QList<QWidget*> m_dynamic;
    bool m_searched = false;
    // Set while a listing is made to stand on one of these keys: the grid
    // then reads no page at the top before it goes there.
    QList<QVariant> m_keysToPlace;
    bool m_placing = false; // a listing read again by standOnFirstListed
    // Set while the listing follows a save of this row from the list: the new
    // listing takes over where the last one knew its rows to stand.
    QVariant m_keyWritten;
    quint64 m_writtenInsertedAt = 0;
    quint64 m_readSerial = 0; // the row-change notices counted at the last listing
    QPointer<QItemSelectionModel> m_watchedSelection;
};
