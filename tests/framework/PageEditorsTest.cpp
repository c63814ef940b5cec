// A page's list in its data-browser form (buffer steps, refresh on its row),
// its row editors (a record window saved through the page, an appointment
// dialog with its link id, a record dialog handed its table object) and the
// owner's menu the page keeps.
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include "FixtureWindows.h"
#include "app/menus/ShellMenus.h"
#include "core/ClassRegistry.h"
#include "fields/StepwiseGridModel.h"
#include "framework/AjendaDialog.h"
#include "framework/DataBrowse.h"
#include "framework/SqlBrowseRows.h"
#include "framework/SqlRecordDialog.h"
#include "menus/menu/VeltoMenu.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlQueries.h"
#include "sql/SqlTable.h"

namespace {

// A page of the person's visits, newest first, with a data browser for its list.
class BrowsePage : public VELTOSQLPAGEWINDOW {
public:
    // POSTINIT is not called here, unlike in VisitsPage: the tests still have to set the record
    // window and dialog names, and attach calls it afterwards.
    explicit BrowsePage(int granularity = 0)
    {
        CTABLE = QStringLiteral("FxVisit");
        CRELATIONMASTERFIELDNAME = QStringLiteral("ID");
        CRELATIONDETAILFIELDNAME = QStringLiteral("PersonId");
        ALISTCOLUMNS = {QStringLiteral("ID"), QStringLiteral("Note"), QStringLiteral("Weight")};
        AORDERBY = {QStringLiteral("ID DESC")};
        // Zero leaves the choice to the page, which the tests see become steps of 12 and a maximum
        // of 96. A step of 5 gives 40, so the maximum is eight steps in both cases.
        NBUFFERGRANULARITY = granularity;
        setDataBrowse(new VELTODATABROWSE(this));
    }
};

// The record window a page opens on one visit.
class DWFXVISIT : public VELTOSQLMAINWINDOW {
    Q_OBJECT
public:
    explicit DWFXVISIT(QWidget* owner = nullptr) : VELTOSQLMAINWINDOW(owner)
    {
        CTABLE = QStringLiteral("FxVisit");
        CKEYFIELDNAME = QStringLiteral("ID");
        declareControls({{QStringLiteral("Note"), ControlKind::Text, {QStringLiteral("Σημείωση")}, QStringLiteral("Note")}});
    }
};

// An appointment dialog: the page's opening values are all it needs here.
class DLGFXAPPOINTMENT : public VELTOAJENDADIALOG {
    Q_OBJECT
public:
    explicit DLGFXAPPOINTMENT(QWidget* owner = nullptr) : VELTOAJENDADIALOG(owner, {}, {}) {}
};

// A record dialog for one visit; the test only looks at the table object it holds when shown, then
// rejects it.
class DLGFXVISIT : public VELTOSQLDIALOG {
    Q_OBJECT
public:
    explicit DLGFXVISIT(QWidget* owner = nullptr) : VELTOSQLDIALOG(owner)
    {
        CTABLE = QStringLiteral("FxVisit");
        declareControls({{QStringLiteral("Note"), ControlKind::Text, {QStringLiteral("Σημείωση")}, QStringLiteral("Note")}});
    }
};

// The constant exists only so that its initialiser runs before the tests do, making the three
// classes available by name. An owner that is not a widget becomes null in the cast.
const bool pageEditorsRegistered = [] {
    ClassRegistry::add(QStringLiteral("DWFXVISIT"), QStringLiteral("VELTOSQLMAINWINDOW"),
                       [](QObject* owner) { return new DWFXVISIT(qobject_cast<QWidget*>(owner)); });
    ClassRegistry::add(QStringLiteral("DLGFXAPPOINTMENT"), QStringLiteral("VELTOAJENDADIALOG"),
                       [](QObject* owner) { return new DLGFXAPPOINTMENT(qobject_cast<QWidget*>(owner)); });
    ClassRegistry::add(QStringLiteral("DLGFXVISIT"), QStringLiteral("VELTOSQLDIALOG"),
                       [](QObject* owner) { return new DLGFXVISIT(qobject_cast<QWidget*>(owner)); });
    return true;
}();

class PageEditorsTest : public FrameworkTest {
protected:
    // Opens the window by its registered name, as the application would, with the key given both
    // for the open-window registry and for the record to load. The cast relies on that name
    // creating this class; a null result passes through for the caller to assert on.
    DWFIXTUREPERSON* openPerson(qint64 id)
    {
        RecordOpening opening;
        opening.key = id;
        return static_cast<DWFIXTUREPERSON*>(VELTOSQLOPENMAINWINDOW(QStringLiteral("DWFIXTUREPERSON"), area.get(),
                                                                    QStringLiteral("FXPERSON"), id, opening));
    }
    // Set SDIALOG and similar fields before calling this, because POSTINIT runs here. The record
    // window is set and the page put in its tab before POSTINIT, so the page can reach its person
    // by then. The tab widget takes ownership of the page.
    template <class Page> Page* attach(DWFIXTUREPERSON* window, Page* page)
    {
        page->setRecordWindow(window);
        window->tabs()->addTab(page, QStringLiteral("List"));
        page->POSTINIT();
        window->tabs()->setCurrentWidget(page);
        return page;
    }
    // Hides the fixture's addVisit in order to return the new row's key, which the tests compare
    // with the page's current key.
    qint64 addVisit(qint64 person, const QString& note)
    {
        return VELTOSQLINSERTROW(QStringLiteral("FxVisit"),
                                 QStringLiteral("INSERT INTO FxVisit (PersonId, Note, Weight) VALUES (") +
                                     QString::number(person) + QStringLiteral(", '") + note + QStringLiteral("', 70)"),
                                 QStringLiteral("ID"));
    }
    // Rows count from 0 in list order, so with newest first row 0 is the visit added last.
    static QString noteOf(VELTOSQLPAGEWINDOW* page, int row)
    {
        return page->valueAt(row, QStringLiteral("Note")).toString();
    }
};

} // namespace

