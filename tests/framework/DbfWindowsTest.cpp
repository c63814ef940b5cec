// The DBF find and record windows driven as a user: type, click, then check
// the files and the screen. A second process of this test program stands for
// another workstation that holds a record lock.
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>

#include <iostream>
#include <string>

#include "DbfFixtures.h"
#include "common/TestChildProcess.h"
#include "common/TestEnv.h"
#include "framework/OpenWindowRegistry.h"
#include "grid/VeltoBBrowser.h"
#include "gui/ControlBeep.h"
#include "gui/TextLimit.h"

namespace {

const char* const kChildFolder = "DBF_WINDOWS_CHILD_FOLDER";

// Run only as the other workstation: locks person record 2 until told to stop.
TEST(DbfOtherWorkstation, DISABLED_HoldsPersonTwo) {
    const QString folder = qEnvironmentVariable(kChildFolder);
    ASSERT_FALSE(folder.isEmpty());
    DbfTable table;
    ASSERT_TRUE(table.open(folder + QStringLiteral("/PEOPLE.DBF"), DbfTable::OpenMode::Shared));
    ASSERT_TRUE(table.lockRecord(2));
    std::cout << "LOCKED" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    table.close();
}

// Another workstation: a second process of this program holding person record 2.
class OtherWorkstation : public testenv::ChildProcess {
public:
    OtherWorkstation()
        : ChildProcess(QStringLiteral("DbfOtherWorkstation.*"), QString::fromLatin1(kChildFolder),
                       testenv::root()) {}
    bool waitLocked() { return waitFor("LOCKED"); }
};

class DbfWindowsTest : public DbfFixtureTest {
protected:
    static void acknowledge() { testenv::expectModal(testenv::clickButton(QMessageBox::Ok)); }
    static QString lastMessage() {
        return testenv::shownModals().value(testenv::shownModals().size() - 1);
    }
    // The record window showing `code`, through the registry.
    VELTOMAINWINDOW* windowOf(qint64 recno) {
        return qobject_cast<VELTOMAINWINDOW*>(CHECKREGISTERWINDOW(QStringLiteral("PEOPLE"), recno));
    }
    int openRecordWindows() const {
        int n = 0;
        for (QMdiSubWindow* sub : area->subWindowList())
            n += qobject_cast<VELTOMAINWINDOW*>(sub) && sub->isVisible() ? 1 : 0;
        return n;
    }
    static void selectRow(DWFIXDBFFIND* find, int row) {
        find->OBROWSEWINDOW->setCurrentRecord(row);
    }
    // Anna (1) and Bob (2) listed, Anna's record window opened by Edit.
    VELTOMAINWINDOW* editAnnaBesideBob() {
        addPerson(1, QStringLiteral("Anna"));
        addPerson(2, QStringLiteral("Bob"));
        click(openFind(), "EditButton");
        return windowOf(1);
    }
};

TEST_F(DbfWindowsTest, NewRecordGetsTheNextCodeAndIsSavedOrGivenUp) {
    addPerson(7, QStringLiteral("Anna"));
    DWFIXDBFFIND* find = openFind();
    click(find, "NewButton");
    VELTOMAINWINDOW* window = windowOf(2);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Εισαγωγή"));
    EXPECT_EQ(window->server()->fieldGet(QStringLiteral("CODE")).toInt(), 8);

    // No name: the window's check refuses and nothing closes.
    acknowledge();
    click(window, "OKButton");
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Δώστε όνομα")));
    ASSERT_TRUE(windowOf(2));
    type(window, "Name", QStringLiteral("Bob"));
    type(window, "Birth", QStringLiteral("02031990"));
    click(window, "OKButton");
    EXPECT_EQ(nameOf(8), QStringLiteral("Bob"));
    EXPECT_EQ(openRecordWindows(), 0);
    // The find window now stands on the new record and lists it.
    EXPECT_EQ(find->workingTable()->fieldGet(QStringLiteral("CODE")).toInt(), 8);
    EXPECT_EQ(find->OBROWSEWINDOW->knownRows(true), 2);

    // A new record given up goes with the details made for it meanwhile.
    click(find, "NewButton");
    window = windowOf(3);
    ASSERT_TRUE(window);
    addVisit(1, 9, QStringLiteral("made with the new record"));
    addVisit(2, 7, QStringLiteral("Anna's"));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(countOf(dbffixture::peoplePath()), 2);
    EXPECT_EQ(countOf(dbffixture::visitsPath()), 1);
    EXPECT_EQ(AppOpenWindowsRegistry.size(), 0);
}

TEST_F(DbfWindowsTest, EditRaisesTheOpenWindowAndViewWritesNothing) {
    addPerson(1, QStringLiteral("Anna"));
    addPerson(2, QStringLiteral("Bob"));
    DWFIXDBFFIND* find = openFind();
    selectRow(find, 1);
    click(find, "EditButton");
    VELTOMAINWINDOW* window = windowOf(2);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Bob - Μεταβολή"));
    click(find, "EditButton");
    EXPECT_EQ(openRecordWindows(), 1);

    type(window, "Name", QStringLiteral("Robert"));
    click(window, "CancelButton");
    EXPECT_EQ(nameOf(2), QStringLiteral("Bob"));

    selectRow(find, 0);
    click(find, "ViewButton");
    ASSERT_EQ(openRecordWindows(), 1);
    auto* view = qobject_cast<VELTOMAINWINDOW*>(area->subWindowList().last());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Anna - Προβολή"));
    EXPECT_FALSE(edit(view, "Name")->isEnabled());
    click(view, "OKButton");
    EXPECT_EQ(nameOf(1), QStringLiteral("Anna"));
}

// What the window's code puts into a field is saved as a typed entry is:
// at OK and when the record is left for the next one.
TEST_F(DbfWindowsTest, AValuePutIntoAFieldByTheProgramIsSaved) {
    VELTOMAINWINDOW* window = editAnnaBesideBob();
    ASSERT_TRUE(window);
    edit(window, "Name")->setText(QStringLiteral("Annie"));
    click(window, "NextButton");
    EXPECT_EQ(nameOf(1), QStringLiteral("Annie"));
    edit(window, "Name")->setText(QStringLiteral("Robert"));
    click(window, "OKButton");
    EXPECT_EQ(nameOf(2), QStringLiteral("Robert"));
    EXPECT_EQ(openRecordWindows(), 0);
}

// A text edit takes what its character field holds: typed past it, the
// character is refused with a beep; put there longer by code, OK refuses it
// with the field and its length named, and the record keeps its value.
TEST_F(DbfWindowsTest, ATextLongerThanItsFieldIsRefusedNeverCut) {
    VELTOMAINWINDOW* window = editAnnaBesideBob();
    ASSERT_TRUE(window);
    QLineEdit* name = edit(window, "Name");
    EXPECT_EQ(textLimit(name), 30);
    int beeps = 0;
    setControlBeeper([&beeps] { ++beeps; });
    type(window, "Name", QString(31, u'x'));
    setControlBeeper({});
    EXPECT_EQ(name->text(), QString(30, u'x'));
    EXPECT_EQ(beeps, 1);

    name->setText(QString(31, u'x'));
    acknowledge();
    click(window, "OKButton");
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("«Όνομα» είναι μεγαλύτερο από 30 χαρακτήρες")))
        << lastMessage().toStdString();
    ASSERT_TRUE(windowOf(1));
    EXPECT_EQ(nameOf(1), QStringLiteral("Anna"));
    type(window, "Name", QStringLiteral("Annie"));
    click(window, "OKButton");
    EXPECT_EQ(nameOf(1), QStringLiteral("Annie"));
}

