/*
 * Shows the rows of a data source in a table whose columns come from a profile, with sortable
 * captions, a numbered row selector, a saved layout, type-in search and a footer. Binding stores
 * source and profile, and buildColumns turns them into a fetch function for the model, then places
 * markers and sizes the header. Column numbers come in three kinds: 1-based visible positions,
 * 0-based model columns and 1-based profile rows; dragging a column or loading a saved order makes
 * them disagree, so they need converting. Rows arrive in pages, so methods that need a certain row
 * fetch until the model holds it. Sort clicks end in a named operation registered by the owner,
 * which does the reloading.
 */
#include "grid/VeltoBBrowser.h"

#include <algorithm>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMetaMethod>
#include <QStyleOption>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QAbstractEventDispatcher>
#include <QToolTip>

#include "controls/ProgressWindow.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/TextFunctions.h"
#include "grid/ArrayServer.h"
#include "grid/GridEvents.h"
#include "grid/GridFooter.h"
#include "grid/GridLines.h"
#include "grid/ListTabKeys.h"
#include "grid/GridModel.h"
#include "grid/GridTextDelegate.h"
#include "gui/WindowGeometry.h"
#include "platform/settings/RegistryManager.h"
#include "sql/SqlTable.h"

TOLVARIN_REGISTER_CLASS(VELTOBBROWSER, QTableView, QWidget)
TOLVARIN_REGISTER_CLASS(ESCVELTOBBROWSER, VELTOBBROWSER, QWidget)

namespace {

// Settings branch under which registryKeyPath puts one key for each owner class and grid name.
const QString kBrowsersData = QStringLiteral("BrowsersData");

// Separates column numbers from captions in the methods that accept either. A double is not a
// number here: GETCOLUMNINDEX gives 0 for a key of 3.0.
bool isIntegerKey(const QVariant& key)
{
    switch (key.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

// Caption lookups and sorting compare captions in this form, so both sides of a comparison have to
// pass through it. Saving the layout compares captions that are merely trimmed.
QString normalised(const QString& caption)
{
    return FULLGREEKUPPER(caption).trimmed();
}

// "1,3,2" -> {1, 3, 2}; pieces that are not integers are left out.
QList<int> numberList(const QString& text)
{
    QList<int> numbers;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = piece.trimmed().toInt(&ok);
        // A dropped piece shortens the list: "1,x,2" gives two numbers. REGISTRYLOAD compares the
        // length with the number of columns, so such a damaged list is not used for three columns.
        if (ok)
            numbers << n;
    }
    return numbers;
}

// The inverse of numberList: {1, 3, 2} becomes "1,3,2", the form in which REGISTRYSAVE stores
// orders and widths.
QString joined(const QList<int>& numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return parts.join(QLatin1Char(','));
}

// The header draws the sort or expand marker beside a caption, in a place of
// its own: the caption is centred in the rest of the section.
class GridHeader : public QHeaderView {
public:
    // Width of the marker's place at the caption's side.
    static constexpr int kMarkerRoom = 20;

    GridHeader(VELTOBBROWSER* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
    {
        // A header view created by hand starts with clicking and moving off. Without these two
        // calls sectionClicked would not be emitted and the user could not drag a column.
        setSectionsClickable(true);
        setSectionsMovable(true);
        setHighlightSections(false);
        setDefaultAlignment(Qt::AlignCenter);
    }

protected:
    // QHeaderView builds sectionSizeHint on this size, so the code that widens sections to their
    // hint gets the marker's room without adding it.
    QSize sectionSizeFromContents(int logical) const override
    {
        QSize size = QHeaderView::sectionSizeFromContents(logical);
        if (m_grid->markerOf(logical))
            size.rwidth() += kMarkerRoom;
        return size;
    }

    // A section without a marker is left to the base class. A marked one is drawn in three layers:
    // the empty frame over the whole section, the caption in the section less the marker's strip,
    // and the triangle in that strip.
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override
    {
        const auto marker = m_grid->markerOf(logical);
        if (!marker) {
            painter->save();
            QHeaderView::paintSection(painter, rect, logical);
            painter->restore();
            return;
        }
        // An expand marker stays at the right even when sort markers are set to the left.
        const bool left = m_grid->LSORT_SHOWLEFTOFCAPTION && !marker->expand;
        QStyleOptionHeader option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logical);
        option.rect = rect;
        // The caption and its look, as the header's own painting takes them.
        option.text = model()->headerData(logical, orientation(), Qt::DisplayRole).toString();
        const QVariant alignment = model()->headerData(logical, orientation(), Qt::TextAlignmentRole);
        option.textAlignment = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : defaultAlignment();
        // The frame is drawn without text and icon; otherwise the style would centre the caption
        // in the full section and the label drawn afterwards would show it a second time, shifted.
        QStyleOptionHeader frame = option;
        frame.text.clear();
        frame.icon = QIcon();
        // The section's painting leaves the painter as it wants it: each part
        // gets a painter of its own.
        painter->save();
        style()->drawControl(QStyle::CE_Header, &frame, painter, this);
        painter->restore();
        painter->save();
        const QVariant font = model()->headerData(logical, orientation(), Qt::FontRole);
        if (font.isValid())
            painter->setFont(qvariant_cast<QFont>(font));
        option.rect = left ? rect.adjusted(kMarkerRoom, 0, 0, 0) : rect.adjusted(0, 0, -kMarkerRoom, 0);
        style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);
        painter->restore();

        // The box is 13 pixels wide and starts 3 pixels into the strip. For a section from x 100
        // to 199 with its marker at the right, the caption ends at 179 and the box covers 182 to
        // 194.
        const QRect box(left ? rect.left() + 3 : rect.right() - kMarkerRoom + 3, rect.top(), 13, rect.height());
        const QPointF c = QRectF(box).center();
        QPainterPath triangle;
        if (marker->up) {
            triangle.moveTo(c.x() - 4, c.y() + 2);
            triangle.lineTo(c.x() + 4, c.y() + 2);
            triangle.lineTo(c.x(), c.y() - 2);
        } else {
            triangle.moveTo(c.x() - 4, c.y() - 2);
            triangle.lineTo(c.x() + 4, c.y() - 2);
            triangle.lineTo(c.x(), c.y() + 2);
        }
        triangle.closeSubpath();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Black marks the column sorted on and the expand markers; grey marks columns that can be
        // sorted on but are not at present.
        painter->fillPath(triangle, marker->active || marker->expand ? QColor(Qt::black) : QColor(192, 192, 192));
        painter->restore();
    }

private:
    VELTOBBROWSER* m_grid;
};

// The selector at the rows' left, numbered. Its width is that of the widest
// number, the last row's: measured on the first and the last row, where the
// header's own hint measures two hundred rows each time the rows known grow.
// It keeps room for a number of kReservedDigits digits from the start: a list
// learns its rows as it is read, and a selector that widened as they came
// would push the columns out of the window designed for them (a scroll bar,
// the first column's text out of sight).
class RowSelector : public QHeaderView {
public:
    static constexpr int kReservedDigits = 6;