TEST_P(PageEditorsTest, ADataBrowserPageReadsItsRowsInStepsAndHoldsAtMostItsMaximum)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    // 130 rows are more than the 96 the buffer may hold, so reading the whole list forces some of
    // them out.
    for (int i = 1; i <= 130; ++i)
        addVisit(anna, QStringLiteral("v%1").arg(i));
    DWFIXTUREPERSON* w = openPerson(anna);
    ASSERT_TRUE(w);

    auto* page = attach(w, new BrowsePage);
    EXPECT_EQ(page->NBUFFERGRANULARITY, 12);
    EXPECT_EQ(page->NBUFFERMAXIMUM, 96);
    GRANULARITYDATABROWSER* model = page->browseRows()->model();
    EXPECT_EQ(model->IVELTOBUFFERGRANULARITY(), 12);
    // The row count covers the whole list, not just the rows held in memory.
    EXPECT_EQ(page->rowCount(), 130);
    EXPECT_LE(model->bufferedRows(), 96) << "never more rows held than the maximum";
    // Rows dropped from the buffer are read again when wanted.
    EXPECT_EQ(noteOf(page, 0), QStringLiteral("v130"));
    // Row r shows visit 130 - r, so the last row, 129, shows v1. Reading both ends makes the
    // buffer travel the full list.
    EXPECT_EQ(noteOf(page, 129), QStringLiteral("v1"));
    // Reading values from distant rows must not move the current row.
    EXPECT_EQ(page->currentRow(), 0);
    EXPECT_EQ(page->browser()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOTE"));

    auto* small = attach(w, new BrowsePage(5));
    EXPECT_EQ(small->NBUFFERMAXIMUM, 40);
    EXPECT_EQ(small->browseRows()->model()->IVELTOBUFFERGRANULARITY(), 5);
    // Row 77 holds visit 130 - 77 = 53. Going by key has to find a row far outside a buffer of at
    // most 40.
    EXPECT_TRUE(small->goKey(small->keyAt(77)));
    EXPECT_EQ(noteOf(small, small->currentRow()), QStringLiteral("v53"));
    EXPECT_LE(small->browseRows()->model()->bufferedRows(), 40);
}

