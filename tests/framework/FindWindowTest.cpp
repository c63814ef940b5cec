/*
 * Drives find windows as a user would: people are put in FxPerson, filters are typed, buttons
 * pressed, and the listed rows, message texts and table contents compared. FindWindowTest works on
 * the fixture window and reads its rows model, while FindWindowBaseTest works on a window defined
 * here that lists in a grid and has two search definitions. In both, openFind shows the window in
 * the MDI area before anything is typed. Message boxes are modal, so a test names the answer with
 * expectModal before the action that raises the box, then reads the text from shownModals.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include <QTimer>

#include "FixtureWindows.h"
#include "menus/menu/CommandDispatch.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "framework/SqlRowsModel.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"

class FindWindowTest : public FrameworkTest {
protected:
    DWFIXTUREFIND* openFind()
    {
        auto* find = new DWFIXTUREFIND;
        showDataWindow(find, area.get());
        return find;
    }
    static void click(QWidget* window, const char* button)
    {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    // Names come in listed order, so comparing the result with a list checks the order as well as
    // the contents.
    static QStringList names(DWFIXTUREFIND* find)
    {
        QStringList list;
        for (int r = 0; r < find->rows()->rowCount(); ++r)
            list << find->rows()->value(r, QStringLiteral("Name")).toString();
        return list;
    }
    // The four filters are emptied first, so that text left from an earlier search cannot narrow
    // this one. Only the controls are cleared; the rows already listed stay until the search
    // itself replaces them, which matters when the search is refused.
    void search(DWFIXTUREFIND* find, const char* control, const QString& text)
    {
        for (const char* name : {"SF_NAME", "SF_PART", "SF_BORN", "SF_CODE"})
            edit(find, name)->clear();
        type(find, control, text);
        click(find, "SearchButton");
    }
};

TEST_P(FindWindowTest, ANewRecordSavedWithoutClosingShowsInTheListAtOnce)
{
    addPerson(QStringLiteral("Anna"));
    DWFIXTUREFIND* find = openFind();
    // Annie, added below, also contains Ann, so the new row meets the filter that is already
    // typed.
    search(find, "SF_PART", QStringLiteral("Ann"));
    ASSERT_EQ(names(find), QStringList{QStringLiteral("Anna")});
    VELTOSQLMAINWINDOW* w = find->NEWBUTTON();
    ASSERT_TRUE(w);
    type(w, "Name", QStringLiteral("Annie"));
    // With this flag set, DATASAVE stores the record and the window stays on screen, so the list
    // is checked while the record window is still open.
    w->LACCEPTCHANGES = true;
    ASSERT_TRUE(w->DATASAVE());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(names(find).size(), 2);
    EXPECT_TRUE(names(find).contains(QStringLiteral("Annie")));
    EXPECT_EQ(find->browser()->currentIndex().row(), 1) << "the last row is current";
}

TEST_P(FindWindowTest, TypedFiltersFindExactlyWhatTheySay)
{
    // 500 and axb are there to be caught if a typed % or _ worked as a wildcard. With a!b the test
    // also covers an exclamation mark, which must be matched as the plain character it is.
    for (const char* name : {"O'Brien", "O'Briens", "50%", "500", "a_b", "axb", "a!b", "Bob"})
        addPerson(QString::fromUtf8(name));
    DWFIXTUREFIND* find = openFind();
    struct Case {
        const char* control;
        const char* typed;
        QStringList found;
    };
    // SF_NAME matches from the start of the name and SF_PART anywhere in it: 'Brien finds O'Brien
    // only through SF_PART. A lone _ or % there would match all eight names as a wildcard, but
    // must find just the one name that contains it.
    const QList<Case> cases{
        {"SF_NAME", "O'Brien", {"O'Brien", "O'Briens"}},
        {"SF_NAME", "50%", {"50%"}},
        {"SF_NAME", "a_b", {"a_b"}},
        {"SF_NAME", "a!", {"a!b"}},
        {"SF_PART", "_", {"a_b"}},
        {"SF_PART", "%", {"50%"}},
        {"SF_PART", "'Brien", {"O'Brien", "O'Briens"}},
    };
    for (const Case& c : cases) {
        search(find, c.control, QString::fromUtf8(c.typed));
        EXPECT_EQ(names(find), c.found) << c.control << " " << c.typed;
    }
    // The list is ordered by the definition's own column.
    search(find, "SF_PART", QStringLiteral("b"));
    EXPECT_EQ(find->CSQLORDERBY, QStringLiteral("Name"));
}

TEST_P(FindWindowTest, NumberAndDateFiltersCheckWhatWasTyped)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    // The stored code is padded on the left to four characters, yet a typed 42 must find it. The
    // date is stored year first and typed day first, so 05-01-1970 has to be read as 5 January and
    // not as 1 May.
    exec(QStringLiteral("UPDATE FxPerson SET Code = '  42', Born = '1970-01-05 00:00:00.000' WHERE ID = ?"), {id});
    // Bob gets neither a code nor a birth date, so he would turn up beside Anna if a filter were
    // dropped.
    addPerson(QStringLiteral("Bob"));
    DWFIXTUREFIND* find = openFind();
    search(find, "SF_CODE", QStringLiteral("42"));
    EXPECT_EQ(names(find), QStringList{QStringLiteral("Anna")});
    search(find, "SF_BORN", QStringLiteral("05-01-1970"));
    EXPECT_EQ(names(find), QStringList{QStringLiteral("Anna")});

    // Wider than its search length, or no such date: a message, no SQL error, the list kept.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    search(find, "SF_CODE", QStringLiteral("12345"));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("12345")));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    search(find, "SF_BORN", QStringLiteral("31-02-1970"));
    // Anna is still there from the search for 5 January, because the two refused searches left the
    // rows alone.
    EXPECT_EQ(names(find), QStringList{QStringLiteral("Anna")});
}

TEST_P(FindWindowTest, OrderByTakesOnlyTheWindowsColumns)
{
    addPerson(QStringLiteral("Bob"));
    addPerson(QStringLiteral("Anna"));
    DWFIXTUREFIND* find = openFind();
    find->CCUSTOMORDERBY = {QStringLiteral("Name DESC")};
    click(find, "SearchButton");
    EXPECT_EQ(names(find), (QStringList{QStringLiteral("Bob"), QStringLiteral("Anna")}));
    // This is more than a column name with a direction, so the whole text is refused with a
    // message and CSQLORDERBY stays empty. The count of 2 afterwards shows that the second
    // statement did not run.
    find->CCUSTOMORDERBY = {QStringLiteral("Name; DELETE FROM FxPerson")};
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(find, "SearchButton");
    EXPECT_EQ(find->CSQLORDERBY, QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxPerson")), 2);
}

TEST_P(FindWindowTest, NewEditAndViewOpenTheRecordWindow)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREFIND* find = openFind();
    // Nothing listed yet: Edit and View need a row.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // A null result has two meanings in this test: here there was no row to open, and further down
    // the record's window was already open and was only raised.
    EXPECT_EQ(find->EDITBUTTON(), nullptr);
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Δεν υπάρχουν δεδομένα")));

    click(find, "SearchButton");
    VELTOSQLMAINWINDOW* editing = find->EDITBUTTON();
    ASSERT_TRUE(editing);
    EXPECT_EQ(editing->XKEYFIELDVALUE.toLongLong(), id);
    // A second Edit raises the open window and opens none.
    EXPECT_EQ(find->EDITBUTTON(), nullptr);
    // The find window and the single record window make two.
    EXPECT_EQ(area->subWindowList().size(), 2);
    // View opens a window of its own even though the same row is already open for editing; it is
    // told apart by user action 3.
    VELTOSQLMAINWINDOW* viewing = find->VIEWBUTTON();
    ASSERT_TRUE(viewing);
    EXPECT_EQ(viewing->NUSERACTION, 3);

    // A new record saved from here is listed and selected.
    VELTOSQLMAINWINDOW* adding = find->NEWBUTTON();
    ASSERT_TRUE(adding);
    type(adding, "Name", QStringLiteral("Zoe"));
    QTest::mouseClick(adding->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    EXPECT_EQ(names(find), (QStringList{QStringLiteral("Anna"), QStringLiteral("Zoe")}));
    // The test is not told the new key, but the row added last has the highest ID, so MAX(ID)
    // gives it.
    EXPECT_EQ(find->selectedKey().toLongLong(), adding == nullptr ? 0 : count(QStringLiteral("SELECT MAX(ID) FROM FxPerson")));
    // Anna was put straight into the table by addPerson and leaves no entry, so the one counted is
    // Zoe's.
    EXPECT_EQ(logCount(LOG_NEW_RECORD), 1);
}

// The menu and toolbar reach the window's commands by name, and a record
// window opened modally shows its row before the find window waits on it.
TEST_P(FindWindowTest, MenuCommandsAndAModalRecordWindowReachTheWindow)
{
    addPerson(QStringLiteral("Anna"));
    DWFIXTUREFIND* find = openFind();
    ASSERT_TRUE(dispatchEventName(QStringLiteral("SEARCHBUTTON"), {find}));
    EXPECT_EQ(names(find), QStringList{QStringLiteral("Anna")});

    find->LOPENASMODAL = true;
    QString shown;
    // The dispatch below does not return until the modal record window closes, so the click that
    // closes it must be queued beforehand; without it the test would wait forever. The timer fires
    // inside the modal wait, and the name is copied to shown before Cancel because the window is
    // gone afterwards.
    QTimer::singleShot(0, [&] {
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* record = qobject_cast<VELTOSQLMAINWINDOW*>(sub)) {
                shown = edit(record, "Name")->text();
                QTest::mouseClick(record->findChild<QPushButton*>(QStringLiteral("CancelButton")),
                                  Qt::LeftButton);
            }
    });
    ASSERT_TRUE(dispatchEventName(QStringLiteral("EDITBUTTON"), {find}));
    EXPECT_EQ(shown, QStringLiteral("Anna"));
    EXPECT_EQ(area->subWindowList().size(), 1); // the record window is gone
}

TEST_P(FindWindowTest, DeleteRefusesARowWithDetailsAndLogsADeletion)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    addPerson(QStringLiteral("Bob"));
    addVisit(anna, QStringLiteral("visit"));
    DWFIXTUREFIND* find = openFind();
    click(find, "SearchButton");
    // The row is looked up by key, so the test does not depend on where Anna is listed. She is the
    // one with a visit.
    find->browser()->setCurrentIndex(find->rows()->index(find->rows()->rowOfKey(anna), 0));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(find->DELETEBUTTON());
    EXPECT_TRUE(testenv::shownModals().last().contains(
        QStringLiteral("Η εγγραφή δεν μπορεί να διαγραφεί\nΥπάρχουν συνδεδεμένες πληροφορίες")))
        << testenv::shownModals().last().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxPerson")), 2);

    // Picks the other of the two rows: 1 when Anna is at 0, otherwise 0.
    find->browser()->setCurrentIndex(find->rows()->index(find->rows()->rowOfKey(anna) == 0 ? 1 : 0, 0));
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    EXPECT_FALSE(find->DELETEBUTTON());
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    EXPECT_TRUE(find->DELETEBUTTON());
    EXPECT_EQ(names(find), QStringList{QStringLiteral("Anna")});
    // A refusal, a No and a Yes have gone before, and only the Yes removed a row, so the log holds
    // one entry.
    EXPECT_EQ(logCount(LOG_DELETE), 1);
}

TOLVARIN_SQL_SERVERS(FindWindowTest);

namespace {

// A find window with two search definitions over the people, the first of
// which splits a typed "name code" over two columns, listed in the grid.
class DWFIXTURESPLITFIND : public VELTOSQLFINDWINDOW {
public:
    explicit DWFIXTURESPLITFIND(QWidget* owner = nullptr) : VELTOSQLFINDWINDOW(owner)
    {
        CTABLE = QStringLiteral("FxPerson");
        CKEYFIELDNAME = QStringLiteral("ID");
        ACOLUMNS = {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Code")};
        // Each definition gives its order column, the caption that the search button shows, and
        // its filters, which tie a column to a control by name. The second also gives SF_CODE the
        // starting value X.
        ASEARCHING = {{{QStringLiteral("Name")},
                       {QStringLiteral("Όνομα")},
                       {{QStringLiteral("Name"), QStringLiteral("SF_NAME"), QStringLiteral("C"), 0, {}}}},
                      {{QStringLiteral("Code")},
                       {QStringLiteral("Κωδικός")},
                       {{QStringLiteral("Code"), QStringLiteral("SF_CODE"), QStringLiteral("C"), 0,
                         QStringLiteral("X"), {}}}}};
        // Definitions are counted from 1 here, so this is the one by name. A typed "AN X" becomes
        // a prefix for Name and another for Code: it finds ANNA X1, but neither ANNA Y2 nor BOB
        // X3.
        NSPLITSEARCHINDEX = 1;
        CLEADPARTFIELDNAME = QStringLiteral("Name");
        CTRAILPARTFIELDNAME = QStringLiteral("Code");
        auto* grid = new VELTOBBROWSER(this, QStringLiteral("LIST"));
        grid->SETDATAPROFILE(std::make_shared<VELTOARRAYSERVER>(QList<ArrayField>{}),
                             {{QStringLiteral("Α/Α"), QStringLiteral("ID"), 5},
                              {QStringLiteral("Όνομα"), QStringLiteral("Name"), 20},
                              {QStringLiteral("Κωδικός"), QStringLiteral("Code"), 6}});
        setBrowser(grid);
        POSTINIT({{QStringLiteral("SF_NAME"), ControlKind::Text, {QStringLiteral("Όνομα")}, {}, {}},
                  {QStringLiteral("SF_CODE"), ControlKind::Text, {QStringLiteral("Κωδικός")}, {}, {}}});
        // The message must not be muted, because a test waits for the box that a search without
        // hits raises.
        LMUTENOTFOUNDMESSAGE = false;
    }
    void POSTRECORDMOVE() override { ++moves; }
    int moves = 0;
};

class FindWindowBaseTest : public FrameworkTest {
protected:
    // Adds its three people on each call, so a test calls it once. Two rows share the name ANNA
    // and two have a code in X, but only the first has both, which lets a split search be told
    // from a search on either column alone.
    DWFIXTURESPLITFIND* openFind()
    {
        for (const auto& [name, code] : {std::pair{"ANNA", "X1"}, std::pair{"ANNA", "Y2"}, std::pair{"BOB", "X3"}})
            exec(QStringLiteral("INSERT INTO FxPerson (Name, Code) VALUES (?, ?)"),
                 {QString::fromLatin1(name), QString::fromLatin1(code)});
        auto* find = new DWFIXTURESPLITFIND;
        showDataWindow(find, area.get());
        return find;
    }
    // The grid's columns are counted from 1 in the order of its profile, so 2 is the name and 3
    // the code, after the ID in 1.
    static QStringList shown(DWFIXTURESPLITFIND* find)
    {
        QStringList rows;
        for (int r = 0; r < find->grid()->knownRows(true); ++r)
            rows << find->grid()->cellValue(r, 2).toString() + QLatin1Char(' ') +
                        find->grid()->cellValue(r, 3).toString();
        return rows;
    }
};

TEST_P(FindWindowBaseTest, TheGridListsASplitSearchAndNothingFoundIsTold)
{
    DWFIXTURESPLITFIND* find = openFind();
    QLineEdit* name = edit(find, "SF_NAME");
    QTest::keyClicks(name, QStringLiteral("AN X"));
    EXPECT_TRUE(find->SEARCHBUTTON());
    EXPECT_EQ(shown(find), QStringList{QStringLiteral("ANNA X1")});
    // ANNA X1 was inserted first and so has the lowest ID; the only row found is also the selected
    // one.
    EXPECT_EQ(find->selectedKey().toLongLong(), count(QStringLiteral("SELECT MIN(ID) FROM FxPerson")));
    // One word: the ordinary prefix condition.
    name->clear();
    QTest::keyClicks(name, QStringLiteral("AN"));
    EXPECT_TRUE(find->SEARCHBUTTON());
    EXPECT_EQ(shown(find), (QStringList{QStringLiteral("ANNA X1"), QStringLiteral("ANNA Y2")}));

    name->clear();
    // Two names begin with AN but no code begins with Z, so nothing is found unless the second
    // word is ignored.
    QTest::keyClicks(name, QStringLiteral("AN Z"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(find->SEARCHBUTTON());
    EXPECT_TRUE(testenv::shownModals().last().contains(
        QStringLiteral("Δεν Βρέθηκαν Εγγραφές Για Τα Κριτήρια Που Δώσατε")));
    EXPECT_TRUE(shown(find).isEmpty());
    EXPECT_FALSE(find->findChild<QPushButton*>(QStringLiteral("EditButton"))->isEnabled());
}

TEST_P(FindWindowBaseTest, SearchDefinitionsShowTheirControlsAndInitialValues)
{
    DWFIXTURESPLITFIND* find = openFind();
    auto* searchButton = find->findChild<QPushButton*>(QStringLiteral("SearchButton"));
    EXPECT_EQ(searchButton->text(), QStringLiteral("Όνομα"));
    EXPECT_FALSE(edit(find, "SF_CODE")->isVisibleTo(find));
    // Moves on to the next definition and, after the last, back to the first: the caption goes
    // from name to code here and returns to name on the second call.
    find->CHANGEINDEX();
    EXPECT_EQ(searchButton->text(), QStringLiteral("Κωδικός"));
    EXPECT_TRUE(edit(find, "SF_CODE")->isVisibleTo(find));
    EXPECT_FALSE(edit(find, "SF_NAME")->isVisibleTo(find));
    EXPECT_EQ(edit(find, "SF_CODE")->text(), QStringLiteral("X"));
    EXPECT_TRUE(find->SEARCHBUTTON());
    EXPECT_EQ(shown(find), (QStringList{QStringLiteral("ANNA X1"), QStringLiteral("BOB X3")}));
    find->CHANGEINDEX();
    EXPECT_EQ(searchButton->text(), QStringLiteral("Όνομα"));

    // Clearing puts the filters back and does not search.
    QTest::keyClicks(edit(find, "SF_NAME"), QStringLiteral("BOB"));
    find->CLEARFILTERBUTTON();
    // The two X rows from the search before are still listed. A search for BOB would have left one
    // row, and a search with no filter all three.
    EXPECT_EQ(shown(find).size(), 2);
}

TEST_P(FindWindowBaseTest, AWholeTableSearchIsAskedAboutAboveTheThreshold)
{
    DWFIXTURESPLITFIND* find = openFind();
    EXPECT_TRUE(find->___VERIFYEMPTYSEARCH()) << "3 rows are below 50";
    // Three rows now exceed the threshold, so the question appears, and No makes the check return
    // false.
    find->NEMPTYSEARCHTHRESHOLD = 2;
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    EXPECT_FALSE(find->___VERIFYEMPTYSEARCH());
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Υπάρχει μεγάλος όγκος πληροφοριών")));
    // Three rows still exceed 2, but with this flag the check passes without asking, so no answer
    // is set up.
    find->LSKIPVERIFYEMPTYSEARCH = true;
    EXPECT_TRUE(find->___VERIFYEMPTYSEARCH());
}

TEST_P(FindWindowBaseTest, TheFixedConditionListsAloneAndEveryRowMoveIsTold)
{
    DWFIXTURESPLITFIND* find = openFind();
    find->INITIALSEARCH(); // no fixed condition: nothing listed
    EXPECT_TRUE(shown(find).isEmpty());
    // This condition is enough for a listing with nothing typed; it keeps both ANNA rows and
    // leaves BOB out.
    find->CBASEWHERE = QStringLiteral("Name = 'ANNA'");
    find->INITIALSEARCH();
    EXPECT_EQ(shown(find), (QStringList{QStringLiteral("ANNA X1"), QStringLiteral("ANNA Y2")}));
    EXPECT_EQ(find->focusWidget(), edit(find, "SF_NAME"));

    // The listings above may already have counted moves, so only the difference is compared. With
    // two rows listed, Down and Up each change the row once.
    const int before = find->moves;
    find->grid()->setFocus();
    QTest::keyClick(find->grid(), Qt::Key_Down);
    QTest::keyClick(find->grid(), Qt::Key_Up);
    EXPECT_EQ(find->moves, before + 2) << "down to the last row and up to the first";
}

TOLVARIN_SQL_SERVERS(FindWindowBaseTest);

} // namespace
