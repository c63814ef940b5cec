// The grid as a window uses it: binding a profile, looking columns up by
// caption, the saved layout, caption-click sorting and type-in search, over
// rows held in memory.
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "grid/ArrayServer.h"
#include "grid/GridFooter.h"
#include "grid/ListOrder.h"
#include "grid/RowHeights.h"
#include "grid/VeltoBBrowser.h"
#include "platform/settings/RegistryManager.h"

// A list window of its own class: the saved layout is kept under its name.
class DWTESTLIST : public QWidget {
    Q_OBJECT
};

namespace {

std::shared_ptr<VELTOARRAYSERVER> documents()
{
    return std::make_shared<VELTOARRAYSERVER>(
        QList<ArrayField>{{"DCode", QLatin1Char('N')}, {"DDate", QLatin1Char('C')}, {"DName", QLatin1Char('C')},
                          {"DCategoryName", QLatin1Char('C')}},
        QList<QVariantList>{{1, "2024-01-05", "ALPHA", "Α"}, {2, "2024-02-01", "BETA", "Β"},
                            {3, "2023-12-31", "BRAVO", "Γ"}, {4, "2024-03-03", "CHARLIE", "Δ"}});
}

GridProfile profile()
{
    return {GridColumnProfile(QStringLiteral("Κωδικός"), QStringLiteral("DCode"), 6),
            GridColumnProfile(QStringLiteral("Ημερομηνία"), QStringLiteral("DDate"), 12),
            GridColumnProfile(QStringLiteral("Όνομα"), QStringLiteral("DName"), 20),
            GridColumnProfile(QStringLiteral("Κατηγορία"), QStringLiteral("DCategoryName"), 10)};
}

QStringList shownCaptions(VELTOBBROWSER& grid)
{
    QStringList captions;
    for (int position = 1; position <= grid.columnCountShown(); ++position)
        captions << grid.model()->headerData(grid.modelColumnAt(position), Qt::Horizontal).toString();
    return captions;
}

struct Window {
    DWTESTLIST owner;
    VELTOBBROWSER* grid = nullptr;
    int prepared = 0;
    int searched = 0;
    int reloaded = 0;

    explicit Window(bool registryMode = false)
    {
        owner.resize(700, 300);
        grid = new VELTOBBROWSER(&owner, QStringLiteral("LIST"));
        grid->setGeometry(0, 0, 680, 280);
        grid->setOwnerOperation(QStringLiteral("PREPAREDATABROWSER"), [this] {
            ++prepared;
            grid->SETDATAPROFILE(documents(), profile());
        });
        grid->setOwnerOperation(QStringLiteral("SEARCHBUTTON"), [this] { ++searched; });
        grid->LREGISTRYMODE = registryMode;
        grid->SETDATAPROFILE(documents(), profile());
        owner.show();
    }
};

// The paints a widget gets while it lives.
struct PaintCount : QObject {
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

void clickCaption(VELTOBBROWSER& grid, int position)
{
    QHeaderView* header = grid.horizontalHeader();
    const int logical = grid.modelColumnAt(position);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(logical) + 5, header->height() / 2));
}

} // namespace

TEST(Grid, BindsTheProfileInWidthsOfEightPixelsAndStandsOnTheFirstRow)
{
    Window w;
    VELTOBBROWSER& grid = *w.grid;
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), 96);
    EXPECT_EQ(grid.currentRecord(), 0);
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.model()->data(grid.model()->index(2, 2)).toString(), QStringLiteral("BRAVO"));
    EXPECT_EQ(VELTOBBROWSER::CALCROWHEIGHT(1), 20);
    EXPECT_EQ(VELTOBBROWSER::CALCROWHEIGHT(3), 44);
    EXPECT_FALSE(grid.verticalHeader()->isVisible()) << "only find windows show the row selector";

    // A computed column and a row of empty elements.
    GridProfile computed = {GridColumnProfile(),
                            GridColumnProfile(QStringLiteral("Σχόλια"),
                                              [](const GridRecord& row, const QVariant& extra) {
                                                  return row.value(QStringLiteral("DName")).toString() + extra.toString();
                                              },
                                              10, {}, QStringLiteral("!"))};
    grid.SETDATAPROFILE(documents(), computed);
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(0), 0);
    EXPECT_EQ(grid.cellValue(1, 2).toString(), QStringLiteral("BETA!"));
}