    explicit RowSelector(QWidget* grid) : QHeaderView(Qt::Vertical, grid)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        const QSize reserved = reservedSize();
        if (count() == 0)
            return QHeaderView::sizeHint().expandedTo(reserved);
        // Once the last row's number needs more room than the reserved digits, the selector does
        // grow with it.
        return sectionSizeFromContents(0).expandedTo(sectionSizeFromContents(count() - 1)).expandedTo(reserved);
    }

private:
    // A section holding the widest number of the reserved digits, measured
    // as the header measures its sections (in bold: the current row's is).
    QSize reservedSize() const
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        QFont bold = font();
        bold.setBold(true);
        option.fontMetrics = QFontMetrics(bold);
        option.text = QString(kReservedDigits, QLatin1Char('9'));
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }
};

} // namespace

VELTOBBROWSER::VELTOBBROWSER(QWidget* owner, const QString& controlName)
    : QTableView(owner), m_owner(owner), m_model(new GridModel(this))
{
    setObjectName(controlName);
    setHorizontalHeader(new GridHeader(this));
    setVerticalHeader(new RowSelector(this));
    setModel(m_model);
    setItemDelegate(new GridTextDelegate(this));
    GridLines::takeOver(*this);
    // Off until a window turns it on. It has to be set before binding, because bind is where the
    // saved layout is read.
    LREGISTRYMODE = false;
    SETDEFAULTVALUES();
    SETGLOBALVALUES();
    SETLAYOUT();
    tabLeavesReadOnlyList(this);

    // The events go to the owner window, which may handle them otherwise.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { GridEventOwner::of(this).CAPTIONCLICK(this, logical); });
    // The grid moves and resizes sections itself while it builds its columns. m_building keeps
    // those changes from the owner, which could not tell them from the user's; the resize
    // connection below does the same.
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int logical) {
        if (!m_building)
            GridEventOwner::of(this).COLUMNMOVE(this, logical);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical) {
        if (!m_building)
            GridEventOwner::of(this).COLUMNRESIZE(this, logical);
    });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this] { GridEventOwner::of(this).SELECTORDOUBLECLICK(this); });
    // Tooltip events over the captions go to the header's viewport and not to this view, so
    // eventFilter has to pick them up there.
    horizontalHeader()->viewport()->installEventFilter(this);
    // Steps of learning when the program is idle: each when the event loop
    // is about to wait, so that none runs while events wait for it.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            // Each wait runs one step. When learnPlaces answers false, or no source is bound, the
            // learning stops until buildColumns starts it again.
            if (m_learning && (!m_server || !m_server->learnPlaces()))
                m_learning = false;
        });
}

void VELTOBBROWSER::paintEvent(QPaintEvent* event)
{
    // The rows about to be painted are read in one step, not one step for
    // each row that lacks its page.
    if (m_model->rowCount() > 0) {
        const int first = rowAt(event->rect().top());
        const int last = rowAt(event->rect().bottom());
        // rowAt gives -1 where there is no row. At the top that means only empty space is painted
        // and nothing needs reading; at the bottom it means the area reaches below the last row,
        // so the range ends at the last row known.
        if (first >= 0)
            m_model->readRows(first, last >= 0 ? last : m_model->rowCount() - 1);
    }
    QTableView::paintEvent(event);
    // The lines between the cells, where the grid has taken them over.
    if (showGrid() && gridStyle() == Qt::NoPen) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // The style hands the colour over as an int, hence the cast back to QRgb. It takes the
        // gridline-color of the style sheet set in SETGRIDLAYOUT into account.
        const QColor colour =
            QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
        QPainter painter(viewport());
        GridLines::paint(*this, painter, event->region(), colour);
    }
}

bool VELTOBBROWSER::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && watched == horizontalHeader()->viewport()) {
        auto* help = static_cast<QHelpEvent*>(event);
        // To the right of the last section the column is -1: the tip then starts empty, but the
        // owner is still called.
        const int column = horizontalHeader()->logicalIndexAt(help->pos());
        QString tip = column < 0 ? QString() : model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
        GridEventOwner::of(this).CELLTOOLTIP(this, GridEventOwner::GridArea::Caption, tip);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, horizontalHeader());
        // Answering true stops the event here, so the header does not handle the same tooltip
        // request again.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

bool VELTOBBROWSER::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        QString tip = index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString();
        GridEventOwner::of(this).CELLTOOLTIP(this, GridEventOwner::GridArea::Cell, tip);
        // The cell's rectangle goes along with the tip, so Qt takes the tip away as soon as the
        // mouse leaves that cell.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
        return true;
    }
    return QTableView::viewportEvent(event);
}

VELTOBBROWSER::~VELTOBBROWSER() = default;

// --- owner operations -------------------------------------------------------

void VELTOBBROWSER::setOwnerOperation(const QString& name, std::function<void()> operation)
{
    // Names are kept in upper case, which makes every lookup independent of letter case.
    // Registering a name again replaces the earlier operation.
    m_operations.insert(name.toUpper(), std::move(operation));
}

bool VELTOBBROWSER::hasOwnerOperation(const QString& name) const
{
    // An unknown name yields an empty function, and a name registered with an empty function
    // counts as missing too.
    return bool(m_operations.value(name.toUpper()));
}

// A missing name is reported in a message box. Callers for whom the operation is optional ask
// hasOwnerOperation first, as CAPTIONCLICKPROCESS does.
bool VELTOBBROWSER::callOwnerOperation(const QString& name)
{
    // This is a copy, so the operation may register or replace operations, even itself, while it
    // runs.
    const auto operation = m_operations.value(name.toUpper());
    if (!operation) {
        MSGBOX(QStringLiteral("Programmer's Message"),
               QStringLiteral("METHOD ") + name + QStringLiteral(" does not exist on WINDOW ")
                   + ownerClassName());
        return false;
    }
    operation();
    return true;
}

// A name set in m_ownerClass takes precedence over the Qt class name of the owner. The result is
// part of the settings key, so a different name makes the layouts saved before unreachable.
QString VELTOBBROWSER::ownerClassName() const
{
    if (!m_ownerClass.isEmpty())
        return m_ownerClass.toUpper();
    return m_owner ? QString::fromLatin1(m_owner->metaObject()->className()).toUpper() : QString();
}

// --- creation and look ------------------------------------------------------

void VELTOBBROWSER::SETDEFAULTVALUES()
{
    // Pixels for one unit of a profile's column width: a width of 12 gives a section of 96 pixels.
    NPIXELS = 8;
    // The names of the two owner operations that REGISTRYRESET calls to build the grid again and
    // fill it.
    SPREPAREBROWSERMETHOD = QStringLiteral("PREPAREDATABROWSER");
    SDATASEARCHMETHOD = QStringLiteral("SEARCHBUTTON");
}