TEST_P(PageEditorsTest, RefreshBrowserReadsTheRowsAgainOnTheRowItStoodOn)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    for (int i = 1; i <= 4; ++i)
        addVisit(anna, QStringLiteral("v%1").arg(i));
    DWFIXTUREPERSON* w = openPerson(anna);
    ASSERT_TRUE(w);
    auto* page = attach(w, new BrowsePage);
    // The rows are v4, v3, v2, v1, so row 2 is v2.
    ASSERT_TRUE(page->goRow(2));
    const QVariant standing = page->currentKey();
    addVisit(anna, QStringLiteral("v5"));

    page->REFRESHBROWSER(); // not switched on: the list stays as read
    EXPECT_EQ(page->rowCount(), 4);

    page->LREFRESHPAGEBROWSER = true;
    page->REFRESHBROWSER();
    EXPECT_EQ(page->rowCount(), 5);
    EXPECT_EQ(noteOf(page, 0), QStringLiteral("v5"));
    // The new visit on top pushes v2 from row 2 to row 3, so the position is compared by key and
    // not by row number.
    EXPECT_EQ(page->currentKey(), standing) << "on the row it stood on";

    // With false the place is not kept and the list returns to its first row.
    page->REFRESHBROWSER(false);
    EXPECT_EQ(page->currentRow(), 0);
}

TEST_P(PageEditorsTest, ARecordWindowOpenedFromAPageUpdatesThePageWhenSaved)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    addVisit(anna, QStringLiteral("a1"));
    const qint64 second = addVisit(anna, QStringLiteral("a2"));
    DWFIXTUREPERSON* w = openPerson(anna);
    ASSERT_TRUE(w);
    auto* page = new BrowsePage;
    page->SDIALOG = QStringLiteral("DWFXVISIT");
    attach(w, page);
    // Newest first, so row 1 is the older visit, a1.
    ASSERT_TRUE(page->goRow(1));

    // A double click in the list opens the row's record window.
    QTableView* list = page->browser();
    // Item views take mouse events on their viewport, and visualRect is in the viewport's
    // coordinates. The index is the second row and its Note column.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
    DWFXVISIT* editor = nullptr;
    // The person's window lies in the same area, so the cast picks out the visit editor.
    for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* found = qobject_cast<DWFXVISIT*>(sub))
            editor = found;
    ASSERT_TRUE(editor);
    const qint64 edited = editor->XKEYFIELDVALUE.toLongLong();
    EXPECT_NE(edited, second) << "the second row listed is the older visit";

    // Edit again on the same row: the open window comes forward, no second one.
    page->EDITBUTTON();
    int editors = 0;
    for (QMdiSubWindow* sub : area->subWindowList())
        editors += qobject_cast<DWFXVISIT*>(sub) ? 1 : 0;
    EXPECT_EQ(editors, 1);

    // Moves the page off the edited row, so that the key check after saving proves the page was
    // brought back to it.
    ASSERT_TRUE(page->goRow(0));
    type(editor, "Note", QStringLiteral("a1 seen"));
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    // Read straight from the table, to show the save reached the database and not just the page's
    // list.
    EXPECT_EQ(VELTOSQLSELECTSTRING(QStringLiteral("SELECT Note FROM FxVisit WHERE ID = ") + QString::number(edited)),
              QStringLiteral("a1 seen"));
    // The page read its rows again and stands on the saved one.
    EXPECT_EQ(page->currentKey().toLongLong(), edited);
    EXPECT_EQ(noteOf(page, page->currentRow()), QStringLiteral("a1 seen"));
}

