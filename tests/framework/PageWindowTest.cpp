// The rows a page lists (link, fixed condition, order, position), the veto of a
// row move, and the controls and tab mark that follow whether there are rows.
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include "FixtureWindows.h"
#include "framework/SqlRowsModel.h"

namespace {

// Lists the FxVisit rows whose PersonId equals the ID of the person in the record window. The
// fields set here are defaults: a test overwrites them and then calls SETRELATIONS, which applies
// them. The two hooks count their calls.
class ListPage : public VELTOSQLPAGEWINDOW {
public:
    ListPage()
    {
        CTABLE = QStringLiteral("FxVisit");
        CRELATIONMASTERFIELDNAME = QStringLiteral("ID");
        CRELATIONDETAILFIELDNAME = QStringLiteral("PersonId");
        ALISTCOLUMNS = {QStringLiteral("ID"), QStringLiteral("Note"), QStringLiteral("Weight")};
        ALISTCAPTIONS = ALISTCOLUMNS;
        AORDERBY = {QStringLiteral("ID")};
    }
    // Asked before the row changes; false keeps the current row. It counts refused attempts too,
    // so asked can grow while moves does not.
    bool PRERECORDMOVE() override
    {
        ++asked;
        return allowMove;
    }
    void POSTRECORDMOVE() override { ++moves; }
    // Collects the notes in list order, so one comparison covers both which rows are listed and
    // how they are sorted.
    QStringList notes() const
    {
        QStringList list;
        for (int row = 0; row < rowCount(); ++row)
            list << valueAt(row, QStringLiteral("Note")).toString();
        return list;
    }
    bool allowMove = true;
    int asked = 0;
    int moves = 0;
};

class PageWindowTest : public FrameworkTest {
protected:
    // The window is created from its class name, and the cast is not checked at run time: the name
    // and the cast type have to agree. A null result passes through, which is why callers assert
    // on it.
    DWFIXTUREPERSON* openPerson(qint64 id)
    {
        RecordOpening opening;
        opening.key = id;
        return static_cast<DWFIXTUREPERSON*>(
            VELTOSQLOPENMAINWINDOW(QStringLiteral("DWFIXTUREPERSON"), area.get(), QStringLiteral("FXPERSON"), id, opening));
    }
    // Links the page to its record window before it becomes a tab. Callers that change the page's
    // fields do so afterwards and then call SETRELATIONS.
    ListPage* attach(DWFIXTUREPERSON* window, ListPage* page)
    {
        page->setRecordWindow(window);
        window->tabs()->addTab(page, QStringLiteral("List"));
        return page;
    }
    // A person with the visits a1 and a2 and a list page of them on the window.
    ListPage* pageOfTwoVisits()
    {
        // Anna is the only person here, so the list shows a1 and a2 by ascending ID. The result is
        // null when the window did not open.
        const qint64 anna = addPerson(QStringLiteral("Anna"));
        addVisit(anna, QStringLiteral("a1"), 50);
        addVisit(anna, QStringLiteral("a2"), 70);
        DWFIXTUREPERSON* w = openPerson(anna);
        return w ? attach(w, new ListPage) : nullptr;
    }
    void addVisit(const QVariant& person, const QString& note, int weight)
    {
        exec(QStringLiteral("INSERT INTO FxVisit (PersonId, Note, Weight) VALUES (?, ?, ?)"), {person, note, weight});
    }
};

TEST_P(PageWindowTest, TheRowsFollowTheLinkTheFixedConditionAndThePosition)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    const qint64 bob = addPerson(QStringLiteral("Bob"));
    addVisit(anna, QStringLiteral("a1"), 50);
    addVisit(anna, QStringLiteral("a2"), 70);
    addVisit(anna, QStringLiteral("a3"), 90);
    addVisit(bob, QStringLiteral("b1"), 80);
    addVisit(0, QStringLiteral("z0"), 70); // rows of no person
    DWFIXTUREPERSON* w = openPerson(anna);
    ASSERT_TRUE(w);

    struct Case {
        const char* baseWhere;
        bool toBottom;
        const char* master; // column of the person; "" for no link at all
        QStringList notes;
        QString current;
    };
    // The weights are 50, 70 and 90 for Anna, 80 for Bob and 70 for z0. "Weight > 60" leaves a2
    // and a3, and moving to the bottom makes a3 current. "Weight = 70" without a link crosses
    // persons and finds a2 and z0.
    const QList<Case> cases{
        {"", false, "ID", {"a1", "a2", "a3"}, "a1"},
        {"Weight > 60", true, "ID", {"a2", "a3"}, "a3"},
        // Visits is 0: a master without a link value lists nothing, not the rows of 0.
        {"", false, "Visits", {}, ""},
        {"Weight = 70", false, "", {"a2", "z0"}, "a2"},
    };
    for (const Case& c : cases) {
        // A new page for each case keeps the fields of one case from reaching the next.
        auto* page = attach(w, new ListPage);
        page->CBASEWHERE = QString::fromLatin1(c.baseWhere);
        page->LMOVETOBOTTOM = c.toBottom;
        page->CRELATIONMASTERFIELDNAME = QString::fromLatin1(c.master);
        // Dropping the link takes both names: the detail column is cleared along with the master
        // column.
        if (*c.master == 0)
            page->CRELATIONDETAILFIELDNAME.clear();
        page->SETRELATIONS();
        EXPECT_EQ(page->notes(), c.notes) << c.baseWhere << c.master;
        // In the case without rows this asks for a value where there is no row, and an empty text
        // is expected back.
        EXPECT_EQ(page->valueAt(page->currentRow(), QStringLiteral("Note")).toString(), c.current) << c.baseWhere;
        EXPECT_EQ(page->LDATAFOUND, !c.notes.isEmpty());
    }
}