// Rows as high as their notes need, up to three lines: a note on one line
// leaves its row one line high, a longer one wraps, a very long one stops at
// the most; a narrower column and rows read again are fitted again.
TEST(Grid, RowsAreAsHighAsTheirNotesUpToTheMost)
{
    QStandardItemModel rows(4, 2);
    const QString longer = QStringLiteral("ΕΠΑΝΕΛΕΓΧΟΣ ΜΕ ΑΠΟΤΕΛΕΣΜΑΤΑ ΕΞΕΤΑΣΕΩΝ ΑΙΜΑΤΟΣ");
    const QStringList notes{QString(), QStringLiteral("ΕΠΑΝΕΛΕΓΧΟΣ"), longer, longer.repeated(8)};
    for (int r = 0; r < 4; ++r) {
        rows.setItem(r, 0, new QStandardItem(QStringLiteral("ΑΣΘΕΝΗΣ %1").arg(r)));
        rows.setItem(r, 1, new QStandardItem(notes.at(r)));
    }
    QTableView view;
    view.setModel(&rows);
    view.setWordWrap(true);
    view.resize(700, 400);
    view.setColumnWidth(1, view.fontMetrics().horizontalAdvance(longer) / 3);
    const int line = view.verticalHeader()->defaultSectionSize();
    const int most = 3 * view.fontMetrics().lineSpacing() + 6;
    fitRowsToColumnText(&view, [] { return 1; }, most);
    QHeaderView* heights = view.verticalHeader();
    EXPECT_EQ(heights->sectionSize(0), line);
    EXPECT_EQ(heights->sectionSize(1), line);
    const int wrapped = heights->sectionSize(2);
    EXPECT_GT(wrapped, line);
    EXPECT_LE(wrapped, most);
    EXPECT_EQ(heights->sectionSize(3), most);

    view.setColumnWidth(1, 2 * view.fontMetrics().horizontalAdvance(longer));
    EXPECT_EQ(heights->sectionSize(2), line) << "a wider column holds the note on one line";
    view.setColumnWidth(1, view.fontMetrics().horizontalAdvance(longer) / 3);
    EXPECT_EQ(heights->sectionSize(2), wrapped);
    rows.item(2, 1)->setText(QStringLiteral("ΝΑΙ"));
    EXPECT_EQ(heights->sectionSize(2), line) << "a note changed is fitted again";
    rows.insertRow(0, {new QStandardItem(QStringLiteral("ΝΕΟΣ")), new QStandardItem(longer.repeated(8))});
    EXPECT_EQ(heights->sectionSize(0), most) << "a row added is fitted";
}

TEST(Grid, FooterTotalsStandUnderTheirColumnsWhereverTheColumnsGo)
{
    Window w;
    VELTOBBROWSER& grid = *w.grid;
    grid.setFooterText(1, QStringLiteral("lost")); // no footer yet: nothing kept
    EXPECT_EQ(grid.footer(), nullptr);

    grid.SETFOOTERTOTALS();
    ASSERT_NE(grid.footer(), nullptr);
    grid.setFooterText(1, QStringLiteral("10"));
    EXPECT_EQ(grid.footer()->geometry().top(), grid.viewport()->geometry().bottom() + 1);
    EXPECT_EQ(grid.footer()->height(), 20);
    EXPECT_TRUE(grid.footer()->font().bold());

    // The total follows its column when the user moves it to the end.
    grid.horizontalHeader()->moveSection(0, 3);
    EXPECT_EQ(grid.footerText(4), QStringLiteral("10"));
    EXPECT_TRUE(grid.footerText(1).isEmpty());
    const QImage shot = grid.footer()->grab().toImage();
    const int column = grid.horizontalHeader()->sectionViewportPosition(grid.modelColumnAt(4));
    bool drawn = false; // dark pixels of the text inside the moved column
    for (int x = column; x < shot.width() && !drawn; ++x)
        for (int y = 0; y < shot.height() && !drawn; ++y)
            drawn = qGray(shot.pixel(x, y)) < 100;
    EXPECT_TRUE(drawn);
}