void VELTOBBROWSER::SETLAYOUT()
{
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setMinimumSectionSize(0); // a profile row of width 0 hides its column
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(CALCROWHEIGHT(1));
    // With fixed sections the user cannot drag a row's height. It is changed through the default
    // section size, as VELTOSETROWHEIGHT does.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With the bar in place from the start, the viewport keeps its width when further pages make
    // the list longer than the window.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    SETGRIDLAYOUT(QStringLiteral("LIST"));
    NPIXELS = 8;
    LSORT_SHOWCAPTIONARROWS = true;
    LSORT_COLORACTIVECOLUMN = false;
    // inherits compares class names along the meta-object chain, so the headers of these windows
    // are not needed and windows derived from them match too. Other owners start with the selector
    // hidden and may call ENABLESELECTOR.
    const bool findWindow = m_owner && (m_owner->inherits("VELTOSQLFINDWINDOW") || m_owner->inherits("VELTOFINDWINDOW"));
    ENABLESELECTOR(findWindow);
}

// LIST gives light grey lines and NONE no lines; any other name falls through to black lines.
void VELTOBBROWSER::SETGRIDLAYOUT(const QString& layout)
{
    const QString name = layout.toUpper();
    QColor colour(0, 0, 0);
    bool lines = true;
    if (name == QLatin1String("LIST")) {
        colour = QColor(220, 220, 220);
    } else if (name == QLatin1String("NONE")) {
        colour = QColor(255, 255, 255);
        lines = false;
    }
    setShowGrid(lines);
    // This replaces the grid's whole style sheet, so rules set on the grid earlier are gone after
    // a change of layout.
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; } QTableView::item { padding-top: 3px; }")
                      .arg(colour.name()));
}

void VELTOBBROWSER::ENABLESELECTOR(bool on)
{
    verticalHeader()->setVisible(on);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

// --- binding ----------------------------------------------------------------

void VELTOBBROWSER::SETDATAPROFILE(std::shared_ptr<GridSource> server, const GridProfile& profile)
{
    bind(std::move(server), profile, false);
}

// An SQLTable, or a query passed with direct set to true, is read in place. For any other query an
// array server is built from its structure and the query itself.
void VELTOBBROWSER::SETDATAPROFILE(SQLSelect& query, const GridProfile& profile, const QVariant& direct)
{
    // The flag has to hold a real boolean: a QVariant with the number 1 does not count as direct.
    const bool useDirectly = (direct.typeId() == QMetaType::Bool && direct.toBool())
                             || dynamic_cast<SQLTable*>(&query) != nullptr;
    if (useDirectly) {
        // The source only refers to the query: the query outlives the binding.
        bind(std::make_shared<SqlTableSource>(query), profile, false);
        return;
    }
    // ASERVER shares ownership with m_server, so the array server stays alive for whoever uses it
    // through this member.
    ASERVER = std::make_shared<VELTOARRAYSERVER>(VELTOARRAYSERVER::structureOf(query), query);
    bind(ASERVER, profile, false);
}

void VELTOBBROWSER::SETDATAPROFILE(DbfTable& table, const GridProfile& profile)
{
    bind(std::make_shared<DbfTableSource>(table), profile, false);
}

void VELTOBBROWSER::SETDATAPROFILEEX(std::shared_ptr<GridSource> server, const GridProfile& profile)
{
    bind(std::move(server), profile, true);
}

// The order matters: REGISTRYLOAD checks the saved lists against the size of ACOLUMNS, and
// buildColumns then uses both. The extended flag is kept so that REFRESH can rebuild in the same
// way.
void VELTOBBROWSER::bind(std::shared_ptr<GridSource> server, const GridProfile& profile, bool extended)
{
    m_server = std::move(server);
    ACOLUMNS = profile;
    if (LREGISTRYMODE)
        REGISTRYLOAD();
    buildColumns(extended);
    LEXTENDCOLUMS = extended;
    // An array source starts with its first row current; for other sources no row is chosen here.
    if (m_server && m_server->isArray())
        setCurrentRecord(0);
}

// Turning this on widens the visible sections at once, and buildColumns then honours it at each
// build. Turning it off narrows nothing until the columns are built again.
void VELTOBBROWSER::setCaptionsWhole(bool whole)
{
    m_captionsWhole = whole;
    if (!whole)
        return;
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < header->count(); ++c)
        if (header->sectionSize(c) > 0)
            header->resizeSection(c, std::max(header->sectionSize(c), header->sectionSizeHint(c)));
}

// Rebuilds from the present ACOLUMNS and source without binding again. LEXTENDCOLUMS is not
// touched, so a later REFRESH follows the mode of the last binding.
void VELTOBBROWSER::SETCOLUMNS()
{
    buildColumns(false);
}

void VELTOBBROWSER::SETCOLUMNSEX()
{
    buildColumns(true);
}