TEST_F(DbfWindowsTest, MovingToTheNextRecordChecksThenSavesTheRecordLeft) {
    VELTOMAINWINDOW* window = editAnnaBesideBob();
    ASSERT_TRUE(window);
    // A bad entry stops the move and nothing is saved.
    type(window, "Name", QString());
    acknowledge();
    click(window, "NextButton");
    EXPECT_EQ(window->server()->recNo(), 1);
    EXPECT_EQ(nameOf(1), QStringLiteral("Anna"));
    type(window, "Name", QStringLiteral("Annie"));
    click(window, "NextButton");
    EXPECT_EQ(nameOf(1), QStringLiteral("Annie"));
    EXPECT_EQ(edit(window, "Name")->text(), QStringLiteral("Bob"));
    // The registry follows the record shown.
    EXPECT_EQ(windowOf(2), window);
    EXPECT_FALSE(windowOf(1));
}

TEST_F(DbfWindowsTest, SearchDeleteAndTheSystemsMessages) {
    addPerson(1, QStringLiteral("Anna"));
    addPerson(2, QStringLiteral("Bob"));
    addPerson(3, QStringLiteral("Chris"));
    addVisit(1, 3, QStringLiteral("visit"));
    DWFIXDBFFIND* find = openFind();
    type(find, "SearchCode", QStringLiteral("3"));
    click(find, "SearchButton");
    EXPECT_EQ(find->workingTable()->fieldGet(QStringLiteral("NAME")).toString(),
              QStringLiteral("Chris"));
    EXPECT_EQ(find->OBROWSEWINDOW->currentRecord(), 2);

    // Chris has a visit: refused without a question.
    acknowledge();
    click(find, "DeleteButton");
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Υπάρχουν συνδεδεμένες πληροφορίες")));
    EXPECT_EQ(countOf(dbffixture::peoplePath()), 3);

    find->CHANGEINDEX();
    EXPECT_EQ(find->OSEARCHBUTTON->text(), QStringLiteral("Όνομα"));
    type(find, "SearchName", QStringLiteral("Bo"));
    click(find, "SearchButton");
    EXPECT_EQ(find->workingTable()->fieldGet(QStringLiteral("NAME")).toString(),
              QStringLiteral("Bob"));
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    click(find, "DeleteButton");
    EXPECT_EQ(countOf(dbffixture::peoplePath()), 3);
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(find, "DeleteButton");
    EXPECT_EQ(nameOf(2), QString());
    EXPECT_EQ(find->OBROWSEWINDOW->knownRows(true), 2);

    type(find, "SearchName", QStringLiteral("Zoe"));
    acknowledge();
    click(find, "SearchButton");
    EXPECT_TRUE(
        lastMessage().contains(QStringLiteral("Δεν Βρέθηκαν Εγγραφές Για Τα Κριτήρια Που Δώσατε")));
}