// The cells as the style paints them, their one-line texts laid out once and
// kept: a grid shows what a grid painted by the style alone shows, on the
// current (selected) row, a right-aligned number and a text cut short in a
// narrow column, and a cell whose text changed (a save, another
// workstation's row read again) shows its new text, never the one kept.
TEST(Grid, CellsShowTheStylesPaintingAndANewTextOnceTheirTextChanges)
{
    const auto shot = [](VELTOBBROWSER& grid) {
        grid.viewport()->update();
        return grid.viewport()->grab().toImage();
    };
    const auto rows = [](const QString& name) {
        return std::make_shared<VELTOARRAYSERVER>(
            QList<ArrayField>{{"DCode", QLatin1Char('N')}, {"DDate", QLatin1Char('C')}, {"DName", QLatin1Char('C')},
                              {"DCategoryName", QLatin1Char('C')}},
            QList<QVariantList>{{1, "2024-01-05", "ALPHA", "Α"},
                                {2, "2024-02-01", name, "Β"},
                                {33, "2023-12-31", "ΜΙΑ ΠΟΛΥ ΜΑΚΡΙΑ ΚΑΤΗΓΟΡΙΑ ΠΟΥ ΔΕΝ ΧΩΡΑ", "Γ"},
                                {4, "", "DELTA", ""}});
    };
    Window kept;
    Window styled; // the style's own painting of every cell
    styled.grid->setItemDelegate(new QStyledItemDelegate(styled.grid));
    for (Window* w : {&kept, &styled}) {
        w->grid->horizontalHeader()->resizeSection(w->grid->modelColumnAt(3), 60);
        w->grid->SETDATAPROFILE(rows(QStringLiteral("BETA")), profile());
    }
    const QImage before = shot(*kept.grid);
    EXPECT_TRUE(before == shot(*styled.grid));

    for (Window* w : {&kept, &styled})
        w->grid->SETDATAPROFILE(rows(QStringLiteral("ΒΗΤΑ ΝΕΑ")), profile());
    const QImage after = shot(*kept.grid);
    EXPECT_FALSE(after == before);
    EXPECT_TRUE(after == shot(*styled.grid)) << "the changed cell shows its new text";
    for (Window* w : {&kept, &styled})
        w->grid->setCurrentRecord(3);
    EXPECT_TRUE(shot(*kept.grid) == shot(*styled.grid)) << "empty cells, selected and not";
}

// The lines between the cells, which the grid paints itself, lie where the
// table view draws them, in the grid's colour: down to the last row and
// across to the last column, scrolled, with a column hidden, in a piece of
// the list painted again, in the list's own colour and from right to left.
TEST(Grid, LinesBetweenTheCellsLieWhereTheTableViewDrawsThem)
{
    Window own;
    Window drawn; // the table view's own lines
    drawn.grid->setGridStyle(Qt::SolidLine);
    const auto shot = [](VELTOBBROWSER& grid, const QRect& area) {
        // No row selected: the selection's colour follows the window that is active.
        grid.selectionModel()->clear();
        grid.viewport()->update();
        return grid.viewport()->grab(area).toImage();
    };
    const QRect whole(0, 0, -1, -1);
    struct Case {
        const char* what;
        std::function<void(VELTOBBROWSER&)> change;
        QRect area;
    };
    const Case cases[] = {
        {"as bound, fewer rows than room", [](VELTOBBROWSER&) {}, whole},
        {"a piece painted again", [](VELTOBBROWSER&) {}, QRect(37, 5, 90, 41)},
        {"narrower, scrolled across",
         [](VELTOBBROWSER& grid) {
             grid.resize(180, 90);
             grid.horizontalScrollBar()->setValue(37);
         },
         whole},
        {"a column hidden",
         [](VELTOBBROWSER& grid) {
             grid.resize(680, 280);
             grid.setColumnHidden(grid.modelColumnAt(2), true);
         },
         whole},
        {"the list's colour", [](VELTOBBROWSER& grid) { grid.SETGRIDLAYOUT(QStringLiteral("LIST")); }, whole},
        {"right to left", [](VELTOBBROWSER& grid) { grid.setLayoutDirection(Qt::RightToLeft); }, whole},
    };
    for (const Case& c : cases) {
        for (Window* w : {&own, &drawn})
            c.change(*w->grid);
        QApplication::processEvents();
        EXPECT_TRUE(shot(*own.grid, c.area) == shot(*drawn.grid, c.area)) << c.what;
    }
}