TEST_P(PageEditorsTest, AnAppointmentDialogGetsTheLinkIdAndARecordDialogItsTableObject)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    addVisit(anna, QStringLiteral("a1"));
    DWFIXTUREPERSON* w = openPerson(anna);
    ASSERT_TRUE(w);
    auto* page = new BrowsePage;
    page->SDIALOG = QStringLiteral("DLGFXAPPOINTMENT");
    // A distinctive value that the test expects to meet again as the last of the dialog's
    // parameters.
    page->NAJENDALINKID = 77;
    attach(w, page);

    QVariantList given;
    qint64 made = 0;
    // Has to be set up before the button is pressed, because the modal dialog runs inside that
    // call. The lambda plays the user and captures by reference, so the variables it fills are
    // declared outside it.
    testenv::expectModal([&](QDialog& dialog) {
        auto& appointment = static_cast<VELTOAJENDADIALOG&>(dialog);
        given = appointment.APARAMETERS;
        // The handler adds the row itself, then reports its key and an accepted OK through the
        // dialog's fields. This gives the page a real row to stand on afterwards.
        made = addVisit(anna, QStringLiteral("booked"));
        appointment.NDETAILID = made;
        appointment.LOKPRESSED = true;
        return int(QDialog::Accepted);
    });
    page->NEWBUTTON();
    // The second value is the person's key and the last is the link id set above.
    EXPECT_EQ(given, (QVariantList{1, anna, 0, 0, qint64(77)}));
    EXPECT_EQ(page->currentKey().toLongLong(), made) << "the page stands on the saved row";

    // A record dialog named with a table class gets a new object of it.
    const SchemaUpgrade schema = VELTOSQLAUTOUPDATE(db()).upgradeSchema();
    ASSERT_TRUE(schema.ok);
    page->SDIALOG = QStringLiteral("DLGFXVISIT");
    page->SDIALOGTABLE = QStringLiteral("FIVALUES");
    // The dialog names changed after attach had already run POSTINIT, so it is run again with the
    // new ones.
    page->POSTINIT();
    // Starts as "none", so the test fails both when no dialog opens and when one opens without a
    // table object.
    QString server = QStringLiteral("none");
    testenv::expectModal([&](QDialog& dialog) {
        auto& record = static_cast<VELTOSQLDIALOG&>(dialog);
        server = record.OSERVER ? record.OSERVER->className() : QStringLiteral("none");
        // Rejecting closes the dialog without accepting an edit, as only the object it was given
        // matters.
        return int(QDialog::Rejected);
    });
    page->EDITBUTTON();
    EXPECT_EQ(server, QStringLiteral("FIVALUES"));
}

TEST_P(PageEditorsTest, APageKeepsItsRecordWindowsMenuAndNotesTheItemHighlighted)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = openPerson(anna);
    ASSERT_TRUE(w);
    auto* menu = new CUSTOMSTANDARDMENU(w);
    // The menu is in place before the page is attached, so the page can find it during POSTINIT.
    w->setMENU(menu);
    auto* page = attach(w, new BrowsePage);
    // A page lying on that page finds the same menu.
    auto* nested = new BrowsePage;
    // This page gets a parent but no record window, so its way to the menu leads through the page
    // it lies on.
    nested->setParent(page);
    nested->POSTINIT();
    EXPECT_EQ(page->ownerMenu(), menu);
    EXPECT_EQ(nested->ownerMenu(), menu);
    EXPECT_EQ(w->MENU, menu) << "the window's menu is not replaced";

    // The user highlights an item of the menu while the page shows.
    QMenu* shown = nullptr;
    QAction* item = nullptr;
    QList<VELTOMENU*> parts = menu->findChildren<VELTOMENU*>();
    // findChildren does not return the object it is called on, so the top menu is added by hand.
    parts.prepend(menu);
    for (VELTOMENU* part : parts)
        for (QAction* action : part->QMENU()->actions())
            if (!item && !action->isSeparator() && !action->menu() &&
                !menu->GETMETHODBYID(VELTOMENU::itemIdOf(action)).isEmpty()) {
                // Only the first match is kept: an action that is no separator, opens no submenu
                // and has a method behind its id. Its own menu is remembered too, since that is
                // the one that must emit the signal.
                shown = part->QMENU();
                item = action;
            }
    ASSERT_TRUE(item);
    // Emitting the signal stands in for the mouse, so the menu need not be popped up on screen.
    Q_EMIT shown->hovered(item);
    EXPECT_FALSE(page->SMENUITEMSELECTED.isEmpty());
    // The page and its record window must both note the same item.
    EXPECT_EQ(page->SMENUITEMSELECTED, w->SMENUITEMSELECTED);
}

// Runs the tests above once for each SQL server of the test run.
TOLVARIN_SQL_SERVERS(PageEditorsTest);

#include "PageEditorsTest.moc"