TEST_F(DbfWindowsTest, ComingBackToTheListPutsTheCaretInTheSearchControl) {
    DWFIXDBFFIND* find = openFind();
    find->OBROWSEWINDOW->setFocus(); // the user was in the list
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), find->OBROWSEWINDOW);
    auto* other = new QMdiSubWindow;
    other->setWidget(new QLineEdit);
    area->addSubWindow(other);
    other->show();
    area->setActiveSubWindow(other);
    other->widget()->setFocus();
    QCoreApplication::processEvents();

    area->setActiveSubWindow(find);
    QTRY_COMPARE(QApplication::focusWidget(), edit(find, "SearchCode"));
}

TEST_F(DbfWindowsTest, ARecordLockedByAnotherProcessIsRefusedWithTheSystemsMessage) {
    addPerson(1, QStringLiteral("Anna"));
    addPerson(2, QStringLiteral("Bob"));
    DWFIXDBFFIND* find = openFind();
    selectRow(find, 1);
    click(find, "EditButton");
    VELTOMAINWINDOW* window = windowOf(2);
    ASSERT_TRUE(window);

    OtherWorkstation other;
    ASSERT_TRUE(other.waitLocked());
    type(window, "Name", QStringLiteral("Robert"));
    acknowledge();
    click(window, "OKButton");
    EXPECT_TRUE(
        lastMessage().contains(QStringLiteral("Αλλος χρήστης έχει μεταβάλλει την Εγγραφή")));
    EXPECT_EQ(nameOf(2), QStringLiteral("Bob"));

    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    acknowledge();
    click(find, "DeleteButton");
    EXPECT_TRUE(lastMessage().contains(
        QStringLiteral("H εγγραφή είναι κλειδωμένη. Δεν θα γίνει διαγραφή")));
    EXPECT_EQ(nameOf(2), QStringLiteral("Bob"));

    ASSERT_TRUE(other.release());
    selectRow(find, 1);
    click(find, "EditButton");
    window = windowOf(2);
    ASSERT_TRUE(window);
    type(window, "Name", QStringLiteral("Robert"));
    click(window, "OKButton");
    EXPECT_EQ(nameOf(2), QStringLiteral("Robert"));
}

} // namespace

namespace {

TEST_F(DbfWindowsTest, SaveAndNextStartsACopyOrABlankRecordWithTheNextCode) {
    addPerson(1, QStringLiteral("Anna"));
    DWFIXDBFFIND* find = openFind();
    click(find, "EditButton");
    VELTOMAINWINDOW* window = windowOf(1);
    ASSERT_TRUE(window);
    type(window, "Name", QStringLiteral("Annie"));
    ASSERT_TRUE(OKNEW(*window->server(), window, QStringLiteral("CODE"), 1));
    EXPECT_EQ(nameOf(1), QStringLiteral("Annie"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Εισαγωγή"));
    EXPECT_EQ(window->server()->fieldGet(QStringLiteral("CODE")).toInt(), 2);
    EXPECT_EQ(edit(window, "Name")->text(), QStringLiteral("Annie")); // a copy of the saved record

    type(window, "Name", QStringLiteral("Bob"));
    ASSERT_TRUE(OKNEW(*window->server(), window, QStringLiteral("CODE"), 1, false, true));
    EXPECT_EQ(nameOf(2), QStringLiteral("Bob"));
    EXPECT_EQ(window->server()->fieldGet(QStringLiteral("CODE")).toInt(), 3);
    EXPECT_EQ(window->server()->fieldGet(QStringLiteral("NAME")).toString().trimmed(), QString());

    // A failed check appends nothing.
    acknowledge();
    EXPECT_FALSE(OKNEW(*window->server(), window, QStringLiteral("CODE"), 1));
    EXPECT_EQ(countOf(dbffixture::peoplePath()), 3);
}

} // namespace

namespace {

TEST_F(DbfWindowsTest, ANewRecordWhoseDetailsCannotAllGoIsKeptRatherThanOrphaningThem) {
    DWFIXDBFFIND* find = openFind();
    click(find, "NewButton");
    VELTOMAINWINDOW* window = windowOf(1);
    ASSERT_TRUE(window);
    addVisit(1, 1, QStringLiteral("made with the new record"));
    DTFIXVISITS other; // another workstation holds the visit
    ASSERT_TRUE(other.rlock());
    acknowledge();
    click(window, "CancelButton");
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("H εγγραφή είναι κλειδωμένη")));
    EXPECT_EQ(countOf(dbffixture::visitsPath()), 1);
    EXPECT_EQ(countOf(dbffixture::peoplePath()), 1); // its master stays with it
    other.unlock();
}

} // namespace