TEST(Grid, FindsColumnsByCaptionIgnoringAccentsCaseAndBlanks)
{
    Window w;
    GridProfile twice = profile();
    twice << GridColumnProfile(QStringLiteral("ΟΝΟΜΑ"), QStringLiteral("DName"), 5);
    w.grid->SETDATAPROFILE(documents(), twice);
    EXPECT_EQ(w.grid->GETCOLUMNINDEX(QStringLiteral(" ημερομηνία ")), 2);
    EXPECT_EQ(w.grid->GETCOLUMNINDEX(QStringLiteral("όνομα")), 5) << "the last match wins";
    EXPECT_EQ(w.grid->GETCOLUMNINDEX(2), 2) << "a number means the caption of that profile row";
    EXPECT_EQ(w.grid->GETCOLUMNINDEX(QStringLiteral("Άγνωστη")), 0);
    EXPECT_EQ(w.grid->GETCOLUMNINDEX(QVariant(2.5)), 0);
}

TEST(Grid, ColumnOrderAndWidthsSurviveClosingAndReopeningTheWindow)
{
    {
        Window w(true);
        QHeaderView* header = w.grid->horizontalHeader();
        header->moveSection(2, 0); // the user drags "Όνομα" to the front
        header->resizeSection(w.grid->modelColumnAt(1), 200);
    }
    Window again(true);
    EXPECT_EQ(shownCaptions(*again.grid),
              (QStringList{QStringLiteral("Όνομα"), QStringLiteral("Κωδικός"), QStringLiteral("Ημερομηνία"),
                           QStringLiteral("Κατηγορία")}));
    EXPECT_EQ(again.grid->horizontalHeader()->sectionSize(again.grid->modelColumnAt(1)), 200);
    REGISTRYLOCALMACHINE registry;
    EXPECT_EQ(registry.GETSTRING(again.grid->registryKeyPath(), QStringLiteral("Indexes")), QStringLiteral("3,1,2,4"));
    EXPECT_EQ(registry.GETSTRING(again.grid->registryKeyPath(), QStringLiteral("Browser")),
              QStringLiteral("DWTESTLIST.LIST"));
}

TEST(Grid, ASavedOrderThatIsNoPermutationFallsBackToTheProfileOrder)
{
    const QStringList defaultOrder = {QStringLiteral("Κωδικός"), QStringLiteral("Ημερομηνία"), QStringLiteral("Όνομα"),
                                      QStringLiteral("Κατηγορία")};
    struct Case {
        const char* indexes;
        bool widthsApply;
    };
    for (const Case& c : {Case{"0,1,2,3", true}, Case{"1,1,2,3", true}, Case{"1,2,3,9", true}, Case{"2,1,3", true},
                          Case{"2,x,3,4", true}, Case{"", true}}) {
        {
            Window w(true);
            REGISTRYLOCALMACHINE registry;
            registry.WRITESTRING(w.grid->registryKeyPath(), QStringLiteral("Indexes"), QString::fromLatin1(c.indexes));
            registry.WRITESTRING(w.grid->registryKeyPath(), QStringLiteral("Widths"), QStringLiteral("10,20,30,40"));
        }
        Window again(true);
        EXPECT_EQ(shownCaptions(*again.grid), defaultOrder) << c.indexes;
        EXPECT_EQ(again.grid->horizontalHeader()->sectionSize(3), 40) << "widths are judged on their own";
    }
}