// Derives everything from ACOLUMNS: the columns in grid order, their looks, the fetch function,
// the markers and the section widths. m_building stays set throughout and gets its former value
// back on every way out.
void VELTOBBROWSER::buildColumns(bool extended)
{
    const QScopedValueRollback building(m_building, true);
    ACOLUMNSREGISTRY.clear();
    QList<int> widths;
    QVector<GridColumnLook> looks;
    for (int i = 0; i < ACOLUMNS.size(); ++i) {
        // AREGINDEXES lists 1-based profile rows in grid order: with {3, 1, 2} the first column
        // shows the profile row at index 2. REGISTRYLOAD keeps a list only if it is a permutation
        // of the profile's rows, and ACOLUMNS must not change its size between that check and this
        // line.
        const int r = LREGISTRYMODE && AREGINDEXES ? AREGINDEXES->at(i) - 1 : i;
        const GridColumnProfile& row = ACOLUMNS.at(r);
        ACOLUMNSREGISTRY << row;
        // Saved widths are pixels in grid order, so they are taken at i and not at r. Profile
        // widths belong to their row and are multiplied by NPIXELS.
        widths << (LREGISTRYMODE && AREGWIDTHS ? AREGWIDTHS->at(i) : row.width * NPIXELS);
        GridColumnLook look;
        look.spec = row.spec;
        looks << look;
    }

    BrowserRowSource source;
    for (const GridColumnProfile& row : ACOLUMNSREGISTRY)
        source.headers << row.caption;
    if (m_server) {
        // The function stays in the model after this call ends. It therefore holds its own share
        // of the source and a copy of the columns, and a later change of m_server or
        // ACOLUMNSREGISTRY cannot alter it.
        const std::shared_ptr<GridSource> server = m_server;
        const GridProfile columns = ACOLUMNSREGISTRY;
        source.fetch = [server, columns, extended](int first, int count) {
            const QList<QVariantList> rows = server->rows(first, count);
            const QStringList names = server->fieldNames();
            // Extended columns read the same rows of their own sources.
            QHash<GridSource*, QList<QVariantList>> ownRows;
            QHash<GridSource*, QStringList> ownNames;
            if (extended)
                for (const GridColumnProfile& c : columns)
                    if (c.server && !ownRows.contains(c.server.get())) {
                        // A source shared by several columns is read once for each page. Its rows
                        // are paired with the main ones by position alone, so both have to be in
                        // the same order.
                        ownRows.insert(c.server.get(), c.server->rows(first, int(rows.size())));
                        ownNames.insert(c.server.get(), c.server->fieldNames());
                    }
            QList<QVariantList> shown;
            shown.reserve(rows.size());
            for (int k = 0; k < rows.size(); ++k) {
                QVariantList values;
                values.reserve(columns.size());
                for (const GridColumnProfile& c : columns) {
                    const QStringList* rowNames = &names;
                    const QVariantList* rowValues = &rows.at(k);
                    if (extended && c.server) {
                        rowNames = &ownNames[c.server.get()];
                        const QList<QVariantList>& own = ownRows[c.server.get()];
                        // A column's source may have fewer rows: if 100 main rows meet 60 of its
                        // own, rows 60 to 99 use this empty list. It is static because rowValues
                        // keeps its address beyond this block.
                        static const QVariantList none;
                        rowValues = k < own.size() ? &own.at(k) : &none;
                    }
                    const GridRecord record(rowNames, rowValues);
                    // An expression takes precedence over the field name. A column with neither
                    // gives an invalid QVariant, but still takes its place so that the values stay
                    // aligned with the columns.
                    if (c.expression)
                        values << c.expression(record, c.extra);
                    else
                        values << (c.field.isEmpty() ? QVariant() : record.value(c.field));
                }
                shown << values;
            }
            return shown;
        };
        source.count = [server] { return server->rowCount(); };
    }
    m_model->setLooks(looks);
    m_model->setRowSource(std::move(source));
    m_markers.clear();
    QHeaderView* header = horizontalHeader();
    // Undoes earlier dragging, so that visible order equals model order again; a saved order is
    // expressed by the order of ACOLUMNSREGISTRY instead. Working from the left, each move brings
    // a section forward and leaves those already placed where they are.
    for (int i = 0; i < header->count(); ++i)
        if (header->visualIndex(i) != i)
            header->moveSection(header->visualIndex(i), i);
    // The sort markers (and their captions' room) survive a new reading. They
    // are placed before the sections are sized, so that each section goes
    // straight to its final width: a section narrowed to its profile width
    // and widened again for its marker is a resize, and every resize paints
    // the rows once more after the reading's own paint.
    if (LSORT_ENABLE)
        markSortCaptions();
    const int stretched = stretchedColumn();
    QList<int> sized;
    for (int i = 0; i < widths.size(); ++i) {
        int width = widths.at(i);
        // A width of 0 means a hidden column and stays 0, whatever its caption or marker would
        // need.
        if (width > 0 && (m_captionsWhole || (m_markers.contains(i) && !header->isSectionHidden(i))))
            width = std::max(width, header->sectionSizeHint(i));
        sized << width;
        // The column the header stretches, given the width it was given at
        // the last reading, stands as stretched: set again, it would be
        // narrowed to that width and stretched back, two resizes.
        if (i == stretched && i < m_sizedWidths.size() && m_sizedWidths.at(i) == width &&
            header->sectionSize(i) >= width)
            continue;
        header->resizeSection(i, width);
    }
    // The widths are remembered only if there is one for each section. Otherwise the list is
    // emptied and the next build sizes every section anew.
    m_sizedWidths = sized.size() == header->count() ? sized : QList<int>();
    if (LSORT_ENABLE)
        CAPTIONCLICKREFRESHCAPTION();
    if (m_model->canFetchMore({}))
        m_model->fetchMore({});
    // A long list learns where its rows stand while the program is idle.
    m_learning = m_server && m_model->rowsCounted();
}

// The header stretches its last visible section, so the search runs from the right past the hidden
// ones. The answer is -1 when stretching is off or every section is hidden.
int VELTOBBROWSER::stretchedColumn() const
{
    const QHeaderView* header = horizontalHeader();
    for (int visual = header->count() - 1; visual >= 0; --visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        return header->stretchLastSection() ? logical : -1;
    }
    return -1;
}

void VELTOBBROWSER::REFRESH()
{
    // Noted before the rebuild, which gives the model a new row source. The place is restored by
    // row number and not by the row's contents.
    const int row = currentRecord();
    if (m_server)
        m_server->refresh(); // the rows may have changed: counted again
    buildColumns(LEXTENDCOLUMS);
    // If the list has become shorter, the last known row is used. With no rows the number is -1,
    // which setCurrentRecord refuses.
    if (row >= 0)
        setCurrentRecord(qMin(row, knownRows() - 1));
}

// --- row height -------------------------------------------------------------

void VELTOBBROWSER::SETROWHEIGHTMAX(int lines)
{
    verticalHeader()->setMaximumSectionSize(CALCROWHEIGHT(lines));
}

void VELTOBBROWSER::VELTOSETROWHEIGHT(int lines)
{
    verticalHeader()->setDefaultSectionSize(CALCROWHEIGHT(lines));
}

// --- columns by caption -----------------------------------------------------

QString VELTOBBROWSER::normalisedCaption(const GridColumnProfile& row) const
{
    return normalised(row.caption);
}

int VELTOBBROWSER::columnCountShown() const
{
    return horizontalHeader()->count();
}

// Turns a visible position into a model column, or -1 outside the grid. After the third column has
// been dragged to the front, position 1 gives 2.
int VELTOBBROWSER::modelColumnAt(int position) const
{
    if (position < 1 || position > columnCountShown())
        return -1;
    return horizontalHeader()->logicalIndex(position - 1);
}

// Gives a 1-based visible position, or 0 if there is none. An integer key is a profile row and not
// a position: its caption is looked up in the grid, which finds the column wherever it stands now.
// If several columns share a caption, the rightmost one is returned.
int VELTOBBROWSER::GETCOLUMNINDEX(const QVariant& key) const
{
    QString wanted;
    if (isIntegerKey(key)) {
        const int n = key.toInt();
        if (n < 1 || n > ACOLUMNS.size())
            return 0;
        wanted = normalisedCaption(ACOLUMNS.at(n - 1));
    } else if (key.typeId() == QMetaType::QString) {
        wanted = normalised(key.toString());
    } else {
        return 0;
    }
    int found = 0;
    for (int position = 1; position <= columnCountShown(); ++position) {
        const int logical = modelColumnAt(position);
        if (logical >= 0 && logical < ACOLUMNSREGISTRY.size()
            && normalisedCaption(ACOLUMNSREGISTRY.at(logical)) == wanted)
            found = position;
    }
    return found;
}

