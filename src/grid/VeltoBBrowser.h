// VELTOBBROWSER: the grid of every list in the program, a QTableView that
// shows a data source through a column profile, reads its rows page by page,
// and adds the house look, row-height arithmetic, column look-up by caption,
// caption-click sorting, a column layout kept in the settings and type-in
// search. ESCVELTOBBROWSER closes its window on Escape.
//
// Use (see docs/architecture/grid.md):
//   auto* grid = new VELTOBBROWSER(window, "LIST");
//   grid->setOwnerOperation("PREPAREDATABROWSER", [=] { prepare(); });
//   grid->setOwnerOperation("SEARCHBUTTON", [=] { search(); });
//   grid->LREGISTRYMODE = true;                       // before binding
//   grid->SETDATAPROFILE(std::make_shared<SqlStatementSource>(select, where), profile);
#pragma once

#include <QHash>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>

#include "grid/GridProfile.h"

class DbfTable;
class GridFooter;
class GridModel;
class SQLSelect;
class VELTOARRAYSERVER;

class VELTOBBROWSER : public QTableView {
    Q_OBJECT
public:
    // The owner is the window whose class name keys the saved layout and whose
    // operations the grid calls by name; controlName is the grid's control name.
    explicit VELTOBBROWSER(QWidget* owner = nullptr, const QString& controlName = QStringLiteral("LIST"));
    ~VELTOBBROWSER() override;

    // --- the owner's operations, called by name (a fixed table the owner fills)
    void setOwnerOperation(const QString& name, std::function<void()> operation);
    bool hasOwnerOperation(const QString& name) const;
    // Calls it; a missing one shows the programmer's message. False when missing.
    bool callOwnerOperation(const QString& name);
    QWidget* ownerWindow() const { return m_owner; }
    // Upper-cased class name of the owner ("DWFINDASTHEN"); settable for owners
    // whose C++ class is not the window class the layout is kept under.
    QString ownerClassName() const;
    void setOwnerClassName(const QString& name) { m_ownerClass = name; }

    // --- creation and look
    void SETDEFAULTVALUES();
    void SETGLOBALVALUES() {}
    void SETLAYOUT();
    void SETGRIDLAYOUT(const QString& layout);
    void ENABLESELECTOR(bool on);

    // --- binding data
    // Any source, used directly.
    void SETDATAPROFILE(std::shared_ptr<GridSource> server, const GridProfile& profile);
    // A query: a table class is used directly; any other query is copied into
    // an array server (ASERVER) unless `direct` is the logical true.
    void SETDATAPROFILE(SQLSelect& query, const GridProfile& profile, const QVariant& direct = {});
    // A DBF table, used directly.
    void SETDATAPROFILE(DbfTable& table, const GridProfile& profile);
    // Rows of the extended form name their own source (GridColumnProfile::server).
    void SETDATAPROFILEEX(std::shared_ptr<GridSource> server, const GridProfile& profile);
    void SETCOLUMNS();
    void SETCOLUMNSEX();
    // Reads the source again (after the owner changed it) and keeps the columns.
    void REFRESH();
    GridSource* server() const { return m_server.get(); }
    std::shared_ptr<GridSource> serverPointer() const { return m_server; }

    // --- row height
    static int CALCROWHEIGHT(int lines) { return 20 + (lines - 1) * 12; }
    void SETROWHEIGHTMAX(int lines);
    // Columns at least as wide as their captions need, whatever their profile
    // width (off by default: the profile's widths stand as given).
    void setCaptionsWhole(bool whole);
    void VELTOSETROWHEIGHT(int lines);

    // --- columns by caption or number (grid positions are 1-based, as shown)
    int GETCOLUMNINDEX(const QVariant& key) const;
    // The model column (0-based) of GETCOLUMNINDEX; -1 when none.
    int GETCOLUMNBYCAPTION(const QVariant& key) const;
    QString GETCOLUMNCAPTION(const QVariant& column) const;
    void CENTERCOLUMN(const QVariant& key);
    void SETCOLUMNBOLD(const QVariant& key);
    // A footer row (20 pixels) under the rows, its texts right aligned in bold black.
    void SETFOOTERTOTALS();
    // The footer text of the column at grid position n (1-based); nothing without a footer.
    void setFooterText(int position, const QString& text);
    QString footerText(int position) const;
    GridFooter* footer() const { return m_footer; }
    int columnCountShown() const;
    // The model column shown at grid position n (1-based); -1 when none.
    int modelColumnAt(int position) const;

    // --- values of the rows
    // 0-based number of the current row; -1 when none.
    int currentRecord() const;
    bool setCurrentRecord(int row);
    // The record movement of the Edit menu: the first row, the one before,
    // the one after (the next page read when it lies past those read) and
    // the last (read to the end). Nothing without rows.
    enum class RecordMove { First, Previous, Next, Last };
    void moveCurrentRecord(RecordMove move);
    // The same for a row the data source is known to hold, without reading the
    // rows before it.
    bool jumpToRecord(int row);
    // The row was written and stands where it stood: its cells are read again
    // (where they are held), nothing else.
    void rowRewritten(int row);
    // A row was inserted at `row` (the source counts it already): the rows
    // after it move one place on, nothing is read again.
    void rowInserted(int row);
    // Whether the view knows every row from the source's count (a row
    // inserted can then be placed among them).
    bool rowsCounted() const;
    // The source has more to learn while the program is idle (a row about to
    // be edited from the list).
    void learnWhileIdle() { m_learning = m_server != nullptr; }
    // The value a column shows in a row (grid position 1-based), before formatting.
    QVariant cellValue(int row, int position);
    // A field of the source in a row.
    QVariant fieldValue(int row, const QString& field);
    // Rows read so far; reading on until the end when `all`.
    int knownRows(bool all = false);