TEST(Grid, TheResetQuestionRestoresTheDefaultColumnsAndQueriesAgain)
{
    Window w(true);
    w.grid->horizontalHeader()->moveSection(3, 0);
    REGISTRYLOCALMACHINE registry;
    ASSERT_FALSE(registry.GETSTRING(w.grid->registryKeyPath(), QStringLiteral("Indexes")).isEmpty());

    w.grid->ENABLESELECTOR(true);
    QCoreApplication::processEvents(); // the selector gets its place
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    QTest::mouseDClick(w.grid->verticalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w.prepared, 0);
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    QTest::mouseDClick(w.grid->verticalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));

    EXPECT_EQ(w.prepared, 1);
    EXPECT_EQ(w.searched, 1);
    EXPECT_EQ(shownCaptions(*w.grid).first(), QStringLiteral("Κωδικός"));
    EXPECT_TRUE(registry.GETSTRING(w.grid->registryKeyPath(), QStringLiteral("Indexes")).isEmpty());
    EXPECT_EQ(w.grid->horizontalHeader()->sectionSize(1), 96);
}

TEST(Grid, CaptionClicksSortBothWaysThroughTheOwnersReload)
{
    Window w;
    VELTOBBROWSER& grid = *w.grid;
    grid.ASORT_INFO = {{2, QStringLiteral("DDate"), {}}, {4, QStringLiteral("DCategoryName"), {}},
                       {3, QStringLiteral("DName; DELETE FROM Doctor"), {}}};
    grid.SSORT_RELOADMETHOD = QStringLiteral("REFRESHBUTTON");
    grid.setOwnerOperation(QStringLiteral("REFRESHBUTTON"), [&] { ++w.reloaded; });
    grid.CAPTIONCLICKSORTENABLE();

    clickCaption(grid, 2);
    EXPECT_EQ(grid.CSORT_ORDERBY, QStringLiteral("DDate"));
    clickCaption(grid, 2);
    EXPECT_EQ(grid.CSORT_ORDERBY, QStringLiteral("DDate DESC"));
    EXPECT_TRUE(grid.markerOf(grid.modelColumnAt(2))->up);
    clickCaption(grid, 4);
    EXPECT_EQ(grid.CSORT_ORDERBY, QStringLiteral("DCategoryName")) << "another column starts ascending";
    clickCaption(grid, 1); // no sort row: the next click on column 2 starts ascending again
    clickCaption(grid, 2);
    EXPECT_EQ(grid.CSORT_ORDERBY, QStringLiteral("DDate"));
    EXPECT_EQ(w.reloaded, 4);

    clickCaption(grid, 3);
    EXPECT_EQ(grid.CSORT_ORDERBY, QStringLiteral("DDate")) << "an order that is not a list of profile columns is refused";
    EXPECT_EQ(w.reloaded, 4);

    // A marked caption has its text's room beside its marker, never under
    // it, and its text is drawn there.
    QHeaderView* header = grid.horizontalHeader();
    QImage drawn(header->size(), QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    header->render(&drawn);
    for (int position : {2, 3, 4}) {
        const int logical = grid.modelColumnAt(position);
        ASSERT_TRUE(grid.markerOf(logical).has_value()) << position;
        const QString caption = grid.model()->headerData(logical, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(logical), header->fontMetrics().horizontalAdvance(caption) + 20) << position;
        int ink = 0;
        const int left = header->sectionViewportPosition(logical);
        for (int x = left + 2; x < left + header->sectionSize(logical) - 20; ++x)
            for (int y = 2; y < header->height() - 2; ++y)
                ink += qGray(drawn.pixel(x, y)) < 100;
        EXPECT_GT(ink, 10) << "the caption is drawn in column " << position;
    }
    // Read again (a row stored elsewhere, a new search): the markers and
    // their room stay, no section is narrowed and widened again on the way,
    // and the rows are painted once.
    QCoreApplication::processEvents();
    int resized = 0;
    QObject::connect(header, &QHeaderView::sectionResized, &grid, [&resized] { ++resized; });
    PaintCount paints(grid.viewport());
    grid.REFRESH();
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(resized, 0);
    EXPECT_EQ(paints.count, 1);
    for (int position : {2, 3, 4}) {
        const int logical = grid.modelColumnAt(position);
        EXPECT_TRUE(grid.markerOf(logical).has_value()) << position;
        const QString caption = grid.model()->headerData(logical, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(logical), header->fontMetrics().horizontalAdvance(caption) + 20) << position;
    }
}

// A list whose last column reaches the grid's edge, read again: the column
// stays stretched without being narrowed to its profile width on the way,
// and the rows are painted once.
TEST(Grid, AStretchedLastColumnStaysStretchedThroughANewReading)
{
    Window w;
    VELTOBBROWSER& grid = *w.grid;
    QHeaderView* header = grid.horizontalHeader();
    header->setStretchLastSection(true);
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    const int last = grid.modelColumnAt(grid.columnCountShown());
    const auto reachesTheEdge = [&] {
        return header->sectionViewportPosition(last) + header->sectionSize(last) == grid.viewport()->width();
    };
    ASSERT_TRUE(reachesTheEdge());
    for (int reading = 0; reading < 2; ++reading) {
        SCOPED_TRACE(reading);
        int resized = 0;
        const QMetaObject::Connection counting =
            QObject::connect(header, &QHeaderView::sectionResized, &grid, [&resized] { ++resized; });
        PaintCount paints(grid.viewport());
        grid.REFRESH();
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        QObject::disconnect(counting);
        EXPECT_EQ(resized, 0);
        EXPECT_EQ(paints.count, 1);
        EXPECT_TRUE(reachesTheEdge());
    }
    // A profile that gives the column another width is still obeyed.
    GridProfile wider = profile();
    wider.last().width = 200;
    grid.SETDATAPROFILE(documents(), wider);
    EXPECT_GE(header->sectionSize(last), 1600);
}

TEST(Grid, TypedCharactersMoveDownToTheNextRowThatBeginsWithThem)
{
    Window w;
    w.grid->SETTYPEINSEARCHCOLUMN(3);
    w.grid->setFocus();
    const auto typed = [&](const char* key) {
        QTest::keyClicks(w.grid, QString::fromLatin1(key));
        return w.grid->cellValue(w.grid->currentRecord(), 3).toString();
    };
    EXPECT_EQ(typed("B"), QStringLiteral("BETA"));
    EXPECT_EQ(typed("B"), QStringLiteral("BRAVO"));
    EXPECT_EQ(typed("B"), QStringLiteral("BRAVO")) << "the search never wraps";
    EXPECT_EQ(typed("c"), QStringLiteral("BRAVO")) << "case as typed";
    EXPECT_EQ(typed("C"), QStringLiteral("CHARLIE"));
}

// A grid the user only reads is one stop of the Tab chain: Tab goes on to
// the control after it and Shift+Tab to the one before, while Ctrl+Tab and
// Ctrl+Shift+Tab (like the arrows) move from cell to cell. A grid whose cells
// are edited keeps Tab for its cells.
TEST(Grid, TabLeavesAReadOnlyGridAndCtrlTabMovesWithinIt)
{
    QDialog window;
    auto* before = new QLineEdit(&window);
    auto* grid = new VELTOBBROWSER(&window, QStringLiteral("LIST"));
    auto* after = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(grid), static_cast<QWidget*>(after)})
        layout->addWidget(w);
    grid->SETDATAPROFILE(documents(), profile());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, grid->modelColumnAt(1)));
    const auto column = [grid] { return grid->horizontalHeader()->visualIndex(grid->currentIndex().column()) + 1; };

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* focus;
        int position; // grid position of the current cell
        int row;
    } steps[] = {{Qt::Key_Tab, Qt::ControlModifier, grid, 2, 0},
                 {Qt::Key_Right, Qt::NoModifier, grid, 3, 0},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, grid, 2, 0},
                 {Qt::Key_Down, Qt::NoModifier, grid, 2, 1},
                 {Qt::Key_Tab, Qt::NoModifier, after, 2, 1},
                 {Qt::Key_Backtab, Qt::ShiftModifier, grid, 2, 1},
                 {Qt::Key_Backtab, Qt::ShiftModifier, before, 2, 1}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), step.focus) << step.key << " " << step.modifiers;
        EXPECT_EQ(column(), step.position) << step.key << " " << step.modifiers;
        EXPECT_EQ(grid->currentRecord(), step.row) << step.key << " " << step.modifiers;
    }

    // Cells that are edited: Tab goes from cell to cell.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(column(), 3);
}