int VELTOBBROWSER::GETCOLUMNBYCAPTION(const QVariant& key) const
{
    const int position = GETCOLUMNINDEX(key);
    return position > 0 ? modelColumnAt(position) : -1;
}

QString VELTOBBROWSER::GETCOLUMNCAPTION(const QVariant& column) const
{
    // An integer means a visible position here, whereas GETCOLUMNBYCAPTION would take it as a
    // profile row. The caption comes back in normalised form, not as it is displayed.
    const int logical = isIntegerKey(column) ? modelColumnAt(column.toInt()) : GETCOLUMNBYCAPTION(column);
    return logical >= 0 && logical < ACOLUMNSREGISTRY.size() ? normalisedCaption(ACOLUMNSREGISTRY.at(logical))
                                                             : QString();
}

void VELTOBBROWSER::CENTERCOLUMN(const QVariant& key)
{
    if (key.isNull() || (key.typeId() == QMetaType::QString && key.toString().trimmed().isEmpty()))
        return;
    // Without a saved layout the number is a visible position. In registry mode the columns may
    // stand in another order, so the number is taken as a profile row and found through its
    // caption.
    const int logical = !LREGISTRYMODE && isIntegerKey(key) ? modelColumnAt(key.toInt()) : GETCOLUMNBYCAPTION(key);
    if (logical < 0 || logical >= m_model->lookCount())
        return;
    // buildColumns hands the model new looks made from the profile, so a column has to be centred
    // or made bold again after a rebuild.
    m_model->look(logical).alignment = Qt::AlignCenter;
    m_model->refreshLooks();
}

void VELTOBBROWSER::SETCOLUMNBOLD(const QVariant& key)
{
    if (key.isNull() || (key.typeId() == QMetaType::QString && key.toString().trimmed().isEmpty()))
        return;
    const int logical = !LREGISTRYMODE && isIntegerKey(key) ? modelColumnAt(key.toInt()) : GETCOLUMNBYCAPTION(key);
    if (logical < 0 || logical >= m_model->lookCount())
        return;
    m_model->look(logical).bold = true;
    m_model->refreshLooks();
}

// --- rows -------------------------------------------------------------------

int VELTOBBROWSER::knownRows(bool all)
{
    // Asking for all rows reads every page still outstanding, which can take long on a large list.
    // Otherwise the count covers only the rows read so far.
    while (all && m_model->canFetchMore({}))
        m_model->fetchMore({});
    return m_model->rowCount();
}

int VELTOBBROWSER::currentRecord() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

// Reads pages until the row is there or the source has no more. On false the current row is
// unchanged: the number was negative or past the end, or the grid has no columns.
bool VELTOBBROWSER::setCurrentRecord(int row)
{
    while (row >= m_model->rowCount() && m_model->canFetchMore({}))
        m_model->fetchMore({});
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0)
        return false;
    // The leftmost section is used, so that scrolling to the row also brings the start of the list
    // into view.
    const QModelIndex index = m_model->index(row, qMax(0, horizontalHeader()->logicalIndex(0)));
    setCurrentIndex(index);
    scrollTo(index);
    return true;
}

// Plain arithmetic, without looking at what has been read. Next may point past the rows known: on
// row 49 of 50 read it gives 50, and setCurrentRecord has to fetch it. With no current row (-1),
// Previous and Next both give 0.
int movedRecord(int row, int rows, VELTOBBROWSER::RecordMove move)
{
    switch (move) {
    case VELTOBBROWSER::RecordMove::First:
        return 0;
    case VELTOBBROWSER::RecordMove::Previous:
        return qMax(0, row - 1);
    case VELTOBBROWSER::RecordMove::Next:
        return row + 1;
    case VELTOBBROWSER::RecordMove::Last:
        break;
    }
    return rows - 1;
}

void VELTOBBROWSER::moveCurrentRecord(RecordMove move)
{
    // Only a move to the last row needs the full number of rows, so the other moves do not read
    // the rest of the list.
    const int rows = knownRows(move == RecordMove::Last);
    if (rows <= 0)
        return;
    // The next page is read when the row after lies past those read.
    if (!setCurrentRecord(movedRecord(currentRecord(), rows, move)))
        setCurrentRecord(rows - 1);
}

bool VELTOBBROWSER::jumpToRecord(int row)
{
    return m_model->knowRowsUpTo(row) && setCurrentRecord(row);
}

void VELTOBBROWSER::rowRewritten(int row)
{
    m_model->rereadRow(row);
}

void VELTOBBROWSER::rowInserted(int row)
{
    m_model->rowInserted(row);
}

bool VELTOBBROWSER::rowsCounted() const
{
    return m_model->rowsCounted();
}

// The column is a visible position, so the same number gives another field once columns have been
// moved. A row beyond those read pulls in pages; an impossible row or position gives an invalid
// QVariant.
QVariant VELTOBBROWSER::cellValue(int row, int position)
{
    const int logical = modelColumnAt(position);
    while (row >= m_model->rowCount() && m_model->canFetchMore({}))
        m_model->fetchMore({});
    if (logical < 0 || row < 0 || row >= m_model->rowCount())
        return {};
    return m_model->rawValue(row, logical);
}

QVariant VELTOBBROWSER::fieldValue(int row, const QString& field)
{
    if (!m_server || row < 0)
        return {};
    // Asks the source and not the model, so it can return a field that no column shows. The record
    // is given the addresses of the two local lists, which therefore have to live until value has
    // answered.
    const QList<QVariantList> rows = m_server->rows(row, 1);
    if (rows.isEmpty())
        return {};
    const QStringList names = m_server->fieldNames();
    return GridRecord(&names, &rows.first()).value(field);
}

// --- caption-click sorting --------------------------------------------------

void VELTOBBROWSER::CAPTIONCLICKSORTENABLE()
{
    LSORT_ENABLE = true;
    CAPTIONCLICKREFRESH();
    viewport()->update();
}

namespace {

// The field names an ORDER BY may use. A column that has only an expression contributes none.
QStringList profileFields(const GridProfile& profile)
{
    QStringList fields;
    for (const GridColumnProfile& row : profile)
        if (!row.field.isEmpty())
            fields << row.field;
    return fields;
}

} // namespace