    // --- caption-click sorting
    void CAPTIONCLICKSORTENABLE();
    bool CAPTIONCLICKPROCESS(int modelColumn);
    void CAPTIONCLICKREFRESH();
    void CAPTIONCLICKREFRESHCAPTION();
    void CAPTIONCLICKREFRESHCOLOR();
    void SETCAPTIONSORTARROW(int position, bool active, bool descending);
    int CAPTIONCLICKGETINFOINDEX(int column) const;
    void CAPTIONCLICKSYNCINFOINDEX();
    bool CAPTIONCLICKISCOLUMNSORTABLE(int column) const;
    void CAPTIONCLICKSETSORT(int profileRow, bool descending);
    void SETCAPTIONEXPAND(int position, bool expanded);

    // --- column layout in the settings
    QString REGISTRYASSEMBLYKEY() const;
    QString registryKeyPath() const;
    void REGISTRYSAVE();
    void REGISTRYLOAD();
    void REGISTRYRESET();

    // --- keyboard
    void SETTYPEINSEARCHCOLUMN(int column) { NTYPEINSEARCHCOLUMN = column; }
    bool TYPEINSEARCH(const QString& text, int column);

    // What the header draws beside a caption (by model column).
    struct CaptionMarker {
        bool up = false;     // an upward triangle, else downward
        bool active = false; // black, else light grey
        bool expand = false; // an expand marker (no colour)
    };
    std::optional<CaptionMarker> markerOf(int modelColumn) const;

    // The fields, under the system's names.
    GridProfile ACOLUMNS;
    std::shared_ptr<VELTOARRAYSERVER> ASERVER;
    int NPIXELS = 8;
    bool LREGISTRYMODE = false;
    std::optional<QList<int>> AREGINDEXES;
    std::optional<QList<int>> AREGWIDTHS;
    bool LEXTENDCOLUMS = false;
    int NTYPEINSEARCHCOLUMN = 0;
    QList<GridSortInfo> ASORT_INFO;
    bool LSORT_ENABLE = false;
    bool LSORT_SHOWLEFTOFCAPTION = false;
    bool LSORT_COLORACTIVECAPTION = false;
    QString CSORT_CURRENTCAPTION;
    bool LSORT_DESCENTORDER = false;
    int NSORT_ORDERCOLUMN = 0;
    int NSORT_INFOINDEX = 0;
    QString CSORT_ORDERBY;
    QString SSORT_RELOADMETHOD;
    bool LSORT_COLORACTIVECOLUMN = false;
    bool LSORT_SHOWCAPTIONARROWS = true;
    QList<int> ASORT_EXCLUDECOLUMSCOLOR;
    GridProfile ACOLUMNSREGISTRY;
    QString SPREPAREBROWSERMETHOD;
    QString SDATASEARCHMETHOD;

Q_SIGNALS:
    // The user double-clicked a cell (row 0-based).
    void cellDoubleClicked(int row);

protected:
    // Caption and cell tooltips pass the owner's CELLTOOLTIP first.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A grid that takes the focus shows where it is: its current row,
    // selected (the first row when it had none).
    void focusInEvent(QFocusEvent* event) override;
    void keyboardSearch(const QString&) override {}
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    // Home and End go to the first and the last row of a list of rows, as
    // Ctrl+Home and Ctrl+End do (not to the row's first and last cell).
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void bind(std::shared_ptr<GridSource> server, const GridProfile& profile, bool extended);
    void buildColumns(bool extended);
    QString normalisedCaption(const GridColumnProfile& row) const;
    // Sort rows whose orders name only columns of the profile.
    void checkSortInfo();
    void setBusy(bool busy);

    QWidget* m_owner;
    QString m_ownerClass;
    GridModel* m_model;
    GridFooter* m_footer = nullptr;
    std::shared_ptr<GridSource> m_server;
    QHash<QString, std::function<void()>> m_operations;
    QHash<int, CaptionMarker> m_markers; // by model column
    // Widens a marked caption's section to what caption and marker need.
    void makeRoomForCaption(int logical);
    static CaptionMarker sortMarker(bool active, bool descending);
    // Marks the sortable captions, their sections left as they are; gives
    // the columns marked.
    QList<int> markSortCaptions();
    bool m_building = false;
    bool m_captionsWhole = false;
    // The last visible column when the header stretches it to the grid's edge; -1 when none.
    int stretchedColumn() const;
    QList<int> m_sizedWidths; // the widths the last reading gave the columns
    bool m_learning = false; // the source may learn more while idle
};

// The row a record movement goes to from `row` in a list of `rows` known rows
// (the row after the last one for Next: the list may read further).
int movedRecord(int row, int rows, VELTOBBROWSER::RecordMove move);

// The grid whose Escape key ends its window (a dialog's reject: results stay cancelled).
class ESCVELTOBBROWSER : public VELTOBBROWSER {
    Q_OBJECT
public:
    using VELTOBBROWSER::VELTOBBROWSER;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