// A grid tabbed into shows where the keys act: its current row, selected,
// also when the rows were read again and nothing was current or selected.
TEST(Grid, AGridThatTakesTheFocusShowsItsCurrentRow)
{
    QDialog window;
    auto* before = new QLineEdit(&window);
    auto* grid = new VELTOBBROWSER(&window, QStringLiteral("LIST"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(grid);
    grid->SETDATAPROFILE(documents(), profile());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (bool reread : {false, true}) {
        before->setFocus();
        grid->selectionModel()->clear();
        if (reread)
            grid->SETDATAPROFILE(documents(), profile());
        grid->selectionModel()->clear();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), grid);
        ASSERT_TRUE(grid->currentIndex().isValid()) << reread;
        EXPECT_TRUE(grid->selectionModel()->isRowSelected(grid->currentIndex().row(), {})) << reread;
    }
}

// In a list narrower than its columns, Home and End (with Ctrl or without)
// go to the first and the last row in the column the list stands in: it does
// not scroll sideways to its last column, out of sight of its first.
TEST(Grid, HomeAndEndMoveAlongTheRowsAndNeverSideways)
{
    Window w;
    VELTOBBROWSER& grid = *w.grid;
    grid.resize(220, 200);
    w.owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.owner));
    ASSERT_TRUE(grid.horizontalScrollBar()->isVisible());
    grid.setFocus();
    const int column = grid.currentIndex().column();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    } moves[] = {{Qt::Key_End, Qt::ControlModifier, 3}, {Qt::Key_Home, Qt::ControlModifier, 0},
                 {Qt::Key_End, Qt::NoModifier, 3},       {Qt::Key_Home, Qt::NoModifier, 0}};
    for (const auto& move : moves) {
        QTest::keyClick(&grid, move.key, move.modifiers);
        EXPECT_EQ(grid.currentRecord(), move.row) << move.key << " " << move.modifiers;
        EXPECT_EQ(grid.currentIndex().column(), column);
        EXPECT_EQ(grid.horizontalScrollBar()->value(), 0) << "the first column in sight";
    }
}