// Looks for the clicked caption in ASORT_INFO, flips the direction and, if a new order results,
// stores it and has the owner reload. Repeated clicks on one caption give ascending, descending,
// ascending. The answer is true whether or not anything was sorted.
bool VELTOBBROWSER::CAPTIONCLICKPROCESS(int modelColumn)
{
    if (modelColumn < 0 || modelColumn >= ACOLUMNSREGISTRY.size())
        return true;
    const QString clicked = normalisedCaption(ACOLUMNSREGISTRY.at(modelColumn));
    bool changed = false;
    for (const GridSortInfo& row : ASORT_INFO) {
        if (CSORT_CURRENTCAPTION != clicked) {
            CSORT_CURRENTCAPTION = clicked;
            LSORT_DESCENTORDER = true; // the toggle below starts ascending
        }
        const int o = row.column;
        // In registry mode CAPTIONCLICKSETSORT has turned the column numbers into grid positions,
        // so they index the list in grid order; otherwise they are rows of the profile itself.
        const GridProfile& rows = LREGISTRYMODE ? ACOLUMNSREGISTRY : ACOLUMNS;
        if (o < 1 || o > rows.size() || normalisedCaption(rows.at(o - 1)) != clicked)
            continue;
        LSORT_DESCENTORDER = !LSORT_DESCENTORDER;
        // Without a descending text the suffix is added: NAME becomes NAME DESC. In SQL the suffix
        // applies to the last field alone, so "A, B" would become A ascending and B descending; a
        // sort on several fields needs a descending text of its own.
        const QString wanted = LSORT_DESCENTORDER
                                   ? (row.descending.trimmed().isEmpty() ? row.ascending + QStringLiteral(" DESC")
                                                                         : row.descending)
                                   : row.ascending;
        // Only columns of the profile reach ORDER BY.
        const QString order = checkedOrderBy(wanted, profileFields(ACOLUMNS));
        // An empty result means the text was not accepted, and the order in force stays. The
        // stored order goes through the same function, so that both are compared in the same form.
        if (!order.isEmpty() && order != checkedOrderBy(CSORT_ORDERBY)) {
            CSORT_ORDERBY = order;
            NSORT_ORDERCOLUMN = o;
            CAPTIONCLICKSYNCINFOINDEX();
            changed = true;
        }
        break;
    }
    // Checking first avoids the message box for a missing operation. The markers are refreshed
    // after the reload, which may have built the columns anew.
    if (changed && !SSORT_RELOADMETHOD.isEmpty() && hasOwnerOperation(SSORT_RELOADMETHOD)) {
        callOwnerOperation(SSORT_RELOADMETHOD);
        CAPTIONCLICKREFRESH();
    }
    return true;
}

void VELTOBBROWSER::CAPTIONCLICKREFRESH()
{
    CAPTIONCLICKREFRESHCOLOR();
    CAPTIONCLICKREFRESHCAPTION();
}

void VELTOBBROWSER::CAPTIONCLICKREFRESHCAPTION()
{
    // The markers have to be set before room is made, because the size hint includes the marker's
    // strip only for marked columns.
    const QList<int> marked = markSortCaptions();
    for (const int logical : marked)
        makeRoomForCaption(logical);
    if (!marked.isEmpty())
        horizontalHeader()->viewport()->update();
}

void VELTOBBROWSER::CAPTIONCLICKREFRESHCOLOR()
{
    // If the sorted column is excluded from colouring, all backgrounds stay as they are.
    if (!LSORT_COLORACTIVECOLUMN || ASORT_EXCLUDECOLUMSCOLOR.contains(NSORT_ORDERCOLUMN))
        return;
    const int sorted = modelColumnAt(NSORT_ORDERCOLUMN);
    // Every column gets a colour, so that the one sorted before turns white again.
    for (int i = 0; i < m_model->lookCount(); ++i)
        m_model->look(i).background = i == sorted ? QColor(128, 128, 128) : QColor(255, 255, 255);
    m_model->refreshLooks();
}

// The active column points down when ascending and up when descending. An inactive one points down
// whatever direction is passed.
VELTOBBROWSER::CaptionMarker VELTOBBROWSER::sortMarker(bool active, bool descending)
{
    CaptionMarker marker;
    marker.active = active;
    marker.up = active && descending;
    return marker;
}

// Adds or overwrites markers and removes none; buildColumns clears the map. The returned model
// columns are those whose captions may need more room.
QList<int> VELTOBBROWSER::markSortCaptions()
{
    QList<int> marked;
    if (!LSORT_SHOWCAPTIONARROWS)
        return marked;
    for (int position = 1; position <= columnCountShown(); ++position)
        if (CAPTIONCLICKISCOLUMNSORTABLE(position))
            if (const int logical = modelColumnAt(position); logical >= 0) {
                // Keyed by model column, so that a marker stays with its caption when the user
                // drags the section.
                m_markers.insert(logical, sortMarker(position == NSORT_ORDERCOLUMN, LSORT_DESCENTORDER));
                marked << logical;
            }
    return marked;
}

// Sets one marker by hand, even when LSORT_SHOWCAPTIONARROWS is off. For a sortable column the
// next markSortCaptions replaces it if the arrows are on.
void VELTOBBROWSER::SETCAPTIONSORTARROW(int position, bool active, bool descending)
{
    const int logical = modelColumnAt(position);
    if (logical < 0)
        return;
    m_markers.insert(logical, sortMarker(active, descending));
    makeRoomForCaption(logical);
    horizontalHeader()->viewport()->update();
}

void VELTOBBROWSER::makeRoomForCaption(int logical)
{
    // A marked caption keeps its text whole beside its marker.
    QHeaderView* header = horizontalHeader();
    const int size = header->sectionSize(logical);
    // Sections are widened and never narrowed here, and hidden ones or those of width 0 are left
    // alone.
    if (size <= 0 || header->isSectionHidden(logical) || size >= header->sectionSizeHint(logical))
        return;
    // The former value is put back instead of false: buildColumns reaches this code with the flag
    // already set and needs it until its own end.
    const bool building = m_building;
    m_building = true;
    header->resizeSection(logical, header->sectionSizeHint(logical));
    m_building = building;
}

// The triangle points up while collapsed and down once expanded. A column has one marker, so this
// replaces a sort marker on the same caption.
void VELTOBBROWSER::SETCAPTIONEXPAND(int position, bool expanded)
{
    const int logical = modelColumnAt(position);
    if (logical < 0)
        return;
    CaptionMarker marker;
    marker.expand = true;
    marker.up = !expanded;
    m_markers.insert(logical, marker);
    makeRoomForCaption(logical);
}

std::optional<VELTOBBROWSER::CaptionMarker> VELTOBBROWSER::markerOf(int modelColumn) const
{
    const auto it = m_markers.constFind(modelColumn);
    if (it == m_markers.constEnd())
        return std::nullopt;
    return *it;
}

// Gives the 1-based place in ASORT_INFO, or 0 if the column has no sort entry. With several
// entries for one column the last one counts.
int VELTOBBROWSER::CAPTIONCLICKGETINFOINDEX(int column) const
{
    int found = 0;
    for (int g = 0; g < ASORT_INFO.size(); ++g)
        if (ASORT_INFO.at(g).column == column)
            found = g + 1;
    return found;
}

void VELTOBBROWSER::CAPTIONCLICKSYNCINFOINDEX()
{
    // If the column has no entry, NSORT_INFOINDEX keeps its former value.
    if (const int g = CAPTIONCLICKGETINFOINDEX(NSORT_ORDERCOLUMN); g > 0)
        NSORT_INFOINDEX = g;
}