TEST_P(PageWindowTest, SixOrderItemsWarnAndKeepThePreviousOrder)
{
    ListPage* page = pageOfTwoVisits();
    ASSERT_TRUE(page);
    // The descending order differs from the page's default. If the refused order fell back to ID,
    // or were applied with Note first, the list would read a1, a2 and the last check would notice.
    page->AORDERBY = {QStringLiteral("ID DESC")};
    page->SETRELATIONS();
    EXPECT_EQ(page->notes(), (QStringList{QStringLiteral("a2"), QStringLiteral("a1")}));

    page->AORDERBY = {QStringLiteral("Note"), QStringLiteral("ID"), QStringLiteral("Weight"),
                      QStringLiteral("Note"), QStringLiteral("ID"), QStringLiteral("Weight")};
    // The answer is queued before SETRELATIONS because the warning is modal and the call returns
    // only after it is closed.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    page->SETRELATIONS();
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Αριθμός Order Columns > 5 !!!")));
    EXPECT_EQ(page->notes(), (QStringList{QStringLiteral("a2"), QStringLiteral("a1")}));
}

TEST_P(PageWindowTest, ARowMoveTheHookRefusesDoesNotHappen)
{
    ListPage* page = pageOfTwoVisits();
    ASSERT_TRUE(page);
    page->SETRELATIONS();
    // The page has to be the visible one, so that the list is laid out and visualRect() gives a
    // place that can be clicked.
    page->recordWindow()->tabs()->setCurrentWidget(page);
    QTableView* list = page->browser();
    const auto clickSecondRow = [list] {
        // An item view receives its mouse events on the viewport, and visualRect() uses the
        // viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
    };
    // Taken after the rows were loaded, so that moves made by loading do not count as moves made
    // by the click.
    const int movesBefore = page->moves;

    page->allowMove = false;
    clickSecondRow();
    // The counter has run since the page was created, so 1 also shows that loading the rows did
    // not ask the hook.
    EXPECT_EQ(page->asked, 1);
    EXPECT_EQ(page->currentRow(), 0);
    EXPECT_EQ(page->moves, movesBefore);

    page->allowMove = true;
    clickSecondRow();
    EXPECT_EQ(page->currentRow(), 1);
    EXPECT_EQ(page->moves, movesBefore + 1);
}

TEST_P(PageWindowTest, DynamicControlsAndTheTabMarkFollowTheRows)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    addVisit(anna, QStringLiteral("a1"), 50);
    DWFIXTUREPERSON* w = openPerson(anna);
    ASSERT_TRUE(w);
    w->setProperty("LSHOWTABCHECKS", true);
    ListPage* page = nullptr;
    QPushButton* change = nullptr;
    // The factory fills page and change through references, and both are used right after this
    // call, so the page has to be built by then. The row is named VISITLIST and the page
    // VisitList; the tab must be found although the case differs.
    const int tab = w->tabs()->addPageRow({QStringLiteral("VISITLIST"), QStringLiteral("List"), true,
                                           [&](QWidget*) -> QWidget* {
                                               page = new ListPage;
                                               page->STABSYMNAME = QStringLiteral("VisitList");
                                               change = page->addButton(QStringLiteral("Change"), {QStringLiteral("Μεταβολή")}, [] {});
                                               page->ADYNAMICCONTROLS << change;
                                               // The record window is set before POSTINIT, which
                                               // needs it to know whose visits to list.
                                               page->setRecordWindow(w);
                                               page->POSTINIT();
                                               return page;
                                           },
                                           {},
                                           false});
    ASSERT_TRUE(page);
    EXPECT_TRUE(change->isEnabled());
    EXPECT_FALSE(w->tabs()->tabIcon(tab).isNull());

    exec(QStringLiteral("DELETE FROM FxVisit"));
    // The rows were deleted behind the page's back; the button and the mark are checked only after
    // the list has been read again.
    page->SETRELATIONS();
    EXPECT_FALSE(change->isEnabled());
    EXPECT_TRUE(w->tabs()->tabIcon(tab).isNull());

    // Without the owner's tab checks the tab is never marked.
    addVisit(anna, QStringLiteral("a2"), 70);
    w->setProperty("LSHOWTABCHECKS", false);
    page->SETRELATIONS();
    // The button follows the rows whether or not the owner shows tab checks; only the mark depends
    // on that property.
    EXPECT_TRUE(change->isEnabled());
    EXPECT_TRUE(w->tabs()->tabIcon(tab).isNull());
}

} // namespace

// A TEST_P body runs only once its suite is instantiated, so without this line none of the cases
// above would run.
TOLVARIN_SQL_SERVERS(PageWindowTest);