TEST(Grid, EscapeInTheEscapeGridEndsItsDialog)
{
    QDialog dialog;
    auto* grid = new ESCVELTOBBROWSER(&dialog);
    grid->SETDATAPROFILE(documents(), profile());
    dialog.show();
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

#include "GridTest.moc"

// Values a server's columns gave are compared here only where every type
// would order them as they compare: texts a padded type (CHAR) orders
// otherwise, and numbers that may differ past a double's digits, are left
// to the server; the embedded database's are compared as they stand.
TEST(Grid, AServersValuesAreComparedHereOnlyWhereEveryTypeOrdersThemAlike)
{
    const ListOrder order({{QStringLiteral("(Name) COLLATE \"C\""), false}, {QStringLiteral("Id"), false}}, false);
    const auto row = [](const QVariant& name, const QVariant& id) { return QVariantList{name, id}; };
    const std::optional<int> none;
    const struct {
        const char* what;
        QVariantList a, b;
        std::optional<int> server, embedded;
    } cases[] = {
        {"texts by their bytes", row(QStringLiteral("IATROS"), 9), row(QStringLiteral("ΙΑΤΡΟΣ"), 1), -1, -1},
        {"the key after equal texts", row(QStringLiteral("ΑΒ"), 2), row(QStringLiteral("ΑΒ"), 1), 1, 1},
        {"a blank inside", row(QStringLiteral("Α Β"), 1), row(QStringLiteral("ΑΒ"), 1), -1, -1},
        {"trailing blanks alone", row(QStringLiteral("ΑΒ "), 1), row(QStringLiteral("ΑΒ"), 2), none, 1},
        {"a character below the blank", row(QStringLiteral("Α\tΒ"), 1), row(QStringLiteral("Α"), 1), none, 1},
        {"equal numbers with a fraction", row(QStringLiteral("Α"), 0.1), row(QStringLiteral("Α"), 0.1), none, 0},
        {"numbers with a fraction", row(QStringLiteral("Α"), 0.1), row(QStringLiteral("Α"), 0.2), -1, -1},
        {"not a number", row(QStringLiteral("Α"), std::nan("")), row(QStringLiteral("Α"), 1.0), none, none},
        {"a NULL", row(QVariant(), 1), row(QStringLiteral("Α"), 1), none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(order.compareInByteOrder(c.a, c.b, true), c.server);
        EXPECT_EQ(order.compareInByteOrder(c.a, c.b), c.embedded);
    }
}