bool VELTOBBROWSER::CAPTIONCLICKISCOLUMNSORTABLE(int column) const
{
    return CAPTIONCLICKGETINFOINDEX(column) > 0;
}

// Sets the sort without reloading. ASORT_INFO has to be filled first, and in registry mode the
// columns have to be built, since their positions are looked up. That mode rewrites the numbers in
// ASORT_INFO in place, so they must be profile rows again before another call.
void VELTOBBROWSER::CAPTIONCLICKSETSORT(int profileRow, bool descending)
{
    NSORT_ORDERCOLUMN = profileRow;
    LSORT_DESCENTORDER = descending;
    CAPTIONCLICKSYNCINFOINDEX();
    if (LREGISTRYMODE) {
        // The window gave profile row numbers: they become grid positions.
        const int keptInfo = NSORT_INFOINDEX;
        // With a saved order of {3, 1, 2}, profile row 1 stands at position 2, so its entry
        // changes from 1 to 2. A number outside the profile becomes 0, which matches no position.
        for (GridSortInfo& row : ASORT_INFO)
            row.column = row.column >= 1 && row.column <= ACOLUMNS.size() ? GETCOLUMNINDEX(row.column) : 0;
        // The entry was found before the numbers were changed, so the same entry now tells the
        // position of the sorted column.
        if (keptInfo > 0)
            NSORT_ORDERCOLUMN = ASORT_INFO.at(keptInfo - 1).column;
        NSORT_INFOINDEX = CAPTIONCLICKGETINFOINDEX(NSORT_ORDERCOLUMN);
        for (int& column : ASORT_EXCLUDECOLUMSCOLOR)
            column = GETCOLUMNINDEX(column);
        const int logical = modelColumnAt(NSORT_ORDERCOLUMN);
        CSORT_CURRENTCAPTION = logical >= 0 ? normalisedCaption(ACOLUMNSREGISTRY.at(logical)) : QString();
    } else if (NSORT_ORDERCOLUMN >= 1 && NSORT_ORDERCOLUMN <= ACOLUMNS.size()) {
        CSORT_CURRENTCAPTION = normalisedCaption(ACOLUMNS.at(NSORT_ORDERCOLUMN - 1));
    }
    // Without a sort entry for the column, CSORT_ORDERBY stays as it was.
    if (NSORT_INFOINDEX < 1 || NSORT_INFOINDEX > ASORT_INFO.size())
        return;
    const GridSortInfo& row = ASORT_INFO.at(NSORT_INFOINDEX - 1);
    const QString wanted = descending ? (row.descending.trimmed().isEmpty() ? row.ascending + QStringLiteral(" DESC")
                                                                            : row.descending)
                                      : row.ascending;
    const QString order = checkedOrderBy(wanted, profileFields(ACOLUMNS));
    if (!order.isEmpty())
        CSORT_ORDERBY = order;
}

// --- layout in the settings -------------------------------------------------

QString VELTOBBROWSER::REGISTRYASSEMBLYKEY() const
{
    // Two grids of the same owner class need different object names, or they would share one saved
    // layout.
    return ownerClassName().trimmed() + QLatin1Char('.') + objectName().trimmed();
}

QString VELTOBBROWSER::registryKeyPath() const
{
    return windowlayout::applicationSubkey(kBrowsersData) + QLatin1Char('\\') + REGISTRYASSEMBLYKEY();
}

void VELTOBBROWSER::REGISTRYSAVE()
{
    QList<int> indexes;
    QList<int> widths;
    QHeaderView* header = horizontalHeader();
    // Goes through the sections as they are seen, so a dragged column is saved in its new place
    // with its width in pixels.
    for (int position = 0; position < header->count(); ++position) {
        const int logical = header->logicalIndex(position);
        const QString caption = ACOLUMNSREGISTRY.value(logical).caption.trimmed();
        // Stays 0 for a caption the profile lacks. Captions also have to be unique for the order
        // to be used again: A, B, A is saved as 1,2,1, which REGISTRYLOAD does not accept as a
        // permutation.
        int number = 0;
        for (int r = 0; r < ACOLUMNS.size(); ++r)
            if (ACOLUMNS.at(r).caption.trimmed() == caption) {
                number = r + 1;
                break;
            }
        indexes << number;
        widths << header->sectionSize(logical);
    }
    const QScopedValueRollback quiet(GLREGISTRYQUIET, true);
    const RegistryWriteBatch once;
    REGISTRYLOCALMACHINE registry;
    const QString key = registryKeyPath();
    registry.WRITESTRING(key, QStringLiteral("Browser"), REGISTRYASSEMBLYKEY());
    registry.WRITESTRING(key, QStringLiteral("Indexes"), joined(indexes));
    registry.WRITESTRING(key, QStringLiteral("Widths"), joined(widths));
}

void VELTOBBROWSER::REGISTRYLOAD()
{
    const QScopedValueRollback quiet(GLREGISTRYQUIET, true);
    REGISTRYLOCALMACHINE registry;
    const QString key = registryKeyPath();
    const QList<int> indexes = numberList(registry.GETSTRING(key, QStringLiteral("Indexes")));
    const QList<int> widths = numberList(registry.GETSTRING(key, QStringLiteral("Widths")));
    const int n = int(ACOLUMNS.size());
    // Cleared first, so that nothing of an earlier layout remains when the saved one is missing or
    // does not fit.
    AREGINDEXES.reset();
    AREGWIDTHS.reset();
    // A saved order is used only when it names every profile row exactly once.
    QList<int> sorted = indexes;
    // A sorted copy is compared with 1 to n: {3, 1, 2} passes, while {1, 1, 3} fails at the second
    // place. The list itself keeps its order.
    std::sort(sorted.begin(), sorted.end());
    bool permutation = sorted.size() == n;
    for (int i = 0; permutation && i < n; ++i)
        permutation = sorted.at(i) == i + 1;
    if (permutation && n > 0)
        AREGINDEXES = indexes;
    // Widths are judged by their count alone, so they can be used even when the order was not.
    if (widths.size() == n && n > 0)
        AREGWIDTHS = widths;
}

void VELTOBBROWSER::REGISTRYRESET()
{
    const bool english = GLFORCEENGLISH;
    const QVariant answer =
        MSGBOX(english ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
               english ? QStringLiteral("Do you wish to reset the columns to default ?")
                       : QStringLiteral("Θέλετε επαναφορά προκαθορισμένων στηλών ?"),
               QStringLiteral("?"), QStringLiteral("YN"), 2, true);
    if (!answer.toBool())
        return;
    VELTOPROGRESSWINDOW progress(GOMAINWINDOW);
    progress.SETTEXT(english ? QStringLiteral("Reseting columns to default... Please wait...")
                             : QStringLiteral("Επαναφορά προκαθορισμένων στηλών... Παρακαλώ, περιμένετε..."));
    progress.SHOW(3);
    setBusy(true);
    {
        // The saved layout has to go before the owner's operations run: they may bind the grid
        // again, and REGISTRYLOAD would bring the old layout back.
        const QScopedValueRollback quiet(GLREGISTRYQUIET, true);
        REGISTRYLOCALMACHINE registry;
        registry.DELETESUBKEY(registryKeyPath());
    }
    AREGINDEXES.reset();
    AREGWIDTHS.reset();
    {
        // Emptying the model changes the header's sections; the flag keeps such changes from the
        // owner.
        const QScopedValueRollback building(m_building, true);
        m_model->setRowSource({});
        ACOLUMNSREGISTRY.clear();
        m_markers.clear();
    }
    // The columns are prepared before the data is searched for. If an operation is missing, the
    // message appears and the steps after it still run, so the cursor and the progress window are
    // put back.
    callOwnerOperation(SPREPAREBROWSERMETHOD);
    callOwnerOperation(SDATASEARCHMETHOD);
    setBusy(false);
    progress.ENDWINDOW();
}

void VELTOBBROWSER::setBusy(bool busy)
{
    // The cursor is set on the owner, so that the whole window shows it. Calls are not counted: a
    // single setBusy(false) ends the waiting cursor after any number of setBusy(true).
    QWidget* target = m_owner ? m_owner : this;
    if (busy)
        target->setCursor(Qt::WaitCursor);
    else
        target->unsetCursor();
}

// --- keyboard ---------------------------------------------------------------

bool VELTOBBROWSER::TYPEINSEARCH(const QString& text, int column)
{
    if (column < 1 || column > columnCountShown() || text.isEmpty())
        return false;
    setBusy(true);
    const int start = currentRecord();
    int found = -1;
    // Searches downwards from the current row and does not wrap round. The current row itself is
    // skipped, so pressing the same key again goes on to the next match; with no current row the
    // search includes row 0.
    for (int row = qMax(0, start);; ++row) {
        if (row >= m_model->rowCount()) {
            if (!m_model->canFetchMore({}))
                break;
            m_model->fetchMore({});
            // A fetch may bring no rows; leaving here keeps the loop from going on without a row
            // to look at.
            if (row >= m_model->rowCount())
                break;
        }
        if (row == start)
            continue;
        // The cell's text is trimmed and compared from its start with letter case respected.
        // Without a match the current row stays, though every page has been read by then.
        if (cellValue(row, column).toString().trimmed().startsWith(text, Qt::CaseSensitive)) {
            found = row;
            break;
        }
    }
    if (found >= 0)
        setCurrentRecord(found);
    setBusy(false);
    return found >= 0;
}

void VELTOBBROWSER::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Qt makes the first row current without selecting it: the row the keys
    // act on would not show. A click selects the row it hits itself.
    if (event->reason() == Qt::MouseFocusReason || !selectionModel() || m_model->rowCount() == 0)
        return;
    QModelIndex current = currentIndex();
    if (!current.isValid()) {
        setCurrentRecord(0);
        current = currentIndex();
    }
    if (current.isValid() && !selectionModel()->isRowSelected(current.row(), current.parent()))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void VELTOBBROWSER::keyPressEvent(QKeyEvent* event)
{
    // Enter on a row is a double click on it where the grid's owner listens
    // to double clicks (it opens the row); otherwise the key goes on (a
    // dialog's default button).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool listened = isSignalConnected(QMetaMethod::fromSignal(&VELTOBBROWSER::cellDoubleClicked)) ||
                          isSignalConnected(QMetaMethod::fromSignal(&QAbstractItemView::doubleClicked));
    // Enter on the numeric keypad carries the keypad modifier, so that one is ignored. With Shift,
    // Ctrl or Alt the key goes to the base class.
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier) && currentIndex().isValid() && listened) {
        const QModelIndex index = currentIndex();
        // A mouse double click on a row emits both signals, so the key does the same and handlers
        // of either one work.
        Q_EMIT doubleClicked(index);
        Q_EMIT cellDoubleClicked(index.row());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
    // The text is that of one key press: nothing typed earlier is added to it, so each key starts
    // a search of its own.
    if (NTYPEINSEARCHCOLUMN > 0 && !event->text().isEmpty())
        TYPEINSEARCH(event->text(), NTYPEINSEARCHCOLUMN);
}

QModelIndex VELTOBBROWSER::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // In a list of rows Home and End go to its first and last row, staying
    // in the column they were in: the list does not scroll sideways to its
    // last column and out of sight of its first.
    if ((action == MoveHome || action == MoveEnd) && selectionBehavior() == SelectRows) {
        // With Ctrl the base class goes to the first or last row of the table as well as to its
        // edge column. Only the row is taken from its answer.
        const QModelIndex moved = QTableView::moveCursor(action, modifiers | Qt::ControlModifier);
        const QModelIndex current = currentIndex();
        if (moved.isValid() && current.isValid())
            return m_model->index(moved.row(), current.column());
        return moved;
    }
    return QTableView::moveCursor(action, modifiers);
}

void VELTOBBROWSER::SETFOOTERTOTALS()
{
    // The footer is created on the first call, and later calls merely place it again. Until then
    // setFooterText drops its text and footerText gives an empty one.
    if (!m_footer) {
        setViewportMargins(0, 0, 0, GridFooter::Height);
        m_footer = new GridFooter(this);
    }
    m_footer->place();
}

void VELTOBBROWSER::setFooterText(int position, const QString& text)
{
    if (m_footer && modelColumnAt(position) >= 0)
        m_footer->setText(modelColumnAt(position), text);
}

QString VELTOBBROWSER::footerText(int position) const
{
    return m_footer ? m_footer->text(modelColumnAt(position)) : QString();
}

void VELTOBBROWSER::updateGeometries()
{
    // Qt calls this when headers, scroll bars or sizes change. The footer is placed afterwards,
    // when the new geometry is settled.
    QTableView::updateGeometries();
    if (m_footer)
        m_footer->place();
}

void VELTOBBROWSER::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // A resize can change the width of a stretched section, so marked captions are given their
    // room again.
    if (LSORT_ENABLE)
        CAPTIONCLICKREFRESHCAPTION();
}

void VELTOBBROWSER::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Looked up after the base class has emitted doubleClicked, so the row is the one at that
    // place after its handlers have run.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        Q_EMIT cellDoubleClicked(index.row());
}

// Escape rejects the dialog the grid stands in, or closes the window if it is not a dialog. The
// event is accepted so that no parent acts on the same key; other keys go to the grid's own
// handling.
void ESCVELTOBBROWSER::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->reject();
        else
            window()->close();
        event->accept();
        return;
    }
    VELTOBBROWSER::keyPressEvent(event);
}
